#include "MeshSeal.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3dArray.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace meshseal {

namespace {

struct V3 {
  double x, y, z;
};
V3 Of(const JPoint3d& p) { return {p.x, p.y, p.z}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(V3 a) { return std::sqrt(Dot(a, a)); }

struct CellKey {
  std::int64_t x, y, z;
  bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct CellHash {
  std::uint64_t operator()(const CellKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }
};
struct KeyHash {
  std::uint64_t operator()(std::uint64_t k) const { return k; }
};

// Map from keys to ints by open addressing: flat arrays, no node per entry (the
// meshes run to hundreds of thousands of edges).
template <class K, class H>
class FlatMap {
 public:
  explicit FlatMap(std::size_t expected = 8) { Rehash(Capacity(expected)); }
  // The value of k, or null.
  const int* Find(const K& k) const {
    for (std::size_t i = Slot(k);; i = (i + 1) & m_mask) {
      if (!m_used[i]) return nullptr;
      if (m_keys[i] == k) return &m_vals[i];
    }
  }
  // The value of k, added as init when missing; added tells which.
  int& Get(const K& k, int init, bool* added = nullptr) {
    if (2 * (m_size + 1) > m_used.size()) Rehash(2 * m_used.size());
    std::size_t i = Slot(k);
    for (; m_used[i]; i = (i + 1) & m_mask)
      if (m_keys[i] == k) {
        if (added) *added = false;
        return m_vals[i];
      }
    m_used[i] = 1;
    m_keys[i] = k;
    m_vals[i] = init;
    ++m_size;
    if (added) *added = true;
    return m_vals[i];
  }
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < m_used.size(); ++i)
      if (m_used[i]) f(m_keys[i], m_vals[i]);
  }

 private:
  static std::size_t Capacity(std::size_t n) {
    std::size_t c = 16;
    while (c < 2 * n) c <<= 1;
    return c;
  }
  std::size_t Slot(const K& k) const {
    std::uint64_t h = H()(k);
    // Mixed, so that keys differing in their high bits spread over the low ones.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h) & m_mask;
  }
  void Rehash(std::size_t cap) {
    std::vector<K> keys(cap);
    std::vector<int> vals(cap);
    std::vector<unsigned char> used(cap, 0);
    keys.swap(m_keys);
    vals.swap(m_vals);
    used.swap(m_used);
    m_mask = cap - 1;
    m_size = 0;
    for (std::size_t i = 0; i < used.size(); ++i)
      if (used[i]) Get(keys[i], vals[i]);
  }
  std::vector<K> m_keys;
  std::vector<int> m_vals;
  std::vector<unsigned char> m_used;
  std::size_t m_mask = 0, m_size = 0;
};

// Points bucketed in cubes of one size, for "what lies near here".
class Grid {
  // A filled cell of the table holds its last point and a part of its key's hash; the
  // key itself is that point's cell, so the table stays small enough for the caches.
  struct Bucket {
    int head;
    std::uint32_t fp;
  };

 public:
  // pts: the points the ids of Add name (each added as its own point); expected: about
  // how many, so that the cells' table need not regrow.
  Grid(const std::vector<JPoint3d>& pts, double cell, std::size_t expected = 8) : m_pts(pts), m_cell(cell) {
    m_next.reserve(expected);
    std::size_t words = 16;
    while (64 * words < 8 * expected) words <<= 1;
    m_filled.assign(words, 0);
    std::size_t cap = 16;
    while (cap < 2 * expected) cap <<= 1;
    m_cells.assign(cap, Bucket{-1, 0});
  }
  CellKey Key(const JPoint3d& p) const { return {Floor(p.x / m_cell), Floor(p.y / m_cell), Floor(p.z / m_cell)}; }
  void Add(const JPoint3d& p, int id) {
    if (static_cast<std::size_t>(id) >= m_next.size()) m_next.resize(static_cast<std::size_t>(id) + 1, -1);
    bool added = false;
    const CellKey k = Key(p);
    const std::size_t bit = Bit(k);
    m_filled[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    if (2 * (m_count + 1) > m_cells.size()) Regrow();
    const std::uint64_t h = Hash(k);
    Bucket* c = Lookup(k, h);
    added = c->head < 0;
    if (added) {
      c->fp = static_cast<std::uint32_t>(h >> 32);
      ++m_count;
    }
    m_next[static_cast<std::size_t>(id)] = added ? -1 : c->head;
    c->head = id;
  }
  template <class F>
  void Near(const CellKey& k, F&& f) const {
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const int* head = Head({k.x + dx, k.y + dy, k.z + dz});
          if (!head) continue;
          for (int id = *head; id >= 0; id = m_next[static_cast<std::size_t>(id)]) f(id);
        }
  }
  // The 2 x 2 x 2 cells nearest p: everything within half a cell of p.
  template <class F>
  void Around(const JPoint3d& p, F&& f) const {
    const CellKey k = Key(p);
    auto side = [this](double v, std::int64_t c) {
      return v / m_cell - static_cast<double>(c) < 0.5 ? std::int64_t{-1} : std::int64_t{1};
    };
    const std::int64_t sx = side(p.x, k.x), sy = side(p.y, k.y), sz = side(p.z, k.z);
    for (std::int64_t dx : {std::int64_t{0}, sx})
      for (std::int64_t dy : {std::int64_t{0}, sy})
        for (std::int64_t dz : {std::int64_t{0}, sz}) {
          const int* head = Head({k.x + dx, k.y + dy, k.z + dz});
          if (!head) continue;
          for (int id = *head; id >= 0; id = m_next[static_cast<std::size_t>(id)]) f(id);
        }
  }
  double Cell() const { return m_cell; }
  // std::floor as an integer, without a call into the maths library where the value
  // fits.
  static std::int64_t Floor(double v) {
    if (!(std::fabs(v) < 0x1p62)) return static_cast<std::int64_t>(std::floor(v));
    const auto i = static_cast<std::int64_t>(v);
    return static_cast<double>(i) > v ? i - 1 : i;
  }

 private:
  // Most cells looked at are empty: a bit per hash of the cells filled tells most of
  // them so without a look in the table.
  std::size_t Bit(const CellKey& k) const {
    return static_cast<std::size_t>((CellHash()(k) * 0xD6E8FEB86659FD93ull) >> 40) & (64 * m_filled.size() - 1);
  }
  const int* Head(const CellKey& k) const {
    const std::size_t bit = Bit(k);
    if (!(m_filled[bit >> 6] >> (bit & 63) & 1)) return nullptr;
    const Bucket* c = const_cast<Grid*>(this)->Lookup(k, Hash(k));
    return c->head >= 0 ? &c->head : nullptr;
  }
  static std::uint64_t Hash(const CellKey& k) {
    std::uint64_t h = CellHash()(k);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
  }
  // k's cell, or the free one where it would go.
  Bucket* Lookup(const CellKey& k, std::uint64_t h) {
    const std::size_t mask = m_cells.size() - 1;
    const auto fp = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
      Bucket& c = m_cells[i];
      if (c.head < 0 || (c.fp == fp && Key(m_pts[static_cast<std::size_t>(c.head)]) == k)) return &c;
    }
  }
  void Regrow() {
    std::vector<Bucket> old(2 * m_cells.size(), Bucket{-1, 0});
    old.swap(m_cells);
    for (const Bucket& c : old)
      if (c.head >= 0) *Lookup(Key(m_pts[static_cast<std::size_t>(c.head)]), Hash(Key(m_pts[static_cast<std::size_t>(c.head)]))) = c;
  }
  const std::vector<JPoint3d>& m_pts;
  double m_cell;
  std::vector<std::uint64_t> m_filled;
  // Each cell's last point, and each point's predecessor in its cell: no list per cell.
  std::vector<Bucket> m_cells;
  std::size_t m_count = 0;
  std::vector<int> m_next;
};

