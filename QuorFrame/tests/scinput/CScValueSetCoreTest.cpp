// The save pane's value sets: storing, deleting, choosing, editing as a table, and the
// files that keep them across a reopening of the script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CScValueSetCore.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/CTableParam.h"
#include "QuorScriptRun.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

// The window as the pane sees it: the script, the shown values and its save.
class FakeWindow : public CScValueSetCore::Host {
 public:
  JScript* SetsScript() override { return &script; }
  void CollectValues() override {
    ++collected;
    for (const auto& [name, value] : shown) script.m_variables.SetValue(name, value, 0);
  }
  void ShowValues() override { ++showed; }
  int SaveScript() override {
    ++saves;
    return script.SaveFile(script.m_sFilePath, 0);
  }
  int SavesToFile() const override { return saveFile; }
  int& SetsChanged() override { return changed; }

  JScript script;
  std::vector<std::pair<std::string, std::string>> shown;  // values the panes show
  int saveFile = 1, changed = 0, collected = 0, showed = 0, saves = 0;
};

class ScValueSets : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("valuesets");
    quortest::AddVariable(win.script, 0, "a", "1");
    quortest::AddVariable(win.script, 1, "b", "x");
    win.script.m_sFilePath = dir + "/s.qcf";
    win.script.m_variables.AddDefaultValueByName(CScValueSetCore::kOrigSet);
    core.m_pHost = &win;
  }
  std::vector<std::string> Names() { return core.SetNames(); }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string dir;
  FakeWindow win;
  CScValueSetCore core;
};

TEST_F(ScValueSets, StoreCleansTheNameAndKeepsTheShownValues) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {{"", "<空>"}, {"a\tb\nc", "a b, c"}, {"x\r\ny", "x, y"}, {"Plan 1", "Plan 1"}};
  win.shown = {{"a", "7"}};
  for (const Case& c : cases) {
    std::string stored;
    EXPECT_EQ(core.StoreSet(c.text, &stored), 1);
    EXPECT_EQ(stored, c.name);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{CScValueSetCore::kOrigSet, "<空>", "a b, c", "x, y",
                                               "Plan 1"}));
  EXPECT_EQ(win.changed, 1);
  EXPECT_GE(win.collected, 1);

  win.script.m_variables.SetValue("a", "2", 0);
  win.shown.clear();
  win.script.m_variables.SetDefaultValueByName("Plan 1");
  EXPECT_EQ(win.script.m_variables.GetValue("a"), "7");
}

