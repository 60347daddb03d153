#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "../../solids/src/bsp/MeshSeal.h"

namespace {

// Site coordinates: the corners sit far from the origin.
const JPoint3d kSite(512345.25, 4012345.5, 210.0);

JPoint3d At(double x, double y, double z) { return JPoint3d(kSite.x + x, kSite.y + y, kSite.z + z); }

// Volume about the site point, so that the far coordinates cost no digits.
double VolumeNearSite(const meshseal::Mesh& m, const std::vector<std::array<int, 3>>& tris) {
  double v = 0;
  for (const auto& t : tris) {
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      const JPoint3d& q = m.points[static_cast<std::size_t>(t[static_cast<std::size_t>(k)])];
      p[k][0] = q.x - kSite.x;
      p[k][1] = q.y - kSite.y;
      p[k][2] = q.z - kSite.z;
    }
    v += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
         p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
  }
  return v / 6;
}

}  // namespace

// A corner met again bit for bit becomes the point it became the first time, even
// where a point added since lies nearer to it.
TEST(MeshSeal, EqualCornersWeldToOnePoint) {
  const double tol = 1e-3;
  const JPoint3d q = At(0, 0, 0), p = At(0.9 * tol, 0, 0), r = At(1.2 * tol, 0, 0);
  auto tri = [](const JPoint3d& a, double dy) {
    return std::vector<JPoint3d>{a, JPoint3d(a.x + 1, a.y + dy, a.z), JPoint3d(a.x, a.y + dy + 1, a.z + 1)};
  };
  const meshseal::Mesh m = meshseal::Weld({tri(q, 0), tri(p, 3), tri(r, 6), tri(p, 9)}, tol);
  ASSERT_EQ(m.polygons.size(), 4u);
  EXPECT_EQ(m.polygons[1][0], m.polygons[0][0]);  // p is within tol of q
  EXPECT_NE(m.polygons[2][0], m.polygons[0][0]);  // r is not
  EXPECT_EQ(m.polygons[3][0], m.polygons[1][0]);
}

// Corners handed over as seed numbers weld to the points their coordinates would:
// also where a seed joined an earlier one within tol, where two seeds are equal, and
// where a corner given by its coordinates lies near a seed or on it.
TEST(MeshSeal, CornersGivenAsSeedsWeldAsTheirCoordinates) {
  const double tol = 1e-3;
  const std::vector<JPoint3d> seeds{At(0, 0, 0), At(1, 0, 0), At(0.5 * tol, 0, 0), At(0, 1, 0),
                                    At(1, 0, 0), At(1, 1, 1), At(2, 0, 0)};
  // Each corner: a seed's number, or coordinates (-1).
  struct Corner {
    int seed;
    JPoint3d at;
  };
  const std::vector<std::vector<Corner>> polygons{
      {{2, {}}, {1, {}}, {3, {}}},                            // seed 2 is seed 0 within tol
      {{4, {}}, {5, {}}, {-1, At(0.3 * tol, 1, 0)}},          // seed 4 is seed 1 bit for bit
      {{-1, At(0.5 * tol, 0, 0)}, {6, {}}, {5, {}}},          // on seed 2, which went to seed 0
      {{-1, At(3, 3, 3)}, {-1, At(4, 3, 3)}, {-1, At(3, 4, 3)}, {0, {}}},
      {{1, {}}, {4, {}}, {-1, At(1 + 0.4 * tol, 0, 0)}},      // no area once welded
  };
  std::vector<double> all, pieces;
  std::vector<int> ref, first{0};
  for (const auto& poly : polygons) {
    for (const Corner& c : poly) {
      const JPoint3d& p = c.seed >= 0 ? seeds[static_cast<std::size_t>(c.seed)] : c.at;
      all.insert(all.end(), {p.x, p.y, p.z});
      if (c.seed >= 0) {
        ref.push_back(c.seed);
      } else {
        ref.push_back(-1 - static_cast<int>(pieces.size() / 3));
        pieces.insert(pieces.end(), {p.x, p.y, p.z});
      }
    }
    first.push_back(static_cast<int>(ref.size()));
  }
  std::size_t nByCoordinates = 0, nBySeed = 0;
  const meshseal::Mesh byCoordinates = meshseal::Weld(all, first, tol, seeds, &nByCoordinates);
  const meshseal::Mesh bySeed = meshseal::Weld(ref, pieces, first, tol, seeds, &nBySeed);
  EXPECT_EQ(nBySeed, nByCoordinates);
  EXPECT_EQ(nBySeed, 5u);  // seeds 2 and 4 are earlier ones
  ASSERT_EQ(bySeed.points.size(), byCoordinates.points.size());
  for (std::size_t i = 0; i < bySeed.points.size(); ++i) {
    const JPoint3d &p = bySeed.points[i], &q = byCoordinates.points[i];
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << i;
  }
  EXPECT_EQ(bySeed.polygons, byCoordinates.polygons);
  ASSERT_EQ(bySeed.polygons.size(), 4u);
  EXPECT_EQ(bySeed.polygons[0][0], 0);
  EXPECT_EQ(bySeed.polygons[2][0], 0);
  EXPECT_EQ(bySeed.polygons[1][0], 1);
}

