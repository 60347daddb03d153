// Face building of the mesh solid: single faces and edge lines, plane faces, the
// primitive surface and its rings and bands, outlines, sweeps, side faces between
// outlines and lofts through polyline sections.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JVertex.h"
#include "QuorView/Tessellation.h"
#include "point/PointMath.h"
#include "solid/SolidTol.h"

namespace {

using quorsolid::kTol;
constexpr double kNoStep = 1e-10;

using quorview::FinitePoint;

std::string TrimmedNum(double v) { return CStringOpr::TrimZero(v, -1, 1); }

// Newell normal of a ring: its length is twice the area, zero when the points span no
// plane.
JVector RingNormal(const JPoint3dArray& pts) {
  double nx = 0, ny = 0, nz = 0;
  const int n = pts.GetSize();
  for (int i = 0; i < n; ++i) {
    const JPoint3d& a = pts[i];
    const JPoint3d& b = pts[(i + 1) % n];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
    nz += (a.x - b.x) * (a.y + b.y);
  }
  return JVector(nx, ny, nz, 0);
}

// The ring without consecutive repeats and without a closing repeat of its first point.
JPoint3dArray OpenRing(const JPoint3dArray& pts) {
  JPoint3dArray out;
  for (int i = 0; i < pts.GetSize(); ++i)
    if (out.GetSize() == 0 || CGeometry3D::GetLength(out[out.GetSize() - 1], pts[i], 1) > kTol)
      out.Add(pts[i]);
  while (out.GetSize() > 1 && CGeometry3D::GetLength(out[0], out[out.GetSize() - 1], 1) <= kTol)
    out.RemoveAt(out.GetSize() - 1);
  return out;
}

// Nearest point of a set in space, the lowest index on equal distances. Points are
// sorted by x so each query only looks at the slab that can still hold a nearer one;
// lofts through large sections stay far below the quadratic scan.
class NearestIndex {
 public:
  explicit NearestIndex(const JPoint3dArray& pts) : pts_(pts), order_(pts.GetSize()) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return pts_[a].x < pts_[b].x; });
  }
  int Find(const JPoint3d& q) const {
    const int n = static_cast<int>(order_.size());
    if (n == 0) return -1;
    int lo = static_cast<int>(std::lower_bound(order_.begin(), order_.end(), q.x,
                                               [&](int i, double x) { return pts_[i].x < x; }) -
                              order_.begin());
    int best = -1;
    double bestD = 0;
    auto consider = [&](int i) {
      const double dx = pts_[i].x - q.x, dy = pts_[i].y - q.y, dz = pts_[i].z - q.z;
      const double d = dx * dx + dy * dy + dz * dz;
      if (best < 0 || d < bestD || (d == bestD && i < best)) {
        best = i;
        bestD = d;
      }
    };
    for (int k = lo; k < n; ++k) {
      const double dx = pts_[order_[k]].x - q.x;
      if (best >= 0 && dx * dx > bestD) break;
      consider(order_[k]);
    }
    for (int k = lo - 1; k >= 0; --k) {
      const double dx = q.x - pts_[order_[k]].x;
      if (best >= 0 && dx * dx > bestD) break;
      consider(order_[k]);
    }
    return best;
  }

 private:
  const JPoint3dArray& pts_;
  std::vector<int> order_;
};

// Room for n more faces, growing geometrically so that appending solid after solid
// does not copy the whole list each time.
void GrowFor(JFace3dArray& faces, int n) {
  const std::size_t need = faces.Vector().size() + static_cast<std::size_t>(std::max(n, 0));
  if (need > faces.Vector().capacity())
    faces.Vector().reserve(std::max(need, 2 * faces.Vector().capacity()));
}

