#pragma once
// Helpers the line, arc, circle and point-marker sources share: number texts of the
// text forms, the readers of property values, and the steps of rendering a curve.
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JImage.h"
#include "QuorView/JLineType.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JVector.h"
#include "core/NumberText.h"
#include "platform/DrawDevice.h"
#include "point/PointText.h"

namespace curvedetail {

inline std::string NumText(double v) { return quorview::NumText(v); }
inline std::string PointText(const JPoint3d& p) { return quorview::PointText(p); }

// The characteristic points of an entity as GetEnt("POINT") gives them: in the point
// list's text form (":" between points), then the "=|=" that ends that key's answer.
inline std::string CharacteristicPoints(std::initializer_list<JPoint3d> pts) {
  std::string s;
  for (const JPoint3d& p : pts) {
    if (!s.empty()) s += ":";
    s += p.GetDataToString(",", 0, "");
  }
  return s + "=|=";
}

inline bool IsPointKey(const std::string& key) { return strcasecmp(key.c_str(), "POINT") == 0; }

inline double ReadDouble(const std::string& s) { return quorview::ReadDouble(s); }
inline int ReadInt(const std::string& s) { return quorview::ReadInt(s); }

// Device coordinates are truncated toward zero, as the integer device units were.
inline double Dev(double v) { return std::trunc(v); }

// The rotation that turns +Z into the normal (own plane to world), and back.
inline JMatrix ToWorld(const JPoint3d& normal) {
  JMatrix m;
  m.Rotating(JVector(0, 0, 1, 0), JVector(normal.x, normal.y, normal.z, 0));
  return m;
}
inline JMatrix ToPlane(const JPoint3d& normal) {
  JMatrix m;
  m.Rotating(JVector(normal.x, normal.y, normal.z, 0), JVector(0, 0, 1, 0));
  return m;
}

// Whether the plane of this normal is the plan seen from above (1) or from below (-1), or
// leans out of it (0). A normal of no direction counts as the plan's own.
inline int PlanFacing(const JPoint3d& n) {
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(len > 0) || !std::isfinite(len)) return 1;
  if (!(std::fabs(n.x) <= 1e-9 * len && std::fabs(n.y) <= 1e-9 * len)) return 0;
  return n.z > 0 ? 1 : -1;
}

// The device path of a circle's piece from angle a to b (counter-clockwise in its own
// plane, whose +Z is the normal) seen in plan: an ellipse's piece for a leaning plane.
// (X, Y) is the centre on the device; offsets are taken from the centre, so survey-size
// coordinates keep their digits.
inline std::vector<std::pair<double, double>> PlanePath(double X, double Y, const JPoint3d& normal, double r,
                                                        double a, double b, double scale) {
  const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(b - a) / (2 * M_PI) * 144)), 2, 144);
  const JMatrix up = ToWorld(normal);
  std::vector<std::pair<double, double>> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = i == n ? b : a + (b - a) * i / n;
    JVector v;
    up.Transform(JVector(r * std::cos(t), r * std::sin(t), 0, 0), v);
    pts.emplace_back(X + v.x * scale, Y + v.y * scale);
  }
  return pts;
}

// centre + up * (r cos t, r sin t, 0); the point keeps the centre's texts.
inline JPoint3d OnCircle(const JPoint3d& centre, const JMatrix& up, double r, double t) {
  JVector v;
  up.Transform(JVector(r * std::cos(t), r * std::sin(t), 0, 0), v);
  JPoint3d p(centre);
  p.x += v.x;
  p.y += v.y;
  p.z += v.z;
  return p;
}

