// The parameter dialog's decisions without its windows: layout arithmetic, the grid
// plan, value sets, when a run saves, binding with a window-setup action, trust of a
// script's folder and the download address.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorScriptRun.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CScriptParamCore.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridCellCheck.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

using quortest::AddVariable;
using quortest::MakeAction;

// The row count is the button count divided by three and rounded up, but at least one: 4 buttons
// need 2 rows, and 0 buttons still count as 1.
TEST(ScriptParamLayout, ActionRowsForButtonCounts) {
  struct Case {
    int count, rows;
  } cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}, {10, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(CScriptParamCore::TabRowCount(c.count, 3), c.rows) << c.count;
}

TEST(ScriptParamLayout, RowsStackUpFromTheBottom) {
  // Two rows of height 20 whose bottom is at 300: row 2 at 280, row 1 at 258.
  CScriptParamCore::TabLayout two = CScriptParamCore::LayTabs(true, 5, 3, 300, 20);
  // Tops are 22 apart, the height of 20 plus a gap of 2, and the grid ends 2 above the top row:
  // 258 - 2 = 256.
  ASSERT_TRUE(two.changed);
  EXPECT_TRUE(two.shown[0]);
  EXPECT_TRUE(two.shown[1]);
  EXPECT_FALSE(two.shown[2]);
  EXPECT_EQ(two.top[1], 280);
  EXPECT_EQ(two.top[0], 258);
  EXPECT_EQ(two.gridBottom, 256);

  CScriptParamCore::TabLayout three = CScriptParamCore::LayTabs(true, 9, 3, 300, 20);
  EXPECT_EQ(three.top[2], 280);
  // A third row moves up by the same step, 280 - 22 - 22 = 236, while the bottom row stays where
  // it was.
  EXPECT_EQ(three.top[0], 236);
  EXPECT_EQ(three.gridBottom, 234);

  CScriptParamCore::TabLayout hidden = CScriptParamCore::LayTabs(false, 5, 3, 300, 20);
  EXPECT_TRUE(hidden.changed);
  EXPECT_FALSE(hidden.shown[0] || hidden.shown[1] || hidden.shown[2]);
  // Without button rows the grid takes the whole height down to 300.
  EXPECT_EQ(hidden.gridBottom, 300);

  // Ten buttons would need a fourth row, which the layout refuses by reporting no change.
  EXPECT_FALSE(CScriptParamCore::LayTabs(true, 10, 3, 300, 20).changed);
}

TEST(ScriptParamLayout, ColumnWidthsAndMinimumSize) {
  // Each pair takes 57 + 92 = 149, so the four columns fill 298 of the 300 and leave 2 over.
  EXPECT_EQ(CScriptParamCore::GridColumnWidths(300, 4), (std::vector<int>{57, 92, 57, 92}));
  EXPECT_TRUE(CScriptParamCore::GridColumnWidths(300, 0).empty());
  int w = 100, h = 400;
  // The size is corrected in place: the width of 100 is raised to 180, and the height, already
  // large enough, is left alone.
  CScriptParamCore::ClampSize(w, h);
  EXPECT_EQ(w, 180);
  EXPECT_EQ(h, 400);
  EXPECT_EQ(CScriptParamCore::ColumnsFromText("3"), 3);
  // Text that gives no usable number falls back to one column, so the plan does not get a zero or
  // negative count from it.
  EXPECT_EQ(CScriptParamCore::ColumnsFromText(""), 1);
  EXPECT_EQ(CScriptParamCore::ColumnsFromText("-2"), 1);
}

// Adds a type 5 variable, which the grid plan treats as a group row. With status 0 and an empty
// info text it is the bare separator of the tests below.
void AddGroup(JScript& s, int stat, double value, const std::string& info) {
  JVariable g(5, "", "g", info);
  g.m_nStat = stat;
  g.m_dValue = value;
  s.m_variables.Add(g);
}

TEST(ScriptParamGridPlan, PairsFillersAndSeparators) {
  JScript s;
  AddVariable(s, 0, "a", "1");
  AddVariable(s, 0, "b", "2");
  AddVariable(s, 0, "c", "3");
  // The 2 counts pairs, not grid columns: each pair is a caption cell and a value cell, which
  // makes the 4 columns. The col of a variable is that of its value, so the first row has values
  // in columns 1 and 3.
  CScriptParamCore::GridPlan p = CScriptParamCore::PlanGrid(s.m_variables, 2);
  EXPECT_EQ(p.rows, 2);
  EXPECT_EQ(p.cols, 4);
  EXPECT_EQ(p.vars[0].row, 0);
  EXPECT_EQ(p.vars[0].col, 1);
  EXPECT_EQ(p.vars[1].col, 3);
  EXPECT_EQ(p.vars[2].row, 1);
  ASSERT_EQ(p.fillers.size(), 1u);
  EXPECT_EQ(p.fillers[0].row, 1);
  // The third variable uses columns 0 and 1 of the last row, so the filler starts at 2 and covers
  // the place of the missing pair.
  EXPECT_EQ(p.fillers[0].firstCol, 2);

  // A bare separator after "a" ends the row and takes none itself.
  JScript t;
  AddVariable(t, 0, "a", "1");
  AddGroup(t, 0, 0, "");
  AddVariable(t, 0, "b", "2");
  CScriptParamCore::GridPlan q = CScriptParamCore::PlanGrid(t.m_variables, 2);
  // Two variables would share one row here; the separator between them is what sends "b" to a
  // second one.
  EXPECT_EQ(q.rows, 2);
  EXPECT_EQ(q.vars[1].kind, CScriptParamCore::kSeparator);
  EXPECT_EQ(q.vars[2].row, 1);
  EXPECT_EQ(q.vars[2].col, 1);
}