// The edge segments of a solid by the grid cell of their first end, so that adding
// many segments with the duplicate test costs a look-up each instead of a scan of all
// edges. Points count as equal within 1e-6 per axis (JPoint3d's ==), so a match lies
// in the same cell or a neighbouring one; the test itself is still ==.
class EdgeIndex {
 public:
  explicit EdgeIndex(const JPoint3dArray& edges) : edges_(edges) {
    for (int i = 0; i + 1 < edges_.GetSize(); i += 2) Insert(i);
  }
  bool Has(const JPoint3d& a, const JPoint3d& b) const {
    if (!FinitePoint(a)) return false;  // a NaN end never equals anything
    const Key k = KeyOf(a);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz) {
          const auto it = cells_.find(Key{k.x + dx, k.y + dy, k.z + dz});
          if (it == cells_.end()) continue;
          for (int i : it->second)
            if (edges_[i] == a && edges_[i + 1] == b) return true;
        }
    return false;
  }
  // The segment that starts at index i of the edge points.
  void Insert(int i) {
    if (FinitePoint(edges_[i])) cells_[KeyOf(edges_[i])].push_back(i);
  }

 private:
  struct Key {
    long long x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // Unsigned: far cells overflow the products, which must wrap rather than be undefined.
      const auto u = [](long long v) { return static_cast<unsigned long long>(v); };
      return std::hash<unsigned long long>()(u(k.x) * 73856093ULL ^ u(k.y) * 19349663ULL ^
                                             u(k.z) * 83492791ULL);
    }
  };
  static long long Cell(double v) {
    // Far coordinates share the end cells; they are still compared exactly.
    const double c = std::floor(v / kCell);
    return static_cast<long long>(std::clamp(c, -1e15, 1e15));
  }
  static Key KeyOf(const JPoint3d& p) { return {Cell(p.x), Cell(p.y), Cell(p.z)}; }
  static constexpr double kCell = 1e-5;

  const JPoint3dArray& edges_;
  std::unordered_map<Key, std::vector<int>, KeyHash> cells_;
};

// Cumulative length of each point along the ring (the first point again at the end),
// as a share of the whole length; even shares when the ring has no length.
std::vector<double> AlongShares(const std::vector<JPoint3d>& ring) {
  const std::size_t n = ring.size();
  std::vector<double> t(n + 1, 0.0);
  for (std::size_t i = 1; i <= n; ++i)
    t[i] = t[i - 1] + CGeometry3D::GetLength(ring[i - 1], ring[i % n], 1);
  const double total = t[n];
  for (std::size_t i = 0; i <= n; ++i)
    t[i] = total > 0 ? t[i] / total : static_cast<double>(i) / static_cast<double>(n);
  return t;
}

