// The new-table dialog driven through its window: the default blank table, then a
// header template that grows downwards.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

#include "../../tests/SheetTestUtil.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorGLTestApp.h"
#include "Quorsheet/ui/CTableInitDlg.h"

namespace {

// Saves one header template into a fresh folder and opens the new-table dialog on that folder
// twice. The first dialog is confirmed as it opens, the second after the template is chosen and a
// row count typed. Both end in the same click on OK, sent through the window handle, after which
// the table is read from the dialog's m_Result.
void ClickOk(QDialog& dlg) {
  QPushButton* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  quortest::ActivateForInput(dlg.window());
  QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, ok->mapTo(&dlg, ok->rect().center()));
}

TEST(CTableInitDlgWindow, BlankAndHeaderTables) {
  quortest::GLApp();
  const std::string lib = quortest::FreshDir("sheetinitwin") + "/";
  CTableTitleParam v;
  // The cast assigns just the CTableParam part, so the name and m_nTitleData are set on their own
  // afterwards.
  static_cast<CTableParam&>(v) = sheettest::MakeTable(2, 5, 12, 25);
  v.m_sTitleName = "V";
  v.m_nTitleData = 1;
  ASSERT_EQ(CSheetFiles::SaveTemplate(v, lib), 1);
  {
    // The block destroys this dialog before the second one asks to become active.
    CTableInitDlg dlg(lib);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
    ClickOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_Result.m_nRow, 6);
    EXPECT_EQ(dlg.m_Result.m_nCol, 6);
  }
  CTableInitDlg dlg(lib);
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, quortest::kStateWaitMs));
  dlg.m_pName->setFocus();
  quortest::ActivateForInput(dlg.window());
  QTest::keyClick(dlg.windowHandle(), Qt::Key_Down);  // the template after the blank entry
  EXPECT_EQ(dlg.m_pName->currentText(), "V");
  EXPECT_FALSE(dlg.m_pCols->isEnabled());
  EXPECT_EQ(dlg.m_pCols->value(), 5);
  dlg.m_pRows->setFocus();
  // With the old number selected, the digits 1 and 0 replace it and give 10 instead of adding to
  // it.
  dlg.m_pRows->selectAll();
  quortest::ActivateForInput(dlg.window());
  QTest::keyClick(dlg.windowHandle(), '1');
  quortest::ActivateForInput(dlg.window());
  QTest::keyClick(dlg.windowHandle(), '0');
  quortest::ActivateForInput(dlg.window());
  QTest::keyClick(dlg.windowHandle(), Qt::Key_Tab);
  ClickOk(dlg);
  ASSERT_EQ(dlg.m_Result.m_nRow, 10);
  EXPECT_EQ(dlg.m_Result.m_nCol, 5);
  // Indexes count from 0: this is the last cell of the 2 x 5 template, its text kept although the
  // table now has 10 rows.
  EXPECT_EQ(dlg.m_Result.GetAt(1).GetAt(4).m_sText, "1,4");
}

}  // namespace
