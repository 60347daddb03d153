// The table dialogs used as a person would: the initialisation dialog's fields, spins
// and buttons, the row-height dialog, and the Excel import window reading a workbook
// that openpyxl wrote.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuorPython.h"
#include "ui/tabledlg/SpinButtons.h"
#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgSetupRowCol.h"
#include "QuorFrame/ui/CDlgTableExcelImport.h"
#include "QuorFrame/ui/CDlgTableTitle.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/OfficeCommon.h"
#include "platform/OfficeExcel.h"

namespace {

// Works the table dialogs through their real child widgets, found by control id, and checks what
// ends up in the dialogs' data. The initialisation and row-height tests type into edits, click
// spins and press buttons. The import tests write a workbook with Python, open the import window
// through its registered function and follow the data into a new tab of a table frame. A
// UiRecorder stands in for the user at message boxes and file choosers, so an answer has to be
// queued before the click that needs it.
QLineEdit* EditOf(QWidget* dlg, int id) {
  for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
    if (CResizingDialog::GetDlgCtrlID(e) == id) return e;
  return nullptr;
}

// The same lookup for a child of class W at whatever depth. It returns null when no child of that
// class has the id, so the result has to be checked or known to exist.
template <class W>
W* ChildOf(QWidget* dlg, int id) {
  for (W* w : dlg->findChildren<W*>())
    if (CResizingDialog::GetDlgCtrlID(w) == id) return w;
  return nullptr;
}

// A failed ASSERT leaves only this helper, and the calling test carries on. The clicks go to the
// two real buttons of the spin, one event for each step.
void Spin(QWidget* dlg, int id, bool up, int times = 1) {
  auto* spin = ChildOf<tabledlg::SpinButtons>(dlg, id);
  ASSERT_NE(spin, nullptr) << id;
  for (int i = 0; i < times; ++i) QTest::mouseClick(up ? spin->Up() : spin->Down(), Qt::LeftButton);
}

void TypeInto(QLineEdit* e, const char* text) {
  e->setFocus();
  // With the old text selected, the first key replaces it. Without this the new text would be
  // added to the default value, for example "3" to "6".
  e->selectAll();
  QTest::keyClicks(e, QString::fromUtf8(text));
}

// Shows a fresh initialisation dialog for each test, with message boxes sent to the recorder.
class TableTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    dlg = std::make_unique<CDlgTableTitle>();
    dlg->setAttribute(Qt::WA_DontShowOnScreen);
    dlg->show();
    // Active, so that leaving an edit is a loss of focus as a person's click makes it.
    QApplication::setActiveWindow(dlg.get());
    quortest::Settle();
  }
  std::string Field(int id) { return EditOf(dlg.get(), id)->text().toStdString(); }
  // Members are destroyed in reverse order, so the dialog goes first, while the recorder and its
  // host are still in place.
  plat::UiRecorder rec;
  plat::ScopedUiHost host{&rec};
  std::unique_ptr<CDlgTableTitle> dlg;
};

TEST_F(TableTitle, FreshOkBuildsTheDefaultTable) {
  EXPECT_EQ(dlg->windowTitle().toStdString(), "表格初始化");
  EXPECT_EQ(Field(CDlgTableTitle::IDC_COLS), "6");
  EXPECT_EQ(Field(CDlgTableTitle::IDC_COL_WIDTH), "20");
  EXPECT_EQ(Field(CDlgTableTitle::IDC_ROWS), "6");
  EXPECT_EQ(Field(CDlgTableTitle::IDC_ROW_HEIGHT), "8");
  // Only the row count and the column width are changed. The six columns and the height of 8 must
  // come from the defaults.
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_ROWS), "3");
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_COL_WIDTH), "25");
  // Id 1 is the OK button, which is also pressed by this id in the tests below.
  QTest::mouseClick(ChildOf<QPushButton>(dlg.get(), 1), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  const CTableTitleParam& t = dlg->m_Table;
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.m_nCol, 6);
  ASSERT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t[0].GetSize(), 6);
  // One height for each of the 3 rows and one width for each of the 6 columns.
  EXPECT_EQ(t.m_aRowHeight, (CDoubleArray{8, 8, 8}));
  EXPECT_EQ(t.m_aColWidth, (CDoubleArray{25, 25, 25, 25, 25, 25}));
}