// Side faces between outlines of different lengths: both are walked together by the
// share of their length, always stepping the one whose next point comes first, so
// each segment of either outline gets exactly one triangle. Closed outlines start b at
// its point nearest a's first (centres laid together) and run both the same way round.
void ZipFaces(JSolid& s, const JPoint3dArray& a, const JPoint3dArray& b, bool reverse,
              const std::string& text1, const std::string& text2) {
  const int na = a.GetSize(), nb = b.GetSize();
  const bool closed = na > 3 && nb > 3 && a[0] == a[na - 1] && b[0] == b[nb - 1];
  std::vector<JPoint3d> ra, rb;
  for (int i = 0; i < na - (closed ? 1 : 0); ++i) ra.push_back(a[i]);
  for (int j = 0; j < nb - (closed ? 1 : 0); ++j) rb.push_back(b[j]);
  std::vector<double> ta, tb;
  if (closed) {
    JPoint3dArray pa, pb;
    for (const JPoint3d& p : ra) pa.Add(p);
    for (const JPoint3d& p : rb) pb.Add(p);
    if (RingNormal(pa).Dot(RingNormal(pb)) < 0) std::reverse(rb.begin(), rb.end());
    // Centres of the rings themselves: the closing repeat would pull them aside.
    auto mean = [](const std::vector<JPoint3d>& r) {
      double x = 0, y = 0, z = 0;
      for (const JPoint3d& p : r) {
        x += p.x;
        y += p.y;
        z += p.z;
      }
      const double n = static_cast<double>(r.size());
      return JPoint3d(x / n, y / n, z / n);
    };
    const JPoint3d shift = mean(ra) - mean(rb);
    std::size_t start = 0;
    double best = INFINITY;
    for (std::size_t j = 0; j < rb.size(); ++j) {
      const double d = CGeometry3D::GetLength(ra[0], rb[j] + shift, 1);
      if (d < best) {
        best = d;
        start = j;
      }
    }
    std::rotate(rb.begin(), rb.begin() + static_cast<std::ptrdiff_t>(start), rb.end());
    ta = AlongShares(ra);
    tb = AlongShares(rb);
  } else {
    // Open chains: shares along the chain itself, no closing segment.
    auto shares = [](const std::vector<JPoint3d>& c) {
      std::vector<double> t(c.size(), 0.0);
      for (std::size_t i = 1; i < c.size(); ++i)
        t[i] = t[i - 1] + CGeometry3D::GetLength(c[i - 1], c[i], 1);
      for (std::size_t i = 0; i < c.size(); ++i)
        t[i] = t.back() > 0 ? t[i] / t.back()
                            : static_cast<double>(i) / static_cast<double>(c.size() - 1);
      return t;
    };
    ta = shares(ra);
    tb = shares(rb);
  }
  // Segments to walk, and the point at a position (the first again past a ring's end).
  const int ma = closed ? static_cast<int>(ra.size()) : static_cast<int>(ra.size()) - 1;
  const int mb = closed ? static_cast<int>(rb.size()) : static_cast<int>(rb.size()) - 1;
  auto A = [&](int i) { return ra[static_cast<std::size_t>(i) % ra.size()]; };
  auto B = [&](int j) { return rb[static_cast<std::size_t>(j) % rb.size()]; };

  GrowFor(s.m_Faces, ma + mb);
  EdgeIndex ribs(s.m_EdgePoints);
  auto emitTriangle = [&](JPoint3d p, JPoint3d q, JPoint3d r, int seg, const char* tag) {
    if (p == q || q == r || r == p) return;
    JPoint3dArray tri(p, q, r);
    if (reverse) tri.reverse();
    JFace3dArray made = s.AddFace(tri, 0);
    for (int f = 0; f < made.GetSize(); ++f) {
      made[f].SetPos(text1, TrimmedNum(seg), text2, tag);
      s.AddFace(made[f]);
    }
  };
  int i = 0, j = 0;
  while (i < ma || j < mb) {
    const bool stepA = j >= mb || (i < ma && ta[static_cast<std::size_t>(i + 1)] <=
                                                 tb[static_cast<std::size_t>(j + 1)]);
    if (stepA) {
      const JPoint3d a1 = A(i), b1 = B(j);
      if (a1.sFormulaX().empty() && b1.sFormulaX().empty() && !ribs.Has(a1, b1)) {
        s.m_EdgePoints.Add(a1);
        s.m_EdgePoints.Add(b1);
        ribs.Insert(s.m_EdgePoints.GetSize() - 2);
      }
      emitTriangle(B(j), A(i + 1), A(i), i, "1");
      ++i;
    } else {
      emitTriangle(A(i), B(j), B(j + 1), std::min(i, ma - 1), "0");
      ++j;
    }
  }
}

}  // namespace

// ---- single faces, edge lines, plane faces, placement ----

int JSolid::AddFace(const JFace3d& face) {
  m_Box.AddBox(face.GetBox());
  return static_cast<int>(m_Faces.Add(face));
}

int JSolid::AddFace(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  return AddFace(JFace3d(a, b, c));
}

void JSolid::AddEdge(const JPoint3d& a, const JPoint3d& b) {
  for (int i = 0; i + 1 < m_EdgePoints.GetSize(); i += 2)
    if (m_EdgePoints[i] == a && m_EdgePoints[i + 1] == b) return;
  m_EdgePoints.Add(a);
  m_EdgePoints.Add(b);
}

void JSolid::AddEdge(const JPoint3dArray& chain) {
  EdgeIndex index(m_EdgePoints);
  for (int i = 0; i + 1 < chain.GetSize(); ++i) {
    if (index.Has(chain[i], chain[i + 1])) continue;
    m_EdgePoints.Add(chain[i]);
    m_EdgePoints.Add(chain[i + 1]);
    index.Insert(m_EdgePoints.GetSize() - 2);
  }
}

void JSolid::AddEdge(const JVertexArray& chain) {
  for (int i = 0; i + 1 < chain.GetSize(); ++i) {
    m_EdgePoints.Add(chain[i].m_ptPos);
    m_EdgePoints.Add(chain[i + 1].m_ptPos);
  }
}