// The ways a parameter is kept from the dialog.
const struct Hider {
  const char* what;
  // The type belongs to the case because m_nCust is read differently by type: 1 hides a type 0 or
  // type 1 variable, while 0 hides one of type 4.
  int type;
  // Applied to the variable after it is in the script. The lambdas capture nothing, so they
  // convert to this plain function pointer.
  void (*hide)(JVariable&);
} kHiders[] = {
    {"kept in memory only", 0, [](JVariable& v) { v.m_nMemory = 5; }},
    {"a number for the code only", 0, [](JVariable& v) { v.m_nCust = 1; }},
    {"a text for the code only", 1, [](JVariable& v) { v.m_nCust = 1; }},
    {"a kind-4 value without a cell", 4, [](JVariable& v) { v.m_nCust = 0; }},
};

void AddHidden(JScript& s, const Hider& h, const std::string& name, const std::string& value) {
  AddVariable(s, h.type, name, value);
  // The change is made on the list's own last element, the one AddVariable has just appended.
  h.hide(s.m_variables[s.m_variables.GetSize() - 1]);
}

// Hidden parameters, between shown ones and last, take neither cells nor rows: the
// shown ones close up as if they were not there.
TEST(ScriptParamGridPlan, HiddenParametersTakeNoCells) {
  for (const Hider& h : kHiders) {
    JScript s;
    AddVariable(s, 0, "a", "1");
    AddHidden(s, h, "h1", "7");
    AddVariable(s, 0, "b", "2");
    AddVariable(s, 0, "c", "3");
    AddHidden(s, h, "h2", "8");
    // Checks the premise first: if a hider stopped hiding, the failure would name it here and not
    // show up as a shifted layout.
    ASSERT_TRUE(s.m_variables[1].IsHiddenInParam()) << h.what;
    const CScriptParamCore::GridPlan p = CScriptParamCore::PlanGrid(s.m_variables, 2);
    EXPECT_EQ(p.rows, 2) << h.what;
    EXPECT_EQ(p.cols, 4) << h.what;
    // Kind, row and value column for "a", "h1", "b", "c" and "h2" in turn. "b" lands at (0, 3),
    // right beside "a", although "h1" stands between them, and a skipped variable has -1 for both
    // places.
    const int places[5][3] = {{CScriptParamCore::kPair, 0, 1},
                              {CScriptParamCore::kSkipped, -1, -1},
                              {CScriptParamCore::kPair, 0, 3},
                              {CScriptParamCore::kPair, 1, 1},
                              {CScriptParamCore::kSkipped, -1, -1}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(p.vars[i].kind, places[i][0]) << h.what << " " << i;
      EXPECT_EQ(p.vars[i].row, places[i][1]) << h.what << " " << i;
      EXPECT_EQ(p.vars[i].col, places[i][2]) << h.what << " " << i;
    }
    ASSERT_EQ(p.fillers.size(), 1u) << h.what;
    EXPECT_EQ(p.fillers[0].row, 1) << h.what;
    EXPECT_EQ(p.fillers[0].firstCol, 2) << h.what;
    // This list is for rows that exist in the grid but are hidden by a group. A skipped parameter
    // has no row, so it adds nothing.
    EXPECT_TRUE(p.hiddenRows.empty()) << h.what;
  }
}

// Both groups start unticked, with value 0. A status 1 group then hides and disables what follows
// it, while a status 2 group only disables. The effect lasts until a later group changes it.
TEST(ScriptParamGridPlan, GroupsHideAndGrey) {
  JScript s;
  AddGroup(s, 1, 0, "shown?");   // row 0
  AddVariable(s, 0, "a", "1");   // row 1, hidden
  AddGroup(s, 2, 0, "usable?");  // row 2
  AddVariable(s, 0, "b", "2");   // row 3, grey but shown
  AddGroup(s, 0, 0, "");         // bare: enables and shows
  AddVariable(s, 0, "c", "3");   // row 4
  CScriptParamCore::GridPlan p = CScriptParamCore::PlanGrid(s.m_variables, 1);
  // Six variables give five rows, since the bare separator takes none.
  EXPECT_EQ(p.rows, 5);
  EXPECT_EQ(p.vars[0].kind, CScriptParamCore::kGroupRow);
  EXPECT_TRUE(p.vars[1].hidden);
  EXPECT_FALSE(p.vars[1].enabled);
  // The hiding begun by the first group carries on through the second one, so "b" in row 3 is
  // listed too. It ends at the bare separator, before "c".
  EXPECT_EQ(p.hiddenRows, (std::vector<int>{1, 3}));
  EXPECT_FALSE(p.vars[3].enabled);
  EXPECT_TRUE(p.vars[3].hidden);  // a status-2 group leaves hidden rows hidden
  EXPECT_TRUE(p.vars[5].enabled);
  EXPECT_FALSE(p.vars[5].hidden);
  // A disabled variable has the same grey for caption and value. An enabled one is told apart by
  // its white value and darker caption.
  EXPECT_EQ(CScriptParamCore::ValueColour(p.vars[3]), 0xF0F0F0u);
  EXPECT_EQ(CScriptParamCore::ValueColour(p.vars[5]), 0xFFFFFFu);
  EXPECT_EQ(CScriptParamCore::CaptionColour(p.vars[5]), 0xE1E1E1u);
  EXPECT_EQ(CScriptParamCore::CaptionColour(p.vars[1]), 0xF0F0F0u);

  // Ticking the first group shows its rows again.
  s.m_variables[0].m_dValue = 1;
  CScriptParamCore::GridPlan q = CScriptParamCore::PlanGrid(s.m_variables, 1);
  EXPECT_FALSE(q.vars[1].hidden);
  EXPECT_TRUE(q.vars[1].enabled);
  // Row 3 is back as well, because it was hidden through the first group and not through its own.
  EXPECT_TRUE(q.hiddenRows.empty());
}

// The window side as a fake: counts fills and records what reaches the previews.
class FakeDialog : public CScriptParamCore {
 public:
  // lastFit starts at -1 to mean that no drawing preview was shown, as 0 and 1 are both values a
  // run can pass.
  int refills = 0, destroyed = 0, drawPreviews = 0, lastFit = -1, cleared = 0;
  std::vector<int> readBacks;

