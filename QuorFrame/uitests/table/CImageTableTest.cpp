// The picture table with its own page buttons: layout, paging by its buttons, and the
// owner told of a double-click on a picture.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "QuorFrame/ui/CImageTable.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorWidgetTest.h"
#include "QuorMouseTest.h"

namespace {

// Drives a CImageTable inside a bare owner widget and checks its layout, its paging and the
// message it sends to the owner. Fill puts named pictures in the list, OnUpdateRowCol lays out the
// grid and SetCurSel shows the page holding the chosen picture, so the tests call them in that
// order. Name reads back what a cell shows, and notes collects the messages that reach the owner.
class ImageTable : public ::testing::Test {
 protected:
  void SetUp() override {
    table = new CImageTable(&owner);
    table->m_notifyParent = [this](unsigned msg, std::uintptr_t w, void* l) {
      notes.push_back(msg);
      EXPECT_EQ(w, 0u);
      EXPECT_EQ(l, nullptr);
    };
    owner.setAttribute(Qt::WA_DontShowOnScreen);
    owner.resize(700, 700);
    owner.show();
  }
  void Fill(int n) {
    table->Reset();
    for (int i = 0; i < n; ++i) {
      ImageSetup item;
      item.m_sImgName = "q" + std::to_string(i);
      table->m_Images.Add(item);
    }
  }
  std::string Name(int r, int c) const {
    CGridCellBase* cell = table->m_Grid.GetCell(r, c);
    return cell ? cell->GetPreImage().m_sImgName : "<none>";
  }

  // Members are initialised in the order they are declared, and a QWidget needs the application to
  // exist, so this must stay above owner.
  bool app = (quortest::WidgetApp(), true);
  QWidget owner;
  CImageTable* table = nullptr;
  std::vector<unsigned> notes;
};

TEST_F(ImageTable, OwnButtonsPageAndSitInTheBottomStrip) {
  ASSERT_EQ(table->CreateButtons(), 1);
  QPushButton* up = table->m_pBtnPageUp;
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(table->CreateButtons(), 1);
  EXPECT_EQ(table->m_pBtnPageUp, up);  // made once
  Fill(7);
  table->OnUpdateRowCol(2, 2);
  EXPECT_EQ(table->size(), QSize(120, 120));  // 2 x 25 + 6, raised to the least size
  table->resize(300, 220);
  // In a 300 x 220 table both buttons start at y = 220 - 18 = 202. Down starts at x = 300 - 18 =
  // 282 and Up one button width before it, at 264.
  EXPECT_EQ(table->m_pBtnPageDown->geometry(), QRect(282, 202, 18, 16));
  EXPECT_EQ(table->m_pBtnPageUp->geometry(), QRect(264, 202, 18, 16));
  EXPECT_EQ(table->m_pPageInfo->geometry(), QRect(2, 202, 260, 16));
  EXPECT_EQ(table->m_Grid.geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(table->m_Grid.GetRowHeight(0), 100);
  EXPECT_EQ(table->m_Grid.GetColumnWidth(1), 150);

  table->SetCurSel(0);
  EXPECT_EQ(table->m_pPageInfo->text().toStdString(), "第1页, 共2页");
  EXPECT_FALSE(table->m_pBtnPageUp->isEnabled());
  QTest::mouseClick(table->m_pBtnPageDown, Qt::LeftButton);
  EXPECT_EQ(table->m_nCurPage, 1);
  EXPECT_EQ(table->m_pPageInfo->text().toStdString(), "第2页, 共2页");
  // Page 1 of a 2 x 2 grid starts at item 1 x 4 = 4. Cell (1, 0) is item 6, and cell (1, 1) would
  // be item 7, which a list of seven does not have.
  EXPECT_EQ(Name(0, 0), "q4");
  EXPECT_EQ(Name(1, 0), "q6");
  EXPECT_EQ(Name(1, 1), "");
  EXPECT_EQ(table->GetCurSel(1, 1), -1);
  EXPECT_FALSE(table->m_pBtnPageDown->isEnabled());
  // The pictures are shown, not edited.
  EXPECT_FALSE(table->m_Grid.IsEditable());
  EXPECT_EQ(table->m_Grid.GetCell(0, 0)->GetType(), 1);

  // An empty list: one page, nothing to page to, nothing selected.
  Fill(0);
  table->OnUpdateRowCol(1, 1);
  table->SetCurSel(3);
  EXPECT_EQ(table->m_pPageInfo->text().toStdString(), "第1页, 共1页");
  EXPECT_FALSE(table->m_pBtnPageDown->isEnabled());
  EXPECT_EQ(table->GetCurSel(), -1);
}

TEST_F(ImageTable, DoubleClickOnAPictureTellsTheOwner) {
  table->m_bImageDialog = 0;
  Fill(4);
  table->OnUpdateRowCol(2, 2);
  table->resize(200, 200);
  table->SetCurSel(2);
  EXPECT_EQ(table->GetCurSel(), 2);
  EXPECT_EQ(table->GetCurPageSel(), 2);
  QRect cell;
  ASSERT_TRUE(table->m_Grid.GetCellRect(1, 0, &cell));
  QTest::mouseClick(table->m_Grid.viewport(), Qt::LeftButton, {}, cell.center());
  quortest::DoubleClick(table->m_Grid.viewport(), Qt::LeftButton, {}, cell.center());
  quortest::Settle(5);
  // The single click before the double-click must send nothing, so exactly one message is expected
  // for both.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], 0x040Au);
}

}  // namespace