std::uint64_t EdgeKey(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

using EdgeCount = FlatMap<std::uint64_t, KeyHash>;

EdgeCount DirectedEdges(const std::vector<std::vector<int>>& polys) {
  std::size_t edges = 0;
  for (const auto& p : polys) edges += p.size();
  EdgeCount count(edges);
  for (const auto& p : polys)
    for (std::size_t i = 0; i < p.size(); ++i) ++count.Get(EdgeKey(p[i], p[(i + 1) % p.size()]), 0);
  return count;
}

int CountOf(const EdgeCount& count, int a, int b) {
  const int* n = count.Find(EdgeKey(a, b));
  return n ? *n : 0;
}

V3 Normal(const Mesh& m, const std::vector<int>& poly) {
  V3 n{0, 0, 0};
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const JPoint3d& p = m.points[static_cast<std::size_t>(poly[i])];
    const JPoint3d& q = m.points[static_cast<std::size_t>(poly[(i + 1) % poly.size()])];
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
  }
  return n;
}

// Drops repeated corners and back-and-forth spikes (a, b, a) that welding can leave.
void Simplify(std::vector<int>& p) {
  bool changed = true;
  while (changed && p.size() >= 2) {
    changed = false;
    for (std::size_t i = 0; i < p.size() && p.size() >= 2; ++i) {
      const std::size_t j = (i + 1) % p.size();
      if (p[i] == p[j]) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(j));
        changed = true;
        break;
      }
      if (p.size() >= 3 && p[i] == p[(i + 2) % p.size()]) {
        // i, j, i: the spike j and one copy of i go.
        const std::size_t k = (i + 2) % p.size();
        const std::size_t hi = std::max(j, k), lo = std::min(j, k);
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(hi));
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(lo));
        changed = true;
        break;
      }
    }
  }
}

// True when the polygon is narrower than tol everywhere (no area worth a face).
bool NoArea(const Mesh& m, const std::vector<int>& poly, double tol) {
  if (poly.size() < 3) return true;
  double longest = 0;
  for (std::size_t i = 0; i < poly.size(); ++i)
    longest = std::max(longest, Len(Sub(Of(m.points[static_cast<std::size_t>(poly[i])]),
                                        Of(m.points[static_cast<std::size_t>(poly[(i + 1) % poly.size()])]))));
  // Twice the area against the longest edge: the polygon's width.
  return Len(Normal(m, poly)) <= tol * longest;
}

}  // namespace

namespace {

// Welding over any polygon source: each(add) calls add(n, corner) for every polygon,
// with corner(k) its k-th corner.
// A point's coordinates bit for bit.
struct Bits {
  std::uint64_t x, y, z;
  bool operator==(const Bits& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct BitsHash {
  std::uint64_t operator()(const Bits& k) const {
    std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
    h ^= k.y * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= k.z * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }
};

template <class Each>
Mesh WeldPolygons(Each&& each, std::size_t polygons, std::size_t corners, double tol,
                  const std::vector<JPoint3d>& seeds, std::size_t* seedPoints = nullptr) {
  // A corner of a closed triangle mesh is one of about six triangles: the tables are
  // sized for that at once rather than regrown all the way from empty. With seeds most
  // corners are seeds met again, and few points come after them.
  const std::size_t expected = seeds.empty() ? corners / 6 + 16 : seeds.size() + 1024;
  Mesh m;
  m.points.reserve(expected);
  m.polygons.reserve(polygons);
  Grid grid(m.points, 2 * tol, expected);
  const double tol2 = tol * tol;
  auto nearest = [&](const JPoint3d& p) {
    int best = -1;
    double bestD = tol2;
    grid.Around(p, [&](int id) {
      const JPoint3d& q = m.points[static_cast<std::size_t>(id)];
      const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
      const double d = dx * dx + dy * dy + dz * dz;
      if (d < bestD) {
        bestD = d;
        best = id;
      }
    });
    if (best >= 0) return best;
    m.points.push_back(p);
    const int id = static_cast<int>(m.points.size() - 1);
    grid.Add(p, id);
    return id;
  };
  // Most corners repeat one met before exactly (a corner of several faces): such a
  // corner takes the point its first copy took, by one look-up instead of a search of
  // the cells around, and equal corners never part even where a point added later
  // lies nearer.
  FlatMap<Bits, BitsHash> seen(expected);
  auto idOf = [&](const JPoint3d& p) {
    bool added = false;
    int& known = seen.Get({std::bit_cast<std::uint64_t>(p.x), std::bit_cast<std::uint64_t>(p.y),
                           std::bit_cast<std::uint64_t>(p.z)},
                          -1, &added);
    if (!added) return known;
    known = nearest(p);
    return known;
  };
  // A corner known to be a seed takes the seed's point without a look-up: the point a
  // copy of the seed would find.
  std::vector<int> seedId;
  seedId.reserve(seeds.size());
  for (const JPoint3d& p : seeds) seedId.push_back(idOf(p));
  if (seedPoints) *seedPoints = m.points.size();
  each([&](std::size_t n, auto&& corner) {
    std::vector<int> ids;
    ids.reserve(n);
    for (std::size_t k = 0; k < n; ++k) ids.push_back(corner(k, idOf, seedId));
    Simplify(ids);
    if (ids.size() < 3 || NoArea(m, ids, tol)) return;
    m.polygons.push_back(std::move(ids));
  });
  return m;
}

}  // namespace

Mesh Weld(const std::vector<std::vector<JPoint3d>>& polygons, double tol,
          const std::vector<JPoint3d>& seeds) {
  std::size_t corners = 0;
  for (const auto& poly : polygons) corners += poly.size();
  return WeldPolygons(
      [&](auto&& add) {
        for (const auto& poly : polygons)
          add(poly.size(), [&](std::size_t k, auto&& idOf, const std::vector<int>&) { return idOf(poly[k]); });
      },
      polygons.size(), corners, tol, seeds);
}

Mesh Weld(const std::vector<double>& xyz, const std::vector<int>& first, double tol,
          const std::vector<JPoint3d>& seeds, std::size_t* seedPoints) {
  return WeldPolygons(
      [&](auto&& add) {
        for (std::size_t i = 0; i + 1 < first.size(); ++i) {
          const std::size_t c0 = static_cast<std::size_t>(first[i]);
          add(static_cast<std::size_t>(first[i + 1]) - c0, [&](std::size_t k, auto&& idOf, const std::vector<int>&) {
            const double* c = &xyz[3 * (c0 + k)];
            return idOf(JPoint3d(c[0], c[1], c[2]));
          });
        }
      },
      first.empty() ? 0 : first.size() - 1, first.empty() ? 0 : static_cast<std::size_t>(first.back()), tol, seeds,
      seedPoints);
}

Mesh Weld(const std::vector<int>& corner, const std::vector<double>& xyz, const std::vector<int>& first, double tol,
          const std::vector<JPoint3d>& seeds, std::size_t* seedPoints) {
  return WeldPolygons(
      [&](auto&& add) {
        for (std::size_t i = 0; i + 1 < first.size(); ++i) {
          const std::size_t c0 = static_cast<std::size_t>(first[i]);
          add(static_cast<std::size_t>(first[i + 1]) - c0,
              [&](std::size_t k, auto&& idOf, const std::vector<int>& seedId) {
                const int r = corner[c0 + k];
                if (r >= 0) return seedId[static_cast<std::size_t>(r)];
                const double* c = &xyz[3 * static_cast<std::size_t>(-1 - r)];
                return idOf(JPoint3d(c[0], c[1], c[2]));
              });
        }
      },
      first.empty() ? 0 : first.size() - 1, first.empty() ? 0 : static_cast<std::size_t>(first.back()), tol, seeds,
      seedPoints);
}

namespace {

// Directed edges of polygons counted as each corner's outgoing edges side by side and
// sorted (compact, read in order), with the changes made after that in a small table.
class EdgeTally {
 public:
  explicit EdgeTally(const std::vector<std::vector<int>>& polys)
      : EdgeTally(std::in_place, [&](auto&& edge) {
          for (const auto& p : polys)
            for (std::size_t i = 0; i < p.size(); ++i) edge(p[i], p[(i + 1) % p.size()]);
        }) {}
  explicit EdgeTally(const std::vector<std::array<int, 3>>& tris)
      : EdgeTally(std::in_place, [&](auto&& edge) {
          for (const auto& t : tris)
            for (std::size_t i = 0; i < 3; ++i) edge(t[i], t[(i + 1) % 3]);
        }) {}
  // each(edge) calls edge(a, b) for every directed edge.
  template <class Each>
  EdgeTally(std::in_place_t, Each&& each) {
    int top = -1;
    std::size_t edges = 0;
    each([&](int a, int) {
      top = std::max(top, a);
      ++edges;
    });
    m_start.assign(static_cast<std::size_t>(top) + 2, 0);
    each([&](int a, int) { ++m_start[static_cast<std::size_t>(a) + 1]; });
    for (std::size_t i = 1; i < m_start.size(); ++i) m_start[i] += m_start[i - 1];
    m_to.resize(edges);
    std::vector<int> fill(m_start.begin(), m_start.end() - 1);
    each([&](int a, int b) { m_to[static_cast<std::size_t>(fill[static_cast<std::size_t>(a)]++)] = b; });
    for (std::size_t a = 0; a + 1 < m_start.size(); ++a)
      std::sort(m_to.begin() + m_start[a], m_to.begin() + m_start[a + 1]);
  }
  // Calls f(a, b) once for every edge counted at the start.
  template <class F>
  void ForEachFirst(F&& f) const {
    for (std::size_t a = 0; a + 1 < m_start.size(); ++a)
      for (int i = m_start[a]; i < m_start[a + 1]; ++i)
        if (i == m_start[a] || m_to[static_cast<std::size_t>(i)] != m_to[static_cast<std::size_t>(i) - 1])
          f(static_cast<int>(a), m_to[static_cast<std::size_t>(i)]);
  }
  int Of(int a, int b) const {
    int n = 0;
    if (static_cast<std::size_t>(a) + 1 < m_start.size()) {
      const auto lo = m_to.begin() + m_start[static_cast<std::size_t>(a)];
      const auto hi = m_to.begin() + m_start[static_cast<std::size_t>(a) + 1];
      for (auto i = std::lower_bound(lo, hi, b); i != hi && *i == b; ++i) ++n;
    }
    if (m_changed) n += CountOf(m_change, a, b);
    return n;
  }
  void Add(int a, int b, int by) {
    m_change.Get(EdgeKey(a, b), 0) += by;
    m_changed = true;
  }