 protected:
  // Notes the call and then lets the real code run, so the tests see true behaviour and can still
  // prove that no read-back took place.
  int ReadBack(int followView) override {
    readBacks.push_back(followView);
    return CScriptParamCore::ReadBack(followView);
  }
  int Refill(int keep, int index) override {
    ++refills;
    return CScriptParamCore::Refill(keep, index);
  }
  // The dialogs are locals of the tests, so the request is only counted, and their members can
  // still be read afterwards.
  void DestroySelf() override { ++destroyed; }
  void ClearDrawPreview() override { ++cleared; }
  void ShowDrawPreview(JDatabase&, int fit) override {
    ++drawPreviews;
    lastFit = fit;
  }
};

// Plays the frame around the dialog. The calls are kept in one list because the tests check their
// order, and acceptDraw and openWindow are the answers the frame gives.
class RecordingRunFrame : public IParamRunFrame {
 public:
  std::vector<std::string> calls;
  int acceptDraw = 1, openWindow = 1, saves = 0;
  void ShowFrame(bool show) override { calls.push_back(show ? "show" : "hide"); }
  int OnDrawimage(CRunJScriptOut&) override {
    calls.push_back("draw");
    return acceptDraw;
  }
  int NewDlgScriptWindow(JScript&, CRunJScriptOut&) override {
    calls.push_back("window");
    return openWindow;
  }
  void OnSetupDeclined(int code) override { calls.push_back("declined " + std::to_string(code)); }
  // Counts the save first and then reports success with 1, whatever the count is.
  int SaveScriptFile(int) override { return ++saves, 1; }
  std::string GetWndName() const override { return "frame"; }
};

class ScriptParamCoreTest : public ::testing::Test {
 protected:
  // The folder must exist before it can be trusted, and the run state is cleared on both sides so
  // that a test does not inherit globals such as a stored result.
  void SetUp() override {
    quortest::ResetRunState();
    dir = quortest::FreshDir("param");
    // The test folder stands for a folder the user trusts, unless a test says otherwise.
    Trust(dir);
  }
  void TearDown() override {
    quortest::ResetRunState();
    Trust("");
  }
  // The list is written to the settings file, which outlives the fixture. That is why TearDown
  // empties it again.
  static void Trust(const std::string& folder) {
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", folder}});
  }

  // A script with a number x, a drawing action that sets x to 5 (or fails) and an
  // optional window-setup action, saved to a file in the test folder.
  std::string SaveScript(const std::string& name, std::vector<std::string> code,
                         std::vector<std::string> setup = {}) {
    JScript s;
    AddVariable(s, 0, "x", "1");
    s.m_actions.Add(MakeAction("draw", std::move(code)));
    if (!setup.empty())
      s.m_actions.Add(MakeAction("setup", std::move(setup), JAction::kWindowLayout));
    // The drawing action is made current before saving, so a run after binding starts with it and
    // not with the setup action.
    s.SetCurrentAction(0);
    const std::string path = dir + "/" + name;
    s.m_sFilePath = path;
    // EXPECT is used because ASSERT can only return from a void function, and this one returns the
    // path.
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }

  std::string X(const CScriptParamCore& d) const { return d.m_script.m_variables.GetValue("x"); }

  plat::UiRecorder ui;
  // Declared after ui on purpose: it holds the address of ui, and members are destroyed in reverse
  // order, so the host is withdrawn before the recorder goes.
  plat::ScopedUiHost scope{&ui};
  std::string dir;
};

TEST_F(ScriptParamCoreTest, StoredSetNamesAreCleaned) {
  FakeDialog d;
  AddVariable(d.m_script, 0, "x", "7");
  ASSERT_EQ(d.StoreValueSet(""), 1);
  ASSERT_EQ(d.StoreValueSet("a\tb\nc"), 1);
  const std::vector<std::string> names = d.SetNames();
  // An empty name is stored under a visible placeholder. In the other name the tab becomes a space
  // and the line break becomes a comma and a space.
  EXPECT_NE(std::find(names.begin(), names.end(), "<空>"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "a b, c"), names.end());
  // Every read-back keeps the values shown as the history set.
  EXPECT_NE(std::find(names.begin(), names.end(), CScriptParamCore::kHistorySet), names.end());
  EXPECT_EQ(d.m_bSetsChanged, 1);
}

TEST_F(ScriptParamCoreTest, ReplacingASetAsksFirst) {
  FakeDialog d;
  AddVariable(d.m_script, 0, "x", "7");
  ASSERT_EQ(d.StoreValueSet("s"), 1);
  // The shown value now differs from the stored 7, so loading the set again tells whether the
  // refused store changed it.
  d.m_script.m_variables.SetValue("x", "8", 0);
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(d.StoreValueSet("s"), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "此默认值已经存在，覆盖吗？");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  d.m_script.m_variables.SetDefaultValueByName("s");
  EXPECT_EQ(X(d), "7");

  // Loading the set has put 7 back, so 8 must be entered again before the second attempt.
  d.m_script.m_variables.SetValue("x", "8", 0);
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(d.StoreValueSet("s"), 1);
  // Moves x away from 8, so that the 8 found below can only have come from the set.
  d.m_script.m_variables.SetValue("x", "0", 0);
  d.m_script.m_variables.SetDefaultValueByName("s");
  EXPECT_EQ(X(d), "8");
}

TEST_F(ScriptParamCoreTest, DeletingRefusedNamesChangesNothing) {
  FakeDialog d;
  AddVariable(d.m_script, 0, "x", "7");
  // The set has to exist, otherwise the refusal could be for a missing name and not for a
  // protected one.
  d.m_script.m_variables.AddDefaultValueByName(CScriptParamCore::kOrigSet);
  const JScript before = d.m_script;

  EXPECT_EQ(d.DeleteValueSet(CScriptParamCore::kOrigSet), 0);
  EXPECT_EQ(d.DeleteValueSet("no such set"), 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "该类型不能删除！");
  EXPECT_EQ(ui.messages[1].text, "该类型不存在！");
  EXPECT_EQ(d.m_bSetsChanged, 0);
  // Compares the whole script, so the refusals may not touch the variables, the sets or anything
  // else that its comparison covers.
  EXPECT_TRUE(d.m_script == before);

  d.m_script.m_variables.AddDefaultValueByName("mine");
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(d.DeleteValueSet("mine"), 1);
  EXPECT_EQ(ui.messages.back().text, "确定删除[mine]类型吗？");
  const std::vector<std::string> names = d.SetNames();
  EXPECT_EQ(std::find(names.begin(), names.end(), "mine"), names.end());
  EXPECT_EQ(d.m_bSetsChanged, 1);
}