int JSolid::CreatePlane(JPolyLine* outline, double smooth, double smoothLen) {
  if (!outline) return 0;
  const JPoint3dArray points = outline->GetSmoothPoint(smooth, smoothLen);
  for (int i = 0; i < points.GetSize(); ++i)
    if (!FinitePoint(points[i])) return 0;
  // A region needs three corners that span a plane.
  const JPoint3dArray ring = OpenRing(points);
  if (ring.GetSize() < 3 || RingNormal(ring).length2() < 1e-20) return 0;
  JVertexArray chain(ring);
  JFace3dArray added;
  if (added.TriangleProcess(chain, 1) <= 0) return 0;
  m_nKind = 0;
  for (int f = 0; f < added.GetSize(); ++f) m_Faces.Add(added[f]);
  SortVertexByVector();
  m_Faces.ResetNormal(0);
  TransFace2Position();
  m_Faces.ResetTextureCrood(0, 0, 1);
  AddEdge(points);
  ReleaseDisplayList();
  GetBox();
  return 1;
}

void JSolid::SortVertexByVector() { m_Faces.SortVertexByVector(); }

void JSolid::TransFace2Position() {
  JMatrix move;
  move.Translation(JPoint3d(), m_ptPosition);
  m_Faces.transformBy(m_Matrix);
  m_Faces.transformBy(move);
  m_Matrix.Transform(m_EdgePoints);
  move.Transform(m_EdgePoints);
  m_ptPosition = JPoint3d();
  m_Matrix.Identity();
  ReleaseDisplayList();
  GetBox();
}

// ---- the primitive surface ----

JVertex JSolid::PointAtPara(double u, double v) const {
  auto P = [&](std::size_t i) { return i < m_Params.size() ? m_Params[i] : 0.0; };
  JPoint3d pos;
  // The surface's own normal: shading and the exported normals take it, so a wall
  // leaning in (a cone standing on its point) must not get the direction of its point
  // from the origin, which lies in the surface or faces into it.
  JVector normal(0, 0, 1, 0);
  switch (m_nKind) {
    case 1:
    case 2:
      pos = JPoint3d(P(0) * std::cos(u), (m_nKind == 1 ? P(0) : P(1)) * std::sin(u), v);
      break;
    case 4:
      pos = JPoint3d(P(0) * std::cos(v) * std::cos(u), P(0) * std::cos(v) * std::sin(u),
                     P(0) * std::sin(v));
      normal = JVector(pos.x, pos.y, pos.z, 0);
      break;
    case 5: {
      pos = JPoint3d(P(0) * std::cos(v) * std::cos(u), P(1) * std::cos(v) * std::sin(u),
                     P(2) * std::sin(v));
      // The gradient of x²/a² + y²/b² + z²/c².
      const double a = P(0), b = P(1), c = P(2);
      normal = (a != 0 && b != 0 && c != 0)
                   ? JVector(pos.x / (a * a), pos.y / (b * b), pos.z / (c * c), 0)
                   : JVector(pos.x, pos.y, pos.z, 0);
      break;
    }
    case 6:
      pos = JPoint3d(P(0) * std::cos(u), P(0) * std::sin(u), v);
      normal = JVector(std::cos(u), std::sin(u), 0, 0);
      break;
    case 7: {
      // A frustum of no height has nothing to interpolate over: its bottom radii hold.
      const double h = P(0);
      const bool tall = h != 0 && std::isfinite(h);
      const double t = tall ? v / h : 0.0;
      const double rx = P(1) + (P(3) - P(1)) * t;
      const double ry = P(2) + (P(4) - P(2)) * t;
      pos = JPoint3d(rx * std::cos(u), ry * std::sin(u), v);
      // d/du × d/dv of the wall; at a point (no radius) the radii's slopes give the
      // direction the wall has there.
      const double dx = tall ? (P(3) - P(1)) / h : 0.0, dy = tall ? (P(4) - P(2)) / h : 0.0;
      const bool apex = std::fabs(rx) < 1e-12 && std::fabs(ry) < 1e-12;
      const double ax = apex ? dx : rx, ay = apex ? dy : ry;
      const double s = std::sin(u), c = std::cos(u);
      normal = JVector(ay * c, ax * s, -(ax * dy * s * s + ay * dx * c * c), 0);
      if (apex && (dx < 0 || dy < 0)) normal = JVector(-normal.x, -normal.y, -normal.z, 0);
      break;
    }
    default:
      break;
  }
  if (!normal.Normalize()) normal = JVector(0, 0, 1, 0);
  return JVertex(pos, JPoint3d(normal.x, normal.y, normal.z));
}

