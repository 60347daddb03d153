// The table frame and its views driven as a person drives them: a table file opened
// through the file opener, cells typed, saved, tabs closed and the frame closed, with
// the questions read through the recorder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgTableExcelImport.h"
#include "QuorFrame/ui/CDlgTableTitle.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kUnsaved = "该表格还未保存，是否保存？";

class TableFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    dir = quortest::FreshDir("tableframe");
  }
  void TearDown() override {
    // Whatever a test left open goes without questions.
    ui.messageAnswers.assign(8, plat::IDNO);
    for (const std::string& name : opened)
      if (auto* f = dynamic_cast<CFrameTable*>(STDGlobeInfo()->WndLookUp("CFrameTable", name)))
        f->close();
    quortest::Settle(10);
  }
  // A table file of rows x cols cells "r<row>c<col>".
  std::string WriteTable(const std::string& name, int rows, int cols) {
    CTableParam t;
    t.m_nRow = rows;
    t.m_nCol = cols;
    t.ReviseParam();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        t.SetItem(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    const std::string path = dir + "/" + name;
    EXPECT_EQ(t.SaveFile(path), 1);
    return path;
  }
  static std::string Cell(const std::string& path, int r, int c) {
    CTableParam t;
    EXPECT_EQ(t.LoadFile(path), 1) << path;
    return t.GetItem(r, c).m_sText;
  }
  // Opens the file as the suite does and gives its frame.
  CFrameTable* Open(const std::string& path) {
    EXPECT_EQ(CFrameGlobeInfo::OpenXFile(path, 0, 0), 1);
    const std::string name = path.substr(path.rfind('/') + 1);
    opened.push_back(name);
    auto* f = dynamic_cast<CFrameTable*>(STDGlobeInfo()->WndLookUp("CFrameTable", name));
    if (f) {
      f->setAttribute(Qt::WA_DontShowOnScreen);
      f->resize(900, 600);
      quortest::Settle(10);
    }
    return f;
  }
  static CGridCtrl* Grid(CFrameTable* f, int tab = -1) {
    CViewTable* v = tab < 0 ? f->GetActiveTableView() : f->GetTableView(tab);
    return v ? v->GetGrid() : nullptr;
  }
  static QPoint Centre(CGridCtrl* grid, int r, int c) {
    QRect rect;
    EXPECT_TRUE(grid->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect.center();
  }
  static void Click(CGridCtrl* grid, int r, int c) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Centre(grid, r, c));
    quortest::Settle(5);
  }
  // Types into a table cell (the grid shows it after its heading row and column).
  static void Type(CGridCtrl* grid, int r, int c, const QString& text) {
    Click(grid, r + 1, c + 1);
    QTest::keyClicks(grid, text.left(1));
    QWidget* editor = grid->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(5);
  }
  // A command from the menu, or from the tool bar that carries it.
  static void Command(CFrameTable* f, int id) {
    QAction* a = f->MenuCommand(id);
    for (CMainToolBar* bar : {f->m_wndToolBarFile, f->m_wndToolBarEdit})
      if (!a) a = bar->GetButton(id);
    ASSERT_NE(a, nullptr) << id;
    f->UpdateMenuCommands();
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
    quortest::Settle(5);
  }
  // Answers the next new-table dialog with OK (its default size, 6 x 6) or Cancel, as a
  // person would, once it is up.
  static void AnswerNewTable(bool ok) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, ok] {
      auto* dlg = dynamic_cast<CDlgTableTitle*>(QApplication::activeModalWidget());
      if (!dlg) return;
      timer->stop();
      timer->deleteLater();
      QPushButton* button = nullptr;
      for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (CResizingDialog::GetDlgCtrlID(b) == (ok ? 1 : 2)) button = b;
      if (button)
        QTest::mouseClick(button, Qt::LeftButton);
      else
        dlg->reject();
    });
    timer->start(5);
  }
  static void NewTable(CFrameTable* f) {
    AnswerNewTable(true);
    Command(f, CFrameTable::ID_TABLE_NEW);
  }
  bool Registered(const std::string& name) const {
    return STDGlobeInfo()->WndLookUp("CFrameTable", name) != nullptr;
  }

  std::string dir;
  std::vector<std::string> opened;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
};

