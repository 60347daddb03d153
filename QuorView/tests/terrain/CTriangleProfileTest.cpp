#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JArc.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "TerrainFixtures.h"
#include "UiRecorder.h"
#include "platform/NumText.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

using terrainfix::SquareModel;

// Every profile point lies on the surface: its z is the surface elevation there.
void ExpectOnSurface(CTriangle& m, const JPoint3dArray& pts) {
  for (int i = 0; i < pts.GetSize(); ++i) {
    double z = 0;
    ASSERT_EQ(m.CalculateZ(z, pts[i]), 1) << i;
    EXPECT_NEAR(pts[i].z, z, 1e-9) << i;
  }
}

TEST(CTriangleProfile, EdgeElevationAlongTheEdge) {
  const JPoint3d a(0, 0, 10), b(10, 0, 20);
  EXPECT_NEAR(CTriangle::GetEdgeZ(JPoint3d(2.5, 0, 0), a, b), 12.5, 1e-12);
  EXPECT_NEAR(CTriangle::GetEdgeZ(JPoint3d(10, 0, 0), a, b), 20, 1e-12);
  // At the edge's start (the arc and polyline forms can pass one): its own height.
  EXPECT_EQ(CTriangle::GetEdgeZ(JPoint3d(0, 0, 0), a, b), 10);
  EXPECT_EQ(CTriangle::GetEdgeZ(JPoint3d(0, 0, 0), JPoint3d(0, 0, 7), JPoint3d(0, 0, 9)), 7);
}

TEST(CTriangleProfile, LineAcrossTwoFacesGivesEndsAndEdgeCrossings) {
  CTriangle m = SquareModel();
  ASSERT_EQ(m.m_nFaceLast, 2);
  struct Row {
    const char* name;
    JPoint3d s, e;
    int count;
  };
  const Row rows[] = {
      // Ends on the surface and the diagonal crossed once (stored once for both faces).
      {"inside", {1, 5, 0}, {9, 5, 0}, 3},
      // Ends off the surface: the outline and the diagonal crossings only.
      {"through", {-5, 5, 0}, {15, 5, 0}, 3},
      // Close by the terrain corners: the outline and the diagonal are crossed all the
      // same.
      {"near corners", {0.005, -5, 0}, {0.005, 15, 0}, 3},
      // Along the outline: the edge's two corners at their own heights.
      {"along an edge", {-5, 0, 0}, {15, 0, 0}, 2},
      {"clear of corners", {0.5, -5, 0}, {0.5, 15, 0}, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    JLine line(r.s, r.e, "");
    JPoint3dArray out;
    out.Add(JPoint3d(-100, -100, -100));  // kept
    ASSERT_EQ(m.GetMiddlePt(out, &line, 1, 0, 0), 1);
    ASSERT_EQ(out.GetSize(), r.count + 1);
    EXPECT_EQ(out[0], JPoint3d(-100, -100, -100));
    JPoint3dArray got;
    for (int i = 1; i < out.GetSize(); ++i) got.Add(out[i]);
    ExpectOnSurface(m, got);
    // Sorted along the line from its start.
    for (int i = 1; i < got.GetSize(); ++i)
      EXPECT_LT(CGeometry3D::GetLength(got[i - 1], r.s, 0), CGeometry3D::GetLength(got[i], r.s, 0));
  }
  // Unsorted: the end points come first, then the crossings.
  JLine line(JPoint3d(1, 5, 0), JPoint3d(9, 5, 0), "");
  JPoint3dArray out;
  m.GetMiddlePt(out, &line, 0, 0, 0);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_EQ(out[0].x, 1);
  EXPECT_EQ(out[1].x, 9);
}

// A 100 m grid of 10 m cells across a valley 23 m deep along x = 50, its cells split
// by alternating diagonals; faces given as text so the case does not hang on the
// triangulation.
double Valley(double x) { return 100 - 23 * (1 - std::fabs(x - 50) / 50); }

CTriangle ValleyGrid(const JPoint3d& o) {
  std::string text;
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 10; ++i)
      text += plat::CFormat("%.2f,%.2f,%.6f\n", o.x + 10 * i, o.y + 10 * j, Valley(10 * i));
  text.pop_back();
  text += "\nf\n0,0,0";
  auto at = [](int i, int j) { return j * 11 + i + 1; };
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if ((i + j) % 2)
        text += plat::CFormat("\n%d,%d,%d\n%d,%d,%d", a, b, c, a, c, d);
      else
        text += plat::CFormat("\n%d,%d,%d\n%d,%d,%d", a, b, d, b, c, d);
    }
  JPoint3dArray none;
  CTriangle m(none);
  m.Load(text, 0);
  return m;
}

