#include "QuorView/CTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "QuorView/CTriangle3.h"
#include "QuorView/TerrainMesh.h"
#include "TerrainFixtures.h"
#include "UiRecorder.h"

namespace {

using terrainfix::Tri;

struct TriangleCase {
  const char* name;
  std::vector<JPoint3d> pts;
};

std::vector<TriangleCase> Fixtures() {
  std::vector<TriangleCase> c;
  c.push_back({"random300", terrainfix::RandomPoints(300, 1)});
  c.push_back({"random2500", terrainfix::RandomPoints(2500, 7)});
  c.push_back({"grid40x30", terrainfix::GridPoints(40, 30, 5.0)});
  // Rows long enough that one insertion replaces dozens of faces whose circles pass
  // through it (the cavities that the pair cancelling and linking work hardest on).
  c.push_back({"grid80x50", terrainfix::GridPoints(80, 50, 5.0)});
  {
    std::vector<JPoint3d> g = terrainfix::GridPoints(50, 40, 2.5);
    std::shuffle(g.begin(), g.end(), std::mt19937(3));
    c.push_back({"shuffledGrid", g});
  }
  {
    // A grid listed column by column, and survey rows whose points stray a little: each
    // point takes out the fan the one before made, along y and along x.
    const std::vector<JPoint3d> g = terrainfix::GridPoints(30, 40, 2.0);
    std::vector<JPoint3d> columns;
    for (int i = 0; i < 30; ++i)
      for (int j = 0; j < 40; ++j) columns.push_back(g[static_cast<size_t>(j * 30 + i)]);
    c.push_back({"gridColumns", columns});
    std::mt19937 rng(17);
    auto stray = [&] { return (static_cast<int>(rng() % 101) - 50) * 0.001; };
    std::vector<JPoint3d> rows;
    for (int j = 0; j < 25; ++j)
      for (int i = 0; i < 60; ++i) {
        const double x = i * 1.5 + stray();
        rows.emplace_back(x, j * 10.0 + stray(), 100.0);
      }
    c.push_back({"surveyRows", rows});
  }
  {
    // Two clusters far apart, coarse coordinates that repeat exactly.
    auto a = terrainfix::RandomPoints(400, 11, 5.0);
    auto b = terrainfix::RandomPoints(400, 12, 5.0);
    for (auto& p : b) p.x += 3000, p.y += 1200;
    a.insert(a.end(), b.begin(), b.end());
    c.push_back({"twoClusters", a});
  }
  {
    // Points repeated exactly and within 0.00001: one point each.
    std::mt19937 rng(5);
    std::vector<JPoint3d> p = terrainfix::RandomPoints(1200, 9);
    for (int i = 0; i < 300; ++i) {
      JPoint3d q = p[rng() % p.size()];
      if (i % 2) q.x += 0.000004;
      p.push_back(q);
    }
    c.push_back({"withDuplicates", p});
  }
  return c;
}

std::vector<Tri> Records(CTriangle& t) {
  std::vector<Tri> out;
  for (int f = 1; f <= t.m_nFaceLast; ++f)
    out.push_back(Tri{t.m_aFace[f].p1, t.m_aFace[f].p2, t.m_aFace[f].p3});
  return out;
}

bool Same(const std::vector<Tri>& a, const std::vector<Tri>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].p1 != b[i].p1 || a[i].p2 != b[i].p2 || a[i].p3 != b[i].p3) return false;
  return true;
}

// The fast insertion gives the literal procedure's faces in its order, and the model
// is that result with its outline completed.
TEST(CTriangleCalculate, SameFacesAndOrderAsTheLiteralProcedure) {
  for (const TriangleCase& c : Fixtures()) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.pts.size());
    const std::vector<double> xy = terrainfix::PlanWithFrame(c.pts);
    std::vector<Tri> lit;
    const int litCount = terrainfix::LiteralTriangulate(xy, n, lit);
    std::vector<Tri> fast;
    const int fastCount = quor::terrain::Triangulate(xy.data(), n, fast);
    ASSERT_EQ(fastCount, litCount);
    lit.resize(static_cast<size_t>(litCount) + 1);
    fast.resize(static_cast<size_t>(fastCount) + 1);
    EXPECT_TRUE(Same(lit, fast));

    const int full = quor::terrain::CompleteHull(xy.data(), lit, litCount);
    lit.resize(static_cast<size_t>(full) + 1);
    JPoint3dArray pts = terrainfix::ToArray(c.pts);
    CTriangle model(pts);
    ASSERT_EQ(model.Calculate(), full);
    EXPECT_TRUE(Same(Records(model), std::vector<Tri>(lit.begin() + 1, lit.end())));
  }
}

