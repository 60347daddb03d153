// The run's window shown, hidden and marked from a script, and the names without work in
// the host answering with nothing.
#include <gtest/gtest.h>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/JVariable.h"
#include "cadhost/AcDbLine.h"
#include "platform/UiHooks.h"

namespace {

using funcstest::DrawingRun;

class RunWindow : public IScriptVarWnd {
 public:
  explicit RunWindow(int kind) : kind_(kind) {}
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  int ScriptWndType() const override { return kind_; }
  void SetVarArray(const JVariableArray&) override {}
  void RefreshVariables(int) override {}
  void SetAutoName(const std::string&) override {}
  std::vector<bool> shown;

 protected:
  void OnShown(bool show) override { shown.push_back(show); }

 private:
  int kind_;
};

// A window the user closes while it is hidden: it leaves the registry as it goes.
class ClosingWindow : public RunWindow {
 public:
  explicit ClosingWindow(const char* name) : RunWindow(IScriptVarWnd::kScriptWindow), name_(name) {}

 protected:
  void OnShown(bool show) override {
    RunWindow::OnShown(show);
    if (!show) STDGlobeInfo()->WndRemoveKey(name_, "", 0);
  }

 private:
  const char* name_;
};

// Remembers the boxes shown, answers OK and says nothing on the terminal.
class FrameSayingUi : public plat::HeadlessUiHost {
 public:
  FrameSayingUi() : m_before(&plat::Ui()) {
    echo = false;
    plat::SetUiHost(this);
  }
  ~FrameSayingUi() override { plat::SetUiHost(m_before); }
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    shown.push_back(text);
    return plat::IDOK;
  }
  std::vector<std::string> shown;

 private:
  plat::UiHost* m_before;
};

class PlainWindow : public CRegWnd {
 public:
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
};

class FrameWindow : public DrawingRun {
 protected:
  static constexpr const char* kName = "funcs-run-window";
  void Register(CRegWnd* w) { STDGlobeInfo()->WndSetAt(kName, "", w); }
  void TearDown() override {
    if (STDGlobeInfo()->WndLookUp(kName, "")) STDGlobeInfo()->WndRemoveKey(kName, "", 0);
    DrawingRun::TearDown();
  }
  int RunIn(std::vector<std::string> code) { return Run(std::move(code), std::string(), nullptr, kName); }
};

TEST_F(FrameWindow, HideThenShowReachesEveryKindOfScriptWindow) {
  for (int kind : {IScriptVarWnd::kParamDialog, IScriptVarWnd::kRunFrame, IScriptVarWnd::kEditorFrame,
                   IScriptVarWnd::kScriptWindow}) {
    SCOPED_TRACE(kind);
    RunWindow w(kind);
    Register(&w);
    ASSERT_EQ(RunIn({"qc('AcadFrameHide')", "qc('AcadFrameShow')", "qc('AcadFrameHide')"}), 1);
    EXPECT_EQ(w.shown, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(w.IsScriptWndShown());
    STDGlobeInfo()->WndRemoveKey(kName, "", 0);
  }
}

TEST_F(FrameWindow, ModifyMarksTheWindowOnlyForASwitchAboveZero) {
  const struct {
    const char* param;
    int want;
  } cases[] = {{"1", 1}, {"7", 1}, {"0", 0}, {"-2", 0}, {"yes", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    RunWindow w(IScriptVarWnd::kScriptWindow);
    w.SetModifyFlag(1 - c.want);
    Register(&w);
    ASSERT_EQ(RunIn({std::string("qc('AcadFrameModify', '', '") + c.param + "')"}), 1);
    EXPECT_EQ(w.GetModifyFlag(), c.want);
    STDGlobeInfo()->WndRemoveKey(kName, "", 0);
  }
}

TEST_F(FrameWindow, WithoutAScriptWindowTheCallsDoNothing) {
  // A registered window that shows no script (not to be taken for one), then no window.
  PlainWindow plain;
  Register(&plain);
  const std::vector<std::string> code = {
      "qc('AcadFrameHide') qc('AcadFrameShow') qc('AcadFrameModify', '', 1)",
      "show(JGetResult(-1), JGetResult(0))"};
  ASSERT_EQ(RunIn(code), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "0|");
  STDGlobeInfo()->WndRemoveKey(kName, "", 0);
  ASSERT_EQ(RunIn(code), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "0|");
}

// Picking entities for a drawing variable: the window steps aside for the pick and comes
// back whatever the user does, a kept drawing, no pick or a cancelled base point.
TEST_F(FrameWindow, PickingForADrawingVariableHidesTheWindowAndShowsItOnEveryWayOut) {
  const AcGePoint3d at = funcstest::kSite;
  cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(at, at + AcGeVector3d(4, 0, 0)));
  quortest::AddVariable(script, 0, "dwg", "");
  const struct {
    const char* typed;
    const char* answer;
    bool kept;
  } cases[] = {{"ALL\n\n@\n", "1", true}, {"\n", "0", false}, {"ALL\n\n\n", "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    RunWindow w(IScriptVarWnd::kScriptWindow);
    Register(&w);
    script.m_variables[script.m_variables.FindVariableByName("dwg")].m_aData.clear();
    std::string typed = c.typed;
    const size_t mark = typed.find('@');
    if (mark != std::string::npos) typed.replace(mark, 1, CAcGeo3D::SetAcGePoint3D(at));
    host.SendString(typed);
    ASSERT_EQ(RunIn({"print(qc('Cad2Dwg', 'dwg', 0))"}), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.answer);
    EXPECT_EQ(w.shown, (std::vector<bool>{false, true}));
    EXPECT_TRUE(w.IsScriptWndShown());
    const JVariable& var = script.m_variables[script.m_variables.FindVariableByName("dwg")];
    EXPECT_EQ(!var.m_aData.empty(), c.kept);
    STDGlobeInfo()->WndRemoveKey(kName, "", 0);
  }
}

TEST_F(FrameWindow, AWindowClosedDuringThePickIsSaidAndNothingIsKept) {
  const AcGePoint3d at = funcstest::kSite;
  cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(at, at + AcGeVector3d(4, 0, 0)));
  quortest::AddVariable(script, 0, "dwg", "");
  FrameSayingUi ui;
  ClosingWindow w(kName);
  Register(&w);
  host.SendString("ALL\n\n" + CAcGeo3D::SetAcGePoint3D(at) + "\n");
  ASSERT_EQ(RunIn({"print(qc('Cad2Dwg', 'dwg', 0))"}), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "0");
  EXPECT_EQ(w.shown, (std::vector<bool>{false})) << "a closed window is not shown again";
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"对话框已关闭，请打开后再操作!"}));
  EXPECT_TRUE(script.m_variables[script.m_variables.FindVariableByName("dwg")].m_aData.empty());
}

// Registered under the names scripts call; what they answer is nothing, never the answer
// of the call before.
TEST_F(FrameWindow, NamesWithoutWorkAnswerWithNoResults) {
  for (const char* name : {"BlockMake", "AcadBlockSetAtt", "AcadBlockGetAtt", "AcadGetXData", "AcadSetXData"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(STDGlobeInfo()->HasFunction(std::string("QC_") + name));
    ASSERT_EQ(RunIn({"qc('AcadBlockExplode')", std::string("print(select('#', qc('") + name + "', '1', 'x')))"}), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "0");
  }
}

}  // namespace