TEST_F(TableTitle, SizesNeverGoBelowOne) {
  // Typed 0 or less and left: 1.
  struct Case {
    int id;
    const char* typed;
  } cases[] = {{CDlgTableTitle::IDC_ROWS, "0"},
               {CDlgTableTitle::IDC_COLS, "-4"},
               {CDlgTableTitle::IDC_ROW_HEIGHT, "0"},
               {CDlgTableTitle::IDC_COL_WIDTH, "-1"}};
  for (const Case& c : cases) {
    TypeInto(EditOf(dlg.get(), c.id), c.typed);
    // The typed number is corrected when its edit loses the focus, so the focus is moved to the
    // name field before the value is read.
    EditOf(dlg.get(), CDlgTableTitle::IDC_NAME)->setFocus();
    quortest::Settle();
    EXPECT_EQ(Field(c.id), "1") << c.id;
  }
  // The spins step by one and stop at 1.
  Spin(dlg.get(), CDlgTableTitle::IDC_SPIN_ROWS, true, 2);
  // The row count was left at 1 by the loop above, so two steps up give 3. Five steps down from
  // there would pass 1 and must stop at it.
  EXPECT_EQ(Field(CDlgTableTitle::IDC_ROWS), "3");
  Spin(dlg.get(), CDlgTableTitle::IDC_SPIN_ROWS, false, 5);
  EXPECT_EQ(Field(CDlgTableTitle::IDC_ROWS), "1");
  for (int spin : {CDlgTableTitle::IDC_SPIN_COLS, CDlgTableTitle::IDC_SPIN_ROW_HEIGHT,
                   CDlgTableTitle::IDC_SPIN_COL_WIDTH})
    Spin(dlg.get(), spin, false, 3);
  EXPECT_EQ(Field(CDlgTableTitle::IDC_COLS), "1");
  EXPECT_EQ(Field(CDlgTableTitle::IDC_ROW_HEIGHT), "1");
  EXPECT_EQ(Field(CDlgTableTitle::IDC_COL_WIDTH), "1");
  Spin(dlg.get(), CDlgTableTitle::IDC_SPIN_COL_WIDTH, true, 4);
  EXPECT_EQ(Field(CDlgTableTitle::IDC_COL_WIDTH), "5");
}

TEST_F(TableTitle, SaveKeepsTheDialogAndTheFirstRowsHeight) {
  QTest::mouseClick(ChildOf<QPushButton>(dlg.get(), CDlgTableTitle::IDC_SAVE), Qt::LeftButton);
  EXPECT_TRUE(dlg->isVisible());
  // Save fills m_Table just as OK does, here with the six default rows, but leaves the dialog
  // open.
  ASSERT_EQ(dlg->m_Table.m_nRow, 6);
  EXPECT_DOUBLE_EQ(dlg->m_Table.m_aRowHeight.first(), 8);
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_ROW_HEIGHT), "12");
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_ROWS), "7");
  QTest::mouseClick(ChildOf<QPushButton>(dlg.get(), CDlgTableTitle::IDC_SAVE), Qt::LeftButton);
  EXPECT_EQ(dlg->m_Table.m_nRow, 7);
  // The table already exists from the first save. Growing it from 6 to 7 rows must not give its
  // first row the newly typed 12.
  EXPECT_DOUBLE_EQ(dlg->m_Table.m_aRowHeight.first(), 8);
  EXPECT_EQ(dlg->m_Table.GetSize(), 7);
}

TEST_F(TableTitle, OkWaitsForWholeNumbers) {
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_COLS), "abc");
  QTest::mouseClick(ChildOf<QPushButton>(dlg.get(), 1), Qt::LeftButton);
  EXPECT_TRUE(dlg->isVisible());
  // The refused OK has written nothing, so the column count is still the 0 of a table that was
  // never filled.
  EXPECT_EQ(dlg->m_Table.m_nCol, 0);
  ASSERT_FALSE(rec.messages.empty());
  EXPECT_EQ(rec.messages.back().text, "请输入一个整数。");
}

TEST(SetupRowCol, TitleSpinAndValue) {
  quortest::WidgetApp();
  plat::UiRecorder rec;
  plat::ScopedUiHost host(&rec);
  // Mode 1 is the column width. Modes 0 and 2 must both show the row-height title.
  for (int mode : {0, 1, 2}) {
    CDlgSetupRowCol dlg;
    dlg.setAttribute(Qt::WA_DontShowOnScreen);
    dlg.m_nMode = mode;
    dlg.m_nValue = 2;
    dlg.m_sLabel = mode == 1 ? "输入列宽:" : "输入行高:";
    dlg.show();
    quortest::Settle();
    const std::string want = mode == 1 ? "设置列宽" : "设置行高";
    EXPECT_EQ(dlg.windowTitle().toStdString(), want);
    QLineEdit* e = EditOf(&dlg, CDlgSetupRowCol::IDC_VALUE);
    EXPECT_EQ(e->text().toStdString(), "2");
    // One step takes 2 down to 1, and the other three must change nothing.
    Spin(&dlg, CDlgSetupRowCol::IDC_SPIN, false, 4);
    EXPECT_EQ(e->text().toStdString(), "1");
    TypeInto(e, "35");
    QTest::mouseClick(ChildOf<QPushButton>(&dlg, 1), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nValue, 35);
  }
}

