// The run's window shown, hidden and marked from a script, and the names without work in
// the host answering with nothing.
#include <gtest/gtest.h>

#include "FuncsTestUtil.h"
#include "QuorFrame/IScriptVarWnd.h"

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
