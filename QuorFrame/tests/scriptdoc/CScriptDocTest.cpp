// The editor's script document without a window: pages into actions, the text form,
// saving (failures, the text-form warning, the save question without a person), and
// the per-process crash copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CScriptCrashCopy.h"
#include "QuorFrame/CScriptDoc.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JVariable.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "../ScriptActionTestUtil.h"

namespace {

using frametest::Action;

// Pages held as plain line lists, as the frame's code views hold them.
class FakeViews : public IScriptDocViews {
 public:
  explicit FakeViews(CScriptDoc& doc) : doc(doc) { doc.SetViews(this); }
  void ShowScript(JScript& script, int bCode) override {
    pages.resize(script.m_actions.GetSize());
    for (int i = 0; i < script.m_actions.GetSize(); ++i)
      if (bCode) pages[i] = {script.m_actions[i].m_asCode, false};
    active = script.m_nCurAction;
  }
  void ReadViews(JScript& script, int bCode) override {
    if (CScriptDoc::MergePages(script, pages, active, bCode)) doc.m_bModified = 1;
  }
  void ClearViewsModified() override {
    for (auto& p : pages) p.modified = false;
  }
  void ShowWindowText(const std::string& text) override { windowText = text; }
  int SaveScriptFile(int) override { return doc.WriteFile(); }
  void AddRecentFile(const std::string& path) override { recent.push_back(path); }

  void Type(int page, const std::string& line) {
    pages[page].lines.push_back(line);
    pages[page].modified = true;
  }

  CScriptDoc& doc;
  std::vector<CScriptDoc::Page> pages;
  int active = -1;
  std::string windowText;
  std::vector<std::string> recent;
};

class ScriptDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("scriptdoc");
    doc.m_sFrameTitle = "编辑器";
    doc.OnScriptNew();
  }
  // Answers the next file dialog with path.
  void Choose(const std::string& path) { ui.fileDialogAnswers.push_back({true, {path}}); }
  bool Asked(const std::string& prefix) const {
    for (const auto& m : ui.messages)
      if (m.text.rfind(prefix, 0) == 0) return true;
    return false;
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string dir;
  CScriptDoc doc;
  FakeViews views{doc};
};

TEST_F(ScriptDocTest, ShownPageBecomesCurrentUnlessItHoldsSharedOrBackgroundCode) {
  struct Case {
    int kind;
    bool becomesCurrent;
  } cases[] = {{JAction::kDrawing, true},
               {JAction::kNone, true},
               {JAction::kPublic, false},
               {JAction::kBackground, false}};
  for (const Case& c : cases) {
    JScript s;
    s.m_actions.Add(Action("a", JAction::kDrawing, {"x=1"}));
    s.m_actions.Add(Action("b", c.kind, {"y=2"}));
    s.m_nCurAction = 0;
    std::vector<CScriptDoc::Page> pages = {{{"x=1"}, false}, {{"y=2"}, false}};
    EXPECT_EQ(CScriptDoc::MergePages(s, pages, 1, 1), c.becomesCurrent ? 1 : 0) << c.kind;
    EXPECT_EQ(s.m_nCurAction, c.becomesCurrent ? 1 : 0) << c.kind;
  }
  // An edited page marks the script changed and its text reaches the action; pages
  // beyond the actions (the "空" page of an empty script) are not read.
  JScript s;
  s.m_actions.Add(Action("a", 0, {"old"}));
  s.m_nCurAction = 0;
  std::vector<CScriptDoc::Page> pages = {{{"new"}, true}, {{"stray"}, true}};
  EXPECT_EQ(CScriptDoc::MergePages(s, pages, 0, 1), 1);
  EXPECT_EQ(s.m_actions.GetSize(), 1);
  EXPECT_EQ(s.m_actions[0].m_asCode, std::vector<std::string>{"new"});
  // Without code only the changed state is taken.
  pages[0].lines = {"later"};
  CScriptDoc::MergePages(s, pages, 0, 0);
  EXPECT_EQ(s.m_actions[0].m_asCode, std::vector<std::string>{"new"});
}

TEST_F(ScriptDocTest, FileKindsAndPageLabels) {
  const std::pair<const char*, int> kinds[] = {
      {"/a/b.qcf", CScriptDoc::kQcfFile},   {"/a/B.QCF", CScriptDoc::kQcfFile},
      {"/a/b.lua", CScriptDoc::kTextFile},  {"/a/b.TXT", CScriptDoc::kTextFile},
      {"/a/b.mni", CScriptDoc::kTextFile},  {"/a/b.cxx", CScriptDoc::kTextFile},
      {"/a/b.dxf", CScriptDoc::kOtherFile}, {"/a/qcf", CScriptDoc::kOtherFile}};
  for (const auto& k : kinds) EXPECT_EQ(CScriptDoc::FileKindOf(k.first), k.second) << k.first;
  EXPECT_EQ(CScriptDoc::PageLabel(0, "绘制"), "0.绘制");
  EXPECT_EQ(CScriptDoc::PageLabel(12, "x"), "12.x");
}