TEST_F(TableFrame, OpenedFileIsEditedSavedAndReadBack) {
  const std::string path = WriteTable("plan.qsf", 2, 3);
  CFrameTable* f = Open(path);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle().toStdString().rfind("Quorsheet - plan.qsf", 0),
            0u);
  CViewTable* view = f->GetTableView(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_sFilePath, path);
  EXPECT_EQ(view->m_nTableSource, 1);
  CGridCtrl* grid = Grid(f);
  EXPECT_EQ(grid->GetItemText(1, 1), "r0c0");
  EXPECT_EQ(grid->GetItemText(2, 3), "r1c2");
  EXPECT_FALSE(view->IsModified());

  Type(grid, 1, 2, "edited");
  EXPECT_TRUE(view->IsModified());
  // Undo takes the edit back (nothing then differs from the file); Redo brings it again.
  Command(f, CViewTable::ID_UNDO);
  EXPECT_EQ(grid->GetItemText(2, 3), "r1c2");
  EXPECT_FALSE(view->IsModified());
  Command(f, CViewTable::ID_REDO);
  EXPECT_EQ(grid->GetItemText(2, 3), "edited");
  Command(f, CViewTable::ID_SAVE);
  EXPECT_EQ(Cell(path, 1, 2), "edited");
  EXPECT_EQ(Cell(path, 0, 0), "r0c0");
  EXPECT_FALSE(view->IsModified());
  // Saved: closing asks nothing.
  f->close();
  quortest::Settle(10);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(Registered("plan.qsf"));
}

// Moving round the cells is no edit: the tool bars follow the selection, and nothing
// asks to save.
TEST_F(TableFrame, SelectingWithoutEditingAsksNothing) {
  const std::string path = WriteTable("look.qsf", 3, 3);
  const std::string before = quortest::ReadFile(path);
  CFrameTable* f = Open(path);
  ASSERT_NE(f, nullptr);
  CGridCtrl* grid = Grid(f);
  // One click, then the arrow keys (a second click this soon could be a double-click,
  // which opens the editor).
  Click(grid, 1, 1);
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down})
    QTest::keyClick(grid, key);
  quortest::Settle(5);
  EXPECT_EQ(grid->GetFocusCell().row, 3);
  EXPECT_EQ(grid->GetFocusCell().col, 2);
  EXPECT_FALSE(grid->GetModified(-1, -1));
  EXPECT_FALSE(f->GetTableView(0)->IsModified());
  // The bars follow the focus cell: its text height in the size box, its kind pressed.
  EXPECT_EQ(f->m_wndToolBarEdit->m_wndCombo->currentText().toStdString(), "2.5");
  EXPECT_TRUE(f->m_wndToolBarFile->IsButtonChecked(CViewTable::ID_KIND_TEXT));
  EXPECT_TRUE(f->m_wndToolBarEdit->IsButtonChecked(CViewTable::ID_H_CENTER));
  f->close();
  quortest::Settle(10);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(Registered("look.qsf"));
  EXPECT_EQ(quortest::ReadFile(path), before);
}

TEST_F(TableFrame, ClosingWithUnsavedEditsAsksAndCancelKeepsTheFrame) {
  const std::string path = WriteTable("edit.qsf", 2, 2);
  const std::string before = quortest::ReadFile(path);
  CFrameTable* f = Open(path);
  ASSERT_NE(f, nullptr);
  Type(Grid(f), 0, 0, "x");

  ui.messageAnswers = {plat::IDCANCEL};
  f->close();
  quortest::Settle(10);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kUnsaved);
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  EXPECT_EQ(ui.messages[0].style & 0xF, unsigned(plat::MB_YESNOCANCEL));
  ASSERT_TRUE(Registered("edit.qsf"));
  EXPECT_EQ(f->GetViewCount(), 1);
  EXPECT_EQ(Grid(f)->GetItemText(1, 1), "x");

  // No drops the edit: the file stays as it was, and nothing asks a second time.
  ui.messageAnswers = {plat::IDNO};
  f->close();
  quortest::Settle(10);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_FALSE(Registered("edit.qsf"));
  EXPECT_EQ(quortest::ReadFile(path), before);
}