// Faces run clockwise, use real points only, and together cover the convex outline.
TEST(CTriangleCalculate, CoversTheConvexOutlineClockwise) {
  for (const TriangleCase& c : Fixtures()) {
    SCOPED_TRACE(c.name);
    JPoint3dArray pts = terrainfix::ToArray(c.pts);
    CTriangle model(pts);
    const int n = pts.GetSize();
    const int count = model.Calculate();
    ASSERT_GT(count, 0);
    EXPECT_EQ(model.m_nPoint, n);
    EXPECT_EQ(model.m_aPoint.GetSize(), n + 3);
    EXPECT_EQ(model.m_aFace[0], TagTriangle(0, 0, 0));
    double area = 0;
    for (int f = 1; f <= count; ++f) {
      const TagTriangle& t = model.m_aFace[f];
      ASSERT_TRUE(t.p1 >= 1 && t.p1 <= n && t.p2 >= 1 && t.p2 <= n && t.p3 >= 1 && t.p3 <= n);
      const double o = terrainfix::Orient(pts[t.p1 - 1], pts[t.p2 - 1], pts[t.p3 - 1]);
      EXPECT_LE(o, 0.0);
      area += -o / 2;
    }
    const double hull = terrainfix::HullArea(c.pts);
    EXPECT_NEAR(area, hull, hull * 1e-9);
    // Point-face lists: ascending face numbers, each face under its three points.
    size_t entries = 0;
    for (size_t k = 0; k < model.m_aTopology.size(); ++k) {
      const CIntArray& l = model.m_aTopology[k];
      for (size_t i = 1; i < l.size(); ++i) EXPECT_LT(l[i - 1], l[i]);
      entries += l.size();
    }
    EXPECT_EQ(entries, 3u * static_cast<size_t>(count));
  }
}

// A grid visited in shuffled order has four points on one circle around every cell:
// with exact circle tests the diagonal each cell gets is the one the procedure makes,
// faces and order alike.
TEST(CTriangleCalculate, ShuffledGridGivesTheProceduresTriangulation) {
  auto g = terrainfix::GridPoints(35, 35, 2.0);
  std::mt19937 rng(3);
  for (size_t i = g.size() - 1; i > 0; --i) std::swap(g[i], g[rng() % (i + 1)]);
  const int n = static_cast<int>(g.size());
  const std::vector<double> xy = terrainfix::PlanWithFrame(g);
  std::vector<Tri> lit, fast;
  const int litCount = terrainfix::LiteralTriangulate(xy, n, lit);
  ASSERT_EQ(quor::terrain::Triangulate(xy.data(), n, fast), litCount);
  lit.resize(static_cast<size_t>(litCount) + 1);
  fast.resize(static_cast<size_t>(litCount) + 1);
  EXPECT_TRUE(Same(lit, fast));
  JPoint3dArray pts = terrainfix::ToArray(g);
  CTriangle model(pts);
  ASSERT_EQ(model.Calculate(), 2 * n - 2 - 4 * 34);
  double area = 0;
  for (int f = 1; f <= model.m_nFaceLast; ++f) {
    const TagTriangle& t = model.m_aFace[f];
    const double o = terrainfix::Orient(pts[t.p1 - 1], pts[t.p2 - 1], pts[t.p3 - 1]);
    EXPECT_LE(o, 0.0);
    area -= o / 2;
  }
  EXPECT_NEAR(area, 68.0 * 68.0, 1e-6);
}

