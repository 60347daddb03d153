/*
 * Implements a circular arc held as a centre, radius, plane normal, two angles in that plane and a
 * reverse flag. LocalAngle turns a world point into such an angle and getPoint turns an angle back
 * into a point. Measuring and drawing start from GetClockwiseAngle, which orders the two angles
 * for a counter-clockwise sweep, and usually let ValidAngle put the second after the first. Centre
 * and normal must be set before an end is given as a point. Changes to the shape release the
 * display list, because Render's output is kept there.
 */
#include "QuorView/JLineType.h"
#include "QuorView/JArc.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JImageArray.h"
#include "QuorView/Tessellation.h"
#include "core/AngleConst.h"
#include "line/CurveCommon.h"
#include "platform/Archive.h"
#include "platform/DrawDevice.h"

using namespace curvedetail;
using G = CGeometry3D;

PLAT_IMPLEMENT_SERIAL(JArc, JCurve, 1)

namespace {

using quorview::k2Pi;
using quorview::kPi;

bool SameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The plan direction of p seen from the centre, in the arc's own plane.
double LocalAngle(const JPoint3d& centre, const JPoint3d& normal, const JPoint3d& p) {
  // Turning the offset into the plane and dropping local z projects p along the normal, so a point
  // off the plane or off the circle still yields an angle. Only its direction counts.
  JVector local;
  ToPlane(normal).Transform(JVector(p.x - centre.x, p.y - centre.y, p.z - centre.z, 0), local);
  return G::GetAngle(JPoint3d(0, 0, 0), JPoint3d(local.x, local.y, 0), 1);
}

}  // namespace

JArc::JArc() = default;

// Angles are in radians, measured in the arc's own plane. The closing GetBox fills the box and
// rectangle from the finished shape.
JArc::JArc(JPoint3d centre, double radius, double startAngle, double endAngle, int reverse,
           std::string layer)
    : m_ptCenter(std::move(centre)),
      m_dRadius(radius),
      m_dStartAngle(startAngle),
      m_dEndAngle(endAngle),
      m_nReverse(reverse) {
  m_sLayer = std::move(layer);
  G::ValidAngle(m_dStartAngle, 1);
  G::ValidAngle(m_dEndAngle, 1);
  GetBox();
}

// The centre is set in the initialiser list because setPointStart and setPointEnd measure from it.
// The points give directions only: with centre (0,0), normal +Z and radius 5, a start of (10,0)
// gives angle 0 and a real start point of (5,0).
JArc::JArc(JPoint3d centre, double radius, JPoint3d startPoint, JPoint3d endPoint, int reverse,
           std::string layer)
    : m_ptCenter(std::move(centre)), m_dRadius(radius) {
  setPointStart(startPoint);
  setPointEnd(endPoint);
  m_nReverse = reverse;
  m_sLayer = std::move(layer);
  G::ValidAngle(m_dStartAngle, 1);
  G::ValidAngle(m_dEndAngle, 1);
  GetBox();
}

// Assignment does all the copying, so a new field has to be added to operator= to survive clone as
// well.
JArc::JArc(const JArc& other) : JCurve(NoGuid{}) { *this = other; }

JArc& JArc::operator=(const JArc& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_Normal = other.m_Normal;
  m_ptCenter = other.m_ptCenter;
  m_dRadius = other.m_dRadius;
  m_dStartAngle = other.m_dStartAngle;
  m_dEndAngle = other.m_dEndAngle;
  m_nReverse = other.m_nReverse;
  m_sExtra1 = other.m_sExtra1;
  m_sExtra2 = other.m_sExtra2;
  m_sExtra3 = other.m_sExtra3;
  return *this;
}

JArc::~JArc() = default;

void JArc::RxInit() {
  // Registers a factory under the class's type word, so the database can create an arc knowing
  // only that word.
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JArc; });
}

JImage* JArc::clone() const { return new JArc(*this); }

std::string JArc::IsA() const { return desc(); }

// ---- angles and points ----

int JArc::GetClockwiseAngle(double& a, double& b) const {
  // Whatever the name says, a to b is the counter-clockwise sweep. Start 0 and end π/2 give that
  // quarter turn; with the reverse flag the pair is π/2 and 0, and once b is put past a the sweep
  // is 3π/2.
  a = m_nReverse ? m_dEndAngle : m_dStartAngle;
  b = m_nReverse ? m_dStartAngle : m_dEndAngle;
  return m_nReverse;
}

