// Source-library insert commands between two editor frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditCmdFixtures.h"
#include "QuorFrame/CScriptSrcLib.h"
#include "QuorFrame/IScriptEditHost.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "../ReplacedFunction.h"

using editcmd_test::FakeFrame;
using editcmd_test::MakeScript;
using editcmd_test::Names;
using editcmd_test::ThroughFile;
using editcmd_test::VarNames;
using VS = std::vector<std::string>;

namespace {

class SrcLib : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = quortest::FreshDir("srclib");
    JScript libScript = MakeScript(
        {{"shared", 4, {"function f()", "end"}}, {"draw", 0, {"L1", "L2"}}}, {"a", "b", "c"});
    libScript.m_fonts.emplace_back("", "标注", "simplex.shx", "hztxt.shx");
    libScript.m_layers.emplace_back("", "轴线", 1);
    lib = std::make_unique<FakeFrame>(ThroughFile(libScript, dir + "/lib.qcf"));
    target = std::make_unique<FakeFrame>(
        ThroughFile(MakeScript({{"main", 0, {"t0", "t1", "t2", "t3", "t4"}}}, {"x", "y"}),
                    dir + "/target.qcf"));
    ui.messageAnswers.assign(8, plat::IDYES);
  }
  int Run(int command) { return CScriptSrcLib::Run(command, *lib, target.get()); }
  VS TargetCode(int page = 0) { return target->script.GetAction(page).m_asCode; }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::unique_ptr<FakeFrame> lib, target;
};