// Determinant of the linear part: negative for a matrix that mirrors.
inline double LinearDeterminant(const JMatrix& m) {
  const auto& a = m.m;
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// Opens the entity's own display list unless it renders inside its owner's list
// (−100). False when nothing may be drawn.
inline bool OpenList(JRenderer* r, int& displayList, bool& own) {
  own = displayList != -100;
  return !own || r->BeginList(displayList);
}

// Sends the points of a curve round centre c: a line per piece, or for a width w > 0 a
// band per piece whose corners sit half the width toward and away from the centre
// (radially, so tilted curves keep their plane).
inline void DrawCurveBands(JRenderer* r, const std::vector<JPoint3d>& pts, const JPoint3d& c,
                           double w) {
  const std::size_t n = pts.size();
  if (w == 0) {
    r->Begin(JRenderer::Lines);
    for (std::size_t i = 1; i < n; ++i) {
      JGLOpr::GL_Point(pts[i - 1], 1000);
      JGLOpr::GL_Point(pts[i], 1000);
    }
    r->End();
    return;
  }
  auto offset = [&](const JPoint3d& p, double d) {
    JVector u(p, c);
    if (!u.Normalize()) return p;
    return JPoint3d(p.x + u.x * d, p.y + u.y * d, p.z + u.z * d);
  };
  for (std::size_t i = 1; i < n; ++i) {
    r->Begin(JRenderer::Polygon);
    JGLOpr::GL_Point(offset(pts[i - 1], w / 2), 1000);
    JGLOpr::GL_Point(offset(pts[i - 1], -w / 2), 1000);
    JGLOpr::GL_Point(offset(pts[i], -w / 2), 1000);
    JGLOpr::GL_Point(offset(pts[i], w / 2), 1000);
    r->End();
  }
}

// Rectangle selection: a window drawn left to right takes an entity only when its
// extent lies wholly inside; one drawn right to left (crossing) also takes it when
// edgeHits(a, b) says it meets an edge a-b of the window.
template <class EdgeHits>
int SelectedBy(const JRect& sel, const JRect& extent, EdgeHits edgeHits) {
  JPoint3d p(sel.left, sel.top, 0), q(sel.right, sel.bottom, 0);
  bool crossing = false;
  if (q.x < p.x) {
    std::swap(p.x, q.x);
    crossing = true;
  }
  if (q.y < p.y) std::swap(p.y, q.y);
  const JRect R(p, q, 1);
  if (R.IsIncludeThisRect(extent)) return 1;
  if (!crossing) return 0;
  const JPoint3d c[5] = {JPoint3d(R.left, R.top, 0), JPoint3d(R.left, R.bottom, 0),
                         JPoint3d(R.right, R.bottom, 0), JPoint3d(R.right, R.top, 0),
                         JPoint3d(R.left, R.top, 0)};
  for (int i = 0; i < 4; ++i) {
    if (edgeHits(c[i], c[i + 1])) return 1;
  }
  return 0;
}

// A solid pen of the given device width and a brush, both in one colour, for the length
// of one drawing; the old pen and brush go back when it ends, on every return path.
class PenScope {
 public:
  PenScope(plat::CDC* dc, std::uint32_t colour, double width)
      : dc_(dc),
        oldPen_(dc->SelectPen(plat::DrawPen{colour, width, plat::PenStyle::Solid})),
        oldBrush_(dc->SelectBrush(plat::DrawBrush{colour, false})) {}
  ~PenScope() {
    dc_->SelectPen(oldPen_);
    dc_->SelectBrush(oldBrush_);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  plat::CDC* dc_;
  plat::DrawPen oldPen_;
  plat::DrawBrush oldBrush_;
};

// Device points along an arc, one every few degrees, for dashing it.
inline std::vector<std::pair<double, double>> ArcPath(double cx, double cy, double r, double start,
                                                      double sweep) {
  const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (2 * M_PI) * 144)), 2, 144);
  std::vector<std::pair<double, double>> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = start + sweep * i / n;
    pts.emplace_back(cx + r * std::cos(t), cy + r * std::sin(t));
  }
  return pts;
}

// Draws the device path in the entity's line type, its pattern scaled by the entity's
// and the drawing's line-type scales; solid when the type has no pattern.
inline void StrokeLineType(plat::CDC* dc, const std::vector<std::pair<double, double>>& pts,
                           const JImage& e, double scale, const JLinePattern* pattern = nullptr) {
  if (!pattern) pattern = JDrawingStyles::PatternOf(e);
  StrokePattern(dc, pts, pattern, scale * JDrawingStyles::PatternScaleOf(e), 1.0);
}

// Draws a device path in the entity's line type, or as one solid polyline.
inline void DrawPath(plat::CDC* dc, const std::vector<std::pair<double, double>>& path, const JImage& e,
                     double scale) {
  if (const JLinePattern* pattern = JDrawingStyles::PatternOf(e)) {
    StrokeLineType(dc, path, e, scale, pattern);
    return;
  }
  std::vector<plat::DrawPoint> pts;
  pts.reserve(path.size());
  for (const auto& p : path) pts.push_back({p.first, p.second});
  dc->Polyline(pts);
}

// The centre, radius and plane normal of a circle or arc carried through m: the radius
// is measured again from the moved centre to a moved point on the circle.
inline void TransformCentreRadiusNormal(const JMatrix& m, JPoint3d& centre, double& radius,
                                        JPoint3d& normal) {
  JPoint3d q(centre);
  CGeometry3D::MovePtTo(q, radius, 0);
  m.Transform(centre);
  m.Transform(q);
  radius = CGeometry3D::GetLength(centre, q, 1);
  JVector n;
  m.Transform(JVector(normal.x, normal.y, normal.z, 0), n);
  if (n.Normalize()) normal = JPoint3d(n.x, n.y, n.z);
}

}  // namespace curvedetail