 private:
  std::vector<int> m_start, m_to;
  EdgeCount m_change;
  bool m_changed = false;
};

// The edges of the rest of the mesh, when m holds only a part of it (else null).
void SplitEdges(Mesh& m, double tol, const EdgeTally* rest) {
  auto both = [rest](const EdgeTally& count, int a, int b) {
    return count.Of(a, b) + (rest ? rest->Of(a, b) : 0);
  };
  // The edges are counted once; a round changes only the polygons it split, so the next
  // one updates their counts. Only an edge open before or between corners of a split
  // polygon can be open in the next round: the others kept their counts and were closed.
  EdgeTally count(m.polygons);
  std::vector<char> touched;
  for (int round = 0; round < 4; ++round) {
    auto open = [&](int a, int b) { return both(count, a, b) > both(count, b, a); };
    auto mayOpen = [&](int a, int b) {
      return round == 0 || (touched[static_cast<std::size_t>(a)] && touched[static_cast<std::size_t>(b)]);
    };
    // A vertex in the middle of an edge is an end of the open edges on the other side.
    std::vector<int> ends;
    double total = 0;
    std::size_t nOpen = 0;
    std::vector<char> isEnd(m.points.size(), 0);
    // Only polygons with an open edge can change: the others are left alone.
    std::vector<std::size_t> atOpen;
    for (const auto& p : m.polygons)
      for (std::size_t i = 0; i < p.size(); ++i) {
        const int a = p[i], b = p[(i + 1) % p.size()];
        if (!mayOpen(a, b) || !open(a, b)) continue;
        const std::size_t at = static_cast<std::size_t>(&p - m.polygons.data());
        if (atOpen.empty() || atOpen.back() != at) atOpen.push_back(at);
        ++nOpen;
        total += Len(Sub(Of(m.points[static_cast<std::size_t>(a)]), Of(m.points[static_cast<std::size_t>(b)])));
        for (int v : {a, b})
          if (!isEnd[static_cast<std::size_t>(v)]) {
            isEnd[static_cast<std::size_t>(v)] = 1;
            ends.push_back(v);
          }
      }
    if (nOpen == 0) return;
    Grid grid(m.points, std::max(4 * tol, total / static_cast<double>(nOpen)));
    for (int v : ends) grid.Add(m.points[static_cast<std::size_t>(v)], v);
    std::vector<std::size_t> stamp(m.points.size(), 0);
    std::size_t visit = 0;

    bool inserted = false;
    std::vector<std::pair<double, int>> along;
    std::vector<std::size_t> changed;
    std::vector<std::vector<int>> before;
    for (const std::size_t at : atOpen) {
      std::vector<int>& p = m.polygons[at];
      std::vector<int> next;
      next.reserve(p.size());
      for (std::size_t i = 0; i < p.size(); ++i) {
        const int a = p[i], b = p[(i + 1) % p.size()];
        next.push_back(a);
        if (!open(a, b)) continue;
        const V3 pa = Of(m.points[static_cast<std::size_t>(a)]), pb = Of(m.points[static_cast<std::size_t>(b)]);
        const V3 d = Sub(pb, pa);
        const double len = Len(d);
        if (len <= 2 * tol) continue;
        ++visit;
        along.clear();
        // Look around points along the edge, close enough together that every point
        // within tol of the edge is within half a cell of one of them.
        const int steps = static_cast<int>(std::ceil(len / (grid.Cell() - 2 * tol))) + 1;
        for (int s = 0; s <= steps; ++s) {
          const double u = static_cast<double>(s) / steps;
          const JPoint3d at(pa.x + u * d.x, pa.y + u * d.y, pa.z + u * d.z);
          grid.Around(at, [&](int v) {
            if (v == a || v == b || stamp[static_cast<std::size_t>(v)] == visit) return;
            stamp[static_cast<std::size_t>(v)] = visit;
            const V3 pv = Of(m.points[static_cast<std::size_t>(v)]);
            const double t = Dot(Sub(pv, pa), d) / (len * len);
            if (t * len <= tol || (1 - t) * len <= tol) return;
            const V3 foot{pa.x + t * d.x, pa.y + t * d.y, pa.z + t * d.z};
            if (Len(Sub(pv, foot)) < tol) along.push_back({t, v});
          });
        }
        std::sort(along.begin(), along.end());
        for (const auto& [t, v] : along) next.push_back(v);
        inserted = inserted || !along.empty();
      }
      if (next.size() != p.size()) changed.push_back(at);
      p.swap(next);
      if (next.size() != p.size()) before.push_back(std::move(next));
    }
    if (!inserted) return;
    // The split polygons' old edges out of the count, their new ones in; their corners
    // are where the next round looks.
    touched.assign(m.points.size(), 0);
    for (int v : ends) touched[static_cast<std::size_t>(v)] = 1;
    for (std::size_t k = 0; k < changed.size(); ++k) {
      const std::vector<int>& old = before[k];
      const std::vector<int>& now = m.polygons[changed[k]];
      for (std::size_t i = 0; i < old.size(); ++i) count.Add(old[i], old[(i + 1) % old.size()], -1);
      for (std::size_t i = 0; i < now.size(); ++i) {
        count.Add(now[i], now[(i + 1) % now.size()], 1);
        touched[static_cast<std::size_t>(now[i])] = 1;
      }
    }
  }
}

}  // namespace

void SplitEdgesAtVertices(Mesh& m, double tol) { SplitEdges(m, tol, nullptr); }

std::vector<std::array<int, 3>> Triangulate(Mesh& m, double tol) {
  std::vector<std::array<int, 3>> tris;
  auto P = [&m](int i) { return Of(m.points[static_cast<std::size_t>(i)]); };
  for (const auto& poly : m.polygons) {
    if (poly.size() == 3) {
      tris.push_back({poly[0], poly[1], poly[2]});
      continue;
    }
    V3 n = Normal(m, poly);
    const double nl = Len(n);
    if (nl == 0) continue;
    n = {n.x / nl, n.y / nl, n.z / nl};
    // Signed twice-area of a, b, c about the polygon's normal.
    auto turn = [&](int a, int b, int c) { return Dot(Cross(Sub(P(b), P(a)), Sub(P(c), P(b))), n); };
    std::vector<int> p = poly;
    std::size_t start = 0;
    while (p.size() > 3) {
      const std::size_t k = p.size();
      std::size_t ear = k;
      for (std::size_t s = 0; s < k && ear == k; ++s) {
        const std::size_t i = (start + s) % k;
        const int a = p[(i + k - 1) % k], b = p[i], c = p[(i + 1) % k];
        const double ac = Len(Sub(P(c), P(a)));
        // A real corner: b stands clear of the line a-c.
        if (!(turn(a, b, c) > tol * ac)) continue;
        // No other corner in the ear or on its new edge, or that corner would be left
        // in the middle of an edge.
        bool clear = true;
        for (std::size_t j = 0; j < k && clear; ++j) {
          const int v = p[j];
          if (v == a || v == b || v == c) continue;
          const double eps = -tol;
          if (turn(a, b, v) / std::max(Len(Sub(P(b), P(a))), 1e-300) >= eps &&
              turn(b, c, v) / std::max(Len(Sub(P(c), P(b))), 1e-300) >= eps &&
              turn(c, a, v) / std::max(ac, 1e-300) >= eps)
            clear = false;
        }
        if (clear) ear = i;
      }
      if (ear == k) break;
      tris.push_back({p[(ear + k - 1) % k], p[ear], p[(ear + 1) % k]});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(ear));
      start = ear % p.size();
    }
    // What is left keeps its triangle even when thin: its corners lie on the
    // polygon's edges, which the neighbours share, and dropping it would open them.
    if (p.size() == 3) {
      tris.push_back({p[0], p[1], p[2]});
      continue;
    }
    // No clean ear (every corner has others on its lines): a fan from an inner point.
    V3 c{0, 0, 0};
    for (int v : p) {
      const V3 q = P(v);
      c = {c.x + q.x, c.y + q.y, c.z + q.z};
    }
    const double inv = 1.0 / static_cast<double>(p.size());
    m.points.emplace_back(c.x * inv, c.y * inv, c.z * inv);
    const int ci = static_cast<int>(m.points.size() - 1);
    for (std::size_t i = 0; i < p.size(); ++i) tris.push_back({ci, p[i], p[(i + 1) % p.size()]});
  }

