// The drawing's settings before a script runs in it: its scales become the suite's, a
// drawing without them is given the suite's, and the logical records exist in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorStd/CJSysVar.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/CadHost.h"

namespace {

// Keeps the settings file and the suite's global layer and font lists as they were, because
// InitDwgSetting works from process-wide state that other tests share.
class InitDwgSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    file = CJSysVar::GetSettingFile();
    hadFile = std::filesystem::exists(file);
    if (hadFile) saved = quortest::ReadFile(file);
    CFrameGlobeInfo* f = FrameGlobeInfo();
    savedInit = f->m_bDwgInit;
    savedLayers = f->m_arSysLayer;
    savedFonts = f->m_arSysFont;
    // The lists are replaced by one layer and one font, so the records expected in the drawing are
    // known: layer "Road" and text style "DimText".
    f->m_bDwgInit = 1;
    f->m_arSysLayer = JLayerArray();
    f->m_arSysLayer.push_back(JLayer("道路", "Road", 3, "Continuous"));
    f->m_arSysFont = JFontArray();
    f->m_arSysFont.push_back(JFont("尺寸标注", "DimText", "宋体", "", 2.5, 0.8));
  }
  // Called even when an ASSERT ends the test early, so changed settings do not leak out.
  void TearDown() override {
    if (hadFile) quortest::WriteFile(file, saved);
    else std::filesystem::remove(file);
    CFrameGlobeInfo* f = FrameGlobeInfo();
    f->m_bDwgInit = savedInit;
    f->m_arSysLayer = savedLayers;
    f->m_arSysFont = savedFonts;
  }
  cadhost::Host host;
  std::string file, saved;
  bool hadFile = false;
  int savedInit = 0;
  JLayerArray savedLayers;
  JFontArray savedFonts;
};

TEST_F(InitDwgSetting, TheDrawingsScalesBecomeTheSuitesAndItsRecordsAreMade) {
  EXPECT_EQ(CADSTDGlobeInfo()->InitDwgSetting(), 0) << "no drawing";

  // The suite's 25 differs from the drawing's 250, so the scale read after the call shows which of
  // the two won.
  ASSERT_EQ(CJSysVar::SetVar("DWG_D_DRAW_SCALE", 25.0), 1);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* kept = acDocManager->curDocument()->database();
  ASSERT_EQ(CAcDwgSet::SetDrawScale(250, kept), 1);
  ASSERT_EQ(CAcDwgSet::SetPlotScale(500, kept), 1);
  ASSERT_EQ(CADSTDGlobeInfo()->InitDwgSetting(), 1);
  EXPECT_EQ(CJDwgSet::GetDrawScale(), 250);
  EXPECT_EQ(CJDwgSet::GetPlotScale(), 500);
  EXPECT_FALSE(CAcLayerOpr::GetLayerId("Road", kept).isNull());
  EXPECT_FALSE(CAcTextOpr::GetTextStyleId("DimText", kept).isNull());

  // A drawing that keeps no scales is given the suite's.
  ASSERT_EQ(CJSysVar::SetVar("DWG_D_DRAW_SCALE", 40.0), 1);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* fresh = acDocManager->curDocument()->database();
  ASSERT_EQ(CADSTDGlobeInfo()->InitDwgSetting(), 1);
  // The suite's value is moved to 1 after the call. Reading 40 from the drawing then proves that
  // the scale was stored in it, since a fallback to the suite would give 1.
  ASSERT_EQ(CJSysVar::SetVar("DWG_D_DRAW_SCALE", 1.0), 1);
  EXPECT_EQ(CAcDwgSet::GetDrawScale(fresh), 40) << "kept in the drawing, not read from the file";
  // The first drawing is no longer current and must keep its own 250.
  EXPECT_EQ(CAcDwgSet::GetDrawScale(kept), 250);
  EXPECT_FALSE(CAcLayerOpr::GetLayerId("Road", fresh).isNull());
}

}  // namespace
