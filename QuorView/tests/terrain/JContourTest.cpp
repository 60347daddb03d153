#include "QuorView/JContour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "QuorView/CTriangle3.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "TerrainFixtures.h"
#include "UiRecorder.h"

namespace {

int Points(const Line_two& l, int i) {
  return l.m_aLine1[i].GetSize() + l.m_aLine2[i].GetSize();
}

TEST(JContour, OneTriangleCrossesTwoLevels) {
  JContour c;
  c.AddTriangle(JPoint3d(0, 0, 10.3), JPoint3d(10, 0, 12.7), JPoint3d(0, 10, 11.5));
  const Line_two& l = c.Lines();
  // Edges 1-2 with 2-3 give level 12 first, edges 3-1 with 1-2 then level 11.
  ASSERT_EQ(l.m_aLevel.size(), 2u);
  EXPECT_NEAR(l.m_aLevel[0], 12, 1e-9);
  EXPECT_NEAR(l.m_aLevel[1], 11, 1e-9);
  EXPECT_EQ(l.m_aClosed[0], 0);
}

TEST(JContour, EdgeCrossingsIncludeTheUpperLevelOnly) {
  JContour c;
  c.m_dInterval = 2;
  // Edges running 3 -> 9 are crossed at 4, 6 and 8.
  c.AddTriangle(JPoint3d(0, 0, 3), JPoint3d(6, 0, 9), JPoint3d(0, 6, 9));
  const Line_two& l = c.Lines();
  ASSERT_EQ(l.m_aLevel.size(), 3u);
  EXPECT_NEAR(l.m_aLevel[0], 4, 1e-9);
  EXPECT_NEAR(l.m_aLevel[2], 8, 1e-9);
  JContour d;
  d.AddTriangle(JPoint3d(0, 0, -2.3), JPoint3d(4, 0, -0.5), JPoint3d(0, 4, -0.5));
  ASSERT_EQ(d.Lines().m_aLevel.size(), 2u);
  EXPECT_NEAR(d.Lines().m_aLevel[0], -2, 1e-9);
  EXPECT_NEAR(d.Lines().m_aLevel[1], -1, 1e-9);
  // The upper end on a level counts; the lower end on a level does not.
  JContour e;
  e.AddTriangle(JPoint3d(0, 0, 10), JPoint3d(4, 0, 12), JPoint3d(0, 4, 12));
  ASSERT_EQ(e.Lines().m_aLevel.size(), 2u);
  EXPECT_NEAR(e.Lines().m_aLevel[0], 11, 1e-9);
  EXPECT_NEAR(e.Lines().m_aLevel[1], 12, 1e-9);
}

TEST(JContour, SharedEdgesJoinAndARingCloses) {
  JContour c;
  c.AddTriangle(JPoint3d(0, 0, 10.5), JPoint3d(10, 0, 11.5), JPoint3d(0, 10, 10.5));
  c.AddTriangle(JPoint3d(10, 0, 11.5), JPoint3d(10, 10, 10.5), JPoint3d(0, 10, 10.5));
  ASSERT_EQ(c.LineCount(), 1);
  EXPECT_EQ(Points(c.Lines(), 0), 3);

  // A hill: a fan of triangles around a top; each level gives one closed line.
  JContour hill;
  const int k = 12;
  for (int i = 0; i < k; ++i) {
    const double a0 = 2 * M_PI * i / k, a1 = 2 * M_PI * (i + 1) / k;
    hill.AddTriangle(JPoint3d(0, 0, 20.5), JPoint3d(100 * std::cos(a0), 100 * std::sin(a0), 10.5),
                     JPoint3d(100 * std::cos(a1), 100 * std::sin(a1), 10.5));
  }
  const Line_two& l = hill.Lines();
  ASSERT_EQ(l.m_aLevel.size(), 10u);
  for (size_t i = 0; i < l.m_aClosed.size(); ++i) EXPECT_EQ(l.m_aClosed[i], 1);
  hill.m_nLineMode = 0;
  JImageArray out = hill.Print_IsoLine(CIntArray(), CIntArray());
  ASSERT_EQ(out.GetSize(), 20);
  auto* pl = dynamic_cast<JPolyLine*>(out[0]);
  ASSERT_NE(pl, nullptr);
  EXPECT_TRUE(pl->isClosed());
  EXPECT_EQ(pl->getPointStart(), pl->getPointEnd());
  EXPECT_EQ(pl->numVerts(), k + 1);
}

TEST(JContour, TwoLinesGrowingTogetherMergeWithoutRepeatingTheMeetingPoint) {
  // A strip of triangles fed from both ends towards the middle.
  JContour c;
  auto tri = [&](int i) {
    const double x = i * 10;
    c.AddTriangle(JPoint3d(x, 0, 10.5), JPoint3d(x + 10, 0, 10.5), JPoint3d(x, 10, 11.5));
    c.AddTriangle(JPoint3d(x + 10, 0, 10.5), JPoint3d(x + 10, 10, 11.5), JPoint3d(x, 10, 11.5));
  };
  tri(0);
  tri(1);
  tri(5);
  tri(4);
  tri(3);
  ASSERT_EQ(c.LineCount(), 2);
  tri(2);
  ASSERT_EQ(c.LineCount(), 1);
  const Line_two& l = c.Lines();
  JPoint3dArray all;
  for (int i = l.m_aLine2[0].GetSize() - 1; i >= 0; --i) all.Add(l.m_aLine2[0][i]);
  for (int i = 0; i < l.m_aLine1[0].GetSize(); ++i) all.Add(l.m_aLine1[0][i]);
  EXPECT_EQ(all.GetSize(), 13);  // x = 0, 5, 10, ..., 60 at y = 5
  for (int i = 1; i < all.GetSize(); ++i) EXPECT_GT(std::fabs(all[i].x - all[i - 1].x), 1);
}

TEST(JContour, PrintModesColoursAndLabels) {
  JContour c;
  c.m_dTextHeight = 2.5;
  c.AddTriangle(JPoint3d(0, 0, 49.5), JPoint3d(10, 0, 51.5), JPoint3d(0, 10, 50.5));
  JImageArray onlyLabels = c.Print_IsoLine(CIntArray{1, 1, 1, 7}, CIntArray{10, 50, 100});
  ASSERT_EQ(onlyLabels.GetSize(), 2);
  EXPECT_EQ(onlyLabels[0]->IsA(), "TEXT");
  c.m_nLineMode = 0;
  JImageArray out = c.Print_IsoLine(CIntArray{1, 1, 1, 7}, CIntArray{10, 50, 100});
  ASSERT_EQ(out.GetSize(), 4);
  EXPECT_EQ(out[0]->IsA(), "POLYLINE");
  EXPECT_EQ(out[0]->m_nColor, 7);  // level 51: no height in [51, 52)
  EXPECT_EQ(out[2]->m_nColor, 1);  // level 50
  EXPECT_NEAR(dynamic_cast<JPolyLine*>(out[0])->getPointAt(0).z, 51, 1e-9);
  auto* label = dynamic_cast<JText*>(out[3]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_sText, "50");

  JContour r2;
  r2.m_dInterval = 0.6;  // crosses 12.6 only
  r2.AddTriangle(JPoint3d(0, 0, 12.1), JPoint3d(10, 0, 12.9), JPoint3d(0, 10, 12.9));
  JImageArray lab = r2.Print_IsoLine(CIntArray(), CIntArray());
  ASSERT_EQ(lab.GetSize(), 1);
  EXPECT_EQ(dynamic_cast<JText*>(lab[0])->m_sText, "13");
}

TEST(JContour, RefusesAnIntervalOfZeroOrLessAndAFlatRange) {
  for (double interval : {0.0, -1.0, static_cast<double>(NAN)}) {
    JContour c;
    c.m_dInterval = interval;
    c.AddTriangle(JPoint3d(0, 0, 1), JPoint3d(10, 0, 500), JPoint3d(0, 10, 250));
    EXPECT_EQ(c.LineCount(), 0);
  }
  JContour flat;
  flat.m_dMinZ = flat.m_dMaxZ = 5;
  flat.AddTriangle(JPoint3d(0, 0, 1), JPoint3d(10, 0, 5), JPoint3d(0, 10, 2));
  EXPECT_EQ(flat.LineCount(), 0);
}

TEST(JContour, TracesATriangulationWithProgress) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JPoint3dArray pts = terrainfix::ToArray(terrainfix::RandomPoints(2000, 8));
  CTriangle3 tri(pts);
  ASSERT_GT(tri.Calculate(), 0);
  JContour c;
  c.AddTriangle(tri);
  ASSERT_EQ(ui.progress.size(), 2u);
  EXPECT_EQ(ui.progress[1].title, "正在计算等高线...");
  EXPECT_TRUE(ui.progress[1].ended);
  // Everything that meets is joined: no two open ends of one level coincide.
  const Line_two& l = c.Lines();
  ASSERT_GT(l.m_aLevel.size(), 5u);
  std::vector<std::pair<double, JPoint3d>> ends;
  int closed = 0;
  for (size_t i = 0; i < l.m_aLevel.size(); ++i) {
    EXPECT_NEAR(l.m_aLevel[i], std::round(l.m_aLevel[i]), 1e-6);
    const int k = static_cast<int>(i);
    if (l.m_aClosed[i]) {
      ++closed;
      continue;
    }
    ends.emplace_back(l.m_aLevel[i], l.m_aLine1[k].last());
    ends.emplace_back(l.m_aLevel[i], l.m_aLine2[k].last());
  }
  EXPECT_GT(closed, 0);
  for (size_t a = 0; a < ends.size(); ++a)
    for (size_t b = a + 1; b < ends.size(); ++b)
      if (std::fabs(ends[a].first - ends[b].first) < 1e-4) {
        EXPECT_GT((ends[a].second - ends[b].second).length(), 1e-4);
      }
}

}  // namespace
