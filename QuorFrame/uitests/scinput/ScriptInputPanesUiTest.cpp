// The input, table and save panes inside a run-time script window, driven as a person
// drives them: typing into the grid, pressing the pane buttons, closing the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CScWndSave.h"
#include "QuorFrame/ui/CScWndTableOpr.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/cells/CGridCellCheck.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace {

// A script window that notes each run it starts and what the run was given to do.
class RecordingWindow : public CDlgScriptWindow {
 public:
  // Does not call the base version; it joins the run's lines into one string. A test can then
  // count the runs and search each for the handler's name.
  void OnRunScriptPre() override {
    std::string lines;
    for (const std::string& l : m_Script.m_asRunLines2) lines += l;
    runs.push_back(lines);
  }
  // One entry for each run, oldest first.
  std::vector<std::string> runs;
};

// Lets events run until the condition holds (at most a generous while, for loaded machines).
bool WaitUntil(const std::function<bool()>& done) {
  // Handlers and deletions arrive through the event loop, so a fixed pause would be either slow or
  // unreliable. The condition is evaluated once more after the loop, which lets a success in the
  // last round count; it must therefore bear being asked repeatedly.
  for (int i = 0; i < 500 && !done(); ++i) quortest::Settle(10);
  return done();
}

// Gives the first pane, in the window's own order, whose dynamic type is Pane or derives from it,
// and null when there is none. The pane still belongs to the window, so the pointer is good only
// as long as the window lives.
template <class Pane>
Pane* FindPane(CDlgScriptWindow* w) {
  for (CDlgScriptWnd* p : w->m_arWnd)
    if (auto* pane = dynamic_cast<Pane*>(p)) return pane;
  return nullptr;
}

// Tests open a window with Open, find its panes with FindPane and drive them with real mouse and
// key events. Handler runs are collected in the window's runs, message boxes in rec.
class ScriptPanesUi : public ::testing::Test {
 protected:
  // The run state is reset here and again in TearDown, so a test neither inherits values from the
  // one before nor leaves any to the next.
  void SetUp() override {
    quortest::WidgetApp();
    quortest::ResetRunState();
    dir = quortest::FreshDir("scinput");
  }
  void TearDown() override {
    // Null when the test deleted the window itself or closing it led to its deletion.
    if (window) {
      // Drops any pending change of the value sets, so the deletion below has none left to deal
      // with.
      window->m_bValueSetChanged = 0;
      window->m_sWndName.clear();  // not registered: closed here, deleted below
      delete window.data();
    }
    quortest::Settle();
    quortest::ResetRunState();
  }

  // Opens a window of the given description lines on the script.
  RecordingWindow* Open(JScript& script, const std::vector<std::string>& lines) {
    // This object is gone when Open returns. From then on the tests look for values in
    // w->m_Script, the window's own script, and not in the one passed in.
    CRunJScriptOut out(script);
    out.m_saDialog = lines;
    auto* w = new RecordingWindow;
    // Only the latest window is tracked, so a test that opens a second one has to get rid of the
    // first itself.
    window = w;
    CDlgScriptWindow::InitDlg(w, script, out, nullptr, 0, 1);
    quortest::Settle(10);
    return w;
  }

  // Finds the open cell editor among the viewport's children by the property that marks editors.
  // Null means that no edit is in progress, which the callers use as a result as well as a check.
  QWidget* Editor(CGridCtrl* grid) {
    for (QObject* child : grid->viewport()->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (!w || !w->property(kCellEditorProperty).toBool() || w->isHidden()) continue;
      // An editor that has finished its edit can still be a child for a moment; counting it would
      // make a closed edit look open.
      if (auto* e = dynamic_cast<CInPlaceEdit*>(w); e && e->IsEnding()) continue;
      return w;
    }
    return nullptr;
  }

  // The point is in viewport coordinates, so clicks must go to the viewport and not to the grid.
  // EXPECT is used because ASSERT needs a function returning void; after a failed lookup the
  // caller still gets a point.
  QPoint CellCentre(CGridCtrl* grid, int row, int col) {
    QRect r;
    EXPECT_TRUE(grid->GetCellRect(row, col, &r));
    return r.center();
  }

  // Types text into a value cell and ends the edit with Enter.
  void TypeInto(CGridCtrl* grid, int row, int col, const char* text) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, col));
    ASSERT_EQ(grid->GetFocusCell(), CCellID(row, col));
    // A click on the focus cell opens its editor; typing on another cell opens it too.
    QWidget* edit = Editor(grid);
    // Without an editor the first character goes to the grid, which opens one holding it, and the
    // rest follows: "42" is sent as "4" to the grid and "2" to the editor. The text must therefore
    // not be empty.
    if (!edit) {
      QTest::keyClick(grid, text[0]);
      ++text;
      edit = Editor(grid);
    } else {
      // Selects the old content, so typing replaces it; without this, "42" would be added to the
      // "5" already there.
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    }
    // A failure here leaves only this helper; the calling test goes on to its own checks.
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // Declared before host, which holds its address and so must be destroyed first.
  plat::UiRecorder rec;
  plat::ScopedUiHost host{&rec};
  std::string dir;
  // Qt sets it to null when the window is deleted, whoever deletes it, and TearDown relies on
  // that.
  QPointer<RecordingWindow> window;
};

