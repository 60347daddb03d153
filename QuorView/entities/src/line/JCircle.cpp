/*
 * Implements a circle entity held as centre, radius and normal, with its extents, drawing, grips,
 * intersections, property keys, text form and archive form. Plan drawing, the renderer and point
 * sampling work from those three values, while selection, grips and circle-to-circle crossings use
 * centre and radius alone. Render keeps its output in a display list, so the editing methods
 * finish by releasing that list. Crossings with lines, arcs and polylines are handed to the other
 * entity, and two circles are solved here. The text and archive forms are positional, so each
 * reader must follow the order of its writer.
 */
#include "QuorView/JLineType.h"
#include "QuorView/JCircle.h"

#include <cmath>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/CGeometry3D.h"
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

PLAT_IMPLEMENT_SERIAL(JCircle, JCurve, 1)

namespace {
using quorview::k2Pi;

// The circle's normal as a unit vector (+Z when it has no direction).
JVector UnitNormalVector(const JPoint3d& n) {
  // The stored normal may have any length, because SetEnt writes its components one at a time, but
  // the square roots in GetBox hold only for a unit vector.
  JVector v(n.x, n.y, n.z, 0);
  if (!v.Normalize()) v = JVector(0, 0, 1, 0);
  return v;
}
}  // namespace

JCircle::JCircle() = default;

JCircle::JCircle(JPoint3d centre, double radius, std::string layer)
    : m_ptCenter(std::move(centre)), m_dRadius(radius) {
  m_sLayer = std::move(layer);
  GetRect();
}

// Copying goes through operator=, and clone() relies on this constructor, so a field left out of
// operator= is also lost from clones.
JCircle::JCircle(const JCircle& other) : JCurve(NoGuid{}) { *this = other; }

JCircle& JCircle::operator=(const JCircle& other) {
  if (this == &other) return *this;
  // The base assignment called here is JImage's, not JCurve's, and the remaining fields follow by
  // hand. A new member needs its own line below.
  JImage::operator=(other);
  m_Normal = other.m_Normal;
  m_ptCenter = other.m_ptCenter;
  m_dRadius = other.m_dRadius;
  m_ptCircleNormal = other.m_ptCircleNormal;
  m_sExtra = other.m_sExtra;
  return *this;
}

JCircle::~JCircle() = default;

void JCircle::RxInit() {
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JCircle; });
}

JImage* JCircle::clone() const { return new JCircle(*this); }

std::string JCircle::IsA() const { return desc(); }

int JCircle::GetSmoothPreAng(double& step, double radius, double a0, double a1, double segments,
                             double longest) {
  return quorview::CurveSegmentCount(step, radius, a0, a1, segments, longest);
}

// ---- box and extent ----

JBoundingBox JCircle::GetBox() {
  // The circle in its own plane: along each world axis it reaches r * sqrt(1 - n_i^2)
  // from the centre (n the unit normal), at the centre's height for a flat circle.
  const JVector n = UnitNormalVector(m_ptCircleNormal);
  const double r = std::fabs(m_dRadius);
  // With radius 5 and normal (0,0,1) the reaches are 5, 5 and 0, a flat box; with normal (1,0,0)
  // they are 0, 5 and 5. The fmax keeps rounding such as 1 - 1.0000000002 from putting a negative
  // number under the root.
  const double ex = r * std::sqrt(std::fmax(0.0, 1 - n.x * n.x));
  const double ey = r * std::sqrt(std::fmax(0.0, 1 - n.y * n.y));
  const double ez = r * std::sqrt(std::fmax(0.0, 1 - n.z * n.z));
  const JPoint3d& c = m_ptCenter;
  m_Box.clear();
  m_Box.AddBox(JPoint3d(c.x - ex, c.y - ey, c.z - ez));
  m_Box.AddBox(JPoint3d(c.x + ex, c.y + ey, c.z + ez));
  return m_Box;
}

JRect JCircle::GetRect() {
  const double r = std::fabs(m_dRadius);
  // The square takes the full radius whatever the normal, so for a tilted circle it is larger than
  // the plan outline but still encloses it. The larger y is passed first, as the top.
  m_Rect = JRect(m_ptCenter.x - r, m_ptCenter.y + r, m_ptCenter.x + r, m_ptCenter.y - r);
  return m_Rect;
}

// ---- points around the circle ----