TEST(CTriangleCalculate, SquareGivesTwoFacesAndAGeneralSetAFullTriangulation) {
  JPoint3dArray sq(JPoint3d(0, 0, 1), JPoint3d(10, 0, 2), JPoint3d(10, 10, 3), JPoint3d(0, 10, 4));
  CTriangle model(sq);
  EXPECT_EQ(model.Calculate(), 2);
  EXPECT_EQ(model.m_nFaceLast, 2);

  // 2n - 2 - h faces for points in general position (h on the outline).
  JPoint3dArray pts;
  pts.Add(JPoint3d(0, 0, 0));
  pts.Add(JPoint3d(100, 3, 0));
  pts.Add(JPoint3d(97, 101, 0));
  pts.Add(JPoint3d(-2, 95, 0));
  pts.Add(JPoint3d(40, 50, 0));
  pts.Add(JPoint3d(61, 33, 0));
  pts.Add(JPoint3d(22, 71, 0));
  CTriangle m2(pts);
  EXPECT_EQ(m2.Calculate(), 2 * 7 - 2 - 4);
}

TEST(CTriangleCalculate, TooFewCollinearOrCoincidentPointsFailWithAReason) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  {
    JPoint3dArray none;
    CTriangle m(none);
    EXPECT_EQ(m.Calculate(), -1);
    EXPECT_EQ(m.m_nFaceLast, -1);
    EXPECT_EQ(m.m_aPoint.GetSize(), 0);
    EXPECT_FALSE(m.m_sLastError.empty());
  }
  const std::vector<std::vector<JPoint3d>> bad = {
      {JPoint3d(5, 5, 1)},
      {JPoint3d(5, 5, 1), JPoint3d(5, 5, 2), JPoint3d(5, 5, 3)},
      {JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), JPoint3d(2, 2, 0), JPoint3d(3, 3, 0)},
      {JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), JPoint3d(0, 2, 0), JPoint3d(0, 5, 0)},
      {JPoint3d(0, 0, 0), JPoint3d(4, 0, 0), JPoint3d(9, 0, 0)},
  };
  for (const auto& b : bad) {
    JPoint3dArray pts = terrainfix::ToArray(b);
    CTriangle m(pts);
    EXPECT_EQ(m.Calculate(), 0);
    EXPECT_EQ(m.m_nFaceLast, 0);
    EXPECT_FALSE(m.m_sLastError.empty());
  }
  // A point without a plan position refuses the set, and nothing hangs.
  JPoint3dArray nanPts(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), JPoint3d(NAN, 3, 0),
                       JPoint3d(0, 10, 0));
  CTriangle m(nanPts);
  EXPECT_EQ(m.Calculate(), 0);
  EXPECT_NE(m.m_sLastError.find("3"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
}

// A second run after points were added takes the new points, not the old frame.
TEST(CTriangleCalculate, RetriangulationLeavesTheOldFrameOut) {
  JPoint3dArray sq(JPoint3d(0, 0, 1), JPoint3d(10, 0, 2), JPoint3d(10, 10, 3), JPoint3d(0, 10, 4));
  CTriangle model(sq);
  ASSERT_EQ(model.Calculate(), 2);
  model.m_aPoint.Add(JPoint3d(5, 4, 7));  // as a profile cut adds points
  ASSERT_EQ(model.Calculate(), 4);
  EXPECT_EQ(model.m_nPoint, 5);
  EXPECT_EQ(model.m_aPoint.GetSize(), 8);
  for (int f = 1; f <= 4; ++f) {
    const TagTriangle& t = model.m_aFace[f];
    for (int v : {t.p1, t.p2, t.p3}) {
      ASSERT_GE(v, 1);
      ASSERT_LE(v, 5);
    }
  }
  EXPECT_DOUBLE_EQ(model.m_aPoint[4].z, 7);
  double z = 0;
  ASSERT_EQ(model.CalculateZ(z, JPoint3d(5, 4, 0)), 1);
  EXPECT_NEAR(z, 7, 1e-9);
  // Running again changes nothing.
  const std::vector<Tri> before = Records(model);
  model.Calculate();
  EXPECT_TRUE(Same(before, Records(model)));
}

TEST(CTriangleCalculate, ProgressAboutAHundredTimesAndCancelKeepsFaces) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JPoint3dArray pts = terrainfix::ToArray(terrainfix::RandomPoints(5000, 2));
  CTriangle model(pts);
  EXPECT_GT(model.Calculate(), 0);
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "正在计算三角网...");
  EXPECT_GE(ui.progress[0].steps.size(), 50u);
  EXPECT_LE(ui.progress[0].steps.size(), 110u);
  EXPECT_TRUE(ui.progress[0].ended);

  plat::UiRecorder cancel;
  cancel.cancelProgressAtStep = 10;
  plat::ScopedUiHost host2(&cancel);
  CTriangle m2(pts);
  const int part = m2.Calculate();
  EXPECT_GT(part, 0);
  EXPECT_LT(part, model.m_nFaceLast);
  EXPECT_TRUE(cancel.progress.at(0).ended);
}

