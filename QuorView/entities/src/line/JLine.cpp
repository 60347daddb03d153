/*
 * Implements a straight line entity defined by two end points, covering measurement, text and
 * archive forms, grips, drawing and intersections. The extents come straight from the end points,
 * and GetRect rebuilds the box along with the rectangle. Inter chooses a solver by the other
 * entity's type word: lines, circles and arcs are handled here, and polylines are asked to do the
 * work themselves. In mode 1 it also returns crossings that lie beyond the segment, marked through
 * sFormulaX. The grip, key and transform edits release the display list that Render fills.
 */
#include "QuorView/JLineType.h"
#include "QuorView/JLine.h"

#include <cmath>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JVector.h"
#include "line/CurveCommon.h"
#include "platform/Archive.h"
#include "platform/DrawDevice.h"

using namespace curvedetail;
using G = CGeometry3D;

PLAT_IMPLEMENT_SERIAL(JLine, JCurve, 1)

namespace {

// Plan crossings of segment a-b with the circle (c, r), at the centre's height. Mode 1
// also keeps crossings on the line beyond the segment, marked with sFormulaX "1". Solved
// here rather than through the arc test, whose half-open angle range loses the crossing
// at angle 0 of a full circle.
// Ends of the stretch that the collinear segments a-b and c-d share, ordered from a.
void OverlapEnds(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, const JPoint3d& d,
                 JPoint3dArray& out) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Written as a negated comparison so that NaN coordinates are turned away together with
  // zero-length segments, before the division by len2.
  if (!(len2 > 1e-20)) return;
  // Projects a point onto a-b as a parameter, 0 at a and 1 at b. Only x and y count.
  auto along = [&](const JPoint3d& q) { return ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2; };
  const double tc = along(c), td = along(d);
  // Clamping to 0..1 cuts c-d down to the part inside a-b. With a-b from x = 0 to 10 and c-d from
  // 15 to 4, tc = 1.5 and td = 0.4, so lo = 0.4 and hi = 1, giving the points x = 4 and x = 10.
  const double lo = std::fmax(0.0, std::fmin(tc, td));
  const double hi = std::fmin(1.0, std::fmax(tc, td));
  if (hi < lo) return;
  auto at = [&](double t) { return JPoint3d(a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z)); };
  out.Add(at(lo));
  // Segments that meet only at an end have hi equal to lo. The difference is scaled back to a
  // length, so a stretch of 1e-5 or less yields one point, not two near-duplicates.
  if ((hi - lo) * std::sqrt(len2) > 1e-5) out.Add(at(hi));
}

JPoint3dArray LineCircle(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, double r,
                         int mode) {
  // Finds the foot of the perpendicular from the centre, then steps half a chord either way along
  // the line. For a = (0,0), b = (10,0), centre (5,3) and r = 5, the foot has tf = 0.5 and dist =
  // 3, so h = 4 / 10 = 0.4. The parameters 0.1 and 0.9 give x = 1 and x = 9.
  JPoint3dArray out;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  r = std::fabs(r);
  if (!(len2 > 1e-20) || !std::isfinite(r)) return out;
  const double len = std::sqrt(len2);
  // Foot of the perpendicular from the centre, as a parameter along a-b.
  const double tf = ((c.x - a.x) * dx + (c.y - a.y) * dy) / len2;
  const double fx = a.x + tf * dx, fy = a.y + tf * dy;
  const double d2 = (fx - c.x) * (fx - c.x) + (fy - c.y) * (fy - c.y);
  const double dist = std::sqrt(d2);
  // The small allowance admits a line that misses the circle by rounding alone. There r * r - d2
  // can be negative, and the choice of h = 0 just below avoids taking its root.
  if (dist > r + 1e-5) return out;
  // A line within the tolerance of touching is a tangent: one point, the foot.
  const double h = r - dist <= 1e-5 ? 0.0 : std::sqrt(r * r - d2) / len;  // parameter offset
  std::vector<double> ts{tf - h};
  if (h > 0) ts.push_back(tf + h);
  // Turns a distance of 0.001 into parameter units: for a segment of length 10 the tolerance is
  // 0.0001.
  const double tol = 0.001 / len;
  for (double t : ts) {
    JPoint3d p(a.x + t * dx, a.y + t * dy, c.z);
    const bool on = t >= -tol && t <= 1 + tol;  // same rule as OnSegmentPlan
    if (!on && mode != 1) continue;
    if (!on) p.SetFormulaX("1");
    out.Add(p);
  }
  return out;
}

