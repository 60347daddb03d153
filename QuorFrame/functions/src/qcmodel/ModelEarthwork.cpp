// Terrain earthwork script functions: profiles cut over a terrain model, faces split at
// an elevation, level-ground rows for the slope passes, and the platform earthwork that
// a script carries through several calls on one model.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JCurve.h"
#include "QuorView/JLine.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/ViewGlobeInfo.h"
#include "qcmodel/ModelArgs.h"

using qcmodel::Answer;
using qcmodel::Param;
using qcmodel::ParamInt;
using qcmodel::ParamNum;

namespace {

constexpr double kSamePoint = 0.00001;  // profile points this close in plan are one point
constexpr double kBorderTol = 0.01;     // a face corner this far outside a border still counts

// Splits a plan polygon by a line, given each corner's signed distance s from it: corners
// within tol lie on it and go to both sides, and every edge crossing it gives both sides
// (and `on`) the crossing point, its height interpolated along the edge.
void SplitBySide(const std::vector<JPoint3d>& poly, const std::vector<double>& s, double tol,
                 std::vector<JPoint3d>& left, std::vector<JPoint3d>& right,
                 std::vector<JPoint3d>& on) {
  const size_t m = poly.size();
  for (size_t k = 0; k < m; ++k) {
    const JPoint3d& p = poly[k];
    const JPoint3d& q = poly[(k + 1) % m];
    const double sp = s[k], sq = s[(k + 1) % m];
    const bool onP = std::fabs(sp) <= tol, onQ = std::fabs(sq) <= tol;
    if (onP || sp > 0) left.push_back(p);
    if (onP || sp < 0) right.push_back(p);
    if (onP) on.push_back(p);
    if (!onP && !onQ && (sp > 0) != (sq > 0)) {
      const double t = sp / (sp - sq);
      const JPoint3d x(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z));
      left.push_back(x);
      right.push_back(x);
      on.push_back(x);
    }
  }
}

std::vector<std::string> SplitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

// The texture vertex of p mapped from the plan rectangle s onto the texture rectangle d;
// an axis on which s has no extent gets 0 instead of a division by zero.
JVertex TextureVertex(JRect& s, JRect& d, const JPoint3d& p) {
  const double w = s.Width(), h = s.Height();
  const bool okW = std::isfinite(w) && w > 0, okH = std::isfinite(h) && h > 0;
  if (okW && okH) return CTriangle::CalcTexture(s, d, p);
  JVertex v(p);
  v.m_ptTexture.x = okW ? (p.x - s.left) / w * d.Width() + d.left : 0;
  v.m_ptTexture.y = okH ? (h + p.y - s.top) / h * d.Height() + d.top : 0;
  v.m_ptTexture.z = 0;
  return v;
}

// True when a point of the list lies within kSamePoint of p in plan.
bool HasPlanPoint(const JPoint3dArray& pts, const JPoint3d& p) {
  for (int i = 0; i < pts.GetSize(); ++i)
    if (std::fabs(pts[i].x - p.x) <= kSamePoint && std::fabs(pts[i].y - p.y) <= kSamePoint &&
        std::hypot(pts[i].x - p.x, pts[i].y - p.y) <= kSamePoint)
      return true;
  return false;
}

JSolid* ResultSolid(CTriangle& m, int k) {
  return dynamic_cast<JSolid*>(m.GetResultImage(k, "SOLID", nullptr, nullptr));
}

// A border as the slope code needs it: a copy of the polyline with its arcs turned into
// straight chords by the terrain's smoothing settings. Null for anything but a polyline.
std::unique_ptr<JPolyLine> PrepareBorder(CTriangle& m, JDatabase& db, int id) {
  JImage* e = db.OpenId(id);
  if (!e || e->IsA() != "POLYLINE") return nullptr;
  std::unique_ptr<JPolyLine> p(dynamic_cast<JPolyLine*>(e->clone()));
  if (!p) return nullptr;
  p->MergeSmoothPoint(m.m_dHhMaxLen);
  const JPoint3dArray pts = static_cast<const JPolyLine&>(*p).GetSmoothPoint(m.m_dCirSmooth, m.m_dCirMaxLen);
  p->m_Points = pts;
  p->m_Bulges.assign(static_cast<size_t>(pts.GetSize()), 0.0);
  return p;
}

bool InRect(const JRect& r, const JPoint3d& p) {
  const double lo_x = std::min(r.left, r.right), hi_x = std::max(r.left, r.right);
  const double lo_y = std::min(r.bottom, r.top), hi_y = std::max(r.bottom, r.top);
  return p.x >= lo_x - kBorderTol && p.x <= hi_x + kBorderTol && p.y >= lo_y - kBorderTol &&
         p.y <= hi_y + kBorderTol;
}

// The face lies inside the border when its first three corners all do.
bool FaceInside(const JFace3d& f, const JPoint3dArray& plan, const JRect& rect) {
  if (f.m_aVertex.GetSize() < 3) return false;
  for (int k = 0; k < 3; ++k) {
    const JPoint3d p = f.m_aVertex[k].m_ptPos.get2d();
    if (!InRect(rect, p)) return false;
    if (CGeometry3D::PtInRegion(plan, p, kBorderTol) == 0) return false;
  }
  return true;
}

// A face's plan box overlaps a rectangle grown by kBorderTol.
bool BoxMeets(const JRect& r, double lo_x, double hi_x, double lo_y, double hi_y) {
  const double rl = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  const double rb = std::min(r.bottom, r.top), rt = std::max(r.bottom, r.top);
  return hi_x >= rl - kBorderTol && lo_x <= rr + kBorderTol && hi_y >= rb - kBorderTol &&
         lo_y <= rt + kBorderTol;
}