// ---------------------------------------------------------------- Excel import

class ExcelImport : public ::testing::Test {
 protected:
  // Gives each import test a clean start, since the office application and the settings file are
  // shared by the whole process and outlast a single test.
  void SetUp() override {
    quortest::WidgetApp();
    plat::office::SetShowMode(plat::office::ShowMode::Never);
    // No Excel left running by another test, and no placement it stored.
    plat::office::Application::GetActive().Quit();
    // remove() only returns false when the file is not there, so a first run passes too.
    std::filesystem::remove(FrameGlobeInfo()->GetSettFile());
  }
  void TearDown() override {
    // A test may end with the import window still open. It is looked up by its key, because a
    // pointer kept by the test could already be dead.
    if (CRegWnd* w = STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey))
      w->DestroyWindow();
    // The No answers must be queued before the frames are closed, in case closing one asks a
    // question.
    rec.messageAnswers.assign(8, plat::IDNO);
    for (CFrameTable* f : frames) f->close();
    quortest::Settle(10);
    plat::office::Application::GetActive().Quit();
  }
  // Creates a table frame under the given name, which is also the key that Open() takes to aim an
  // import at it. The check is an EXPECT because ASSERT cannot be used in a function that returns
  // a value, so callers test the result for null themselves.
  CFrameTable* Frame(const std::string& name) {
    CFrameTable* f = nullptr;
    CFrameTable::CreateFrame(f, nullptr, name);
    EXPECT_NE(f, nullptr);
    if (f) {
      f->setAttribute(Qt::WA_DontShowOnScreen);
      frames.push_back(f);
    }
    quortest::Settle(10);
    return f;
  }
  // Goes through the registered function, as a command would, and then looks up the window it
  // made. The key need not belong to an existing frame.
  CDlgTableExcelImport* Open(const std::string& frameKey) {
    STDGlobeInfo()->RunFunction("QR_TABLE_EXCEL_IMPORT", frameKey);
    quortest::Settle();
    return Dialog();
  }
  // dynamic_cast turns a null pointer into null, so the result is null both when no window is
  // registered and when the registered one is of another class.
  static CDlgTableExcelImport* Dialog() {
    return dynamic_cast<CDlgTableExcelImport*>(
        STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey));
  }
  // A workbook as another program writes it: values in A1:C3, B2:C3 selected.
  std::string Workbook() {
    const std::string path = quortest::FreshDir("excel_import") + "/book.xlsx";
    std::string out;
    const int rc = quortest::RunPython(
        "import openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = '数据'\n"
        "rows = [['名称', '长度', '宽度'], ['梁', 12.5, 3], ['柱', 4, 'x']]\n"
        "for r in rows: ws.append(r)\n"
        "ws.sheet_view.selection[0].activeCell = 'B2'\n"
        "ws.sheet_view.selection[0].sqref = 'B2:C3'\n"
        "wb.save('" +
            path + "')\n",
        out);
    // The output of the script is shown on failure, so a Python without openpyxl is reported here
    // and not as a puzzling import error later.
    EXPECT_EQ(rc, 0) << out;
    return path;
  }
  // Row and column count from 0 within the table: for the whole sheet, (0, 1) is B1.
  static std::string Cell(const CTableParam& t, int r, int c) { return t.GetItem(r, c).m_sText; }
  plat::UiRecorder rec;
  plat::ScopedUiHost host{&rec};
  std::vector<CFrameTable*> frames;
};