// A view without a file is asked about on close too; Yes asks for a path, and a
// cancelled file dialog keeps the frame and its data.
TEST_F(TableFrame, ClosingAsksForViewsWithoutAFile) {
  CFrameTable* f = Open(WriteTable("one.qsf", 1, 1));
  ASSERT_NE(f, nullptr);
  NewTable(f);
  ASSERT_EQ(f->GetViewCount(), 2);
  Type(Grid(f), 0, 0, "fresh");

  ui.messageAnswers = {plat::IDYES};
  ui.fileDialogAnswers = {{false, {}}};
  f->close();
  quortest::Settle(10);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kUnsaved);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_FALSE(ui.fileDialogs[0].open);
  EXPECT_EQ(ui.fileDialogs[0].filter, "Quorsheet File(*.qsf)|*.qsf ||");
  ASSERT_TRUE(Registered("one.qsf"));
  EXPECT_EQ(Grid(f)->GetItemText(1, 1), "fresh");

  const std::string target = dir + "/fresh.qsf";
  ui.messageAnswers = {plat::IDYES};
  ui.fileDialogAnswers = {{true, {target}}};
  f->close();
  quortest::Settle(10);
  EXPECT_FALSE(Registered("one.qsf"));
  EXPECT_EQ(Cell(target, 0, 0), "fresh");
}

// The close mark of a tab: Yes with a cancelled Save As keeps the tab and the data.
TEST_F(TableFrame, RemovingATabOnlyGoesWhenTheSaveHappened) {
  CFrameTable* f = Open(WriteTable("tabs.qsf", 1, 1));
  ASSERT_NE(f, nullptr);
  NewTable(f);
  Type(Grid(f), 1, 1, "keep");

  ui.messageAnswers = {plat::IDYES};
  ui.fileDialogAnswers = {{false, {}}};
  EXPECT_EQ(f->DeleteActiveView(), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kUnsaved);
  EXPECT_EQ(f->GetViewCount(), 2);
  EXPECT_EQ(Grid(f)->GetItemText(2, 2), "keep");

  ui.messageAnswers = {plat::IDCANCEL};
  EXPECT_EQ(f->DeleteActiveView(), 0);
  EXPECT_EQ(f->GetViewCount(), 2);

  const std::string target = dir + "/kept.qsf";
  ui.messageAnswers = {plat::IDYES};
  ui.fileDialogAnswers = {{true, {target}}};
  EXPECT_EQ(f->DeleteActiveView(), 1);
  quortest::Settle(10);
  EXPECT_EQ(f->GetViewCount(), 1);
  EXPECT_EQ(Cell(target, 1, 1), "keep");
  // The first sheet, unchanged since it was opened, goes without a question.
  const size_t asked = ui.messages.size();
  NewTable(f);
  f->SetCurView(0);
  EXPECT_EQ(f->DeleteActiveView(), 1);
  EXPECT_EQ(ui.messages.size(), asked);
}

// Open in a view makes the opened file the one Save writes; the first file is left
// alone. Save As does the same.
TEST_F(TableFrame, OpenAndSaveAsMoveTheViewToTheirFile) {
  const std::string first = WriteTable("first.qsf", 2, 2);
  const std::string second = WriteTable("second.qsf", 1, 2);
  const std::string firstBytes = quortest::ReadFile(first);
  CFrameTable* f = Open(first);
  ASSERT_NE(f, nullptr);
  CViewTable* view = f->GetTableView(0);

  ui.fileDialogAnswers = {{true, {second}}};
  Command(f, CViewTable::ID_OPEN);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].open);
  EXPECT_EQ(view->m_sFilePath, second);
  EXPECT_EQ(Grid(f)->GetItemText(1, 2), "r0c1");
  EXPECT_FALSE(view->IsModified());
  Type(Grid(f), 0, 1, "changed");
  Command(f, CViewTable::ID_SAVE);
  EXPECT_EQ(Cell(second, 0, 1), "changed");
  EXPECT_EQ(quortest::ReadFile(first), firstBytes);

  const std::string third = dir + "/third.qsf";
  ui.fileDialogAnswers = {{true, {third}}};
  Command(f, CFrameTable::ID_TABLE_SAVEAS);
  EXPECT_EQ(view->m_sFilePath, third);
  Type(Grid(f), 0, 0, "later");
  Command(f, CViewTable::ID_SAVE);
  EXPECT_EQ(Cell(third, 0, 0), "later");
  EXPECT_EQ(Cell(second, 0, 0), "r0c0");
  // A cancelled Open changes nothing.
  ui.fileDialogAnswers = {{false, {}}};
  Command(f, CViewTable::ID_OPEN);
  EXPECT_EQ(view->m_sFilePath, third);
  EXPECT_EQ(Grid(f)->GetItemText(1, 1), "later");
}