// Cuts a face along the borders that pass through it, so that each piece lies wholly
// inside or wholly outside every border: a face across a border would otherwise belong
// neither to the platform nor to any slope. A border corner inside the face first fans
// the piece holding it; then each border edge splits the pieces it runs right across.
// The cut follows the border only, so the neighbour across a face edge meets the border
// at the same point and the pieces stay joined edge to edge. Corners within kBorderTol of
// a cut count as on it, which keeps slivers out. Works relative to the face's first
// corner, so survey coordinates keep their digits. False when the face is not cut.
bool CutAtBorders(const JFace3d& f, const std::vector<JPoint3dArray>& plans, const std::vector<JRect>& rects,
                  std::vector<JFace3d>& out) {
  if (f.m_aVertex.GetSize() < 3) return false;
  const JPoint3d o = f.m_aVertex[0].m_ptPos;
  std::vector<JPoint3d> tri;
  double lo_x = o.x, hi_x = o.x, lo_y = o.y, hi_y = o.y;
  for (int k = 0; k < 3; ++k) {
    const JPoint3d& p = f.m_aVertex[k].m_ptPos;
    tri.push_back(JPoint3d(p.x - o.x, p.y - o.y, p.z - o.z));
    lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
    lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
  }
  const double side = (tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) - (tri[1].y - tri[0].y) * (tri[2].x - tri[0].x);
  if (!(std::fabs(side) > 0)) return false;
  // Height of the face's plane at a plan point (relative).
  auto planeZ = [&](double x, double y) {
    const double w1 = ((x - tri[0].x) * (tri[2].y - tri[0].y) - (tri[2].x - tri[0].x) * (y - tri[0].y)) / side;
    const double w2 = ((tri[1].x - tri[0].x) * (y - tri[0].y) - (x - tri[0].x) * (tri[1].y - tri[0].y)) / side;
    return (1 - w1 - w2) * tri[0].z + w1 * tri[1].z + w2 * tri[2].z;
  };
  // Signed distance of a plan point from the line a→e, positive on its left.
  auto dist = [](double ax, double ay, double ex, double ey, double x, double y) {
    const double len = std::hypot(ex - ax, ey - ay);
    return ((ex - ax) * (y - ay) - (ey - ay) * (x - ax)) / len;
  };
  std::vector<std::vector<JPoint3d>> pieces{tri};
  bool cut = false;
  for (size_t b = 0; b < plans.size(); ++b) {
    if (!BoxMeets(rects[b], lo_x, hi_x, lo_y, hi_y)) continue;
    const JPoint3dArray& pl = plans[b];
    const int n = pl.GetSize();
    for (int i = 0; i < n; ++i) {
      const double vx = pl[i].x - o.x, vy = pl[i].y - o.y;
      for (size_t k = 0; k < pieces.size(); ++k) {
        const std::vector<JPoint3d>& piece = pieces[k];
        const size_t m = piece.size();
        bool inside = true;
        const double turn = side > 0 ? 1 : -1;
        for (size_t c = 0; c < m && inside; ++c)
          inside = turn * dist(piece[c].x, piece[c].y, piece[(c + 1) % m].x, piece[(c + 1) % m].y, vx, vy) > kBorderTol;
        if (!inside) continue;
        const JPoint3d v(vx, vy, planeZ(vx, vy));
        const std::vector<JPoint3d> poly = std::move(pieces[k]);
        pieces.erase(pieces.begin() + static_cast<long>(k));
        for (size_t c = 0; c < m; ++c) pieces.push_back({v, poly[c], poly[(c + 1) % m]});
        cut = true;
        break;
      }
    }
    for (int i = 0; i < n; ++i) {
      const JPoint3d& a = pl[i];
      const JPoint3d& e = pl[(i + 1) % n];
      const double ex = e.x - a.x, ey = e.y - a.y, len = std::hypot(ex, ey);
      if (!(len > kBorderTol)) continue;
      if (std::max(a.x, e.x) < lo_x - kBorderTol || std::min(a.x, e.x) > hi_x + kBorderTol ||
          std::max(a.y, e.y) < lo_y - kBorderTol || std::min(a.y, e.y) > hi_y + kBorderTol)
        continue;
      const double ax = a.x - o.x, ay = a.y - o.y;
      auto along = [&](const JPoint3d& x) { return ((x.x - ax) * ex + (x.y - ay) * ey) / len; };
      std::vector<std::vector<JPoint3d>> next;
      for (auto& poly : pieces) {
        std::vector<double> d;
        bool pos = false, neg = false;
        for (const JPoint3d& v : poly) {
          d.push_back(dist(ax, ay, ax + ex, ay + ey, v.x, v.y));
          pos = pos || d.back() > kBorderTol;
          neg = neg || d.back() < -kBorderTol;
        }
        if (!pos || !neg) {
          next.push_back(std::move(poly));
          continue;
        }
        std::vector<JPoint3d> left, right, on;
        SplitBySide(poly, d, kBorderTol, left, right, on);
        // Only where the edge itself runs across the piece, not its line beyond the ends.
        bool across = on.size() == 2;
        for (const JPoint3d& x : on) across = across && along(x) >= -kBorderTol && along(x) <= len + kBorderTol;
        if (!across) {
          next.push_back(std::move(poly));
          continue;
        }
        cut = true;
        next.push_back(std::move(left));
        next.push_back(std::move(right));
      }
      pieces = std::move(next);
    }
  }
  if (!cut) return false;
  for (const auto& poly : pieces)
    for (size_t k = 1; k + 1 < poly.size(); ++k) {
      const JPoint3d &a = poly[0], &b = poly[k], &c = poly[k + 1];
      const double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(turn) <= 1e-12 * std::fabs(side)) continue;
      const JPoint3d pa = a + o, pb = b + o, pc = c + o;
      out.push_back(turn * side > 0 ? JFace3d(pa, pb, pc) : JFace3d(pa, pc, pb));
    }
  return true;
}