// A line along a row or a column of survey points passes through them and along the
// edges between: every point once, in order along the line, at its surveyed height.
TEST(CTriangleProfile, ALineThroughSurveyPointsKeepsThemInOrder) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const JPoint3d origins[] = {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0),
                              JPoint3d(39000000, 4000000, 0)};
  for (const JPoint3d& o : origins) {
    SCOPED_TRACE(o.x);
    CTriangle m = ValleyGrid(o);
    ASSERT_EQ(m.m_nFaceLast, 200);
    struct Row {
      const char* name;
      double x0, y0, x1, y1;
      int count;
    };
    const Row rows[] = {
        {"across the valley", 0, 50, 100, 50, 11},
        {"backwards", 100, 30, 0, 30, 11},
        {"beyond both ends", -5, 70, 105, 70, 11},
        {"along the valley floor", 50, 0, 50, 100, 11},
        {"along the outline", 0, 0, 100, 0, 11},
        {"between two rows", 0, 45, 100, 45, 0},  // counted below
    };
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      const JPoint3d s(o.x + r.x0, o.y + r.y0, 0), e(o.x + r.x1, o.y + r.y1, 0);
      JLine line(s, e, "");
      JPoint3dArray out;
      ASSERT_EQ(m.GetMiddlePt(out, &line, 1, 0, 0), 1);
      if (r.count) {
        ASSERT_EQ(out.GetSize(), r.count);
      }
      double last = -2;
      for (int i = 0; i < out.GetSize(); ++i) {
        const double along = CGeometry3D::GetLength(out[i], s, 0);
        EXPECT_GT(along, last + 1) << i;
        last = along;
        // The surface over the valley is linear between grid columns.
        EXPECT_NEAR(out[i].z, Valley(out[i].x - o.x), 1e-6) << i;
      }
      if (!r.count) {
        // The ends, ten vertical edges at the columns plus ten diagonals: 1 per column
        // and per cell.
        EXPECT_EQ(out.GetSize(), 2 + 11 + 10 - 2);
      }
    }
    // A polyline with a joint at a survey point: each point once, in path order.
    JPoint3dArray v(JPoint3d(o.x, o.y + 50, 0), JPoint3d(o.x + 50, o.y + 50, 0),
                    JPoint3d(o.x + 50, o.y + 100, 0));
    JPolyLine pl(v, 0, -1.0, "", 1.0);
    JPoint3dArray out;
    ASSERT_EQ(m.GetMiddlePt(out, &pl, 1, 0, 0), 1);
    ASSERT_EQ(out.GetSize(), 11);
    for (int i = 0; i < out.GetSize(); ++i) {
      const double x = i <= 5 ? 10 * i : 50, y = i <= 5 ? 50 : 50 + 10 * (i - 5);
      EXPECT_NEAR(out[i].x - o.x, x, 1e-6) << i;
      EXPECT_NEAR(out[i].y - o.y, y, 1e-6) << i;
      EXPECT_NEAR(out[i].z, Valley(x), 1e-6) << i;
    }
  }
}

TEST(CTriangleProfile, ExtendCountsCrossingsBeyondTheLineAndLeavesItsEndsOut) {
  CTriangle m = SquareModel();
  JLine shortLine(JPoint3d(1, 5, 0), JPoint3d(2, 5, 0), "");
  JPoint3dArray plain, extended;
  m.GetMiddlePt(plain, &shortLine, 0, 0, 0);
  m.GetMiddlePt(extended, &shortLine, 0, 1, 0);
  EXPECT_EQ(plain.GetSize(), 2);  // its two ends, no crossing
  // The diagonal's crossing at (5, 5) lies beyond the line; the outline edges' plan
  // extents miss the line's, so they give nothing even extended.
  ASSERT_EQ(extended.GetSize(), 1);
  EXPECT_NEAR(extended[0].x, 5, 1e-9);
  EXPECT_NEAR(extended[0].y, 5, 1e-9);
  ExpectOnSurface(m, extended);
}

