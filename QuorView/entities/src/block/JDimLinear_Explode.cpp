// Dimension geometry: explode and everything that goes through it (drawing,
// rendering, extents, the measurement text).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "DimFrame.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "RenderParts.h"
#include "core/AngleConst.h"
#include "platform/NumText.h"

namespace {

using quorview::k2Pi;
using quorview::kPi;

// Works on its own copy of the point. A negative distance goes the opposite way along the angle,
// which the arrow shapes use to place their mirrored corners.
JPoint3d Moved(JPoint3d p, double dist, double angle, const JPoint3d& n) {
  CGeometry3D::MovePtTo(p, dist, angle, n);
  return p;
}

using quorblock::Dist3;

JPoint3d Apply(const JMatrix& m, const JPoint3d& p) {
  JPoint3d out = p;
  m.Transform(out);
  return out;
}

// Decimals as a printf precision; a damaged style must not ask for hundreds.
int Decimals(int n) { return std::clamp(n, 0, 16); }

std::string Fixed(double v, int decimals) {
  char buf[64];
  plat::CSnprintf(buf, sizeof buf, "%.*f", Decimals(decimals), v);
  return buf;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is required: passing toupper a negative char, such as a byte of
  // UTF-8 text, is undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// 1 when direction a lies on the counter-clockwise sweep from start to end.
bool OnSweep(double a, double start, double end) {
  // Adding two full turns keeps fmod's argument positive for wrapped input. For a sweep from 350°
  // to 20° the width is 30°; direction 10° lies 20° along it and is inside, while 100° lies 110°
  // along it and is not.
  const double sweep = std::fmod(end - start + 2 * k2Pi, k2Pi);
  const double d = std::fmod(a - start + 2 * k2Pi, k2Pi);
  return d <= sweep + 1e-12;
}

// Plan meeting point of the infinite lines ab and cd (height of a); a when parallel.
JPoint3d LineMeet(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, const JPoint3d& d) {
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-12) return a;
  // The parameter along ab, not limited to 0..1, so the lines may meet beyond their ends. For ab
  // from (0,0) to (2,0) and cd from (1,-1) to (1,1), den is 4 and t is 2 / 4 = 0.5, giving (1,0).
  const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
  return JPoint3d(a.x + t * rx, a.y + t * ry, a.z);
}

// Collects the parts of one explode call with a shared layer, colour and normal. It holds
// references to the caller's array, layer and extent, so it must not outlive them.
struct Builder {
  JImageArray& out;
  const std::string& layer;
  int colour;
  JPoint3d n;
  JRect& R;

