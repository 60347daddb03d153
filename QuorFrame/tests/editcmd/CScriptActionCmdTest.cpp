// Action commands of the editor on a script document, and the called-file look-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EditCmdFixtures.h"
#include "QuorFrame/CScriptActionCmd.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "../ReplacedFunction.h"

using editcmd_test::FakeFrame;
using editcmd_test::MakeScript;
using editcmd_test::Names;
using editcmd_test::ThroughFile;
using VS = std::vector<std::string>;

namespace {

// The kinds differ from page to page, and "c", the page most tests edit or delete around, has two
// code lines.
JScript FourPages(const std::string& dir) {
  return ThroughFile(
      MakeScript({{"a", 0, {"A"}}, {"b", 4, {"B"}}, {"c", 0, {"C1", "C2"}}, {"d", 3, {"D"}}}),
      dir + "/four.qcf");
}

JAction Named(const std::string& name, int kind = 0) {
  JAction a;
  a.m_sName = name;
  a.m_nKind = kind;
  return a;
}

TEST(ScriptActionCmd, PositionListsNameEveryActionByIndex) {
  const JScript s = FourPages(quortest::FreshDir("actpos"));
  // With true, an entry for adding comes first and moves the actions up by one, so choice 1 stands
  // for action 0. With false, the choice is the action index itself. The two forms must not be
  // mixed up when a choice is handed on.
  EXPECT_EQ(CScriptActionCmd::PositionList(s, true), (VS{"新增", "0-a", "1-b", "2-c", "3-d"}));
  EXPECT_EQ(CScriptActionCmd::PositionList(s, false), (VS{"0-a", "1-b", "2-c", "3-d"}));
  EXPECT_EQ(CScriptActionCmd::PositionList(JScript(), true), (VS{"新增"}));
}

// The choice counts through the list that begins with the adding entry: choice 3 is action 2, "c",
// and the new action lands at index 2 in front of it. Choice 0 and a choice past the list both
// append, which gives index 4.
TEST(ScriptActionCmd, NewActionGoesBeforeTheChosenActionOrAtTheEnd) {
  const std::string dir = quortest::FreshDir("actnew");
  struct Case {
    int chosen;
    VS names;
    int current;
  } cases[] = {
      {0, {"a", "b", "c", "d", "n"}, 4},  // "新增"
      {1, {"n", "a", "b", "c", "d"}, 0},  // before action 0
      {3, {"a", "b", "n", "c", "d"}, 2},
      {9, {"a", "b", "c", "d", "n"}, 4},  // no such position
  };
  for (const Case& c : cases) {
    JScript s = FourPages(dir);
    EXPECT_EQ(CScriptActionCmd::NewAction(s, Named("n"), c.chosen), c.current) << c.chosen;
    EXPECT_EQ(Names(s), c.names) << c.chosen;
    EXPECT_EQ(s.m_nCurAction, c.current);
    // GetAction(-1) returns the current action, so this checks that m_nCurAction points at the new
    // one.
    EXPECT_EQ(s.GetAction(-1).m_sName, "n");
  }
}

// Here the choice is the place the action has after the move, counted without the adding entry.
// Moving "c" from 2 to 3 gives a, b, d, x; inserting before the old action 3 would have left it
// where it was. The refresh value is 0 when no page changes place and 1 otherwise.
TEST(ScriptActionCmd, EditingMovesTheActionWithTheCodeItsPageShows) {
  const std::string dir = quortest::FreshDir("actedit");
  struct Case {
    int chosen;
    VS names;
    int current;
    int refresh;
  } cases[] = {
      {2, {"a", "b", "x", "d"}, 2, 0},        // same place: label only
      {0, {"x", "a", "b", "d"}, 0, 1},        // to the first page
      {3, {"a", "b", "d", "x"}, 3, 1},        // to the last page
      {-1, {"a", "b", "c", "d", "x"}, 4, 1},  // no position: appended, original stays
  };
  for (const Case& c : cases) {
    // EditAction changes the script, so each case needs its own.
    JScript s = FourPages(dir);
    JAction edited = CScriptActionCmd::EditStart(s, 2);
    ASSERT_EQ(edited.m_sName, "c");
    edited.m_sName = "x";
    // The two code values differ on purpose: EditAction must take the name from the edited copy
    // but the code from the script's own action. Using the copy's code would throw away what was
    // typed since EditStart.
    edited.m_asCode = {"stale"};          // what the dialog held before the views were read
    s.m_actions[2].m_asCode = {"typed"};  // what the page shows now
    EXPECT_EQ(CScriptActionCmd::EditAction(s, 2, edited, c.chosen), c.refresh) << c.chosen;
    EXPECT_EQ(Names(s), c.names) << c.chosen;
    EXPECT_EQ(s.m_nCurAction, c.current) << c.chosen;
    EXPECT_EQ(s.GetAction(-1).m_asCode, VS{"typed"}) << c.chosen;
  }
}

TEST(ScriptActionCmd, EditingAScriptWithoutActionsAddsOne) {
  JScript s = MakeScript({});
  JAction a = CScriptActionCmd::EditStart(s, 0);
  // With no action to copy, EditStart hands out an action that already has a name, and the script
  // stays empty until EditAction adds it.
  EXPECT_EQ(a.m_sName, "绘制");
  a.m_sName = "first";
  EXPECT_EQ(CScriptActionCmd::EditAction(s, 0, a, -1), 1);
  EXPECT_EQ(Names(s), VS{"first"});
  EXPECT_EQ(s.m_nCurAction, 0);
}

// Deleting a page before the current one lowers the current index: from 3 to 2, still "d".
// Deleting a later page leaves the index alone. Deleting the current page keeps the index unless
// it is now past the end.
TEST(ScriptActionCmd, DeletingKeepsTheCurrentActionOnARealAction) {
  const std::string dir = quortest::FreshDir("actdel");
  struct Case {
    int current;
    int page;
    VS names;
    std::string currentName;  // "" when no action is left
  } cases[] = {
      {3, 3, {"a", "b", "c"}, "c"},  // the last one, current: clamped to the new last
      {3, 1, {"a", "c", "d"}, "d"},  // before the current one: it keeps its action
      {1, 1, {"a", "c", "d"}, "c"},  // the current one: the next takes its place
      {0, 2, {"a", "b", "d"}, "a"},
  };
  for (const Case& c : cases) {
    JScript s = FourPages(dir);
    s.m_nCurAction = c.current;
    EXPECT_EQ(CScriptActionCmd::DeleteAction(s, c.page), 1);
    EXPECT_EQ(Names(s), c.names);
    // Checked before GetAction(-1), so that a name is compared only when the current index points
    // at a real action.
    ASSERT_TRUE(s.IsValidAct(-1)) << c.current << "/" << c.page;
    EXPECT_EQ(s.GetAction(-1).m_sName, c.currentName);
  }
  // The page of kind 4 deleted while current: the run must not fall back to a default,
  // empty action behind the user's back.
  JScript s = ThroughFile(MakeScript({{"draw", 0, {"x=1"}}, {"lib", 4, {"function f() end"}}}),
                          dir + "/two.qcf");
  s.m_nCurAction = 1;
  CScriptActionCmd::DeleteAction(s, 1);
  EXPECT_EQ(s.GetAction(-1).m_asCode, VS{"x=1"});

  JScript one = MakeScript({{"only", 0, {}}});
  EXPECT_EQ(CScriptActionCmd::DeleteAction(one, 0), 1);
  // Without actions the current index is -1, and a further delete returns 0 and changes nothing.
  EXPECT_EQ(one.m_nCurAction, -1);
  EXPECT_EQ(CScriptActionCmd::DeleteAction(one, 0), 0);
  EXPECT_EQ(one.m_nCurAction, -1);
}

TEST(ScriptActionCmd, DeleteCommandAsksThenRemovesTheCurrentPagesAction) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  FakeFrame frame(FourPages(quortest::FreshDir("actdelcmd")));
  frame.page = 3;
  frame.script.m_nCurAction = 3;
  // The answers are used up in order: the first Delete gets No, the second Yes.
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  EXPECT_EQ(CScriptActionCmd::Delete(frame), 0);
  EXPECT_EQ(Names(frame.script).size(), 4u);
  EXPECT_EQ(frame.modified, 0);
  // The question comes before the frame is read, so a No leaves the frame untouched.
  EXPECT_TRUE(frame.reads.empty());
  EXPECT_EQ(CScriptActionCmd::Delete(frame), 1);
  EXPECT_EQ(Names(frame.script), (VS{"a", "b", "c"}));
  EXPECT_EQ(frame.script.m_nCurAction, 2);
  // One entry after two commands: the read belongs to the confirmed delete.
  EXPECT_EQ(frame.reads, std::vector<int>{1});
  EXPECT_EQ(frame.shows, std::vector<int>{1});
  EXPECT_EQ(frame.modified, 1);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "确定删除当前动作吗？");
  // The low four bits of a message box style hold the button set; the mask leaves icon and other
  // flags out of the comparison.
  EXPECT_EQ(ui.messages[0].style & 0xF, plat::MB_YESNO);
}

