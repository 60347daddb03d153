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

#include <memory>
#include <string>

#include "../../../platform/office/tests/core/OfficePeer.h"
#include "QuorFrame/ui/CDlgSetupRowCol.h"
#include "QuorFrame/ui/CDlgTableExcelImport.h"
#include "QuorFrame/ui/CDlgTableTitle.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/OfficeCommon.h"
#include "platform/OfficeExcel.h"
#include "../../src/ui/tabledlg/SpinButtons.h"

namespace {

QLineEdit* EditOf(QWidget* dlg, int id) {
  for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
    if (CResizingDialog::GetDlgCtrlID(e) == id) return e;
  return nullptr;
}

template <class W>
W* ChildOf(QWidget* dlg, int id) {
  for (W* w : dlg->findChildren<W*>())
    if (CResizingDialog::GetDlgCtrlID(w) == id) return w;
  return nullptr;
}

void Spin(QWidget* dlg, int id, bool up, int times = 1) {
  auto* spin = ChildOf<tabledlg::SpinButtons>(dlg, id);
  ASSERT_NE(spin, nullptr) << id;
  for (int i = 0; i < times; ++i) QTest::mouseClick(up ? spin->Up() : spin->Down(), Qt::LeftButton);
}

void TypeInto(QLineEdit* e, const char* text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, QString::fromUtf8(text));
}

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
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_ROWS), "3");
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_COL_WIDTH), "25");
  QTest::mouseClick(ChildOf<QPushButton>(dlg.get(), 1), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  const CTableTitleParam& t = dlg->m_Table;
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.m_nCol, 6);
  ASSERT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t[0].GetSize(), 6);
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
    EditOf(dlg.get(), CDlgTableTitle::IDC_NAME)->setFocus();
    quortest::Settle();
    EXPECT_EQ(Field(c.id), "1") << c.id;
  }
  // The spins step by one and stop at 1.
  Spin(dlg.get(), CDlgTableTitle::IDC_SPIN_ROWS, true, 2);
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
  ASSERT_EQ(dlg->m_Table.m_nRow, 6);
  EXPECT_DOUBLE_EQ(dlg->m_Table.m_aRowHeight.first(), 8);
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_ROW_HEIGHT), "12");
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_ROWS), "7");
  QTest::mouseClick(ChildOf<QPushButton>(dlg.get(), CDlgTableTitle::IDC_SAVE), Qt::LeftButton);
  EXPECT_EQ(dlg->m_Table.m_nRow, 7);
  EXPECT_DOUBLE_EQ(dlg->m_Table.m_aRowHeight.first(), 8);
  EXPECT_EQ(dlg->m_Table.GetSize(), 7);
}

TEST_F(TableTitle, OkWaitsForWholeNumbers) {
  TypeInto(EditOf(dlg.get(), CDlgTableTitle::IDC_COLS), "abc");
  QTest::mouseClick(ChildOf<QPushButton>(dlg.get(), 1), Qt::LeftButton);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->m_Table.m_nCol, 0);
  ASSERT_FALSE(rec.messages.empty());
  EXPECT_EQ(rec.messages.back().text, "请输入一个整数。");
}

TEST(SetupRowCol, TitleSpinAndValue) {
  quortest::WidgetApp();
  plat::UiRecorder rec;
  plat::ScopedUiHost host(&rec);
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
    Spin(&dlg, CDlgSetupRowCol::IDC_SPIN, false, 4);
    EXPECT_EQ(e->text().toStdString(), "1");
    TypeInto(e, "35");
    QTest::mouseClick(ChildOf<QPushButton>(&dlg, 1), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nValue, 35);
  }
}

// ---------------------------------------------------------------- Excel import

int g_handOvers = 0;
CTableParam g_handedTable;
CLinkExcelInfo g_handedLink;
std::string g_handedKey;

// Stands in for the table frame's side of the hand-over.
void RecordHandOver() {
  ++g_handOvers;
  auto* dlg = dynamic_cast<CDlgTableExcelImport*>(STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey));
  if (!dlg) return;
  g_handedTable = dlg->m_Table;
  g_handedLink = dlg->m_LinkExcel;
  g_handedKey = dlg->m_sFrameKey;
}

