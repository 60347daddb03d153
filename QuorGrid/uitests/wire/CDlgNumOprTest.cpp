// The fill dialog as a person meets it: a drag of the fill handle writes the copy and
// opens the dialog; its part buttons and steps rewrite the cells; Cancel puts them back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "QuorGrid/grid/CGridFill.h"
#include "QuorGrid/ui/CDlgNumOpr.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"

namespace {

// The offscreen platform has no system drag loop: the drag the grid starts is delivered
// to its own viewport as Qt drag events at the target point.
class FillDragGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  int DoDragDrop(const ClipFormats& data, int) override {
    std::unique_ptr<QMimeData> mime(ToMimeData(data));
    QWidget* vp = viewport();
    const Qt::DropActions acts = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(target, acts, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(target, acts, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QDropEvent drop(target, acts, mime.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(vp, &drop);
    return drop.isAccepted() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  QPoint target;
};

class FillDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    grid = std::make_unique<FillDragGrid>(10, 4, 1, 1);
    for (int r = 0; r < 10; ++r) grid->SetRowHeight(r, 22);
    for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, c == 0 ? 30 : 90);
    grid->EnableDragAndDrop(true);
    grid->resize(420, 300);
    grid->SetItemText(1, 1, "A12");
    for (int r = 2; r < 6; ++r) grid->SetItemText(r, 1, "x" + std::to_string(r));
    grid->show();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    quortest::Settle(30);
  }

  QRect Rect(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(grid->GetCellRect(r, c, &rect));
    return rect;
  }
  // Selects the cell by a click, then drags its fill handle onto the target cell.
  void DragFillHandle(int r, int c, int toRow, int toCol) {
    QWidget* vp = grid->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, Rect(r, c).center());
    quortest::Settle(20);
    const QPoint handle = Rect(r, c).bottomRight() - QPoint(1, 1);
    grid->target = Rect(toRow, toCol).center();
    // Hovering over the handle arms it (a move to where the pointer already is is none).
    QTest::mouseMove(vp, handle - QPoint(20, 8));
    QTest::mouseMove(vp, handle);
    QTest::mousePress(vp, Qt::LeftButton, {}, handle);
    QTest::mouseMove(vp, handle + QPoint(0, 12));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, handle + QPoint(0, 12));
    quortest::Settle(30);
  }
  std::vector<std::string> Column(int from, int to) const {
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r) out.push_back(grid->GetItemText(r, 1));
    return out;
  }
  // The preview column of the part button showing text (row 2).
  int PartColumn(CGridCtrl* preview, const std::string& text) const {
    for (int c = 1; c < preview->GetColumnCount(); ++c)
      if (const auto* b =
              dynamic_cast<const CGridBtnCellBase*>(preview->GetCell(CDlgNumOpr::ROW_PARTS, c)))
        if (b->GetDrawCtlBtnText(0) == text) return c;
    return -1;
  }
  // Expanded and active, as after a person's click on its expand button.
  void Expand(CDlgNumOpr* dlg) {
    QTest::mouseClick(dlg->GetButtonMax(), Qt::LeftButton);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    quortest::Settle(20);
  }
  // Types into the editor the preview opened for its focus cell, then Enter.
  void TypeIntoPreview(CGridCtrl* preview, Qt::Key first, const char* rest) {
    QTest::keyClick(preview, first);
    quortest::Settle(20);
    QWidget* editor = preview->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr) << "typing opens the preview cell's editor";
    if (*rest) QTest::keyClicks(editor, rest);
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(60);
  }
  void ClickPreview(CGridCtrl* preview, int r, int c) {
    QRect rect;
    ASSERT_TRUE(preview->GetCellRect(r, c, &rect));
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, rect.center());
    quortest::Settle(30);
  }

  std::unique_ptr<FillDragGrid> grid;
};

TEST_F(FillDialog, HandleDropCopiesAndOpensTheDialogCollapsedAtTheCorner) {
  DragFillHandle(1, 1, 4, 1);
  EXPECT_EQ(Column(1, 5), (std::vector<std::string>{"A12", "A12", "A12", "A12", "x5"}));
  CDlgNumOpr* dlg = grid->GetFillDialog();
  ASSERT_NE(dlg, nullptr) << "the drop opens the fill dialog";
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->IsExpanded());
  EXPECT_TRUE(dlg->GetButtonMax()->isVisible());
  EXPECT_FALSE(dlg->GetButtonMin()->isVisible());
  const QRect corner = Rect(4, 1);
  EXPECT_EQ(dlg->pos(), grid->viewport()->mapToGlobal(corner.bottomRight() + QPoint(1, 1)));
  const QSize collapsed = dlg->size();

  QTest::mouseClick(dlg->GetButtonMax(), Qt::LeftButton);
  quortest::Settle(20);
  EXPECT_TRUE(dlg->IsExpanded());
  EXPECT_TRUE(dlg->GetPreviewGrid()->isVisible());
  EXPECT_TRUE(dlg->GetButtonMin()->isVisible());
  EXPECT_GT(dlg->width(), collapsed.width() * 5);
  QTest::mouseClick(dlg->GetButtonMin(), Qt::LeftButton);
  quortest::Settle(20);
  EXPECT_EQ(dlg->size(), collapsed);

  // Close keeps the fill.
  QTest::mouseClick(dlg->GetButtonMax(), Qt::LeftButton);
  QTest::mouseClick(dlg->GetButtonClose(), Qt::LeftButton);
  quortest::Settle(30);
  EXPECT_EQ(grid->GetFillDialog(), nullptr);
  EXPECT_EQ(Column(1, 4), (std::vector<std::string>{"A12", "A12", "A12", "A12"}));
}