JVertexArray JSolid::AddVertex(double a, double b, double n) const {
  JVertexArray ring;
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(n) || n <= 0) return ring;
  const double step = std::fabs(b - a) / n;
  double u = a;
  for (int count = 1;; ++count) {
    if (u >= b + 1.0) break;
    // A step lost in u's precision, or a ring past the curve cap, ends at b.
    const bool last =
        u > b - kTol || step < kNoStep || u + step == u || count >= quorview::kMaxCurveSegments;
    if (last) u = b;
    ring.Add(PointAtPara(u, 0));
    if (last) break;
    u += step;
  }
  return ring;
}

int JSolid::AddFace(double a, double b, double n) {
  JVertexArray ring = AddVertex(a, b, n);
  AddEdge(ring);
  // The ring of a full turn ends on its first point; the repeat has no area to add.
  while (ring.GetSize() > 3 &&
         CGeometry3D::GetLength(ring[0].m_ptPos, ring[ring.GetSize() - 1].m_ptPos, 1) <= kTol)
    ring.RemoveAt(ring.GetSize() - 1);
  if (ring.GetSize() < 3) return 0;
  JFace3dArray added;
  added.TriangleProcess(ring, 1);
  added.SortVertexByVector();
  for (int f = 0; f < added.GetSize(); ++f) AddFace(added[f]);
  return added.GetSize();
}

JFace3dArray JSolid::AddFace(double u0, double u1, double v0, double v1, double nu, double nv,
                             const std::string& name) const {
  JFace3dArray faces;
  for (double d : {u0, u1, v0, v1, nu, nv})
    if (!std::isfinite(d)) return faces;
  if (nu <= 0 || nv <= 0) return faces;
  const double spanU = std::fabs(u1 - u0), spanV = std::fabs(v1 - v0);
  const double du = spanU / nu, dv = spanV / nv;
  auto tex = [](double t, double span) { return span > 0 ? t / span : 0.0; };
  double v = v0;
  for (int row = 1;; ++row) {
    if (!(v < v1 + dv)) break;
    const bool lastRow =
        v + dv > v1 - kTol || dv < kNoStep || v + dv == v || row >= quorview::kMaxCurveSegments;
    const double height = lastRow ? v1 - v : dv;
    JVertex prevLower, prevUpper;
    double u = u0;
    for (int col = 1;; ++col) {
      if (!(u < u1 + du) && col > 1) break;
      const bool lastCol =
          u > u1 - kTol || du < kNoStep || u + du == u || col >= quorview::kMaxCurveSegments;
      if (lastCol) u = u1;
      JVertex lower = PointAtPara(u, v);
      JVertex upper = PointAtPara(u, v + height);
      lower.m_ptTexture = JPoint3d(tex(u, spanU), tex(v, spanV), 0);
      upper.m_ptTexture = JPoint3d(tex(u, spanU), tex(v + height, spanV), 0);
      if (std::fabs(u - u0) >= kTol) {
        JFace3d t0(JVertexArray(prevUpper, prevLower, lower, 0));
        t0.SetPos(name, TrimmedNum(u), TrimmedNum(v), "0");
        faces.Add(t0);
        JFace3d t1(JVertexArray(lower, upper, prevUpper, 0));
        t1.SetPos(name, TrimmedNum(u), TrimmedNum(v), "1");
        faces.Add(t1);
      }
      prevLower = lower;
      prevUpper = upper;
      if (lastCol) break;
      u += du;
    }
    if (lastRow) break;
    v += dv;
  }
  return faces;
}

// ---- faces from points ----

