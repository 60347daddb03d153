#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorStd/BillRecord.h"
#include "QuorStd/CMapString.h"
#include "QuorStd/CStringOpr.h"

namespace {

using Names = std::vector<std::string>;

Names NamesOf(const BillRecord& r) {
  Names out;
  for (const BillItem& b : r) out.push_back(b.m_sName);
  return out;
}

Names ValuesOf(const BillRecord& r) {
  Names out;
  for (const BillItem& b : r) out.push_back(b.m_sValue);
  return out;
}

BillRecord Make(std::initializer_list<BillItem> items) {
  BillRecord r;
  for (const BillItem& b : items) r.push_back(b);
  return r;
}

TEST(BillItem, ConstructionEqualityAndFieldAccess) {
  BillItem seven("w", 7, "note");
  EXPECT_EQ(seven.m_sValue, "7");
  EXPECT_EQ(BillItem("w", -12, "").m_sValue, "-12");
  // The information text takes no part in equality; letter case does.
  EXPECT_EQ(seven, BillItem("w", "7", "other"));
  EXPECT_NE(seven, BillItem("W", "7", "note"));
  EXPECT_NE(seven, BillItem("w", "7.0", "note"));
  EXPECT_EQ(seven.GetItem(1), "7");
  EXPECT_EQ(seven.GetItem(2), "note");
  for (int index : {0, 3, -1}) EXPECT_EQ(seven.GetItem(index), "w") << index;
}

TEST(BillItem, TextFormSplitsNameValueAndRejoinsTheInformation) {
  BillItem b("old", "0", "keep");
  b.SetValue("w|3|m|note", "|");
  EXPECT_EQ(b.m_sName, "w");
  EXPECT_EQ(b.m_sValue, "3");
  EXPECT_EQ(b.m_sInfo, "m|note");
  EXPECT_EQ(b.GetValue("|"), "w|3|m|note");

  b.SetValue("x", "|");  // only the name is present
  EXPECT_EQ(b.m_sName, "x");
  EXPECT_EQ(b.m_sValue, "3");
  EXPECT_EQ(b.m_sInfo, "m|note");
  b.SetValue("", "|");  // nothing to apply
  EXPECT_EQ(b.m_sName, "x");
  b.SetValue("a|b|", "|");  // an empty last field is a field
  EXPECT_EQ(b.m_sInfo, "");

  std::vector<std::string> ary{"stale"};
  BillItem noInfo("n", "v", "");
  noInfo.GetArray(ary, ",");
  EXPECT_EQ(ary, (Names{"n", "v"}));
  noInfo.GetArray(ary, "");
  EXPECT_EQ(ary, (Names{"n", "v", ""}));
  BillItem info("n", "v", "a,,b");
  info.GetArray(ary, ",");
  EXPECT_EQ(ary, (Names{"n", "v", "a", "", "b"}));
  BillItem back;
  back.SetArray(ary, ",");
  EXPECT_EQ(back.m_sInfo, "a,,b");
}

// A name or value holding the separator would come back as other fields, so the text
// form refuses it; the information text may hold it since reading rejoins the rest.
TEST(BillItem, TextFormRefusesNamesAndValuesThatHoldTheSeparator) {
  struct Case {
    BillItem item;
    std::string sep;
    bool readable;
  } cases[] = {
      {{"a", "1", "x=|=y"}, "=|=", true},
      {{"a=|=b", "1", ""}, "=|=", false},
      {{"a", "1=|=2", ""}, "=|=", false},
      {{"a=|", "1", ""}, "=|=", false},  // runs into the separator across the join
      {{"a", "1", "##"}, "##", true},
      {{"a#", "1", ""}, "##", false},  // "a###1##": the first "##" ends the name early
      {{"a;b", "1", ""}, ",", true},
  };
  for (const Case& c : cases) {
    int lost = -1;
    std::string text = c.item.GetValue(c.sep, &lost);
    EXPECT_EQ(lost, c.readable ? 0 : 1) << c.item.m_sName << " / " << c.item.m_sValue;
    if (!c.readable) continue;
    BillItem back;
    back.SetValue(text, c.sep);
    EXPECT_EQ(back.m_sName, c.item.m_sName);
    EXPECT_EQ(back.m_sValue, c.item.m_sValue);
    EXPECT_EQ(back.m_sInfo, c.item.m_sInfo);
  }
  // Without a separator the form is a plain concatenation, never read back.
  EXPECT_EQ(BillItem("a", "1", "x").GetValue(""), "a1x");
}

TEST(BillRecord, ConstructionCopyAndEquality) {
  BillRecord named(Names{"a", "b"});
  EXPECT_EQ(NamesOf(named), (Names{"a", "b"}));
  EXPECT_EQ(named.GetItem(1).m_sValue, "");

  BillRecord fromText("1,2,3", 1, ",");
  EXPECT_EQ(ValuesOf(fromText), (Names{"1", "2", "3"}));

  BillRecord a = Make({{"a", "1", "x"}, {"b", "2", ""}});
  a.m_sName = "first";
  BillRecord b = Make({{"a", "1", "other"}, {"b", "2", "y"}});
  b.m_sName = "second";
  EXPECT_EQ(a, b);  // captions and information texts are not compared
  b.pop_back();
  EXPECT_NE(a, b);
  BillRecord c(a);
  EXPECT_EQ(c.m_sName, "first");
  EXPECT_EQ(c.GetItem(0).m_sInfo, "x");
  c = c;
  EXPECT_EQ(c.GetSize(), 2);

  EXPECT_EQ(a.GetItem(-1), BillItem());
  EXPECT_EQ(a.GetItem(2), BillItem());
  a.Reset();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.m_sName, "");
}