TEST_F(ScriptParamCoreTest, ChoosingTheHistorySetKeepsItsValues) {
  FakeDialog d;
  AddVariable(d.m_script, 0, "x", "7");
  d.m_script.m_variables.AddDefaultValueByName(CScriptParamCore::kHistorySet);
  d.m_script.m_variables.SetValue("x", "9", 0);
  // Going to the history set must not first overwrite it with the 9 now shown.
  d.ApplyValueSet("", CScriptParamCore::kHistorySet);
  EXPECT_EQ(X(d), "7");
  EXPECT_TRUE(d.readBacks.empty());
  // Any other change of set stores what is left as the history first.
  d.m_script.m_variables.SetValue("x", "9", 0);
  d.m_script.m_variables.AddDefaultValueByName("other");
  d.ApplyValueSet("other", "other");
  // One read-back in total: the change to "other" made it, and the earlier move to the history set
  // did not.
  EXPECT_EQ(d.readBacks.size(), 1u);
  d.m_script.m_variables.SetDefaultValueByName(CScriptParamCore::kHistorySet);
  EXPECT_EQ(X(d), "9");
}

TEST_F(ScriptParamCoreTest, SetsAndAutomaticPreviewsStayOffDiskUntilOk) {
  const std::string path = SaveScript("a.qcf", {"JSetVar('x', x + 1)"});
  FakeDialog d;
  RecordingRunFrame frame;
  ASSERT_EQ(d.SetEditScript(path, "", 0, false), 1);
  // Taken after binding, so the comparison below covers just the new set and the preview.
  const std::string bytes = quortest::ReadFile(path);

  d.StoreValueSet("kept");
  d.SetAutoPreview(1);
  EXPECT_GT(d.AutoPreview(0), 0);
  // The preview really ran, 1 + 1 = 2, so the unchanged file is not due to a run that did nothing.
  EXPECT_EQ(X(d), "2");
  EXPECT_EQ(quortest::ReadFile(path), bytes);

  // Cancel takes the set and the run's values back.
  d.OnCancel();
  EXPECT_EQ(X(d), "1");
  EXPECT_TRUE(d.m_script.m_variables.m_sets.GetSize() == 0 ||
              d.SetNames() != std::vector<std::string>{"kept"});

  // The cancel removed the first set, so it is stored again before OK.
  d.StoreValueSet("kept");
  d.OnOK();
  // A fresh script read from disk shows what was written, independently of what the dialog still
  // holds in memory.
  JScript reread;
  ASSERT_TRUE(reread.ReadFile(path, 0));
  std::vector<std::string> names;
  reread.m_variables.GetDefaultValue(names, 2, 2);
  EXPECT_NE(std::find(names.begin(), names.end(), "kept"), names.end());
}

TEST_F(ScriptParamCoreTest, AnExplicitRunSavesFirst) {
  const std::string path = SaveScript("b.qcf", {"JSetVar('x', x + 1)"});
  FakeDialog d;
  ASSERT_EQ(d.SetEditScript(path, "", 0, false), 1);
  d.StoreValueSet("kept");
  ASSERT_GT(d.OnRunScript(1, 1), 0);
  JScript reread;
  ASSERT_TRUE(reread.ReadFile(path, 0));
  std::vector<std::string> names;
  reread.m_variables.GetDefaultValue(names, 2, 2);
  EXPECT_NE(std::find(names.begin(), names.end(), "kept"), names.end());
  EXPECT_EQ(d.drawPreviews, 1);
  // The second argument of OnRunScript arrives at the drawing preview as its fit value.
  EXPECT_EQ(d.lastFit, 1);
}

TEST_F(ScriptParamCoreTest, RunResultsReachTheVariablesOnlyOnSuccess) {
  FakeDialog d;
  // These scripts are built in memory with no file behind them, so the dialog is told not to treat
  // them as bound to one.
  d.m_bFileBound = 0;
  AddVariable(d.m_script, 0, "x", "1");
  d.m_script.m_actions.Add(MakeAction("ok", {"JSetVar('x', 5)"}));
  // Sets x to 6 before it fails. If x is still 1 afterwards, the writes of a failed run were
  // dropped as a whole.
  d.m_script.m_actions.Add(MakeAction("bad", {"JSetVar('x', 6)", "error('stop')"}));
  d.m_script.SetCurrentAction(1);
  EXPECT_EQ(d.OnRunScript(1, 0), 0);
  EXPECT_EQ(X(d), "1");
  d.m_script.SetCurrentAction(0);
  EXPECT_GT(d.OnRunScript(1, 0), 0);
  EXPECT_EQ(X(d), "5");
  EXPECT_EQ(d.lastFit, 0);

  // No valid action: the drawing preview is cleared and nothing runs.
  d.m_script.m_actions.Add(MakeAction("lib", {"JSetVar('x', 7)"}, JAction::kPublic));
  // The index is set directly to the public action, which does not count as a valid one to run.
  d.m_script.m_nCurAction = 2;
  EXPECT_EQ(d.OnRunScript(1, 1), 0);
  EXPECT_EQ(d.cleared, 1);
  EXPECT_EQ(X(d), "5");
}

