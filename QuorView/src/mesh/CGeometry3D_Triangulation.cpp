// Ear clipping of simple polygons. The clipper walks the corners in the classic
// order (the output, triangle by triangle, is what callers and stored solids expect),
// but keeps the remaining corners in a doubly linked ring and answers "is any corner
// inside this candidate ear" from a uniform grid, so ordinary outlines of 10^5 corners
// are cut in well under a second instead of cubic time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "MeshNormal.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorView/JVertexArray.h"

namespace {

// The ear threshold has always been held in single precision.
const double kEarEpsilon = static_cast<double>(1e-10f);

// The three cross products place p against the edges b-c, c-a and a-b. Zero counts as inside, so a
// corner on the border also blocks an ear. The triangle must run counter-clockwise: with (0,0),
// (4,0), (0,4) the point (1,1) gives 8, 4 and 4 and is inside, while the same corners taken
// clockwise give negative values and 0.
inline int InsidePlan(double ax, double ay, double bx, double by, double cx, double cy, double px,
                      double py) {
  const double c1 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
  const double c2 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
  const double c3 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  return (c1 >= 0.0 && c2 >= 0.0 && c3 >= 0.0) ? 1 : 0;
}

// Twice the signed plan area of a, b, c: positive for a left turn, zero for three corners in line,
// negative for a right turn.
inline double TurnPlan(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Has to run before WithoutRepeats: a NaN would pass through the clamp there, and converting it to
// an integer is undefined.
bool AllFinite(const JPoint3dArray& pts) {
  for (const JPoint3d& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

// The first occurrence of every point, later ones within 1e-5 of a kept point
// dropped: the rule of JPoint3dArray::RemoveSamePoint, looked up in hashed cells.
JPoint3dArray WithoutRepeats(const JPoint3dArray& pts) {
  static constexpr double kTol = 1e-5;
  // Stays well below 2^63, about 9.2e18, so the conversion to int64_t cannot overflow and the
  // steps to a neighbouring cell still fit.
  static constexpr double kLimit = 4.0e18;
  auto cellOf = [](double c) {
    const double k = std::floor(c / kTol);
    return static_cast<int64_t>(std::clamp(k, -kLimit, kLimit));
  };
  // Different cells may share a key. That costs time but not correctness, because the real
  // distance is measured for every candidate found.
  auto key = [](int64_t i, int64_t j, int64_t k) {
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  };
  std::unordered_multimap<uint64_t, int> cells;
  cells.reserve(static_cast<std::size_t>(pts.GetSize()) * 2);
  JPoint3dArray kept;
  kept.Reserve(pts.GetSize());
  for (const JPoint3d& p : pts) {
    const int64_t ci = cellOf(p.x), cj = cellOf(p.y), ck = cellOf(p.z);
    bool repeat = false;
    // Cells are as wide as the tolerance, so a point closer than that lies at most one cell away
    // on each axis. For example x = 0.9e-5 falls in cell 0 and x = 1.1e-5 in cell 1, though only
    // 0.2e-5 apart; looking in one cell alone would miss the pair.
    for (int64_t di = -1; di <= 1 && !repeat; ++di)
      for (int64_t dj = -1; dj <= 1 && !repeat; ++dj)
        for (int64_t dk = -1; dk <= 1 && !repeat; ++dk) {
          auto range = cells.equal_range(key(ci + di, cj + dj, ck + dk));
          for (auto it = range.first; it != range.second; ++it) {
            const JPoint3d& q = kept[it->second];
            const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
            if (dx * dx + dy * dy + dz * dz < kTol * kTol) {
              repeat = true;
              break;
            }
          }
        }
    if (repeat) continue;
    // The size before Add is the index p is about to get, so the order of these two lines matters.
    cells.emplace(key(ci, cj, ck), kept.GetSize());
    kept.Add(p);
  }
  return kept;
}

// Remaining corners bucketed by plan position. Removal is O(1), so cells only ever
// hold corners that can still block an ear.
class CornerGrid {
 public:
  // Keeps references to both coordinate lists, so they must outlive the grid and stay unchanged;
  // Remove finds a corner's cell again from them. The lists must not be empty, since the extremes
  // are read straight away.
  CornerGrid(const std::vector<double>& xs, const std::vector<double>& ys) : xs_(xs), ys_(ys) {
    const int n = static_cast<int>(xs.size());
    minX_ = *std::min_element(xs.begin(), xs.end());
    maxX_ = *std::max_element(xs.begin(), xs.end());
    minY_ = *std::min_element(ys.begin(), ys.end());
    maxY_ = *std::max_element(ys.begin(), ys.end());
    const double w = maxX_ - minX_, h = maxY_ - minY_;
    const double cells = std::max(1, n);
    double fx = 1, fy = 1;
    // Aims at about one corner per cell, with cells roughly square. For 100 corners on an outline
    // 4 wide and 1 high, fx = sqrt(400) = 20 and fy = sqrt(25) = 5. An outline without extent on
    // one axis gets a single row or column.
    if (w > 0 && h > 0) {
      fx = std::sqrt(cells * w / h);
      fy = std::sqrt(cells * h / w);
    } else if (w > 0) {
      fx = cells;
    } else if (h > 0) {
      fy = cells;
    }
    nx_ = static_cast<int>(std::clamp(std::ceil(fx), 1.0, cells));
    ny_ = static_cast<int>(std::clamp(std::ceil(fy), 1.0, cells));
    // A zero scale sends every coordinate of a flat axis to cell 0 and avoids dividing by zero.
    sx_ = w > 0 ? nx_ / w : 0.0;
    sy_ = h > 0 ? ny_ / h : 0.0;
    const double mag = std::max({std::fabs(minX_), std::fabs(maxX_), std::fabs(minY_),
                                 std::fabs(maxY_), w, h});
    // Slack in proportion to the coordinates, so that rounding in the row borders and clipped
    // edges does not leave out a cell that holds a blocking corner.
    margin_ = mag * 1e-9;
    cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_));
    slot_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      std::vector<int>& cell = cells_[CellIndex(CellX(xs[i]), CellY(ys[i]))];
      slot_[i] = static_cast<int>(cell.size());
      cell.push_back(i);
    }
  }

  // The last corner of the cell moves into the freed place and its slot is updated. A corner may
  // be removed only once, because its slot means nothing afterwards.
  void Remove(int i) {
    std::vector<int>& cell = cells_[CellIndex(CellX(xs_[i]), CellY(ys_[i]))];
    const int at = slot_[i];
    const int last = cell.back();
    cell[at] = last;
    slot_[last] = at;
    cell.pop_back();
  }

  // Whether any remaining corner other than a, b and c lies in the plan triangle
  // a, b, c or on its border.
  bool AnyInside(int a, int b, int c) const {
    const double ax = xs_[a], ay = ys_[a], bx = xs_[b], by = ys_[b], cx = xs_[c], cy = ys_[c];
    const double y0 = std::min({ay, by, cy}) - margin_, y1 = std::max({ay, by, cy}) + margin_;
    const int j0 = CellY(y0), j1 = CellY(y1);
    for (int j = j0; j <= j1; ++j) {
      // The triangle's x extent inside this row of cells, widened by the margin.
      const double rowLo = j == j0 ? y0 : minY_ + j / sy_ - margin_;
      // With a flat y axis j0 and j1 are both 0, so the divisions by sy_ in these two lines are
      // not evaluated.
      const double rowHi = j == j1 ? y1 : minY_ + (j + 1) / sy_ + margin_;
      double lo = INFINITY, hi = -INFINITY;
      ClipEdge(ax, ay, bx, by, rowLo, rowHi, lo, hi);
      ClipEdge(bx, by, cx, cy, rowLo, rowHi, lo, hi);
      ClipEdge(cx, cy, ax, ay, rowLo, rowHi, lo, hi);
      // No edge touches this row, so lo and hi still hold their starting infinities.
      if (lo > hi) continue;
      const int i0 = CellX(lo - margin_), i1 = CellX(hi + margin_);
      for (int i = i0; i <= i1; ++i) {
        // The cells only narrow the search, and the exact test decides. The ear's own corners lie
        // on its border and would block it, hence the skip by index.
        for (int p : cells_[CellIndex(i, j)]) {
          if (p == a || p == b || p == c) continue;
          if (InsidePlan(ax, ay, bx, by, cx, cy, xs_[p], ys_[p])) return true;
        }
      }
    }
    return false;
  }

 private:
  // Grows [lo, hi] by the x range of the segment's part within the band [y0, y1].
  static void ClipEdge(double x0, double yA, double x1, double yB, double y0, double y1,
                       double& lo, double& hi) {
    // With the lower end first, each end needs clipping against one band limit only. The segment
    // (0,0)-(10,10) in the band 2 to 4 gives x from 2 to 4; a horizontal one inside the band
    // contributes both ends whole.
    if (yA > yB) {
      std::swap(x0, x1);
      std::swap(yA, yB);
    }
    if (yB < y0 || yA > y1) return;
    double xa = x0, xb = x1;
    if (yB > yA) {
      const double slope = (x1 - x0) / (yB - yA);
      if (yA < y0) xa = x0 + (y0 - yA) * slope;
      if (yB > y1) xb = x0 + (y1 - yA) * slope;
    }
    lo = std::min({lo, xa, xb});
    hi = std::max({hi, xa, xb});
  }
  int CellX(double x) const {
    const double f = (x - minX_) * sx_;
    // Written as a negation so that NaN also lands in cell 0. The upper limit is checked before
    // the cast, so x = maxX_, where f equals nx_, falls in the last cell.
    if (!(f > 0)) return 0;
    return f >= nx_ ? nx_ - 1 : static_cast<int>(f);
  }
  int CellY(double y) const {
    const double f = (y - minY_) * sy_;
    if (!(f > 0)) return 0;
    return f >= ny_ ? ny_ - 1 : static_cast<int>(f);
  }
  std::size_t CellIndex(int i, int j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(i);
  }

  const std::vector<double>& xs_;
  const std::vector<double>& ys_;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  int nx_ = 1, ny_ = 1;
  double sx_ = 0, sy_ = 0, margin_ = 0;
  std::vector<std::vector<int>> cells_;
  std::vector<int> slot_;
};

}  // namespace