TEST(ScriptActionCmd, ValueSetsAndAutoPreviewReachTheFile) {
  const std::string dir = quortest::FreshDir("actdef");
  JScript s = MakeScript({{"a", 0, {}}}, {"w"});
  // Edited as a separate copy, so the script gets the new value set only through ApplyValueSets.
  JVariableArray edited = s.m_variables;
  edited[0].m_sValue = "5";
  edited.AddDefaultValueByName("大");
  CScriptActionCmd::ApplyValueSets(s, edited, true);
  JScript back = ThroughFile(s, dir + "/sets.qcf");
  EXPECT_EQ(back.m_nOption, 1);
  VS names;
  back.m_variables.GetDefaultValue(names, 2, 2);
  EXPECT_NE(std::find(names.begin(), names.end(), "大"), names.end());
  // The variables go back unchanged, so this call is about the option alone: false must clear the
  // 1 read from the file.
  CScriptActionCmd::ApplyValueSets(back, back.m_variables, false);
  EXPECT_EQ(back.m_nOption, 0);
}

// The files are chosen to compete: calc exists with both script extensions, part only as qcf, and
// mod as a file and as a folder. The open file main.qcf is never created; the look-up needs just
// its folder.
class CalledFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("findcall");
    for (const char* f : {"calc.lua", "calc.qcf", "part.qcf", "Upper.LUA", "sub/deep.lua",
                          "tool.exe", "notes.txt", "mod.lua"})
      quortest::WriteFile(dir + "/" + f, "x");
    std::filesystem::create_directories(dir + "/mod");  // a folder named like a module
    open = dir + "/main.qcf";
  }
  VS Found(const std::string& line) { return CScriptActionCmd::CalledFiles(line, open); }
  std::string dir, open;
};