// Plan test: p lies on segment a-b (within 0.001 of its ends).
bool OnSegmentPlan(const JPoint3d& a, const JPoint3d& b, const JPoint3d& p) {
  // Only the position along the segment is tested, not the distance sideways, so p must already
  // lie on the line through a and b. Inter meets this by passing points that come from the line
  // and arc solver.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // A segment without length has no direction to project on, so p is compared with a directly.
  if (!(len2 > 1e-20)) return std::hypot(p.x - a.x, p.y - a.y) <= 0.001;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  const double tol = 0.001 / std::sqrt(len2);
  return t >= -tol && t <= 1 + tol;
}

}  // namespace

JLine::JLine() = default;

JLine::JLine(JPoint3d start, JPoint3d end, std::string layer)
    : m_StartPoint(std::move(start)), m_EndPoint(std::move(end)) {
  m_sLayer = std::move(layer);
  GetRect();
}

// The copy is made by operator=, which clone() therefore depends on as well; a new member must be
// added there.
JLine::JLine(const JLine& other) : JCurve(NoGuid{}) { *this = other; }

JLine& JLine::operator=(const JLine& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_Normal = other.m_Normal;
  m_StartPoint = other.m_StartPoint;
  m_EndPoint = other.m_EndPoint;
  return *this;
}

JLine::~JLine() = default;

void JLine::RxInit() {
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JLine; });
}

JImage* JLine::clone() const { return new JLine(*this); }

std::string JLine::IsA() const { return desc(); }

int JLine::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    // The version comes before the points, and only 0 is accepted on loading, so changing the
    // layout needs a new number and a branch that still reads 0.
    ar << static_cast<int32_t>(0);
  } else {
    int32_t version = 0;
    ar >> version;
    if (version != 0) return 0;
  }
  // These calls serve both storing and loading, with the archive deciding the direction, so start
  // must stay ahead of end.
  if (!m_StartPoint.ESerialize(ar)) return 0;
  if (!m_EndPoint.ESerialize(ar)) return 0;
  return 1;
}

// ---- end points, box and rectangle ----

int JLine::getPointStart(JPoint3d& p) const {
  p = m_StartPoint;
  return 1;
}

int JLine::getPointEnd(JPoint3d& p) const {
  p = m_EndPoint;
  return 1;
}

int JLine::setPointStart(JPoint3d p) {
  m_StartPoint = std::move(p);
  ReleaseDisplayList();
  return 1;
}

int JLine::setPointEnd(JPoint3d p) {
  m_EndPoint = std::move(p);
  ReleaseDisplayList();
  return 1;
}

JBoundingBox JLine::GetBox() {
  m_Box.clear();
  m_Box.AddBox(m_StartPoint);
  m_Box.AddBox(m_EndPoint);
  return m_Box;
}

JRect JLine::GetRect() {
  // GetBox rebuilds m_Box from the end points, so one call refreshes both cached extents.
  m_Rect = GetBox().GetRect();
  return m_Rect;
}

// ---- measurement ----

int JLine::getEndDist(double& length, int) const {
  length = G::GetLength(m_StartPoint, m_EndPoint, 1);
  return 1;
}

int JLine::getDistAtPoint(const JPoint3d& p, double& dist, int) const {
  if (G::PtInLine(m_StartPoint, m_EndPoint, p, 0.001) == 1) {
    dist = G::GetLength(m_StartPoint, p, 1);
  } else {
    // A point off the line is measured to the foot of its perpendicular. For a line from (0,0) to
    // (10,0), the point (4,3) gives 4.
    dist = G::GetLength(m_StartPoint, G::GetUprightPoint(m_StartPoint, m_EndPoint, p), 1);
  }
  return 1;
}

int JLine::getPointAtDist(double dist, JPoint3d& p, int) const {
  double length = 0;
  getEndDist(length, 1);
  // Distances outside the line are clamped to the nearer end, and the method still returns 1, so a
  // caller cannot tell from the result that clamping took place.
  if (dist < 0) {
    p = m_StartPoint;
  } else if (dist > length) {
    p = m_EndPoint;
  } else {
    JVector u(m_StartPoint, m_EndPoint);
    // The direction is scaled to length 1 so that dist can be applied directly in drawing units on
    // all three axes.
    u.Normalize();
    p = m_StartPoint;
    p.x += u.x * dist;
    p.y += u.y * dist;
    p.z += u.z * dist;
  }
  return 1;
}