TEST(CTriangleModel, SettingsDefaultsValidityAndClear) {
  JPoint3dArray pts(JPoint3d(0, 0, 0), JPoint3d(3, 0, 0), JPoint3d(0, 4, 0));
  CTriangle m(pts);
  EXPECT_EQ(m.m_sLayerFace, "原始地形");
  EXPECT_DOUBLE_EQ(m.m_dFindRound, 50);
  EXPECT_DOUBLE_EQ(m.m_dCirSmooth, 48);
  EXPECT_DOUBLE_EQ(m.m_dCirMaxLen, 1);
  EXPECT_DOUBLE_EQ(m.m_dHhMaxLen, 3);
  EXPECT_EQ(m.m_nPoint, 3);
  EXPECT_EQ(m.m_elevPoint.GetCount(), 3);
  EXPECT_EQ(m.isValid(pts[0], pts[1], pts[2]), 1);
  m.m_dMaxEdgeLen = 5;  // the longest edge is exactly 5
  EXPECT_EQ(m.isValid(pts[0], pts[1], pts[2]), 1);
  m.m_dMaxEdgeLen = 4.999;
  EXPECT_EQ(m.isValid(pts[0], pts[1], pts[2]), 0);

  ASSERT_EQ(m.Calculate(), 1);
  m.m_aSkipFace.push_back(3);
  m.m_aCutFace.push_back(1);
  m.clearFace();
  EXPECT_EQ(m.m_aPoint.GetSize(), 0);
  EXPECT_EQ(m.m_nFaceLast, 0);
  EXPECT_EQ(m.m_aFace.GetSize(), 0);
  EXPECT_TRUE(m.m_aCutFace.empty());
  EXPECT_EQ(m.m_aSkipFace.size(), 1u);
  EXPECT_EQ(m.m_elevPoint.GetCount(), 3);

  // A copy answers as its source.
  JPoint3dArray sq(JPoint3d(0, 0, 1), JPoint3d(10, 0, 2), JPoint3d(10, 10, 3), JPoint3d(0, 10, 4));
  CTriangle a(sq);
  a.Calculate();
  CTriangle b(a);
  double za = 0, zb = 0;
  EXPECT_EQ(a.CalculateZ(za, JPoint3d(3, 6, 0)), 1);
  EXPECT_EQ(b.CalculateZ(zb, JPoint3d(3, 6, 0)), 1);
  EXPECT_DOUBLE_EQ(za, zb);
}

// ---- points on one circle, grids, survey coordinates ----

// The lattice points of x^2 + y^2 = R^2 for R = 5 * 13 * 17 * 29 * 37 (972 of them), in
// order of angle: a circle whose points are exactly on it once scaled by a power of 2.
std::vector<std::pair<int64_t, int64_t>> LatticeRing() {
  const int64_t radius = 5 * 13 * 17 * 29 * 37;
  std::vector<std::pair<int64_t, int64_t>> ring;
  for (int64_t x = -radius; x <= radius; ++x) {
    const int64_t r2 = radius * radius - x * x;
    const int64_t y = static_cast<int64_t>(std::llround(std::sqrt(static_cast<double>(r2))));
    if (y * y != r2) continue;
    ring.emplace_back(x, y);
    if (y != 0) ring.emplace_back(x, -y);
  }
  std::sort(ring.begin(), ring.end(), [](const auto& a, const auto& b) {
    return std::atan2(static_cast<double>(a.second), static_cast<double>(a.first)) <
           std::atan2(static_cast<double>(b.second), static_cast<double>(b.first));
  });
  return ring;
}