TEST(BillRecord, LookupsTakeTheFirstMatch) {
  BillRecord r = Make({{"len", "10", "m"}, {"Width", "3", "cm"}, {"len", "20", "mm"}});
  EXPECT_EQ(BillRecord().FindByName("len"), -1);
  EXPECT_EQ(r.FindByName("len"), 0);
  EXPECT_EQ(r.FindByName("WIDTH", 1), -1);
  EXPECT_EQ(r.FindByName("WIDTH", 0), 1);
  EXPECT_EQ(r.FindByName("LEN", 0), 0);

  std::string out = "untouched";
  EXPECT_EQ(r.GetValueByName("nope", out), 0);
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(r.GetValueByName("width", out, 0), 1);
  EXPECT_EQ(out, "3");
  EXPECT_EQ(r.GetValueByName("width", 1, "def"), "def");
  EXPECT_EQ(r.GetValue("len", "def"), "10");
  EXPECT_EQ(r.GetValue("missing", "def"), "def");

  EXPECT_EQ(r.GetNameByValue("20"), "len");
  EXPECT_EQ(r.GetNameByValue("30"), "");
  out = "untouched";
  EXPECT_EQ(r.GetNameByValue("30", out), 0);
  EXPECT_EQ(out, "untouched");

  EXPECT_EQ(r.GetInfoByNameValue("len", "20", 1, "def"), "mm");
  EXPECT_EQ(r.GetInfoByNameValue("LEN", "20", 1, "def"), "def");
  EXPECT_EQ(r.GetInfoByNameValue("LEN", "20", 0, "def"), "mm");
  EXPECT_EQ(r.GetInfoByValue("3", 1, "def"), "cm");
  EXPECT_EQ(r.GetInfoByValue("4", 1, "def"), "def");

  BillRecord d = Make({{"a", "1", ""}, {"b", "2", ""}, {"a", "3", ""}});
  d.DelItemByName("A");  // exact only
  EXPECT_EQ(d.GetSize(), 3);
  d.DelItemByName("a");
  EXPECT_EQ(NamesOf(d), (Names{"b", "a"}));
  EXPECT_EQ(d.GetValue("a"), "3");
}

TEST(BillRecord, SettingByKeyUpdatesOrAppends) {
  BillRecord r = Make({{"a", "1", ""}, {"b", "2", ""}, {"a", "3", ""}});
  EXPECT_EQ(r.SetValueByName("c", "9"), 0);
  EXPECT_EQ(r.GetItem(3), BillItem("c", "9", ""));
  EXPECT_EQ(r.SetValueByName("c", "8"), 1);
  EXPECT_EQ(r.GetSize(), 4);
  EXPECT_EQ(r.GetValue("c"), "8");

  EXPECT_EQ(r.SetValueByName("a", "x", 0), 1);
  EXPECT_EQ(ValuesOf(r), (Names{"x", "2", "3", "8"}));
  EXPECT_EQ(r.SetValueByName("a", "y", 1), 1);
  EXPECT_EQ(ValuesOf(r), (Names{"y", "2", "y", "8"}));
  EXPECT_EQ(r.SetValueByName("A", "z", 1), 0);  // keys always match exactly
  EXPECT_EQ(r.GetSize(), 5);

  BillRecord n = Make({{"a", "1", ""}, {"b", "1", ""}});
  EXPECT_EQ(n.SetNameByValue("1", "one", 1), 1);
  EXPECT_EQ(NamesOf(n), (Names{"one", "one"}));
  EXPECT_EQ(n.SetNameByValue("2", "two"), 0);
  EXPECT_EQ(n.GetItem(2), BillItem("two", "2", ""));

  // The information text comes first, the keys after it.
  BillRecord i = Make({{"a", "1", ""}, {"a", "2", ""}});
  EXPECT_EQ(i.SetInfoByNameValue("note", "a", "2"), 1);
  EXPECT_EQ(i.GetItem(1).m_sInfo, "note");
  EXPECT_EQ(i.SetInfoByNameValue(BillItem("b", "5", "new")), 0);
  EXPECT_EQ(i.GetItem(2).m_sInfo, "new");
  EXPECT_EQ(i.SetInfoByValue("v", "5"), 1);
  EXPECT_EQ(i.GetItem(2).m_sInfo, "v");
  EXPECT_EQ(i.SetInfoByValue(BillItem("ignored", "7", "seven")), 0);
  EXPECT_EQ(i.GetItem(3).m_sName, "");
  EXPECT_EQ(i.GetItem(3).m_sInfo, "seven");
}