JFace3dArray JSolid::AddFace(const JPoint3dArray& pts, int triangulate) const {
  JFace3dArray faces;
  if (pts.GetSize() < 3) return faces;
  JVector normal(pts);
  if (!triangulate) {
    faces.Add(JFace3d(JVertexArray(pts, JPoint3d(normal.x, normal.y, normal.z), JPoint3d())));
    return faces;
  }
  return CGeometry3D::TriangleProcess(pts, normal);
}

JFace3dArray JSolid::Add3PtFace(const JPoint3dArray& pts) {
  JFace3dArray faces;
  for (int k = 0; 3 * k + 2 < pts.GetSize(); ++k) {
    JFace3d f(JVertexArray(pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]));
    faces.Add(f);
    AddFace(f);
  }
  return faces;
}

JFace3dArray JSolid::Add4PtFace(const JPoint3dArray& pts) {
  JFace3dArray faces;
  for (int k = 0; 4 * k + 3 < pts.GetSize(); ++k) {
    JFace3d f(JVertexArray(pts[4 * k], pts[4 * k + 1], pts[4 * k + 2], pts[4 * k + 3]));
    faces.Add(f);
    AddFace(f);
  }
  return faces;
}

JFace3dArray JSolid::AddFace(JPoint3dArray& outline, JPoint3dArray& path, int openPath) const {
  JFace3dArray faces;
  // Too short to sweep: nothing new, so a caller that appends the result adds nothing.
  if (outline.GetSize() < 2 || path.GetSize() < 2) return faces;
  auto close = [](JPoint3dArray& p) {
    if (CGeometry3D::GetLength(p[p.GetSize() - 1], p[0], 1) > kTol) p.Add(JPoint3d(p[0]));
  };
  close(outline);
  if (openPath == 0) close(path);
  const int n = outline.GetSize();
  JPoint3d prev;
  for (int k = 1; k < path.GetSize(); ++k) {
    const JPoint3d off = path[k] - path[0];
    for (int j = 0; j < n; ++j) {
      const JPoint3d& p = outline[j];
      const JPoint3d& q = outline[j + 1 < n ? j + 1 : 0];
      // The closing point pairs with the first one: no side there.
      if (p == q) continue;
      JFace3dArray t0 = AddFace(JPoint3dArray(p + prev, q + prev, q + off), 0);
      JFace3dArray t1 = AddFace(JPoint3dArray(q + off, p + off, p + prev), 0);
      for (int f = 0; f < t0.GetSize(); ++f) faces.Add(t0[f]);
      for (int f = 0; f < t1.GetSize(); ++f) faces.Add(t1[f]);
    }
    prev = off;
  }
  faces.SortVertexByVector();
  return faces;
}

void JSolid::AddSolid(const JSolid* other) {
  if (!other) return;
  GrowFor(m_Faces, other->m_Faces.GetSize());
  for (int f = 0; f < other->m_Faces.GetSize(); ++f) AddFace(other->m_Faces[f]);
  for (int i = 0; i < other->m_EdgePoints.GetSize(); ++i) m_EdgePoints.Add(other->m_EdgePoints[i]);
  ReleaseDisplayList();
}