double JArc::startClockwiseAngle() const { return m_nReverse ? m_dEndAngle : m_dStartAngle; }

double JArc::endClockwiseAngle() const { return m_nReverse ? m_dStartAngle : m_dEndAngle; }

// The size of the sweep, the same whichever way the arc is travelled.
double JArc::GetArcAngle() const {
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  G::ValidAngle(a, b);
  return b - a;
}

// Adjusts the stored angles themselves, in sweep order; the other methods adjust local copies.
int JArc::validAngle() {
  if (m_nReverse) {
    G::ValidAngle(m_dEndAngle, m_dStartAngle);
  } else {
    G::ValidAngle(m_dStartAngle, m_dEndAngle);
  }
  return m_nReverse;
}

// Accepts angles outside the sweep too. It builds the plane's rotation on each call, which is why
// the loops in GetSmoothPoint and Render build it once and call OnCircle directly.
JPoint3d JArc::getPoint(double t) const {
  return OnCircle(m_ptCenter, ToWorld(m_Normal), m_dRadius, t);
}

JPoint3d JArc::getPointStart() const { return getPoint(m_dStartAngle); }

JPoint3d JArc::getPointEnd() const { return getPoint(m_dEndAngle); }

JPoint3d JArc::GetPointArcCenter() const {
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  // Needed before averaging: from 3π/2 to π/2 the sweep ends at 5π/2 and its middle is 2π, whereas
  // the raw mean π lies on the opposite side.
  G::ValidAngle(a, b);
  return getPoint((a + b) / 2);
}

int JArc::getPointStart(JPoint3d& p) const {
  p = getPointStart();
  return 1;
}

int JArc::getPointEnd(JPoint3d& p) const {
  p = getPointEnd();
  return 1;
}

int JArc::setPointStart(JPoint3d p) {
  // The radius is kept, so the stored start may lie nearer or farther than p, on the same ray from
  // the centre.
  m_dStartAngle = LocalAngle(m_ptCenter, m_Normal, p);
  ReleaseDisplayList();
  return 1;
}

int JArc::setPointEnd(JPoint3d p) {
  m_dEndAngle = LocalAngle(m_ptCenter, m_Normal, p);
  ReleaseDisplayList();
  return 1;
}

// ---- box and extent ----

JBoundingBox JArc::GetBox() {
  // The extent comes from the two ends plus those quarter points of the circle that the sweep
  // passes.
  m_Box.clear();
  m_Box.AddBox(getPointStart());
  m_Box.AddBox(getPointEnd());
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  G::ValidAngle(a, b);
  const double eps = 1e-5;
  // Angle 0 belongs to the box when the sweep starts there or reaches a full turn, as from 3π/2 to
  // 5π/2.
  if (std::fabs(a) < eps || b >= k2Pi - eps) m_Box.AddBox(getPoint(0));
  for (double q : {kPi / 2, kPi, 3 * kPi / 2}) {
    // The second test catches quarter points met after passing 2π. From 7π/4 to 11π/4, π/2 counts
    // because 11π/4 is beyond 5π/2, while π does not. A quarter point within eps of an end is left
    // out, the end itself being in the box already.
    if ((a < q - eps && b > q + eps) || b > q + k2Pi - eps) m_Box.AddBox(getPoint(q));
  }
  m_Rect = m_Box.GetRect();
  return m_Box;
}

JRect JArc::GetRect() {
  m_Rect = GetBox().GetRect();
  return m_Rect;
}

// ---- points along the arc ----

JPoint3dArray JArc::GetSmoothPoint(double count, double length) {
  JPoint3dArray pts;
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  G::ValidAngle(a, b);
  double step = 0;
  // JCircle chooses the number of pieces n and the step from radius, sweep and the two smoothing
  // values; n pieces give n + 1 points.
  const int n = JCircle::GetSmoothPreAng(step, m_dRadius, a, b, count, length);
  const JMatrix up = ToWorld(m_Normal);
  for (int i = 0; i <= n; ++i) {
    // The last point uses b itself, so rounding in the repeated step cannot leave a gap at the
    // end.
    JPoint3d p = OnCircle(m_ptCenter, up, m_dRadius, i == n ? b : a + i * step);
    // Only inner points are tagged: with n = 4 they carry 1-ARC to 3-ARC, which tells them apart
    // from the real ends.
    if (i > 0 && i < n) p.SetFormulaY(std::to_string(i) + "-ARC");
    pts.Add(p);
  }
  return pts;
}