int JLine::getClosestPoint(const JPoint3d& p, JPoint3d& closest, int) const {
  closest = G::GetUprightPoint(m_StartPoint, m_EndPoint, p);
  // The foot is stored in closest even when it falls outside the segment; the return value 0 is
  // the sign of that, and the point is not pulled back to an end.
  return G::PtInLine(m_StartPoint, m_EndPoint, closest, 0.001) == 1 ? 1 : 0;
}

JPoint3dArray JLine::GetSmoothPoint(double, double) {
  // A straight line needs no subdivision, so both arguments are ignored and the two ends are the
  // whole result.
  JPoint3dArray pts;
  pts.Add(m_StartPoint);
  pts.Add(m_EndPoint);
  return pts;
}

// ---- text form and properties ----

std::string JLine::GetDataToString() {
  return desc() + "=|=" + PointText(m_StartPoint) + "=|=" + PointText(m_EndPoint) +
         "=|=" + m_sLayer + "=|=" + NumText(m_nColor);
}

int JLine::SetDataByString(const std::string& text) {
  std::vector<std::string> items;
  if (!CStringOpr::SpliteStrToAry(text, "=|=", items) || items.empty()) return 0;
  const std::size_t n = items.size() - 1;  // the type word is not checked
  // Each field is read only if present, in the order GetDataToString writes them. A text with two
  // items changes the start point and leaves end, layer and colour alone.
  if (n > 0) m_StartPoint.SetDataByString(items[1], ",");
  if (n > 1) m_EndPoint.SetDataByString(items[2], ",");
  if (n > 2) m_sLayer = items[3];
  if (n > 3) m_nColor = ReadInt(items[4]);
  ReleaseDisplayList();
  GetRect();
  return 1;
}

int JLine::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  if (key == "10" || key == "11") {
    (key == "10" ? m_StartPoint : m_EndPoint).SetDataByString(value, ",");
    ReleaseDisplayList();
    return 1;
  }
  return JImage::SetEnt(key, value);
}

std::string JLine::GetEnt(const std::string& key) {
  if (key == "10") return PointText(m_StartPoint);
  if (key == "11") return PointText(m_EndPoint);
  if (IsPointKey(key)) return CharacteristicPoints({m_StartPoint, m_EndPoint});
  return JImage::GetEnt(key);
}

// ---- editing ----

int JLine::GetHandleCount() { return 3; }

JPoint3d JLine::GetHandle(int i) {
  if (i == 0) return G::GetMidPoint(m_StartPoint, m_EndPoint);
  if (i == 1) return m_StartPoint;
  if (i == 2) return m_EndPoint;
  return JImage::GetHandle(i);
}

JCursor JLine::GetHandleCursor(int i) {
  // The end grips take the cross cursor of the entity base's set.
  return i == 1 || i == 2 ? JCursor::Cross : JCursor::SizeAll;
}

void JLine::MoveHandleTo(int i, JPoint3d p) {
  if (i == 1) {
    m_StartPoint = p;
  } else if (i == 2) {
    m_EndPoint = p;
  } else {
    // The midpoint is taken before either end moves, because both must shift by the same offset.
    // Dragging the middle of (0,0)-(10,0) to (5,5) gives (0,5)-(10,5), with length and direction
    // kept.
    const JPoint3d mid = G::GetMidPoint(m_StartPoint, m_EndPoint);
    G::MovePtTo(m_StartPoint, mid, p);
    G::MovePtTo(m_EndPoint, mid, p);
  }
  ReleaseDisplayList();
}

void JLine::MoveTo(const JRect& r) {
  // Both ends get the same displacement, the step from the rectangle's min point to its max point.
  G::MovePtTo(m_StartPoint, r.minPoint(), r.maxPoint());
  G::MovePtTo(m_EndPoint, r.minPoint(), r.maxPoint());
  ReleaseDisplayList();
}

int JLine::transformBy(const JMatrix& m) {
  m.Transform(m_StartPoint);
  m.Transform(m_EndPoint);
  GetRect();
  ReleaseDisplayList();
  return 0;
}

int JLine::Intersects(const JRect& r) {
  // The extent is computed afresh: points set through keys or grips leave the cache old.
  return SelectedBy(r, GetRect(), [&](const JPoint3d& a, const JPoint3d& b) {
    JPoint3d p;
    const int k = G::GetLineIntersect(m_StartPoint, m_EndPoint, a, b, p);
    // Code 1 is a single crossing and code 2 a collinear overlap, the same two codes Inter accepts
    // as real hits. The others would count a crossing that lies only on the extended lines.
    return k == 1 || k == 2;
  });
}