  void Line(const JPoint3d& a, const JPoint3d& b) {
    auto* l = new JLine(a, b, layer);
    l->m_nColor = colour;
    out.Add(l);
  }
  void Poly(JPoint3dArray& pts, int fill) {
    auto* p = new JPolyLine(pts, 0, 0.0, layer, 1.0);
    p->m_bFill = fill;
    p->m_nColor = colour;
    p->m_Normal = n;
    out.Add(p);
  }
  void Dot(const JPoint3d& P, double size, int fill) {
    JPoint3dArray pts;
    // The size is a diameter: 24 points at steps of 15°, each half the size away from P.
    for (int i = 0; i < 24; ++i) pts.Add(Moved(P, size / 2, k2Pi * i / 24, n));
    // A hollow dot closes its outline itself: the polyline is not marked closed.
    if (!fill) pts.Add(pts[0]);
    Poly(pts, fill);
  }
  // One arrowhead with its tip at P looking towards Q; the block name picks the shape.
  void Arrow(const JPoint3d& P, const JPoint3d& Q, const std::string& blk, double s, double k) {
    const double u = CGeometry3D::GetAngle(P, Q, n, 1);
    if (blk.find("OBLIQUE") != std::string::npos || blk.find("ARCHTICK") != std::string::npos) {
      // The tick is a stroke at 45° to the dimension line, centred on P. With P at the origin, u =
      // 0 and s = 2, its ends are (1,1) and (-1,-1).
      const JPoint3d t1 = Moved(Moved(P, s / 2, u, n), s / 2, u + kPi / 2, n);
      const JPoint3d t2 = Moved(Moved(P, -s / 2, u, n), -s / 2, u + kPi / 2, n);
      JPoint3dArray pts;
      if (blk.find("OBLIQUE") != std::string::npos) {
        pts.Add(t1);
        pts.Add(t2);
        R.add(t1);
        R.add(t2);
        Poly(pts, 0);
        return;
      }
      const double w = 0.5 * k;
      // Gives the stroke a width of w by stepping w / 2 to either side, at right angles to its 45°
      // direction. The corners are then listed round the outline; another order would make the
      // filled shape cross itself.
      const JPoint3d t1p = Moved(t1, w / 2, u + 3 * kPi / 4, n);
      const JPoint3d t1m = Moved(t1, w / 2, u - kPi / 4, n);
      const JPoint3d t2p = Moved(t2, w / 2, u + 3 * kPi / 4, n);
      const JPoint3d t2m = Moved(t2, w / 2, u - kPi / 4, n);
      for (const JPoint3d& c : {t1p, t1m, t2m, t2p, t1p}) pts.Add(c);
      Poly(pts, 1);
      return;
    }
    // Hollow names are drawn hollow: "_DOTBLANK" a dot outline, "_SMALL" a small one.
    if (blk.find("DOTBLANK") != std::string::npos) return Dot(P, s, 0);
    // Has to come after the DOTBLANK test, because that name contains DOT as well and would
    // otherwise be drawn filled.
    if (blk.find("DOT") != std::string::npos) return Dot(P, s, 1);
    if (blk.find("SMALL") != std::string::npos) return Dot(P, s / 2, 0);
    Closed(P, u, s, s / 3);
  }
  void Closed(const JPoint3d& P, double u, double s, double w) {
    // M is the middle of the arrow's base. With P at the origin, u = 0, s = 3 and w = 1 the
    // outline runs (0,0), (3,0.5), (3,-0.5) and back to the tip.
    const JPoint3d M = Moved(P, s, u, n);
    JPoint3dArray pts;
    pts.Add(P);
    pts.Add(Moved(M, w / 2, u + kPi / 2, n));
    pts.Add(Moved(M, -w / 2, u + kPi / 2, n));
    pts.Add(P);
    Poly(pts, 1);
  }
};

}  // namespace

void JDimLinear::PrepareFrame(Frame& f) const {
  // Style and scale are copied, so the corrections below stay in the frame and the stored
  // dimension is not altered.
  f.style = m_style;
  f.scale = m_scale;
  // A zero, tiny or broken scale value would turn every size and text into inf/NaN.
  f.scale.validScale();
  // Read only after validScale has run, since all sizes are multiplied by k and the measured
  // length is divided by it.
  f.k = f.scale.m_dScaleB;
  f.style.m_dLfac = f.k;
  f.blk = Upper(f.style.m_sBlk);
  // The dimension line runs past its ends only when an arrow block is named; the default arrowhead
  // gets no overrun.
  f.X = f.blk.empty() ? 0.0 : f.style.m_dDle * f.k;
  f.s = f.style.m_dAsz * f.k;
  const double len = std::sqrt(m_ptNormal.x * m_ptNormal.x + m_ptNormal.y * m_ptNormal.y +
                               m_ptNormal.z * m_ptNormal.z);
  f.N = (len > 1e-12 && std::isfinite(len))
            ? JPoint3d(m_ptNormal.x / len, m_ptNormal.y / len, m_ptNormal.z / len)
            : JPoint3d(0, 0, 1);
  const JVector z(0, 0, 1, 0), nv(f.N.x, f.N.y, f.N.z, 0);
  // M1 turns the dimension's plane level so that plain x/y arithmetic applies, and M2 turns the
  // results back. Points passed through one need the other before they are used as drawing
  // coordinates.
  f.M1.Rotating(nv, z);
  f.M2.Rotating(z, nv);
}

void JDimLinear::LinearFeet(const Frame& f, JPoint3d& a, JPoint3d& b) const {
  const JPoint3d q1 = Apply(f.M1, m_pt1), q2 = Apply(f.M1, m_pt2), q3 = Apply(f.M1, m_ptDim);
  const double dx = std::cos(m_dAngle), dy = std::sin(m_dAngle);
  // The foot of a measured point on the dimension line through q3 along the angle; it
  // keeps the measured point's height.
  auto foot = [&](const JPoint3d& q) {
    // Projects onto the line direction. With angle 0 and the dimension point at (5,8), the points
    // (0,0) and (10,3) give t = -5 and t = 5, so the feet are (0,8) and (10,8) and the measured
    // length is 10.
    const double t = (q.x - q3.x) * dx + (q.y - q3.y) * dy;
    return JPoint3d(q3.x + t * dx, q3.y + t * dy, q.z);
  };
  a = Apply(f.M2, foot(q1));
  b = Apply(f.M2, foot(q2));
}

