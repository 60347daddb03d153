/*
 * Verifies what the frame library sets up at start, what a repeated Init changes, and what Close
 * takes away. The tests work on the program's own global objects, so each one that alters them
 * restores fonts, root path or group types before it ends. Functions are reached by name through
 * the STDGlobeInfo registry, with arguments and results passed as text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JGroup.h"
#include "QuorFrame/JLod.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "platform/NumText.h"

namespace {

// Takes the place of a library function and leaves a known result, so that a test can tell whether
// Init put the real one back.
void Marker() { STDGlobeInfo()->SetResult("earlier"); }

void* g_destroyed = nullptr;
// Close passes the window through the registry's object slot, and this keeps the pointer for the
// test to compare.
void RecordDestroy() { g_destroyed = STDGlobeInfo()->GetObject(); }

std::string TextWidth(const std::string& text, const std::string& height,
                      const std::string& factor) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // ASSERT cannot be used in a function that returns a value, hence EXPECT here.
  EXPECT_EQ(g->RunFunction("QC_GetTextWidth", text, "", height, factor), 1);
  EXPECT_EQ(g->GetResultCount(), 1);
  return g->GetResult(0);
}

}  // namespace

TEST(FrameStartUpTest, FunctionsAndTheSixBindablePagesAreThereAfterStartUp) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  EXPECT_TRUE(g->HasFunction("QC_GetTextWidth"));
  EXPECT_TRUE(g->HasFunction("QR_OPEN_X_FILE"));
  const BillRecord& pages = FrameGlobeInfo()->m_optionBinding.m_arPage;
  const std::vector<std::vector<std::string>> expected = {
      {"用户图层", "TRUE", "OPTION_FRAME_ADD_LAYER"},
      {"系统图层", "TRUE", ""},
      {"用户文字样式", "TRUE", "OPTION_FRAME_ADD_FONT"},
      {"系统文字样式", "TRUE", ""},
      {"标注样式", "TRUE", "OPTION_FRAME_ADD_DIMSTYLE"},
      {"其它设置", "TRUE", "OPTION_FRAME_ADD_OTHER"}};
  // The size is asserted first because the loop below reads six entries by index.
  ASSERT_EQ(pages.GetSize(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pages.GetAt(i).m_sName, expected[i][0]);
    EXPECT_EQ(pages.GetAt(i).m_sValue, expected[i][1]);
    EXPECT_EQ(pages.GetAt(i).m_sInfo, expected[i][2]);
  }
  const std::string lang = FrameGlobeInfo()->m_language.m_sPath;
  EXPECT_EQ(lang, g->GetLangPath() + "QuorFrame/");
  EXPECT_TRUE(std::filesystem::is_directory(lang));
  // The settings file is named whether or not it exists.
  EXPECT_EQ(FrameGlobeInfo()->GetSettFile(), g->GetLocaPath() + "Frame.ini");
}

TEST(FrameStartUpTest, StartingAgainReplacesTheFunctionsAndKeepsListsWithoutDuplicates) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  CFrameGlobeInfo* f = FrameGlobeInfo();
  const std::string savedRoot = g->m_sRootPath;
  const auto savedShx = g->m_aryShxFont, savedBig = g->m_aryBigFont;

  const std::string root = quortest::FreshDir("install") + "/";
  // The first line of a font file decides its list: "shapes" goes to the ordinary fonts, "bigfont"
  // to the big ones. The extension matches in either case, and the name keeps its spelling; the
  // empty file and the text file are skipped.
  quortest::WriteFile(root + "Support/ShxFonts/txt.shx", "AutoCAD-86 shapes 1.0\r\n\x1a");
  quortest::WriteFile(root + "Support/ShxFonts/hztxt.SHX", "AutoCAD-86 bigfont 1.0\r\n\x1a");
  quortest::WriteFile(root + "Support/ShxFonts/empty.shx", "");
  quortest::WriteFile(root + "Support/ShxFonts/notes.txt", "not a font");
  g->m_sRootPath = root;
  // Init fills only an empty list, so both are cleared to make it read the new folder.
  g->m_aryShxFont.clear();
  g->m_aryBigFont.clear();
  g->AddFunction("QC_GetTextWidth", &Marker, 0);

  f->Init();
  EXPECT_EQ(g->m_aryShxFont, std::vector<std::string>{"txt.shx"});
  EXPECT_EQ(g->m_aryBigFont, std::vector<std::string>{"hztxt.SHX"});
  // The six pages were already there from the first start; appending them again would give 12.
  EXPECT_EQ(f->m_optionBinding.m_arPage.GetSize(), 6);
  g->RunFunction("QC_GetTextWidth", "abc", "", "2", "1");
  EXPECT_NE(g->GetResult(0), "earlier");

  // A filled list is another library's: the folder is not listed again.
  quortest::WriteFile(root + "Support/ShxFonts/more.shx", "AutoCAD-86 shapes 1.0\r\n");
  f->Init();
  EXPECT_EQ(g->m_aryShxFont, std::vector<std::string>{"txt.shx"});
  EXPECT_EQ(g->m_aryBigFont, std::vector<std::string>{"hztxt.SHX"});
  EXPECT_EQ(f->m_optionBinding.m_arPage.GetSize(), 6);

  // The checks above are all EXPECT, so a failure does not skip this restoring.
  g->m_sRootPath = savedRoot;
  g->m_aryShxFont = savedShx;
  g->m_aryBigFont = savedBig;
}

TEST(FrameStartUpTest, GroupTypesAreCreatableAfterStartUpAndGoneAfterClose) {
  // Makes sure that start-up has happened, so the test also passes when run alone.
  STDGlobeInfo();
  for (const char* name : {"GROUP", "QcGroup", "LOD"})
    EXPECT_NE(JDatabase::findJImageRxClass(name), nullptr) << name;
  FrameGlobeInfo()->Close();
  for (const char* name : {"GROUP", "QcGroup", "LOD"})
    EXPECT_EQ(JDatabase::findJImageRxClass(name), nullptr) << name;
  // Other tests of the program use the types.
  JGroup::RxInit();
  JQcGroup::RxInit();
  JLod::RxInit();
}

TEST(FrameStartUpTest, CloseHandsTheOptionsFrameToTheWindowLibraryAndForgetsIt) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  CFrameGlobeInfo* f = FrameGlobeInfo();
  int frame = 0;
  f->m_pFrameOptions = reinterpret_cast<CFrameOptions*>(&frame);
  g->AddFunction("QR_OPTION_FRAME_DESTROY", &RecordDestroy, 0);
  g_destroyed = nullptr;
  f->Close();
  EXPECT_EQ(g_destroyed, &frame);
  EXPECT_EQ(f->m_pFrameOptions, nullptr);
  // Without a window library the slot is only cleared.
  g->DelFunction("QR_OPTION_FRAME_DESTROY");
  g_destroyed = nullptr;
  f->m_pFrameOptions = reinterpret_cast<CFrameOptions*>(&frame);
  f->Close();
  EXPECT_EQ(g_destroyed, nullptr);
  EXPECT_EQ(f->m_pFrameOptions, nullptr);
  // Other tests of the program use the group types the close took away.
  JGroup::RxInit();
  JQcGroup::RxInit();
  JLod::RxInit();
}

TEST(FrameStartUpTest, TextWidthFollowsHeightAndWidthFactorWithoutTrailingZeros) {
  const std::string w1 = TextWidth("Quorvid 1234", "2.5", "1");
  const double base = plat::CAtof(w1.c_str());
  // Later checks scale by this width, so a width of zero would make them meaningless.
  ASSERT_GT(base, 0.0) << w1;
  for (const std::string& w : {w1, TextWidth("Quorvid 1234", "5", "1")}) {
    // Allowing digits and a point alone rules out signs, exponents and a decimal comma.
    EXPECT_EQ(w.find_first_not_of("0123456789."), std::string::npos) << w;
    // A final zero is wrong only after a decimal point: "120" is fine, "12.0" is not.
    if (w.find('.') != std::string::npos) {
      EXPECT_NE(w.back(), '0') << w;
    }
    EXPECT_NE(w.back(), '.') << w;
  }
  // Doubling the height from 2.5 to 5 doubles the width, and a factor of 0.5 halves it; the
  // tolerance is relative to the measured width.
  EXPECT_NEAR(plat::CAtof(TextWidth("Quorvid 1234", "5", "1").c_str()), 2 * base, 1e-5 * base);
  EXPECT_NEAR(plat::CAtof(TextWidth("Quorvid 1234", "2.5", "0.5").c_str()), 0.5 * base,
              1e-5 * base);
  EXPECT_LT(plat::CAtof(TextWidth("Quorvid", "2.5", "1").c_str()), base);
  EXPECT_EQ(TextWidth("", "2.5", "1"), "0");
}
