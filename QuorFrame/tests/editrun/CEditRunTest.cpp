#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/CEditRun.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CScriptCrashCopy.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorScriptRun.h"
#include "QuorStd/BillRecord.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"

namespace {

using quortest::MakeAction;
using quortest::MakeScript;

struct RecFrame : IEditRunFrame {
  int drawings = 0, drawnEntities = -1, fitAll = -1;
  std::vector<int> pages;
  int richTexts = 0;
  bool richLoad = false;
  int tables = 0, raised = 0, modified = 0, activated = 0, handedOver = 0;
  int drawResult = 1;
  std::vector<std::string> menuLines;
  std::string menuFile;
  bool menuShown = true;
  std::string status1;
  std::function<void()> onProgress;  // runs when the run asks for its progress bar

  CProgressCtrl* RunProgress() override {
    if (onProgress) onProgress();
    return nullptr;
  }
  void SetStatusText(int pane, const std::string& text) override {
    if (pane == 1) status1 = text;
  }
  void SetModified() override { ++modified; }
  bool ShowDrawing(JDatabase& db, int fit) override {
    ++drawings;
    drawnEntities = db.m_ImageArray.GetSize();
    fitAll = fit;
    return true;
  }
  bool ShowRichText(const std::string&, bool load) override {
    ++richTexts;
    richLoad = load;
    return true;
  }
  bool ShowTable(const CTableParam&) override {
    ++tables;
    return true;
  }
  void ShowPage(int page) override { pages.push_back(page); }
  void BringToTop() override { ++raised; }
  int OnDrawimage(CRunJScriptOut&) override {
    ++handedOver;
    return drawResult;
  }
  void ActivateFrame() override { ++activated; }
  bool PreviewImageMenu(const std::string& file, const std::vector<std::string>& lines) override {
    menuFile = file;
    menuLines = lines;
    return menuShown;
  }
};

struct RecOutput : IEditRunOutput {
  std::string text = "old text";
  int errorLine = -1;
  std::string GetOutputText() const override { return text; }
  void SetOutputText(const std::string& t) override { text = t; }
  void MarkErrorLine(int line) override { errorLine = line; }
};

struct RecWatch : IEditRunWatch {
  BillRecord names, shown;
  std::vector<int> selected;
  int shows = 0;
  void ReadWatch(BillRecord& w) override { w = names; }
  void ShowWatch(BillRecord& w) override {
    ++shows;
    shown = w;
  }
  std::vector<int> SelectedWatchItems() const override { return selected; }
};

struct RecVars : IEditRunVariables {
  JVariableArray view;
  int shows = 0;
  void ReadVariables(JVariableArray& vars) override { vars = view; }
  void ShowVariables(const JVariableArray& vars) override {
    ++shows;
    view = vars;
  }
};

class EditRun : public quortest::ScriptRunBase {
 protected:
  void SetUp() override {
    ScriptRunBase::SetUp();
    dir = quortest::FreshDir("editrun");
    sink.frame = &frame;
    sink.output = &output;
    sink.watch = &watch;
    sink.variables = &vars;
  }
  void TearDown() override {
    CRunningScript::SetMessagePump(nullptr);
    ScriptRunBase::TearDown();
  }
  JScript Script(std::vector<std::string> code, int kind = JAction::kDrawing) {
    JScript s = MakeScript("", {std::move(code)});
    s.m_actions.ElementAt(0).m_nKind = kind;
    return s;
  }
  std::string CrashCopyPath() const { return CScriptCrashCopy::PathFor(key); }