// Removes the faces whose numbers are listed (ascending; numbers out of range are passed
// over) in one pass: removing them one by one moves the faces behind each every time.
// Twice the plan area of a face's first three corners, positive counter-clockwise.
double PlanTurn(const JFace3d& f) {
  JPoint3d a, b, c;
  if (!f.getVertexAt(0, a, 0) || !f.getVertexAt(1, b, 0) || !f.getVertexAt(2, c, 0)) return 0;
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void RemoveFaces(JFace3dArray& faces, const CIntArray& ascending) {
  if (ascending.empty()) return;
  JFace3dArray kept;
  kept.Reserve(faces.GetSize());
  size_t r = 0;
  for (int f = 0; f < faces.GetSize(); ++f) {
    while (r < ascending.size() && ascending[r] < f) ++r;
    if (r < ascending.size() && ascending[r] == f) continue;
    kept.Add(faces[f]);
  }
  faces = kept;
}

void MergeSorted(CIntArray& into, const CIntArray& from) {
  for (int v : from) into.AddFindSort(v);
}

// An edge lying on the graded surface is a daylight piece of both faces that share it;
// given twice, it joins into two daylight lines along the same stretch of border.
void DropRepeatedPieces(JImageArray& lines) {
  auto ends = [](JImage* e, JPoint3d& a, JPoint3d& b) {
    auto* c = dynamic_cast<JCurve*>(e);
    return c && c->getPointStart(a) && c->getPointEnd(b);
  };
  auto same = [](const JPoint3d& p, const JPoint3d& q) {
    return std::fabs(p.x - q.x) <= kSamePoint && std::fabs(p.y - q.y) <= kSamePoint &&
           std::fabs(p.z - q.z) <= kSamePoint;
  };
  std::vector<std::pair<JPoint3d, JPoint3d>> seen;
  for (int i = 0; i < lines.GetSize(); ++i) {
    JPoint3d a, b;
    if (!ends(lines[i], a, b)) continue;
    bool repeated = false;
    for (const auto& [p, q] : seen)
      if ((same(a, p) && same(b, q)) || (same(a, q) && same(b, p))) repeated = true;
    if (repeated) {
      delete lines[i];
      lines[i] = nullptr;
    } else {
      seen.emplace_back(a, b);
    }
  }
  lines.RemoveNULL();
}

// The graded surface between a platform border and the ground is, off each border edge,
// a plane and, off each corner, a cone. A terrain face that spans several of these zones
// would be graded along a plane through its corners' heights, flattening the bend along
// the zone lines and the cones. So the slope passes first cut such faces along the zone
// lines (the rays that leave each corner square to its two edges) and cut each cone
// radially into sectors narrow enough that a chord strays from the circle by at most
// 1/4000 of its distance from the corner (2.56°, so 36 sectors of 2.5° for a right
// angle): the height error then stays under 1/4000 of the cone's rise, at any reach, and
// both passes cut along the same rays.
constexpr double kChordSag = 1.0 / 4000;
constexpr double kStraight = 0.01;  // corners turning less than this (radians) cut along one ray

struct Ray {
  JPoint3d o;     // a corner of the border (plan)
  double ux, uy;  // unit direction, away from the platform
};

// One closed border as the zone cuts need it: its plan corners counter-clockwise, its
// heights, and the rays.
struct Zones {
  std::vector<JPoint3d> pts;  // plan x, y and the border's height z, counter-clockwise
  std::vector<Ray> rays;
};

bool MakeZones(const JPolyLine& border, Zones& z) {
  std::vector<JPoint3d> p;
  for (int i = 0; i < border.m_Points.GetSize(); ++i) {
    const JPoint3d& q = border.m_Points[i];
    if (!p.empty() && std::fabs(q.x - p.back().x) <= kSamePoint && std::fabs(q.y - p.back().y) <= kSamePoint) continue;
    p.push_back(q);
  }
  while (p.size() > 1 && std::fabs(p.front().x - p.back().x) <= kSamePoint &&
         std::fabs(p.front().y - p.back().y) <= kSamePoint)
    p.pop_back();
  if (p.size() < 3) return false;
  double area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const JPoint3d& a = p[i];
    const JPoint3d& b = p[(i + 1) % p.size()];
    area += (a.x - p[0].x) * (b.y - p[0].y) - (b.x - p[0].x) * (a.y - p[0].y);
  }
  if (!(std::fabs(area) > 0)) return false;
  if (area < 0) std::reverse(p.begin(), p.end());
  z.pts = p;
  const size_t n = p.size();
  const double maxStep = 2 * std::acos(1 - kChordSag);
  for (size_t i = 0; i < n; ++i) {
    const JPoint3d& a = p[(i + n - 1) % n];
    const JPoint3d& c = p[i];
    const JPoint3d& b = p[(i + 1) % n];
    const double ix = c.x - a.x, iy = c.y - a.y, ox = b.x - c.x, oy = b.y - c.y;
    const double li = std::hypot(ix, iy);
    // Outward normals of the edge into the corner and of the edge out of it.
    const double na = std::atan2(-ix / li, iy / li);
    const double turn = std::atan2(ix * oy - iy * ox, ix * ox + iy * oy);
    const JPoint3d o(c.x, c.y, 0);
    if (turn > kStraight) {
      const int sectors = static_cast<int>(std::ceil(turn / maxStep));
      for (int k = 0; k <= sectors; ++k) {
        const double t = na + turn * k / sectors;
        z.rays.push_back({o, std::cos(t), std::sin(t)});
      }
    } else {
      // A corner turning inwards, or hardly at all: the two plane slopes meet along its
      // bisector.
      const double t = na + turn / 2;
      z.rays.push_back({o, std::cos(t), std::sin(t)});
    }
  }
  return true;
}

// Plan distance from p to the border and the border's height at the nearest point.
double BorderDist(const Zones& z, const JPoint3d& p, double& height) {
  double best = std::numeric_limits<double>::infinity();
  const size_t n = z.pts.size();
  for (size_t i = 0; i < n; ++i) {
    const JPoint3d& a = z.pts[i];
    const JPoint3d& b = z.pts[(i + 1) % n];
    const double ex = b.x - a.x, ey = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const double ee = ex * ex + ey * ey;
    const double t = ee > 0 ? std::clamp((px * ex + py * ey) / ee, 0.0, 1.0) : 0.0;
    const double d = std::hypot(px - t * ex, py - t * ey);
    if (d < best) {
      best = d;
      height = a.z + t * (b.z - a.z);
    }
  }
  return best;
}

// The graded surface of one face's row: the border's height (or one level the corners
// agree on) plus rise times the distance from the border.
struct Grade {
  const Zones* zones = nullptr;
  bool ownLevel = false;
  double level = 0, rise = 0;
  double At(const JPoint3d& p) const {
    double h = 0;
    const double d = BorderDist(*zones, p, h);
    return (ownLevel ? level : h) + rise * d;
  }
};

// Reads the grade of a row from the face's corners; false when the row holds some other
// surface, which is then left as the row gives it.
bool FitGrade(const Zones& z, const JPoint3d (&p)[3], const double (&g)[3], Grade& out) {
  double d[3], h[3];
  int far = 0, near = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = BorderDist(z, p[k], h[k]);
    if (d[k] > d[far]) far = k;
    if (d[k] < d[near]) near = k;
  }
  if (!(d[far] > kBorderTol)) return false;
  const double span = std::max({std::fabs(g[0] - g[1]), std::fabs(g[1] - g[2]), std::fabs(g[2] - g[0])});
  const double tol = kSamePoint + 1e-7 * span;
  auto fits = [&](const Grade& c) {
    for (int k = 0; k < 3; ++k)
      if (!(std::fabs((c.ownLevel ? c.level : h[k]) + c.rise * d[k] - g[k]) <= tol)) return false;
    return true;
  };
  Grade c;
  c.zones = &z;
  c.rise = (g[far] - h[far]) / d[far];
  if (fits(c)) {
    out = c;
    return true;
  }
  if (!(d[far] - d[near] > kBorderTol)) return false;
  c.ownLevel = true;
  c.rise = (g[far] - g[near]) / (d[far] - d[near]);
  c.level = g[near] - c.rise * d[near];
  if (!fits(c)) return false;
  out = c;
  return true;
}

