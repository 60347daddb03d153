// Reading .lin patterns and cutting curves into their dashes on a recording device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorView/JArc.h"
#include "QuorView/JLine.h"
#include "QuorView/JLineType.h"
#include "platform/DrawDevice.h"

namespace linetype_pattern {

TEST(LineTypeFile, ReadsNamesAndPatterns) {
  const std::string text =
      "; comment\n"
      "*Dash_A,Dash, with a comma ___ ___\n"
      "A,12.5,-6\n"
      "\n"
      "*NOPATTERN,only a name\n"
      "*DOTS,. . .\r\n"
      "A, 0 , -2.5\r\n"
      "*WITHSHAPE,complex\n"
      "A,10,-2,[BOX,ltypeshp.shx,x=-2,s=2],-2\n"
      "*BROKEN,bad number\n"
      "A,10,-x\n";
  std::vector<std::pair<std::string, JLinePattern>> read;
  EXPECT_EQ(JLineTypes::ParseLin(text, read), 3);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].first, "DASH_A");
  EXPECT_EQ(read[0].second.elements, (std::vector<double>{12.5, -6}));
  EXPECT_DOUBLE_EQ(read[0].second.Length(), 18.5);
  // The name without a pattern line does not take the next type's pattern.
  EXPECT_EQ(read[1].first, "DOTS");
  EXPECT_EQ(read[1].second.elements, (std::vector<double>{0, -2.5}));
  // The shape in brackets is not drawn; the dashes and gaps around it are.
  EXPECT_EQ(read[2].first, "WITHSHAPE");
  EXPECT_EQ(read[2].second.elements, (std::vector<double>{10, -2, -2}));
}

class LineTypeStroke : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("quortest-lt-" + std::to_string(::getpid()) + ".lin");
    std::ofstream(path_) << "*QT_DASH,d\nA,3,-1\n*QT_DOT,.\nA,0,-2\n*QT_SOLID,no gap\nA,5\n";
    JLineTypes::Clear();
    ASSERT_EQ(JLineTypes::LoadFile(path_.string()), 1);
  }
  void TearDown() override {
    JLineTypes::Clear();
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_;
};

TEST_F(LineTypeStroke, LookUpAndWhatDrawsSolid) {
  EXPECT_NE(JLineTypes::Find("qt_dash"), nullptr);
  for (const char* solid : {"", "CONTINUOUS", "ByLayer", "BYBLOCK", "QT_SOLID", "QT_NONE"})
    EXPECT_EQ(JLineTypes::Find(solid), nullptr) << solid;
  EXPECT_EQ(JLineTypes::LoadFile(path_.string() + ".missing"), 0);
}

// Dashes drawn: strokes that do not go on from where the last one ended.
int DashCount(const plat::CRecordDC& dc) {
  int n = 0;
  const plat::DrawOp* last = nullptr;
  for (const auto* op : dc.OfKind(plat::DrawOp::Line)) {
    if (!last || op->pts[0].x != last->pts[1].x || op->pts[0].y != last->pts[1].y) ++n;
    last = op;
  }
  return n;
}

double InkLength(const plat::CRecordDC& dc) {
  double s = 0;
  for (const auto* op : dc.OfKind(plat::DrawOp::Line))
    s += std::hypot(op->pts[1].x - op->pts[0].x, op->pts[1].y - op->pts[0].y);
  return s;
}

TEST_F(LineTypeStroke, ArcsAreDashedAlongTheCircleAtOriginAndSurvey) {
  for (const JPoint3d c : {JPoint3d(0, 0, 0), JPoint3d(500000.0, 4000000.0, 0)}) {
    JArc arc(c, 40.0, 0.0, M_PI, 1, std::string());
    arc.m_sLineType = "QT_DASH";
    plat::CRecordDC dc;
    const double scale = 10.0;
    arc.Draw(&dc, c, scale, 0);
    EXPECT_TRUE(dc.OfKind(plat::DrawOp::Arc).empty());
    const auto lines = dc.OfKind(plat::DrawOp::Line);
    ASSERT_GT(lines.size(), 20u);
    for (const auto* op : lines)
      for (const auto& p : op->pts) EXPECT_NEAR(std::hypot(p.x, p.y), 400.0, 2.0);
    // Three quarters of the length is ink.
    EXPECT_NEAR(InkLength(dc) / (M_PI * 400.0), 0.75, 0.02);

    // The entity's line-type scale stretches the pattern: fewer, longer dashes.
    arc.m_dLineTypeScale = 4.0;
    plat::CRecordDC wide;
    arc.Draw(&wide, c, scale, 0);
    // pi * 40 units over a pattern of 4: 31 or 32 dashes; four times as long: 8.
    EXPECT_NEAR(DashCount(dc), M_PI * 40 / 4, 1.0);
    EXPECT_NEAR(DashCount(wide), M_PI * 40 / 16, 1.0);
    EXPECT_NEAR(InkLength(wide) / (M_PI * 400.0), 0.75, 0.05);

    arc.m_sLineType = "CONTINUOUS";
    plat::CRecordDC solid;
    arc.Draw(&solid, c, scale, 0);
    EXPECT_EQ(solid.OfKind(plat::DrawOp::Arc).size(), 1u);
  }
}

TEST_F(LineTypeStroke, DotsAndPatternsTooFineToShow) {
  JLine line(JPoint3d(0, 0, 0), JPoint3d(100, 0, 0), std::string());
  line.m_sLineType = "QT_DOT";
  plat::CRecordDC dots;
  line.Draw(&dots, JPoint3d(0, 0, 0), 10.0, 0);
  // One dot every 2 units along the line, each a point of the pen and no stroke at all.
  const auto d = dots.OfKind(plat::DrawOp::Dot);
  EXPECT_NEAR(static_cast<double>(d.size()), 50.0, 1.0);
  EXPECT_TRUE(dots.OfKind(plat::DrawOp::Line).empty());
  for (std::size_t i = 0; i < d.size(); ++i) {
    EXPECT_NEAR(d[i]->pts[0].x, 20.0 * static_cast<double>(i), 1e-9);
    EXPECT_EQ(d[i]->pts[0].y, 0);
  }

  // A pattern smaller than a device unit reads as a line: one stroke, not millions.
  line.m_sLineType = "QT_DASH";
  plat::CRecordDC fine;
  line.Draw(&fine, JPoint3d(0, 0, 0), 0.01, 0);
  EXPECT_EQ(fine.OfKind(plat::DrawOp::Line).size(), 1u);
}

}  // namespace linetype_pattern
