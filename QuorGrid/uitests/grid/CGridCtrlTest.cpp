/*
 * Checks that a grid reports to its parent through CGridOwner and obeys the answer, and that a
 * font set on the window decides the size of the default cells.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"

namespace {

class OwnerWidget : public QWidget, public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    last = n;
    // -1 refuses the start of an edit; other notifications get 0.
    return n.hdr.code == LVN_BEGINLABELEDITW ? -1 : 0;
  }
  GV_NOTIFY last;
};

TEST(GridCtrl, IsAModelWhoseParentHearsNotifications) {
  quortest::WidgetApp();
  OwnerWidget owner;
  // Not deleted here: as a child widget the grid is destroyed with its owner.
  auto* grid = new CGridCtrl(4, 3, 1, 1, &owner);
  grid->SetDlgCtrlID(7);
  EXPECT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(grid->SendMessageToParent(2, 1, LVN_BEGINLABELEDITW), -1);
  EXPECT_EQ(owner.last.hdr.idFrom, 7);
  EXPECT_EQ(owner.last.hdr.hwndFrom, static_cast<CGridModel*>(grid));
  EXPECT_EQ(owner.last.iRow, 2);
  // The veto reaches the edit checks.
  grid->SetItemText(2, 1, "a");
  EXPECT_FALSE(grid->ValidateAndModifyCellContents(2, 1, "b"));
  EXPECT_EQ(grid->GetItemText(2, 1), "a");
}

TEST(GridCtrl, WindowFontSizesTheDefaultCells) {
  quortest::WidgetApp();
  CGridCtrl grid(2, 2);
  QFont font("DejaVu Sans");
  font.setPixelSize(20);
  grid.SetFont(font);
  const QFontMetrics fm(*grid.GetDefaultCell(false, false)->GetFontObject());
  EXPECT_EQ(grid.GetDefCellHeight(), fm.size(0, " XXXXXXXXXXXX ").height() * 3 / 2);
  EXPECT_EQ(grid.GetDefCellWidth(), fm.size(0, " XXXXXXXXXXXX ").width());
  EXPECT_GT(grid.GetDefCellWidth(), 40);
  // A negative lfHeight gives the character height in pixels, so 20 pixels become -20.
  EXPECT_EQ(grid.GetItemFont(1, 1)->lfHeight, -20);
}

}  // namespace