void JDimLinear::AngularArc(const Frame& f, JPoint3d& centre, double& start, double& end) const {
  if (m_nTwoLines == 0) {
    centre = m_pt3;
  } else {
    // The legs are two separate lines here, and the vertex is where they meet when extended.
    // Parallel lines have no such point, and LineMeet then returns m_pt1.
    centre = Apply(f.M2, LineMeet(Apply(f.M1, m_pt1), Apply(f.M1, m_pt2), Apply(f.M1, m_pt3),
                                  Apply(f.M1, m_pt4)));
  }
  const double a1 = CGeometry3D::GetAngle(centre, m_pt2, f.N, 1);
  const double a2 = CGeometry3D::GetAngle(centre, m_pt4, f.N, 1);
  const double a3 = CGeometry3D::GetAngle(centre, m_ptDim, f.N, 1);
  // Of the two arcs between the legs, the one through the dimension point.
  start = a1;
  end = a2;
  // With legs at 0° and 90°, a dimension point at 45° keeps the 90° arc; one at 200° swaps the
  // ends and gives the 270° arc.
  if (!OnSweep(a3, start, end)) std::swap(start, end);
}

std::string JDimLinear::MeasuredText(const Frame& f) const {
  // Typed text replaces the measurement; an empty string or "<>" asks for the measured value.
  if (!m_sText.empty() && m_sText != "<>") return m_sText;
  switch (m_nKind) {
    case Aligned:
    case Rotated: {
      JPoint3d a, b;
      LinearFeet(f, a, b);
      // Converts drawn length to real length. A distance of 20 with m_dScaleA 100, k 50 and unit 1
      // reads 20 * 100 / 50 / 1 = 40.
      return Fixed(Dist3(a, b) * f.scale.m_dScaleA / f.k / f.scale.m_dUnit, f.style.m_nDec);
    }
    case Radius:
      return "R" + Fixed(Dist3(m_pt3, m_pt4), f.style.m_nDec);
    case Diameter:
      return "\xCE\xA6" + Fixed(2 * Dist3(m_pt3, m_pt4), f.style.m_nDec);  // Φ
    case Angular:
      // Relies on m_dAngle already holding the arc's sweep, so GetAngle has to run first, as both
      // explode and GetDimString ensure.
      return Fixed(m_dAngle * 180 / kPi, f.style.m_nAdec) + "\xC2\xB0";  // °
    default:
      return m_sText;
  }
}

std::string JDimLinear::TrimmedText(const std::string& t) const {
  return m_style.m_nZin == 1 ? CStringOpr::TrimZero(t) : t;
}

std::string JDimLinear::GetDimString() {
  GetAngle();
  Frame f;
  PrepareFrame(f);
  return TrimmedText(MeasuredText(f));
}

JRect JDimLinear::DefiningExtent() const {
  JRect r;
  switch (m_nKind) {
    case Radius:
    case Diameter:
      r = JRect(m_pt3, m_pt4, 1);
      break;
    case Angular:
      r = JRect(m_pt2, m_pt4, 1);
      r.add(m_pt3);
      r.add(m_ptDim);
      // The first line's start point matters only in the two-line form; otherwise it is unused and
      // could stretch the extent to somewhere unrelated.
      if (m_nTwoLines) r.add(m_pt1);
      break;
    case DotMark:
      r = JRect(m_pt1, m_pt1, 1);
      break;
    case Leader:
      r = JRect(m_pt1, m_pt2, 1);
      break;
    default:
      r = JRect(m_pt1, m_pt2, 1);
      r.add(m_ptDim);
      break;
  }
  return r;
}

