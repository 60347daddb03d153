// Drawing properties through scripts: the precedence of the script's own styles and
// layers, writes that reach only the script's lists, and the TrueType setting.
#include <gtest/gtest.h>

#include "EntityRun.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

class PropertyRun : public qcentitytest::EntityRun {
 protected:
  void SetUp() override {
    EntityRun::SetUp();
    CFrameGlobeInfo* frame = FrameGlobeInfo();
    // Loaded first: a run loads the drawing settings, which would replace what is added here.
    frame->InitDwgSetting();
    savedFonts = frame->m_arSysFont;
    savedLayers = frame->m_arUserLayer;
    frame->m_arSysFont.push_back(JFont("T1", "Std", "txt.shx", "big.shx", 3.5, 0.7));
    frame->m_arUserLayer.push_back(JLayer("L1", "WALLS", 2, "DASHED", "my.lin"));
  }
  void TearDown() override {
    FrameGlobeInfo()->m_arSysFont = savedFonts;
    FrameGlobeInfo()->m_arUserLayer = savedLayers;
    EntityRun::TearDown();
  }
  JFontArray savedFonts;
  JLayerArray savedLayers;
};

TEST_F(PropertyRun, ScriptStylesWinAndNamesMatchTheSameWayBothWays) {
  script.m_fonts.push_back(JFont("T1", "Own", "simplex.shx", "", 5, 0.8));
  ASSERT_EQ(Run({"show(qc('GetProperty', 'T1', 'Height'), qc('GetProperty', 'T1', 'height'))",
                 "show(qc('GetProperty', 'T1', 'font'), qc('GetProperty', 'T1', 'TEXT'))",
                 "qc('SetProperty', 'T1', 'height', '7.25')",
                 "qc('SetProperty', 'T1', 'bigshx', 'b2.shx')",
                 "show(qc('GetProperty', 'T1', 'Height'), qc('GetProperty', 'T1', 'BigShx'))",
                 "show(qc('GetProperty', 'L1', 'ltfile'), qc('GetProperty', 'L1', 'Color'))",
                 // Only the script's own layers change: this one is the frame's.
                 "qc('SetProperty', 'L1', 'Color', '3')",
                 "show(qc('GetProperty', 'L1', 'color'), qc('GetProperty', 'L1', 'layer'))",
                 "show(qc('GetProperty', 'none', 'Height'), qc('GetProperty', 'T1', 'bogus'))"}),
            1);
  EXPECT_EQ(lines, (std::vector<std::string>{"5|5", "simplex.shx|Own", "7.25|b2.shx", "my.lin|2",
                                             "2|WALLS", "|"}));
  EXPECT_EQ(FrameGlobeInfo()->m_arUserLayer.back().Color, 2);
  EXPECT_DOUBLE_EQ(FrameGlobeInfo()->m_arSysFont.back().Height, 3.5);
}

TEST_F(PropertyRun, LayerWritesReachTheScriptsLayersAndTheOutputType) {
  script.m_layers.push_back(JLayer("L1", "OWN", 4, "CONTINUOUS", "a.lin"));
  ASSERT_EQ(
      Run({"qc('SetProperty', 'L1', 'color', '6')", "qc('SetProperty', 'L1', 'LtFile', 'b.lin')",
           "show(qc('GetProperty', 'L1', 'Color'), qc('GetProperty', 'L1', 'LtFile'))",
           "qc('SetProperty', '<sys>', '<outType>', '2')"}),
      1);
  EXPECT_EQ(lines, (std::vector<std::string>{"6|b.lin"}));
  EXPECT_EQ(script.m_actions[static_cast<std::size_t>(script.m_nCurAction)].m_nKind, 2);
}

TEST_F(PropertyRun, TrueTypeScaleIsStoredAndZeroBecomesOne) {
  const double saved = STDGlobeInfo()->m_dTrueTypeScale;
  ASSERT_EQ(Run({"qc('SetProperty', 'truetype', 'SYS', '2.5')",
                 "show(qc('GetProperty', 'TrueType', 'System'))",
                 "qc('SetProperty', 'TrueType', 'Sys', '0')",
                 "show(qc('GetProperty', 'truetype', 'sys'))",
                 "show(tostring(qc('GetProperty', 'SoftName', 'Sys') ~= ''), qc('GetProperty', "
                 "'Other', 'Sys'))"}),
            1);
  EXPECT_EQ(lines, (std::vector<std::string>{"2.5", "1", "true|"}));
  EXPECT_DOUBLE_EQ(CDataFile(STDGlobeInfo()->GetCfgsFile())
                       .GetData("FKEY_BASE_CFG", "DWG_PREVIEW_TRUETYPE", 9.0),
                   1.0);
  STDGlobeInfo()->m_dTrueTypeScale = saved;
}

}  // namespace