TEST_F(ScriptParamCoreTest, AFailedRunThePersonAskedForSaysWhy) {
  FakeDialog d;
  d.m_bFileBound = 0;
  AddVariable(d.m_script, 0, "x", "1");
  // A missing file makes the run fail with a text that contains its name, which the message check
  // can then look for.
  d.m_script.m_actions.Add(MakeAction("bad", {"dofile('no-such-site.lua')"}));
  d.m_script.SetCurrentAction(0);
  // A run made while values are typed stays quiet.
  EXPECT_EQ(d.OnRunScript(1, 1, false), 0);
  EXPECT_TRUE(ui.messages.empty());
  // The same failing action with the last argument true: that argument alone decides whether the
  // person is told.
  EXPECT_EQ(d.OnRunScript(0, 1, true), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("no-such-site.lua"), std::string::npos) << ui.messages[0].text;
  // A run that succeeds says nothing.
  ui.messages.clear();
  d.m_script.m_actions.Add(MakeAction("ok", {"JSetVar('x', 5)"}));
  d.m_script.SetCurrentAction(1);
  EXPECT_GT(d.OnRunScript(0, 1, true), 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ScriptParamCoreTest, ForbidDialogIsAnArgumentOfBinding) {
  const std::string path = SaveScript("c.qcf", {"x = x"}, {"JSetVar('x', 42)"});
  FakeDialog forbidden;
  ASSERT_EQ(forbidden.SetEditScript(path, "", 0, true), 1);
  // The setup action would have made x 42, so 1 shows that it was not run although binding
  // succeeded.
  EXPECT_EQ(X(forbidden), "1");
  // Whatever registry call happens to be in progress does not decide it.
  FakeDialog allowed;
  // Puts the word where a registry call would leave its result, to show that binding goes by its
  // own argument instead.
  STDGlobeInfo()->SetResult("forbid_dialog");
  ASSERT_EQ(allowed.SetEditScript(path, "", 0, false), 1);
  EXPECT_EQ(X(allowed), "42");
  // The original is taken after the setup action, so values set by it do not count as a difference
  // from the original.
  EXPECT_EQ(allowed.m_scriptOrig.m_variables.GetValue("x"), "42");
}

// 0 and 10 ask for the script's own window. Whatever the code, the embedded dialog
// stays, filled with the script it now holds, so that the frame never comes back empty
// or with the cells of the script before; no preview runs behind the script's window.
TEST_F(ScriptParamCoreTest, SetupReturnCodesNeverDestroyTheEmbeddedDialog) {
  struct Case {
    const char* code;
    // The frame's answer when asked to open the script's own window; the cases with returnOK(1)
    // and returnOK(3) do not get that far.
    int openWindow;
    std::vector<std::string> calls;
    int destroyed;
  } cases[] = {
      {"returnOK(1)", 1, {"hide", "show"}, 0},
      {"returnOK(10)", 1, {"hide", "window"}, 0},
      {"returnOK(0)", 1, {"hide", "window"}, 0},
      {"returnOK(10)", 0, {"hide", "window", "declined 10", "show"}, 0},
      {"returnOK(0)", 0, {"hide", "window", "declined 0", "show"}, 0},
      {"returnOK(3)", 1, {"hide", "declined 3", "show"}, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = SaveScript("d" + std::to_string(++n) + ".qcf", {"x = 5"}, {c.code});
    {
      JScript s;  // previews itself when filled
      ASSERT_EQ(s.ReadFile(path, 0), 1);
      // Turns on the automatic preview in the file itself, because the dialog binds what it reads
      // from there.
      s.m_nOption = 1;
      ASSERT_EQ(s.SaveFile(path, 0), 1);
    }
    FakeDialog d;
    RecordingRunFrame frame;
    frame.openWindow = c.openWindow;
    d.m_pFrame = &frame;
    const int bound = d.SetEditScript(path, "", 0, false);
    // Only code 1 binds in the normal way. Codes 0 and 10 return 0 even when the frame did open
    // the window.
    EXPECT_EQ(bound, std::string(c.code) == "returnOK(1)" ? 1 : 0) << c.code;
    EXPECT_EQ(frame.calls, c.calls) << c.code << " " << c.openWindow;
    EXPECT_EQ(d.destroyed, c.destroyed) << c.code;
    EXPECT_EQ(d.m_sFile, path);
    EXPECT_TRUE(d.m_scriptOrig == d.m_script) << c.code;
    if (bound) continue;  // bound as usual: filled, and previewed as the script asks
    // Exactly one fill: none would leave the old cells, and a second would be wasted work.
    EXPECT_EQ(d.refills, 1) << c.code << " " << c.openWindow;
    EXPECT_EQ(X(d), "1") << "no preview ran: " << c.code;
  }
  // A pop-up dialog of its own goes when its script declines it.
  const std::string path = SaveScript("e.qcf", {"x = x"}, {"returnOK(3)"});
  FakeDialog popup;
  // The same code 3 left the embedded dialog standing above. Being a pop-up is what makes the
  // difference.
  popup.m_bPopup = 1;
  EXPECT_EQ(popup.SetEditScript(path, "", 0, false), 0);
  EXPECT_EQ(popup.destroyed, 1);
}

TEST_F(ScriptParamCoreTest, EditStateReachesTheSetupAction) {
  // In Lua an unset name is nil, so a missing edit state would give 0 and fail the check below
  // instead of stopping the script.
  const std::string path = SaveScript("f.qcf", {"x = x"}, {"JSetVar('x', nEditState or 0)"});
  JScript s;
  ASSERT_TRUE(s.ReadFile(path, 0));
  FakeDialog d;
  // This overload takes a script already in memory together with its path, the edit state 1 and a
  // title.
  ASSERT_EQ(d.SetEditScript(s, path, 1, "wall 1", 0, false), 1);
  EXPECT_EQ(X(d), "1");
  EXPECT_EQ(d.m_bReplaceEdited, 1);
  EXPECT_TRUE(d.m_script.m_asRunLines1.empty());
}

TEST_F(ScriptParamCoreTest, UntrustedFilesDoNotRunOnOpenUnasked) {
  Trust("");
  // The two actions set different values, so x tells which of them ran: 42 for the setup and 2 for
  // the drawing.
  const std::string path = SaveScript("g.qcf", {"JSetVar('x', 2)"}, {"JSetVar('x', 42)"});
  FakeDialog d;
  RecordingRunFrame frame;
  d.m_pFrame = &frame;
  // Headless answer: no.
  ASSERT_EQ(d.SetEditScript(path, "", 0, false), 1);
  // Binding still succeeds after a no. The script is loaded and shown, and just its setup action
  // is left out.
  EXPECT_EQ(X(d), "1");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(path), std::string::npos);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  // The earlier no also holds for previews, which are refused without a second question.
  EXPECT_EQ(d.AutoPreview(1), 0);
  EXPECT_EQ(ui.messages.size(), 1u);  // asked once per file
  // The person's own run is consent.
  EXPECT_GT(d.OnRunScript(1, 1), 0);
  EXPECT_EQ(X(d), "2");

  // A new dialog does not take over the answer given to the first one, so it asks again and gets a
  // yes.
  FakeDialog yes;
  ui.messageAnswers = {plat::IDYES};
  ASSERT_EQ(yes.SetEditScript(path, "", 0, false), 1);
  EXPECT_EQ(X(yes), "42");

  // Files from the configured trusted folders and from the install tree run unasked.
  Trust(dir);
  ui.messages.clear();
  FakeDialog trusted;
  ASSERT_EQ(trusted.SetEditScript(path, "", 0, false), 1);
  EXPECT_EQ(X(trusted), "42");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(CScriptParamCore::IsTrustedPath(STDGlobeInfo()->m_sRootPath + "runtime/x.qcf"));
  // The text begins with the trusted folder, but the ".." leads out of it, so the path must be
  // resolved before it is compared.
  EXPECT_FALSE(CScriptParamCore::IsTrustedPath(dir + "/../elsewhere/x.qcf"));
}

// A relative entry would trust whatever folder the program happens to start in: it is
// ignored, and the entries beside it still count.
TEST_F(ScriptParamCoreTest, RelativeTrustedFoldersTrustNothing) {
  const std::string path = SaveScript("g.qcf", {"JSetVar('x', 2)"}, {"JSetVar('x', 42)"});
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::create_directories(dir + "/sub");
  // From here ".." means the folder that holds the script. If relative entries were resolved
  // against the current folder, the ".." cases would wrongly come out as trusted.
  std::filesystem::current_path(dir + "/sub");
  // Puts the current folder back when the test ends, including when an ASSERT leaves it early.
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{started};
  // An absolute folder that does not contain the script: being absolute is not enough to trust it.
  const std::string other = quortest::FreshDir("param-other");
  const struct Case {
    std::string list;
    bool trusted;
  } cases[] = {
      {".", false},
      {"./", false},
      {"..", false},
      {".\\..", false},
      {"sub/..", false},
      {" . ; .. ", false},
      {"~", false},
      {other, false},
      {". ;" + dir, true},
      {other + ";..;" + dir + "/", true},
  };
  for (const Case& c : cases) {
    Trust(c.list);
    EXPECT_EQ(CScriptParamCore::IsTrustedPath(path), c.trusted) << c.list;
    // Seen from "sub" this is the same file, so a relative path to a script must give the same
    // answer as the full one.
    EXPECT_EQ(CScriptParamCore::IsTrustedPath("../g.qcf"), c.trusted) << c.list;
  }
  // Nor does an install folder known only relatively.
  Trust("");
  const std::string root = STDGlobeInfo()->m_sRootPath;
  for (const char* relative : {".", "..", "./"}) {
    STDGlobeInfo()->m_sRootPath = relative;
    // EXPECT and not ASSERT, because leaving the loop early would skip the line that restores the
    // install folder for later tests.
    EXPECT_FALSE(CScriptParamCore::IsTrustedPath(path)) << relative;
  }
  STDGlobeInfo()->m_sRootPath = root;
  ASSERT_FALSE(CScriptParamCore::IsTrustedPath(path));
  EXPECT_TRUE(CScriptParamCore::IsTrustedPath(root + "runtime/x.qcf"));

  // Bound in the dialog, the script asks before its setup runs.
  Trust("..");
  FakeDialog d;
  ASSERT_EQ(d.SetEditScript(path, "", 0, false), 1);
  // Binding succeeded, but the setup action that would give 42 did not run.
  EXPECT_EQ(X(d), "1");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(path), std::string::npos);
}