class ExcelImport : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    plat::office::SetShowMode(plat::office::ShowMode::Never);
    // No Excel left running by another test.
    plat::office::Application::GetActive().Quit();
    STDGlobeInfo()->AddFunction(CDlgTableExcelImport::kHandOver, &RecordHandOver, 0);
    g_handOvers = 0;
    g_handedTable = CTableParam();
    g_handedLink.Reset();
  }
  void TearDown() override {
    if (CRegWnd* w = STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey)) w->DestroyWindow();
    quortest::Settle();
    plat::office::Application::GetActive().Quit();
  }
  CDlgTableExcelImport* Open(const char* frameKey) {
    STDGlobeInfo()->RunFunction("QR_TABLE_EXCEL_IMPORT", frameKey);
    quortest::Settle();
    return dynamic_cast<CDlgTableExcelImport*>(STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey));
  }
  // A workbook as another program writes it: values in A1:C3, B2:C3 selected.
  std::string Workbook() {
    const std::string path = quortest::FreshDir("excel_import") + "/book.xlsx";
    std::string out;
    const int rc = officetest::RunPython(
        "import openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = '数据'\n"
        "rows = [['名称', '长度', '宽度'], ['梁', 12.5, 3], ['柱', 4, 'x']]\n"
        "for r in rows: ws.append(r)\n"
        "ws.sheet_view.selection[0].activeCell = 'B2'\n"
        "ws.sheet_view.selection[0].sqref = 'B2:C3'\n"
        "wb.save('" + path + "')\n",
        out);
    EXPECT_EQ(rc, 0) << out;
    return path;
  }
  static std::string Cell(const CTableParam& t, int r, int c) { return t.GetItem(r, c).m_sText; }
  plat::UiRecorder rec;
  plat::ScopedUiHost host{&rec};
};

TEST_F(ExcelImport, WholeSheetAndSelectionOfAWorkbookMadeByOpenpyxl) {
  const std::string book = Workbook();
  CDlgTableExcelImport* dlg = Open("表1");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->m_sFrameKey, "表1");
  // At the right edge of the free screen area, 30 pixels in.
  const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
  EXPECT_EQ(dlg->x() + dlg->width(), area.x() + area.width() - 30);

  rec.fileDialogAnswers.push_back({true, {book}});
  QTest::mouseClick(dlg->m_btnSheet, Qt::LeftButton);
  quortest::Settle();
  ASSERT_EQ(g_handOvers, 1);
  EXPECT_EQ(g_handedKey, "表1");
  ASSERT_EQ(rec.fileDialogs.size(), 1u);
  EXPECT_EQ(rec.fileDialogs[0].filter, CDlgTableExcelImport::kWorkbookFilter);
  EXPECT_EQ(g_handedTable.m_nRow, 3);
  EXPECT_EQ(g_handedTable.m_nCol, 3);
  EXPECT_EQ(Cell(g_handedTable, 0, 0), "名称");
  EXPECT_EQ(Cell(g_handedTable, 1, 1), "12.5");
  EXPECT_EQ(Cell(g_handedTable, 2, 2), "x");
  EXPECT_EQ(g_handedLink.m_nSheet, 1);
  EXPECT_TRUE(plat::office::SamePath(g_handedLink.m_sPath, book));
  EXPECT_EQ(g_handedLink.m_nRow1, -1);

  // The workbook stays open in the suite's Excel: the selection needs no chooser.
  QTest::mouseClick(dlg->m_btnSelection, Qt::LeftButton);
  quortest::Settle();
  ASSERT_EQ(g_handOvers, 2);
  EXPECT_EQ(rec.fileDialogs.size(), 1u);
  EXPECT_EQ(g_handedTable.m_nRow, 2);
  EXPECT_EQ(g_handedTable.m_nCol, 2);
  EXPECT_EQ(Cell(g_handedTable, 0, 0), "12.5");
  EXPECT_EQ(Cell(g_handedTable, 1, 1), "x");
  EXPECT_EQ(g_handedLink.m_nRow1, 2);
  EXPECT_EQ(g_handedLink.m_nRow2, 3);
  EXPECT_EQ(g_handedLink.m_nCol1, 2);
  EXPECT_EQ(g_handedLink.m_nCol2, 3);
}

TEST_F(ExcelImport, NothingReadIsNotHandedOver) {
  CDlgTableExcelImport* dlg = Open("表2");
  ASSERT_NE(dlg, nullptr);
  // A table from before: it must not reach the frame again.
  dlg->m_Table.GetItemPtr(0, 0)->m_sText = "旧";
  rec.fileDialogAnswers.push_back({false, {}});
  QTest::mouseClick(dlg->m_btnSheet, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(g_handOvers, 0);
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, CDlgTableExcelImport::kNoWorkbook);
  // A file that is no workbook: refused, and still nothing handed over.
  const std::string bad = quortest::FreshDir("excel_bad") + "/bad.xlsx";
  quortest::WriteFile(bad, "not a workbook");
  rec.fileDialogAnswers.push_back({true, {bad}});
  QTest::mouseClick(dlg->m_btnSelection, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(g_handOvers, 0);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->m_Table.GetItem(0, 0).m_sText, "旧");
}

TEST_F(ExcelImport, ANewImportReplacesTheOpenWindowAndCancelCloses) {
  CDlgTableExcelImport* first = Open("A");
  ASSERT_NE(first, nullptr);
  QPointer<CDlgTableExcelImport> gone(first);
  CDlgTableExcelImport* second = Open("B");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(second->m_sFrameKey, "B");
  QTest::mouseClick(second->m_btnCancel, Qt::LeftButton);
  quortest::Settle();
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey), nullptr);
}

}  // namespace