TEST_F(CalledFiles, QuotedNamesResolveBesideTheOpenFileLuaBeforeQcf) {
  EXPECT_EQ(Found(R"(dofile("calc"))"), VS{dir + "/calc.lua"});
  EXPECT_EQ(Found(R"(jcall("part", 1))"), VS{dir + "/part.qcf"});
  EXPECT_EQ(Found(R"(jcall("calc.qcf"))"), VS{dir + "/calc.qcf"});
  // In a raw string both backslashes reach the look-up, as a script would write an escaped one;
  // the result has a single forward slash.
  EXPECT_EQ(Found(R"(include("sub\\deep"))"), VS{dir + "/sub/deep.lua"});
  // The folder mod matches the bare name exactly and must still be passed over for the file
  // mod.lua.
  EXPECT_EQ(Found(R"(include("mod"))"), VS{dir + "/mod.lua"});
  // Results follow the order of the names in the line, and a name without a file leaves no gap.
  EXPECT_EQ(Found(R"(a("calc") b("nothing") c("part"))"),
            (VS{dir + "/calc.lua", dir + "/part.qcf"}));
  EXPECT_EQ(Found("x(\"" + dir + "/part.qcf\")"), VS{dir + "/part.qcf"});
  EXPECT_EQ(Found(R"(u("Upper.LUA"))"), VS{dir + "/Upper.LUA"});
}

TEST_F(CalledFiles, NothingButScriptsIsEverOffered) {
  // A bare "tool" is not completed to tool.exe, and an unclosed quote gives nothing even though
  // calc.lua exists.
  for (const std::string line : {R"(os.execute("tool.exe"))", R"(open("notes.txt"))",
                                 R"(x("tool"))", R"(x = 1)", R"(s = "calc)", R"(s = "")"})
    EXPECT_TRUE(Found(line).empty()) << line;
}

// The replacement opener is a plain function and cannot capture a local, so it records into a
// global that the test clears first.
VS g_opened;
void RecordOpen() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g_opened.push_back(g->GetParameter(0) + "|" + g->GetParameter(1));
}

TEST_F(CalledFiles, EachResolvedNameGoesToTheFileOpenerInScriptMode) {
  frametest::ReplacedFunction opener("QR_OPEN_X_FILE", &RecordOpen);
  g_opened.clear();
  // The result counts the files opened; tool.exe is skipped without ending the run.
  EXPECT_EQ(CScriptActionCmd::OpenCalledFiles(R"(a("calc") b("tool.exe") c("part"))", open), 2);
  opener.Restore();
  EXPECT_EQ(g_opened, (VS{dir + "/calc.lua|1", dir + "/part.qcf|1"}));
}

}  // namespace