TEST_F(TableFrame, SaveAllSavesEveryChangedView) {
  const std::string path = WriteTable("all.qsf", 2, 2);
  CFrameTable* f = Open(path);
  ASSERT_NE(f, nullptr);
  Type(Grid(f, 0), 0, 0, "one");
  NewTable(f);
  Type(Grid(f), 0, 0, "two");
  NewTable(f);  // an untouched new sheet is not saved
  const std::string target = dir + "/two.qsf";
  ui.fileDialogAnswers = {{true, {target}}};

  Command(f, CFrameTable::ID_TABLE_SAVEALL);
  EXPECT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(Cell(path, 0, 0), "one");
  EXPECT_EQ(Cell(target, 0, 0), "two");
  EXPECT_EQ(f->GetTableView(1)->m_sFilePath, target);
  f->close();
  quortest::Settle(10);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(Registered("all.qsf"));
}

TEST_F(TableFrame, OneFramePerNameAndNoneWithoutWindows) {
  CFrameTable* a = nullptr;
  CFrameTable::CreateFrame(a, nullptr, "alpha");
  ASSERT_NE(a, nullptr);
  opened.push_back("alpha");
  a->setAttribute(Qt::WA_DontShowOnScreen);
  CFrameTable* again = nullptr;
  CFrameTable::CreateFrame(again, nullptr, "alpha");
  EXPECT_EQ(again, a);
  CFrameTable* b = nullptr;
  CFrameTable::CreateFrame(b, nullptr, "beta");
  ASSERT_NE(b, nullptr);
  opened.push_back("beta");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetViewCount(), 1);
  EXPECT_EQ(b->GetViewCount(), 1);
  EXPECT_EQ(Grid(b)->GetRowCount(), 4);  // Sheet1: 3 x 3 after the headings
  // The blank first sheet closes without a question.
  b->close();
  quortest::Settle(10);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(Registered("beta"));

  // A run without windows opens none and registers nothing.
  STDGlobeInfo()->m_bNoWindow = 1;
  CFrameTable* none = nullptr;
  CFrameTable::CreateFrame(none, nullptr, "gamma");
  STDGlobeInfo()->m_bNoWindow = 0;
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(Registered("gamma"));
}

// A script's output of a million cells is more than one table holds: the view says so,
// shows the first columns of every row, and takes an edit and a save.
TEST_F(TableFrame, MillionCellTableIsCutWithAMessageAndStaysUsable) {
  CTableParam big;
  big.m_nRow = 1000;
  big.m_nCol = 1000;
  big.GetItemPtr(0, 0)->m_sText = "first";
  big.GetItemPtr(999, 0)->m_sText = "bottom";
  big.GetItemPtr(999, 999)->m_sText = "far";
  const std::string path = dir + "/big.qsf";
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->SetResult(std::string());
  g->RunFunction("QR_OPEN_TABLE_FRAME", {path}, &big);
  ASSERT_EQ(g->GetResult(0), "1");
  opened.push_back("big.qsf");
  auto* f = dynamic_cast<CFrameTable*>(g->WndLookUp("CFrameTable", "big.qsf"));
  ASSERT_NE(f, nullptr);
  f->setAttribute(Qt::WA_DontShowOnScreen);
  f->resize(900, 600);
  quortest::Settle(10);

  const int cols = CTableParam::kMaxRecordCells / 1000;
  ASSERT_EQ(ui.messages.size(), 1u);
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "表格共1000行1000列，超出了一个表格可容纳的%d个单元格，只显示前1000行%d列。",
                CTableParam::kMaxRecordCells, cols);
  EXPECT_EQ(ui.messages[0].text, expected);
  CGridCtrl* grid = Grid(f);
  ASSERT_EQ(grid->GetRowCount(), 1001);
  ASSERT_EQ(grid->GetColumnCount(), cols + 1);
  EXPECT_EQ(grid->GetItemText(1000, 1), "bottom");
  Type(grid, 0, 1, "edit");
  Command(f, CViewTable::ID_SAVE);
  {
    CTableParam back;
    ASSERT_EQ(back.LoadFile(path), 1);
    EXPECT_EQ(back.GetItem(0, 0).m_sText, "first");
    EXPECT_EQ(back.GetItem(0, 1).m_sText, "edit");
    EXPECT_EQ(back.GetItem(999, 0).m_sText, "bottom");
  }
  f->close();
  quortest::Settle(10);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(Registered("big.qsf"));
}

