// Paging of picture lists: page counts, where an item stands, the page table and the
// write-back after cells were rearranged.
#include <gtest/gtest.h>

#include "QuorFrame/CImagePager.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/sCellText.h"
#include "QuorView/ImageSetupArray.h"

namespace {

ImageSetupArray Items(int n) {
  ImageSetupArray list;
  for (int i = 0; i < n; ++i) {
    ImageSetup item;
    item.m_sImgName = "img" + std::to_string(i);
    item.m_arImage = {uint8_t(i), 1, 2};
    list.Add(item);
  }
  return list;
}

TEST(ImagePager, PageCountsAndCaptions) {
  struct Case {
    int items, rows, cols, pages;
  } cases[] = {
      {0, 3, 3, 1},  {0, 1, 1, 1},  // an empty list is one empty page, whatever its size
      {1, 1, 1, 1},  {9, 3, 3, 1},  {10, 3, 3, 2}, {18, 3, 3, 2},
      {19, 3, 3, 3}, {5, 1, 1, 5},  {7, 2, 3, 2},  {100000, 20, 5, 1000},
      {4, 0, 0, 4},  {4, -2, 1, 4},  // geometry below 1 counts as 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(CImagePager::PageCount(c.items, c.rows, c.cols), c.pages)
        << c.items << " on " << c.rows << "x" << c.cols;
  EXPECT_EQ(CImagePager::Caption(0, CImagePager::PageCount(0, 1, 1)), "第1页, 共1页");
  EXPECT_EQ(CImagePager::Caption(1, 2), "第2页, 共2页");
  EXPECT_EQ(CImagePager::ClampPage(5, 2), 1);
  EXPECT_EQ(CImagePager::ClampPage(-3, 2), 0);
  EXPECT_EQ(CImagePager::ClampPage(0, 0), 0);
}

TEST(ImagePager, LocateClampsAndAnEmptyListHasNothingToSelect) {
  int page = -1, row = -1, col = -1;
  ASSERT_TRUE(CImagePager::Locate(100, 10, 3, 3, page, row, col));
  EXPECT_EQ(page, 1);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  ASSERT_TRUE(CImagePager::Locate(-4, 10, 3, 3, page, row, col));
  EXPECT_EQ(page * 100 + row * 10 + col, 0);
  ASSERT_TRUE(CImagePager::Locate(7, 10, 3, 3, page, row, col));
  EXPECT_EQ(page * 100 + row * 10 + col, 21);
  EXPECT_EQ(CImagePager::ItemIndex(page, row, col, 3, 3), 7);
  // No item: no cell, and never a negative one.
  EXPECT_FALSE(CImagePager::Locate(0, 0, 1, 1, page, row, col));
  EXPECT_EQ(page, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  // A page far out of a large list does not wrap round into a valid index.
  EXPECT_EQ(CImagePager::ItemIndex(0x40000000, 0, 0, 100, 100), -1);
}

TEST(ImagePager, SecondPageOfTenHoldsTheLastItemAndEmptyCells) {
  const ImageSetupArray items = Items(10);
  CTableParam page;
  CImagePager::BuildPage(items, 1, 3, 3, 25.0, 40.0, 5, page);
  ASSERT_EQ(page.m_nRow, 3);
  ASSERT_EQ(page.m_nCol, 3);
  ASSERT_EQ(page.GetSize(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_DOUBLE_EQ(page.m_aRowHeight[r], 25.0);
    EXPECT_DOUBLE_EQ(page.m_aColWidth[r], 40.0);
    for (int c = 0; c < 3; ++c) {
      const sCellText cell = page.GetItem(r, c);
      EXPECT_EQ(cell.m_nType, 5);
      EXPECT_EQ(cell.HAlign(), 1);
      EXPECT_EQ(cell.VAlign(), 1);
      EXPECT_DOUBLE_EQ(cell.m_dScale, 1.0);
      EXPECT_EQ(cell.m_sImgName, r == 0 && c == 0 ? "img9" : "") << r << "," << c;
    }
  }
  EXPECT_EQ(page.GetItem(0, 0).m_arImage, (std::vector<uint8_t>{9, 1, 2}));
}

TEST(ImagePager, WriteBackFollowsTheNewOrderAndSkipsEmptyCells) {
  ImageSetupArray items = Items(11);
  CTableParam page;
  CImagePager::BuildPage(items, 1, 2, 3, 25.0, 25.0, 1, page);  // items 6..10, one empty
  // The user dragged: item 10 to the front, the empty cell into the middle.
  const char* order[2][3] = {{"img10", "img6", ""}, {"img7", "img8", "img9"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) page.GetItemPtr(r, c)->m_sImgName = order[r][c];
  EXPECT_EQ(CImagePager::WriteBack(items, page, 1, 2, 3), 5);
  ASSERT_EQ(items.GetSize(), 11);
  const char* expect[] = {"img0",  "img1", "img2", "img3", "img4", "img5",
                          "img10", "img6", "img7", "img8", "img9"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(items[i].m_sImgName, expect[i]) << i;
  // A name in a cell past the end of the list is appended.
  page.GetItemPtr(0, 2)->m_sImgName = "new";
  EXPECT_EQ(CImagePager::WriteBack(items, page, 1, 2, 3), 6);
  ASSERT_EQ(items.GetSize(), 12);
  EXPECT_EQ(items[8].m_sImgName, "new");
  EXPECT_EQ(items[11].m_sImgName, "img9");
}

}  // namespace
