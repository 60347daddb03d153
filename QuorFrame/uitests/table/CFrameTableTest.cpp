// The table frame and its views driven as a person drives them: a table file opened
// through the file opener, cells typed, saved, tabs closed and the frame closed, with
// the questions read through the recorder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <string>

#include <QComboBox>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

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
  static void Command(CFrameTable* f, int id) {
    QAction* a = f->MenuCommand(id);
    ASSERT_NE(a, nullptr) << id;
    f->UpdateMenuCommands();
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
    quortest::Settle(5);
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
  EXPECT_EQ(f->windowTitle().toStdString().rfind("Quorsheet Quorsheet plan.qsf [Quorvid软件]", 0), 0u);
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
  Click(grid, 1, 1);
  Click(grid, 2, 3);
  Click(grid, 3, 2);
  EXPECT_FALSE(grid->GetModified(-1, -1));
  EXPECT_FALSE(f->GetTableView(0)->IsModified());
  // The size box shows the focus cell's text height.
  EXPECT_FALSE(f->m_wndToolBarEdit->m_wndCombo->currentText().isEmpty());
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
  Command(f, CFrameTable::ID_TABLE_NEW);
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
  Command(f, CFrameTable::ID_TABLE_NEW);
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
  Command(f, CFrameTable::ID_TABLE_NEW);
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
  Command(f, CFrameTable::ID_TABLE_NEW);
  Type(Grid(f), 0, 0, "two");
  Command(f, CFrameTable::ID_TABLE_NEW);  // an untouched new sheet is not saved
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

}  // namespace

namespace {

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

}  // namespace