// Two variables, of which only the first has a label text. The path is merely stored; tests that
// need the file on disk save it themselves.
JScript TwoVariables(const std::string& path) {
  JScript script;
  quortest::AddVariable(script, 0, "len", "5");
  quortest::AddVariable(script, 1, "name", "abc");
  script.m_variables.ElementAt(0).m_sInfo = "长度";
  script.m_sFilePath = path;
  return script;
}

TEST_F(ScriptPanesUi, TypedValuesReachTheWindowsScriptAndTheEditHandlerRuns) {
  JScript script = TwoVariables(dir + "/a.qcf");
  // The edit option holds two handlers parted by &&: onEdit names no cell, while onName is bound
  // to cell 1,1. Editing row 0 should thus run onEdit, and editing row 1 onName.
  RecordingWindow* w = Open(script, {"window=||=0,0,600,400,1,1,1",
                                     "input=||=0,0,500,300,0,0,3=||==||=edit=onEdit&&$1$1@onName"});
  CScWndInput* input = FindPane<CScWndInput>(w);
  ASSERT_NE(input, nullptr);
  CGridCtrl* grid = input->m_grid;
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetItemText(0, 0), "长度");
  EXPECT_EQ(grid->GetItemText(0, 1), "5");

  TypeInto(grid, 0, 1, "42");
  // The run is not expected to have started by the time the Enter key call returns, so it is
  // awaited.
  ASSERT_TRUE(WaitUntil([w] { return !w->runs.empty(); }));
  EXPECT_EQ(grid->GetItemText(0, 1), "42");
  // The window read its panes back before it ran the handler: the script has the value.
  EXPECT_EQ(w->m_Script.m_variables.GetValue("len"), "42");
  ASSERT_EQ(w->runs.size(), 1u);
  EXPECT_NE(w->runs[0].find("onEdit"), std::string::npos) << w->runs[0];

  // The handler bound to the cell of row 1, column 1 wins there.
  TypeInto(grid, 1, 1, "xyz");
  // The first run is still in the list, so the wait is for a second entry.
  ASSERT_TRUE(WaitUntil([w] { return w->runs.size() > 1; }));
  ASSERT_EQ(w->runs.size(), 2u);
  EXPECT_NE(w->runs[1].find("onName"), std::string::npos) << w->runs[1];
  w->UpdateDataFromView();
  EXPECT_EQ(w->m_Script.m_variables.GetValue("name"), "xyz");
}

TEST_F(ScriptPanesUi, EnterAndEscReachACellEditorAndNothingElse) {
  JScript script = TwoVariables(dir + "/keys.qcf");
  RecordingWindow* w = Open(script, {"window=||=0,0,700,400,1,1,1",
                                     "input=||=0,0,300,300,0,0,3",
                                     "view=||=320,0,360,300,0,0,3=||=table,Sheet"});
  CScWndInput* input = FindPane<CScWndInput>(w);
  auto* preview = FindPane<CScWndPreview>(w);
  ASSERT_TRUE(input && preview);
  auto* sheet = dynamic_cast<CViewTable*>(preview->FindViewWidget(0, "table"));
  ASSERT_NE(sheet, nullptr);
  // Gives the sheet three rows and three columns through the pane's style items, so that there is
  // a cell to type into.
  for (const char* key : {"row", "col"}) {
    BillItem size("2", key, "3");
    ASSERT_TRUE(w->SetPaneStyle(2, size));
  }
  quortest::Settle();

  // Typed text, then Enter commits it and Esc throws it away, in the input pane's grid
  // and in a grid of the preview alike.
  struct Edit {
    int key;
    const char* typed;
    const char* after;
  } edits[] = {{Qt::Key_Return, "42", "42"}, {Qt::Key_Escape, "77", "42"},
               {Qt::Key_Enter, "43", "43"}};
  for (CGridCtrl* grid : {input->m_grid, sheet->GetGrid()}) {
    ASSERT_NE(grid, nullptr);
    // The cases build on each other in the same cell: Return commits 42, Esc throws 77 away and
    // leaves 42, and the keypad's Enter commits 43.
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(grid == input->m_grid ? "input " : "sheet ") + e.typed);
      // The first cell after the headings, but never column 0, which holds the labels in the input
      // pane. There, with no fixed rows or columns, this gives row 0, column 1, the value of len.
      const CCellID cell(grid->GetFixedRowCount(), std::max(1, grid->GetFixedColumnCount()));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, cell.row, cell.col));
      ASSERT_EQ(grid->GetFocusCell(), cell);
      QWidget* edit = Editor(grid);
      // Opens the editor in the same two ways as TypeInto, which cannot be used here because it
      // ends the edit with Return and never with another key.
      if (!edit) {
        QTest::keyClick(grid, e.typed[0]);
        edit = Editor(grid);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, e.typed + 1);
      } else {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, e.typed);
      }
      QTest::keyClick(edit, static_cast<Qt::Key>(e.key));
      quortest::Settle();
      EXPECT_EQ(Editor(grid), nullptr);
      EXPECT_EQ(grid->GetItemText(cell.row, cell.col), e.after);
    }
  }
  w->UpdateDataFromView();
  EXPECT_EQ(w->m_Script.m_variables.GetValue("len"), "43");

  // Without an editor the keys end neither a pane nor the window.
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    // A Qt dialog closes on Esc by default, so the window stays open only if the key is dealt with
    // before the dialog acts on it.
    QTest::keyClick(input->m_grid, static_cast<Qt::Key>(key));
    QTest::keyClick(sheet->GetGrid(), static_cast<Qt::Key>(key));
    quortest::Settle();
    EXPECT_EQ(Editor(input->m_grid), nullptr);
    EXPECT_TRUE(input->isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->HasWindow());
  }
}