// A surveyed tank rim: ringPoints exactly on a circle of radius about 9 m, among 10^4
// scattered points in a 200 m square, all about (ox, oy). Every coordinate is a whole
// multiple of 2^-17 m, exact at any of the origins used, so each origin gets the same
// plan figure. The rim comes after the scatter, as points a profile cut adds, or first.
std::vector<JPoint3d> RimInScatter(int ringPoints, bool rimFirst, double ox, double oy) {
  static const std::vector<std::pair<int64_t, int64_t>> ring = LatticeRing();
  const double u = std::ldexp(1.0, -17);
  std::vector<JPoint3d> rim;
  for (int j = 0; j < ringPoints; ++j) {
    const auto& q = ring[static_cast<size_t>(j) * ring.size() / static_cast<size_t>(ringPoints)];
    rim.emplace_back(ox + 40 + q.first * u, oy - 25 + q.second * u, 12.5);
  }
  std::mt19937 rng(17);
  std::vector<JPoint3d> out;
  for (int i = 0; i < 10000; ++i) {
    const double x = static_cast<int>(rng() % 204800) / 1024.0 - 100;
    const double y = static_cast<int>(rng() % 204800) / 1024.0 - 100;
    out.emplace_back(ox + x, oy + y, 10 + std::sin(x / 30) * 3);
  }
  out.insert(rimFirst ? out.begin() : out.end(), rim.begin(), rim.end());
  return out;
}

// Checks faces 1..count of a triangulation of pts against the Delaunay triangulation
// of the points' convex outline: every face clockwise, every edge used once each way
// (once only on the outline), no point strictly inside the circle of the face across
// an edge (locally Delaunay everywhere, so Delaunay), 2n - h - 2 faces for n distinct
// plan points of which h lie on the outline, and the outline's area. Decided exactly.
void ExpectDelaunayOfOutline(const std::vector<JPoint3d>& pts, const std::vector<Tri>& faces) {
  std::set<std::pair<double, double>> distinct;
  for (const auto& p : pts) distinct.insert({p.x, p.y});
  std::vector<std::pair<double, double>> s(distinct.begin(), distinct.end());
  auto orient = [](const std::pair<double, double>& a, const std::pair<double, double>& b,
                   const std::pair<double, double>& c) {
    return quorview::Orient2d(a.first, a.second, b.first, b.second, c.first, c.second);
  };
  // Outline points, those on its straight stretches included (monotone chains that
  // drop only strict right turns).
  size_t h = 0;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::pair<double, double>> chain;
    for (const auto& q : s) {
      while (chain.size() >= 2 && orient(chain[chain.size() - 2], chain.back(), q) < 0)
        chain.pop_back();
      chain.push_back(q);
    }
    h += chain.size() - 1;
    std::reverse(s.begin(), s.end());
  }
  const size_t n = distinct.size();
  ASSERT_EQ(faces.size(), 2 * n - h - 2);

  // Area relative to the first point, so that offsets do not eat the digits.
  const JPoint3d& o = pts[0];
  double area = 0, hull = 0;
  // directed edge -> third corner
  auto key = [](int u, int v) { return (static_cast<uint64_t>(u) << 32) | static_cast<uint32_t>(v); };
  std::unordered_map<uint64_t, int> opposite;
  opposite.reserve(3 * faces.size());
  for (const Tri& t : faces) {
    const int c[3] = {t.p1, t.p2, t.p3};
    for (int v : c) ASSERT_TRUE(v >= 1 && v <= static_cast<int>(pts.size()));
    const JPoint3d &a = pts[t.p1 - 1], &b = pts[t.p2 - 1], &d = pts[t.p3 - 1];
    ASSERT_LT(quorview::Orient2d(a.x, a.y, b.x, b.y, d.x, d.y), 0) << "a face turned over";
    area -= ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
    for (int k = 0; k < 3; ++k)
      ASSERT_TRUE(opposite.emplace(key(c[k], c[(k + 1) % 3]), c[(k + 2) % 3]).second)
          << "an edge used twice the same way";
  }
  size_t outline = 0;
  for (const auto& [e, w] : opposite) {
    const int u = static_cast<int>(e >> 32), v = static_cast<int>(e & 0xffffffffu);
    const auto back = opposite.find(key(v, u));
    if (back == opposite.end()) {
      ++outline;
      continue;
    }
    const JPoint3d &a = pts[u - 1], &b = pts[v - 1], &c = pts[w - 1];
    const JPoint3d& z = pts[back->second - 1];
    ASSERT_FALSE(terrainfix::StrictlyInCircle(a.x, a.y, b.x, b.y, c.x, c.y, z.x, z.y))
        << "edge " << u << "-" << v << " is not Delaunay";
  }
  EXPECT_EQ(outline, h);
  std::vector<JPoint3d> local;
  for (const auto& p : pts) local.emplace_back(p.x - o.x, p.y - o.y, 0);
  hull = terrainfix::HullArea(local);
  EXPECT_NEAR(area, hull, hull * 1e-9);
}