TEST(BillRecord, MergingFillingAndPositions) {
  BillRecord three = Make({{"a", "1", ""}, {"B", "2", ""}, {"c", "3", ""}});
  three.m_sName = "three";
  BillRecord two = Make({{"b", "20", "i"}, {"d", "40", ""}});
  two.m_sName = "two";
  EXPECT_EQ(three.SetData(two), 2);
  EXPECT_EQ(NamesOf(three), (Names{"a", "b", "c", "d"}));
  EXPECT_EQ(ValuesOf(three), (Names{"1", "20", "3", "40"}));
  EXPECT_EQ(three.m_sName, "three");

  BillRecord empty;
  EXPECT_EQ(empty.SetData(two), 2);
  EXPECT_EQ(empty.m_sName, "two");
  EXPECT_EQ(NamesOf(empty), (Names{"b", "d"}));

  BillRecord f;
  f.Fill("x", 1, 2);
  EXPECT_EQ(ValuesOf(f), (Names{"x", "x", "x"}));
  BillRecord five(Names{"1", "2", "3", "4", "5"});
  five.Fill("y", 1, 2);
  EXPECT_EQ(ValuesOf(five), (Names{"y", "y", "y", "y", "y"}));
  five.Fill("z", 7, 2);  // an unknown field changes nothing
  EXPECT_EQ(five.GetItem(0), BillItem("1", "y", ""));
  five.Fill(BillItem("n", "v", "i"), 5);
  EXPECT_EQ(five.GetSize(), 6);
  EXPECT_EQ(five.GetItem(5).m_sInfo, "i");
  EXPECT_EQ(five.GetItem(0), BillItem("n", "v", ""));

  BillRecord p;
  p.SetInfo(2, "i");
  EXPECT_EQ(p.GetSize(), 3);
  p.ValidCount(2);
  EXPECT_EQ(p.GetSize(), 3);
  p.SetName(-1, "ignored");
  EXPECT_EQ(p.GetSize(), 3);
}

TEST(BillRecord, DataStringsJoinAndAppend) {
  BillRecord r = Make({{"a", "1", ""}, {"b", "2", "x,y"}});
  EXPECT_EQ(r.GetDataString(";", ","), "a,1,;b,2,x,y");
  EXPECT_EQ(r.GetDataString(1, ","), "1,2");
  EXPECT_EQ(r.GetDataString(5, ","), ",");
  EXPECT_EQ(BillRecord().GetDataString(";", ","), "");

  BillRecord one = Make({{"z", "0", ""}});
  EXPECT_EQ(one.SetDataString("a,1;b,2", ";", ","), 1);
  EXPECT_EQ(NamesOf(one), (Names{"z", "a", "b"}));
  EXPECT_EQ(one.SetDataString("", ";", ","), 0);
  EXPECT_EQ(one.GetSize(), 3);

  BillRecord back;
  EXPECT_EQ(back.SetDataString(r.GetDataString(";", ","), ";", ","), 1);
  EXPECT_EQ(back, r);
  EXPECT_EQ(back.GetItem(1).m_sInfo, "x,y");  // the information keeps its separators

  BillRecord sel = Make({{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}});
  EXPECT_EQ(sel.SetDataString("x,,y", 2, ","), 1);
  EXPECT_EQ(sel.GetItem(0).m_sInfo, "x");
  EXPECT_EQ(sel.GetItem(1).m_sInfo, "");
  EXPECT_EQ(sel.GetItem(2).m_sInfo, "y");
  EXPECT_EQ(sel.SetDataString("p,q,r,s", 0, ","), 1);
  EXPECT_EQ(NamesOf(sel), (Names{"p", "q", "r", "s"}));
  EXPECT_EQ(sel.GetItem(0).m_sValue, "1");

  std::vector<std::string> list;
  EXPECT_EQ(r.GetDataList(list, 0, ","), 1);
  EXPECT_EQ(list, (Names{"a", "b"}));
  EXPECT_EQ(r.GetDataList(list, 9, "|"), 1);
  EXPECT_EQ(list, (Names{"a|1|", "b|2|x,y"}));
  EXPECT_EQ(BillRecord().GetDataList(list, 0, ","), 0);
  EXPECT_TRUE(list.empty());

  BillRecord fromList = Make({{"keep", "k", ""}, {"b", "", ""}, {"c", "3", ""}});
  EXPECT_EQ(fromList.SetDataList(Names{"n|v|i|j", "m"}, 9, "|"), 1);
  EXPECT_EQ(fromList.GetItem(0), BillItem("n", "v", ""));
  EXPECT_EQ(fromList.GetItem(0).m_sInfo, "i|j");
  EXPECT_EQ(fromList.GetItem(1).m_sName, "m");
  EXPECT_EQ(fromList.GetItem(2), BillItem("c", "3", ""));
  EXPECT_EQ(fromList.SetDataList(Names{}, 0, ","), 0);
}