// Cuts a face (corners relative to its first) along the rays that run across it; the
// pieces are convex polygons in the face's corner order. False when no ray cuts it.
bool CutAlongRays(const std::vector<JPoint3d>& tri, const JPoint3d& o, const std::vector<Ray>& rays,
                  std::vector<std::vector<JPoint3d>>& pieces) {
  double size = 0;
  for (int k = 0; k < 3; ++k) size = std::max(size, std::hypot(tri[k].x - tri[(k + 1) % 3].x, tri[k].y - tri[(k + 1) % 3].y));
  if (!(size > 0)) return false;
  // Corners this close to a ray count as on it, which keeps slivers out.
  const double tol = std::min(1e-3, 1e-4 * size);
  pieces.assign(1, tri);
  bool cut = false;
  for (const Ray& r : rays) {
    const double rx = r.o.x - o.x, ry = r.o.y - o.y;
    // Whole face on one side of the ray's line, or behind its start: nothing to cut.
    bool pos = false, neg = false, ahead = false;
    for (const JPoint3d& v : tri) {
      const double s = r.ux * (v.y - ry) - r.uy * (v.x - rx);
      pos = pos || s > tol;
      neg = neg || s < -tol;
      ahead = ahead || r.ux * (v.x - rx) + r.uy * (v.y - ry) > tol;
    }
    if (!pos || !neg || !ahead) continue;
    std::vector<std::vector<JPoint3d>> next;
    for (auto& poly : pieces) {
      const size_t m = poly.size();
      std::vector<double> s(m);
      bool pp = false, nn = false;
      for (size_t k = 0; k < m; ++k) {
        s[k] = r.ux * (poly[k].y - ry) - r.uy * (poly[k].x - rx);
        pp = pp || s[k] > tol;
        nn = nn || s[k] < -tol;
      }
      if (!pp || !nn) {
        next.push_back(std::move(poly));
        continue;
      }
      std::vector<JPoint3d> left, right, on;
      SplitBySide(poly, s, tol, left, right, on);
      // Only where the ray itself runs across the piece, not its line behind the corner.
      bool across = on.size() == 2 && left.size() >= 3 && right.size() >= 3;
      for (const JPoint3d& x : on) across = across && r.ux * (x.x - rx) + r.uy * (x.y - ry) >= -tol;
      if (!across) {
        next.push_back(std::move(poly));
        continue;
      }
      cut = true;
      next.push_back(std::move(left));
      next.push_back(std::move(right));
    }
    pieces = std::move(next);
  }
  return cut;
}

// One pass's queue, cut at the zone lines before the pass grades it. A face cut goes on
// the removal list; its pieces take its place in this pass's queue with rows of the
// graded surface at their corners, and in the other pass's queue too when the face is
// queued there, so that either pass grades its side of every piece (six-value rows: the
// passes split them in turn). Answers the faces cut.
int CutQueueAtZones(CTriangle& m, JSolid* solid, const std::vector<Zones>& zones, int fill, CIntArray& removal) {
  if (zones.empty()) return 0;
  CIntArray& queue = fill ? m.m_aFillFace : m.m_aCutFace;
  CIntArray& otherQueue = fill ? m.m_aCutFace : m.m_aFillFace;
  CDoubleArray2D& rows = fill ? m.m_aFillGround : m.m_aCutGround;
  CDoubleArray2D& otherRows = fill ? m.m_aCutGround : m.m_aFillGround;
  std::map<int, int>& map = fill ? m.m_mapFillGround : m.m_mapCutGround;
  std::map<int, int>& otherMap = fill ? m.m_mapCutGround : m.m_mapFillGround;
  CIntArray kept, added, addedOther;
  int cutCount = 0;
  std::vector<std::vector<JPoint3d>> polys;
  for (const int f : queue) {
    JPoint3d h[3], ho[3];
    if (m.m_aSkipFace.FindSort(f) >= 0 || removal.FindSort(f) >= 0 || f < 0 || f >= solid->m_Faces.GetSize() ||
        solid->m_Faces[f].m_aVertex.GetSize() < 3 || !m.GetLevelGroundH(h[0], h[1], h[2], f, fill)) {
      kept.push_back(f);
      continue;
    }
    const JFace3d face = solid->m_Faces[f];
    JPoint3d p[3];
    double g[3];
    for (int k = 0; k < 3; ++k) p[k] = face.m_aVertex[k].m_ptPos, g[k] = h[k].z;
    Grade own;
    const Zones* z = nullptr;
    for (const Zones& c : zones)
      if (FitGrade(c, p, g, own)) {
        z = &c;
        break;
      }
    if (!z) {
      kept.push_back(f);
      continue;
    }
    const JPoint3d o = p[0];
    std::vector<JPoint3d> tri;
    for (const JPoint3d& q : p) tri.push_back(q - o);
    if (!CutAlongRays(tri, o, z->rays, polys)) {
      kept.push_back(f);
      continue;
    }
    // The other pass's surface on the same face: its own grade, or its row as it stands.
    const bool other = m.GetLevelGroundH(ho[0], ho[1], ho[2], f, !fill) != 0;
    double go[3] = {ho[0].z, ho[1].z, ho[2].z};
    Grade otherGrade;
    bool otherFits = false;
    for (const Zones& c : zones)
      if (other && FitGrade(c, p, go, otherGrade)) {
        otherFits = true;
        break;
      }
    const double side = tri[1].x * tri[2].y - tri[1].y * tri[2].x;
    auto weights = [&](const JPoint3d& q, double (&w)[3]) {
      w[1] = (q.x * tri[2].y - tri[2].x * q.y) / side;
      w[2] = (tri[1].x * q.y - q.x * tri[1].y) / side;
      w[0] = 1 - w[1] - w[2];
    };
    // A face whose pieces all lie beyond this pass's slope (ground below a cut's graded
    // surface, above a fill's) holds nothing for it: it stays whole, as the terrain
    // beyond the slopes does. The pieces' own corners decide, since the cones bend
    // between the face's corners.
    bool reaches = false;
    for (const auto& poly : polys)
      for (const JPoint3d& c : poly) {
        const JPoint3d at = c + o;
        const double gap = at.z - own.At(at);
        reaches = reaches || (fill ? gap < kSamePoint : gap > -kSamePoint);
      }
    if (!reaches) {
      kept.push_back(f);
      continue;
    }
    for (const auto& poly : polys)
      for (size_t k = 1; k + 1 < poly.size(); ++k) {
        const JPoint3d* c[3] = {&poly[0], &poly[k], &poly[k + 1]};
        const double turn = (c[1]->x - c[0]->x) * (c[2]->y - c[0]->y) - (c[1]->y - c[0]->y) * (c[2]->x - c[0]->x);
        if (std::fabs(turn) <= 1e-9 * std::fabs(side)) continue;
        if (turn * side < 0) std::swap(c[1], c[2]);
        JVertex v[3];
        CDoubleArray row, otherRow;
        for (int j = 0; j < 3; ++j) {
          double w[3];
          weights(*c[j], w);
          // The ground's height from the face's plane, so the pieces stay on it.
          const JPoint3d at(c[j]->x + o.x, c[j]->y + o.y, o.z + w[1] * tri[1].z + w[2] * tri[2].z);
          v[j] = CTriangle::CalcTexture(face.m_aVertex[0], face.m_aVertex[1], face.m_aVertex[2], at);
          v[j].m_ptPos = at;
          v[j].m_ptTexture.z = 0;
          double hb = 0;
          const double d = BorderDist(*z, at, hb);
          row.push_back(d);
          row.push_back(own.At(at));
          if (other) {
            otherRow.push_back(d);
            otherRow.push_back(otherFits ? otherGrade.At(at) : w[0] * go[0] + w[1] * go[1] + w[2] * go[2]);
          }
        }
        const int n = solid->AddFace(JFace3d(JVertexArray(v[0], v[1], v[2], 1)));
        added.push_back(n);
        rows.push_back(row);
        map[n] = static_cast<int>(rows.size()) - 1;
        if (other) {
          addedOther.push_back(n);
          otherRows.push_back(otherRow);
          otherMap[n] = static_cast<int>(otherRows.size()) - 1;
        }
      }
    removal.AddFindSort(f);
    ++cutCount;
  }
  if (cutCount == 0) return 0;
  kept.insert(kept.end(), added.begin(), added.end());
  queue = std::move(kept);
  otherQueue.insert(otherQueue.end(), addedOther.begin(), addedOther.end());
  return cutCount;
}