// Insert columns on the left of a selection reaching into the heading column: as many
// columns as selected table columns, with their widths; Undo takes them out again.
TEST_F(TableFrame, InsertedColumnsTakeTheSelectedWidthsAndUndo) {
  CFrameTable* f = Open(WriteTable("cols.qsf", 2, 3));
  ASSERT_NE(f, nullptr);
  CGridCtrl* grid = Grid(f);
  grid->SetColumnWidth(1, 40);
  grid->SetColumnWidth(2, 60);
  grid->SetSelectedRange(0, 0, 2, 2);
  Command(f, CViewTable::ID_INSERT_COL_LEFT);
  ASSERT_EQ(grid->GetColumnCount(), 6);
  EXPECT_EQ(grid->GetColumnWidth(1), 40);
  EXPECT_EQ(grid->GetColumnWidth(2), 60);
  EXPECT_EQ(grid->GetItemText(1, 1), "");
  EXPECT_EQ(grid->GetItemText(1, 3), "r0c0");
  EXPECT_EQ(grid->GetItemText(0, 3), "C");  // headings follow
  EXPECT_TRUE(f->GetTableView(0)->IsModified());
  Command(f, CViewTable::ID_UNDO);
  Command(f, CViewTable::ID_UNDO);
  EXPECT_EQ(grid->GetColumnCount(), 4);
  EXPECT_EQ(grid->GetItemText(1, 1), "r0c0");
  EXPECT_EQ(grid->GetItemText(0, 3), "C");

  // The keys do the same.
  grid->SetSelectedRange(1, 1, 2, 1);
  Command(f, CViewTable::ID_INSERT_ROW_BELOW);
  ASSERT_EQ(grid->GetRowCount(), 5);
  EXPECT_EQ(grid->GetItemText(4, 0), "4");
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(grid->GetItemText(2, 0), "2");
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(grid->GetRowCount(), 4);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);

  // Deleting rows: the selected ones go, from the last.
  grid->SetSelectedRange(1, 1, 1, 3);
  Command(f, CViewTable::ID_DELETE_ROW);
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetItemText(1, 1), "r1c0");
}

// A flip with one cell selected mirrors the whole table.
TEST_F(TableFrame, FlipOfOneCellMirrorsTheWholeTable) {
  CFrameTable* f = Open(WriteTable("flip.qsf", 2, 3));
  ASSERT_NE(f, nullptr);
  CGridCtrl* grid = Grid(f);
  Click(grid, 1, 1);
  Command(f, CViewTable::ID_FLIP_H);
  EXPECT_EQ(grid->GetItemText(1, 1), "r0c2");
  EXPECT_EQ(grid->GetItemText(2, 3), "r1c0");
  Click(grid, 2, 2);
  Command(f, CViewTable::ID_FLIP_V);
  EXPECT_EQ(grid->GetItemText(1, 1), "r1c2");
  EXPECT_EQ(grid->GetItemText(2, 3), "r0c0");
}

// The stored zoom is clamped when the view starts; the size box holds image scales
// over a picture cell, and its choice sets the picture's fill factor.
TEST_F(TableFrame, ZoomFromTheSettingsAndScaleOfAPicture) {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  plat::WriteProfileStrings(sett, "Quorsheet_Dialog", {{"ZoomView", "100.0"}});
  CFrameTable* f = Open(WriteTable("zoom.qsf", 2, 2));
  ASSERT_NE(f, nullptr);
  CViewTable* view = f->GetTableView(0);
  EXPECT_DOUBLE_EQ(view->m_dZoom, 64.0);
  EXPECT_EQ(f->m_wndToolBarFile->m_wndCombo->currentText().toStdString(), "6400%");

  CGridCtrl* grid = Grid(f);
  Click(grid, 1, 1);
  Command(f, CViewTable::ID_KIND_IMAGE);
  ImageSetup item = grid->GetCell(1, 1)->GetPreImage();
  item.m_dScale = 2.0;
  grid->GetCell(1, 1)->SetPreImage(item);
  Click(grid, 2, 2);
  Click(grid, 1, 1);
  QComboBox* size = f->m_wndToolBarEdit->m_wndCombo;
  EXPECT_EQ(view->m_bScaleCombo, 1);
  EXPECT_EQ(size->currentText().toStdString(), "100%");
  const int at = size->findText(QStringLiteral("25%"));
  ASSERT_GE(at, 0);
  size->setCurrentIndex(at);
  emit size->activated(at);
  EXPECT_DOUBLE_EQ(grid->GetCell(1, 1)->GetPreImage().m_dScale, 0.25);
  // A text cell brings the text sizes back.
  Click(grid, 2, 2);
  EXPECT_EQ(view->m_bScaleCombo, 0);
  EXPECT_EQ(size->itemText(0).toStdString(), "2");
  plat::WriteProfileStrings(sett, "Quorsheet_Dialog", {{"ZoomView", "1"}});
  view->m_dZoom = 1.0;
}