TEST_F(FillDialog, PartButtonsAndStepsRewriteAndCancelRestores) {
  grid->SetUndoEnabled(true);
  grid->ResetDo();
  DragFillHandle(1, 1, 4, 1);
  CDlgNumOpr* dlg = grid->GetFillDialog();
  ASSERT_NE(dlg, nullptr);
  Expand(dlg);
  CGridCtrl* preview = dlg->GetPreviewGrid();
  ASSERT_EQ(preview->GetRowCount(), 8);
  EXPECT_EQ(preview->GetItemText(CDlgNumOpr::ROW_TEXT, 1), "A12");
  EXPECT_NE(preview->GetItemText(CDlgNumOpr::ROW_LABEL, 1).find(" - "), std::string::npos);
  const int digits = PartColumn(preview, "12"), letters = PartColumn(preview, "A");
  ASSERT_GT(digits, 0);
  ASSERT_GT(letters, 0);

  // The part 12 counts: A13, A14, A15.
  ClickPreview(preview, CDlgNumOpr::ROW_PARTS, digits);
  EXPECT_EQ(Column(2, 4), (std::vector<std::string>{"A13", "A14", "A15"}));
  EXPECT_EQ(preview->GetItemText(CDlgNumOpr::ROW_FIRST, 1), "A13");
  EXPECT_EQ(preview->GetItemText(CDlgNumOpr::ROW_LAST, 1), "A15");

  // A step of 2 for it, typed into the step row.
  ClickPreview(preview, CDlgNumOpr::ROW_STEP, digits);
  TypeIntoPreview(preview, Qt::Key_2, "");
  EXPECT_EQ(Column(2, 4), (std::vector<std::string>{"A14", "A16", "A18"}));

  // Letters count too.
  ClickPreview(preview, CDlgNumOpr::ROW_PARTS, letters);
  EXPECT_EQ(Column(2, 4), (std::vector<std::string>{"B14", "C16", "D18"}));

  // Each rewrite is one undo step of the target grid.
  QTest::keyClick(grid.get(), Qt::Key_Z, Qt::ControlModifier);
  quortest::Settle(20);
  EXPECT_EQ(Column(2, 4), (std::vector<std::string>{"A14", "A16", "A18"}));

  // Cancel: the cells as they were at the drop, and the dialog goes.
  QTest::mouseClick(dlg->GetButtonCancel(), Qt::LeftButton);
  quortest::Settle(30);
  EXPECT_EQ(Column(1, 5), (std::vector<std::string>{"A12", "x2", "x3", "x4", "x5"}));
  EXPECT_EQ(grid->GetFillDialog(), nullptr);
}

TEST_F(FillDialog, EditedSourceTextFillsAtOnceReadOnlyCellsStayCancelRestoresTheDrop) {
  grid->SetItemState(3, 1, grid->GetItemState(3, 1) | GVS_READONLY);
  DragFillHandle(1, 1, 4, 1);
  EXPECT_EQ(Column(2, 4), (std::vector<std::string>{"A12", "x3", "A12"}))
      << "a read-only cell is never written";
  CDlgNumOpr* dlg = grid->GetFillDialog();
  ASSERT_NE(dlg, nullptr);
  Expand(dlg);
  CGridCtrl* preview = dlg->GetPreviewGrid();
  ClickPreview(preview, CDlgNumOpr::ROW_TEXT, 1);
  TypeIntoPreview(preview, Qt::Key_B, "7");
  EXPECT_EQ(grid->GetItemText(1, 1), "b7") << "the source cell takes the edited text";
  EXPECT_EQ(Column(2, 4), (std::vector<std::string>{"b7", "x3", "b7"}));
  ASSERT_GT(PartColumn(preview, "7"), 0) << "the preview is rebuilt from the new text";

  // Cancel after a source edit: everything as it was at the drop, the source too.
  QTest::mouseClick(dlg->GetButtonCancel(), Qt::LeftButton);
  quortest::Settle(30);
  EXPECT_EQ(grid->GetFillDialog(), nullptr);
  EXPECT_EQ(Column(1, 4), (std::vector<std::string>{"A12", "x2", "x3", "x4"}));
}

}  // namespace