TEST_F(ScriptDocTest, LuaFileOpensAsOnePageAndSavesEveryActionInTextForm) {
  const std::string lua = dir + "/a.lua";
  quortest::WriteFile(lua, "local a = 1\r\nprint(\"中文\")\r\n");
  doc.SetFilePath(lua);
  ASSERT_EQ(doc.m_script.m_actions.GetSize(), 1);
  EXPECT_EQ(doc.m_script.m_actions[0].m_sName, "绘制");
  EXPECT_EQ(views.pages[0].lines, (std::vector<std::string>{"local a = 1", "print(\"中文\")"}));
  EXPECT_EQ(views.windowText, "编辑器 - " + lua);
  EXPECT_EQ(doc.m_bModified, 0);

  doc.m_script.m_actions.Add(Action("second", 3, {"b = 2"}));
  views.ShowScript(doc.m_script, 1);
  ASSERT_EQ(doc.ScriptSave(), 1);
  EXPECT_EQ(quortest::ReadFile(lua), "local a = 1\r\nprint(\"中文\")\r\n\r\n\r\n\r\nb = 2\r\n");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ScriptDocTest, QcfEditSurvivesSaveAndReopen) {
  views.Type(0, "x = 42");
  const std::string qcf = dir + "/s.qcf";
  Choose(qcf);
  ASSERT_EQ(doc.ScriptSave(), 1);  // a new script: save as
  EXPECT_EQ(doc.m_sFilePath, qcf);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(views.windowText, "编辑器 - " + qcf);
  EXPECT_EQ(views.recent.back(), qcf);

  CScriptDoc other;
  FakeViews otherViews(other);
  other.SetFilePath(qcf);
  ASSERT_EQ(other.m_script.m_actions.GetSize(), 1);
  EXPECT_EQ(otherViews.pages[0].lines, std::vector<std::string>{"x = 42"});
}

// The file was saved by another window after the editor read it: the editor's save asks.
// Cancel writes nothing and keeps the edits; no writes the editor's version over it; yes
// takes the file's version into the editor and writes nothing.
TEST_F(ScriptDocTest, ASaveOverAnotherWindowsSaveAsks) {
  const std::string qcf = dir + "/s.qcf";
  views.Type(0, "x = 1");
  Choose(qcf);
  ASSERT_EQ(doc.ScriptSave(), 1);
  const auto otherSaves = [&](const std::string& line) {
    JScript other;
    ASSERT_EQ(other.ReadFile(qcf, 0), 1);
    other.m_actions[0].m_asCode = {line};
    ASSERT_EQ(other.SaveFile(qcf, 0), 1);
  };
  otherSaves("x = 2");
  const std::string theirs = quortest::ReadFile(qcf);

  ui.messages.clear();
  ui.messageAnswers = {plat::IDCANCEL};
  views.Type(0, "y = 3");
  EXPECT_EQ(doc.ScriptSave(), 0);
  ASSERT_EQ(ui.messages.size(), 1u) << "asked once, and no failure said";
  EXPECT_EQ(quortest::ReadFile(qcf), theirs);
  EXPECT_EQ(doc.m_bModified, 1);

  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(doc.ScriptSave(), 1);
  EXPECT_EQ(quortest::ReadFile(qcf), theirs) << "taking their version writes nothing";
  EXPECT_EQ(views.pages[0].lines, std::vector<std::string>{"x = 2"});
  EXPECT_EQ(doc.m_bModified, 0);

  otherSaves("x = 4");
  ui.messageAnswers = {plat::IDNO};
  views.Type(0, "z = 5");
  EXPECT_EQ(doc.ScriptSave(), 1);
  JScript back;
  ASSERT_EQ(back.ReadFile(qcf, 0), 1);
  EXPECT_EQ(back.m_actions[0].m_asCode, (std::vector<std::string>{"x = 2", "z = 5"}));
  // Saved again with nothing new from elsewhere: no question.
  ui.messages.clear();
  views.Type(0, "w = 6");
  EXPECT_EQ(doc.ScriptSave(), 1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ScriptDocTest, FailedWriteKeepsTheDocumentChangedAndTheOldFile) {
  const std::string qcf = dir + "/s.qcf";
  Choose(qcf);
  ASSERT_EQ(doc.ScriptSave(), 1);
  const std::string before = quortest::ReadFile(qcf);

  // A folder in the file's place cannot be replaced by a file, even by root.
  const std::string blocked = dir + "/blocked.qcf";
  std::filesystem::create_directories(blocked + "/inside");
  for (const std::string& target : {blocked, dir + "/no-such-folder/x.lua"}) {
    ui.messages.clear();
    views.Type(0, "y = 1");
    Choose(target);
    EXPECT_EQ(doc.ScriptSaveAs(), 0) << target;
    EXPECT_EQ(doc.m_bModified, 1) << target;
    EXPECT_EQ(doc.m_sFilePath, qcf) << "the document still belongs to its old file";
    // The writer may add its own reason; the editor says the script is not saved.
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, std::string("文件保存失败，脚本仍未保存：\n") + target);
  }
  EXPECT_EQ(quortest::ReadFile(qcf), before);
  // Closing still asks, and without a person the edits are kept.
  EXPECT_EQ(doc.SaveNoSaveCancel(), 0);
  EXPECT_EQ(doc.m_bModified, 1);
}