// ---- drawing ----

int JArc::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  if (!dc) return 0;
  const auto colour = static_cast<std::uint32_t>(GetRGBByIndex(JDrawingStyles::ColourOf(*this), colourOption));
  // The pen width is cut to whole device units: 0.4 at scale 2 is 0.8 and becomes 0. The scope
  // puts the old pen and brush back on every return below.
  const PenScope pen(dc, colour, Dev(m_dWidth * scale));

  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  const double X = Dev((m_ptCenter.x - origin.x) * scale);
  const double Y = Dev((m_ptCenter.y - origin.y) * scale);
  const int facing = PlanFacing(m_Normal);
  if (facing == 0) {
    // A plane leaning out of the plan shows the arc as a piece of an ellipse.
    G::ValidAngle(a, b);
    const auto path = PlanePath(X, Y, m_Normal, m_dRadius, a, b, scale);
    const auto& s = path.front();
    const auto& e = path.back();
    // The leaning arc gets the same smallness test as the flat one further down: ends on one
    // device unit with at most half a turn between them draw nothing and return 0.
    if (Dev(s.first + 0.5) == Dev(e.first + 0.5) && Dev(s.second + 0.5) == Dev(e.second + 0.5) &&
        b - a <= kPi)
      return 0;
    DrawPath(dc, path, *this, scale);
    return 1;
  }
  // The angles are measured again from real points because the own-plane angles need not match
  // plan directions once the plane is turned over.
  double da = G::GetAngle(m_ptCenter, getPoint(a), 1);
  double db = G::GetAngle(m_ptCenter, getPoint(b), 1);
  // Seen from below the arc runs clockwise on the plan: counter-clockwise from its end.
  if (facing < 0) std::swap(da, db);
  G::ValidAngle(da, db);
  const double rho = m_dRadius * scale;
  // The rounded ends serve only the smallness test; the arc itself is drawn from the unrounded
  // radius and angles.
  const double xs = Dev(X + rho * std::cos(da) + 0.5), ys = Dev(Y + rho * std::sin(da) + 0.5);
  const double xe = Dev(X + rho * std::cos(db) + 0.5), ye = Dev(Y + rho * std::sin(db) + 0.5);
  int result = 0;
  // Coinciding device ends mean an arc too small to show, unless it sweeps (nearly) a
  // whole turn, which is drawn as the full circle it is.
  if (xs != xe || ys != ye || db - da > kPi) {
    if (const JLinePattern* pattern = JDrawingStyles::PatternOf(*this))
      StrokeLineType(dc, ArcPath(X, Y, rho, da, db - da), *this, scale, pattern);
    else
      dc->Arc(X, Y, rho, da, db - da);
    result = 1;
  }
  return result;
}

void JArc::Render(JPoint3d origin, JBoundingBox&, unsigned long, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  bool own = false;
  // own tells whether this call opened a list, and only then is EndList called. An arc drawn as a
  // part (−100) must leave its owner's list open.
  if (!OpenList(r, m_nDisplayList, own)) return;
  JGLOpr::DrawColorIndex(m_nColor, m_dAlpha, colourOption);

  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  G::ValidAngle(a, b);
  double step = 0;
  // Display lists take the fixed smoothing of the 3-D view, not the entity's own.
  const int n = quorview::CurveSegmentCount(step, m_dRadius, a, b, 24, 1.0);
  // Tiny widths become exactly 0, since DrawCurveBands compares with 0 to choose plain lines over
  // bands.
  const double w = m_dWidth > 1e-5 ? m_dWidth : 0;
  // The origin is taken off the centre before any point is built, so every vertex is relative to
  // it.
  const JPoint3d c = m_ptCenter - origin;
  const JMatrix up = ToWorld(m_Normal);
  std::vector<JPoint3d> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) pts.push_back(OnCircle(c, up, m_dRadius, i == n ? b : a + i * step));

  DrawCurveBands(r, pts, c, w);
  if (own) r->EndList();
}

// ---- selection and editing ----