// The daylight pieces meet end to end, but not everywhere: a pass drops pieces shorter
// than a centimetre (many, where the graded surface is cut into narrow pieces near a
// corner or the terrain's faces are small), and a face whose crossing it cannot place
// gives none. Joined across the wide tolerance instead, a stretch of pieces between two
// such gaps a few centimetres apart closes on itself as a ring, and the slope is lost.
// So the gaps are bridged first: pieces that meet form chains, and each free end is tied
// to the nearest free end of another chain within the join tolerance, nearest first; a
// chain's own two ends only when it is long enough to be a ring round the platform.
void BridgeGaps(JImageArray& lines) {
  constexpr double kJoin = 0.5, kRing = 8 * kJoin;
  struct End {
    JPoint3d p;
    int line;
    bool free = true;
  };
  std::vector<End> ends;
  for (int i = 0; i < lines.GetSize(); ++i) {
    auto* c = dynamic_cast<JCurve*>(lines[i]);
    JPoint3d a, b;
    if (!c || !c->getPointStart(a) || !c->getPointEnd(b)) continue;
    ends.push_back({a, i});
    ends.push_back({b, i});
  }
  std::vector<int> chain(static_cast<size_t>(lines.GetSize()));
  for (size_t i = 0; i < chain.size(); ++i) chain[i] = static_cast<int>(i);
  std::function<int(int)> root = [&](int k) { return chain[k] == k ? k : chain[k] = root(chain[k]); };
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.p.x < b.p.x; });
  auto dist = [](const JPoint3d& a, const JPoint3d& b) { return (a - b).length(); };
  for (size_t i = 0; i < ends.size(); ++i)
    for (size_t j = i + 1; j < ends.size() && ends[j].p.x - ends[i].p.x <= kSamePoint; ++j)
      if (dist(ends[i].p, ends[j].p) <= kSamePoint) {
        ends[i].free = ends[j].free = false;
        chain[root(ends[i].line)] = root(ends[j].line);
      }
  std::vector<double> size(chain.size(), 0);
  for (const End& e : ends) {
    auto* c = dynamic_cast<JCurve*>(lines[e.line]);
    JPoint3d a, b;
    c->getPointStart(a);
    c->getPointEnd(b);
    size[static_cast<size_t>(root(e.line))] += dist(a, b) / 2;  // each line has two ends
  }
  struct Pair {
    double d;
    size_t a, b;
  };
  std::vector<Pair> pairs;
  for (size_t i = 0; i < ends.size(); ++i) {
    if (!ends[i].free) continue;
    for (size_t j = i + 1; j < ends.size() && ends[j].p.x - ends[i].p.x <= kJoin; ++j)
      if (ends[j].free && dist(ends[i].p, ends[j].p) <= kJoin) pairs.push_back({dist(ends[i].p, ends[j].p), i, j});
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.d < y.d; });
  for (const Pair& pr : pairs) {
    End &a = ends[pr.a], &b = ends[pr.b];
    if (!a.free || !b.free) continue;
    const int ra = root(a.line), rb = root(b.line);
    if (ra == rb && size[static_cast<size_t>(ra)] < kRing) continue;
    lines.Add(new JLine(a.p, b.p, ""));
    a.free = b.free = false;
    if (ra != rb) {
      chain[ra] = rb;
      size[static_cast<size_t>(rb)] += size[static_cast<size_t>(ra)] + pr.d;
    }
  }
}

// The passes make their pieces in their own corner order, which turns some of them
// over; a surface keeps one side up. The first vertex stays first: it holds the piece's
// earthwork.
void TurnLike(JFace3d& f, double side) {
  if (f.m_aVertex.GetSize() < 3 || !(PlanTurn(f) * side < 0)) return;
  std::reverse(f.m_aVertex.begin() + 1, f.m_aVertex.end());
  for (JVertex& v : f.m_aVertex) v.reverseNormal();
}

// The way most faces of a surface turn in plan: 1 counter-clockwise, -1 clockwise.
double SurfaceSide(const JFace3dArray& faces) {
  long balance = 0;
  for (int f = 0; f < faces.GetSize(); ++f) {
    const double t = PlanTurn(faces[f]);
    balance += t > 0 ? 1 : t < 0 ? -1 : 0;
  }
  return balance < 0 ? -1 : 1;
}