  // A triangle and its reverse on the same corners enclose nothing. Triangles on the
  // same corners are found by sorting their corner sets; within a set, each pairs off
  // with the first earlier one still unpaired that runs the other way.
  auto canon = [](std::array<int, 3> t) {
    const int r = static_cast<int>(std::min_element(t.begin(), t.end()) - t.begin());
    std::rotate(t.begin(), t.begin() + r, t.end());
    return t;
  };
  std::vector<std::pair<std::array<int, 3>, std::size_t>> bySet;
  bySet.reserve(tris.size());
  for (std::size_t i = 0; i < tris.size(); ++i) {
    std::array<int, 3> t = tris[i];
    std::sort(t.begin(), t.end());
    bySet.emplace_back(t, i);
  }
  std::sort(bySet.begin(), bySet.end());
  std::vector<char> gone(tris.size(), 0);
  std::vector<std::size_t> list;
  for (std::size_t g = 0; g < bySet.size();) {
    std::size_t e = g + 1;
    while (e < bySet.size() && bySet[e].first == bySet[g].first) ++e;
    list.clear();
    for (std::size_t k = g; k < e && e - g > 1; ++k) {
      const std::size_t i = bySet[k].second;
      const auto ci = canon(tris[i]);
      bool paired = false;
      for (std::size_t j : list) {
        if (gone[j]) continue;
        const auto cj = canon(tris[j]);
        if (cj[0] == ci[0] && cj[1] == ci[2] && cj[2] == ci[1]) {
          gone[i] = gone[j] = 1;
          paired = true;
          break;
        }
      }
      if (!paired) list.push_back(i);
    }
    g = e;
  }
  std::vector<std::array<int, 3>> kept;
  kept.reserve(tris.size());
  for (std::size_t i = 0; i < tris.size(); ++i)
    if (!gone[i]) kept.push_back(tris[i]);
  return kept;
}

namespace {

bool MergeCorners(Mesh& m, const std::vector<std::array<int, 3>>& tris, double tol, const EdgeTally* rest) {
  std::vector<std::vector<int>> polys;
  polys.reserve(tris.size());
  for (const auto& t : tris) polys.push_back({t[0], t[1], t[2]});
  const auto count = DirectedEdges(polys);
  std::vector<int> ends;
  std::vector<char> isEnd(m.points.size(), 0);
  count.ForEach([&](std::uint64_t key, int n) {
    const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
    if (rest) n += rest->Of(a, b);
    const int back = CountOf(count, b, a) + (rest ? rest->Of(b, a) : 0);
    // A pinch (an edge met more than once either way) is as open as an unmatched one:
    // it is where pieces of one plane overlap facing opposite ways.
    if (n == 1 && back == 1) return;
    for (int v : {a, b})
      if (!isEnd[static_cast<std::size_t>(v)]) {
        isEnd[static_cast<std::size_t>(v)] = 1;
        ends.push_back(v);
      }
  });
  // Union of the ends within tol, each group led by its smallest index.
  std::vector<int> lead(m.points.size());
  for (std::size_t i = 0; i < lead.size(); ++i) lead[i] = static_cast<int>(i);
  auto find = [&lead](int v) {
    while (lead[static_cast<std::size_t>(v)] != v) v = lead[static_cast<std::size_t>(v)] = lead[static_cast<std::size_t>(lead[static_cast<std::size_t>(v)])];
    return v;
  };
  Grid grid(m.points, tol);
  for (int v : ends) grid.Add(m.points[static_cast<std::size_t>(v)], v);
  bool moved = false;
  for (int v : ends) {
    const JPoint3d& p = m.points[static_cast<std::size_t>(v)];
    grid.Near(grid.Key(p), [&](int w) {
      if (w == v || Len(Sub(Of(p), Of(m.points[static_cast<std::size_t>(w)]))) >= tol) return;
      const int a = find(v), b = find(w);
      if (a == b) return;
      lead[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
      moved = true;
    });
  }
  if (!moved) return false;
  m.polygons.clear();
  for (const auto& t : tris) {
    std::vector<int> p{find(t[0]), find(t[1]), find(t[2])};
    if (p[0] == p[1] || p[1] == p[2] || p[2] == p[0]) continue;
    m.polygons.push_back(std::move(p));
  }
  return true;
}

}  // namespace

bool MergeOpenCorners(Mesh& m, const std::vector<std::array<int, 3>>& tris, double tol) {
  return MergeCorners(m, tris, tol, nullptr);
}

namespace {

// The open edges counted without a table of every edge: each corner's outgoing edges
// side by side and sorted, an edge's way back found among its far corner's few.
template <class Each>
std::size_t OpenCountByCorner(Each&& each) {
  int top = -1;
  std::size_t edges = 0;
  each([&](int a, int) {
    top = std::max(top, a);
    ++edges;
  });
  if (top < 0) return 0;
  std::vector<int> start(static_cast<std::size_t>(top) + 2, 0);
  each([&](int a, int) { ++start[static_cast<std::size_t>(a) + 1]; });
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<int> to(edges);
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    each([&](int a, int b) { to[static_cast<std::size_t>(fill[static_cast<std::size_t>(a)]++)] = b; });
  }
  const auto begin = [&](int a) { return to.begin() + start[static_cast<std::size_t>(a)]; };
  const auto end = [&](int a) { return to.begin() + start[static_cast<std::size_t>(a) + 1]; };
  for (int a = 0; a <= top; ++a) std::sort(begin(a), end(a));
  std::size_t open = 0;
  for (int a = 0; a <= top; ++a)
    for (auto i = begin(a); i != end(a);) {
      const int b = *i;
      auto j = i;
      while (j != end(a) && *j == b) ++j;
      const auto n = j - i;
      // An edge met more than once either way is a pinch, not a surface.
      bool single = n == 1;
      if (single) {
        if (b > top) {
          single = false;
        } else {
          const auto back = std::equal_range(begin(b), end(b), a);
          single = back.second - back.first == 1;
        }
      }
      if (!single) open += static_cast<std::size_t>(n);
      i = j;
    }
  return open;
}

}  // namespace

std::size_t OpenEdges(const std::vector<std::array<int, 3>>& tris) {
  return OpenCountByCorner([&](auto&& edge) {
    for (const auto& t : tris)
      for (std::size_t i = 0; i < 3; ++i) edge(t[i], t[(i + 1) % 3]);
  });
}

std::size_t OpenEdges(const std::vector<std::vector<int>>& polygons) {
  return OpenCountByCorner([&](auto&& edge) {
    for (const auto& p : polygons)
      for (std::size_t i = 0; i < p.size(); ++i) edge(p[i], p[(i + 1) % p.size()]);
  });
}

std::size_t CloseCracks(Mesh& m, std::vector<std::array<int, 3>>& tris, double tol, double from, double to) {
  // Mostly nothing is open: telling so needs no table of every edge.
  if (OpenEdges(tris) == 0) return 0;
  EdgeTally count(tris);
  auto addEdges = [&count](const std::array<int, 3>& t, int by) {
    for (std::size_t i = 0; i < 3; ++i) count.Add(t[i], t[(i + 1) % 3], by);
  };
  auto isOpen = [&count](std::uint64_t key) {
    const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
    const int n = count.Of(a, b);
    return n > 0 && (n != 1 || count.Of(b, a) != 1);
  };
  // The edges that may be open: only those of triangles taken out or put in change.
  std::vector<std::uint64_t> maybe;
  count.ForEachFirst([&](int a, int b) {
    if (isOpen(EdgeKey(a, b))) maybe.push_back(EdgeKey(a, b));
  });
  auto openCount = [&] {
    std::sort(maybe.begin(), maybe.end());
    maybe.erase(std::unique(maybe.begin(), maybe.end()), maybe.end());
    std::size_t open = 0, kept = 0;
    for (const std::uint64_t key : maybe)
      if (isOpen(key)) {
        open += static_cast<std::size_t>(count.Of(static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu)));
        maybe[kept++] = key;
      }
    maybe.resize(kept);
    return open;
  };
  // Takes out the triangles at a corner of an open edge (every triangle whose edges can
  // change), lets work turn them into new ones against the counts of the rest, and
  // puts those in.
  auto atCracks = [&](auto&& work) {
    std::vector<char> isEnd(m.points.size(), 0);
    for (const std::uint64_t key : maybe) {
      isEnd[static_cast<std::size_t>(key >> 32)] = 1;
      isEnd[static_cast<std::size_t>(key & 0xffffffffu)] = 1;
    }
    std::vector<std::array<int, 3>> near;
    std::size_t kept = 0;
    for (const auto& t : tris) {
      if (isEnd[static_cast<std::size_t>(t[0])] || isEnd[static_cast<std::size_t>(t[1])] ||
          isEnd[static_cast<std::size_t>(t[2])]) {
        near.push_back(t);
        continue;
      }
      tris[kept++] = t;
    }
    tris.resize(kept);
    auto note = [&](const std::array<int, 3>& t) {
      for (std::size_t i = 0; i < 3; ++i) {
        const int a = t[i], b = t[(i + 1) % 3];
        maybe.push_back(EdgeKey(a, b));
        maybe.push_back(EdgeKey(b, a));
      }
    };
    for (const auto& t : near) {
      addEdges(t, -1);
      note(t);
    }
    Mesh part;
    part.points.swap(m.points);
    const std::vector<std::array<int, 3>> made = work(part, near);
    part.points.swap(m.points);
    for (const auto& t : made) {
      addEdges(t, 1);
      note(t);
      tris.push_back(t);
    }
    return openCount();
  };
  auto split = [&](double reach) {
    return atCracks([&](Mesh& part, const std::vector<std::array<int, 3>>& near) {
      for (const auto& t : near) part.polygons.push_back({t[0], t[1], t[2]});
      SplitEdges(part, reach, &count);
      return Triangulate(part, tol);
    });
  };
  std::size_t open = openCount();
  // A small piece can go missing whole and leave a hole of three open edges with
  // width; splitting and merging its corners would only tear the faces round it.
  // Within the widest reach the missing piece is the triangle on those corners.
  if (open > 0) {
    std::unordered_multimap<int, int> out;
    for (const std::uint64_t key : maybe) {
      const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
      if (count.Of(a, b) == 1 && count.Of(b, a) == 0) out.emplace(a, b);
    }
    auto isOut = [&out](int a, int b) {
      const auto [lo, hi] = out.equal_range(a);
      for (auto it = lo; it != hi; ++it)
        if (it->second == b) return true;
      return false;
    };
    std::vector<std::array<int, 3>> holes;
    for (const auto& [a, b] : out) {
      const auto [lo, hi] = out.equal_range(b);
      for (auto it = lo; it != hi; ++it) {
        const int c = it->second;
        if (c != a && a < b && a < c && isOut(c, a)) holes.push_back({a, b, c});
      }
    }
    std::sort(holes.begin(), holes.end());  // the same triangles in the same order on every run
    bool filled = false;
    for (const auto& [a, b, c] : holes) {
      const V3 pa = Of(m.points[static_cast<std::size_t>(a)]), pb = Of(m.points[static_cast<std::size_t>(b)]),
               pc = Of(m.points[static_cast<std::size_t>(c)]);
      const double longest = std::max({Len(Sub(pb, pa)), Len(Sub(pc, pb)), Len(Sub(pa, pc))});
      // A crack with no width is the splitting's to close.
      if (longest > to || Len(Cross(Sub(pb, pa), Sub(pc, pa))) <= tol * longest) continue;
      const std::array<int, 3> t{a, c, b};
      addEdges(t, 1);
      tris.push_back(t);
      filled = true;
    }
    if (filled) open = openCount();
  }
  for (double reach = from; open > 0 && reach <= to; reach *= 4) {
    open = split(reach);
    if (open == 0) break;
    bool moved = false;
    open = atCracks([&](Mesh& part, const std::vector<std::array<int, 3>>& near) {
      moved = MergeCorners(part, near, reach, &count);
      if (!moved) return near;
      // Merged corners can leave a triangle and its reverse.
      return Triangulate(part, tol);
    });
    if (moved) open = split(reach);
  }
  return open;
}