  std::string dir;
  std::string key = "CFrameScript=|=1";
  RecFrame frame;
  RecOutput output;
  RecWatch watch;
  RecVars vars;
  EditRunSink sink;
};

TEST_F(EditRun, CompileShowsSuccessLineThenPrintedTextWithWindowsLineEnds) {
  JScript s =
      Script({"print('a')", "print('b = ' .. nPreview .. ' ' .. nExeTime)", "print(curfile)"});
  CEditRun run(s, 0, sink, dir + "/edited.qcf", key);
  EXPECT_EQ(run.Compile(1), CEditRun::kDone);
  EXPECT_EQ(output.text, "编译成功！\r\na\r\nb = 1 0\r\nedited");
  EXPECT_EQ(output.errorLine, -1);
  EXPECT_FALSE(CEditRun::AnyRunInProgress());
  EXPECT_EQ(CEditRun::Current(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(CrashCopyPath()));
}

TEST_F(EditRun, FailedRunExplainsTheErrorMarksItsLineAndLeavesTheViewsAlone) {
  JScript s = Script({"print('before')", "local t = nil", "print(t.x)"});
  watch.names.Add(BillItem("t", "", ""));
  CEditRun run(s, 0, sink, dir + "/s.qcf", key);
  EXPECT_EQ(run.Compile(1), CEditRun::kFailed);
  EXPECT_EQ(output.text.rfind("before\r\nError at line 3 => ", 0), 0u) << output.text;
  EXPECT_NE(output.text.find(" LINE:3"), std::string::npos) << output.text;
  EXPECT_EQ(output.text.find("编译成功"), std::string::npos);
  EXPECT_EQ(output.errorLine, 2);
  EXPECT_EQ(watch.shows, 0);
  EXPECT_EQ(vars.shows, 0);
  EXPECT_EQ(frame.drawings, 0);
  EXPECT_TRUE(frame.pages.empty());
  EXPECT_FALSE(std::filesystem::exists(CrashCopyPath()));
}

TEST_F(EditRun, ResultIsShownByTheKindOfTheAction) {
  struct Case {
    int kind;
    bool ownOutput;
    int fitAll;
    int drawings, richTexts, tables, raised;
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {
      {JAction::kDrawing, false, 1, 1, 0, 0, 0, {IEditRunFrame::kPageDrawing}},
      {JAction::kBackground, false, 0, 1, 0, 0, 0, {IEditRunFrame::kPageDrawing}},
      {JAction::kWord, true, 1, 0, 1, 0, 0, {IEditRunFrame::kPageText}},
      {JAction::kExcel, false, 1, 0, 0, 1, 1, {IEditRunFrame::kPageTable}},
      {JAction::kNone, false, 1, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    quortest::ResetRunState();
    frame = RecFrame();
    JScript s = Script({"x = 1"}, c.kind);
    s.m_actions.ElementAt(0).m_bOwnOutput = c.ownOutput ? 1 : 0;
    CEditRun run(s, 0, sink, "", key);
    EXPECT_EQ(run.Compile(c.fitAll), CEditRun::kDone) << c.kind;
    EXPECT_EQ(frame.drawings, c.drawings) << c.kind;
    if (c.drawings) { EXPECT_EQ(frame.fitAll, c.fitAll) << c.kind; }
    EXPECT_EQ(frame.richTexts, c.richTexts) << c.kind;
    if (c.richTexts) { EXPECT_FALSE(frame.richLoad) << "own controls load no RTF"; }
    EXPECT_EQ(frame.tables, c.tables) << c.kind;
    EXPECT_EQ(frame.raised, c.raised) << c.kind;
    EXPECT_EQ(frame.pages, c.pages) << c.kind;
  }
}

TEST_F(EditRun, WatchValuesComeBackAndSelectedPointWatchesAreMarkedInTheDrawing) {
  JScript s = Script({"n = 5", "p = '500000,4000000,0'"});
  watch.names.Add(BillItem("n", "", ""));
  watch.names.Add(BillItem("p", "", ""));
  watch.names.Add(BillItem("q.r", "", ""));
  {
    CEditRun run(s, 0, sink, "", key);
    ASSERT_EQ(run.Compile(1), CEditRun::kDone);
  }
  ASSERT_EQ(watch.shown.GetSize(), 3);
  EXPECT_EQ(watch.shown.GetAt(0).m_sValue, "5");
  EXPECT_EQ(watch.shown.GetAt(1).m_sValue, "500000,4000000,0");
  EXPECT_EQ(watch.shown.GetAt(2).m_sValue.rfind("错误", 0), 0u) << watch.shown.GetAt(2).m_sValue;
  EXPECT_EQ(frame.drawnEntities, 0) << "no watch row selected: nothing marked";

  watch.selected = {1};
  quortest::ResetRunState();
  CEditRun again(s, 0, sink, "", key);
  ASSERT_EQ(again.Compile(1), CEditRun::kDone);
  EXPECT_EQ(frame.drawnEntities, 2) << "a cross of two lines";
}

TEST_F(EditRun, VariablesChangedByTheRunMarkTheDocumentChanged) {
  JScript s = Script({"JSetVar('width', width + 1)"});
  quortest::AddVariable(s, 0, "width", "10");
  vars.view = s.m_variables;
  {
    CEditRun run(s, 0, sink, "", key);
    ASSERT_EQ(run.Compile(1), CEditRun::kDone);
  }
  EXPECT_EQ(frame.modified, 1);
  ASSERT_EQ(vars.view.GetSize(), 1);
  EXPECT_EQ(vars.view.GetAt(0).GetValue(), "11");

  // Nothing changed: the document stays as it was.
  JScript same = Script({"local w = width"});
  quortest::AddVariable(same, 0, "width", "10");
  vars.view = same.m_variables;
  frame.modified = 0;
  quortest::ResetRunState();
  CEditRun run(same, 0, sink, "", key);
  ASSERT_EQ(run.Compile(1), CEditRun::kDone);
  EXPECT_EQ(frame.modified, 0);
}

TEST_F(EditRun, FailedCalledScriptIsNamedOnceWithTheRebuildHint) {
  JScript bad = MakeScript("", {{"error('called fails')"}});
  bad.m_sFilePath = dir + "/bad.qcf";
  ASSERT_EQ(bad.SaveFile(dir + "/bad.qcf", 0), 1);
  JScript s = Script({"jcall('bad.qcf', 0, '', '')", "jcall('bad.qcf', 0, '', '')", "print('on')"});
  CEditRun run(s, 0, sink, dir + "/main.qcf", key);
  EXPECT_EQ(run.Compile(1), CEditRun::kDone);
  const std::string line = "Error:调用脚本文件失败 FILE:" + dir + "/bad.qcf\r\n";
  EXPECT_EQ(output.text.rfind(line + "编译成功！\r\n", 0), 0u) << output.text;
  EXPECT_EQ(output.text.find(line, line.size()), std::string::npos) << "named once";
  EXPECT_EQ(frame.status1, CEditRun::kRebuildHint);
}

TEST_F(EditRun, CancelBeforeTheRunStartsRunsNothing) {
  JScript s = Script({"print('ran')"});
  CEditRun run(s, 0, sink, "", key);
  frame.onProgress = [&] { run.Cancel(); };
  EXPECT_EQ(run.Compile(1), CEditRun::kCancelled);
  EXPECT_EQ(output.text, kAbortText);
  EXPECT_EQ(frame.drawings, 0);
  EXPECT_FALSE(std::filesystem::exists(CrashCopyPath()));
}

// A loop of plain Lua calls no suite function, yet the run still pumps its messages:
// a cancel from the window (here: the pump itself) or Esc stops it.
TEST_F(EditRun, CancelStopsAPlainLuaLoopAndTheNextRunGoesAhead) {
  for (const bool byEsc : {false, true}) {
    quortest::ResetRunState();
    output = RecOutput();
    JScript s = Script({"print('looping')", "while true do end"});
    CEditRun run(s, 0, sink, dir + "/loop.qcf", key);
    int pumps = 0;
    bool copyDuringRun = false, otherRefused = false;
    CRunningScript::SetMessagePump([&] {
      if (++pumps < 3) return false;
      copyDuringRun = std::filesystem::exists(CrashCopyPath());
      JScript other = Script({"print('other')"});
      RecOutput otherOut;
      EditRunSink otherSink;
      otherSink.output = &otherOut;
      otherRefused =
          CEditRun(other, 0, otherSink, "", "CFrameScript=|=2").Compile(1) == CEditRun::kBusy;
      if (byEsc) return true;
      CEditRun::Current()->Cancel();
      return false;
    });
    EXPECT_EQ(run.Compile(1), CEditRun::kCancelled) << byEsc;
    CRunningScript::SetMessagePump(nullptr);
    EXPECT_TRUE(copyDuringRun);
    EXPECT_TRUE(otherRefused);
    EXPECT_EQ(output.text, std::string("looping\r\n") + kAbortText) << byEsc;
    EXPECT_FALSE(std::filesystem::exists(CrashCopyPath()));
    EXPECT_EQ(CEditRun::Current(), nullptr);
    EXPECT_FALSE(CEditRun::AnyRunInProgress());
    run.Cancel();  // after the run: nothing happens
  }
  JScript next = Script({"print('next')"});
  CEditRun run(next, 0, sink, "", key);
  EXPECT_EQ(run.Compile(1), CEditRun::kDone);
  EXPECT_EQ(output.text, "编译成功！\r\nnext");
}

TEST_F(EditRun, ImageMenuIsPreviewedFromMemoryAndItsFileIsNeverWritten) {
  const std::string path = dir + "/menu.mni";
  const std::string bytes = "old line 1\r\nold line 2";  // no trailing line end
  quortest::WriteFile(path, bytes);
  const auto stamp = std::filesystem::last_write_time(path);
  JScript s = MakeScript("", {{"a1", "a2"}, {"b1"}});
  for (int f5f8 = 0; f5f8 < 2; ++f5f8) {
    frame.menuLines.clear();
    CEditRun run(s, 0, sink, path, key);
    EXPECT_EQ(f5f8 ? run.RunInPlace() : run.Compile(1), CEditRun::kMenuShown);
    const std::vector<std::string> expected = {"a1", "a2", "", "", "", "b1"};
    EXPECT_EQ(frame.menuLines, expected);
    EXPECT_EQ(frame.menuFile, path);
  }
  EXPECT_EQ(quortest::ReadFile(path), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
  EXPECT_EQ(output.text, "old text") << "no Lua ran";
  EXPECT_EQ(std::filesystem::directory_iterator(dir)->path(), path) << "no file beside it";
}

TEST_F(EditRun, RealRunHandsDrawingsToTheFrame) {
  JScript s = Script({"JSetVar('width', 3)"});
  quortest::AddVariable(s, 0, "width", "1");
  {
    CEditRun run(s, 0, sink, "", key);
    EXPECT_EQ(run.RunInPlace(), CEditRun::kDone);
  }
  EXPECT_EQ(frame.handedOver, 1);
  EXPECT_EQ(frame.activated, 1);
  EXPECT_EQ(frame.drawings, 0) << "a real run draws through the frame's hand-over only";
  EXPECT_EQ(output.text, "old text") << "a good real run writes no message";
  ASSERT_EQ(vars.view.GetSize(), 1);
  EXPECT_EQ(vars.view.GetAt(0).GetValue(), "3");

  // The frame declines: the run ends there, the frame is not activated.
  frame = RecFrame();
  frame.drawResult = 0;
  quortest::ResetRunState();
  CEditRun declined(s, 0, sink, "", key);
  EXPECT_EQ(declined.RunInPlace(), CEditRun::kHandedOver);
  EXPECT_EQ(frame.activated, 0);

  // Preview-only actions compile instead.
  frame = RecFrame();
  s.m_actions.ElementAt(0).m_bPreviewOnly = 1;
  quortest::ResetRunState();
  CEditRun preview(s, 0, sink, "", key);
  EXPECT_EQ(preview.RunInPlace(), CEditRun::kDone);
  EXPECT_EQ(frame.handedOver, 0);
  EXPECT_EQ(frame.drawings, 1);
  EXPECT_EQ(output.text.rfind("编译成功！", 0), 0u);
}

TEST_F(EditRun, RealRunSeesNoPreviewFlagAndExplainsAFailure) {
  JScript s =
      Script({"if nPreview ~= 0 then error('preview flag set') end", "error('real failure')"});
  CEditRun run(s, 0, sink, "", key);
  EXPECT_EQ(run.RunScript(), CEditRun::kFailed);
  EXPECT_EQ(output.text, "Error at line 2 => real failure LINE:2");
  EXPECT_EQ(output.errorLine, 1);
  EXPECT_EQ(frame.handedOver, 0);
}

TEST(EditRunLines, ErrorLineOfAHostMessage) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"Error at line 3 => attempt to index a nil value", 2},
      {"Error at line 1 => x", 0},
      {"Error at line 2 => [shared] boom", -1},  // a line of another action
      {"Error at line 0 => x", -1},
      {"Error at line  => x", -1},
      {"脚本运行已中止", -1},
  };
  for (const auto& [text, line] : cases) EXPECT_EQ(CEditRun::ErrorLineOf(text), line) << text;
}

// Marks at survey coordinates: the cross's arms reach a tenth of the drawing's larger
// extent from the point, ids are recoloured, anything else marks nothing.
TEST(EditRunHighlight, WatchValuesMarkPointsAndEntities) {
  const double e = 5e5, n = 4e6;
  auto drawing = [&](JDatabase& db) {
    db.AddImgToDb(new JLine(JPoint3d(e, n, 0), JPoint3d(e + 200, n + 50, 0), ""));
    db.AddImgToDb(new JLine(JPoint3d(e, n, 0), JPoint3d(e + 10, n + 10, 0), ""));
    db.AddImgToDb(new JLine(JPoint3d(e, n, 0), JPoint3d(e + 20, n + 10, 0), ""));
  };
  {
    JDatabase db;
    drawing(db);
    CEditRun::HighlightWatchVar(BillItem("p", "500100,4000020,0", ""), db);
    ASSERT_EQ(db.m_ImageArray.GetSize(), 5);
    const double arm = 200.0 / 10.0;
    for (int i = 3; i < 5; ++i) {
      auto* line = dynamic_cast<JLine*>(db.m_ImageArray.GetAt(i));
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->m_nColor, CEditRun::kMarkColour);
      JPoint3d a, b;
      line->getPointStart(a);
      line->getPointEnd(b);
      const JPoint3d mid((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
      EXPECT_NEAR(mid.x, e + 100, arm * 1e-9);
      EXPECT_NEAR(mid.y, n + 20, arm * 1e-9);
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      EXPECT_NEAR(len, 2 * arm, arm * 1e-9);
    }
  }
  {
    JDatabase db;
    drawing(db);
    const CIntArray ids = db.m_ImageArray.getID(1);
    ASSERT_EQ(ids.size(), 3u);
    CEditRun::HighlightWatchVar(
        BillItem("ids", std::to_string(ids[0]) + ":" + std::to_string(ids[2]), ""), db);
    EXPECT_EQ(db.m_ImageArray.OpenId(ids[0])->m_nColor, CEditRun::kMarkColour);
    EXPECT_NE(db.m_ImageArray.OpenId(ids[1])->m_nColor, CEditRun::kMarkColour);
    EXPECT_EQ(db.m_ImageArray.OpenId(ids[2])->m_nColor, CEditRun::kMarkColour);
    for (const char* other : {"abc", "1,2", "", "1:x"}) {
      JDatabase plain;
      drawing(plain);
      CEditRun::HighlightWatchVar(BillItem("v", other, ""), plain);
      EXPECT_EQ(plain.m_ImageArray.GetSize(), 3) << other;
      for (int i = 0; i < 3; ++i)
        EXPECT_NE(plain.m_ImageArray.GetAt(i)->m_nColor, CEditRun::kMarkColour) << other;
    }
  }
}

}  // namespace