TEST(CTriangleProfile, ArcCrossingAnEdgeTwiceAddsBothPoints) {
  CTriangle m = SquareModel();
  // Full circle of radius 3 about the centre: the diagonal passes through the centre.
  JArc arc(JPoint3d(5, 5, 0), 3, 0.1, 2 * kPi - 0.1, 0, "");
  JPoint3dArray out;
  ASSERT_EQ(m.GetMiddlePt(out, &arc, 0, 0, 0), 1);
  // Start and end points on the surface, two diagonal crossings.
  ASSERT_EQ(out.GetSize(), 4);
  ExpectOnSurface(m, out);
  for (int i = 2; i < 4; ++i)
    EXPECT_NEAR(CGeometry3D::GetLength(out[i], JPoint3d(5, 5, 0), 0), 3, 1e-9);
  // The one-edge form: both crossings of the chord, x1 first.
  JPoint3dArray two;
  two.SetTreeIs3D(0);
  EXPECT_EQ(m.GetMiddlePt(two, &arc, JPoint3d(5, 0, 0), JPoint3d(5, 10, 10), 0), 1);
  ASSERT_EQ(two.GetSize(), 2);
  EXPECT_NEAR(std::fabs(two[0].y - two[1].y), 6, 1e-9);
  EXPECT_NEAR(two[0].z, two[0].y, 1e-9);
  EXPECT_NEAR(two[1].z, two[1].y, 1e-9);
  // The edge's plan extent misses the arc's: nothing.
  EXPECT_EQ(m.GetMiddlePt(two, &arc, JPoint3d(20, 0, 0), JPoint3d(20, 10, 10), 0), 0);
  EXPECT_EQ(m.GetMiddlePt(two, static_cast<JArc*>(nullptr), JPoint3d(), JPoint3d(), 0), 0);
  EXPECT_EQ(m.GetMiddlePt(two, static_cast<JLine*>(nullptr), JPoint3d(), JPoint3d(), 0), 0);
}

TEST(CTriangleProfile, PolylineGivesSmoothedVerticesAndChordCrossingsInPathOrder) {
  CTriangle m = SquareModel();
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JPoint3dArray v(JPoint3d(1, 3, 0), JPoint3d(9, 3, 0), JPoint3d(9, 7, 0));
  CDoubleArray bulges{0, 0.5, 0};  // an arc on the second segment
  JPolyLine pl(v, bulges, 0, -1.0, "", 1.0);
  JPoint3dArray out;
  ASSERT_EQ(m.GetMiddlePt(out, &pl, 1, 0, 0), 1);
  ExpectOnSurface(m, out);
  // The arc became chords: more vertex points than the three vertices.
  EXPECT_GT(out.GetSize(), 4);
  // Ordered along the path: distance along the polyline grows.
  JPoint3dArray plan = out.get2d();
  double last = -1;
  for (int i = 0; i < plan.GetSize(); ++i) {
    double d = 0;
    pl.getDistAtPoint(plan[i], d, 1);
    EXPECT_GE(d, last - 1e-6) << i;
    last = d;
  }
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "正在计算块场与地面交点...");
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_TRUE(ui.messages.empty());

  // Without arcs: the three vertex points and the first segment's crossing with the
  // diagonal (whichever way it runs), all on the surface; the one-edge form finds the
  // crossing of the polyline.
  JPolyLine straight(v, 0, -1.0, "", 1.0);
  JPoint3dArray s;
  m.GetMiddlePt(s, &straight, 0, 0, 0);
  EXPECT_EQ(s.GetSize(), 4);
  ExpectOnSurface(m, s);
  JPoint3dArray one;
  one.SetTreeIs3D(0);
  EXPECT_EQ(m.GetMiddlePt(one, &straight, JPoint3d(5, -5, 0), JPoint3d(5, 5, 10), 0), 1);
  ASSERT_EQ(one.GetSize(), 1);
  EXPECT_NEAR(one[0].y, 3, 1e-9);
  EXPECT_NEAR(one[0].z, 8, 1e-9);
}

TEST(CTriangleProfile, CancelKeepsThePointsFound) {
  CTriangle m = SquareModel();
  plat::UiRecorder ui;
  ui.cancelProgressAtStep = 0;
  plat::ScopedUiHost host(&ui);
  JLine line(JPoint3d(1, 5, 0), JPoint3d(9, 5, 0), "");
  JPoint3dArray out;
  EXPECT_EQ(m.GetMiddlePt(out, &line, 1, 0, 0), 1);
  EXPECT_EQ(out.GetSize(), 2);  // the ends; the crossing loop was cancelled
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_TRUE(ui.progress[0].ended);
}

}  // namespace