TEST_F(ScriptParamCoreTest, SaveQuestionOnlyForNamedChangedInstances) {
  FakeDialog d;
  d.m_bFileBound = 0;
  JScript caller;
  // The dialog edits a copy for a caller, and this pointer is where kept changes are delivered.
  d.m_pExtScript = &caller;
  AddVariable(d.m_script, 0, "x", "1");
  // Original and current script start out equal, so the first call has nothing to ask about.
  d.m_scriptOrig = d.m_script;
  d.SaveNoSaveCancel();
  d.m_script.m_variables.SetValue("x", "2", 0);
  d.SaveNoSaveCancel();  // unnamed: not asked
  EXPECT_TRUE(ui.messages.empty());
  // With a name and a changed value both conditions hold, and the third call is the first to ask.
  d.m_sTitle = "wall";
  d.SaveNoSaveCancel();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "实体 wall\n信息已修改，是否保存?");
  // Without a person the changes are kept: they reach the caller's script.
  EXPECT_EQ(caller.m_variables.GetValue("x"), "2");
}

// An accepted host loses its outer spaces, gets https when it names no scheme, and ends in a
// single slash before the page name. A port and a subfolder are kept. Anything else gives an empty
// address.
TEST_F(ScriptParamCoreTest, DownloadAddressIsHttpsWithoutCredentials) {
  struct Case {
    const char* host;
    const char* address;
  } cases[] = {
      {"www.quorvid.com", "https://www.quorvid.com/download.php?key=1"},
      {" https://h.example/sub ", "https://h.example/sub/download.php?key=1"},
      {"HTTPS://h.example:8443/", "https://h.example:8443/download.php?key=1"},
      {"http://h.example/", ""},
      {"ftp://h.example/", ""},
      {"https://user:pw@h.example/", ""},
      {"h.example/?x=1", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CScriptParamCore::DownloadAddress(c.host), c.address) << c.host;
  // One message for each of the five rows with an empty result; the three accepted hosts say
  // nothing.
  EXPECT_EQ(ui.messages.size(), 5u);
}

}  // namespace

