/*
 * Runs caller scripts that start a second script file through OpenRunScript or OpenFrameParam, and
 * checks what reaches the caller, the called file, the user and the CAD host. The fixture writes
 * the called file afresh for each test, and the caller's printed lines show whether control came
 * back to it. UiRecorder collects message boxes, while WindowSessionRecorder stands in for the
 * functions that open windows or hand commands to the host. Since a called run can save variables
 * back, results are read from disk again rather than from a script object in memory. The last
 * tests call CRunJImage directly for opening and looking up script windows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorFakeEditorFrame.h"
#include "QcFuncTestRun.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "WindowSessionRecorder.h"

namespace {

using qctest::ScriptRun;
using qctest::WindowSessionRecorder;

// The tests expect a line break and the path of the failing script file after this text.
constexpr const char* kRunFailed = "\n运行失败，请修改QuorvidQuorcode源代码文件！";

// A script file "other.qcf": buttons 0 (drawing), 1 (calculation that changes nothing)
// and 2 (calculation that sets v), with a shared-function action between them that
// has no button.
class RunScriptFunctions : public ScriptRun {
 protected:
  // Button numbers and action indexes differ here: "shared" sits at index 1 without a button, so
  // button 1 is index 2 and button 2 is index 3. Tests that edit or check the action behind button
  // 2 therefore use index 3. Inserting an action before "set" would shift both numberings.
  void SetUp() override {
    ScriptRun::SetUp();
    dir = quortest::FreshDir("qc_runscript");
    other = dir + "/other.qcf";
    JScript s;
    s.m_actions.Add(quortest::MakeAction("draw", {"print('drawn')"}, JAction::kDrawing));
    s.m_actions.Add(
        quortest::MakeAction("shared", {"function shared() return 's' end"}, JAction::kPublic));
    s.m_actions.Add(quortest::MakeAction("same", {"print('same')"}, JAction::kNone));
    s.m_actions.Add(quortest::MakeAction(
        "set", {"JSetVar('v', 'ran ' .. shared())", "outputimage('LINE=|=0,0,0=|=9,9,0=|=0=|=1')"},
        JAction::kNone));
    s.m_actions.Add(quortest::MakeAction("word", {"print('word')"}, JAction::kWord));
    s.SetCurrentAction(0);
    quortest::AddVariable(s, 1, "v", "start");
    ASSERT_EQ(s.SaveFile(other, 0), 1);
  }

  // A caller that draws and prints around the call of the button text.
  JScript Caller(const std::string& button) {
    // The last line prints the length of v as text, which tells whose v the caller sees. Without a
    // variable v it is "nil", so 3; with "mine" it is 4; a value leaking in from the called
    // script, "start" or "ran s", would give 5. The text after OpenRunScript is split at '|': the
    // path comes first, the fifth field asks for a run at once and the sixth holds the button
    // number.
    return qctest::Script(dir + "/main.qcf",
                          {"print('before')", "outputimage('LINE=|=0,0,0=|=1,0,0=|=0=|=1')",
                           "JCallFunction('OpenRunScript', '" + button + "', '')", "print('after')",
                           "outputimage('LINE=|=0,0,0=|=0,1,0=|=0=|=1')", "print(#tostring(v))"});
  }

  // Reads the file anew on each call, so it gives what was saved and not what a run holds in
  // memory.
  std::string Value(const std::string& name) {
    JScript s;
    EXPECT_EQ(s.ReadFile(other, 0), 1);
    return s.m_variables.GetValue(name);
  }

  std::string dir, other;
};

TEST_F(RunScriptFunctions, RunAtOnceInsideARunKeepsTheCallersRun) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  WindowSessionRecorder session;
  // Fifth field "1" and sixth field "2": run button 2, the action at index 3, at once.
  JScript caller = Caller(other + "||||1|2");
  quortest::AddVariable(caller, 1, "v", "mine");
  EXPECT_EQ(Run(caller), "before\nafter\n4");
  // The caller's collector holds its own two lines only; its variable is its own.
  EXPECT_EQ(out.m_db.m_ImageArray.GetSize(), 2);
  EXPECT_EQ(caller.m_variables.GetValue("v"), "mine");
  // The called action ran and its value was saved back; a calculation goes nowhere.
  EXPECT_EQ(Value("v"), "ran s");
  // Neither a frame was opened nor a host command issued, although the called action drew a line
  // of its own.
  EXPECT_TRUE(session.calls.empty());
  EXPECT_TRUE(ui.messages.empty());
}

// Another window saves the called script while its run goes on: the run's values are
// not written over that save (without a person to ask, the file keeps it).
TEST_F(RunScriptFunctions, ASaveDuringTheRunIsNotWrittenOver) {
  // The other window's version is prepared in a side file first, because the running Lua code can
  // then put it in place with a plain byte copy.
  JScript theirs;
  ASSERT_EQ(theirs.ReadFile(other, 0), 1);
  theirs.m_variables.SetValue("v", "theirs", 0);
  const std::string saved = dir + "/theirs.qcf";
  ASSERT_EQ(theirs.SaveFile(saved, 0), 1);
  JScript s;
  ASSERT_EQ(s.ReadFile(other, 0), 1);
  // The run's first line puts the other window's save in the file's place.
  s.m_actions.ElementAt(3).m_asCode.insert(
      s.m_actions.ElementAt(3).m_asCode.begin(),
      "local i = io.open('" + saved + "', 'rb') local d = i:read('a') i:close() "
      "local o = io.open('" + other + "', 'wb') o:write(d) o:close()");
  // Saved after theirs.qcf was made, so the two files differ: this one holds the extra copying
  // line and v as "start", the side file holds v as "theirs" and no such line.
  ASSERT_EQ(s.SaveFile(other, 0), 1);
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  WindowSessionRecorder session;
  JScript caller = Caller(other + "||||1|2");
  EXPECT_EQ(Run(caller), "before\nafter\n3");
  EXPECT_EQ(Value("v"), "theirs");
  // Comparing whole files also catches a save that kept v but wrote back the action with the
  // inserted line.
  EXPECT_EQ(quortest::ReadFile(other), quortest::ReadFile(saved));
}

TEST_F(RunScriptFunctions, UnchangedVariablesLeaveTheFileAndDrawingsGoToTheHost) {
  WindowSessionRecorder session;
  const std::string before = quortest::ReadFile(other);
  // "1" is the calculation that only prints. The empty text, "x" and the out-of-range "9" all end
  // up at the same action as "0".
  for (const char* number : {"1", "0", "", "x", "9"}) {
    // One recorder serves all rounds, so the calls of the previous number have to go first.
    session.calls.clear();
    JScript caller = Caller(other + "||||1|" + number);
    EXPECT_EQ(Run(caller), "before\nafter\n3") << number;
    EXPECT_EQ(quortest::ReadFile(other), before) << number;
    // Button 1 is a calculation; every other number selects action 0, a drawing.
    const std::vector<std::string> expected =
        std::string(number) == "1" ? std::vector<std::string>{}
                                   : std::vector<std::string>{"QC_RUN \"" + other + "\" \" \" "};
    EXPECT_EQ(session.HostLines(), expected) << number;
  }
}

TEST_F(RunScriptFunctions, AFailedRunIsReportedAndChangesNothing) {
  JScript s;
  s.ReadFile(other, 0);
  // The variable is set before the error on purpose: a run that fails halfway must not save the
  // changes it had already made.
  s.m_actions.ElementAt(0).m_asCode = {"JSetVar('v', 'lost')", "error('broken')"};
  ASSERT_EQ(s.SaveFile(other, 0), 1);
  const std::string before = quortest::ReadFile(other);
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  WindowSessionRecorder session;
  JScript caller = Caller(other + "||||1|0");
  // Execute is used in place of Run because the output now also contains the failure text, which
  // is matched piecewise below.
  EXPECT_EQ(Execute(caller), 1) << out.m_sError;
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, std::string(kRunFailed) + "\n" + other);
  // The low four bits of a message box style select its buttons; masking them leaves any icon bits
  // out of the comparison.
  EXPECT_EQ(ui.messages[0].style & 0xF, plat::MB_OK);
  EXPECT_EQ(quortest::ReadFile(other), before);
  EXPECT_TRUE(session.HostLines().empty());
  // The caller went on, and its output names why the other script failed.
  EXPECT_EQ(lines.size(), 4u) << out.m_sError;
  // The four lines are "before", the failure text ending in "broken", "after" and "3".
  EXPECT_EQ(lines.front(), "before");
  EXPECT_NE(out.m_sError.find("broken\nafter\n3"), std::string::npos) << out.m_sError;

  // A missing file runs an empty script: nothing to report.
  ui.messages.clear();
  JScript missing = Caller(dir + "/missing.qcf||||1|0");
  EXPECT_EQ(Run(missing), "before\nafter\n3");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RunScriptFunctions, GripsHandTheScriptOnWithoutRunningIt) {
  JScript s;
  s.ReadFile(other, 0);
  // Both a drawing and a calculation get the grips flag. The drawing still reaches the host as a
  // command, while the calculation leaves no trace: v stays "start", where the same button without
  // grips would save "ran s".
  s.m_actions.ElementAt(0).m_bGrips = 1;
  s.m_actions.ElementAt(3).m_bGrips = 1;
  ASSERT_EQ(s.SaveFile(other, 0), 1);
  WindowSessionRecorder session;
  JScript drawing = Caller(other + "||||1|0");
  EXPECT_EQ(Run(drawing), "before\nafter\n3");
  EXPECT_EQ(session.HostLines(), std::vector<std::string>{"QC_RUN \"" + other + "\" \" \" "});
  session.calls.clear();
  JScript calculation = Caller(other + "||||1|2");
  EXPECT_EQ(Run(calculation), "before\nafter\n3");
  EXPECT_TRUE(session.calls.empty());
  EXPECT_EQ(Value("v"), "start");
}

TEST_F(RunScriptFunctions, AnythingButOneOpensANewRunFrame) {
  WindowSessionRecorder session;
  // The fifth field is compared exactly: " 1" with a leading blank does not count as 1.
  for (const char* field5 : {"0", " 1", ""}) {
    session.calls.clear();
    JScript caller = Caller(other + "||||" + field5 + "|2");
    EXPECT_EQ(Run(caller), "before\nafter\n3") << field5;
    ASSERT_EQ(session.CallNames(), std::vector<std::string>{FrameOpeners::kOpenParam}) << field5;
    const WindowSessionRecorder::Call& call = session.calls[0];
    EXPECT_EQ(call.params, std::vector<std::string>{other});
    ASSERT_TRUE(call.hasScript);
    // Button 2 has already been translated to action index 3 when the frame receives the script.
    EXPECT_EQ(call.script.m_nCurAction, 3);
    EXPECT_EQ(call.script.m_sFilePath, other);
  }
  EXPECT_EQ(Value("v"), "start");
  // Two calls, two frames; a missing file still opens one, empty.
  session.calls.clear();
  JScript twice = qctest::Script(dir + "/main.qcf",
                                 {"JCallFunction('OpenRunScript', '" + other + "', '')",
                                  "JCallFunction('OpenRunScript', '" + dir + "/none.qcf', '')"});
  // Neither text has any '|' fields. The existing file opens at action 0, and the missing one
  // passes on its path without a script.
  Run(twice);
  ASSERT_EQ(session.calls.size(), 2u);
  EXPECT_EQ(session.calls[0].script.m_nCurAction, 0);
  EXPECT_FALSE(session.calls[1].hasScript);
  EXPECT_EQ(session.calls[1].params, std::vector<std::string>{dir + "/none.qcf"});
}

TEST_F(RunScriptFunctions, AScriptRunningItselfAtOnceStopsAtTheNestingBound) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string self = dir + "/self.qcf";
  // The script's single line starts the same file again with the same fields, so nothing but the
  // bound ends the recursion.
  JScript s = qctest::Script(self, {"JCallFunction('OpenRunScript', '" + self + "||||1|0', '')"});
  s.m_actions.ElementAt(0).m_nKind = JAction::kNone;
  ASSERT_EQ(s.SaveFile(self, 0), 1);
  JScript caller = Caller(self + "||||1|0");
  EXPECT_EQ(Run(caller), "before\nafter\n3");
  EXPECT_EQ(out.m_db.m_ImageArray.GetSize(), 2);
  // One box for the one run that was refused, and the reason in the log.
  ASSERT_EQ(ui.messages.size(), 1u);
  // The refused run is the innermost one. Its failure is reported there and does not fail the run
  // that called it, so the outer levels finish normally and add no boxes.
  EXPECT_EQ(ui.messages[0].text, std::string(kRunFailed) + "\n" + self);
  bool named = false;
  for (const std::string& d : ui.diagnostics)
    named = named || d.find("nested deeper") != std::string::npos;
  EXPECT_TRUE(named);
  // The suite goes on: the next run is an ordinary one.
  JScript next = Caller(other + "||||1|2");
  // This would fail if the nesting count were not taken back while the levels returned.
  EXPECT_EQ(Run(next), "before\nafter\n3");
  EXPECT_EQ(Value("v"), "ran s");
}

TEST_F(RunScriptFunctions, AWindowActionOpeningItsOwnWindowIsStoppedOnce) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  // The layout action tries to open its own file twice, once as an ordinary window and once as a
  // modal one. The bare name 'win.qcf' is found beside the script, in dir.
  JScript s = qctest::Script("", {"print('main')"});
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {"JCallFunction('Dialog', 'pane', '')", "JCallFunction('OpenFrameParam', 'win.qcf', '')",
       "print(JCallFunction('DoModalDlg', 'win.qcf', 's'))", "returnOK(0)"},
      JAction::kWindowLayout));
  ASSERT_EQ(s.SaveFile(dir + "/win.qcf", 0), 1);
  for (bool withSession : {true, false}) {
    ui.messages.clear();
    // The optional gives each round its own recorder or none. Two messages are expected either
    // way, so the layout action runs even when no session can open the window.
    std::optional<WindowSessionRecorder> session;
    if (withSession) session.emplace();
    JScript caller = qctest::Script(
        dir + "/main.qcf", {"JCallFunction('OpenFrameParam', 'win.qcf', '')", "print('went on')"});
    EXPECT_EQ(Run(caller), "went on");
    if (withSession) {
      // The one recorded call is the outer window; the refused inner attempts never reach the
      // opener.
      EXPECT_EQ(session->CallNames(), std::vector<std::string>{IScriptWindow::kOpenName});
    }
    // The inner open and the inner modal window are both refused, each with a message.
    ASSERT_EQ(ui.messages.size(), 2u) << withSession;
    EXPECT_NE(ui.messages[0].text.find(dir + "/win.qcf"), std::string::npos);
  }
}

// Opens the script window of the script file of parameter 1 from inside a registry
// call whose parameter 0 is given by the test.
int g_opened = -1;
// Registry functions take no arguments and return nothing, so the path comes in as a parameter and
// the result leaves through g_opened.
void OpenWindowOfParam1() {
  JScript s;
  s.ReadFile(STDGlobeInfo()->GetParameter(1), 0);
  g_opened = CRunJImage::OpenScriptWindow(s, nullptr, 0);
}

TEST_F(RunScriptFunctions, TheWindowActionDecidesWhetherAWindowOpens) {
  // Answers 0 and 10 open the window. Answer 2, no answer, a script error and "forbid_dialog" as
  // parameter 0 each prevent it.
  struct Case {
    std::string code;
    std::string param0;
    int opened;
  } cases[] = {
      {"returnOK(0)", "", 1},        {"returnOK(10)", "", 1}, {"returnOK(2)", "", 0},
      {"print('no answer')", "", 0}, {"error('bad')", "", 0}, {"returnOK(0)", "forbid_dialog", 0},
  };
  STDGlobeInfo()->AddFunction("QC_TestOpenWindow", &OpenWindowOfParam1);
  const std::string path = dir + "/win.qcf";
  for (const Case& c : cases) {
    JScript s;
    s.ReadFile(other, 0);
    s.m_actions.Add(quortest::MakeAction(
        "layout", {"JCallFunction('Dialog', 'pane', '')", "JSetVar('v', 'layout')", c.code},
        JAction::kWindowLayout));
    // The layout action is added at index 5, so finding 3 in the opened window shows that running
    // the layout did not move the current action.
    s.SetCurrentAction(3);
    ASSERT_EQ(s.SaveFile(path, 0), 1);
    WindowSessionRecorder session;
    // -1 is neither of the expected results, so a function that was not called cannot pass for a
    // refusal.
    g_opened = -1;
    STDGlobeInfo()->RunFunction("QC_TestOpenWindow", std::vector<std::string>{c.param0, path});
    EXPECT_EQ(g_opened, c.opened) << c.code << c.param0;
    ASSERT_EQ(session.calls.size(), static_cast<std::size_t>(c.opened)) << c.code;
    if (c.opened) {
      const WindowSessionRecorder::Call& call = session.calls[0];
      EXPECT_EQ(call.description, std::vector<std::string>{"pane"});
      // The value set by the layout action travels with the script handed to the window.
      EXPECT_EQ(call.script.m_variables.GetValue("v"), "layout");
      EXPECT_EQ(call.script.m_nCurAction, 3);
    }
  }
  // Without a window session nothing opens.
  g_opened = -1;
  // The recorder of the last round ended with its loop body, so the opener it had registered is
  // gone here.
  STDGlobeInfo()->RunFunction("QC_TestOpenWindow", std::vector<std::string>{"", path});
  EXPECT_EQ(g_opened, 0);
  STDGlobeInfo()->DelFunction("QC_TestOpenWindow");
}

// WindowScript hands out the address of the member, which lets the test check for the very same
// object instead of an equal copy.
class FakeScriptWindow : public IScriptWindow {
 public:
  bool SetPaneStyle(int, BillItem&) override { return false; }
  bool GetPaneStyle(int, BillItem&) override { return false; }
  int DoModalSubDlg(int) override { return 0; }
  void Repaint() override {}
  JScript* WindowScript() override { return &m_script; }
  void SetVarArray(const JVariableArray&) override {}
  void RefreshVariables(int) override {}
  void SetAutoName(const std::string&) override {}
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  JScript m_script;
};

using qctest::FakeEditor;

TEST(ScriptWindowLookUp, AScriptWindowGivesItsScriptOtherWindowsNothing) {
  FakeScriptWindow wnd;
  FakeEditor editor;
  EXPECT_EQ(CRunJImage::GetScriptWindow(&wnd), &wnd);
  EXPECT_EQ(CRunJImage::GetScriptWindowJScript(&wnd), &wnd.m_script);
  EXPECT_EQ(CRunJImage::GetScriptWindow(&editor), nullptr);
  EXPECT_EQ(CRunJImage::GetScriptWindowJScript(&editor), nullptr);
  EXPECT_EQ(CRunJImage::GetScriptWindowJScript(nullptr), nullptr);
}

}  // namespace
