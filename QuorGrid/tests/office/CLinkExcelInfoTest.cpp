#include <gtest/gtest.h>

#include "QuorArchiveTest.h"
#include "QuorGrid/CLinkExcelInfo.h"

namespace {

TEST(CLinkExcelInfo, TextForm) {
  CLinkExcelInfo reset;
  EXPECT_EQ(reset.SaveString(), "Quorsheet_Link_Excel=|==|=-1=|=-1=|=-1=|=-1=|=-1");
  CLinkExcelInfo back;
  back.m_sPath = "x";
  ASSERT_EQ(back.LoadStringW(reset.SaveString()), 1);
  EXPECT_EQ(back.SaveString(), reset.SaveString());

  CLinkExcelInfo link;
  link.m_sPath = "/data/表.xlsx";
  link.m_nSheet = 2;
  link.m_nRow1 = 3, link.m_nRow2 = 9, link.m_nCol1 = 1, link.m_nCol2 = 4;
  CLinkExcelInfo read;
  ASSERT_EQ(read.LoadStringW(link.SaveString() + "=|=7=|=8x=|=y"), 1);
  EXPECT_EQ(read.SaveString(), link.SaveString());
  EXPECT_EQ(read.m_nExtra[0], 7);
  EXPECT_EQ(read.m_nExtra[1], 8);  // leading digits only
  EXPECT_EQ(read.m_nExtra[2], 0);
  EXPECT_TRUE(read.m_bFromData);

  // A path alone keeps every number; an empty text or a foreign tag changes nothing.
  CLinkExcelInfo partial = link;
  ASSERT_EQ(partial.LoadStringW("Quorsheet_Link_Excel=|=/other.xlsx"), 1);
  EXPECT_EQ(partial.m_sPath, "/other.xlsx");
  EXPECT_EQ(partial.m_nRow2, 9);
  CLinkExcelInfo same = link;
  EXPECT_EQ(same.LoadStringW(""), 0);
  EXPECT_EQ(same.LoadStringW("Other_Tag=|=/etc/passwd=|=1"), 0);
  EXPECT_EQ(same.SaveString(), link.SaveString());
  EXPECT_FALSE(same.m_bFromData);
}

TEST(CLinkExcelInfo, SelectRange) {
  struct Case {
    int r1, r2, c1, c2, want;
  } cases[] = {{1, 5, 1, 3, 1}, {5, 5, 3, 3, 1}, {6, 5, 1, 3, 0}, {1, 5, 4, 3, 0}, {-1, 5, 1, 3, 0}, {1, 5, 1, -1, 0}};
  for (const Case& c : cases) {
    CLinkExcelInfo l;
    l.m_nRow1 = c.r1, l.m_nRow2 = c.r2, l.m_nCol1 = c.c1, l.m_nCol2 = c.c2;
    EXPECT_EQ(l.IsSelectRange(), c.want) << c.r1 << " " << c.r2 << " " << c.c1 << " " << c.c2;
  }
}

TEST(CLinkExcelInfo, ArchiveForm) {
  CLinkExcelInfo link;
  link.m_sPath = "a.xlsx";
  link.m_nSheet = 1;
  link.m_nRow1 = 2, link.m_nRow2 = 3, link.m_nCol1 = 4, link.m_nCol2 = 5;
  link.m_nExtra[0] = 9;
  std::string bytes = quortest::StoreRecord(link);
  // Schema 0, the path as a wide string record, five numbers; the extra integers are
  // not stored.
  EXPECT_EQ(bytes, quortest::Le32(0) + quortest::Bytes({0xFF, 0xFE, 0xFF, 6}) +
                       std::string("a\0.\0x\0l\0s\0x\0", 12) + quortest::Le32(1) + quortest::Le32(2) +
                       quortest::Le32(3) + quortest::Le32(4) + quortest::Le32(5));
  CLinkExcelInfo back;
  EXPECT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.SaveString(), link.SaveString());
  EXPECT_EQ(back.m_nExtra[0], -1);
  std::string other = bytes;
  other[0] = 1;
  CLinkExcelInfo refused;
  EXPECT_EQ(quortest::LoadRecord(refused, other), 0);
  EXPECT_TRUE(refused.m_sPath.empty());
}

}  // namespace