// Whether plan points lie in an outline, answered as CGeometry3D::PtInRegion answers with
// the same tolerance (2 on an edge, 1 inside, 0 outside), but with the outline's edges
// filed by rows of the plan: a daylight line has thousands of vertices, and the slope's
// faces are looked for among all the terrain's faces.
class OutlineTest {
 public:
  OutlineTest(JPoint3dArray region, double tol) : tol_(tol) {
    if (region.GetSize() < 3) return;
    if (!region.IsClose(tol)) region.Add(region[0]);
    pts_.assign(region.begin(), region.end());
    const int n = region.GetSize();
    if (n == 4) {
      triangle_ = region;
      return;
    }
    lo_x_ = hi_x_ = pts_[0].x;
    lo_y_ = hi_y_ = pts_[0].y;
    for (const JPoint3d& q : pts_) {
      lo_x_ = std::min(lo_x_, q.x), hi_x_ = std::max(hi_x_, q.x);
      lo_y_ = std::min(lo_y_, q.y), hi_y_ = std::max(hi_y_, q.y);
    }
    // Edges i -> i + 1 and the last back to the first.
    for (int i = 0; i < n; ++i) edges_.push_back({i, (i + 1) % n});
    double reach = 0;
    for (const Edge& e : edges_) reach = std::max(reach, Reach(e));
    rows_ = std::max(1, std::min(4096, n));
    y0_ = lo_y_ - reach;
    h_ = (hi_y_ - lo_y_ + 2 * reach) / rows_;
    if (!(h_ > 0)) h_ = 1;
    row_.assign(static_cast<size_t>(rows_), {});
    for (size_t k = 0; k < edges_.size(); ++k) {
      const JPoint3d &a = pts_[edges_[k].a], &b = pts_[edges_[k].b];
      const double r = Reach(edges_[k]);
      for (int i = Row(std::min(a.y, b.y) - r), last = Row(std::max(a.y, b.y) + r); i <= last; ++i)
        row_[static_cast<size_t>(i)].push_back(static_cast<int>(k));
    }
    ok_ = true;
  }

  int Inside(const JPoint3d& p) const {
    if (!triangle_.IsEmpty()) return CGeometry3D::PtInRegion(triangle_, p, tol_);
    if (!ok_ || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
    const std::vector<int>& near = row_[static_cast<size_t>(Row(p.y))];
    // Within the tolerance of an edge as the toolbox sees it: closer to the segment (in
    // space) than the tolerance.
    for (int k : near) {
      const JPoint3d &a = pts_[edges_[k].a], &b = pts_[edges_[k].b];
      if (NearEdge(a, b, p)) return 2;
    }
    if (p.x < lo_x_ - tol_ || p.x > hi_x_ + tol_ || p.y < lo_y_ - tol_ || p.y > hi_y_ + tol_) return 0;
    int winding = 0;
    for (int k : near) {
      const JPoint3d &a = pts_[edges_[k].a], &b = pts_[edges_[k].b];
      const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y && p.y < b.y && side > 0) ++winding;
      if (b.y <= p.y && p.y < a.y && side < 0) --winding;
    }
    return std::abs(winding) == 1 ? 1 : 0;
  }

 private:
  struct Edge {
    int a, b;
  };
  bool NearEdge(const JPoint3d& a, const JPoint3d& b, const JPoint3d& p) const {
    if (!(tol_ > 0)) return false;
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double wx = p.x - a.x, wy = p.y - a.y, wz = p.z - a.z;
    const double uu = ux * ux + uy * uy + uz * uz;
    const double t = uu > 0 ? std::clamp((wx * ux + wy * uy + wz * uz) / uu, 0.0, 1.0) : 0.0;
    const double dx = wx - t * ux, dy = wy - t * uy, dz = wz - t * uz;
    return dx * dx + dy * dy + dz * dz < tol_ * tol_;
  }
  // How far from its segment a point may lie and still count as on the edge, with room
  // for the rows' rounding.
  double Reach(const Edge&) const { return 2 * tol_; }
  int Row(double y) const {
    const double r = std::floor((y - y0_) / h_);
    return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(rows_ - 1)));
  }
  double tol_;
  std::vector<JPoint3d> pts_;
  std::vector<Edge> edges_;
  std::vector<std::vector<int>> row_;
  JPoint3dArray triangle_;
  double lo_x_ = 0, hi_x_ = 0, lo_y_ = 0, hi_y_ = 0, y0_ = 0, h_ = 1;
  int rows_ = 1;
  bool ok_ = false;
};

// The faces whose first three corners lie in the outline (within 0.1) and in the
// rectangle when it is valid, from the highest number down: what CTriangle::FindFaceIn
// finds.
CIntArray FacesInside(JFace3dArray& faces, const JPoint3dArray& outline, JRect& rect) {
  CIntArray found;
  const OutlineTest test(outline, 0.1);
  const bool useRect = rect.isValid(0);
  for (int i = faces.GetSize() - 1; i >= 0; --i) {
    JPoint3d p[3];
    bool in = true;
    for (int k = 0; k < 3 && in; ++k) in = faces[i].getVertexAt(k, p[k], 0) != 0;
    for (int k = 0; k < 3 && in; ++k) {
      p[k] = p[k].get2d();
      in = !useRect || rect.PtInRect(p[k]);
    }
    for (int k = 0; k < 3 && in; ++k) in = test.Inside(p[k]) > 0;
    if (in) found.push_back(i);
  }
  return found;
}

// The work of one slope call (mode 2 or 3).
struct SlopeCall {
  CTriangle& m;
  JDatabase& out;
  JSolid* solid2;
  int mode;
  std::string layer;
  CIntArray removal;      // ascending, no repeats
  CIntArray pieceNums;    // answer 1
  JPoint3dTable pieces;   // answer 0
  CIntArray added;        // answer 2
  CIntArray split;        // faces cut into pieces: their pieces stand for them
  double side = 1;        // the way the terrain's faces turn

  // Takes the faces of solid 2 under one slope outline: the faces go on the removal
  // list, the entity pair and a solid of copies of the faces into the run's output.
  void TakeFacesUnder(JPoint3dArray outline, JRect rect, int k, JImage* p, JImage* q) {
    const CIntArray inside = FacesInside(solid2->m_Faces, outline, rect);
    MergeSorted(removal, inside);
    for (JImage* e : {p, q}) {
      if (!e) continue;
      e->m_sLayer = layer;
      e->m_nColor = k + mode - 2;
      added.push_back(out.AddImgToDb(e->clone()));
    }
    JSolid* under = ResultSolid(m, 3);
    auto* slope = new JSolid();
    slope->m_sLayer = layer;
    // FindFaceIn lists from the highest face down; the copies keep the solid's order.
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
      const int f = *it;
      if (f < 0 || f >= solid2->m_Faces.GetSize() || split.FindSort(f) >= 0) continue;
      JFace3d face = solid2->m_Faces[f];
      TurnLike(face, side);
      slope->m_Faces.Add(face);
      if (under) under->m_Faces.Add(face);
    }
    added.push_back(out.AddImgToDb(slope));
  }
};

}  // namespace