int JArc::Intersects(const JRect& sel) {
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  // The rectangle is recomputed for each test. The edge test is consulted only for a crossing
  // window that does not already contain the whole arc.
  return SelectedBy(sel, GetRect(), [&](const JPoint3d& p, const JPoint3d& q) {
    return G::IsLineArcIntersect(p, q, m_ptCenter, m_dRadius, a, b) != 0;
  });
}

// The handles are 0 centre, 1 start, 2 end and 3 middle of the arc; GetHandle, GetHandleCursor and
// MoveHandleTo must agree on this numbering.
int JArc::GetHandleCount() { return 4; }

JPoint3d JArc::GetHandle(int i) {
  switch (i) {
    case 0:
      return m_ptCenter;
    case 1:
      return getPointStart();
    case 2:
      return getPointEnd();
    case 3:
      return GetPointArcCenter();
    default:
      return JImage::GetHandle(i);
  }
}

JCursor JArc::GetHandleCursor(int i) { return i >= 1 && i <= 3 ? JCursor::Cross : JCursor::SizeAll; }

void JArc::MoveHandleTo(int i, JPoint3d p) {
  if (i == 1) {
    setPointStart(p);
  } else if (i == 2) {
    setPointEnd(p);
  } else if (i == 3) {
    // Dragging the middle changes the radius alone: with the centre at (0,0), a drop at (3,4)
    // gives 5. The angles stay, so the handle need not end up under the cursor.
    m_dRadius = G::GetLength(p, m_ptCenter, 1);
  } else {
    // Index 0 and any unlisted index move the centre, and the ends follow because they are stored
    // as angles.
    m_ptCenter = p;
  }
  ReleaseDisplayList();
}

void JArc::MoveTo(const JRect& r) {
  // Moving the centre is enough; radius, angles and normal do not depend on position.
  G::MovePtTo(m_ptCenter, r.minPoint(), r.maxPoint());
  ReleaseDisplayList();
}

int JArc::transformBy(const JMatrix& m) {
  // The end points are taken before the plane moves, and set again in the moved plane.
  JPoint3d s = getPointStart(), e = getPointEnd();
  m.Transform(s);
  m.Transform(e);
  TransformCentreRadiusNormal(m, m_ptCenter, m_dRadius, m_Normal);
  // Example: mirroring x sends a quarter from (5,0) to (0,5) to ends at (-5,0) and (0,5), angles π
  // and π/2. Counter-clockwise that would sweep 3π/2, so the flag must flip to keep the quarter.
  setPointStart(s);
  setPointEnd(e);
  // A mirroring matrix turns the counter-clockwise sweep clockwise: the arc from the
  // image of the start to the image of the end now runs the other way round.
  if (LinearDeterminant(m) < 0) m_nReverse = m_nReverse ? 0 : 1;
  // Recomputes box and rectangle from the moved shape.
  GetRect();
  ReleaseDisplayList();
  return 0;
}

// ---- distances along the arc ----
// The arc runs from its start point to its end point: counter-clockwise, or clockwise
// when reversed. Distances are measured from the start point in that direction.

int JArc::getEndDist(double& length, int) const {
  length = GetArcAngle() * m_dRadius;
  return 1;
}

int JArc::getDistAtPoint(const JPoint3d& p, double& dist, int) const {
  // Only the direction of p is used; how far it lies from the circle is not checked.
  const double t = LocalAngle(m_ptCenter, m_Normal, p);
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  G::ValidAngle(a, b);
  // t measured counter-clockwise from the sweep start; angles a hair below the start
  // (rounding of a point built at the start) count as the start.
  const double eps = 1e-9;
  double u = t;
  // Brings t into the range of a sweep that passes 2π: with a = 3π/2 and b = 5π/2, t = 0.1 becomes
  // about 6.38 and counts as inside.
  if (u < a) u += k2Pi;
  if (u > b + eps) {
    if (u < a + k2Pi - eps) {
      dist = 0;
      return 0;
    }
    u = a;
  }
  // Removes the small overshoot that the eps above lets through at the end.
  u = std::fmin(u, b);
  const double fromSweepStart = u - a;
  // A reversed arc starts at b, so its distance is what remains of the sweep. With radius 10 and a
  // quarter sweep, 0.5 past a gives 5 forward and about 10.7 reversed.
  dist = (m_nReverse ? (b - a) - fromSweepStart : fromSweepStart) * m_dRadius;
  return 1;
}