TEST_F(ScriptDocTest, SaveAsTextWarnsBeforeDroppingWhatOnlyAScriptFileHolds) {
  JVariable v;
  v.m_sName = "width";
  doc.m_script.m_variables.Add(v);
  const std::string lua = dir + "/out.lua";
  Choose(lua);
  EXPECT_EQ(doc.ScriptSaveAs(), 0);  // without a person: No
  EXPECT_TRUE(Asked("“" + lua + "”将以纯文本保存"));
  EXPECT_FALSE(std::filesystem::exists(lua));
  EXPECT_EQ(doc.m_sFilePath, "");

  Choose(lua);
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(doc.ScriptSaveAs(), 1);
  EXPECT_TRUE(std::filesystem::exists(lua));

  // A single plain action loses nothing: no question.
  JScript plain;
  plain.m_actions.Add(JAction());
  EXPECT_FALSE(CScriptDoc::TextFormLoses(plain));
  plain.m_actions[0].m_nKind = JAction::kPublic;
  EXPECT_TRUE(CScriptDoc::TextFormLoses(plain));
}

TEST_F(ScriptDocTest, CancelledSaveAsAndCancelledQuestionKeepEverything) {
  views.Type(0, "z = 3");
  EXPECT_EQ(doc.ScriptSave(), 0);  // no dialog answer: cancelled
  EXPECT_EQ(doc.m_bModified, 1);
  // New script, open and a given script all ask first; without a person nothing is lost.
  doc.OnScriptNew();
  JScript given;
  given.m_actions.Add(Action("given", 0, {}));
  doc.SetEditScript(given, dir + "/given.qcf");
  EXPECT_EQ(doc.m_script.m_actions[0].m_asCode, std::vector<std::string>{"z = 3"});
  EXPECT_EQ(doc.m_bModified, 1);
  int asked = 0;
  for (const auto& m : ui.messages)
    asked += m.text == CScriptDoc::kAskSave && m.keepAnswer == plat::IDCANCEL;
  EXPECT_EQ(asked, 2);
  // No discards the edits.
  ui.messageAnswers = {plat::IDNO};
  doc.SetEditScript(given, "");
  EXPECT_EQ(doc.m_script.m_actions[0].m_sName, "given");
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(doc.m_sFilePath, "") << "an empty path keeps the file the frame had";
}

TEST_F(ScriptDocTest, UnreadableOrForeignFilesStartANewScriptWithAMessage) {
  const std::string bad = dir + "/bad.qcf";
  quortest::WriteFile(bad, "not a script at all");
  const std::string dxf = dir + "/x.dxf";
  quortest::WriteFile(dxf, "0\nEOF\n");
  for (const std::string& path : {bad, dxf}) {
    ui.messages.clear();
    doc.SetFilePath(path);
    EXPECT_EQ(doc.m_sFilePath, "") << path;
    EXPECT_EQ(doc.m_script.m_actions.GetSize(), 1) << path;
    EXPECT_EQ(views.windowText, "编辑器") << path;
    EXPECT_FALSE(ui.messages.empty()) << path;
  }
  // A path that does not exist changes nothing and asks nothing.
  views.Type(0, "kept");
  ui.messages.clear();
  doc.SetFilePath(dir + "/none.qcf");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(views.pages[0].modified);
}

