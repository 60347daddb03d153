/*
 * Tests the script functions that copy, delete, save and refresh actions and variables across
 * script files, and the one that pushes variables to a window. Each test builds a running script
 * in memory, lets it call the functions through the Lua helper qc, then reads the files back from
 * disk. An empty file name stands for the running script, whose file main.qcf does not exist at
 * the start, so its presence afterwards shows whether something wrote it. Files used by a run are
 * also held in memory, and some tests make that copy and the disk differ on purpose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QcFuncTestRun.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorTestUtil.h"

namespace {

using qctest::ScriptRun;

// Counts the calls and keeps the variables and rows it was given, so a test can tell one update
// from two. The type passed in decides which kind of window it claims to be.
class FakeVarWnd : public IScriptVarWnd {
 public:
  explicit FakeVarWnd(int type) : m_type(type) {}
  int ScriptWndType() const override { return m_type; }
  void SetVarArray(const JVariableArray& vars) override {
    m_vars = vars;
    ++m_sets;
  }
  void RefreshVariables(int row) override { m_rows.push_back(row); }
  void SetAutoName(const std::string&) override {}
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}

  int m_type;
  int m_sets = 0;
  JVariableArray m_vars;
  std::vector<int> m_rows;
};

// Two script files beside the running script: a library of actions and variables and a
// target that receives copies.
class ScriptDocFunctions : public ScriptRun {
 protected:
  // The names differ in case between the files, such as "Width" here and "width" in the target, so
  // that a copy shows both how names are matched and whose spelling survives.
  void SetUp() override {
    ScriptRun::SetUp();
    dir = quortest::FreshDir("qc_scriptdocs");
    JScript lib = qctest::Script(dir + "/lib.qcf", {"print('from lib')"});
    lib.m_actions[0].m_sName = "Draw";
    lib.m_actions.Add(quortest::MakeAction("Tools", {"x = 1"}, JAction::kPublic));
    quortest::AddVariable(lib, 1, "Width", "12");
    quortest::AddVariable(lib, 1, "depth", "3");
    Save(lib, dir + "/lib.qcf");
    JScript target = qctest::Script(dir + "/target.qcf", {"print('target')"});
    target.m_actions[0].m_sName = "DRAW2";
    quortest::AddVariable(target, 1, "width", "old");
    Save(target, dir + "/target.qcf");
  }

  // ASSERT_EQ leaves only this helper on failure, not the test that called it.
  static void Save(JScript& s, const std::string& path) { ASSERT_EQ(s.SaveFile(path, 0), 1); }
  // Uses EXPECT_EQ because the fatal assertions need a function that returns void.
  static JScript Reread(const std::string& path) {
    JScript s;
    EXPECT_EQ(s.ReadFile(path, 0), 1);
    return s;
  }
  static std::vector<std::string> ActionNames(const JScript& s) {
    std::vector<std::string> names;
    for (int i = 0; i < s.m_actions.GetSize(); ++i) names.push_back(s.m_actions[i].m_sName);
    return names;
  }
  static std::vector<std::string> VariableNames(const JScript& s) {
    std::vector<std::string> names;
    for (int i = 0; i < s.m_variables.GetSize(); ++i) names.push_back(s.m_variables[i].m_sName);
    return names;
  }
  // The running script, in dir, with the given code after the helpers.
  JScript Main(std::vector<std::string> code) {
    // The prelude has to be the first line, as the code after it calls the helpers it defines.
    code.insert(code.begin(), quortest::kQcPrelude);
    JScript s = qctest::Script(dir + "/main.qcf", code);
    s.m_actions[0].m_sName = "main";
    quortest::AddVariable(s, 1, "h", "1");
    return s;
  }

  std::string dir;
};

// The arguments are source file, source name, target file and target name. A match in the target
// is replaced in place and takes the new spelling: "DRAW2" becomes "Draw2" at index 0, and "width"
// becomes "WIDTH". Source actions are found in any case ('draw' finds "Draw"), but source
// variables are not: 'DEPTH' misses "depth", so no variable "none" appears. A missing source file
// copies nothing and the script goes on.
TEST_F(ScriptDocFunctions, CopiesReplaceWithoutRegardToCaseAndReachTheTargetFile) {
  JScript main =
      Main({"qc('QcfActCopy', 'lib.qcf', 'draw', 'target.qcf', 'Draw2')",
            "qc('QcfActCopy', 'lib.qcf', 'tools', 'target.qcf', 'Tools')",
            "qc('QcfVarCopy', 'lib.qcf', 'Width', 'target.qcf', 'WIDTH')",
            "qc('QcfVarCopy', 'lib.qcf', 'depth', 'target.qcf', 'depth2')",
            "qc('QcfVarCopy', 'lib.qcf', 'DEPTH', 'target.qcf', 'none')",
            "qc('QcfActCopy', 'missing.qcf', 'Draw', 'target.qcf', 'x')", "print('go on')"});
  EXPECT_EQ(Run(main), "go on");
  const JScript target = Reread(dir + "/target.qcf");
  EXPECT_EQ(ActionNames(target), (std::vector<std::string>{"Draw2", "Tools"}));
  EXPECT_EQ(target.m_actions[0].m_asCode, (std::vector<std::string>{"print('from lib')"}));
  // The action's kind is copied along with its code.
  EXPECT_EQ(target.m_actions[1].m_nKind, JAction::kPublic);
  EXPECT_EQ(VariableNames(target), (std::vector<std::string>{"WIDTH", "depth2"}));
  EXPECT_EQ(target.m_variables.GetValue("WIDTH"), "12");
  // The running script's own file is never written by a copy into it.
  EXPECT_FALSE(std::filesystem::exists(dir + "/main.qcf"));
}

// The copies build on each other: Width, 12, replaces h under the name H, and H is then copied to
// k, so k is 12 as well. That works only if the second copy sees the result of the first before
// anything is saved.
TEST_F(ScriptDocFunctions, CopiesIntoTheRunningScriptStayInMemory) {
  JScript main =
      Main({"qc('QcfActCopy', 'lib.qcf', 'Draw', '', 'Borrowed')",
            "qc('QcfVarCopy', 'lib.qcf', 'Width', '', 'H')", "qc('QcfVarCopy', '', 'H', '', 'k')",
            "qc('QcfActDel', '', 'nothing')", "print(qc('GroupLength', '', '', 0))"});
  EXPECT_EQ(Run(main), "2");
  EXPECT_EQ(ActionNames(main), (std::vector<std::string>{"main", "Borrowed"}));
  EXPECT_EQ(VariableNames(main), (std::vector<std::string>{"H", "k"}));
  EXPECT_EQ(main.m_variables.GetValue("k"), "12");
  EXPECT_FALSE(std::filesystem::exists(dir + "/main.qcf"));
}

TEST_F(ScriptDocFunctions, DeletesWriteOnlyWhenSomethingWent) {
  const std::string before = quortest::ReadFile(dir + "/lib.qcf");
  // Neither name exists in the library, so its bytes must stay the same.
  JScript main =
      Main({"qc('QcfVarDel', 'lib.qcf', 'nothing')", "qc('QcfActDel', 'lib.qcf', 'nothing')"});
  Run(main);
  EXPECT_EQ(quortest::ReadFile(dir + "/lib.qcf"), before);

  // The action goes although it is stored as "Draw"; the variable is named in its exact spelling.
  JScript del = Main({"qc('QcfVarDel', 'lib.qcf', 'Width')", "qc('QcfActDel', 'lib.qcf', 'DRAW')"});
  Run(del);
  const JScript lib = Reread(dir + "/lib.qcf");
  EXPECT_EQ(ActionNames(lib), (std::vector<std::string>{"Tools"}));
  EXPECT_EQ(VariableNames(lib), (std::vector<std::string>{"depth"}));
}

TEST_F(ScriptDocFunctions, UpdateReReadsOrWritesTheHeldCopy) {
  // Hooks the run calls between its lines: another program rewrites the file, and the
  // held copy changes without being written.
  static std::string s_lib;
  // The hooks are lambdas turned into plain function pointers by the unary plus, which allows no
  // captures; hence the statics. The path is assigned separately because a static initializer
  // would run only once, while dir is set up for each run of the test.
  s_lib = dir + "/lib.qcf";
  CSTDGlobeInfo* globe = STDGlobeInfo();
  globe->AddFunction(
      "QC_TestRewriteFile", +[] {
        JScript changed;
        changed.ReadFile(s_lib, 0);
        changed.m_variables.SetValue("Width", "77", 1);
        changed.SaveFile(s_lib, 0);
      });
  static std::string s_depthOnDisk;
  globe->AddFunction(
      "QC_TestChangeHeldCopy", +[] {
        CRunJImage::GetMemeryFile(s_lib)->m_variables.SetValue("depth", "4", 1);
        s_depthOnDisk = Reread(s_lib).m_variables.GetValue("depth");
      });
  // Width prints 12, then 12 again after the file was rewritten to 77, since the held copy
  // answers. Mode 1 reads the file again, giving 77. The second hook then sets depth to 4 in the
  // held copy while the disk still has 3, and mode 0 writes the held copy out. Only the text
  // before the first '|' names the file.
  JScript main =
      Main({"print(qc('GroupDouble', 'lib.qcf', 'Width', -1, 0))", "qc('TestRewriteFile')",
            "print(qc('GroupDouble', 'lib.qcf', 'Width', -1, 0))",
            "qc('updateQcf', 'lib.qcf|cmd|||1|0', 1)",
            "print(qc('GroupDouble', 'lib.qcf', 'Width', -1, 0))", "qc('TestChangeHeldCopy')",
            "qc('updateQcf', 'lib.qcf', 0)"});
  EXPECT_EQ(Run(main), "12\n12\n77");
  globe->DelFunction("QC_TestRewriteFile");
  globe->DelFunction("QC_TestChangeHeldCopy");
  const JScript lib = Reread(s_lib);
  EXPECT_EQ(lib.m_variables.GetValue("Width"), "77");
  EXPECT_EQ(s_depthOnDisk, "3");
  EXPECT_EQ(lib.m_variables.GetValue("depth"), "4");
}

TEST_F(ScriptDocFunctions, SaveAndUpdateOfTheRunningScript) {
  // updateQcf mode 0 creates the running script's file; saveQcf writes only over a file
  // that exists.
  JScript main = Main({"JSetVar('h', 'two')", "qc('updateQcf', '', 0)", "JSetVar('h', 'three')",
                       "qc('saveQcf', 'absent.qcf')", "qc('saveQcf', '')", "JSetVar('h', 'four')",
                       "qc('saveQcf', 'lib.qcf|x')"});
  // main.qcf is created with h as "two" by updateQcf, then overwritten with "three" by saveQcf.
  // The last save goes to lib.qcf, so main.qcf keeps "three" while the library is replaced by the
  // running script with "four".
  EXPECT_EQ(Run(main), "");
  EXPECT_FALSE(std::filesystem::exists(dir + "/absent.qcf"));
  EXPECT_EQ(Reread(dir + "/main.qcf").m_variables.GetValue("h"), "three");
  const JScript lib = Reread(dir + "/lib.qcf");
  EXPECT_EQ(ActionNames(lib), (std::vector<std::string>{"main"}));
  EXPECT_EQ(lib.m_variables.GetValue("h"), "four");
}

TEST_F(ScriptDocFunctions, UpdateDlgFillsTheRunWindowOfTheMainScriptOnly) {
  // The called script asks for an update too. If its request counted, the windows would see two
  // updates instead of one.
  JScript called = qctest::Script(dir + "/called.qcf", {quortest::kQcPrelude, "qc('updateDlg')"});
  Save(called, dir + "/called.qcf");
  struct Case {
    int type;
    int sets;
  } cases[] = {{IScriptVarWnd::kRunFrame, 1},
               {IScriptVarWnd::kEditorFrame, 1},
               {IScriptVarWnd::kScriptWindow, 1},
               {IScriptVarWnd::kParamDialog, 0}};
  for (const Case& c : cases) {
    FakeVarWnd wnd(c.type);
    // The key given here is the one passed to Execute, which is how the run finds its window.
    STDGlobeInfo()->WndSetAt("qc-updatedlg", "", &wnd);
    JScript main =
        Main({"JSetVar('h', 'set by run')", "jcall('called.qcf', 0, '', '')", "qc('updateDlg')"});
    ASSERT_EQ(Execute(main, nullptr, "qc-updatedlg"), 1) << out.m_sError;
    EXPECT_EQ(wnd.m_sets, c.sets) << c.type;
    if (c.sets) {
      EXPECT_EQ(wnd.m_vars.GetValue("h"), "set by run");
      EXPECT_EQ(wnd.m_rows, std::vector<int>{-1});
    }
    // The registry was given a pointer to a local object, so the entry must go before wnd ends
    // with this round.
    STDGlobeInfo()->WndRemoveKey("qc-updatedlg", "");
  }
  // Without a run window nothing happens.
  JScript main = Main({"qc('updateDlg')", "print('done')"});
  EXPECT_EQ(Run(main), "done");
}

}  // namespace