void CRunJImage::DEMCutPt() {
  const std::string name = Param(0);
  const std::vector<std::string> ids = SplitAt(Param(1), ':');
  const int sort = ParamInt(2), extend = ParamInt(3);
  Answer("0");
  JDatabase* db = qcmodel::OutDb();
  CTriangle* model = db ? GetDEM(name) : nullptr;
  if (!model || ids.empty()) return;

  // A model built from points has no vertex list; one that was triangulated has none
  // for the frame. Pad it so each added point's vertex sits at that point's index.
  while (model->m_aVertex.GetSize() < model->m_aPoint.GetSize())
    model->m_aVertex.Add(JVertex(model->m_aPoint[model->m_aVertex.GetSize()]));

  JPoint3dTable table;
  for (const std::string& idText : ids) {
    JPoint3dArray profile;
    int id = 0;
    JImage* e = qcmodel::LeadingInt(idText, id) ? db->OpenId(id) : nullptr;
    auto* curve = e && e->IsC() == "CURVE" ? dynamic_cast<JCurve*>(e) : nullptr;
    if (curve) model->GetMiddlePt(profile, curve, sort, extend, 0);
    // A profile point exactly at 0 may come out as -0; the text shows it as 0.
    for (int i = 0; i < profile.GetSize(); ++i) profile[i] = profile[i] + JPoint3d(0, 0, 0);
    table.Add(profile);

    JRect r0 = model->m_aVertex.GetRect(0), r2 = model->m_aVertex.GetRect(2);
    for (int i = 0; i < profile.GetSize(); ++i) {
      const JPoint3d& p = profile[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || HasPlanPoint(model->m_aPoint, p)) continue;
      model->m_aPoint.Add(p);
      model->m_aVertex.Add(TextureVertex(r0, r2, p));
    }
  }
  model->InvalidateFaceIndex();
  Answer(table.GetDataToString(";", std::string()));
}

void CRunJImage::DEMSplit() {
  const std::string name = Param(0);
  const std::string levelText = Param(1);
  int id = 0;
  const bool idOk = qcmodel::LeadingInt(Param(2), id);
  Answer("0");
  CTriangle* model = GetDEM(name);
  if (!model || levelText.empty() || !idOk) return;
  const double level = ParamNum(1);
  if (!std::isfinite(level)) return;
  JImage* e = model->m_dbResult.OpenId(id);
  // The surface is drawn only into an empty result drawing, or into solid 0 when a split
  // at borders has handed its faces on: redrawn over an existing one, it would throw
  // away what earlier splits and slope passes made of solid 0.
  const bool emptyDrawing = !e && model->m_dbResult.m_ImageArray.GetSize() == 0;
  const bool handedOn = e && e->IsA() == "SOLID" &&
                        static_cast<JSolid*>(e)->m_Faces.GetSize() == 0 && e == ResultSolid(*model, 0);
  if (emptyDrawing || handedOn) {
    model->Draw2(nullptr);
    e = model->m_dbResult.OpenId(id);
  }
  if (!e || e->IsA() != "SOLID") return;
  auto* solid = static_cast<JSolid*>(e);
  JFace3dArray made;
  CIntArray split;
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
    const int first = made.GetSize();
    if (!CTriangle::SplitFace1(made, solid->m_Faces[f], level)) continue;
    split.push_back(f);
    // The pieces come in the splitter's own corner order; each turns the way its face
    // did, so the surface keeps one side up.
    const double side = PlanTurn(solid->m_Faces[f]);
    for (int k = first; k < made.GetSize(); ++k)
      if (PlanTurn(made[k]) * side < 0) {
        made[k].reverseNormal();
      }
  }
  RemoveFaces(solid->m_Faces, split);
  solid->m_Faces.Append(made);
  Answer("1");
}

void CRunJImage::DEMDigFill() {
  const std::string name = Param(0);
  int face = 0;
  const bool faceOk = qcmodel::LeadingInt(Param(1), face);
  CDoubleArray row;
  row.SetDataByString(Param(2), ":");
  const int fill = ParamInt(3);
  Answer("0");
  CTriangle* model = GetDEM(name);
  if (!model || !faceOk) return;
  CIntArray& queue = fill ? model->m_aFillFace : model->m_aCutFace;
  if (face < 0) {
    queue.Reset();
    Answer("1");
    return;
  }
  CDoubleArray2D& rows = fill ? model->m_aFillGround : model->m_aCutGround;
  std::map<int, int>& map = fill ? model->m_mapFillGround : model->m_mapCutGround;
  queue.push_back(face);
  rows.push_back(row);
  map[face] = static_cast<int>(rows.size()) - 1;
  Answer("1");
}