// Opening a file whose frame is open with unsaved edits offers them first; Cancel keeps
// them, No reads the file again.
TEST_F(TableFrame, OpeningTheSameFileAgainOffersTheEdits) {
  const std::string path = WriteTable("again.qsf", 1, 1);
  CFrameTable* f = Open(path);
  ASSERT_NE(f, nullptr);
  Type(Grid(f), 0, 0, "mine");
  ui.messageAnswers = {plat::IDCANCEL};
  EXPECT_EQ(Open(path), f);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kUnsaved);
  EXPECT_EQ(Grid(f)->GetItemText(1, 1), "mine");
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(Open(path), f);
  EXPECT_EQ(Grid(f)->GetItemText(1, 1), "r0c0");
  EXPECT_FALSE(f->GetTableView(0)->IsModified());
}

// The new-table dialog: OK adds a "新建" tab of the size chosen, Cancel adds nothing.
TEST_F(TableFrame, NewTableComesFromTheInitialisationDialog) {
  CFrameTable* f = Open(WriteTable("new.qsf", 1, 1));
  ASSERT_NE(f, nullptr);
  AnswerNewTable(false);
  Command(f, CFrameTable::ID_TABLE_NEW);
  EXPECT_EQ(f->GetViewCount(), 1);
  NewTable(f);
  ASSERT_EQ(f->GetViewCount(), 2);
  EXPECT_EQ(f->m_wndTabCtrl->GetItemText(1), "新建");
  EXPECT_EQ(Grid(f)->GetRowCount(), 7);  // 6 x 6 and the headings
  EXPECT_EQ(Grid(f)->GetColumnCount(), 7);
  EXPECT_EQ(f->GetActiveTableView()->m_nTableSource, 0);
  EXPECT_FALSE(f->GetActiveTableView()->IsModified());
}

// The view's Excel import opens the import window for the frame it sits in.
TEST_F(TableFrame, ImportCommandOpensTheImportWindowForThisFrame) {
  CFrameTable* f = Open(WriteTable("imp.qsf", 1, 1));
  ASSERT_NE(f, nullptr);
  Command(f, CViewTable::ID_IMPORT_EXCEL);
  quortest::Settle(5);
  auto* dlg = dynamic_cast<CDlgTableExcelImport*>(
      STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey));
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->m_sFrameKey, "imp.qsf");
  dlg->DestroyWindow();
  quortest::Settle(5);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey), nullptr);
}

// A view placed by another owner (no table frame) offers its edits when it goes, only
// when it has a file; Yes writes them there.
TEST_F(TableFrame, EmbeddedViewOffersEditsOfItsFileWhenItGoes) {
  const std::string path = WriteTable("pane.qsf", 2, 2);
  for (bool withFile : {false, true}) {
    auto* view = new CViewTable;
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(400, 300);
    view->show();
    CTableParam t;
    ASSERT_EQ(t.LoadFile(path), 1);
    view->UpdateViewFromData(t);
    if (withFile) view->m_sFilePath = path;
    view->MarkSaved();
    EXPECT_EQ(view->GetToolBarFile(), nullptr);
    Type(view->GetGrid(), 1, 1, "pane");
    ui.messageAnswers = {plat::IDYES};
    delete view;
    if (!withFile) {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(Cell(path, 1, 1), "r1c1");
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "表格已修改，是否保存？");
    EXPECT_EQ(ui.messages[0].style & 0xF, unsigned(plat::MB_YESNO));
    EXPECT_EQ(Cell(path, 1, 1), "pane");
  }
}

