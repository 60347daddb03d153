// The paged picture grid driven as its owner drives it: page buttons, caption,
// selection across pages and the cell sizes it fits.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "QuorFrame/ui/CDlgImage.h"
#include "QuorFrame/ui/CViewQuorGrid.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorWidgetTest.h"

namespace {

class PagedGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    owner.resize(600, 600);
    owner.setAttribute(Qt::WA_DontShowOnScreen);
    grid = new CViewQuorGrid(&owner);
    up = new QPushButton(&owner);
    down = new QPushButton(&owner);
    caption = new QLabel(&owner);
    grid->m_pBtnPageUp = up;
    grid->m_pBtnPageDown = down;
    grid->m_pPageInfo = caption;
    // The owner's page controls step the page and show it.
    QObject::connect(up, &QPushButton::clicked, [this] {
      --grid->m_nCurPage;
      grid->UpdatePageInfo();
    });
    QObject::connect(down, &QPushButton::clicked, [this] {
      ++grid->m_nCurPage;
      grid->UpdatePageInfo();
    });
    owner.show();
  }
  void Fill(int n) {
    grid->Reset();
    for (int i = 0; i < n; ++i) {
      ImageSetup item;
      item.m_sImgName = "p" + std::to_string(i);
      grid->m_Images.Add(item);
    }
  }
  std::string Name(int r, int c) const {
    CGridCellBase* cell = grid->GetCell(r, c);
    return cell ? cell->GetPreImage().m_sImgName : "<none>";
  }
  std::string Caption() const { return caption->text().toStdString(); }

  // The application first: the owner is a widget.
  bool app = (quortest::WidgetApp(), true);
  QWidget owner;
  CViewQuorGrid* grid = nullptr;
  QPushButton* up = nullptr;
  QPushButton* down = nullptr;
  QLabel* caption = nullptr;
};

// An empty list is one empty page on any geometry: no "page 1 of 0" with a live next
// button, and selecting selects nothing.
TEST_F(PagedGrid, EmptyListIsOneEmptyPageWithNothingSelected) {
  for (int size : {3, 1}) {
    Fill(0);
    grid->OnUpdateRowCol(size, size);
    grid->SetCurSel(0);
    EXPECT_EQ(grid->m_nPageCount, 1) << size;
    EXPECT_EQ(grid->m_nCurPage, 0);
    EXPECT_EQ(Caption(), "第1页, 共1页");
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    EXPECT_EQ(grid->GetCurSel(), -1);
    EXPECT_EQ(grid->GetCurPageSel(), -1);
    const CCellRange sel = grid->GetSelectedCellRange();
    EXPECT_FALSE(sel.IsValid());
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c) EXPECT_EQ(Name(r, c), "");
  }
}

TEST_F(PagedGrid, PagesStepWithTheButtonsAndSelectionFindsItsPage) {
  Fill(10);
  grid->OnUpdateRowCol(3, 3);
  grid->SetCurSel(100);  // clamped to the last item
  EXPECT_EQ(grid->m_nCurPage, 1);
  EXPECT_EQ(Caption(), "第2页, 共2页");
  EXPECT_EQ(grid->GetCurSel(), 9);
  EXPECT_EQ(grid->GetCurPageSel(), 0);
  EXPECT_EQ(Name(0, 0), "p9");
  EXPECT_EQ(Name(0, 1), "");
  EXPECT_EQ(grid->GetCurSel(0, 1), -1);
  EXPECT_TRUE(up->isEnabled());
  EXPECT_FALSE(down->isEnabled());

  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(grid->m_nCurPage, 0);
  EXPECT_EQ(Caption(), "第1页, 共2页");
  EXPECT_EQ(Name(2, 2), "p8");
  EXPECT_EQ(grid->GetCell(2, 2)->GetType(), 1);
  EXPECT_FALSE(up->isEnabled());
  EXPECT_TRUE(down->isEnabled());
  grid->SetCurPageSel(5);
  EXPECT_EQ(grid->GetCurSel(), 5);

  // Items removed: the page past the end is pulled back to the last one.
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(grid->m_nCurPage, 1);
  Fill(4);
  grid->UpdatePageInfo();
  EXPECT_EQ(grid->m_nCurPage, 0);
  EXPECT_EQ(Caption(), "第1页, 共1页");
}

