/*
 * Checks the column styles of a bill from the inside out: one BillColStyle, the BillStyle list of
 * them, and CBillParam, which joins that list with its records. Styles are read from text lines,
 * compared, used to turn records into value lines and back, and saved to and loaded from a
 * CXMLFile. Equality leaves out several fields, so the round trips check those one by one.
 */
#include "QuorGrid/BillColStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BillColStyle Style(const std::string& name, int kind = 0, double width = 0) {
  BillColStyle s;
  s.sName = name;
  s.nDType = kind;
  s.dWidth = width;
  return s;
}

std::vector<std::string> Captions(const BillStyle& st) {
  std::vector<std::string> out;
  st.GetAllColName(out);
  return out;
}

}  // namespace

TEST(BillColStyle, StyleLineSetsCaptionKindAndAppendsChoices) {
  BillColStyle s;
  // The pieces are split at the bar: caption, kind, then one choice for each further piece.
  s.InitByCString("Material|2|Steel|Concrete");
  EXPECT_EQ(s.sName, "Material");
  EXPECT_EQ(s.nDType, 2);
  EXPECT_EQ(s.arsCmbItem, (std::vector<std::string>{"Steel", "Concrete"}));
  // Reading a line does not clear the choices, so the same two are added again and make four.
  s.InitByCString("Material|2|Steel|Concrete");
  EXPECT_EQ(s.arsCmbItem.size(), 4u);

  BillColStyle e;
  e.sDbName = "MAT";
  e.nDType = 5;
  // An empty line takes the caption from sDbName and leaves the kind as it was.
  e.InitByCString("");
  EXPECT_EQ(e.sName, "MAT");
  EXPECT_EQ(e.nDType, 5);
  EXPECT_TRUE(e.arsCmbItem.empty());

  BillColStyle one;
  one.nDType = 3;
  // Without a second piece the kind keeps its earlier value.
  one.InitByCString("Only");
  EXPECT_EQ(one.sName, "Only");
  EXPECT_EQ(one.nDType, 3);
  one.InitByCString("Kind|x|");  // no digits read 0; the empty piece is a choice
  EXPECT_EQ(one.nDType, 0);
  EXPECT_EQ(one.arsCmbItem, (std::vector<std::string>{""}));
}