void CRunJImage::DEMCalc() {
  const std::string name = Param(0);
  int mode = -1;
  const bool modeOk = qcmodel::LeadingInt(Param(1), mode);
  const CIntArray ids(Param(2), ":");
  const int final = ParamInt(3);
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->SetResult("0");
  JDatabase* out = qcmodel::OutDb();
  CTriangle* model = out ? GetDEM(name) : nullptr;
  if (!model) return;
  g->SetResult(std::string());
  g->AddResult(std::string());
  g->AddResult(std::string());
  if (!modeOk || mode < 0 || mode > 3) {
    g->SetResult("0");
    g->AddResult(std::string());
    g->AddResult(std::string());
    return;
  }
  CTriangle& m = *model;

  if (mode == 0) {
    if (m.Calculate() <= 0) {
      g->SetResult("0");
      g->AddResult(std::string());
      g->AddResult(std::string());
      return;
    }
    m.Draw2(nullptr);
    return;
  }

  std::vector<std::unique_ptr<JPolyLine>> borders;
  for (int id : ids)
    if (auto b = PrepareBorder(m, *out, id)) borders.push_back(std::move(b));

  if (mode == 1) {
    // Solid 0 hands its faces over to solids 1 and 2 (a survey's surface runs to
    // millions of faces) and is drawn again from the network when next asked for.
    JSolid* s0 = ResultSolid(m, 0);
    if (!s0 || s0->m_Faces.GetSize() == 0) {
      m.Draw2(nullptr);
      s0 = ResultSolid(m, 0);
    }
    JSolid* s1 = ResultSolid(m, 1);
    JSolid* s2 = ResultSolid(m, 2);
    if (!s0 || !s1 || !s2) return;
    // A repeated split starts over: the faces go in once, and face numbers kept for a
    // slope pass no longer name the same faces.
    s1->m_Faces.RemoveAll();
    s2->m_Faces.RemoveAll();
    s1->GetBox();
    s2->GetBox();
    m.m_aSkipFace.Reset();
    std::vector<JPoint3dArray> plans;
    std::vector<JRect> rects;
    for (auto& b : borders) {
      plans.push_back(b->m_Points.get2d());
      rects.push_back(plans.back().GetRect());
    }
    CViewGlobeInfo* ui = ViewGlobeInfo();
    const int n = s0->m_Faces.GetSize();
    ui->ProgressRange(0, n, "正在查找场地内三角网...", nullptr);
    std::vector<JFace3d> pieces;
    for (int k = 0; k < n; ++k) {
      ui->ProgressShow(k + 1, std::string());
      if (ui->ProgressCancelled()) break;
      JFace3d& f = s0->m_Faces[k];
      auto insideAny = [&](const JFace3d& face) {
        for (size_t b = 0; b < plans.size(); ++b)
          if (FaceInside(face, plans[b], rects[b])) return true;
        return false;
      };
      auto put = [&](JFace3d&& face, bool inside) {
        JSolid* to = inside ? s1 : s2;
        to->m_Box.AddBox(face.GetBox());
        to->m_Faces.Add(std::move(face));
      };
      pieces.clear();
      const bool inside = insideAny(f);
      if (!inside && CutAtBorders(f, plans, rects, pieces)) {
        for (JFace3d& p : pieces) put(std::move(p), insideAny(p));
      } else {
        put(std::move(f), inside);
      }
    }
    ui->ProgressKill();
    JFace3dArray().Vector().swap(s0->m_Faces.Vector());
    s0->GetBox();
    return;
  }

  // Modes 2 and 3: the slopes of a cut or a fill pass.
  const int fill = mode == 3 ? 1 : 0;
  JSolid* s2 = ResultSolid(m, 2);
  if (!s2) return;
  SlopeCall call{m, *out, s2, mode, fill ? "填方边坡" : "挖方边坡", {}, {}, {}, {}, {}};
  CIntArray& queue = fill ? m.m_aFillFace : m.m_aCutFace;
  queue.RemoveSame();
  queue.Sort(1);
  call.side = SurfaceSide(s2->m_Faces);

  if (!borders.empty()) {
    // One ramp pass serves every border: run per border, it would meet the queue again
    // and give the daylight pieces once more for each border after the first.
    std::vector<Zones> zones;
    for (auto& b : borders) {
      Zones z;
      if (b->isClosed() && MakeZones(*b, z)) zones.push_back(std::move(z));
    }
    CutQueueAtZones(m, s2, zones, fill, call.removal);
    CIntArray made;
    JImageArray lines;
    m.CalRampLine2(s2->m_Faces, made, call.removal, lines, fill);
    // Faces split here or taken by an earlier call are no slope's: their pieces are.
    call.split = call.removal;
    MergeSorted(call.split, m.m_aSkipFace);
    for (int f : made) {
      if (f < 0 || f >= s2->m_Faces.GetSize()) continue;
      call.pieceNums.push_back(f);
      call.pieces.Add(s2->m_Faces[f].m_aVertex.GetPoint(0));
    }
    DropRepeatedPieces(lines);
    BridgeGaps(lines);
    for (JImage* l : lines)
      if (l) l->m_sLayer = call.layer + "_切断面";
    m.m_dbResult.AddImgToDb(lines);

    for (auto& border3d : borders) {
      std::unique_ptr<JPolyLine> plan(static_cast<JPolyLine*>(border3d->clone()));
      plan->m_Points = plan->m_Points.get2d();
      JImageArray slopes, unused;
      const int n = m.CreateSlopeEnt(slopes, unused, plan.get(), border3d.get(), s2->m_Faces, lines, fill);
      for (JImage* e : slopes)
        if (e) e->m_sLayer = call.layer;
      m.m_dbResult.AddImgToDb(slopes);
      if (n == 0 && slopes.GetSize() == 2) {
        auto* day = dynamic_cast<JPolyLine*>(slopes[0]);
        if (!day) continue;
        const JPoint3dArray outline = day->m_Points.get2d();
        call.TakeFacesUnder(outline, outline.GetRect(), 0, slopes[0], slopes[1]);
      } else if (n == 1 && slopes.GetSize() % 2 == 0) {
        for (int k = 0; 2 * k + 1 < slopes.GetSize(); ++k) {
          JImage* day = slopes[2 * k];
          JImage* stretch = slopes[2 * k + 1];
          if (!day || !stretch) continue;
          JImageArray two;
          two.Add(stretch->clone());
          auto* flat = dynamic_cast<JPolyLine*>(day->clone());
          if (!flat) continue;
          flat->m_Points = flat->m_Points.get2d();
          two.Add(flat);
          JPolyLine::MergePline(two, 0.1, 0);
          if (two.GetSize() == 0) continue;
          auto* joined = dynamic_cast<JPolyLine*>(two[0]);
          if (!joined) continue;
          call.TakeFacesUnder(joined->m_Points, joined->GetRect(), k, day, stretch);
        }
      }
    }
  }

  if (final > 0) {
    MergeSorted(call.removal, m.m_aSkipFace);
    m.m_aSkipFace.Reset();
    RemoveFaces(s2->m_Faces, call.removal);
    for (int f = 0; f < s2->m_Faces.GetSize(); ++f) TurnLike(s2->m_Faces[f], call.side);
    s2->GetBox();
    m.m_aCutFace.Reset();
    m.m_aFillFace.Reset();
    m.m_aCutGround.Reset();
    m.m_aFillGround.Reset();
    m.m_mapCutGround.clear();
    m.m_mapFillGround.clear();
  } else {
    // The other pass must not take again what this one took.
    CIntArray& other = fill ? m.m_aCutFace : m.m_aFillFace;
    std::map<int, int>& otherMap = fill ? m.m_mapCutGround : m.m_mapFillGround;
    for (size_t i = 0; i < other.size();) {
      const int f = other[i];
      if (call.removal.FindSort(f) >= 0) {
        other.erase(other.begin() + static_cast<long>(i));
        otherMap.erase(f);
      } else {
        ++i;
      }
    }
    MergeSorted(m.m_aSkipFace, call.removal);
  }

  g->SetResult(call.pieces.GetDataToString(";", std::string()));
  g->AddResult(JImage::EntID2String(call.pieceNums));
  g->AddResult(JImage::EntID2String(call.added));
}