TEST_F(ScValueSets, ReplacingAnExistingSetIsAsked) {
  win.shown = {{"a", "5"}};
  core.StoreSet("S");
  win.shown = {{"a", "6"}};
  ui.messageAnswers = {plat::IDNO};
  const int savesBefore = win.saves;
  EXPECT_EQ(core.StoreSet("S"), 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "此默认值已经存在，覆盖吗？");
  EXPECT_EQ(ui.messages.back().caption, "Quorvid软件");
  EXPECT_EQ(win.saves, savesBefore);
  win.script.m_variables.SetDefaultValueByName("S");
  EXPECT_EQ(win.script.m_variables.GetValue("a"), "5");

  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(core.StoreSet("S"), 1);
  win.script.m_variables.SetDefaultValueByName("S");
  EXPECT_EQ(win.script.m_variables.GetValue("a"), "6");
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(ScValueSets, DeleteRefusesTheOriginalAndUnknownNames) {
  EXPECT_EQ(core.DeleteSet(CScValueSetCore::kOrigSet), 0);
  EXPECT_EQ(ui.messages.back().text, "该类型不能删除！");
  EXPECT_EQ(win.changed, 0);
  EXPECT_EQ(core.DeleteSet("nosuch"), 0);
  EXPECT_EQ(ui.messages.back().text, "该类型不存在！");
  EXPECT_EQ(win.changed, 1);  // the files are still written for an unknown name
  EXPECT_EQ(Names().size(), 1u);

  core.StoreSet("S");
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(core.DeleteSet("S"), 0);
  EXPECT_EQ(ui.messages.back().text, "确定删除[S]类型吗？");
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(ScValueSets, DeleteAppliesTheFirstRemainingSetOrNothing) {
  win.script.m_variables.Reset();
  quortest::AddVariable(win.script, 0, "a", "1");
  win.shown = {{"a", "30"}};
  core.StoreSet("C");
  win.shown = {{"a", "20"}};
  core.StoreSet("B");
  win.shown = {{"a", "10"}};
  core.StoreSet("A");
  win.shown.clear();

  std::string applied;
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(core.DeleteSet("A", &applied), 1);
  EXPECT_EQ(applied, "B");  // the list is sorted
  EXPECT_EQ(win.script.m_variables.GetValue("a"), "20");
  ui.messageAnswers = {plat::IDYES, plat::IDYES};
  core.DeleteSet("B", &applied);
  const int shows = win.showed;
  core.DeleteSet("C", &applied);
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(win.showed, shows);
}

TEST_F(ScValueSets, ChoosingASetSkipsCollectingAroundTheHistorySet) {
  win.shown = {{"a", "4"}};
  core.StoreSet("S");
  const int before = win.collected;
  core.ApplySet(CScValueSetCore::kHistorySet, "S");
  EXPECT_EQ(win.collected, before);
  core.ApplySet("S", "S");
  EXPECT_EQ(win.collected, before + 1);
  EXPECT_EQ(win.showed, 2);
}

TEST_F(ScValueSets, SavedSetsSurviveReopeningTheScript) {
  win.shown = {{"a", "9"}};
  core.StoreSet("Kept");
  JScript back;
  ASSERT_TRUE(back.ReadFile(win.script.m_sFilePath, 0));
  back.m_variables.SetDefaultValueByName("Kept");
  EXPECT_EQ(back.m_variables.GetValue("a"), "9");
  EXPECT_EQ(core.FilesToWrite(), (std::vector<std::string>{win.script.m_sFilePath}));
}

TEST_F(ScValueSets, BoundSetsAreWrittenToTheirFileAndSurviveReopening) {
  const std::string bound = dir + "/sets.tbl";
  win.script.m_variables.m_bDefaultFile = 1;
  win.script.m_variables.m_sDefaultFile = bound;
  ASSERT_TRUE(win.script.SaveFile(win.script.m_sFilePath, 0));
  // The window edits a script its caller holds: the script's own file is not written.
  win.saveFile = 0;
  EXPECT_EQ(core.FilesToWrite(), (std::vector<std::string>{bound}));

  win.shown = {{"a", "42"}, {"b", "bound"}};
  ASSERT_EQ(core.StoreSet("InFile"), 1);
  EXPECT_EQ(win.changed, 1);
  CTableParam inFile;
  ASSERT_EQ(inFile.LoadFile(bound), 1);
  ASSERT_EQ(inFile.GetSize(), 2);
  EXPECT_EQ(inFile.GetItem(1, 0).m_sText, "InFile");
  EXPECT_EQ(inFile.GetItem(1, 1).m_sText, "42");
  // Written under a temporary name and renamed: nothing else is left in the folder.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);

  JScript back;
  ASSERT_TRUE(back.ReadFile(win.script.m_sFilePath, 0));
  std::vector<std::string> names;
  back.m_variables.GetDefaultValue(names, 2, 2);
  EXPECT_EQ(names, (std::vector<std::string>{CScValueSetCore::kOrigSet, "InFile"}));
  back.m_variables.SetDefaultValueByName("InFile");
  EXPECT_EQ(back.m_variables.GetValue("b"), "bound");

  // A deletion reaches the file too.
  ui.messageAnswers = {plat::IDYES};
  ASSERT_EQ(core.DeleteSet("InFile"), 1);
  JScript again;
  ASSERT_TRUE(again.ReadFile(win.script.m_sFilePath, 0));
  again.m_variables.GetDefaultValue(names, 2, 2);
  EXPECT_EQ(names, (std::vector<std::string>{CScValueSetCore::kOrigSet}));
}

TEST_F(ScValueSets, ABoundFileThatCannotBeWrittenIsTold) {
  win.script.m_variables.m_bDefaultFile = 1;
  win.script.m_variables.m_sDefaultFile = dir + "/missing-folder/sets.tbl";
  win.saveFile = 0;
  EXPECT_EQ(core.WriteSets(), 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("missing-folder"), std::string::npos);

  // A file that holds no sets is never overwritten by them.
  const std::string other = dir + "/notes.txt";
  quortest::WriteFile(other, "keep me\n");
  win.script.m_variables.m_sDefaultFile = other;
  EXPECT_EQ(core.WriteSets(), 0);
  EXPECT_EQ(quortest::ReadFile(other), "keep me\n");
  EXPECT_NE(ui.messages.back().text.find(other), std::string::npos);
}

TEST_F(ScValueSets, TableEditTakesTheListAndSavesPendingChanges) {
  JVariableArray edited = win.script.m_variables;
  edited.ElementAt(0).SetValue("77");
  edited.AddDefaultValueByName("FromTable");
  EXPECT_EQ(core.TableEdited(true, &edited, 1), 1);
  EXPECT_EQ(win.script.m_nOption, 1);
  EXPECT_EQ(win.changed, 0);
  EXPECT_EQ(win.saves, 1);
  JScript back;
  ASSERT_TRUE(back.ReadFile(win.script.m_sFilePath, 0));
  EXPECT_EQ(back.m_variables.GetValue("a"), "77");

  // Cancelled with nothing pending: nothing is saved; with a pending change it is.
  EXPECT_EQ(core.TableEdited(false, nullptr, 0), 0);
  EXPECT_EQ(win.saves, 1);
  win.changed = 1;
  core.TableEdited(false, nullptr, 0);
  EXPECT_EQ(win.saves, 2);
  EXPECT_EQ(win.changed, 0);
}

}  // namespace