TEST(BillColStyle, ViewsAndValuesOfAChoiceColumn) {
  // A view is the choice at an index, a value is the index of a choice as text. Index text is read
  // by its leading digits: "1x" counts as 1, and "x" as 0, which gives "A". An index out of range
  // gives an empty view, and an unknown or differently cased choice gives "-1".
  BillColStyle s;
  s.arsCmbItem = {"A", "B"};
  struct Case {
    std::string got, want;
  } cases[] = {
      {s.GetView(1), "B"},     {s.GetView(2), ""},      {s.GetView(-1), ""},
      {s.GetView("1"), "B"},   {s.GetView("1x"), "B"},  {s.GetView("x"), "A"},
      {s.GetValue("B"), "1"},  {s.GetValue("b"), "-1"}, {s.GetValue("A"), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(BillColStyle, EqualityIgnoresDefaultsFlagsAndChoices) {
  // Widths are compared with a tolerance: a difference of 0.000005 is equal, while 0.0001 is not.
  BillColStyle a = Style("L", 1, 10.0), b = Style("L", 1, 10.000005);
  b.m_sDefault = "7";
  b.arsCmbItem = {"x"};
  b.bExportExcel = 0;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != Style("L", 1, 10.0001));
  EXPECT_TRUE(a != Style("l", 1, 10.0));
  BillColStyle c = a;
  c.sDbName = "db";
  EXPECT_TRUE(a != c);
}

TEST(BillStyle, RecordsToAndFromValueLines) {
  BillStyle st;
  st.Add(Style("L"));
  st.Add(Style("W"));
  st.Add(Style("H"));
  // Pieces are matched to the columns by position. Two pieces for three columns give a record of
  // two items, in which H is absent, not empty.
  BillRecord r = st.GetBillRecordByValueString("1,2", ",");
  ASSERT_EQ(r.GetSize(), 2);
  EXPECT_EQ(r.GetValue("L"), "1");
  EXPECT_EQ(r.GetValue("W"), "2");
  EXPECT_EQ(r.FindByName("H"), -1);
  // Each value is followed by the separator, the last one too, and the missing H adds nothing.
  EXPECT_EQ(st.SetBillRecordToValueString(r, ","), "1,2,");
  EXPECT_EQ(st.GetBillRecordByValueString("1,2,3,4", ",").GetSize(), 3);  // extra pieces dropped
  EXPECT_EQ(BillStyle().SetBillRecordToValueString(r, ","), "");

  st.Add(Style("L", 2));
  EXPECT_EQ(st.GetStyleByName("L").nDType, 0);  // the first of the caption
  EXPECT_EQ(st.GetStyleByName("none").nColPosShowImage, -1);
  st[1].sDbName = "WIDTH";
  EXPECT_EQ(st.GetStyleByDbName("WIDTH").sName, "W");
  EXPECT_EQ(Captions(st), (std::vector<std::string>{"L", "W", "H", "L"}));
}

TEST(BillStyle, XmlKeysAndRoundTrip) {
  BillStyle st;
  BillColStyle a = Style("材料", 2, 12.5);
  a.arsCmbItem = {"钢", "混凝土"};
  a.m_sDefault = "0";
  a.bExportExcel = 0;
  a.nColPosShowImage = 3;
  st.Add(a);
  st.Add(Style("W", 1, 8));
  CXMLFile xml;
  xml.clear();
  ASSERT_EQ(st.SaveAllDataToXML("Bill", "S", xml), 1);
  // The count key has a slash after the prefix, but the item keys are joined without one: prefix,
  // "Item", index, field name. The nested choice list has no slash before its count either. Saved
  // data depends on these exact keys.
  EXPECT_EQ(xml.GetData("Bill", "S/nCount", 0), 2);
  EXPECT_EQ(xml.GetData("Bill", "SItem0nDType", 0), 2);
  EXPECT_DOUBLE_EQ(xml.GetData("Bill", "SItem0dWidth", 0.0), 12.5);
  EXPECT_EQ(xml.GetData("Bill", "SItem0arsCmbItemnCount", 0), 2);
  EXPECT_EQ(xml.GetData("Bill", "SItem0arsCmbItemItem1", std::string()), "混凝土");
  EXPECT_EQ(xml.GetData("Bill", "SItem1sName", std::string()), "W");

  BillStyle back;
  // Three old entries against two saved ones show that loading replaces the list and does not
  // merge into it.
  back.Add(Style("old"));
  back.Add(Style("old2"));
  back.Add(Style("old3"));
  back.LoadAllDataToXML("Bill", "S", xml);
  ASSERT_EQ(back.GetSize(), 2);
  // This comparison ignores choices, default and export flag, so those are checked separately
  // below.
  EXPECT_TRUE(back == st);
  EXPECT_EQ(back[0].arsCmbItem, a.arsCmbItem);
  EXPECT_EQ(back[0].m_sDefault, "0");
  EXPECT_EQ(back[0].bExportExcel, 0);
  EXPECT_EQ(back[0].nColPosShowImage, 3);
  EXPECT_EQ(back[1].bExportExcel, 1);

  // A missing count gives an empty list; a style's missing keys keep its values.
  back.LoadAllDataToXML("Bill", "Nothing", xml);
  EXPECT_EQ(back.GetSize(), 0);
  BillColStyle keep = Style("k", 4, 2);
  keep.LoadAllDataToXML("Bill", "Nothing", xml);
  EXPECT_EQ(keep.sName, "k");
  EXPECT_EQ(keep.nDType, 4);
}

TEST(CBillParam, StylesFromRecordsAndXmlRoundTrip) {
  CBillParam bill;
  bill.m_sTableName = "钢筋表";
  BillRecord r1, r2;
  // The records share only B. The style already present stays first with its kind, and unknown
  // captions follow in the order they are met, each once: C, A, B.
  r1.Add(BillItem("A", "1", ""));
  r1.Add(BillItem("B", "2", ""));
  r2.Add(BillItem("B", "3", ""));
  r2.Add(BillItem("C", "4", ""));
  bill.arBillRecord.Add(r1);
  bill.arBillRecord.Add(r2);
  bill.stBillStyle.Add(Style("C", 1));
  bill.GetStyleByRecord();
  EXPECT_EQ(Captions(bill.stBillStyle), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(bill.stBillStyle[0].nDType, 1);

  CXMLFile xml;
  xml.clear();
  ASSERT_EQ(bill.SaveAllDataToXML("Sec", "P", xml), 1);
  EXPECT_EQ(xml.GetData("Sec", "Pm_sTableName", std::string()), "钢筋表");
  // The member names are appended to the caller's prefix, so each nested list gets a prefix of its
  // own within the same section.
  EXPECT_EQ(xml.GetData("Sec", "PstBillStyle/nCount", 0), 3);
  EXPECT_EQ(xml.GetData("Sec", "PstBillStyleItem1sName", std::string()), "A");
  EXPECT_EQ(xml.GetData("Sec", "ParBillRecord/nCount", 0), 2);

  CBillParam back;
  back.LoadAllDataToXML("Sec", "P", xml);
  EXPECT_TRUE(back == bill);
  EXPECT_EQ(back.m_sTableName, "钢筋表");
  EXPECT_EQ(back.arBillRecord[1].GetValue("C"), "4");

  // The name is no part of equality; Reset keeps it.
  back.m_sTableName = "other";
  EXPECT_TRUE(back == bill);
  // A single changed record value is enough to make two bills differ.
  back.arBillRecord[0].SetValue(0, "9");
  EXPECT_TRUE(back != bill);
  back.Reset();
  EXPECT_EQ(back.arBillRecord.GetSize(), 0);
  EXPECT_EQ(back.stBillStyle.GetSize(), 0);
  EXPECT_EQ(back.m_sTableName, "other");
}