int JArc::getPointAtDist(double dist, JPoint3d& p, int) const {
  // Guards the division by the radius below; a point-sized arc answers with its centre and 0.
  if (m_dRadius < 1e-10) {
    p = m_ptCenter;
    return 0;
  }
  // Distances outside the arc return 0 but still set p to the nearer end, so callers must look at
  // the result and not at p alone.
  if (dist < 0) {
    p = getPointStart();
    return 0;
  }
  if (dist > getEndDist(1)) {
    p = getPointEnd();
    return 0;
  }
  // Distance over radius is the turn in radians: 5 on radius 10 is 0.5. A reversed arc is followed
  // towards smaller angles.
  const double turn = dist / m_dRadius;
  p = getPoint(m_nReverse ? m_dStartAngle - turn : m_dStartAngle + turn);
  return 1;
}

int JArc::getClosestPoint(const JPoint3d& p, JPoint3d& closest, int) const {
  const double t = LocalAngle(m_ptCenter, m_Normal, p);
  // The point is taken on the full circle and set in every case. The return value says whether its
  // angle lies within the arc; the ends are not substituted when it does not.
  closest = getPoint(t);
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  return G::angInArc(t, a, b);
}

// ---- intersections ----

JPoint3dArray JArc::Inter(JImage* other, int flag) {
  JPoint3dArray out;
  if (!other || other == this) return out;
  // Only flag 0 lets the box test end the search early; with other flags the geometry is worked
  // out even for boxes that are apart.
  if (flag == 0 && !GetBox().IsIntersect(other->GetBox())) return out;
  const std::string kind = other->IsA();
  double a = 0, b = 0;
  GetClockwiseAngle(a, b);
  // Lines and polylines do the calculation from their side, with the same flag. Kinds not named in
  // this chain give an empty list.
  if (kind == "LINE" || kind == "POLYLINE") {
    out = static_cast<JCurve*>(other)->Inter(this, flag);
  } else if (kind == "CIRCLE") {
    const auto* c = static_cast<JCircle*>(other);
    out = G::InterArcCir(m_ptCenter, m_dRadius, a, b, c->m_ptCenter, c->m_dRadius, flag, nullptr);
  } else if (kind == "ARC") {
    const auto* o = static_cast<JArc*>(other);
    double a2 = 0, b2 = 0;
    o->GetClockwiseAngle(a2, b2);
    out = G::InterArcArc(m_ptCenter, m_dRadius, a, b, o->m_ptCenter, o->m_dRadius, a2, b2, flag,
                         nullptr);
  }
  return out;
}

// ---- properties and text form ----

int JArc::SetEnt(const std::string& key, const std::string& value) {
  // Values are stored as read, without ordering the angles; methods that need an order adjust
  // copies. Keys not known here go to JImage, and its result is returned.
  if (key.empty()) return 0;
  if (key == "10") {
    m_ptCenter.SetDataByString(value, ",");
  } else if (key == "40") {
    m_dRadius = ReadDouble(value);
  } else if (key == "50") {
    m_dStartAngle = ReadDouble(value);
  } else if (key == "51") {
    m_dEndAngle = ReadDouble(value);
  } else if (SameWord(key, "reverse")) {
    m_nReverse = ReadInt(value) != 0 ? 1 : 0;
  } else if (key == "210") {
    m_Normal.x = ReadDouble(value);
  } else if (key == "220") {
    m_Normal.y = ReadDouble(value);
  } else if (key == "230") {
    m_Normal.z = ReadDouble(value);
  } else if (SameWord(key, "normal")) {
    m_Normal.SetDataByString(value, ",");
  } else {
    return JImage::SetEnt(key, value);
  }
  // Every key above changes the shape, so the display list is out of date.
  ReleaseDisplayList();
  return 1;
}