// Joining fields that hold a separator would read back as other items or fields: such
// a text loses the separator, every other item and field reads back in its place.
TEST(BillRecord, DataStringsKeepEveryOtherFieldInPlace) {
  struct Case {
    BillRecord record;
    std::string itemSep, fieldSep;
  } spoilt[] = {
      {Make({{"a;b", "1", ""}, {"c", "2", "i"}}), ";", ","},     // item separator in a name
      {Make({{"a", "1;2", ""}, {"c", "2", "i"}}), ";", ","},     // ... in a value
      {Make({{"a", "1", "x;y"}, {"c", "2", "i"}}), ";", ","},    // ... in the information
      {Make({{"a,b", "1", ""}, {"c", "2", "i"}}), ";", ","},     // field separator in a name
      {Make({{"a", "1", "x=|"}, {"c", "2", "i"}}), "=|=", "#"},  // overlaps the join
  };
  for (const Case& c : spoilt) {
    int lost = 0;
    std::string text = c.record.GetDataString(c.itemSep, c.fieldSep, &lost);
    EXPECT_EQ(lost, 1) << text;
    BillRecord back;
    ASSERT_EQ(back.SetDataString(text, c.itemSep, c.fieldSep), 1) << text;
    ASSERT_EQ(back.GetSize(), 2) << text;
    EXPECT_EQ(back[1].m_sName + back[1].m_sValue + back[1].m_sInfo, "c2i") << text;
  }

  BillRecord names = Make({{"a,b", "1", ""}, {"c", "2", ""}});
  EXPECT_EQ(names.GetDataString(0, ";"), "a,b;c");
  EXPECT_EQ(names.GetDataString(1, ","), "1,2");
}

TEST(BillRecord, SortsNumericallyNeverExchangingEqualKeys) {
  BillRecord r = Make({{"p", "10", ""}, {"q", "9", ""}, {"r", "abc", ""}});
  r.Sort(1, 1);
  EXPECT_EQ(ValuesOf(r), (Names{"abc", "9", "10"}));
  r.Sort(0, 1);
  EXPECT_EQ(ValuesOf(r), (Names{"10", "9", "abc"}));

  // Leading digits count; the exchange order moves equal keys past each other only
  // through a third item.
  BillRecord e = Make({{"a", "2", ""}, {"b", "2x", ""}, {"c", "1.5", ""}});
  e.Sort(1, 1);
  EXPECT_EQ(NamesOf(e), (Names{"c", "b", "a"}));

  // Names sort by their numbers too, and an unknown field means the name.
  BillRecord n = Make({{"3", "", ""}, {"1", "", ""}, {"2", "", ""}});
  n.Sort(1, 7);
  EXPECT_EQ(NamesOf(n), (Names{"1", "2", "3"}));
}

TEST(BillRecord, MapAndFontList) {
  CMapString map;
  map.SetAt("keep", "k");
  map.SetAt("a", "old");
  Make({{"a", "1", ""}, {"b", "2", ""}, {"a", "3", ""}}).GetMap(map);
  std::string v;
  EXPECT_TRUE(map.Lookup("a", v));
  EXPECT_EQ(v, "3");
  EXPECT_TRUE(map.Lookup("keep", v));
  EXPECT_EQ(map.GetCount(), 3);

  std::vector<CStringOpr::FontFace> faces;
  BillRecord fonts = Make({{"first", "", ""}});
  int got = CStringOpr::GetRegisterFontFile(fonts);
  ASSERT_EQ(got, CStringOpr::GetRegisterFontFile(faces));
  ASSERT_EQ(fonts.size(), faces.size() + 1);  // appended, not cleared
  for (std::size_t i = 0; i < faces.size(); ++i) {
    EXPECT_EQ(fonts[i + 1].m_sName, faces[i].face);
    EXPECT_EQ(fonts[i + 1].m_sValue, faces[i].file);
    EXPECT_EQ(fonts[i + 1].m_sInfo, faces[i].kind);
  }
}

}  // namespace