int CGeometry3D::TriangleInside(JPoint3d A, JPoint3d B, JPoint3d C, JPoint3d P) {
  return InsidePlan(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y);
}

// u, v and w are positions in V, and V holds indexes into contour. The first n entries of V are
// the remaining corners, each tested in turn, with border points blocking as in InsidePlan.
int CGeometry3D::TriangleSnip(const JPoint3dArray& contour, int u, int v, int w, int n, int* V) {
  const JPoint3d& A = contour[V[u]];
  const JPoint3d& B = contour[V[v]];
  const JPoint3d& C = contour[V[w]];
  if (TurnPlan(A.x, A.y, B.x, B.y, C.x, C.y) < kEarEpsilon) return 0;
  for (int p = 0; p < n; ++p) {
    if (p == u || p == v || p == w) continue;
    const JPoint3d& P = contour[V[p]];
    if (InsidePlan(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y)) return 0;
  }
  return 1;
}

// Appends to result without clearing it, and a return of 0 can leave triangles from ears cut
// before the failure. Success adds n - 2 triangles, where n counts the corners left after repeats
// are dropped.
int CGeometry3D::TriangleProcessXY(const JPoint3dArray& contour, JPoint3dArray& result) {
  if (!AllFinite(contour)) return 0;
  const JPoint3dArray pts = WithoutRepeats(contour);
  const int n = pts.GetSize();
  if (n < 3) return 0;

  // Corners in counter-clockwise order as a ring of copy indexes.
  const bool ccw = pts.Area() > 0;
  std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    xs[i] = pts[i].x;
    ys[i] = pts[i].y;
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = ccw ? i : n - 1 - i;
  std::vector<int> next(static_cast<std::size_t>(n)), prev(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    next[order[i]] = order[(i + 1) % n];
    prev[order[i]] = order[(i + n - 1) % n];
  }
  CornerGrid grid(xs, ys);

  int nv = n;
  int guard = 2 * nv;
  // For the square 0, 1, 2, 3 taken in counter-clockwise order, the first ear is 3, 0, 1. The walk
  // then goes on at 2 and cuts 1, 2, 3.
  int cur = order[0];  // the first corner tried lies between the last and the second
  while (nv > 2) {
    if (guard <= 0) return 0;  // no ear in 2*nv tries: not a simple, oriented outline
    --guard;
    const int u = prev[cur], w = next[cur];
    const bool ear = TurnPlan(xs[u], ys[u], xs[cur], ys[cur], xs[w], ys[w]) >= kEarEpsilon &&
                     !grid.AnyInside(u, cur, w);
    if (!ear) {
      cur = w;
      continue;
    }
    result.Add(pts[u]);
    result.Add(pts[cur]);
    result.Add(pts[w]);
    // Closes the ring over the cut corner and takes it out of the grid; left there, it could still
    // block later ears.
    next[u] = w;
    prev[w] = u;
    grid.Remove(cur);
    --nv;
    // The allowance starts afresh after each ear, so it limits failed tries in a row and not the
    // total work.
    guard = 2 * nv;
    cur = next[w];
  }
  return 1;
}