// The fourth bar's format and function buttons carry drop-down arrows behind which the
// whole frame menu is offered; its commands act on the active view.
TEST_F(TableFrame, DropDownArrowsOfTheFourthBarOpenTheFrameMenu) {
  CFrameTable* f = Open(WriteTable("drop.qsf", 3, 2));
  ASSERT_NE(f, nullptr);
  f->UpdateMenuCommands();
  const QStringList popups = {"文件(&F)", "编辑(&E)", "插入(&I)", "格式(&O)",
                              "图像(&M)", "工具(&T)", "帮助(&H)"};
  int arrows = 0;
  QToolButton* function = nullptr;
  for (QAction* a : f->m_wndToolBarFunc->actions()) {
    auto* button = qobject_cast<QToolButton*>(f->m_wndToolBarFunc->widgetForAction(a));
    if (!button) continue;
    const int id = a->property("CmdID").toInt();
    const bool dropDown = id == 32907 || id == 32960;
    EXPECT_EQ(button->popupMode() == QToolButton::MenuButtonPopup, dropDown) << id;
    if (!dropDown) continue;
    ++arrows;
    ASSERT_NE(button->menu(), nullptr) << id;
    QStringList titles;
    for (QAction* top : button->menu()->actions()) titles << top->text();
    EXPECT_EQ(titles, popups) << id;
    if (id == 32960 && a->isEnabled()) function = button;
  }
  EXPECT_EQ(arrows, 3);  // 32907 once, 32960 twice
  // No other bar has arrows.
  for (CMainToolBar* bar : {f->m_wndToolBarFile, f->m_wndToolBarEdit, f->m_wndToolBarRich})
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      EXPECT_NE(b->popupMode(), QToolButton::MenuButtonPopup);
  ASSERT_NE(function, nullptr);

  // Pressing the arrow opens the menu; "删除行" from it deletes the selected row.
  CGridCtrl* grid = Grid(f);
  grid->SetSelectedRange(1, 1, 1, 2);
  ASSERT_EQ(grid->GetRowCount(), 4);
  QAction* deleteRow = nullptr;
  QTimer::singleShot(50, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return;
    for (QAction* top : popup->actions())
      if (top->menu())
        for (QAction* a : top->menu()->actions())
          if (a->data().toInt() == CViewTable::ID_DELETE_ROW) deleteRow = a;
    popup->close();
  });
  function->showMenu();
  quortest::Settle(5);
  ASSERT_NE(deleteRow, nullptr);
  EXPECT_TRUE(deleteRow->isEnabled());
  deleteRow->trigger();
  quortest::Settle(5);
  ASSERT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(grid->GetItemText(1, 1), "r1c0");
}

// F1 anywhere in the frame opens the table help file, and so does the menu's Ctrl+F1.
TEST_F(TableFrame, HelpKeyOpensTheTableHelp) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // Put back however the test ends.
  struct Restore {
    CSTDGlobeInfo* g;
    std::string root;
    ~Restore() {
      unsetenv("QUORVID_OPENER");
      g->m_sRootPath = root;
    }
  } restore{g, g->m_sRootPath};
  g->m_sRootPath = dir + "/install/";
  const std::string help = g->GetHelpFile(1);
  std::ofstream(help) << "help";
  const std::string log = dir + "/opened.txt";
  const std::string opener = dir + "/opener.sh";
  std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " << log << "; done\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("QUORVID_OPENER", opener.c_str(), 1);
  // The opener runs on its own; waits for its line without a fixed delay.
  auto opened = [&](size_t lines) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
      text.clear();
      plat::ReadWholeFile(log, text);
      if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
      quortest::Settle(10);
    }
    return text;
  };

  CFrameTable* f = Open(WriteTable("help.qsf", 2, 2));
  ASSERT_NE(f, nullptr);
  f->activateWindow();
  CGridCtrl* grid = Grid(f);
  grid->setFocus();
  quortest::Settle(5);
  QTest::keyClick(grid, Qt::Key_F1);
  EXPECT_EQ(opened(1), help + "\n");
  QTest::keyClick(grid, Qt::Key_F1, Qt::ControlModifier);
  EXPECT_EQ(opened(2), help + "\n" + help + "\n");
}

}  // namespace