TEST_F(ScriptPanesUi, APendingCallbackOfAClosedWindowDoesNotRun) {
  JScript script = TwoVariables(dir + "/b.qcf");
  const std::vector<std::string> lines = {"window=||=0,0,600,400,1,1,1",
                                          "input=||=0,0,500,300,0,0,3=||==||=click=onClick"};
  // Open: the click handler runs a moment after the click.
  RecordingWindow* w = Open(script, lines);
  CScWndInput* input = FindPane<CScWndInput>(w);
  ASSERT_NE(input, nullptr);
  QTest::mouseClick(input->m_grid->viewport(), Qt::LeftButton, {}, CellCentre(input->m_grid, 1, 1));
  // The timer is pending as soon as the click returns, which shows that the handler is delayed and
  // not run within the click.
  EXPECT_TRUE(input->IsTimerPending(CScWndInput::kTimerCellClick));
  ASSERT_TRUE(WaitUntil([w] { return !w->runs.empty(); }));
  ASSERT_EQ(w->runs.size(), 1u);

  // Closed (the dialog ended, the object still there) while the callback waits.
  QTest::mouseClick(input->m_grid->viewport(), Qt::LeftButton, {}, CellCentre(input->m_grid, 0, 1));
  ASSERT_TRUE(input->IsTimerPending(CScWndInput::kTimerCellClick));
  // Ends the dialog without deleting it, so the pane and its timer live on and the callback gets
  // its chance to run.
  w->done(QDialog::Rejected);
  // Waits until the timer is spent; checking the count earlier would prove nothing.
  ASSERT_TRUE(WaitUntil([input] { return !input->IsTimerPending(CScWndInput::kTimerCellClick); }));
  quortest::Settle(10);
  EXPECT_EQ(w->runs.size(), 1u);
  // Open is about to point window at the next one, after which TearDown would no longer find this
  // one.
  delete w;

  // Closed by the person: the registered window goes, and so does its callback.
  RecordingWindow* w2 = Open(script, lines);
  // Open does not register the window; with it registered by name, close() leads to its deletion.
  STDGlobeInfo()->WndSetAt(w2->m_sWndName, w2);
  CScWndInput* input2 = FindPane<CScWndInput>(w2);
  QPointer<CScWndInput> guard(input2);
  QTest::mouseClick(input2->m_grid->viewport(), Qt::LeftButton, {},
                    CellCentre(input2->m_grid, 0, 1));
  ASSERT_TRUE(input2->IsTimerPending(CScWndInput::kTimerCellClick));
  // The deletion comes later through the event loop, so w2 and its pane may still be used below.
  // Calling OnTimer by hand hits the gap between closing and deletion, which waiting for the real
  // timer would not hit reliably.
  w2->close();
  EXPECT_FALSE(w2->HasWindow());
  // A timer that fires before the deletion finds the window closed.
  input2->OnTimer(CScWndInput::kTimerCellClick);
  EXPECT_TRUE(w2->runs.empty());
  EXPECT_TRUE(WaitUntil([&guard] { return guard.isNull(); }));
}

