#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorArchiveTest.h"
#include "QuorGrid/CCellID.h"
#include "QuorGrid/CTableTitle.h"
#include "QuorGrid/CellParam.h"
#include "QuorGrid/CellParamArray.h"
#include "QuorGrid/sCellText.h"
#include "QuorGrid/sUnion.h"

namespace {

using quortest::Le32;

std::vector<sUnion> UnionList(std::initializer_list<sUnion> l) { return l; }

TEST(sCellTextTest, DefaultAndTextConstruction) {
  sCellText c("txt");
  EXPECT_EQ(c.m_sText, "txt");
  EXPECT_DOUBLE_EQ(c.m_dTextHeight, 3.0);
  EXPECT_EQ(c.m_nType, 0);
  EXPECT_EQ(c.HAlign(), 1);
  EXPECT_EQ(c.VAlign(), 1);
  EXPECT_EQ(c.m_bFitAll, 1);  // check value
  EXPECT_EQ(c.m_nExtra, 0);   // read-only flag
  EXPECT_EQ(c.m_Param.m_nData1, -1);
  EXPECT_EQ(c.m_Param.m_nData2, -1);

  c.m_aOption = {"a"};
  c.m_Param.m_sFormula = "f";
  c.m_sExtra3 = "1,2,3";
  sCellText copy(c);
  sCellText assigned;
  assigned = c;
  for (const sCellText* x : {&copy, &assigned}) {
    EXPECT_EQ(x->m_aOption, std::vector<std::string>{"a"});
    EXPECT_EQ(x->m_Param.m_sFormula, "f");
    EXPECT_EQ(x->m_sExtra3, "1,2,3");
  }
  c.Reset();
  EXPECT_EQ(c.m_sText, "");
  EXPECT_TRUE(c.m_aOption.empty());
  EXPECT_EQ(c.m_sExtra3, "");
}

TEST(sCellTextTest, CheckBoxAndButtonMarkup) {
  struct Case {
    std::vector<std::string> options;
    int expected;
  };
  const Case cases[] = {
      {{"0", "1"}, 1},
      {{"1", "0"}, 1},
      {{"0", "1", "1"}, 0},
      {{"1", "1"}, 0},
      {{"<button=x>"}, 2},
      {{" <button=x>"}, 0},
      {{"<button=x>", "y"}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    sCellText cell;
    cell.m_aOption = c.options;
    EXPECT_EQ(cell.IsCheckBoxButton(), c.expected) << ::testing::PrintToString(c.options);
  }
}

TEST(sCellTextTest, ButtonStringReadsBack) {
  JButtonArray buttons;
  buttons.GetArrayByCString("OK,20,RunOk##Cancel,30,RunCancel");
  ASSERT_FALSE(buttons.empty());
  const std::string text = sCellText::GetButtonString(buttons);
  EXPECT_EQ(text.rfind("<button=", 0), 0u);
  EXPECT_EQ(text.back(), '>');
  EXPECT_EQ(sCellText::GetButtonArray(text), buttons);
  EXPECT_TRUE(sCellText::GetButtonArray("no marker here").empty());
}

TEST(CellParamTest, ResetKeepsTheFontAndDependantsHaveNoDuplicates) {
  CellParam p("=A1");
  p.m_nData1 = 5;
  p.m_Font.Height = 7.0;
  p.m_Line[6].m_nFlag = 2;
  p.AddID(CCellID(1, 2));
  p.AddID(CCellID(1, 2));
  p.AddID(CCellID(2, 1));
  EXPECT_EQ(p.m_aID.GetSize(), 2);
  p.DelID(CCellID(1, 2));
  EXPECT_EQ(p.HasID(CCellID(1, 2)), 0);
  EXPECT_EQ(p.HasID(CCellID(2, 1)), 1);
  p = std::string("=B2");
  EXPECT_EQ(p.m_sFormula, "=B2");
  EXPECT_EQ(p.m_nData1, 5);
  p.Reset();
  EXPECT_EQ(p.m_sFormula, "");
  EXPECT_EQ(p.m_nData1, -1);
  EXPECT_TRUE(p.m_aID.IsEmpty());
  EXPECT_EQ(p.m_Line[6].m_nFlag, 0);
  EXPECT_DOUBLE_EQ(p.m_Font.Height, 7.0);
}

TEST(CellParamTest, RecordRoundTripAndRefusals) {
  CellParam p("=A1+B1");
  p.m_nData2 = 9;
  p.m_aUsedID.Add(CCellID(0, 0));
  p.m_Line[2].m_dWidth = 0.5;
  p.m_Bill.push_back(BillItem("n", "v", "i"));
  CellParamArray list;
  list.Add(p);
  list.Add(CellParam());
  const std::string bytes = quortest::StoreRecord(list);
  CellParamArray back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0].m_sFormula, "=A1+B1");
  EXPECT_EQ(back[0].m_nData2, 9);
  EXPECT_EQ(back[0].m_aUsedID.Vector(), std::vector<CCellID>{CCellID(0, 0)});
  EXPECT_DOUBLE_EQ(back[0].m_Line[2].m_dWidth, 0.5);
  EXPECT_EQ(back[0].m_Bill, p.m_Bill);

  CellParam q;
  EXPECT_EQ(quortest::LoadRecord(q, Le32(2)), 0);
  CTableLine line;
  EXPECT_EQ(quortest::LoadRecord(line, Le32(1)), 0);
  // A border line is schema 0 with int, int, double, int.
  EXPECT_EQ(quortest::StoreRecord(line), Le32(0) + Le32(1) + Le32(0) + quortest::F64Bits(0) + Le32(0));
}