// Works in local arrays and assigns result last, so a failure leaves the caller's result as it
// was.
int CGeometry3D::TriangleProcess(const JPoint3dArray& contour, JPoint3dArray& result) {
  if (contour.GetSize() < 3 || !AllFinite(contour)) return 0;
  JPoint3dArray tri;
  if (!TriangleProcessXY(contour, tri)) {
    // A vertical outline has no plan area: cut it in the YZ plane, then the ZX plane.
    tri.RemoveAll();
    JPoint3dArray turned, cut;
    turned.Reserve(contour.GetSize());
    // The axes are turned cyclically, which keeps handedness: (x, y, z) becomes (y, z, x), and a
    // cut point q returns as (q.z, q.x, q.y). The second attempt uses (z, x, y) and returns (q.y,
    // q.z, q.x).
    for (const JPoint3d& p : contour) turned.Add(JPoint3d(p.y, p.z, p.x));
    if (TriangleProcessXY(turned, cut)) {
      for (const JPoint3d& q : cut) tri.Add(JPoint3d(q.z, q.x, q.y));
    } else {
      turned.RemoveAll();
      // The failed attempt may have left triangles in cut, which must not mix with those of the
      // next plane.
      cut.RemoveAll();
      for (const JPoint3d& p : contour) turned.Add(JPoint3d(p.z, p.x, p.y));
      if (!TriangleProcessXY(turned, cut)) return 0;
      for (const JPoint3d& q : cut) tri.Add(JPoint3d(q.y, q.z, q.x));
    }
  }
  if (tri.GetSize() % 3 != 0) return 0;
  result = tri;
  return 1;
}