TEST_F(ScriptPanesUi, InputStylesAreAppliedNotStoredAndCountsAreBounded) {
  JScript script = TwoVariables(dir + "/c.qcf");
  RecordingWindow* w = Open(script, {"window=||=0,0,600,400,1,1,1",
                                     "input=||=0,0,400,300,0,0,3=||==||=colw=100,50%|rowh=30"});
  CScWndInput* input = FindPane<CScWndInput>(w);
  ASSERT_NE(input, nullptr);
  CGridCtrl* grid = input->m_grid;
  // From colw=100,50%: a bare number is a width in pixels and a percentage is a share of the
  // viewport, so column 1 gets half of it.
  EXPECT_EQ(grid->GetColumnWidth(0), 100);
  EXPECT_EQ(grid->GetColumnWidth(1), grid->viewport()->width() / 2);
  EXPECT_EQ(grid->GetRowHeight(0), 30);

  const std::string id = std::to_string(input->m_nWndId);
  // The same cell is set five times. The last text, "t4", must show, and the empty m_billStyle
  // further down proves that no item was stored on the way.
  for (int i = 0; i < 5; ++i) {
    BillItem cell(id + ",1,0", "cell", "t" + std::to_string(i));
    input->SetStyle(cell);
  }
  EXPECT_EQ(grid->GetItemText(1, 0), "t4");
  struct Case {
    const char* key;
    const char* setting;
    int rows, cols, fixedRows, fixedCols;
  } cases[] = {
      {"row", "6", 6, 2, 0, 0},       {"row", "-3", 6, 2, 0, 0}, {"row", "", 6, 2, 0, 0},
      {"col", "5000", 6, 1000, 0, 0}, {"col", "3", 6, 3, 0, 0},  {"fix", "1", 6, 3, 1, 0},
      {"fix", "1,2", 6, 3, 1, 2},     {"fix", ",x", 6, 3, 1, 2},
  };
  // The cases run in order on one grid, and each row lists the counts after it. So -3 and an empty
  // setting leave the 6 rows, 5000 columns become 1000, "1" fixes one row and no column, and ",x"
  // keeps the 1 and 2 set before it.
  for (const Case& c : cases) {
    BillItem item(id, c.key, c.setting);
    input->SetStyle(item);
    EXPECT_EQ(grid->GetRowCount(), c.rows) << c.key << "=" << c.setting;
    EXPECT_EQ(grid->GetColumnCount(), c.cols) << c.key << "=" << c.setting;
    EXPECT_EQ(grid->GetFixedRowCount(), c.fixedRows) << c.key << "=" << c.setting;
    EXPECT_EQ(grid->GetFixedColumnCount(), c.fixedCols) << c.key << "=" << c.setting;
  }
  // Keys the pane handles leave nothing behind; other keys are the pane base's.
  EXPECT_TRUE(input->m_billStyle.empty());
  // BG is not a key the input pane applies itself, so this item, unlike those above, ends up in
  // the stored list.
  BillItem bg(id, "BG", "pic.png");
  input->SetStyle(bg);
  ASSERT_EQ(input->m_billStyle.GetSize(), 1);
  // GetStyle writes its answer into the item passed in. The row count comes from the grid as it is
  // now, 6, since no row item was stored.
  BillItem read(id, "row", "");
  input->GetStyle(read);
  EXPECT_EQ(read.m_sInfo, "6");
  BillItem visible(id, "Visible", "");
  input->GetStyle(visible);
  EXPECT_EQ(visible.m_sInfo, "1");
}

TEST_F(ScriptPanesUi, ASwitchHeadingHidesItsGroupAtOnce) {
  JScript script;
  JVariable heading(5, "", "show", "细部");
  // The heading starts switched on, so both rows below it are visible at first and a single click
  // turns its value to "0".
  heading.m_nStat = 1;
  heading.m_dValue = 1;
  script.m_variables.Add(heading);
  quortest::AddVariable(script, 0, "a", "1");
  quortest::AddVariable(script, 0, "b", "2");
  script.m_sFilePath = dir + "/h.qcf";
  RecordingWindow* w = Open(script, {"window=||=0,0,600,400,1,1,1", "input=||=0,0,500,300,0,0,3"});
  CScWndInput* input = FindPane<CScWndInput>(w);
  ASSERT_NE(input, nullptr);
  CGridCtrl* grid = input->m_grid;
  ASSERT_EQ(grid->GetRowCount(), 3);
  EXPECT_GT(grid->GetRowHeight(1), 0);
  grid->grab();  // the check box gets its place when drawn
  auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(0, 0));
  ASSERT_NE(check, nullptr);
  // Clicks the box itself and not the middle of the cell, hence the grab above: before the first
  // drawing the box has no place to aim at.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, check->GetCheckPlacement().center());
  quortest::Settle(20);
  EXPECT_EQ(w->m_Script.m_variables.GetValue("show"), "0");
  // Hidden rows stay in the grid with height 0, so row numbers still match the variables.
  EXPECT_EQ(grid->GetRowHeight(1), 0);
  EXPECT_EQ(grid->GetRowHeight(2), 0);
}

