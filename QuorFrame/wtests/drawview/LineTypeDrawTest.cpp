// Line types in the plan view: what the window shows along a line is counted in runs of
// ink and of background, and the runs must keep the proportions of the .lin pattern.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "QuorFrame/ui/CViewDraw.h"
#include "QuorWait.h"
#include "QuorStd/JLayer.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JLineType.h"
#include "QuorView/JPolyLine.h"
#include "QuorGLTestApp.h"
#include "QuorWidgetTest.h"

namespace linetype_draw {

constexpr double kLength = 100.0;  // drawing units of every test line

struct InkRun {
  bool ink;
  int length;
};

// Runs of inked and empty columns between the line's two end columns.
std::vector<InkRun> RunsAlong(const QImage& img, int x0, int x1, QRgb background) {
  std::vector<InkRun> runs;
  for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) {
    bool ink = false;
    for (int y = 0; y < img.height() && !ink; ++y) ink = (img.pixel(x, y) & 0xFFFFFFu) != (background & 0xFFFFFFu);
    if (runs.empty() || runs.back().ink != ink)
      runs.push_back({ink, 1});
    else
      ++runs.back().length;
  }
  // A partial run at either end says nothing about the pattern's proportions.
  return runs;
}

struct Case {
  const char* name;
  bool polyline;        // drawn as a polyline through a middle vertex
  std::string type;     // the entity's line type
  std::string layerType;
  double ltScale;
  std::vector<double> expect;  // whole pattern in drawing units; empty: one solid run
};

class LineTypeDrawTest : public ::testing::TestWithParam<JPoint3d> {
 protected:
  void SetUp() override {
    quortest::GLApp();
    JLineTypes::Clear();
  }
  void TearDown() override { JLineTypes::Clear(); }

  // Shows the one entity in a top-level plan view and returns the inked runs along it.
  std::vector<InkRun> Draw(const Case& c, double& pxPerUnit) {
    const JPoint3d o = GetParam();
    JDatabase db;
    db.m_LayerArray.push_back(JLayer("L", "L", 7, c.layerType, "acadiso.lin"));
    JImage* e = nullptr;
    if (c.polyline) {
      JPoint3dArray pts;
      pts.Add(JPoint3d(o.x, o.y, 0));
      pts.Add(JPoint3d(o.x + kLength * 0.37, o.y, 0));
      pts.Add(JPoint3d(o.x + kLength, o.y, 0));
      e = new JPolyLine(pts, 0, 0.0, "L", 1.0);
    } else {
      e = new JLine(JPoint3d(o.x, o.y, 0), JPoint3d(o.x + kLength, o.y, 0), "L");
    }
    e->m_sLayer = "L";
    e->m_nColor = 256;
    e->m_sLineType = c.type;
    e->m_dLineTypeScale = c.ltScale;
    db.m_ImageArray.Add(e);

    CViewDraw view(nullptr);
    view.resize(640, 120);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view, quortest::kStateWaitMs));
    view.SetImages(db, 1);
    JRect r(o.x - 10, o.y + 10, o.x + kLength + 10, o.y - 10);
    view.SetImagesRect(r);
    quortest::Settle();
    const QImage img = view.grab().toImage();
    const QPointF a = view.DrawingToClient(JPoint3d(o.x, o.y, 0));
    const QPointF b = view.DrawingToClient(JPoint3d(o.x + kLength, o.y, 0));
    pxPerUnit = (b.x() - a.x()) / kLength;
    const QRgb bg = img.pixel(2, 2);
    return RunsAlong(img, static_cast<int>(std::ceil(a.x())) + 1, static_cast<int>(b.x()) - 1, bg);
  }
};

TEST_P(LineTypeDrawTest, InkAlongTheLineFollowsThePattern) {
  const std::vector<double> dashed{12, -6}, center{32, -6, 6, -6};
  const Case cases[] = {
      {"continuous", false, "CONTINUOUS", "CONTINUOUS", 1.0, {}},
      {"unknown type", false, "NO_SUCH_TYPE", "DASHED", 1.0, {}},
      {"dashed", false, "DASHED", "CONTINUOUS", 1.0, dashed},
      {"dashed, lower case", false, "dashed", "CONTINUOUS", 1.0, dashed},
      {"center", false, "CENTER", "CONTINUOUS", 1.0, center},
      {"by layer", false, "BYLAYER", "DASHED", 1.0, dashed},
      {"empty is by layer", false, "", "CENTER", 1.0, center},
      {"by layer, continuous layer", false, "BYLAYER", "CONTINUOUS", 1.0, {}},
      {"line-type scale", false, "DASHED", "CONTINUOUS", 0.5, {6, -3}},
      {"polyline", true, "DASHED", "CONTINUOUS", 1.0, dashed},
      {"polyline center", true, "CENTER", "CONTINUOUS", 1.0, center},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double k = 0;
    const std::vector<InkRun> runs = Draw(c, k);
    ASSERT_GT(k, 3.0);
    ASSERT_FALSE(runs.empty());
    if (c.expect.empty()) {
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_TRUE(runs[0].ink);
      continue;
    }
    // Whole runs only: drop the partial first and last ones, then find where the
    // pattern's phase lines up (the pattern starts at the line's start point).
    std::vector<double> period;  // expected run lengths in pixels, ink positive
    for (double v : c.expect) period.push_back(v * k);
    double total = 0;
    for (double v : period) total += std::fabs(v);
    const int whole = static_cast<int>(kLength * k / total);
    ASSERT_GE(static_cast<int>(runs.size()), 2 * whole) << "too few runs: the line looks solid";
    // Walk the expected sequence from the start and compare each whole run.
    std::size_t j = 0;
    int checked = 0;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i, j = (j + 1) % period.size()) {
      if (i == 0) continue;  // starts at the clipped first column
      EXPECT_EQ(runs[i].ink, period[j] > 0) << "run " << i;
      EXPECT_NEAR(runs[i].length, std::fabs(period[j]), 3.0) << "run " << i;
      ++checked;
    }
    EXPECT_GE(checked, static_cast<int>(period.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, LineTypeDrawTest,
                         ::testing::Values(JPoint3d(0, 0, 0), JPoint3d(500000.0, 4000000.0, 0)));

}  // namespace linetype_draw