void JSolid::LinkFace(const JPoint3dArray& a, const JPoint3dArray& b, int nearest,
                      const std::string& text1, const std::string& text2, int flag) {
  if (a.GetSize() < b.GetSize()) {
    LinkFace(b, a, nearest, text1, text2, 1);
    return;
  }
  (void)flag;
  const int na = a.GetSize(), nb = b.GetSize();
  if (na < 2 || nb < 2) return;
  const JPoint3d ca = a.center(), cb = b.center();
  // The area normal: the first three points may lie on one line.
  const JVector n = RingNormal(a);
  const double side = n.Dot(JVector(cb - ca));

  std::vector<int> partner(static_cast<std::size_t>(na));
  if (na == nb) {
    std::iota(partner.begin(), partner.end(), 0);
  } else {
    JPoint3dArray moved(b);
    moved += (ca - cb);
    if (nearest) {
      const NearestIndex index(moved);
      for (int i = 0; i < na; ++i) partner[static_cast<std::size_t>(i)] = index.Find(a[i]);
    } else {
      ZipFaces(*this, a, b, side > 0, text1, text2);
      SortVertexByVector();
      ReleaseDisplayList();
      return;
    }
  }

  GrowFor(m_Faces, 2 * (na - 1));
  EdgeIndex ribs(m_EdgePoints);
  for (int i = 1; i < na; ++i) {
    const JPoint3d& A1 = a[i - 1];
    const JPoint3d& A2 = a[i];
    const JPoint3d& B1 = b[partner[static_cast<std::size_t>(i - 1)]];
    const JPoint3d& B2 = b[partner[static_cast<std::size_t>(i)]];
    if (!(A2 == B2) && !(A1 == B1)) {
      JPoint3dArray t0(A1, B1, B2), t1(B2, A2, A1);
      if (side > 0) {
        t0.reverse();
        t1.reverse();
      }
      const char* tag[2] = {"0", "1"};
      JPoint3dArray* tri[2] = {&t0, &t1};
      for (int k = 0; k < 2; ++k) {
        JFace3dArray made = AddFace(*tri[k], 0);
        for (int f = 0; f < made.GetSize(); ++f) {
          made[f].SetPos(text1, TrimmedNum(i - 1), text2, tag[k]);
          AddFace(made[f]);
        }
      }
    }
    if (A1.sFormulaX().empty() && B1.sFormulaX().empty() && !ribs.Has(A1, B1)) {
      m_EdgePoints.Add(A1);
      m_EdgePoints.Add(B1);
      ribs.Insert(m_EdgePoints.GetSize() - 2);
    }
  }
  SortVertexByVector();
  ReleaseDisplayList();
}

int JSolid::Lofted(JImageArray& sections, double smooth, double smoothLen, int nearest) {
  std::vector<std::unique_ptr<JPolyLine>> copies;
  for (int i = 0; i < sections.GetSize(); ++i) {
    JImage* e = sections[i];
    if (!e || e->IsA() != "POLYLINE") continue;
    std::unique_ptr<JImage> c(e->clone());
    if (auto* pl = dynamic_cast<JPolyLine*>(c.get())) {
      c.release();
      copies.emplace_back(pl);
    }
  }
  const int count = static_cast<int>(copies.size());
  if (count < 2) return 0;

  // Every section's points first, so the face list can be sized once: a wall adds
  // two triangles per point of its longer section, a cap fewer than its points.
  std::vector<JPoint3dArray> points;
  points.reserve(copies.size());
  for (const auto& c : copies) points.push_back(c->GetSmoothPoint(smooth, smoothLen));
  int estimate = points.front().GetSize() + points.back().GetSize();
  for (int k = 1; k < count; ++k)
    estimate += 2 * std::max(points[static_cast<std::size_t>(k - 1)].GetSize(),
                             points[static_cast<std::size_t>(k)].GetSize());
  GrowFor(m_Faces, estimate);

  JVector d(0, 0, 1, 0);
  for (int k = 1; k < count; ++k) {
    JPolyLine* S = copies[static_cast<std::size_t>(k - 1)].get();
    JPolyLine* T = copies[static_cast<std::size_t>(k)].get();
    const JPoint3dArray& ps = points[static_cast<std::size_t>(k - 1)];
    const JPoint3dArray& pt = points[static_cast<std::size_t>(k)];
    if (k == 1 || k == count - 1) d = JVector(ps.center(), pt.center());

    if (k == 1) {
      JSolid cap;
      cap.CreatePlane(S, smooth, smoothLen);
      if (d.Dot(JVector(ps)) > 0) cap.m_Faces.reverseNormal();
      cap.m_Faces.SetPos("start", "", "", "");
      AddSolid(&cap);
    }
    // Walls are always built: the nearest-partner search is indexed, so large
    // sections cost no more than a sort.
    JSolid wall;
    wall.LinkFace(ps, pt, nearest, "wall", TrimmedNum(k - 1));
    AddSolid(&wall);
    if (k == count - 1) {
      JSolid cap;
      cap.CreatePlane(T, smooth, smoothLen);
      if (d.Dot(JVector(pt)) < 0) cap.m_Faces.reverseNormal();
      cap.m_Faces.SetPos("end", "", "", "");
      AddSolid(&cap);
    }
  }
  return 1;
}