TEST_F(ScriptPanesUi, MalformedStyleItemsFromAScriptAreHarmless) {
  JScript script = TwoVariables(dir + "/m.qcf");
  RecordingWindow* w = Open(script, {"window=||=0,0,600,400,1,1,1", "input=||=0,0,400,300,0,0,3"});
  CScWndInput* input = FindPane<CScWndInput>(w);
  ASSERT_NE(input, nullptr);
  const std::string id = std::to_string(input->m_nWndId);
  struct Case {
    std::string name, key, setting;
  } cases[] = {
      {id, "sel", "5,9,-7,99999"},
      {id, "merge", "0,0,99999,99999"},
      {id, "unmerge", ",,,"},
      {id, "fix", "99999,99999"},
      {id + ",-1,-1", "cell", "x"},
      {id + ",99999,0", "cellpic", "nofile.png"},
      {id + ",0,0", "cellalign", "a,b"},
      {id + ",0,0", "celltxth", "big"},
      {id + ",0,1", "cellimg", "1:2:x"},
      {id + ",0,0", "celljif", "../../../etc/passwd.dxf"},
      {id, "autosize", ""},
      {id, "fixexcel", "1"},
      {id, "fixexcel", "0"},
  };
  // Each item is applied and then read back. The single results are not compared; the test asks
  // that both calls return, that nothing is stored, that the columns stay at 2 and that the values
  // can still be read.
  for (const Case& c : cases) {
    BillItem item(c.name, c.key, c.setting);
    input->SetStyle(item);
    BillItem read(c.name, c.key, "before");
    input->GetStyle(read);
  }
  EXPECT_TRUE(input->m_billStyle.empty());
  EXPECT_EQ(input->m_grid->GetColumnCount(), 2);
  // Draws the grid once, so whatever the items left in its cells goes through painting too.
  input->m_grid->grab();
  // The pane still reads its values back into the script.
  w->UpdateDataFromView();
  EXPECT_EQ(w->m_Script.m_variables.GetValue("name"), "abc");
}

// A script whose group variable "tbl" holds a table of three rows (texts "r0".."r2").
JScript TableScript(const std::string& path) {
  JScript script;
  JVariable group(2, "", "tbl", "表");
  JVariableArray* list = group.GetVarArrayPtr();
  // The sizes are set first, then ReviseParam is called, and only then are texts put in, so
  // SetItem works on a table that has its rows. Column 1 gets no text.
  list->m_sets.m_nRow = 3;
  list->m_sets.m_nCol = 2;
  list->m_sets.ReviseParam();
  for (int r = 0; r < 3; ++r) list->m_sets.SetItem(r, 0, "r" + std::to_string(r));
  script.m_variables.Add(group);
  script.m_sFilePath = path;
  return script;
}

// Reads the table in the window's script, not the grid, so a test sees whether a button changed
// the data and not just the display. The group must be the script's first variable; new rows come
// out as empty strings.
std::vector<std::string> TableColumn0(CDlgScriptWindow* w) {
  std::vector<std::string> out;
  const CTableParam& t = w->m_Script.m_variables[0].GetVarArrayPtr()->m_sets;
  for (int r = 0; r < t.m_nRow; ++r) out.push_back(t.GetItem(r, 0).m_sText);
  return out;
}