JPoint3dArray JCircle::GetSmoothPoint(double count, double length) {
  JPoint3dArray pts;
  double step = 0;
  // The helper returns the number of segments and sets step to the angle between points. The loop
  // then emits n + 1 points, so the closing point repeats the first position.
  const int n = GetSmoothPreAng(step, m_dRadius, 0, k2Pi, count, length);
  const JMatrix up = ToWorld(m_ptCircleNormal);
  for (int i = 0; i <= n; ++i) {
    // The last point uses the full turn itself instead of n * step, so accumulated rounding cannot
    // leave a gap at the seam.
    JPoint3d p = OnCircle(m_ptCenter, up, m_dRadius, i == n ? k2Pi : i * step);
    p.SetFormulaY(std::to_string(i) + "-CIRCLE");
    pts.Add(p);
  }
  return pts;
}

// ---- drawing ----

int JCircle::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  if (!dc) return 0;
  const auto colour = static_cast<std::uint32_t>(GetRGBByIndex(JDrawingStyles::ColourOf(*this), colourOption));
  const PenScope pen(dc, colour, 0);
  const double X = Dev((m_ptCenter.x - origin.x) * scale);
  const double Y = Dev((m_ptCenter.y - origin.y) * scale);
  if (PlanFacing(m_ptCircleNormal) == 0) {
    // A plane leaning out of the plan shows the circle as an ellipse.
    DrawPath(dc, PlanePath(X, Y, m_ptCircleNormal, m_dRadius, 0, k2Pi, scale), *this, scale);
    return 1;
  }
  // A line pattern needs a path that can be cut into dashes, so the circle becomes an ArcPath;
  // without a pattern the device draws the arc directly.
  if (const JLinePattern* pattern = JDrawingStyles::PatternOf(*this))
    StrokeLineType(dc, ArcPath(X, Y, m_dRadius * scale, 0, k2Pi), *this, scale, pattern);
  else
    dc->Arc(X, Y, m_dRadius * scale, 0, k2Pi);
  return 1;
}

void JCircle::Render(JPoint3d origin, JBoundingBox&, unsigned long, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  bool own = false;
  // A false result ends the drawing here. The own flag tells whether this call opened a list, and
  // only then may EndList be called at the bottom.
  if (!OpenList(r, m_nDisplayList, own)) return;
  JGLOpr::DrawColorIndex(m_nColor, m_dAlpha, colourOption);

  double step = 0;
  const int n = quorview::CurveSegmentCount(step, m_dRadius, 0, k2Pi, 24, 1.0);
  // Widths up to 1e-5 count as no width.
  const double w = m_dWidth > 1e-5 ? m_dWidth : 0;
  const JPoint3d c = m_ptCenter - origin;
  const JMatrix up = ToWorld(m_ptCircleNormal);
  std::vector<JPoint3d> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) pts.push_back(OnCircle(c, up, m_dRadius, i == n ? k2Pi : i * step));

  DrawCurveBands(r, pts, c, w);
  if (own) r->EndList();
}

// ---- selection and editing ----

int JCircle::Intersects(const JRect& sel) {
  // The rectangle is recomputed for the test, since SetEnt and the grip edits do not refresh
  // m_Rect.
  return SelectedBy(sel, GetRect(), [&](const JPoint3d& p, const JPoint3d& q) {
    return G::IsLineCircleIntersect(p, q, m_ptCenter, m_dRadius) != 0;
  });
}

int JCircle::GetHandleCount() { return 5; }

JPoint3d JCircle::GetHandle(int i) {
  // Quadrant grips sit at the centre's height, so dragging one measures the radius in
  // the circle's plane rather than down to height 0.
  const JPoint3d& c = m_ptCenter;
  switch (i) {
    case 0:
      return c;
    case 1:
      return JPoint3d(c.x + m_dRadius, c.y, c.z);
    case 2:
      return JPoint3d(c.x, c.y + m_dRadius, c.z);
    case 3:
      return JPoint3d(c.x - m_dRadius, c.y, c.z);
    case 4:
      return JPoint3d(c.x, c.y - m_dRadius, c.z);
    default:
      return JImage::GetHandle(i);
  }
}

JCursor JCircle::GetHandleCursor(int i) {
  return i >= 1 && i <= 4 ? JCursor::Cross : JCursor::SizeAll;
}

void JCircle::MoveHandleTo(int i, JPoint3d p) {
  if (i >= 1 && i <= 4) {
    // Dragging a quadrant grip changes the radius only. With the centre at (0,0,0), a drop at
    // (3,4,0) gives radius 5. Grip 0, like any index outside 1 to 4, moves the centre instead.
    m_dRadius = G::GetLength(p, m_ptCenter, 1);
  } else {
    m_ptCenter = p;
  }
  ReleaseDisplayList();
}

void JCircle::MoveTo(const JRect& r) {
  // The rectangle serves as a displacement here, from its min point to its max point.
  G::MovePtTo(m_ptCenter, r.minPoint(), r.maxPoint());
  ReleaseDisplayList();
}