TEST(CCellIDTest, TextForms) {
  CCellID id(3, 4);
  EXPECT_EQ(id.Get("|"), "3|4");
  id.Set("7", ",");  // no separator: only the row changes
  EXPECT_EQ(id, CCellID(7, 4));
  id.Set("8,9", ",");
  EXPECT_EQ(id, CCellID(8, 9));

  CellIDArray list;
  list.Set("1,2;1,2;3", ";");
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0], list[1]);
  EXPECT_EQ(list[2], CCellID(3, -1));
  list.AddID(CCellID(1, 2));
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.Get(";"), "1,2;1,2;3,-1");
  CellIDArray other;
  other.Set("5,5;1,2", ";");
  list.AppendID(other);
  EXPECT_EQ(list.GetSize(), 4);

  CellIDArray back;
  ASSERT_EQ(quortest::LoadRecord(back, quortest::StoreRecord(list)), 1);
  EXPECT_EQ(back.Vector(), list.Vector());
  EXPECT_EQ(quortest::LoadRecord(back, Le32(0) + Le32(1) + Le32(1) + Le32(0) + Le32(0)), 0);  // address schema 1
}

TEST(CTableTitleTest, ResetWithFlagShowsBothLabels) {
  CTableTitle t;
  EXPECT_FALSE(t.hasTitleRow());
  t.Reset(1);
  EXPECT_TRUE(t.hasTitleRow());
  EXPECT_TRUE(t.hasTitleCol());
  t.Reset(0);
  EXPECT_FALSE(t.hasTitleCol());
}

TEST(UnionArrayTest, MergeAndUnMerge) {
  UnionArray a;
  a.Add(sUnion(0, 0, 6));
  EXPECT_EQ(a.UnMerge(0, 0, 2, 3).Vector(), UnionList({{0, 0, 1}, {0, 4, 6}}));
  EXPECT_TRUE(a.UnMerge(0, 0, 1, 6).IsEmpty());  // 0..0 is one cell
  EXPECT_EQ(a.UnMerge(1, 2, 2, 3).Vector(), a.Vector());  // other places stay whole

  UnionArray hor, ver;
  hor.Merge(1, 2, 1, 3);
  ver.Merge(1, 3, 1, 2);
  EXPECT_EQ(hor.Vector(), UnionList({{1, 1, 3}, {2, 1, 3}}));
  EXPECT_EQ(ver.Vector(), UnionList({{1, 1, 2}, {2, 1, 2}, {3, 1, 2}}));
  // Merging over an existing merge replaces the overlapped part.
  hor.Merge(1, 1, 2, 5);
  EXPECT_EQ(hor.Vector(), UnionList({{2, 1, 3}, {1, 2, 5}}));
}

TEST(UnionArrayTest, DeletingAndShifting) {
  UnionArray a;
  a.Add(sUnion(0, 1, 3));
  a.Add(sUnion(2, 0, 1));
  UnionArray b = a;
  b.DelSt2Ed(3);  // last column of 1..3
  EXPECT_EQ(b.Vector(), UnionList({{0, 1, 2}, {2, 0, 1}}));
  b.DelSt2Ed(0);  // 0..1 loses a cell and is gone
  EXPECT_EQ(b.Vector(), UnionList({{0, 0, 1}}));
  b = a;
  b.DelPlace(0);
  EXPECT_EQ(b.Vector(), UnionList({{1, 0, 1}}));
  b = a;
  b.AddPlace(2);
  b.AddSt2Ed(1);
  EXPECT_EQ(b.Vector(), UnionList({{2, 2, 4}, {4, 1, 2}}));
  EXPECT_EQ(a.Sub(0, 1, 2, 3).Vector(), UnionList({{0, 0, 1}}));
  EXPECT_TRUE(a.Sub(0, 0, 3, 5).IsEmpty());

  sUnion n(-1, -2, 3);
  n.ReviseParam();
  EXPECT_EQ(n, sUnion(0, 0, 3));
  EXPECT_FALSE(sUnion(0, 2, 2).isValid());
}

// Damage to a cell list's count is thrown with the list untouched; a failing record
// stops the read and keeps the records before it.
TEST(UnionArrayTest, RecordDamageKeepsWhatIsThere) {
  UnionArray unions;
  unions.Add(sUnion(1, 2, 3));
  unions.Add(sUnion(4, 5, 6));
  const std::string bytes = quortest::StoreRecord(unions);
  const std::string records = Le32(0) + Le32(1) + Le32(2) + Le32(3) + Le32(0) + Le32(4) +
                              Le32(5) + Le32(6);
  ASSERT_EQ(bytes, Le32(0) + Le32(2) + records);

  for (int32_t count : {-1, 3, 0x7FFFFFFF}) {
    UnionArray kept;
    kept.Add(sUnion(7, 8, 9));
    EXPECT_THROW(quortest::LoadRecord(kept, Le32(0) + Le32(count) + records),
                 plat::CArchiveException)
        << count;
    EXPECT_EQ(kept.Vector(), UnionList({{7, 8, 9}})) << count;
  }

  UnionArray other;
  other.Add(sUnion(7, 8, 9));
  EXPECT_EQ(quortest::LoadRecord(other, Le32(1) + Le32(2) + records), 0);
  EXPECT_EQ(other.Vector(), UnionList({{7, 8, 9}}));

  std::string badSecond = bytes;
  badSecond.replace(8 + 16, 4, Le32(1));
  EXPECT_EQ(quortest::LoadRecord(other, badSecond), 0);
  EXPECT_EQ(other.Vector(), UnionList({{1, 2, 3}}));
}

}  // namespace
