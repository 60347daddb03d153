// The tree cell with buttons in a real grid window: its box folds the branch, its
// buttons are drawn on the indented part and run through the owner's button function.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <memory>

#include "QuorGrid/grid/cells/CGridTreeBtnCell.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorWidgetTest.h"

namespace {

// The registry takes a plain function pointer, which can carry no test state, so the runs are
// collected in a global that the test clears before its first click.
std::vector<std::string> g_treeRuns;
void TreeOwnerButtons() { g_treeRuns.push_back(STDGlobeInfo()->GetParameter(0)); }

TEST(GridTreeBtnCell, MadeByClassNameAsTheOtherCells) {
  std::unique_ptr<plat::CObject> obj(plat::CRuntimeClass::CreateObject("CGridTreeBtnCell"));
  ASSERT_NE(dynamic_cast<CGridTreeBtnCell*>(obj.get()), nullptr);
  EXPECT_TRUE(
      PLAT_RUNTIME_CLASS(CGridTreeBtnCell)->IsDerivedFrom(PLAT_RUNTIME_CLASS(CGridTreeCellBase)));
}

TEST(GridTreeBtnCell, BoxFoldsButtonsRunTheOwnersFunction) {
  quortest::WidgetApp();
  auto grid = std::make_unique<CGridCtrl>(6, 3, 1, 1);
  grid->SetDefCellHeight(24);
  for (int r = 0; r < 6; ++r) grid->SetRowHeight(r, 24);
  for (int c = 0; c < 3; ++c) grid->SetColumnWidth(c, c == 0 ? 30 : 200);
  grid->resize(460, 220);
  grid->show();
  CTreeColumn tree;
  CBtnDataBase data;
  data.SetGrid(grid.get());
  // One level for each of the rows 1 to 4: the two 0x82 rows are the children of row 1, and the
  // last 0x81 row is its sibling.
  const uint8_t levels[] = {0x81, 0x82, 0x82, 0x81};
  ASSERT_TRUE(tree.TreeSetup(grid.get(), 1, 4, 1, levels, true, false,
                             PLAT_RUNTIME_CLASS(CGridTreeBtnCell)));
  // Null here would mean that the tree setup put another cell class into the column.
  auto* cell = dynamic_cast<CGridTreeBtnCell*>(grid->GetCell(1, 1));
  ASSERT_NE(cell, nullptr);
  cell->SetBtnDataBase(&data);
  ASSERT_TRUE(cell->SetupBtns(0, DFC_BUTTON, DFCS_BUTTONPUSH, CGridBtnCellBase::CTL_ALIGN_RIGHT, 40,
                              0, "Go"));
  // This command is what the owner's function later reads as parameter 0.
  cell->BtnPart().m_aryButtons = {"TREE_CMD"};
  grid->SetItemText(1, 1, "node");
  // The caption "Go" belongs to the button and does not show up in the cell's text.
  EXPECT_EQ(grid->GetItemText(1, 1), "node");
  grid->viewport()->repaint();
  quortest::Settle(30);

  QRect rect;
  ASSERT_TRUE(grid->GetCellRect(1, 1, &rect));
  // The button's raised face fills the right 40 pixels of the cell.
  const QImage img = grid->viewport()->grab().toImage();
  int face = 0;
  // One line of 33 pixels is sampled near the top of the button; asking for more than 20 leaves
  // room for pixels of another colour.
  for (int x = rect.right() - 36; x <= rect.right() - 4; ++x)
    face += img.pixelColor(x, rect.top() + 4) == QColor(0xF0, 0xF0, 0xF0);
  EXPECT_GT(face, 20) << "the button is drawn";
  QRect text = rect;
  // The rectangle goes in as the whole cell and comes back cut to the text, between the tree
  // indent and the 40 pixel button.
  ASSERT_TRUE(cell->GetTextRect(&text));
  EXPECT_GE(text.left(), rect.left() + cell->GetTreeIndent());
  EXPECT_LE(text.right(), rect.right() - 40);

  STDGlobeInfo()->AddFunction("TREEBTN_OWNER", &TreeOwnerButtons);
  g_treeRuns.clear();
  grid->m_strBtnFunction = "TREEBTN_OWNER";
  // 15 pixels in from the right edge is well inside the 40 pixel button.
  const QPoint onButton(rect.right() - 15, rect.center().y());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onButton);
  quortest::Settle(30);
  ASSERT_EQ(g_treeRuns.size(), 1u);
  EXPECT_EQ(g_treeRuns[0], "TREE_CMD");
  EXPECT_FALSE(cell->GetDrawCtlState(0) & DFCS_PUSHED);

  // The box folds the two children; the buttons run nothing then.
  const QPoint box = rect.topLeft() + cell->TreeGetBoxRelCoords().center();
  // The box coordinates are relative to the cell, so the cell's top left corner is added to get a
  // viewport point.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
  quortest::Settle(30);
  // Folded rows keep their index and get height 0, so the sibling is still row 4.
  EXPECT_EQ(grid->GetRowHeight(2), 0);
  EXPECT_EQ(grid->GetRowHeight(3), 0);
  EXPECT_GT(grid->GetRowHeight(4), 0);
  EXPECT_EQ(g_treeRuns.size(), 1u);
  grid->m_strBtnFunction.clear();
  // The registry is reached through a global accessor, so the name is taken out again before other
  // tests run.
  STDGlobeInfo()->DelFunction("TREEBTN_OWNER");
}

}  // namespace
