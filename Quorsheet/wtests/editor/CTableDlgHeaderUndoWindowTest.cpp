// Inserting a header in the table editor is one step of its undo history: taken back
// by one Ctrl+Z through the top-level window, with the steps before it left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "Quorsheet/ui/CTableDlg.h"
#include "Quorsheet/ui/CTableInitDlg.h"
#include "UiRecorder.h"

namespace headerundo {

CTableParam HeaderUndoTable() {
  CTableParam t;
  t.m_nRow = 3;
  t.m_nCol = 3;
  t.m_aRowHeight.push_back(8.0);
  t.m_aColWidth.push_back(20.0);
  t.ReviseParam();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.GetItemPtr(i, j)->m_sText = std::to_string(i) + std::to_string(j);
  return t;
}

// Answers the new-table dialog once it is up and exposed (looked for again at each turn
// of the event loop until then): a blank table of 4 x 5, 12 mm by 30 mm.
void AnswerBlankTable() {
  QTimer::singleShot(0, [] {
    auto* d = dynamic_cast<CTableInitDlg*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || !d->windowHandle() || !d->windowHandle()->isExposed()) {
      AnswerBlankTable();
      return;
    }
    QWindow* w = d->windowHandle();
    auto type = [&](QSpinBox* box, const char* value) {
      box->setFocus();
      box->selectAll();
      for (const char* c = value; *c; ++c) QTest::keyClick(w, *c);
      QTest::keyClick(w, Qt::Key_Tab);
    };
    type(d->m_pRows, "4");
    type(d->m_pCols, "5");
    type(d->m_pRowHeight, "12");
    type(d->m_pColWidth, "30");
    QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(w, Qt::LeftButton, {}, ok->mapTo(d, ok->rect().center()));
  });
}

TEST(CTableDlgHeaderUndo, OneUndoTakesTheInsertedHeaderBackAndNothingElse) {
  quortest::GLApp();
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  auto* dlg = new CTableDlg;
  dlg->m_sFolder = quortest::FreshDir("sheetheaderundo") + "/";
  dlg->m_TableParam = HeaderUndoTable();
  dlg->InitDialog();
  dlg->ShowNormal();
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
  QWindow* w = dlg->windowHandle();
  CGridCtrl& grid = *dlg->Grid();
  const int r0 = grid.GetFixedRowCount(), c0 = grid.GetFixedColumnCount();
  auto at = [&](int row, int col) {
    QRect r;
    EXPECT_TRUE(grid.GetCellRect(row, col, &r));
    return grid.mapTo(dlg, r.center());
  };
  auto key = [&](Qt::Key k) {
    QTest::keyClick(w, k, Qt::ControlModifier);
    quortest::SettleRounds(2);
  };
  // A step before: the first two cells of the first row merged.
  QTest::mouseClick(w, Qt::LeftButton, {}, at(r0, c0));
  QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, at(r0, c0 + 1));
  quortest::SettleRounds();
  key(Qt::Key_M);
  ASSERT_EQ(dlg->TableFromView().m_aHorUnion.GetSize(), 1);

  AnswerBlankTable();
  key(Qt::Key_T);
  CTableParam t = dlg->TableFromView();
  ASSERT_EQ(t.m_nRow, 4);
  ASSERT_EQ(t.m_nCol, 5);
  EXPECT_EQ(t.m_aHorUnion.GetSize(), 0);
  quortest::SaveShot(dlg->grab(), "sheet_header_inserted");

  // One undo: the merged 3 x 3 table as it was, sizes and texts.
  key(Qt::Key_Z);
  t = dlg->TableFromView();
  quortest::SaveShot(dlg->grab(), "sheet_header_undone");
  ASSERT_EQ(t.m_nRow, 3);
  ASSERT_EQ(t.m_nCol, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(t.m_aRowHeight[i], 8.0, 0.2) << i;
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(t.m_aColWidth[j], 20.0, 0.2) << j;
  ASSERT_EQ(t.m_aHorUnion.GetSize(), 1);
  EXPECT_EQ(t.m_aHorUnion[0], sUnion(0, 0, 1));
  EXPECT_EQ(t.GetAt(2).GetAt(2).m_sText, "22");
  EXPECT_EQ(grid.GetRowCount() - r0, 3) << "the grid shows no other rows";
  EXPECT_EQ(grid.GetColumnCount() - c0, 3);
  // The next undo takes the merge back.
  key(Qt::Key_Z);
  t = dlg->TableFromView();
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.m_aHorUnion.GetSize(), 0);
  EXPECT_EQ(t.GetAt(0).GetAt(1).m_sText, "01");
  dlg->DestroyWindow();
  quortest::SettleRounds();
}

}  // namespace headerundo