// Besides returning the parts, this refreshes m_dAngle and m_Rect, and m_sTextStyle for kinds with
// text. GetRect depends on that, so every way out must store m_Rect.
JImageArray JDimLinear::explode() {
  JImageArray out;
  GetAngle();
  double ang = m_dAngle;
  Frame f;
  PrepareFrame(f);
  const JPoint3d& N = f.N;
  const double k = f.k;
  JRect R = DefiningExtent();
  Builder b{out, m_sLayer, m_nColor, N, R};
  std::string t = MeasuredText(f);
  // Filled by the kinds that carry text: G is the text's base point, C and E are arrow tips, and D
  // and F are the points those arrows look towards.
  JPoint3d G, C, D, E, F;
  bool first = true;

  switch (m_nKind) {
    case Aligned:
    case Rotated: {
      JPoint3d A, B;
      LinearFeet(f, A, B);
      R.add(A);
      R.add(B);
      JVector d(B.x - A.x, B.y - A.y, B.z - A.z, 0);
      // When both feet coincide there is no direction, and a zero vector leaves the ends where
      // they are.
      if (!d.Normalize()) d = JVector(0, 0, 0, 0);
      const JPoint3d l1(A.x - f.X * d.x, A.y - f.X * d.y, A.z - f.X * d.z);
      const JPoint3d l2(B.x + f.X * d.x, B.y + f.X * d.y, B.z + f.X * d.z);
      b.Line(l1, l2);
      R.add(l1);
      R.add(l2);
      for (const auto& [P, Ft] : {std::pair{m_pt1, A}, std::pair{m_pt2, B}}) {
        // A measured point already on the dimension line needs no extension line, and the
        // direction to its foot would be undefined.
        if (Dist3(P, Ft) <= 1e-6) continue;
        const double a = CGeometry3D::GetAngle(P, Ft, N, 1);
        // The line starts a gap away from the measured point and ends a little past the foot. For
        // a point (0,0) with its foot at (0,8), a gap of 1 and an overrun of 2, it runs from (0,1)
        // to (0,10).
        const JPoint3d e1 = Moved(P, f.style.m_dExo * k, a, N);
        const JPoint3d e2 = Moved(Ft, f.style.m_dExe * k, a, N);
        b.Line(e1, e2);
        R.add(e1);
        R.add(e2);
      }
      G = CGeometry3D::GetMidPoint(A, B);
      C = A;
      D = B;
      E = B;
      F = A;
      break;
    }
    case Angular: {
      JPoint3d O;
      double s = 0, e = 0;
      AngularArc(f, O, s, e);
      double rho = Dist3(O, m_ptDim);
      // A dimension point on the vertex would make the radius zero, and the overrun below is
      // divided by it.
      if (std::fabs(rho) < 1e-5) rho = 0.001;
      const JPoint3d S1 = Moved(O, rho, s, N), S2 = Moved(O, rho, e, N);
      ang = CGeometry3D::GetAngle(S1, S2, N, 1);
      R.add(S1);
      R.add(S2);
      // The sweep is taken before the ends are pushed out, so a wrapping arc keeps
      // its middle where the dimension point is.
      const double sweep = std::fmod(e - s + 2 * k2Pi, k2Pi);
      // A length along the arc becomes an angle when divided by the radius. With s = 0, a sweep of
      // 1, X = 2 and rho = 20, the ends move out by 0.1 each, to -0.1 and 1.1, and the middle
      // stays at 0.5.
      s -= f.X / rho;
      e = s + sweep + 2 * f.X / rho;
      auto* arc = new JArc(O, rho, s, e, 0, m_sLayer);
      arc->m_nColor = m_nColor;
      arc->m_Normal = N;
      out.Add(arc);
      R.add(arc->GetBox().GetRect());
      C = S1;
      // Only the direction from the tip matters to Arrow, so the distance of 10 has no effect on
      // the arrow's size.
      D = Moved(S1, 10, s + kPi / 2, N);
      E = S2;
      F = Moved(S2, 10, e - kPi / 2, N);
      G = Moved(O, rho, s + (e - s) / 2, N);
      break;
    }
    case Radius:
    case Diameter: {
      const double r = Dist3(m_pt3, m_pt4);
      // Measured in the font the text is drawn with: the style name alone finds no
      // style without a drawing.
      JFont measured = f.style.m_font;
      measured.Height = f.style.m_dTxt * k;
      measured.WidthFactor = 1.0;
      const double tw = CGeometry3D::GetTextWidth(t, measured, m_dViewScale) + 2 * f.X;
      const double L =
          m_dLeaderLength < 0 ? -std::max(m_dLeaderLength, tw) : std::max(m_dLeaderLength, tw);
      // The text line starts on the circle and follows the radius direction; a negative L turns it
      // back towards the centre.
      const JPoint3d A = m_pt4, B = Moved(m_pt4, L, m_dAngle, N);
      R.add(A);
      R.add(B);
      if (m_nKind == Radius) {
        b.Line(m_pt3, m_pt4);
        // A radius has one arrow, at the circle; the centre end stays bare.
        first = false;
      } else {
        // The opposite end of the diameter: for a centre at (0,0) and m_pt4 at (5,0) this is
        // (-5,0).
        C = Moved(m_pt3, r, m_dAngle + kPi, N);
        D = m_pt3;
        b.Line(C, m_pt4);
      }
      b.Line(A, B);
      G = CGeometry3D::GetMidPoint(A, B);
      E = m_pt4;
      F = B;
      break;
    }
    case DotMark:
      b.Dot(m_pt1, f.s, 1);
      m_Rect = R;
      return out;
    case Leader:
      b.Line(m_pt1, m_pt2);
      b.Closed(m_pt1, CGeometry3D::GetAngle(m_pt1, m_pt2, N, 1), f.s, f.s / 3);
      m_Rect = R;
      return out;
    default:
      m_Rect = R;
      return out;
  }

  // The text, read upright: directions between 95° and 275° are turned by pi.
  t = TrimmedText(t);
  double reading = ang;
  CGeometry3D::FixAngle(reading);
  if (reading > 1.6580627893946132 && reading < 4.799655442984406) reading += kPi;
  // The offset uses the direction after the turn, so the text sits above its own baseline. A line
  // at 180° reads at 360°, and the text moves up rather than down.
  CGeometry3D::MovePtTo(G, f.style.m_dGap * k, reading + kPi / 2, N);
  m_sTextStyle = f.style.m_font.TextTag;
  auto* text = new JText(G, t, 1, 2, m_sTextStyle, f.style.m_dTxt * k, 1.0);
  text->m_sLayer = m_sLayer;
  text->m_Font = f.style.m_font;
  // Adding pi may have carried the angle past a full turn, so it is normalized again before it is
  // stored.
  CGeometry3D::FixAngle(reading);
  text->m_dAngle = reading;
  int colour = CStringOpr::ValidColor(f.style.m_nColor, 1);
  if (colour == 256) colour = m_nColor;
  text->m_nColor = colour;
  text->m_Normal = N;
  text->m_bOutlineDirty = 1;
  out.Add(text);
  // Taken after font, angle and normal are set, so that the extent belongs to the text as drawn.
  R.add(text->GetRect());

  if (first) b.Arrow(C, D, f.blk, f.s, k);
  b.Arrow(E, F, f.blk, f.s, k);
  // Stored after the arrows because Arrow can still enlarge R through the builder's reference.
  m_Rect = R;
  return out;
}

