#include "QuorView/CTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "QuorView/TerrainMesh.h"
#include "TerrainFixtures.h"
#include "UiRecorder.h"

namespace {

using terrainfix::Tri;

struct Case {
  const char* name;
  std::vector<JPoint3d> pts;
};

std::vector<Case> Fixtures() {
  std::vector<Case> c;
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
  for (const Case& c : Fixtures()) {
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
  for (const Case& c : Fixtures()) {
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
// which diagonal a cell gets then hangs on rounding in circles that the insertion does
// not reach, so only the outcome is compared: as many faces, covering the outline.
TEST(CTriangleCalculate, ShuffledGridGivesAnEquallyFullTriangulation) {
  auto g = terrainfix::GridPoints(35, 35, 2.0);
  std::mt19937 rng(3);
  for (size_t i = g.size() - 1; i > 0; --i) std::swap(g[i], g[rng() % (i + 1)]);
  const int n = static_cast<int>(g.size());
  const std::vector<double> xy = terrainfix::PlanWithFrame(g);
  std::vector<Tri> lit, fast;
  const int litCount = terrainfix::LiteralTriangulate(xy, n, lit);
  EXPECT_EQ(quor::terrain::Triangulate(xy.data(), n, fast), litCount);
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

TEST(CTriangleCalculate, InCircleCountsThePointOnTheCircleAsInside) {
  double xc = -1, yc = -1, r = -1;
  EXPECT_TRUE(CTriangle::InCircle(10, 0, 0, 0, 0, 10, 10, 10, xc, yc, r));
  EXPECT_DOUBLE_EQ(xc, 5);
  EXPECT_DOUBLE_EQ(yc, 5);
  EXPECT_NEAR(r, std::sqrt(50.0), 1e-12);
  EXPECT_FALSE(CTriangle::InCircle(11, 0, 0, 0, 0, 10, 10, 10, xc, yc, r));
  xc = yc = r = -7;
  EXPECT_FALSE(CTriangle::InCircle(1, 0, 0, 0, 5, 0, 9, 0, xc, yc, r));
  EXPECT_EQ(xc, -7);  // a horizontal line has no circle: nothing written
}

}  // namespace