TEST_F(SrcLib, InsertAllAppendsPagesVariablesStylesAndLayers) {
  EXPECT_EQ(Run(CScriptSrcLib::kInsertAll), 1);
  EXPECT_EQ(Names(target->script), (VS{"main", "shared", "draw"}));
  EXPECT_EQ(VarNames(target->script), (VS{"x", "y", "a", "b", "c"}));
  ASSERT_EQ(target->script.m_fonts.size(), 1u);
  ASSERT_EQ(target->script.m_layers.size(), 1u);
  EXPECT_EQ(target->script.m_layers[0], lib->script.m_layers[0]);
  // Both frames' views were read, only the target was shown again, the library left as it was.
  EXPECT_EQ(lib->reads, std::vector<int>{1});
  EXPECT_EQ(target->reads, std::vector<int>{1});
  EXPECT_EQ(target->shows, std::vector<int>{1});
  EXPECT_TRUE(lib->shows.empty());
  EXPECT_EQ(Names(lib->script), (VS{"shared", "draw"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "插入所有脚本及变量？");
}

TEST_F(SrcLib, PageAndVariableListsAlone) {
  EXPECT_EQ(Run(CScriptSrcLib::kInsertAllPages), 1);
  EXPECT_EQ(Names(target->script), (VS{"main", "shared", "draw"}));
  EXPECT_EQ(VarNames(target->script), (VS{"x", "y"}));
  EXPECT_EQ(Run(CScriptSrcLib::kInsertAllVars), 1);
  EXPECT_EQ(VarNames(target->script), (VS{"x", "y", "a", "b", "c"}));
  EXPECT_EQ(Names(target->script).size(), 3u);
}

TEST_F(SrcLib, AnsweringNoOrALostTargetChangesNothing) {
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(Run(CScriptSrcLib::kInsertAll), 0);
  EXPECT_EQ(Names(target->script), VS{"main"});
  EXPECT_TRUE(target->reads.empty());

  ui.messages.clear();
  for (int cmd : {CScriptSrcLib::kInsertAll, CScriptSrcLib::kInsertSelText})
    EXPECT_EQ(CScriptSrcLib::Run(cmd, *lib, nullptr), 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(lib->reads.empty());
}

TEST_F(SrcLib, CurrentPageGoesIntoAPageOfItsKindAtTheCaretElseAsANewPage) {
  struct Case {
    int libPage, caret;
    bool codeView;
    VS names, code;
  } cases[] = {
      {1, 3, true, {"main"}, {"t0", "t1", "t2", "L1", "L2", "t3", "t4"}},
      {1, 0, true, {"main"}, {"L1", "L2", "t0", "t1", "t2", "t3", "t4"}},
      {1, 5, true, {"main"}, {"t0", "t1", "t2", "t3", "t4", "L1", "L2"}},  // past the last line
      {0, 3, true, {"main", "shared"}, {"t0", "t1", "t2", "t3", "t4"}},    // kind 4 into kind 0
      {1, 3, false, {"main", "draw"}, {"t0", "t1", "t2", "t3", "t4"}},     // no code page
      {5, 3, true, {"main"}, {"t0", "t1", "t2", "t3", "t4"}},              // no library page
  };
  for (const Case& c : cases) {
    SetUp();
    lib->page = c.libPage;
    target->caret = c.caret;
    target->codeView = c.codeView;
    Run(CScriptSrcLib::kInsertPage);
    EXPECT_EQ(Names(target->script), c.names) << c.libPage << "/" << c.caret;
    EXPECT_EQ(TargetCode(), c.code) << c.libPage << "/" << c.caret;
  }
  // A target without a valid page takes a whole page.
  SetUp();
  target->page = 4;
  lib->page = 1;
  Run(CScriptSrcLib::kInsertPage);
  EXPECT_EQ(Names(target->script), (VS{"main", "draw"}));
}

TEST_F(SrcLib, CaretLineCountsASelectionStartingInsideALineAsTheNextLine) {
  EXPECT_EQ(CScriptSrcLib::CaretLine(0, 3), 3);
  EXPECT_EQ(CScriptSrcLib::CaretLine(5, 3), 4);
  EXPECT_EQ(CScriptSrcLib::CaretLine(2, 0), 1);
}

TEST_F(SrcLib, SelectedTextGoesToTheTargetCaretAndNeedsASelection) {
  lib->selected = "s1\r\ns2\r\n";
  target->caret = 1;
  EXPECT_EQ(Run(CScriptSrcLib::kInsertSelText), 1);
  EXPECT_EQ(TargetCode(), (VS{"t0", "s1", "s2", "t1", "t2", "t3", "t4"}));
  EXPECT_TRUE(ui.messages.empty());  // no question for this command

  lib->selected.clear();
  EXPECT_EQ(Run(CScriptSrcLib::kInsertSelText), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请选择要插入的脚本!");

  // No code page in the target: nothing is inserted.
  lib->selected = "s3";
  target->codeView = false;
  EXPECT_EQ(Run(CScriptSrcLib::kInsertSelText), 0);
  EXPECT_EQ(TargetCode().size(), 7u);
  // No code page in the library: not even the message.
  lib->codeView = false;
  ui.messages.clear();
  EXPECT_EQ(Run(CScriptSrcLib::kInsertSelText), 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SrcLib, SelectedVariablesGoBeforeTheTargetRowOrAtTheEnd) {
  struct Case {
    int row;
    VS names;
  } cases[] = {
      {1, {"c", "a", "x", "y"}},                              // before variable 0
      {2, {"x", "c", "a", "y"}},  {0, {"x", "y", "c", "a"}},  // the header row
      {-1, {"x", "y", "c", "a"}},                             // nothing selected
      {9, {"x", "y", "c", "a"}},
  };
  for (const Case& c : cases) {
    SetUp();
    lib->selectedVars = {2, 0};
    target->varRow = c.row;
    EXPECT_EQ(Run(CScriptSrcLib::kInsertSelVars), 1);
    EXPECT_EQ(VarNames(target->script), c.names) << c.row;
  }
  SetUp();
  EXPECT_EQ(Run(CScriptSrcLib::kInsertSelVars), 0);  // no row selected in the library
  EXPECT_EQ(VarNames(target->script), (VS{"x", "y"}));
  lib->varView = false;
  ui.messages.clear();
  EXPECT_EQ(Run(CScriptSrcLib::kInsertSelVars), 0);
  EXPECT_TRUE(ui.messages.empty());
}

VS g_libKeys;
void RecordLib() { g_libKeys.push_back(STDGlobeInfo()->GetParameter(0)); }

TEST_F(SrcLib, OpeningALibraryHandsItTheFramesKey) {
  frametest::ReplacedFunction opener("QC_OpenFrameScriptLib", &RecordLib);
  g_libKeys.clear();
  EXPECT_EQ(CScriptSrcLib::Open("CFrameScript=|=3"), 1);
  EXPECT_EQ(CScriptSrcLib::Open("CFrameScript=|=3"), 1);  // every use opens a further one
  opener.Restore();
  EXPECT_EQ(g_libKeys, (VS{"CFrameScript=|=3", "CFrameScript=|=3"}));
}

TEST_F(SrcLib, TheTargetIsFoundByItsRegistryKeyWhileItIsRegistered) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->WndSetAt("CFrameScript", "7", target.get());
  EXPECT_EQ(CScriptSrcLib::FindTarget("CFrameScript=|=7"), target.get());
  EXPECT_EQ(CScriptSrcLib::FindTarget("CFrameScript=|=8"), nullptr);
  EXPECT_EQ(CScriptSrcLib::FindTarget(""), nullptr);
  g->WndRemoveKey("CFrameScript", "7", 0);
  EXPECT_EQ(CScriptSrcLib::FindTarget("CFrameScript=|=7"), nullptr);
  EXPECT_FALSE(CScriptSrcLib::IsEnabled(""));
  EXPECT_TRUE(CScriptSrcLib::IsEnabled("CFrameScript=|=7"));
}

}  // namespace