// A cube whose top meets at two copies of its centre 2.5 tol apart: a crack that only
// a reach of more than 2.5 tol closes, and where it closes the cube is whole again.
TEST(MeshSeal, CracksCloseWithinTheReachOnly) {
  const double side = 10, tol = 1e-5 * side;
  struct Case {
    double reach;
    std::size_t open;
  };
  for (const Case c : {Case{2 * tol, 4}, Case{4 * tol, 0}}) {
    SCOPED_TRACE(c.reach / tol);
    meshseal::Mesh m;
    auto id = [&m](const JPoint3d& p) {
      m.points.push_back(p);
      return static_cast<int>(m.points.size() - 1);
    };
    int v[2][2][2];
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) v[i][j][k] = id(At(i * side, j * side, k * side));
    const int centre = id(At(side / 2, side / 2, side));
    const int shifted = id(At(side / 2 + 2.5 * tol, side / 2, side));
    std::vector<std::array<int, 3>> tris;
    auto quad = [&tris](int a, int b, int c, int d) {
      tris.push_back({a, b, c});
      tris.push_back({a, c, d});
    };
    quad(v[0][0][0], v[0][0][1], v[0][1][1], v[0][1][0]);
    quad(v[1][0][0], v[1][1][0], v[1][1][1], v[1][0][1]);
    quad(v[0][0][0], v[1][0][0], v[1][0][1], v[0][0][1]);
    quad(v[0][1][0], v[0][1][1], v[1][1][1], v[1][1][0]);
    quad(v[0][0][0], v[0][1][0], v[1][1][0], v[1][0][0]);
    const int top[4] = {v[0][0][1], v[1][0][1], v[1][1][1], v[0][1][1]};
    tris.push_back({top[0], top[1], centre});
    tris.push_back({top[1], top[2], centre});
    tris.push_back({top[2], top[3], shifted});
    tris.push_back({top[3], top[0], shifted});
    ASSERT_EQ(meshseal::OpenEdges(tris), 4u);
    const std::vector<std::array<int, 3>> sides(tris.begin(), tris.begin() + 10);

    EXPECT_EQ(meshseal::CloseCracks(m, tris, tol, c.reach, c.reach), c.open);
    EXPECT_EQ(meshseal::OpenEdges(tris), c.open);
    if (c.open > 0) continue;
    EXPECT_NEAR(VolumeNearSite(m, tris), side * side * side, 1e-9 * side * side * side);
    // The sides are away from the crack and stay as they were.
    for (const auto& t : sides) EXPECT_EQ(std::count(tris.begin(), tris.end(), t), 1) << t[0] << t[1] << t[2];
  }
}