// ---- drawing ----

int JLine::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  if (!dc) return 0;
  const auto colour = static_cast<std::uint32_t>(GetRGBByIndex(JDrawingStyles::ColourOf(*this), colourOption));
  const PenScope pen(dc, colour, 0);
  // The drawing is a plan view: z is left out, and each point is shifted by origin before scaling.
  StrokeLineType(dc, {{Dev((m_StartPoint.x - origin.x) * scale), Dev((m_StartPoint.y - origin.y) * scale)},
                      {Dev((m_EndPoint.x - origin.x) * scale), Dev((m_EndPoint.y - origin.y) * scale)}},
                 *this, scale);
  return 1;
}

void JLine::Render(JPoint3d origin, JBoundingBox&, unsigned long, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  bool own = false;
  if (!OpenList(r, m_nDisplayList, own)) return;
  JGLOpr::DrawColorIndex(m_nColor, m_dAlpha, colourOption);
  r->Begin(JRenderer::Lines);
  // The origin is subtracted before the points go to the renderer, so a list filled here holds
  // coordinates relative to that origin.
  JGLOpr::GL_Point(m_StartPoint - origin, 1000);
  JGLOpr::GL_Point(m_EndPoint - origin, 1000);
  r->End();
  // The list is closed only if OpenList reported that this call opened it.
  if (own) r->EndList();
}

// ---- intersections ----

JPoint3dArray JLine::Inter(JImage* other, int mode) {
  JPoint3dArray out;
  if (!other || other == this) return out;
  // The quick box rejection applies to mode 0 alone. Mode 1 also wants crossings on the extended
  // line, which can exist while the boxes are far apart.
  if (mode == 0 && !GetBox().IsIntersect(other->GetBox())) return out;
  const std::string kind = other->IsA();
  if (kind == "LINE") {
    const auto* line = static_cast<JLine*>(other);
    JPoint3d p;
    const int k =
        G::GetLineIntersect(m_StartPoint, m_EndPoint, line->m_StartPoint, line->m_EndPoint, p);
    if (k == 1) {
      out.Add(p);
    } else if (k == 2) {
      // Collinear overlap: the shared stretch is reported by its two ends, in this
      // line's direction.
      OverlapEnds(m_StartPoint, m_EndPoint, line->m_StartPoint, line->m_EndPoint, out);
    } else if (mode == 1 && (k == 0 || k == 3 || k == 4)) {
      // The mark lets callers tell a crossing on the extensions from one on both segments.
      p.SetFormulaX("1");
      out.Add(p);
    }
  } else if (kind == "CIRCLE") {
    const auto* c = static_cast<JCircle*>(other);
    // The result may hold two points, one for a tangent, or none; they run in this line's
    // direction from start to end.
    out = LineCircle(m_StartPoint, m_EndPoint, c->m_ptCenter, c->m_dRadius, mode);
  } else if (kind == "ARC") {
    const auto* arc = static_cast<JArc*>(other);
    double a = 0, b = 0;
    // The solver takes the arc's limits as a pair of angles, so they are fetched from the arc
    // first.
    arc->GetClockwiseAngle(a, b);
    JPoint3d p, q;
    const int n = G::IsLineArcIntersect(p, q, m_StartPoint, m_EndPoint, arc->m_ptCenter,
                                        arc->m_dRadius, a, b, mode == 1 ? 1 : 0);
    for (int i = 0; i < n; ++i) {
      JPoint3d& x = i == 0 ? p : q;
      // In mode 1 the arc solver may return points beyond the ends of this line, and these get the
      // same mark as in the other cases.
      if (mode == 1 && !OnSegmentPlan(m_StartPoint, m_EndPoint, x)) x.SetFormulaX("1");
      out.Add(x);
    }
  } else if (kind == "POLYLINE") {
    // The polyline solves the pair with this line as its argument and receives mode unchanged. Any
    // type word not handled here leaves the result empty.
    out = static_cast<JCurve*>(other)->Inter(this, mode);
  }
  return out;
}

namespace {

// This object receives the type word and RxInit during static initialisation, and RxInit supplies
// the factory that creates an empty line for that word.
const JEntityType g_lineEntityType(JLine::desc(), &JLine::RxInit);

}  // namespace