const double kReplayOrigins[][2] = {{0, 0}, {500000, 4000000}, {39500000, 4000000}};

// The fast insertion against the procedure that tests every face for every point: the
// same faces, corners in the same order, in the same slots, for scattered points, grid
// rows, a grid out of order, repeated points and points on one circle, at every origin.
TEST(CTriangleCalculate, ReplaysTheLiteralProcedureFaceByFaceAtEveryOrigin) {
  // The two largest fixtures are left to the test at the origin above.
  std::vector<TriangleCase> cases;
  for (TriangleCase& c : Fixtures())
    if (c.pts.size() < 2500) cases.push_back(std::move(c));
  for (const bool rimFirst : {false, true}) {
    // 360 rim points and the first 800 of the scatter around them.
    std::vector<JPoint3d> all = RimInScatter(360, rimFirst, 0, 0);
    const auto scatter = all.begin() + (rimFirst ? 360 : 0);
    all.erase(scatter + 800, scatter + 10000);
    cases.push_back({rimFirst ? "rimFirst" : "rimLast", all});
  }
  for (const TriangleCase& c : cases) {
    for (const auto& o : kReplayOrigins) {
      SCOPED_TRACE(testing::Message() << c.name << " about " << o[0] << ", " << o[1]);
      std::vector<JPoint3d> pts = c.pts;
      for (auto& p : pts) p.x += o[0], p.y += o[1];
      const int n = static_cast<int>(pts.size());
      const std::vector<double> xy = terrainfix::PlanWithFrame(pts);
      std::vector<Tri> lit, fast;
      const int litCount = terrainfix::LiteralTriangulate(xy, n, lit);
      ASSERT_GT(litCount, 0);
      ASSERT_EQ(quor::terrain::Triangulate(xy.data(), n, fast), litCount);
      for (int f = 1; f <= litCount; ++f) {
        const Tri &a = lit[static_cast<size_t>(f)], &b = fast[static_cast<size_t>(f)];
        ASSERT_TRUE(a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3)
            << "face " << f << ": " << a.p1 << " " << a.p2 << " " << a.p3 << " against " << b.p1
            << " " << b.p2 << " " << b.p3;
      }
    }
  }
}