TEST_F(PagedGrid, ImageModeCarriesTheWholeItemAndOrderIsReadBack) {
  grid->m_bImageMode = 1;
  Fill(5);
  grid->m_Images[3].m_arImage = {1, 2, 3};
  grid->OnUpdateRowCol(2, 2);
  grid->SetCurSel(3);
  EXPECT_EQ(grid->GetCell(1, 1)->GetType(), 5);
  EXPECT_EQ(grid->GetCell(1, 1)->GetPreImage().m_arImage, (std::vector<uint8_t>{1, 2, 3}));
  // Cells swapped on the page (as a cell-move drag leaves them): the order follows.
  ImageSetup a = grid->GetCell(0, 0)->GetPreImage();
  ImageSetup b = grid->GetCell(1, 1)->GetPreImage();
  grid->GetCell(0, 0)->SetPreImage(b);
  grid->GetCell(1, 1)->SetPreImage(a);
  grid->OnGetBlockOrder();
  ASSERT_EQ(grid->m_Images.GetSize(), 5);
  EXPECT_EQ(grid->m_Images[0].m_sImgName, "p3");
  EXPECT_EQ(grid->m_Images[3].m_sImgName, "p0");
  EXPECT_EQ(grid->m_Images[4].m_sImgName, "p4");
}

TEST_F(PagedGrid, WindowFitsTheCellsAndCellsFitTheWindow) {
  Fill(3);
  grid->OnUpdateRowCol(3, 1);
  EXPECT_EQ(grid->height(), 81);  // 3 x 25 + 6
  EXPECT_EQ(grid->width(), 86);   // 31, raised to the least width
  // 100 pixels over 3 rows: 31.33 each, the third of a pixel given to every third row.
  grid->resize(200, 100);
  grid->m_bSizeByRowCol = 1;
  grid->OnUpdateRowCol(3, 1);
  EXPECT_EQ(grid->GetRowHeight(0), 32);
  EXPECT_EQ(grid->GetRowHeight(1), 31);
  EXPECT_EQ(grid->GetRowHeight(2), 31);
  EXPECT_EQ(grid->GetColumnWidth(0), 193);  // 200 - 6 - 1, a whole number
}

// A long list builds one page only: the grid never holds more cells than a page.
TEST_F(PagedGrid, LongListBuildsOnePage) {
  Fill(20000);
  grid->OnUpdateRowCol(4, 5);
  grid->SetCurSel(19999);
  EXPECT_EQ(grid->m_nPageCount, 1000);
  EXPECT_EQ(Caption(), "第1000页, 共1000页");
  EXPECT_EQ(grid->GetRowCount() * grid->GetColumnCount(), 20);
  EXPECT_EQ(Name(3, 4), "p19999");
  EXPECT_EQ(grid->GetCurSel(), 19999);
}

// A double-click on a picture previews a copy of that cell's item, drawing at survey
// coordinates included.
TEST_F(PagedGrid, DoubleClickPreviewsTheCellsPicture) {
  Fill(3);
  grid->m_bImageMode = 1;
  grid->m_Images[1].Database().AddImgToDb(
      new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500010, 4000010, 0), "0"));
  grid->OnUpdateRowCol(1, 3);
  grid->SetCurSel(0);
  std::string shown;
  int entities = -1;
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    auto* dlg = dynamic_cast<CDlgImage*>(QApplication::activeModalWidget());
    if (!dlg) return;
    timer->stop();
    timer->deleteLater();
    shown = dlg->m_viewCtrl.m_image.m_sImgName;
    entities = dlg->m_viewCtrl.m_image.Database().m_ImageArray.GetSize();
    static_cast<QDialog*>(dlg)->reject();
  });
  timer->start(5);
  QRect cell;
  ASSERT_TRUE(grid->GetCellRect(0, 1, &cell));
  grid->OnLButtonDblClk(0, cell.center());
  EXPECT_EQ(shown, "p1");
  EXPECT_EQ(entities, 1);
  // The list keeps its item as it was.
  EXPECT_EQ(grid->m_Images[1].Database().m_ImageArray.GetSize(), 1);
}

}  // namespace