// Turns each triangle to the side of dir by exchanging its first and third corners, which reverses
// the winding. A triangle exactly perpendicular to dir stays as it is.
int CGeometry3D::TriangleVector(JPoint3dArray& tri, JVector dir) {
  if (tri.GetSize() % 3 != 0) return 0;
  dir.Normalize();
  for (int k = 0; k + 2 < tri.GetSize(); k += 3) {
    JVector n(tri[k], tri[k + 1], tri[k + 2]);
    n.Normalize();
    if (n.Dot(dir) < 0) std::swap(tri[k], tri[k + 2]);
  }
  return 1;
}

// The normal of the very first vertex sets the side for all triangles. Whole vertices are
// exchanged, so position, normal and texture stay together.
int CGeometry3D::TriangleSortByVector(JVertexArray& verts) {
  if (verts.GetSize() == 0 || verts.GetSize() % 3 != 0) return 0;
  const JVector facing(verts[0].m_ptNormal);
  for (int k = 0; k + 2 < verts.GetSize(); k += 3) {
    JVector n = quorview::mesh::OutlineNormal(
        JPoint3dArray(verts[k].m_ptPos, verts[k + 1].m_ptPos, verts[k + 2].m_ptPos));
    n.Normalize();
    if (n.Dot(facing) < 0) std::swap(verts[k], verts[k + 2]);
  }
  return 1;
}