double Volume(const Mesh& m) {
  double v = 0;
  for (const auto& p : m.polygons) {
    const V3 a = Of(m.points[static_cast<std::size_t>(p[0])]);
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
      v += Dot(a, Cross(Of(m.points[static_cast<std::size_t>(p[i])]), Of(m.points[static_cast<std::size_t>(p[i + 1])])));
  }
  return v / 6;
}

double Area(const Mesh& m) {
  double a = 0;
  for (const auto& p : m.polygons) a += Len(Normal(m, p)) / 2;
  return a;
}

namespace {

// MergeCoplanar over the triangles given; from, when given, receives for each triangle
// of the result the position of the given triangle it stands for (a remade group's at
// its first member's).
std::size_t MergeCoplanarOn(const Mesh& m, std::vector<std::array<int, 3>>& tris, const std::vector<char>& fixed,
                            double tol, std::vector<int>* from) {
  const std::size_t nt = tris.size();
  if (from) {
    from->resize(nt);
    for (std::size_t t = 0; t < nt; ++t) (*from)[t] = static_cast<int>(t);
  }
  if (nt < 2) return 0;
  std::vector<int> outFrom;
  auto P = [&m](int i) { return Of(m.points[static_cast<std::size_t>(i)]); };
  // The triangle on each directed edge; an edge met twice has no one neighbour.
  EdgeCount onEdge(3 * nt);
  for (std::size_t t = 0; t < nt; ++t)
    for (std::size_t i = 0; i < 3; ++i) {
      bool added = false;
      int& v = onEdge.Get(EdgeKey(tris[t][i], tris[t][(i + 1) % 3]), static_cast<int>(t), &added);
      if (!added) v = -1;
    }
  auto across = [&](int a, int b) {
    const int* v = onEdge.Find(EdgeKey(b, a));
    return v ? *v : -1;
  };
  std::vector<V3> cross(nt);
  std::vector<double> area(nt);
  for (std::size_t t = 0; t < nt; ++t) {
    const V3 a = P(tris[t][0]);
    cross[t] = Cross(Sub(P(tris[t][1]), a), Sub(P(tris[t][2]), a));
    area[t] = Len(cross[t]);
  }
  // Groups grown from the largest triangles, whose planes are the best known; a
  // neighbour joins when all its corners lie in the seed's plane (a sliver folded over
  // by the cuts too, so that it goes with the rest).
  std::vector<int> order(nt);
  for (std::size_t t = 0; t < nt; ++t) order[t] = static_cast<int>(t);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return area[static_cast<std::size_t>(x)] > area[static_cast<std::size_t>(y)]; });
  std::vector<int> group(nt, -1);
  // Corners of the group being grown: a triangle joins only where it keeps the group
  // one disk (no hole around another group's triangles, no two parts touching at a
  // corner), so that its outline is one simple loop.
  std::vector<int> stamp(m.points.size(), -1);
  std::vector<std::vector<int>> members;
  std::vector<V3> normal;
  std::vector<int> stack;
  for (const int seed : order) {
    if (group[static_cast<std::size_t>(seed)] >= 0) continue;
    const int g = static_cast<int>(members.size());
    members.emplace_back();
    group[static_cast<std::size_t>(seed)] = g;
    const double len = area[static_cast<std::size_t>(seed)];
    V3 n = len > 0 ? V3{cross[static_cast<std::size_t>(seed)].x / len, cross[static_cast<std::size_t>(seed)].y / len,
                        cross[static_cast<std::size_t>(seed)].z / len}
                   : V3{0, 0, 0};
    normal.push_back(n);
    const double d = Dot(n, P(tris[static_cast<std::size_t>(seed)][0]));
    stack.assign(1, seed);
    for (int k : tris[static_cast<std::size_t>(seed)]) stamp[static_cast<std::size_t>(k)] = g;
    while (!stack.empty()) {
      const int t = stack.back();
      stack.pop_back();
      members[static_cast<std::size_t>(g)].push_back(t);
      if (len <= 0) continue;
      for (std::size_t i = 0; i < 3; ++i) {
        const int u = across(tris[static_cast<std::size_t>(t)][i], tris[static_cast<std::size_t>(t)][(i + 1) % 3]);
        if (u < 0 || group[static_cast<std::size_t>(u)] >= 0) continue;
        const auto& c = tris[static_cast<std::size_t>(u)];
        bool flat = true;
        for (int k : c) flat = flat && std::fabs(Dot(n, P(k)) - d) <= tol;
        if (!flat) continue;
        // A triangle of some size must face the seed's way too, or a finely cut curved
        // surface would go flat; a sliver's facing says little.
        const double au = area[static_cast<std::size_t>(u)];
        double longest = 0;
        for (std::size_t j = 0; j < 3; ++j) longest = std::max(longest, Len(Sub(P(c[(j + 1) % 3]), P(c[j]))));
        if (au > 64 * tol * longest && Dot(cross[static_cast<std::size_t>(u)], n) < (1 - 1e-4) * au) continue;
        int shared = 0, inGroup = 0;
        for (std::size_t j = 0; j < 3; ++j) {
          const int w = across(c[j], c[(j + 1) % 3]);
          shared += w >= 0 && group[static_cast<std::size_t>(w)] == g;
          inGroup += stamp[static_cast<std::size_t>(c[j])] == g;
        }
        // One edge shared and its far corner new, or a notch filled.
        if (inGroup == 3 && shared < 2) continue;
        group[static_cast<std::size_t>(u)] = g;
        for (int k : c) stamp[static_cast<std::size_t>(k)] = g;
        stack.push_back(u);
      }
    }
  }
  const std::size_t ng = members.size();
  // Groups worth remaking: more than one triangle, and a corner that cutting made.
  std::vector<char> remake(ng, 0);
  for (std::size_t g = 0; g < ng; ++g) {
    if (members[g].size() < 2) continue;
    for (const int t : members[g])
      for (int k : tris[static_cast<std::size_t>(t)])
        if (!fixed[static_cast<std::size_t>(k)]) remake[g] = 1;
  }
  // Each group's outline as successor links: next corner along it, one per corner, or
  // the group is pinched and stays.
  std::vector<std::unordered_map<int, int>> next(ng), prev(ng);
  for (std::size_t g = 0; g < ng; ++g) {
    if (!remake[g]) continue;
    for (const int t : members[g])
      for (std::size_t i = 0; i < 3; ++i) {
        const int a = tris[static_cast<std::size_t>(t)][i], b = tris[static_cast<std::size_t>(t)][(i + 1) % 3];
        const int u = across(a, b);
        if (u >= 0 && group[static_cast<std::size_t>(u)] == static_cast<int>(g)) continue;
        if (u < 0 || !next[g].emplace(a, b).second || !prev[g].emplace(b, a).second) remake[g] = 0;
      }
  }
  // The groups at each corner: up to two, or many.
  const std::size_t nv = m.points.size();
  std::vector<std::array<int, 2>> at(nv, {-1, -1});
  std::vector<char> many(nv, 0);
  for (std::size_t t = 0; t < nt; ++t)
    for (int k : tris[t]) {
      auto& s = at[static_cast<std::size_t>(k)];
      const int g = group[t];
      if (s[0] == g || s[1] == g) continue;
      if (s[0] < 0)
        s[0] = g;
      else if (s[1] < 0)
        s[1] = g;
      else
        many[static_cast<std::size_t>(k)] = 1;
    }
  // Corners in line within the plane's reach.
  auto nearSegment = [&](int v, int a, int b) {
    const V3 ab = Sub(P(b), P(a)), av = Sub(P(v), P(a));
    const double l2 = Dot(ab, ab);
    if (!(l2 > 0)) return false;
    const double s = Dot(av, ab) / l2, l = std::sqrt(l2);
    return s > 0 && s < 1 && Len(Cross(ab, av)) / l <= tol;
  };
  std::vector<char> keep(nv, 0);  // corners found needed on a straight stretch
  std::vector<std::vector<std::array<int, 3>>> made(ng);
  std::vector<std::array<int, 3>> out;
  for (int attempt = 0; attempt < 8; ++attempt) {
  for (int round = 0; round < 16; ++round) {
    // A corner goes when every group at it is remade and it is inside one group, or
    // on a straight stretch of the outline two groups share.
    std::vector<char> gone(nv, 0);
    for (std::size_t v = 0; v < nv; ++v) {
      const auto& s = at[v];
      if (keep[v] || many[v] || s[0] < 0 || !remake[static_cast<std::size_t>(s[0])]) continue;
      const int vi = static_cast<int>(v);
      if (s[1] < 0) {
        gone[v] = !next[static_cast<std::size_t>(s[0])].count(vi);
        continue;
      }
      if (!remake[static_cast<std::size_t>(s[1])]) continue;
      const auto& nA = next[static_cast<std::size_t>(s[0])];
      const auto& pA = prev[static_cast<std::size_t>(s[0])];
      const auto& nB = next[static_cast<std::size_t>(s[1])];
      const auto& pB = prev[static_cast<std::size_t>(s[1])];
      const auto a = pA.find(vi), b = nA.find(vi), c = pB.find(vi), e = nB.find(vi);
      if (a == pA.end() || b == nA.end() || c == pB.end() || e == nB.end()) continue;
      if (a->second != e->second || b->second != c->second) continue;
      gone[v] = nearSegment(vi, a->second, b->second);
    }
    // Every group is tried each round; a round that changed what goes is made again.
    bool again = false;
    for (std::size_t g = 0; g < ng; ++g) {
      made[g].clear();
      if (!remake[g]) continue;
      bool redo = false;
      // The outline's loops with the remaining corners.
      std::vector<std::vector<int>> loops;
      // Where corners left the outline: with these the new triangles close up against
      // the old ones.
      std::vector<std::array<int, 3>> gaps;
      std::unordered_map<int, char> seen;
      for (const auto& [start, unused] : next[g]) {
        (void)unused;
        if (seen.count(start)) continue;
        std::vector<int> loop, all;
        int v = start;
        do {
          seen[v] = 1;
          all.push_back(v);
          if (!gone[static_cast<std::size_t>(v)]) loop.push_back(v);
          v = next[g].at(v);
        } while (v != start && all.size() <= next[g].size());
        loops.push_back(std::move(loop));
        // Corners dropped from a straight stretch must still lie on what replaces it.
        const std::size_t k = all.size();
        std::size_t first = 0;
        while (first < k && gone[static_cast<std::size_t>(all[first])]) ++first;
        if (first == k) {
          remake[g] = 0;
          redo = true;
          break;
        }
        for (std::size_t i = 1; i <= k; ++i) {
          const int w = all[(first + i) % k];
          if (!gone[static_cast<std::size_t>(w)]) continue;
          std::size_t lo = first + i - 1, hi = first + i + 1;
          while (gone[static_cast<std::size_t>(all[lo % k])]) --lo;
          while (gone[static_cast<std::size_t>(all[hi % k])]) ++hi;
          gaps.push_back({all[lo % k], w, all[(first + i + 1) % k]});
          if (!nearSegment(w, all[lo % k], all[hi % k])) {
            keep[static_cast<std::size_t>(w)] = 1;
            redo = true;
          }
        }
      }
      if (redo) {
        again = true;
        continue;
      }
      // Holes are left as they are.
      if (loops.size() != 1 || loops[0].size() < 3) {
        remake[g] = 0;
        again = true;
        continue;
      }
      const std::vector<int>& loop = loops[0];
      // The outline in the group's plane, counter-clockwise about its normal.
      const V3 n = normal[g];
      V3 u = std::fabs(n.x) < 0.6 ? V3{1, 0, 0} : V3{0, 1, 0};
      u = Sub(u, V3{n.x * Dot(u, n), n.y * Dot(u, n), n.z * Dot(u, n)});
      const double ul = Len(u);
      u = {u.x / ul, u.y / ul, u.z / ul};
      const V3 w = Cross(n, u);
      const V3 o = P(loop[0]);
      JPoint3dArray plan;
      std::unordered_map<std::uint64_t, int> back;
      auto bits = [](double x, double y) {
        std::uint64_t a, b;
        std::memcpy(&a, &x, 8);
        std::memcpy(&b, &y, 8);
        return a * 0x9E3779B97F4A7C15ull ^ b;
      };
      bool unique = true;
      for (const int v : loop) {
        const V3 q = Sub(P(v), o);
        const double x = Dot(q, u), y = Dot(q, w);
        plan.Add(JPoint3d(x, y, 0));
        unique = back.emplace(bits(x, y), v).second && unique;
      }
      JPoint3dArray cut;
      bool ok = unique && CGeometry3D::TriangleProcessXY(plan, cut) &&
                cut.GetSize() == 3 * (static_cast<int>(loop.size()) - 2);
      for (int i = 0; ok && i + 2 < cut.GetSize(); i += 3) {
        std::array<int, 3> t{};
        for (int k = 0; k < 3 && ok; ++k) {
          const auto f = back.find(bits(cut[i + k].x, cut[i + k].y));
          ok = f != back.end();
          if (ok) t[static_cast<std::size_t>(k)] = f->second;
        }
        if (ok) made[g].push_back(t);
      }
      // What the group encloses with its old triangles must stay: a finely cut curved
      // surface whose slivers lie in a seed's plane keeps its shape.
      if (ok) {
        double moved = 0, size = 0;
        auto vol = [&](const std::array<int, 3>& t) {
          const V3 a = Sub(P(t[0]), o), b = Sub(P(t[1]), o), c = Sub(P(t[2]), o);
          return Dot(a, Cross(b, c));
        };
        for (const int t : members[g]) {
          moved -= vol(tris[static_cast<std::size_t>(t)]);
          size += area[static_cast<std::size_t>(t)];
        }
        for (const auto& t : made[g]) moved += vol(t);
        for (const auto& t : gaps) moved += vol(t);
        // Both twice and six times over: a volume over an area is a height, which may
        // be a twentieth of the plane's reach on the mean (a cut corner a weld off a
        // face, flattened, moves no more).
        ok = std::fabs(moved) / 3 <= 1e-1 * tol * size;
      }
      if (!ok) {
        remake[g] = 0;
        again = true;
      }
    }
    if (!again) break;
    if (round == 15) std::fill(remake.begin(), remake.end(), 0);
  }
  out.clear();
  out.reserve(nt);
  outFrom.clear();
  std::vector<char> done(ng, 0);
  for (std::size_t t = 0; t < nt; ++t) {
    const auto g = static_cast<std::size_t>(group[t]);
    if (!remake[g]) {
      out.push_back(tris[t]);
      outFrom.push_back(static_cast<int>(t));
      continue;
    }
    if (done[g]) continue;
    done[g] = 1;
    out.insert(out.end(), made[g].begin(), made[g].end());
    outFrom.insert(outFrom.end(), made[g].size(), static_cast<int>(t));
  }
  // Two remade groups that wrap round each other can both cut along one diagonal:
  // those that meet at an edge left unmatched keep their triangles, and the rest
  // are made again.
  // Only the new triangles' edges can be unmatched: an untouched triangle keeps its
  // neighbours, or meets a remade group along its outline, which the new triangles hold.
  std::size_t fresh = 0;
  for (std::size_t g = 0; g < ng; ++g)
    if (remake[g]) fresh += made[g].size();
  EdgeCount count(3 * fresh + 1);
  for (std::size_t g = 0; g < ng; ++g)
    if (remake[g])
      for (const auto& t : made[g])
        for (std::size_t i = 0; i < 3; ++i) ++count.Get(EdgeKey(t[i], t[(i + 1) % 3]), 0);
  auto untouched = [&](int a, int b) {
    const int* t = onEdge.Find(EdgeKey(a, b));
    return t && *t >= 0 && !remake[static_cast<std::size_t>(group[static_cast<std::size_t>(*t)])] ? 1 : 0;
  };
  std::vector<char> atOpen(nv, 0);
  bool open = false;
  count.ForEach([&](std::uint64_t key, int c) {
    const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
    if (c != 1 || untouched(a, b) || CountOf(count, b, a) + untouched(b, a) != 1) {
      atOpen[static_cast<std::size_t>(a)] = atOpen[static_cast<std::size_t>(b)] = 1;
      open = true;
    }
  });
  if (!open) break;
  for (std::size_t g = 0; g < ng; ++g)
    for (const auto& t : made[g])
      for (int k : t)
        if (atOpen[static_cast<std::size_t>(k)]) remake[g] = 0;
  if (attempt == 7) {
    out = tris;
    outFrom.resize(nt);
    for (std::size_t t = 0; t < nt; ++t) outFrom[t] = static_cast<int>(t);
    break;
  }
  }
  const std::size_t fewer = nt - out.size();
  tris.swap(out);
  if (from) from->swap(outFrom);
  return fewer;
}

}  // namespace