TEST_F(ExcelImport, WholeSheetOfAWorkbookMadeByOpenpyxlBecomesATab) {
  const std::string book = Workbook();
  CFrameTable* frame = Frame("导入表");
  ASSERT_NE(frame, nullptr);
  // The frame may start with tabs of its own, so the tests compare with this count. It is also the
  // index of the first tab added later.
  const int tabs = frame->GetViewCount();
  CDlgTableExcelImport* dlg = Open("导入表");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->m_sFrameKey, "导入表");
  // At the right edge of the free screen area, 30 pixels in.
  const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
  EXPECT_EQ(dlg->x() + dlg->width(), area.x() + area.width() - 30);

  // The import destroys the window, after which dlg dangles. A QPointer becomes null at that
  // moment and can still be asked.
  QPointer<CDlgTableExcelImport> window(dlg);
  rec.fileDialogAnswers.push_back({true, {book}});
  QTest::mouseClick(dlg->m_btnSheet, Qt::LeftButton);
  quortest::Settle();
  ASSERT_EQ(rec.fileDialogs.size(), 1u);
  EXPECT_EQ(rec.fileDialogs[0].filter, CDlgTableExcelImport::kWorkbookFilter);
  // The import sits in a new tab of the frame, and the window is gone.
  ASSERT_EQ(frame->GetViewCount(), tabs + 1);
  EXPECT_EQ(frame->m_wndTabCtrl->GetItemText(tabs), "Excel导入");
  CViewTable* view = frame->GetActiveTableView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_nTableSource, 1);
  EXPECT_EQ(view->m_Table.m_nRow, 3);
  EXPECT_EQ(view->m_Table.m_nCol, 3);
  EXPECT_EQ(Cell(view->m_Table, 0, 0), "名称");
  EXPECT_EQ(Cell(view->m_Table, 1, 1), "12.5");
  EXPECT_EQ(Cell(view->m_Table, 2, 2), "x");
  // Read back from the view itself, which shows that the values reached the grid and not only
  // m_Table.
  CTableParam shown;
  view->UpdateDataFromView(shown);
  EXPECT_EQ(Cell(shown, 2, 0), "柱");
  EXPECT_EQ(view->m_LinkExcel.m_nSheet, 1);
  // The two paths may be spelled differently and still name the same file, so they are not
  // compared as strings.
  EXPECT_TRUE(plat::office::SamePath(view->m_LinkExcel.m_sPath, book));
  // -1 marks a link to the whole sheet. The import of a selection below stores real row numbers
  // instead.
  EXPECT_EQ(view->m_LinkExcel.m_nRow1, -1);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(Dialog(), nullptr);

  // A new import of the selection: the workbook is still open, so no chooser.
  dlg = Open("导入表");
  ASSERT_NE(dlg, nullptr);
  QTest::mouseClick(dlg->m_btnSelection, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(rec.fileDialogs.size(), 1u);
  ASSERT_EQ(frame->GetViewCount(), tabs + 2);
  view = frame->GetActiveTableView();
  EXPECT_EQ(view->m_Table.m_nRow, 2);
  EXPECT_EQ(view->m_Table.m_nCol, 2);
  // The table now starts at B2, so (0, 0) is 12.5 and (1, 1) is C3, the "x".
  EXPECT_EQ(Cell(view->m_Table, 0, 0), "12.5");
  EXPECT_EQ(Cell(view->m_Table, 1, 1), "x");
  // The link counts rows and columns from 1 as the sheet does, so B2:C3 gives rows 2 to 3 and
  // columns 2 to 3.
  EXPECT_EQ(view->m_LinkExcel.m_nRow1, 2);
  EXPECT_EQ(view->m_LinkExcel.m_nRow2, 3);
  EXPECT_EQ(view->m_LinkExcel.m_nCol1, 2);
  EXPECT_EQ(view->m_LinkExcel.m_nCol2, 3);
}

TEST_F(ExcelImport, NothingReadLeavesTheFrameWithoutAnEmptyTab) {
  CFrameTable* frame = Frame("空导入");
  ASSERT_NE(frame, nullptr);
  const int tabs = frame->GetViewCount();
  CDlgTableExcelImport* dlg = Open("空导入");
  ASSERT_NE(dlg, nullptr);
  // The user cancels the chooser, so there is no workbook to read. The window must stay open for
  // another try, which the second half of the test makes with the same dlg.
  rec.fileDialogAnswers.push_back({false, {}});
  QTest::mouseClick(dlg->m_btnSheet, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(frame->GetViewCount(), tabs);
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, CDlgTableExcelImport::kNoWorkbook);
  EXPECT_EQ(Dialog(), dlg);
  // A file that is no workbook: refused, and still no tab.
  const std::string bad = quortest::FreshDir("excel_bad") + "/bad.xlsx";
  quortest::WriteFile(bad, "not a workbook");
  rec.fileDialogAnswers.push_back({true, {bad}});
  QTest::mouseClick(dlg->m_btnSelection, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(frame->GetViewCount(), tabs);
  EXPECT_TRUE(dlg->isVisible());
}

// No frame has this key. The sheet is still read, and since there is nowhere to put it, the data
// stays in the window's own table.
TEST_F(ExcelImport, WithoutItsFrameTheWindowStays) {
  const std::string book = Workbook();
  CDlgTableExcelImport* dlg = Open("没有这个表");
  ASSERT_NE(dlg, nullptr);
  rec.fileDialogAnswers.push_back({true, {book}});
  QTest::mouseClick(dlg->m_btnSheet, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(Dialog(), dlg);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(Cell(dlg->m_Table, 0, 1), "长度");
}

TEST_F(ExcelImport, ANewImportReplacesTheOpenWindowAndCancelCloses) {
  CDlgTableExcelImport* first = Open("A");
  ASSERT_NE(first, nullptr);
  // Opening the second window destroys the first, so from then on only this guarded pointer may be
  // looked at.
  QPointer<CDlgTableExcelImport> gone(first);
  CDlgTableExcelImport* second = Open("B");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(second->m_sFrameKey, "B");
  QTest::mouseClick(second->m_btnCancel, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