TEST_F(ScriptDocTest, SaveFunctionModeWritesNoFile) {
  static int runs = 0;
  STDGlobeInfo()->AddFunction(
      "TEST_SCRIPTDOC_SAVE", [] { ++runs; }, 0);
  doc.m_bSaveToFile = 0;
  doc.m_sSaveFunction = "TEST_SCRIPTDOC_SAVE";
  doc.m_sTitleSuffix = "参数窗口";
  doc.SetCaption("编辑器");
  EXPECT_EQ(views.windowText, "编辑器 - 参数窗口");
  views.Type(0, "a = 1");
  EXPECT_EQ(doc.ScriptSave(), 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_TRUE(ui.fileDialogs.empty());
  STDGlobeInfo()->DelFunction("TEST_SCRIPTDOC_SAVE");
}

TEST_F(ScriptDocTest, CompileWritesThePackedFormAndLeavesTheDocumentAlone) {
  views.Type(0, "c = 1");
  const std::string out = dir + "/packed.qcf";
  Choose(out);
  EXPECT_EQ(doc.OnScriptCompile(), 1);
  EXPECT_EQ(doc.m_sFilePath, "");
  EXPECT_EQ(doc.m_bModified, 1);
  JScript read;
  ASSERT_EQ(read.ReadFile(out, 0), 1);
  EXPECT_EQ(read.m_actions[0].m_asCode, std::vector<std::string>{"c = 1"});
  // The next compile starts where this one wrote.
  doc.OnScriptCompile();
  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  EXPECT_EQ(ui.fileDialogs[1].initialPath, out);
}

TEST(ScriptCrashCopy, EachProcessAndFrameHasItsOwnCopyCarryingItsPath) {
  JScript s;
  s.m_actions.Add(Action("a", 0, {"q = 9"}));
  ASSERT_EQ(CScriptCrashCopy::Write(s, "/site/道路.qcf", "CFrameScript=|=0"), 1);
  ASSERT_EQ(CScriptCrashCopy::Write(s, "/site/other.qcf", "CFrameScript=|=1"), 1);
  const std::string mine = CScriptCrashCopy::PathFor("CFrameScript=|=0");
  EXPECT_NE(mine, CScriptCrashCopy::PathFor("CFrameScript=|=1"));
  EXPECT_NE(mine.find("." + std::to_string(getpid()) + "."), std::string::npos);
  // Copies of a running process are not offered to other frames.
  EXPECT_TRUE(CScriptCrashCopy::FindLeftovers().empty());

  JScript back;
  std::string path;
  ASSERT_EQ(CScriptCrashCopy::Read(mine, back, path), 1);
  EXPECT_EQ(path, "/site/道路.qcf");
  EXPECT_EQ(back.m_actions[0].m_asCode, std::vector<std::string>{"q = 9"});

  // A copy of a process that is gone is found; so is the older shared copy.
  const std::string folder = STDGlobeInfo()->GetLocaPath();
  std::filesystem::copy_file(mine, folder + "AutoSaveScript.999999999.CFrameScript___0.qcf");
  JScript legacy = s;
  ASSERT_EQ(legacy.SaveFile(folder + "AutoSaveScript.qcf", 0), 1);
  const std::vector<std::string> left = CScriptCrashCopy::FindLeftovers();
  ASSERT_EQ(left.size(), 2u);
  for (const std::string& f : left) {
    ASSERT_EQ(CScriptCrashCopy::Read(f, back, path), 1) << f;
    EXPECT_EQ(back.m_actions[0].m_asCode, std::vector<std::string>{"q = 9"});
    std::filesystem::remove(f);
  }
  CScriptCrashCopy::Remove("CFrameScript=|=0");
  CScriptCrashCopy::Remove("CFrameScript=|=1");
  EXPECT_FALSE(std::filesystem::exists(mine));
  // A damaged copy reads as nothing.
  quortest::WriteFile(folder + "AutoSaveScript.999999998.x.qcf", "QuorAutoSave1\n/a.qcf\ngarbage");
  EXPECT_EQ(CScriptCrashCopy::Read(folder + "AutoSaveScript.999999998.x.qcf", back, path), 0);
  EXPECT_EQ(path, "");
  std::filesystem::remove(folder + "AutoSaveScript.999999998.x.qcf");
}

TEST_F(ScriptDocTest, AScriptWithoutCurrentActionIsNotChangedByBeingShown) {
  JScript s;
  s.m_actions.Add(Action("a", 0, {"a = 1"}));
  s.m_actions.Add(Action("b", 0, {"b = 1"}));
  s.m_nCurAction = -1;
  const std::string qcf = dir + "/nocur.qcf";
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  doc.SetFilePath(qcf);
  EXPECT_EQ(doc.m_script.m_nCurAction, 0);
  EXPECT_EQ(doc.SaveNoSaveCancel(), 1);  // nothing to ask about
  views.ReadViews(doc.m_script, 1);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