namespace {

// A dialog on a bare grid model, as the window gives it its grid.
class GridDialog : public FakeDialog {
 public:
  // Set in the body because the grid member is built only after the FakeDialog base.
  GridDialog() { m_pGrid = &grid; }
  int runs = 0;
  CGridModel grid;

 protected:
  void AfterGridPreview() override { ++runs; }
};

// The state is a set of bits, so the flag is masked out and not compared as a whole.
bool ReadOnlyCell(CGridModel& g, int r, int c) {
  return (g.GetItemState(r, c) & GVS_READONLY) != 0;
}

TEST_F(ScriptParamCoreTest, FillLaysOutCellsAndReadsThemBack) {
  GridDialog d;
  // Two pairs a row make four columns: "a" and "b" fill the first row, and "c" leaves columns 2
  // and 3 of the second to the filler.
  d.m_nCurCols = 2;
  AddVariable(d.m_script, 0, "a", "1");
  AddVariable(d.m_script, 0, "b", "2");
  AddVariable(d.m_script, 1, "c", "three");
  ASSERT_EQ(d.FillGrid(-1), 1);
  ASSERT_EQ(d.grid.GetRowCount(), 2);
  ASSERT_EQ(d.grid.GetColumnCount(), 4);
  EXPECT_EQ(d.grid.GetItemText(0, 0, 1), "a");
  EXPECT_EQ(d.grid.GetItemText(0, 1, 1), "1");
  EXPECT_EQ(d.grid.GetItemText(1, 1, 1), "three");
  // The caption must not be editable, while the value beside it must be.
  EXPECT_TRUE(ReadOnlyCell(d.grid, 0, 0));
  EXPECT_FALSE(ReadOnlyCell(d.grid, 0, 1));
  for (int c = 2; c < 4; ++c) {
    EXPECT_TRUE(ReadOnlyCell(d.grid, 1, c));
    EXPECT_EQ(d.grid.GetItemBkColour(1, c), 0xF0F0F0u);
  }
  EXPECT_EQ(d.grid.GetItemBkColour(0, 1), 0xFFFFFFu);
  EXPECT_EQ(d.grid.GetItemBkColour(1, 1), 0xC6FFFFu);  // light yellow on the second row

  // Column 3 of the first row is the value cell of "b", and the next edit goes to the value of
  // "c". Neither reaches the script until ReadGrid.
  d.grid.SetItemText(0, 3, "22.5");
  d.grid.SetItemText(1, 1, "changed");
  ASSERT_EQ(d.ReadGrid(), 1);
  EXPECT_EQ(d.m_script.m_variables.GetValue("b"), "22.5");
  EXPECT_EQ(d.m_script.m_variables.GetValue("c"), "changed");
}

TEST_F(ScriptParamCoreTest, HiddenParametersGetNoCellsAndKeepTheirValues) {
  for (const Hider& h : kHiders) {
    GridDialog d;
    d.m_nCurCols = 1;
    // With hidden variables at index 0 and 2, grid rows and variable indexes no longer match: "b"
    // is variable 3 but stands in row 1.
    AddHidden(d.m_script, h, "h1", "42");
    AddVariable(d.m_script, 0, "a", "1");
    AddHidden(d.m_script, h, "h2", "43");
    AddVariable(d.m_script, 0, "b", "2");
    ASSERT_EQ(d.FillGrid(-1), 1) << h.what;
    ASSERT_EQ(d.grid.GetRowCount(), 2) << h.what;
    ASSERT_EQ(d.grid.GetColumnCount(), 2) << h.what;
    const char* cells[2][2] = {{"a", "1"}, {"b", "2"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) EXPECT_EQ(d.grid.GetItemText(r, c, 1), cells[r][c]) << h.what;
    // The filling of one variable places nothing for a hidden one either.
    ASSERT_EQ(d.FillGrid(2), 1) << h.what;
    // Index 2 is the hidden "h2", so this fill must leave the row of "b" as it was.
    EXPECT_EQ(d.grid.GetItemText(1, 0, 1), "b") << h.what;
    EXPECT_EQ(d.grid.GetItemText(1, 1, 1), "2") << h.what;

    d.grid.SetItemText(1, 1, "5");
    ASSERT_EQ(d.ReadGrid(), 1) << h.what;
    // Reading back must skip the hidden variables; counting by row alone would put the 5 into the
    // wrong one.
    EXPECT_EQ(d.m_script.m_variables.GetValue("b"), "5") << h.what;
    EXPECT_EQ(d.m_script.m_variables.GetValue("a"), "1") << h.what;
    EXPECT_EQ(d.m_script.m_variables[0].GetValue(), "42") << h.what;
    EXPECT_EQ(d.m_script.m_variables[2].GetValue(), "43") << h.what;
  }
}

TEST_F(ScriptParamCoreTest, TickingAGroupShowsItsRowsAtOnce) {
  GridDialog d;
  AddGroup(d.m_script, 1, 0, "more");
  AddVariable(d.m_script, 0, "a", "1");
  d.FillGrid(-1);
  // The row of "a" exists in the grid and is folded to height 0, so ticking the group can open it
  // without a new plan for other rows.
  EXPECT_EQ(d.grid.GetRowHeight(1), 0);
  // The box of the group row is ticked and its edit ends.
  auto* box = dynamic_cast<CGridCellCheck*>(d.grid.GetCell(0, 0));
  ASSERT_NE(box, nullptr);
  box->SetCheck(1);
  // Called by hand, as there is no window here to report the end of an edit.
  d.OnGridEndEdit(0, 0);
  EXPECT_EQ(d.m_script.m_variables[0].m_dValue, 1.0);
  EXPECT_GT(d.grid.GetRowHeight(1), 0);
}
TEST_F(ScriptParamCoreTest, RaggedAndBrokenSetsApplyWhatTheyHold) {
  GridDialog d;
  AddVariable(d.m_script, 0, "a", "1");
  AddVariable(d.m_script, 0, "b", "2");
  JVariable group(2, "", "g", "");
  JVariable member(0, "5", "m", "");
  // The member lives in the group's own array, so the script has three variables and not four.
  group.GetVarArrayPtr()->Add(member);
  d.m_script.m_variables.Add(group);
  // A set row shorter than the variables, and one whose group table text is garbage.
  RowCell shortRow;
  // A set row holds its name first and then one value for each variable in order, so this one has
  // a value for "a" and none for the other two.
  for (const char* t : {"short", "7"}) {
    sCellText cell(t);
    shortRow.Add(cell);
  }
  d.m_script.m_variables.m_sets.Add(shortRow);
  RowCell broken;
  // This row has a cell for all three variables, but the one for the group cannot be read as a
  // table.
  for (const char* t : {"broken", "x", "", "\x01\x02|||;;;"}) {
    sCellText cell(t);
    broken.Add(cell);
  }
  d.m_script.m_variables.m_sets.Add(broken);
  d.FillGrid(-1);
  ASSERT_EQ(d.ApplyValueSet("", "short"), 1);
  EXPECT_EQ(d.m_script.m_variables.GetValue("a"), "7");
  // "b" lies beyond the end of the short row and keeps its value; it is not emptied.
  EXPECT_EQ(d.m_script.m_variables.GetValue("b"), "2");
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_EQ(ui.diagnostics[0], "值集[short]只有 1 个变量的值，其余 2 个变量保持当前值。");
  ASSERT_EQ(d.ApplyValueSet("short", "broken"), 1);
  // The dialog stays usable: it fills and reads back.
  EXPECT_EQ(d.FillGrid(-1), 1);
  EXPECT_EQ(d.ReadGrid(), 1);
  EXPECT_EQ(d.grid.GetRowCount(), 3);
}

TEST_F(ScriptParamCoreTest, BindingTheSameFileAgainNeedsForce) {
  const std::string path = SaveScript("h.qcf", {"JSetVar('x', x + 1)"});
  GridDialog d;
  ASSERT_EQ(d.SetEditScript(path, "", 0, false), 1);
  // Remembered because the first binding fills the grid too; what matters is whether the count
  // grows afterwards.
  const int fills = d.refills;
  // An edit that lives in memory only, so a second reading of the file would show by losing it.
  d.m_script.m_variables.SetValue("x", "9", 0);
  EXPECT_EQ(d.SetEditScript(path, "", 0, false), 1);
  EXPECT_EQ(d.refills, fills);
  EXPECT_EQ(X(d), "9");
  // The third argument forces the file to be read again, which drops the 9 for the saved 1.
  EXPECT_EQ(d.SetEditScript(path, "", 1, false), 1);
  EXPECT_GT(d.refills, fills);
  EXPECT_EQ(X(d), "1");
}

TEST_F(ScriptParamCoreTest, BindingInAFramePreviewsWhenTheScriptAsksForIt) {
  JScript s;
  AddVariable(s, 0, "x", "1");
  s.m_actions.Add(MakeAction("draw", {"JSetVar('x', 2)"}));
  s.SetCurrentAction(0);
  // Set before saving, since the binding below finds the wish for a preview in the file.
  s.m_nOption = 1;  // automatic preview
  const std::string path = dir + "/auto.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  const std::string bytes = quortest::ReadFile(path);

  GridDialog d;
  RecordingRunFrame frame;
  d.m_pFrame = &frame;
  ASSERT_EQ(d.SetEditScript(path, "", 0, false), 1);
  // No run was asked for, so the 2 comes from the preview made by the binding itself.
  EXPECT_EQ(X(d), "2");
  EXPECT_EQ(d.lastFit, 1);  // the first preview in the frame shows the whole result
  EXPECT_EQ(quortest::ReadFile(path), bytes);

  // From a folder nobody trusts, the same file is asked about and not run (headless: no).
  Trust("");
  GridDialog untrusted;
  untrusted.m_pFrame = &frame;
  ASSERT_EQ(untrusted.SetEditScript(path, "", 0, false), 1);
  EXPECT_EQ(X(untrusted), "1");
  // This script has no setup action, so the automatic preview alone is reason enough to ask.
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(ScriptParamCoreTest, RealRunsGoToTheFrameUnlessPreviewOnly) {
  FakeDialog d;
  RecordingRunFrame frame;
  d.m_pFrame = &frame;
  d.m_bFileBound = 0;
  AddVariable(d.m_script, 0, "x", "1");
  d.m_script.m_actions.Add(MakeAction("real", {"JSetVar('x', 2)"}));
  JAction previewOnly = MakeAction("look", {"JSetVar('x', 3)"});
  previewOnly.m_bPreviewOnly = 1;
  d.m_script.m_actions.Add(previewOnly);
  // Stands for the buttons a window would have made; it also makes index 2 the first one that does
  // not exist.
  d.m_nBtnCount = 2;

  // The button index is the action index, so this runs "look". It goes first, while no drawing has
  // reached the frame yet.
  EXPECT_GT(d.OnButtonRunScript(1), 0);
  EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "draw"), 0);
  EXPECT_EQ(X(d), "3");

  EXPECT_GT(d.OnButtonRunScript(0), 0);
  // Just the "draw" entries are counted, so other calls on the frame do not disturb the check.
  EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "draw"), 1);
  EXPECT_EQ(X(d), "2");

  // A frame that refuses the result fails the run, and the run's values are not taken.
  frame.acceptDraw = 0;
  // Back to 1, so that a 2 after the refused run would show that its values were taken.
  d.m_script.m_variables.SetValue("x", "1", 0);
  EXPECT_EQ(d.OnButtonRunScript(0), 0);
  EXPECT_EQ(X(d), "1");
  // Buttons that do not exist run nothing.
  EXPECT_EQ(d.OnButtonRunScript(2), 0);
}

}  // namespace
