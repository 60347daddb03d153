// The size dialog through its window: the down arrow stops at 1, a typed 0 is returned,
// the column mode shows its own caption; the editor applies the size to its selection.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorTestUtil.h"
#include "QuorWait.h"
#include "Quorsheet/ui/CSetupRowColDlg.h"
#include "Quorsheet/ui/CTableDlg.h"

namespace {

// Three parts share no state: a shown row-height dialog driven by keys, a column dialog that is
// built but never shown, and a real editor whose Ctrl+R opens the dialog as a modal one.
TEST(CSetupRowColDlgWindow, ArrowsKeepOneTypedZeroStaysAndTheEditorAppliesIt) {
  quortest::GLApp();
  {
    CSetupRowColDlg dlg(0, 1);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, quortest::kStateWaitMs));
    dlg.m_pValue->setFocus();
    quortest::ActivateForInput(dlg.window());
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(dlg.Value(), 1);
    // The old 1 is selected so that the typed 0 replaces it rather than joining it as a second
    // digit.
    dlg.m_pValue->selectAll();
    quortest::ActivateForInput(dlg.window());
    QTest::keyClick(dlg.windowHandle(), '0');
    quortest::ActivateForInput(dlg.window());
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Value(), 0);
    EXPECT_EQ(dlg.windowTitle(), "设置行高");
  }
  CSetupRowColDlg cols(1, 20);
  EXPECT_EQ(cols.windowTitle(), "设置列宽");
  EXPECT_EQ(cols.m_pLabel->text(), "输入列宽:");

  auto* editor = new CTableDlg;
  editor->m_sFolder = quortest::FreshDir("sheetsize") + "/";
  CTableParam t;
  t.m_nRow = 3;
  t.m_nCol = 2;
  // One height stands for three rows, yet three heights are expected back at the end, so the other
  // two must be filled in on the way.
  t.m_aRowHeight.push_back(8);
  t.m_aColWidth.push_back(20);
  t.ReviseParam();
  editor->m_TableParam = t;
  editor->InitDialog();
  editor->ShowNormal();
  editor->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor, quortest::kStateWaitMs));
  CGridCtrl& g = *editor->Grid();
  // Grid indices count the fixed header lines, so this is table rows 1 and 2 in column 0. Row 0
  // stays outside as the control.
  g.SetSelectedRange(g.GetFixedRowCount() + 1, g.GetFixedColumnCount(), g.GetFixedRowCount() + 2, g.GetFixedColumnCount());
  // The dialog opened by the key gets 12 typed and Enter.
  quortest::WhenModalShown<QDialog>([](QDialog* d) {
    ASSERT_EQ(d->objectName().toStdString(), "CSetupRowColDlg");
    d->findChild<QSpinBox*>()->selectAll();
    quortest::ActivateForInput(d->window());
    QTest::keyClick(d->windowHandle(), '1');
    quortest::ActivateForInput(d->window());
    QTest::keyClick(d->windowHandle(), '2');
    quortest::ActivateForInput(d->window());
    QTest::keyClick(d->windowHandle(), Qt::Key_Return);
  });
  quortest::ActivateForInput(editor->window());
  // The modal dialog is answered inside this call, which is why its handler had to be registered
  // first.
  QTest::keyClick(editor->windowHandle(), Qt::Key_R, Qt::ControlModifier);
  CTableParam back = editor->TableFromView();
  ASSERT_EQ(back.m_aRowHeight.size(), 3u);
  // The typed 12 replaces the height of rows 1 and 2, while the unselected row 0 keeps its 8.
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[0], 8);
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[1], 12);
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[2], 12);
  editor->DestroyWindow();
  quortest::SettleRounds();
}

}  // namespace