TEST_F(ScriptPanesUi, TablePaneInsertsAddsAndDeletesAtRowZero) {
  JScript script = TableScript(dir + "/t.qcf");
  // The click handler is code the run can compile: a failed run would show its error.
  script.m_actions.Add(quortest::MakeAction("lib", {"function onTable() end"}, JAction::kPublic));
  RecordingWindow* w =
      Open(script, {"window=||=0,0,600,400,1,1,1", "input=||=0,30,500,300,0,0,3=||=tbl",
                    "table_op=||=0,0,300,25,0,0,0=||=tbl=||=click=onTable()"});
  auto* input = FindPane<CScWndInput>(w);
  auto* table = FindPane<CScWndTableOpr>(w);
  ASSERT_NE(input, nullptr);
  ASSERT_NE(table, nullptr);
  CGridCtrl* grid = input->m_grid;
  // The grid shows the group's table itself, so grid row 0 is table row 0 and the selections below
  // need no offset.
  ASSERT_EQ(input->JustGridType(), CScInputCore::GroupTable);
  ASSERT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(grid->GetItemText(0, 0), "r0");

  // Insert with the first table row selected puts the new row before it.
  grid->SetSelectedRange(0, 0, 0, 1);
  QTest::mouseClick(table->m_btnInsert, Qt::LeftButton);
  EXPECT_EQ(TableColumn0(w), (std::vector<std::string>{"", "r0", "r1", "r2"}));
  EXPECT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(grid->GetItemText(1, 0), "r0");
  ASSERT_EQ(w->runs.size(), 1u);
  EXPECT_NE(w->runs[0].find("onTable"), std::string::npos);

  // Add with two as the count puts two rows after the selected one.
  table->m_editCount->setText("2");
  grid->SetSelectedRange(1, 0, 1, 1);
  QTest::mouseClick(table->m_btnAdd, Qt::LeftButton);
  EXPECT_EQ(TableColumn0(w), (std::vector<std::string>{"", "r0", "", "", "r1", "r2"}));

  // Delete asks, then removes the selected rows.
  rec.messageAnswers = {plat::IDYES};
  grid->SetSelectedRange(0, 0, 0, 1);
  QTest::mouseClick(table->m_btnDelete, Qt::LeftButton);
  ASSERT_FALSE(rec.messages.empty());
  EXPECT_EQ(rec.messages.back().text, "确定删除第 0 行？");
  EXPECT_EQ(TableColumn0(w), (std::vector<std::string>{"r0", "", "", "r1", "r2"}));
  EXPECT_EQ(grid->GetItemText(0, 0), "r0");

  // Declined: nothing changes and no event fires.
  const std::size_t runs = w->runs.size();
  rec.messageAnswers = {plat::IDNO};
  grid->SetSelectedRange(0, 0, 0, 1);
  QTest::mouseClick(table->m_btnDelete, Qt::LeftButton);
  EXPECT_EQ(TableColumn0(w).size(), 5u);
  EXPECT_EQ(w->runs.size(), runs);
}

TEST_F(ScriptPanesUi, AGroupTableKeepsTheSizesItsSaveOptionNames) {
  JScript script = TableScript(dir + "/sizes.qcf");
  const std::vector<std::string> lines = {"window=||=0,0,600,400,1,1,1",
                                          "input=||=0,0,500,300,0,0,3=||=tbl=||=save=2,Sizes"};
  RecordingWindow* w = Open(script, lines);
  CScWndInput* input = FindPane<CScWndInput>(w);
  ASSERT_NE(input, nullptr);
  // The part of the option before the comma is the mode and the part after it the name the sizes
  // are kept under. In mode 2 the heights return and the widths do not.
  EXPECT_EQ(input->m_nSaveMode, 2);
  // The column is widened by 33 from this width, so finding the old width again after reopening
  // shows that widths were not kept.
  const int width0 = input->m_grid->GetColumnWidth(0);
  input->m_grid->SetRowHeight(1, 47);
  input->m_grid->SetColumnWidth(0, width0 + 33);
  w->UpdateDataFromView();
  delete w;
  quortest::Settle();

  // Only the row heights come back, and only under the name the option gave.
  RecordingWindow* again = Open(script, lines);
  CScWndInput* restored = FindPane<CScWndInput>(again);
  EXPECT_EQ(restored->m_grid->GetRowHeight(1), 47);
  EXPECT_EQ(restored->m_grid->GetColumnWidth(0), width0);
  delete again;
  quortest::Settle();
  // The same table under another name must not pick up the height of 47 stored under "Sizes".
  RecordingWindow* other =
      Open(script, {lines[0], "input=||=0,0,500,300,0,0,3=||=tbl=||=save=2,Other"});
  EXPECT_NE(FindPane<CScWndInput>(other)->m_grid->GetRowHeight(1), 47);
}

TEST_F(ScriptPanesUi, TablePaneWithoutItsInputPaneDoesNothing) {
  JScript script = TableScript(dir + "/u.qcf");
  RecordingWindow* w =
      Open(script, {"window=||=0,0,600,400,1,1,1", "table_op=||=0,0,300,25,0,0,0=||=tbl"});
  auto* table = FindPane<CScWndTableOpr>(w);
  ASSERT_NE(table, nullptr);
  // No input pane shows "tbl" in this window, so the table pane finds no grid, and its insert
  // button must leave the three rows as they are.
  EXPECT_EQ(table->GetGridCtrl(), nullptr);
  QTest::mouseClick(table->m_btnInsert, Qt::LeftButton);
  EXPECT_EQ(TableColumn0(w).size(), 3u);
  // Text that is no number makes reading the field fail, and a step of the spin button must cope
  // with that as well.
  table->m_editCount->setText("abc");
  EXPECT_FALSE(table->UpdateData(true));
  EXPECT_EQ(table->OnDeltaposSpinVarcount(-1), 0);
  // A step of 1 from 0 gives 1.
  table->m_editCount->setText("0");
  table->OnDeltaposSpinVarcount(1);
  EXPECT_EQ(table->m_editCount->text().toStdString(), "1");
}