// The face numbers scripts see, pinned past the sizes the literal procedure can check:
// a digest of every face's corners in slot order for scattered points, grid rows and a
// shuffled grid, at the origin and at survey coordinates, as these sets triangulated
// when the order was settled. Any change to which faces are made, where they are
// filed or how their corners are listed changes the digest.
uint64_t FaceDigest(const std::vector<Tri>& faces) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](int v) {
    for (int b = 0; b < 4; ++b) {
      h ^= static_cast<uint32_t>(v) >> (8 * b) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  for (const Tri& t : faces) mix(t.p1), mix(t.p2), mix(t.p3);
  return h;
}

TEST(CTriangleCalculate, FaceOrderOfLargerSetsStaysAsSettled) {
  struct Pin {
    const char* name;
    int faces;
    uint64_t digest;
  };
  const Pin pins[] = {
      {"random", 59969, 0x12a634d560c0f016ull},
      {"grid", 49762, 0x9052ce71fb6d9a37ull},
      {"shuffledGrid", 49762, 0x47068ba184ade7aaull},
  };
  for (const Pin& pin : pins) {
    const std::string name = pin.name;
    std::vector<JPoint3d> base;
    if (name == "random") {
      base = terrainfix::RandomPoints(30000, 21, 3000.0);
    } else {
      base = terrainfix::GridPoints(180, 140, 2.5);
      // Shuffled by hand: the standard shuffle differs between libraries.
      std::mt19937 rng(23);
      if (name == "shuffledGrid")
        for (size_t i = base.size() - 1; i > 0; --i) std::swap(base[i], base[rng() % (i + 1)]);
    }
    for (const auto& o : {kReplayOrigins[0], kReplayOrigins[1]}) {
      SCOPED_TRACE(testing::Message() << pin.name << " about " << o[0] << ", " << o[1]);
      std::vector<JPoint3d> pts = base;
      for (auto& p : pts) p.x += o[0], p.y += o[1];
      JPoint3dArray arr = terrainfix::ToArray(pts);
      CTriangle model(arr);
      EXPECT_EQ(model.Calculate(), pin.faces);
      EXPECT_EQ(FaceDigest(Records(model)), pin.digest)
          << std::hex << "digest 0x" << FaceDigest(Records(model));
    }
  }
}

// A rim of 100, 360 or 700 points on one circle among 10^4 scattered ones: the Delaunay
// triangulation of the outline, the same faces in the same order at every origin.
TEST(CTriangleCalculate, RimOnOneCircleGivesTheDelaunayMeshAtEveryOrigin) {
  const std::pair<int, bool> cases[] = {{100, false}, {360, false}, {700, false}, {360, true}};
  for (const auto& [rim, first] : cases) {
    std::vector<Tri> atOrigin;
    for (const auto& o : kReplayOrigins) {
      SCOPED_TRACE(testing::Message() << rim << (first ? " rim first" : " rim last") << " about "
                                      << o[0] << ", " << o[1]);
      const std::vector<JPoint3d> pts = RimInScatter(rim, first, o[0], o[1]);
      JPoint3dArray arr = terrainfix::ToArray(pts);
      CTriangle model(arr);
      ASSERT_GT(model.Calculate(), 0);
      EXPECT_TRUE(model.m_sLastError.empty());
      const std::vector<Tri> faces = Records(model);
      ExpectDelaunayOfOutline(pts, faces);
      if (o[0] == 0)
        atOrigin = faces;
      else
        EXPECT_TRUE(Same(faces, atOrigin));
    }
  }
}

// The rim alone and the rim through the point triangulation at a zone-prefixed easting.
TEST(CTriangleCalculate, RimAloneAndThePointTriangulation) {
  const std::vector<JPoint3d> all = RimInScatter(700, true, 39500000, 4000000);
  const std::vector<JPoint3d> rim(all.begin(), all.begin() + 700);
  JPoint3dArray arr = terrainfix::ToArray(rim);
  CTriangle model(arr);
  ASSERT_EQ(model.Calculate(), 700 - 2);
  ExpectDelaunayOfOutline(rim, Records(model));

  JPoint3dArray both = terrainfix::ToArray(all);
  CTriangle m(both);
  CTriangle3 t(both);
  ASSERT_EQ(t.Calculate(), m.Calculate());
  std::vector<Tri> tri;
  for (int f = 1; f <= t.m_nTriangle; ++f)
    tri.push_back(Tri{t.m_aTriangle[f].p1, t.m_aTriangle[f].p2, t.m_aTriangle[f].p3});
  EXPECT_TRUE(Same(tri, Records(m)));
}

// Grids have four points on one circle in every cell, in row order and shuffled.
TEST(CTriangleCalculate, GridsGiveTheDelaunayMeshAtEveryOrigin) {
  for (const bool shuffled : {false, true}) {
    std::vector<Tri> atOrigin;
    for (const auto& o : kReplayOrigins) {
      SCOPED_TRACE(testing::Message() << (shuffled ? "shuffled" : "rows") << " about " << o[0]);
      std::vector<JPoint3d> g = terrainfix::GridPoints(70, 55, 2.5);
      if (shuffled) std::shuffle(g.begin(), g.end(), std::mt19937(9));
      for (auto& p : g) p.x += o[0], p.y += o[1];
      JPoint3dArray arr = terrainfix::ToArray(g);
      CTriangle model(arr);
      ASSERT_EQ(model.Calculate(), 2 * 70 * 55 - 2 - 2 * (70 + 55 - 2));
      const std::vector<Tri> faces = Records(model);
      ExpectDelaunayOfOutline(g, faces);
      if (o[0] == 0)
        atOrigin = faces;
      else
        EXPECT_TRUE(Same(faces, atOrigin));
    }
  }
}

// A straight kerb with two points a hair inside it: the flat faces between them and the
// kerb have circles wide enough to reach the frame and are lost with it, so the outline
// is filled afterwards. The fill must be the Delaunay one too (the figure and its mirror
// image, so that either diagonal of the gap is the right one), at every origin.
TEST(CTriangleCalculate, FacesLostWithTheFrameAreRefilledDelaunay) {
  const double hair = std::ldexp(1.0, -9);
  for (const bool mirror : {false, true}) {
    std::vector<Tri> atOrigin;
    for (const auto& o : kReplayOrigins) {
      SCOPED_TRACE(testing::Message() << (mirror ? "mirrored" : "as drawn") << " about " << o[0]);
      std::vector<JPoint3d> pts;
      for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{100.0, 0.0}, std::pair{0.0, 60.0},
                                 std::pair{100.0, 60.0}, std::pair{30.0, hair},
                                 std::pair{60.0, hair}, std::pair{50.0, 20.0},
                                 std::pair{20.0, 35.0}, std::pair{80.0, 35.0}})
        pts.emplace_back(o[0] + (mirror ? 100 - x : x), o[1] + y, 1);
      JPoint3dArray arr = terrainfix::ToArray(pts);
      CTriangle model(arr);
      ASSERT_GT(model.Calculate(), 0);
      const std::vector<Tri> faces = Records(model);
      ExpectDelaunayOfOutline(pts, faces);
      if (o[0] == 0)
        atOrigin = faces;
      else
        EXPECT_TRUE(Same(faces, atOrigin));
    }
  }
}