int JDimLinear::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  // Set before explode, which measures the text width of radius and diameter dimensions at this
  // view scale.
  m_dViewScale = scale;
  if (!dc) return 1;
  JImageArray parts = explode();
  for (int i = 0; i < parts.GetSize(); ++i) {
    if (JImage* e = parts.GetAt(i)) e->Draw(dc, origin, scale, colourOption);
  }
  return 1;
}

JRect JDimLinear::GetRect() {
  // Always measured: a dimension read from a file or changed through its fields has
  // no extent of its own until it is exploded.
  m_dViewScale = 1.0;
  explode();
  return m_Rect;
}

JBoundingBox JDimLinear::GetBox() {
  JImageArray parts = explode();
  m_Box = parts.GetBox();
  return m_Box;
}

JPoint3d JDimLinear::GetTextPoint() {
  JImageArray parts = explode();
  // Searched from the back, since only arrowheads follow the text. Kinds without text give the
  // dimension point instead.
  for (int i = parts.GetSize() - 1; i >= 0; --i) {
    JImage* e = parts.GetAt(i);
    if (e && e->IsA() == JText::desc()) return static_cast<JText*>(e)->m_InsertPoint;
  }
  return m_ptDim;
}

void JDimLinear::Render(JPoint3d, JBoundingBox& box, unsigned long flags, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  // At -100 the parts are rendered without a list of this object's own. EndList is reached only
  // after a successful BeginList, which keeps the two paired.
  const bool ownList = m_nDisplayList != -100;
  if (ownList && !r->BeginList(m_nDisplayList)) return;
  JImageArray parts = explode();
  quorblock::RenderParts(parts, box, flags, colourOption);
  if (ownList) r->EndList();
}