std::string JArc::GetEnt(const std::string& key) {
  if (key == "10") return PointText(m_ptCenter);
  if (key == "40") return NumText(m_dRadius);
  if (key == "50") return NumText(m_dStartAngle);
  if (key == "51") return NumText(m_dEndAngle);
  if (SameWord(key, "reverse")) return m_nReverse ? "1" : "0";
  if (key == "210") return NumText(m_Normal.x);
  if (key == "220") return NumText(m_Normal.y);
  if (key == "230") return NumText(m_Normal.z);
  if (SameWord(key, "normal")) return PointText(m_Normal);
  // The point list is answered here but has no counterpart in SetEnt above.
  if (IsPointKey(key)) return CharacteristicPoints({m_ptCenter, getPointStart(), getPointEnd()});
  return JImage::GetEnt(key);
}

std::string JArc::GetDataToString() {
  // The reverse flag goes last, so that readers of the eight-item form still read it.
  return desc() + "=|=" + PointText(m_ptCenter) + "=|=" + NumText(m_dRadius) +
         "=|=" + NumText(m_dStartAngle) + "=|=" + NumText(m_dEndAngle) + "=|=" + m_sLayer +
         "=|=" + NumText(m_nColor) + "=|=" + PointText(m_Normal) + "=|=" + (m_nReverse ? "1" : "0");
}

int JArc::SetDataByString(const std::string& text) {
  std::vector<std::string> all;
  if (!CStringOpr::SpliteStrToAry(text, "=|=", all) || all.empty()) return 0;
  // The type word is dropped, so it[0] is the centre and it[7] is the ninth item of the text.
  // Shorter texts are accepted, and fields they lack keep their values.
  const std::vector<std::string> it(all.begin() + 1, all.end());  // type word not checked
  const std::size_t n = it.size();
  if (n > 0) m_ptCenter.SetDataByString(it[0], ",");
  if (n > 1) m_dRadius = ReadDouble(it[1]);
  if (n > 6) m_Normal.SetDataByString(it[6], ",");  // before the angles: points need the plane
  if (n > 2) {
    // A comma in the start item marks the form with end points instead of angles: "0,5,0" is a
    // point, "1.57" an angle. The end item is read in the same form as the start.
    if (it[2].find(',') != std::string::npos) {
      setPointStart(JPoint3d(it[2]));
      if (n > 3) setPointEnd(JPoint3d(it[3]));
    } else {
      m_dStartAngle = ReadDouble(it[2]);
      if (n > 3) m_dEndAngle = ReadDouble(it[3]);
    }
  }
  if (n > 4) m_sLayer = it[4];
  if (n > 5) m_nColor = ReadInt(it[5]);
  // Texts written before the flag was part of the form have no ninth item; a new arc
  // read from one keeps its default 0.
  if (n > 7) m_nReverse = ReadInt(it[7]) != 0 ? 1 : 0;
  ReleaseDisplayList();
  // Refreshes box and rectangle now that all shape fields are in.
  GetRect();
  return 1;
}

int JArc::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (!m_ptCenter.ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    // Version 2 is the current layout. The order written here must match the order read below, as
    // the archive has no field names.
    ar << static_cast<int32_t>(2) << m_dRadius << m_dStartAngle << m_dEndAngle;
    quorview::WriteArchiveText(ar, m_sExtra1);
    quorview::WriteArchiveText(ar, m_sExtra2);
    quorview::WriteArchiveText(ar, m_sExtra3);
    if (!m_Normal.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_nReverse);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  // An unknown version means an unknown layout, so reading stops before any of the arc's own
  // numbers are taken.
  if (version < 0 || version > 2) return 0;
  ar >> m_dRadius >> m_dStartAngle >> m_dEndAngle;
  m_sExtra1 = quorview::ReadArchiveText(ar);
  m_sExtra2 = quorview::ReadArchiveText(ar);
  m_sExtra3 = quorview::ReadArchiveText(ar);
  // The normal entered the layout with version 1 and the reverse flag with version 2. Version 0
  // arcs get the plan normal +Z; before version 2 the flag keeps the value the object already has.
  if (version >= 1) {
    if (!m_Normal.ESerialize(ar)) return 0;
  } else {
    m_Normal = JPoint3d(0, 0, 1);
  }
  if (version >= 2) {
    int32_t reverse = 0;
    ar >> reverse;
    m_nReverse = reverse;
  }
  ReleaseDisplayList();
  return 1;
}

namespace {

// A namespace-scope object, constructed as the program or library loads, which passes the type
// word and RxInit to JEntityType without an explicit call.
const JEntityType g_arcEntityType(JArc::desc(), &JArc::RxInit);

}  // namespace