// Coordinates whose products leave the double range cannot be decided exactly: a
// clear failure, no faces, nothing shown.
TEST(CTriangleCalculate, CoordinatesBeyondExactRangeFailWithAReason) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  for (const double scale : {1e40, 1e-40}) {
    SCOPED_TRACE(scale);
    JPoint3dArray pts(JPoint3d(0, 0, 0), JPoint3d(3 * scale, 0, 0), JPoint3d(0, 4 * scale, 0),
                      JPoint3d(2 * scale, 2 * scale, 0));
    CTriangle m(pts);
    EXPECT_EQ(m.Calculate(), 0);
    EXPECT_EQ(m.m_nFaceLast, 0);
    EXPECT_NE(m.m_sLastError.find("范围"), std::string::npos);
    CTriangle3 t(pts);
    EXPECT_EQ(t.Calculate(), 0);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST(CTriangleCalculate, InCircleCountsThePointOnTheCircleAsInside) {
  for (const auto& o : kReplayOrigins) {
    SCOPED_TRACE(o[0]);
    const double x = o[0], y = o[1];
    double xc = -1, yc = -1, r = -1;
    EXPECT_TRUE(CTriangle::InCircle(x + 10, y, x, y, x, y + 10, x + 10, y + 10, xc, yc, r));
    EXPECT_DOUBLE_EQ(xc, x + 5);
    EXPECT_DOUBLE_EQ(yc, y + 5);
    EXPECT_NEAR(r, std::sqrt(50.0), 1e-12);
    // One unit in the last place of the northing outside and inside.
    const double tick = std::ldexp(1.0, -31);
    EXPECT_FALSE(CTriangle::InCircle(x + 10, y - tick, x, y, x, y + 10, x + 10, y + 10, xc, yc, r));
    EXPECT_TRUE(CTriangle::InCircle(x + 10, y + tick, x, y + 10, x, y, x + 10, y + 10, xc, yc, r));
    EXPECT_FALSE(CTriangle::InCircle(x + 11, y, x, y, x, y + 10, x + 10, y + 10, xc, yc, r));
    // Points on one line have no circle: nothing written, whichever way the line runs.
    for (const double dx : {0.0, 1.0}) {
      xc = yc = r = -7;
      EXPECT_FALSE(CTriangle::InCircle(x + 1, y, x, y, x + 5 * dx, y + 5 * (1 - dx) + 5 * dx,
                                       x + 9 * dx, y + 9 * (1 - dx) + 9 * dx, xc, yc, r));
      EXPECT_EQ(xc, -7);
    }
    xc = -7;
    EXPECT_FALSE(CTriangle::InCircle(x + 1, y, x, y, x + 5, y, x + 9, y, xc, yc, r));
    EXPECT_EQ(xc, -7);
  }
}

}  // namespace