int JCircle::transformBy(const JMatrix& m) {
  TransformCentreRadiusNormal(m, m_ptCenter, m_dRadius, m_ptCircleNormal);
  ReleaseDisplayList();
  return 0;
}

// ---- intersections ----

JPoint3dArray JCircle::Inter(JImage* other, int flag) {
  JPoint3dArray out;
  if (!other || other == this) return out;
  const std::string kind = other->IsA();
  if (kind == "LINE" || kind == "ARC" || kind == "POLYLINE") {
    // The other curve does the work with this circle as its argument, so there is one solution per
    // pair of types. The string test above is what makes the static_cast valid.
    out = static_cast<JCurve*>(other)->Inter(this, flag);
  } else if (kind == "CIRCLE") {
    const auto* c = static_cast<JCircle*>(other);
    // Only centres and radii are passed on; neither the normals nor flag affect this result.
    out = G::InterCirCir(m_ptCenter, m_dRadius, c->m_ptCenter, c->m_dRadius);
  }
  return out;
}

// ---- properties and text form ----

int JCircle::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  if (key == "10") {
    m_ptCenter.SetDataByString(value, ",");
  } else if (key == "40") {
    m_dRadius = ReadDouble(value);
  } else if (key == "210") {
    // Keys 210, 220 and 230 each replace one component without normalizing, so a caller setting
    // all three passes through mixed normals on the way.
    m_ptCircleNormal.x = ReadDouble(value);
  } else if (key == "220") {
    m_ptCircleNormal.y = ReadDouble(value);
  } else if (key == "230") {
    m_ptCircleNormal.z = ReadDouble(value);
  } else {
    return JImage::SetEnt(key, value);
  }
  ReleaseDisplayList();  // the shape changed
  return 1;
}

std::string JCircle::GetEnt(const std::string& key) {
  if (key == "10") return PointText(m_ptCenter);
  if (key == "40") return NumText(m_dRadius);
  if (key == "210") return NumText(m_ptCircleNormal.x);
  if (key == "220") return NumText(m_ptCircleNormal.y);
  if (key == "230") return NumText(m_ptCircleNormal.z);
  if (IsPointKey(key)) return CharacteristicPoints({m_ptCenter});
  return JImage::GetEnt(key);
}

std::string JCircle::GetDataToString() {
  // SetDataByString reads these fields by position, so a new field belongs at the end, where
  // shorter texts still parse.
  return desc() + "=|=" + PointText(m_ptCenter) + "=|=" + NumText(m_dRadius) + "=|=" + m_sLayer +
         "=|=" + NumText(m_nColor) + "=|=" + PointText(m_ptCircleNormal);
}

int JCircle::SetDataByString(const std::string& text) {
  std::vector<std::string> it;
  if (!CStringOpr::SpliteStrToAry(text, "=|=", it) || it.empty()) return 0;
  const std::size_t n = it.size() - 1;  // the type word is not checked
  // Fields missing at the end keep their current values. A text of three items gives n = 2, so
  // centre and radius are read while layer, colour and normal stay as they were.
  if (n > 0) m_ptCenter.SetDataByString(it[1], ",");
  if (n > 1) m_dRadius = ReadDouble(it[2]);
  if (n > 2) m_sLayer = it[3];
  if (n > 3) m_nColor = ReadInt(it[4]);
  if (n > 4) m_ptCircleNormal.SetDataByString(it[5], ",");
  ReleaseDisplayList();
  GetRect();
  return 1;
}

int JCircle::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (!m_ptCenter.ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    // The version is written after the base data and the centre, so those two parts cannot vary
    // with it. Loading must read radius, extra text and normal in this same order.
    ar << static_cast<int32_t>(1) << m_dRadius;
    quorview::WriteArchiveText(ar, m_sExtra);
    return m_ptCircleNormal.ESerialize(ar) ? 1 : 0;
  }
  int32_t version = 0;
  ar >> version;
  // A failure here or later returns with the base data and centre already replaced.
  if (version < 0 || version > 1) return 0;
  ar >> m_dRadius;
  m_sExtra = quorview::ReadArchiveText(ar);
  if (version >= 1) {
    if (!m_ptCircleNormal.ESerialize(ar)) return 0;
  } else {
    // Version 0 data holds no normal, so the circle is laid flat in plan.
    m_ptCircleNormal = JPoint3d(0, 0, 1);
  }
  ReleaseDisplayList();
  return 1;
}

namespace {

// Constructed during static initialisation, this object is given the type word and RxInit, which
// nothing else here calls.
const JEntityType g_circleEntityType(JCircle::desc(), &JCircle::RxInit);

}  // namespace
