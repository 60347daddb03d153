// The import window driven through its top-level window: a workbook typed, a worksheet
// chosen, a range typed and the import button clicked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "Quorsheet/ui/CDlgExcelImport.h"
#include "UiRecorder.h"
#include "cadhost/CadHost.h"

namespace {

// Typed on the window's keyboard, as a person types (ASCII).
void Type(QWindow* w, const std::string& text) {
  quortest::ActivateForInput(w);
  for (char c : text) QTest::keyClick(w, c);
}

TEST(CDlgExcelImportWindow, ARangeOfTheChosenSheetIsImportedWithItsLink) {
  quortest::GLApp();
  const std::string dir = quortest::FreshDir("sheetimportwin");
  const std::string book = dir + "/two.xlsx";
  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, openpyxl\nwb = openpyxl.Workbook()\nwb.active.title = 'One'\n"
                                "ws = wb.create_sheet('Two')\nws['B1'] = 'b1'\nws['C1'] = 'c1'\nws['B2'] = 'b2'\n"
                                "ws['C2'] = 'c2'\nws['D4'] = 'far'\nwb.save(sys.argv[1])\n",
                                {book}, out),
            0)
      << out;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  // With a document open, the import sends its command; nobody here runs it.
  struct ClearInput {
    ~ClearInput() { cadhost::Host::Current().Input().Clear(); }
  } clearInput;
  auto* dlg = new CDlgExcelImport;
  dlg->ShowNormal();
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  QWindow* w = dlg->windowHandle();
  quortest::WindowClick(dlg->m_pFile, Qt::LeftButton);
  ASSERT_TRUE(dlg->m_pFile->hasFocus());
  Type(w, book);
  QTest::keyClick(w, Qt::Key_Tab);  // leaving the name reads the worksheets
  quortest::SettleRounds(2);
  ASSERT_EQ(dlg->m_pSheet->count(), 2);
  // Past the browse button, Tab reaches the worksheets.
  QTest::keyClick(w, Qt::Key_Tab);
  ASSERT_TRUE(dlg->m_pSheet->hasFocus());
  QTest::keyClick(w, Qt::Key_Down);
  EXPECT_EQ(dlg->m_pSheet->currentText(), "Two");
  quortest::WindowClick(dlg->m_pRange, Qt::LeftButton);
  ASSERT_TRUE(dlg->m_pRange->hasFocus());
  Type(w, "B1:C2");
  const QPoint at = dlg->m_pImportRange->mapTo(dlg, dlg->m_pImportRange->rect().center());
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
  quortest::SettleRounds(2);
  ASSERT_EQ(dlg->m_TableParam.m_nRow, 2);
  ASSERT_EQ(dlg->m_TableParam.m_nCol, 2);
  EXPECT_EQ(dlg->m_TableParam.GetAt(1).GetAt(1).m_sText, "c2");
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nSheet, 2);
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nRow1, 1);
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nCol2, 3);
  EXPECT_TRUE(ui.messages.empty());
  dlg->DestroyWindow();
  quortest::SettleRounds();
}

}  // namespace