int CGeometry3D::TriangleProcess(JVertexArray& verts) {
  if (verts.GetSize() == 0) return 0;
  // Three vertices are accepted as they stand, without adjusting their winding to the normal.
  if (verts.GetSize() == 3) return 1;
  JPoint3dArray tri;
  if (!TriangleProcess(verts.GetPoint(0), tri)) return 0;
  // Both values are copied before verts is replaced, and every new vertex receives them; normals
  // and textures of the other old vertices are lost.
  const JPoint3d normal = verts[0].m_ptNormal;
  const JPoint3d texture = verts[0].m_ptTexture;
  TriangleVector(tri, JVector(normal));
  verts = JVertexArray(tri, normal, texture);
  return 1;
}

// Gives each triangle a normal from its own corners. An outline that cannot be cut yields an empty
// array.
JFace3dArray CGeometry3D::TriangleProcess(const JPoint3dArray& contour) {
  JFace3dArray faces;
  JPoint3dArray tri;
  if (!TriangleProcess(contour, tri)) return faces;
  faces.Reserve(tri.GetSize() / 3);
  for (int k = 0; k + 2 < tri.GetSize(); k += 3) {
    const JPoint3dArray t(tri[k], tri[k + 1], tri[k + 2]);
    const JPoint3d normal = quorview::mesh::OutlineNormal(t);
    faces.Add(JFace3d(JVertexArray(t, normal, JPoint3d(0, 0, 0))));
  }
  return faces;
}

JFace3dArray CGeometry3D::TriangleProcess(const JPoint3dArray& contour, JVector dir) {
  JFace3dArray faces;
  JPoint3dArray tri;
  if (!TriangleProcess(contour, tri)) return faces;
  TriangleVector(tri, dir);
  // TriangleVector takes dir by value and normalizes its own copy, so the faces carry dir at the
  // length the caller passed.
  const JPoint3d normal = dir;
  faces.Reserve(tri.GetSize() / 3);
  for (int k = 0; k + 2 < tri.GetSize(); k += 3) {
    JFace3d face(JVertexArray(JPoint3dArray(tri[k], tri[k + 1], tri[k + 2]), normal,
                              JPoint3d(0, 0, 0)));
    face.SortVertexByVector();
    faces.Add(face);
  }
  return faces;
}

// The width runs along angle a, in radians, the height across it, and every corner keeps the z of
// c. For c at the origin, w = 4, h = 2 and a = 0 the corners are (-2,1), (2,1), (2,-1), (-2,-1),
// which is clockwise.
JPoint3dArray CGeometry3D::rectpt(JPoint3d c, double w, double h, double a) {
  auto move = [](JPoint3d& p, double dist, double angle) {
    p.x += dist * std::cos(angle);
    p.y += dist * std::sin(angle);
  };
  JPoint3d p1 = c, p2 = c, p3 = c, p4 = c;
  move(p1, w / 2, a + M_PI);
  move(p4, w / 2, a + M_PI);
  move(p2, w / 2, a);
  move(p3, w / 2, a);
  move(p1, h / 2, a + M_PI / 2);
  move(p2, h / 2, a + M_PI / 2);
  move(p3, h / 2, a + 3 * M_PI / 2);
  move(p4, h / 2, a + 3 * M_PI / 2);
  return JPoint3dArray(p1, p2, p3, p4);
}