TEST_F(ScriptPanesUi, SavePaneWritesItsFilesAndItsSetsSurviveReopening) {
  const std::string path = dir + "/s.qcf";
  const std::string bound = dir + "/sets.tbl";
  // Round 0 keeps the value sets in the script, round 1 in a file of their own. Both use the same
  // script path, which each round writes afresh before opening.
  for (int boundSets = 0; boundSets < 2; ++boundSets) {
    SCOPED_TRACE(boundSets ? "bound to a file" : "in the script");
    JScript script = TwoVariables(path);
    script.m_variables.m_bDefaultFile = boundSets;
    script.m_variables.m_sDefaultFile = boundSets ? bound : std::string();
    ASSERT_TRUE(script.SaveFile(path, 0));
    // The window gets a script read from disk and not the one built in memory, so the binding has
    // to survive saving as well.
    JScript read;
    ASSERT_TRUE(read.ReadFile(path, 0));
    const std::vector<std::string> lines = {
        "window=||=0,0,600,400,1,1,1", "input=||=0,30,500,300,0,0,3", "option=||=0,0,400,25,0,0,0"};
    RecordingWindow* w = Open(read, lines);
    auto* input = FindPane<CScWndInput>(w);
    auto* save = FindPane<CScWndSave>(w);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(save, nullptr);
    // The bound file comes first and the script second; without a binding there is only the
    // script.
    const std::vector<std::string> files =
        boundSets ? std::vector<std::string>{bound, path} : std::vector<std::string>{path};
    EXPECT_EQ(save->FilesToWrite(), files);

    // The set is made from the values shown, so 64 has to be typed before the set is added.
    TypeInto(input->m_grid, 0, 1, "64");
    quortest::Settle(20);
    save->m_cmbValueName->setEditText("Wide");
    QTest::mouseClick(save->m_btnValueAdd, Qt::LeftButton);
    EXPECT_EQ(save->m_cmbValueName->currentText().toStdString(), "Wide");
    EXPECT_EQ(w->m_bValueSetChanged, 1);
    // The change of sets is still pending at this point. Once the window is gone, the files must
    // hold it, as the fresh read below checks.
    delete w;
    quortest::Settle();

    // Reopened from its file: the set is there with the typed value.
    JScript again;
    ASSERT_TRUE(again.ReadFile(path, 0));
    RecordingWindow* w2 = Open(again, lines);
    auto* save2 = FindPane<CScWndSave>(w2);
    auto* input2 = FindPane<CScWndInput>(w2);
    ASSERT_NE(save2, nullptr);
    bool listed = false;
    for (int i = 0; i < save2->m_cmbValueName->count(); ++i)
      listed = listed || save2->m_cmbValueName->itemText(i) == "Wide";
    EXPECT_TRUE(listed);
    EXPECT_EQ(input2->m_grid->GetItemText(0, 1), "64");  // the script was saved too
    // Moves the value away from 64; otherwise choosing the set would change nothing that could be
    // seen.
    TypeInto(input2->m_grid, 0, 1, "1");
    quortest::Settle(20);
    // Choosing the set shows its values in the input pane.
    save2->m_cmbValueName->setCurrentIndex(save2->m_cmbValueName->findText("Wide"));
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit save2->m_cmbValueName->activated(save2->m_cmbValueName->currentIndex());
    EXPECT_EQ(input2->m_grid->GetItemText(0, 1), "64");
    delete w2;
    quortest::Settle();
  }
}