// A cube whose top lacks a small triangle well inside one of its faces: within the
// reach the missing triangle comes back on its own corners (the corners stay, the
// volume is whole); beyond it the hole stays open.
TEST(MeshSeal, SmallTriangularHoleIsFilledOnItsCorners) {
  const double side = 10, tol = 1e-5 * side, eps = 3 * tol;
  struct Case {
    double reach;
    std::size_t open;
  };
  for (const JPoint3d base : {JPoint3d(0, 0, 0), kSite})
    for (const Case c : {Case{2 * tol, 3}, Case{8 * tol, 0}}) {
      SCOPED_TRACE(::testing::Message() << "at " << base.x << " reach " << c.reach / tol);
      meshseal::Mesh m;
      auto id = [&m, &base](double x, double y, double z) {
        m.points.emplace_back(base.x + x, base.y + y, base.z + z);
        return static_cast<int>(m.points.size() - 1);
      };
      int v[2][2][2];
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          for (int k = 0; k < 2; ++k) v[i][j][k] = id(i * side, j * side, k * side);
      std::vector<std::array<int, 3>> tris;
      auto quad = [&tris](int a, int b, int c, int d) {
        tris.push_back({a, b, c});
        tris.push_back({a, c, d});
      };
      quad(v[0][0][0], v[0][0][1], v[0][1][1], v[0][1][0]);
      quad(v[1][0][0], v[1][1][0], v[1][1][1], v[1][0][1]);
      quad(v[0][0][0], v[1][0][0], v[1][0][1], v[0][0][1]);
      quad(v[0][1][0], v[0][1][1], v[1][1][1], v[1][1][0]);
      quad(v[0][0][0], v[0][1][0], v[1][1][0], v[1][0][0]);
      // The top: one triangle whole, the other a ring round a hole of sides about
      // 5 tol near its centroid g.
      const int t0 = v[0][0][1], t1 = v[1][0][1], t2 = v[1][1][1], t3 = v[0][1][1];
      tris.push_back({t0, t2, t3});
      const double gx = 2 * side / 3, gy = side / 3;
      auto toward = [&](double x, double y) {
        const double d = std::hypot(x - gx, y - gy);
        return id(gx + eps * (x - gx) / d, gy + eps * (y - gy) / d, side);
      };
      const int q = toward(0, 0), r = toward(side, 0), p = toward(side, side);
      for (const std::array<int, 3> t : {std::array<int, 3>{t0, t1, r}, {t0, r, q}, {t1, t2, p}, {t1, p, r},
                                         {t2, t0, q}, {t2, q, p}})
        tris.push_back(t);
      ASSERT_EQ(meshseal::OpenEdges(tris), 3u);

      EXPECT_EQ(meshseal::CloseCracks(m, tris, tol, c.reach, c.reach), c.open);
      EXPECT_EQ(meshseal::OpenEdges(tris), c.open);
      if (c.open > 0) continue;
      const auto has = [&tris](std::array<int, 3> t) {
        for (int k = 0; k < 3; ++k) {
          if (std::count(tris.begin(), tris.end(), t) == 1) return true;
          std::rotate(t.begin(), t.begin() + 1, t.end());
        }
        return false;
      };
      EXPECT_TRUE(has({q, r, p}));
      double vol = 0;
      for (const auto& t : tris) {
        JPoint3d a[3];
        for (int k = 0; k < 3; ++k) {
          const JPoint3d& w = m.points[static_cast<std::size_t>(t[static_cast<std::size_t>(k)])];
          a[k] = JPoint3d(w.x - base.x, w.y - base.y, w.z - base.z);
        }
        vol += a[0].x * (a[1].y * a[2].z - a[1].z * a[2].y) - a[0].y * (a[1].x * a[2].z - a[1].z * a[2].x) +
               a[0].z * (a[1].x * a[2].y - a[1].y * a[2].x);
      }
      EXPECT_NEAR(vol / 6, side * side * side, 1e-9 * side * side * side);
    }
}

// Open edges of a tetrahedron: none when closed; a missing face leaves its three
// edges' way back open; a face met twice is a pinch, its edges counted each time and
// their ways back too. Triangles and polygons count alike.
TEST(MeshSeal, OpenEdgesCountHolesAndPinches) {
  const std::vector<std::array<int, 3>> closed{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> tris;
    std::size_t open;
  };
  auto with = [&](std::vector<std::array<int, 3>> t, const std::array<int, 3>& more) {
    t.push_back(more);
    return t;
  };
  const std::vector<Case> cases{
      {"closed", closed, 0},
      {"a face missing", {closed.begin() + 1, closed.end()}, 3},
      {"a face twice", with(closed, closed[0]), 9},
      {"a face turned round", with({closed.begin() + 1, closed.end()}, {1, 2, 0}), 6},
      // The far corner of an edge has no edge of its own.
      {"a lone triangle", {{0, 1, 2}}, 3},
      {"nothing", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(meshseal::OpenEdges(c.tris), c.open);
    std::vector<std::vector<int>> polys;
    for (const auto& t : c.tris) polys.push_back({t[0], t[1], t[2]});
    EXPECT_EQ(meshseal::OpenEdges(polys), c.open);
  }
  // A quadrilateral and its two triangles the other way round close each other.
  EXPECT_EQ(meshseal::OpenEdges(std::vector<std::vector<int>>{{0, 1, 2, 3}, {0, 3, 2}, {0, 2, 1}}), 0u);
}