std::size_t MergeCoplanar(const Mesh& m, std::vector<std::array<int, 3>>& tris, const std::vector<char>& fixed,
                          double tol) {
  const std::size_t nt = tris.size();
  if (nt < 2) return 0;
  auto P = [&m](int i) { return Of(m.points[static_cast<std::size_t>(i)]); };
  // Only a group holding a corner that cutting made is remade, and a group grows only
  // across edges where two triangles lie within tol of one plane. So the triangles that
  // can change are those reached from such a corner's triangles across edges where the
  // two could lie in one plane (a wider test than the growing's); everything else keeps
  // its triangles and its place. The work is done on those and on every triangle that
  // shares a corner with them (which tell the groups at each corner and the triangles
  // across each edge), in their order, and the rest is left as it stands.
  const std::size_t nv = m.points.size();
  std::vector<int> starFirst(nv + 1, 0), star(3 * nt);
  for (const auto& t : tris)
    for (int k : t) ++starFirst[static_cast<std::size_t>(k) + 1];
  for (std::size_t v = 0; v < nv; ++v) starFirst[v + 1] += starFirst[v];
  {
    std::vector<int> fill(starFirst.begin(), starFirst.end() - 1);
    for (std::size_t t = 0; t < nt; ++t)
      for (int k : tris[t]) star[static_cast<std::size_t>(fill[static_cast<std::size_t>(k)]++)] = static_cast<int>(t);
  }
  std::vector<char> active(nt, 0);
  std::vector<int> work;
  for (std::size_t t = 0; t < nt; ++t)
    for (int k : tris[t])
      if (!fixed[static_cast<std::size_t>(k)] && !active[t]) {
        active[t] = 1;
        work.push_back(static_cast<int>(t));
      }
  if (work.empty()) return 0;
  auto area2 = [&](V3 a, V3 b, V3 c) { return Len(Cross(Sub(b, a), Sub(c, a))); };
  // Four corners within tol of one plane lie in a slab 2 tol wide, and a tetrahedron in
  // such a slab has at most the slab's width times its shadow on it, which is at most
  // half the sum of its faces: six times its volume is the determinant below.
  auto couldShare = [&](int a, int b, int c, int z) {
    const V3 pa = P(a), pb = P(b), pc = P(c), pz = P(z);
    const V3 ab = Sub(pb, pa), ac = Sub(pc, pa), az = Sub(pz, pa);
    const double det = std::fabs(Dot(ab, Cross(ac, az)));
    const double faces = area2(pa, pb, pc) + area2(pa, pb, pz) + area2(pa, pc, pz) + area2(pb, pc, pz);
    return det <= 6 * (2.1 * tol) * (faces / 4) + 1e-9 * Len(ab) * Len(ac) * Len(az);
  };
  while (!work.empty()) {
    const int t = work.back();
    work.pop_back();
    const auto& c = tris[static_cast<std::size_t>(t)];
    for (std::size_t i = 0; i < 3; ++i) {
      const int a = c[i], b = c[(i + 1) % 3], w = c[(i + 2) % 3];
      for (int k = starFirst[static_cast<std::size_t>(a)]; k < starFirst[static_cast<std::size_t>(a) + 1]; ++k) {
        const int u = star[static_cast<std::size_t>(k)];
        if (active[static_cast<std::size_t>(u)]) continue;
        const auto& d = tris[static_cast<std::size_t>(u)];
        if (d[0] != b && d[1] != b && d[2] != b) continue;
        const int z = d[0] != a && d[0] != b ? d[0] : d[1] != a && d[1] != b ? d[1] : d[2];
        if (!couldShare(a, b, w, z)) continue;
        active[static_cast<std::size_t>(u)] = 1;
        work.push_back(u);
      }
    }
  }
  // The part worked on, in order.
  std::vector<char> inPart(nt, 0);
  for (std::size_t t = 0; t < nt; ++t) {
    if (!active[t]) continue;
    for (int k : tris[t])
      for (int j = starFirst[static_cast<std::size_t>(k)]; j < starFirst[static_cast<std::size_t>(k) + 1]; ++j)
        inPart[static_cast<std::size_t>(star[static_cast<std::size_t>(j)])] = 1;
  }
  std::vector<int> partOf;
  std::vector<std::array<int, 3>> part;
  for (std::size_t t = 0; t < nt; ++t)
    if (inPart[t]) {
      partOf.push_back(static_cast<int>(t));
      part.push_back(tris[t]);
    }
  star = std::vector<int>();
  starFirst = std::vector<int>();
  std::vector<int> from;
  const std::size_t fewer = MergeCoplanarOn(m, part, fixed, tol, &from);
  if (fewer == 0 && part.size() == partOf.size()) {
    bool same = true;
    for (std::size_t i = 0; i < from.size() && same; ++i) same = from[i] == static_cast<int>(i);
    if (same) {
      for (std::size_t i = 0; i < part.size(); ++i) tris[static_cast<std::size_t>(partOf[i])] = part[i];
      return 0;
    }
  }
  std::vector<std::array<int, 3>> out;
  out.reserve(nt);
  std::size_t next = 0;
  for (std::size_t t = 0, p = 0; t < nt; ++t) {
    if (!inPart[t]) {
      out.push_back(tris[t]);
      continue;
    }
    while (next < part.size() && from[next] == static_cast<int>(p)) out.push_back(part[next++]);
    ++p;
  }
  tris.swap(out);
  return nt - tris.size();
}

}  // namespace meshseal