TEST_F(ScriptPanesUi, BoundSetFileNamedRelativelyLivesBesideTheScript) {
  const std::string path = dir + "/rel.qcf";
  const std::string bound = dir + "/sets.tbl";
  JScript script = TwoVariables(path);
  // The set "Far" is made and written to the bound file first; the script is then tied to that
  // file by its bare name, to be resolved when the script is read.
  script.SetValue("len", "9");
  script.m_variables.AddDefaultValueByName("Far");
  ASSERT_TRUE(script.m_variables.SaveDefaultFile(bound));
  script.m_variables.m_bDefaultFile = 1;
  script.m_variables.m_sDefaultFile = "sets.tbl";
  ASSERT_TRUE(script.SaveFile(path, 0));

  // Another current folder, holding a table of sets of the same name.
  const std::string elsewhere = quortest::FreshDir("scinput-cwd");
  // A table with the same file name but a different set, so the names read back tell which of the
  // two files was opened.
  JVariableArray decoy = script.m_variables;
  decoy.DelDefaultValueByName("Far");
  decoy.AddDefaultValueByName("Decoy");
  ASSERT_TRUE(decoy.SaveDefaultFile(elsewhere + "/sets.tbl"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere);
  // The current folder belongs to the whole process. The destructor puts it back even when a
  // failed ASSERT leaves the test early.
  struct Back {
    std::filesystem::path p;
    ~Back() { std::filesystem::current_path(p); }
  } back{before};

  JScript read;
  ASSERT_TRUE(read.ReadFile(path, 0));
  std::vector<std::string> names;
  read.m_variables.GetDefaultValue(names, 2, 2);
  EXPECT_NE(std::find(names.begin(), names.end(), "Far"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Decoy"), names.end());
  EXPECT_EQ(read.m_variables.m_sDefaultFile, "sets.tbl");  // the stored text is kept

  RecordingWindow* w = Open(read, {"window=||=0,0,600,400,1,1,1", "input=||=0,30,500,300,0,0,3",
                                   "option=||=0,0,400,25,0,0,0"});
  auto* save = FindPane<CScWndSave>(w);
  ASSERT_NE(save, nullptr);
  // The bound file is listed by its full path beside the script, although the stored text stays
  // relative.
  EXPECT_EQ(save->FilesToWrite(), (std::vector<std::string>{bound, path}));
  EXPECT_GE(save->m_cmbValueName->findText("Far"), 0);
  save->m_cmbValueName->setEditText("Near");
  QTest::mouseClick(save->m_btnValueAdd, Qt::LeftButton);
  EXPECT_TRUE(rec.messages.empty());

  // The set went to the file beside the script, and nothing to the current folder.
  JVariableArray onDisk;
  // Reads the file into an empty array, so the names can come only from disk and not from the
  // window's memory. "Far" must still be there: adding "Near" extends the table.
  ASSERT_TRUE(onDisk.LoadDefaultFile(bound));
  names.clear();
  onDisk.GetDefaultValue(names, 2, 2);
  EXPECT_NE(std::find(names.begin(), names.end(), "Near"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Far"), names.end());
  JVariableArray untouched;
  ASSERT_TRUE(untouched.LoadDefaultFile(elsewhere + "/sets.tbl"));
  names.clear();
  untouched.GetDefaultValue(names, 2, 2);
  // Compared as a whole list, so a set wrongly added to this file would show as well.
  EXPECT_EQ(names, std::vector<std::string>{"Decoy"});
}

TEST_F(ScriptPanesUi, SavePaneDeletesASetAndSavesAnEditedTableOfSets) {
  const std::string path = dir + "/d.qcf";
  JScript script = TwoVariables(path);
  // Each set takes the values current when it is added: the original one holds len 5, "A" holds 1
  // and "B" holds 2.
  script.m_variables.AddDefaultValueByName(CScValueSetCore::kOrigSet);
  script.m_variables.SetValue("len", "1", 0);
  script.m_variables.AddDefaultValueByName("A");
  script.m_variables.SetValue("len", "2", 0);
  script.m_variables.AddDefaultValueByName("B");
  RecordingWindow* w = Open(script, {"window=||=0,0,600,400,1,1,1", "input=||=0,30,500,300,0,0,3",
                                     "option=||=0,0,400,25,0,0,0"});
  auto* input = FindPane<CScWndInput>(w);
  auto* save = FindPane<CScWndSave>(w);
  ASSERT_NE(save, nullptr);
  ASSERT_EQ(save->m_cmbValueName->count(), 3);

  save->m_cmbValueName->setEditText("A");
  rec.messageAnswers = {plat::IDYES};
  QTest::mouseClick(save->m_btnValueDel, Qt::LeftButton);
  EXPECT_EQ(rec.messages.back().text, "确定删除[A]类型吗？");
  ASSERT_EQ(save->m_cmbValueName->count(), 2);
  EXPECT_EQ(save->m_cmbValueName->currentText().toStdString(), "B");
  EXPECT_EQ(input->m_grid->GetItemText(0, 1), "2");  // the first remaining set is applied
  EXPECT_EQ(w->m_bValueSetChanged, 1);

  // The table of sets: confirmed, the script is saved and the pending change is done.
  std::filesystem::remove(path);
  bool shown = false;
  // The click below does not return while the modal dialog is open, so the answer is queued
  // beforehand and runs in the dialog's own event loop. The captured flag outlives it, because the
  // click returns only after the dialog has closed.
  QTimer::singleShot(0, [&shown] {
    auto* dlg = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    shown = dlg != nullptr;
    if (dlg) dlg->accept();
  });
  QTest::mouseClick(save->m_btnValueTable, Qt::LeftButton);
  EXPECT_TRUE(shown);
  // Saving the script settles the pending change that deleting "A" had left.
  EXPECT_EQ(w->m_bValueSetChanged, 0);
  JScript back;
  ASSERT_TRUE(back.ReadFile(path, 0));
  std::vector<std::string> names;
  back.m_variables.GetDefaultValue(names, 2, 2);
  // The exact list shows both that the deletion reached the file and that the other two sets kept
  // their order.
  EXPECT_EQ(names, (std::vector<std::string>{CScValueSetCore::kOrigSet, "B"}));
}

}  // namespace
