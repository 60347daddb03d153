/*
 * Checks which drawing entities are collected as survey points and how a height is estimated from
 * them. Each case fills a working drawing, writes a settings file that selects the kinds and
 * layers to take, and builds a CElevationPoint from that file. Collection reads the database it is
 * given, or the working drawing when given null; the estimate and the validity check also work
 * without a collection call before them. Estimates are compared with a plain reference loop, and
 * NaN stands for no estimate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorStd/CDataFile.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// A settings file of its own with the given keys in the section.
std::string SurveySettings(const std::vector<std::pair<std::string, std::string>>& keys) {
  // The counter gives each call a file name of its own, so no case reads the keys of another.
  static int n = 0;
  const std::string file = quortest::FreshDir("elevation") + "/settings" + std::to_string(++n) + ".ini";
  CDataFile f(file);
  // Keeps the section present even when no keys are passed, as in the test of the defaults.
  f.SetData("CDlgSetting", "placeholder", "1");
  for (const auto& [k, v] : keys) f.SetData("CDlgSetting", k, v);
  return file;
}

AcDbObjectId SurveyPoint(AcDbDatabase* db, const AcGePoint3d& p, const char* layer = nullptr) {
  auto* e = new AcDbPoint(p);
  if (layer) e->setLayer(layer);
  return Append(db->modelSpaceId(), e);
}

// With the defaults only references of the elevation block count (any case, any
// layer); a second collection replaces the first rather than doubling it.
TEST(CElevationPoint, CollectsElevationBlocksByDefault) {
  WorkingDrawing d;
  const AcDbObjectId gc = AddBlock(d.db(), "gc200"), other = AddBlock(d.db(), "Tree");
  Append(d.db()->modelSpaceId(), new AcDbBlockReference(AcGePoint3d(512010, 4012020, 35.5), gc));
  Append(d.db()->modelSpaceId(), new AcDbBlockReference(AcGePoint3d(512030, 4012020, 36.0), gc));
  // This reference to another block and the point entity below must both be left out of the count
  // of 2.
  Append(d.db()->modelSpaceId(), new AcDbBlockReference(AcGePoint3d(1, 2, 3), other));
  SurveyPoint(d.db(), AcGePoint3d(5, 5, 5));
  CElevationPoint ep(SurveySettings({}), "CDlgSetting");
  EXPECT_EQ(ep.GetAllElevation(d.db()), 2);
  EXPECT_EQ(ep.GetAllElevation(static_cast<AcDbDatabase*>(nullptr)), 2) << "collected again, not added";
  // With 1 the points keep their heights, with 0 they come back with z = 0.
  const AcGePoint3dArray withZ = ep.GetPoint(1), plan = ep.GetPoint(0);
  ASSERT_EQ(withZ.length(), 2);
  EXPECT_EQ(withZ[0], AcGePoint3d(512010, 4012020, 35.5));
  EXPECT_EQ(plan[0], AcGePoint3d(512010, 4012020, 0));
  EXPECT_EQ(ep.GetFaceLayer(), "原始地形");
}

// Point entities and contour lines, each on its layer when one is set.
TEST(CElevationPoint, PointsAndContoursByLayer) {
  WorkingDrawing d;
  cadstdtest::AddLayer(d.db(), "Survey");
  SurveyPoint(d.db(), AcGePoint3d(0, 0, 10), "Survey");
  SurveyPoint(d.db(), AcGePoint3d(1, 0, 11));
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(0, 0, 0));
  // The line is 45 long, so samples every 20 fall at 0, 20 and 40, and the end at 45 makes the
  // fourth. The vertices have z = 0; the height comes from the elevation given to the polyline.
  pts.append(AcGePoint3d(45, 0, 0));
  auto* contour = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 100.0);
  contour->setLayer("Survey");
  Append(d.db()->modelSpaceId(), contour);
  Append(d.db()->modelSpaceId(), new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 90.0));

  CElevationPoint onLayer(SurveySettings({{"m_nDotType", "0"}, {"m_sDotLayer", "Survey"}}), "CDlgSetting");
  EXPECT_EQ(onLayer.GetAllElevation(d.db()), 1);
  CElevationPoint anyLayer(SurveySettings({{"m_nDotType", "0"}}), "CDlgSetting");
  EXPECT_EQ(anyLayer.GetAllElevation(d.db()), 2);
  // Switching the dots off keeps the two survey points out of the count.
  CElevationPoint lines(SurveySettings({{"m_bChkDot", "0"}, {"m_bChkLine", "1"}, {"m_sLineLayer", "Survey"}}),
                        "CDlgSetting");
  ASSERT_EQ(lines.GetAllElevation(d.db()), 4) << "at 0, 20, 40 and the end";
  // The contour on the other layer lies at 90, so a sample taken from it would show here.
  for (const AcGePoint3d& p : lines.GetPoint(1)) EXPECT_DOUBLE_EQ(p.z, 100.0);
  CElevationPoint allLines(SurveySettings({{"m_bChkDot", "0"}, {"m_bChkLine", "1"}}), "CDlgSetting");
  // Without a line layer both contours count, four samples each.
  EXPECT_EQ(allLines.GetAllElevation(d.db()), 8);
}

// The estimate, step by step as described: widen k·radius until three distinct plan
// positions are in, weights 1/d over all of them; a held point nearer than 0.01 answers
// alone. Plain loops over every point, nothing shared with the index.
double ReferenceEstimate(const std::vector<AcGePoint3d>& held, AcGePoint3d q, double radius) {
  std::vector<AcGePoint3d> chosen;
  // The size is tested only between rings, so every point of the ring that brings the third one in
  // takes part, and more than three may be chosen. The cap on k ends the loop when three positions
  // cannot be reached.
  for (int k = 1; chosen.size() < 3 && k < 1000000; ++k) {
    for (const AcGePoint3d& p : held) {
      const double dist = std::hypot(p.x - q.x, p.y - q.y);
      if (!(dist < k * radius)) continue;
      // Skips points chosen in an earlier ring as well as later points on a position already
      // taken, so the first one held gives the height there.
      bool seen = false;
      for (const AcGePoint3d& c : chosen) seen = seen || (c.x == p.x && c.y == p.y);
      if (!seen) chosen.push_back(p);
    }
  }
  double num = 0, den = 0;
  for (const AcGePoint3d& c : chosen) {
    const double dist = std::hypot(c.x - q.x, c.y - q.y);
    // Answers before the division, which would fail at a distance of 0.
    if (dist < 0.01) return c.z;
    num += c.z / dist, den += 1 / dist;
  }
  // For distances 1, 2 and 4 with heights 10, 20 and 40 this is (10 + 10 + 10) / (1 + 0.5 + 0.25),
  // about 17.1.
  return num / den;
}

TEST(CElevationPoint, EstimateMatchesTheWideningByHand) {
  for (const double ox : {0.0, 512000.0}) {
    const double oy = ox * 8;
    WorkingDrawing d;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1000), z(20, 80);
    std::vector<AcGePoint3d> held;
    for (int i = 0; i < 400; ++i) {
      const AcGePoint3d p(ox + u(rng), oy + u(rng), z(rng));
      held.push_back(p);
      SurveyPoint(d.db(), p);
    }
    held.push_back(AcGePoint3d(held[7].x, held[7].y, 99.0));  // a second point on a held position
    SurveyPoint(d.db(), held.back());
    CElevationPoint ep(SurveySettings({{"m_nDotType", "0"}}), "CDlgSetting");
    ASSERT_EQ(ep.GetAllElevation(d.db()), 401);
    // With 400 points on 1000 by 1000, three lie within about 50 on average. A radius of 0.5
    // therefore widens some hundred times, while 400 usually has plenty in its first ring.
    for (const double radius : {0.5, 7.0, 60.0, 400.0}) {
      for (int i = 0; i < 40; ++i) {
        // The queries reach 50 beyond the surveyed square on each side. Their own height of 123
        // must not enter the estimate.
        const AcGePoint3d q(ox - 50 + 1.1 * u(rng), oy - 50 + 1.1 * u(rng), 123.0);
        const double want = ReferenceEstimate(held, q, radius), got = ep.FindNearElevation(q, radius);
        EXPECT_NEAR(got, want, 1e-9 * std::abs(want)) << "radius " << radius << " at " << q.x << "," << q.y;
      }
    }
    // 0.005 is under the limit of 0.01, so the held height comes back unweighted, and it is the
    // first point's, not the 99 added later.
    EXPECT_DOUBLE_EQ(ep.FindNearElevation(AcGePoint3d(held[7].x + 0.005, held[7].y, 0), 1.0), held[7].z)
        << "the point held first at that position";
  }
}

// Three points are enough for an estimate (as they are for the check); too few distinct
// positions or a radius that cannot widen give no value instead of a made-up 0.
TEST(CElevationPoint, NoEstimateIsNotZero) {
  WorkingDrawing d;
  const std::string settings = SurveySettings({{"m_nDotType", "0"}});
  SurveyPoint(d.db(), AcGePoint3d(0, 0, 10));
  SurveyPoint(d.db(), AcGePoint3d(10, 0, 20));
  SurveyPoint(d.db(), AcGePoint3d(0, 10, 30));
  CElevationPoint three(settings, "CDlgSetting");
  // The distances are about 4.24, 7.62 and 7.62: ring 5 takes the first point and ring 8 the other
  // two, which gives about 17.9.
  const double e = three.FindNearElevation(AcGePoint3d(3, 3, 0), 1.0);
  EXPECT_NEAR(e, ReferenceEstimate({{0, 0, 10}, {10, 0, 20}, {0, 10, 30}}, AcGePoint3d(3, 3, 0), 1.0), 1e-12);
  // No multiple of a zero or negative radius reaches a point.
  EXPECT_TRUE(std::isnan(three.FindNearElevation(AcGePoint3d(3, 3, 0), 0.0)));
  EXPECT_TRUE(std::isnan(three.FindNearElevation(AcGePoint3d(3, 3, 0), -2.0)));

  WorkingDrawing dup;
  // Six points, but x alternates between 0 and 1, so they share two positions.
  for (int i = 0; i < 6; ++i) SurveyPoint(dup.db(), AcGePoint3d(i % 2, 0, 10.0 + i));
  CElevationPoint two(settings, "CDlgSetting");
  // Rings of 0.001 would need billions of steps to get this far, so the answer has to come from
  // the lack of a third position.
  EXPECT_TRUE(std::isnan(two.FindNearElevation(AcGePoint3d(5e5, 4e6, 0), 0.001))) << "two positions only";

  plat::UiRecorder rec;
  plat::ScopedUiHost scoped(&rec);
  EXPECT_EQ(two.IsValid(), 1) << "six points held";
  // Becomes the working drawing, so the next check collects afresh and finds nothing.
  WorkingDrawing empty;
  EXPECT_EQ(two.IsValid(), 0);
  // One message in all: the check that passed showed none.
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, CElevationPoint::kTooFewText);
  EXPECT_TRUE(std::isnan(two.FindNearElevation(AcGePoint3d(0, 0, 0), 1.0)));
}

}  // namespace
