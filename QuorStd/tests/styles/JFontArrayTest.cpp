/*
 * Checks a list of text style records in memory and through three storage forms: settings file,
 * XML document and binary archive. The main test of each form saves a list, compares the raw keys
 * or bytes, then loads into a list holding a stale record and expects equality. The forms differ
 * on bad input: a missing count keeps the list when read from a settings file but empties it when
 * read from XML, and an impossible count in an archive throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CXMLFile.h"
#include "QuorStd/JFontArray.h"
#include "QuorTestUtil.h"
#include "StyleTestUtil.h"

namespace {

using styletest::I32;
using styletest::Load;
using styletest::Store;
using styletest::Str;

// The other fields get fixed values, so records made here differ only in tag, style or height.
JFont F(const std::string& tag, const std::string& style = "S", double h = 3.0) {
  return JFont(tag, style, "txt.shx", "", h, 0.7);
}

std::vector<std::string> Tags(const JFontArray& a) {
  std::vector<std::string> t;
  for (const JFont& f : a) t.push_back(f.TextTag);
  return t;
}

using V = std::vector<std::string>;

TEST(JFontArray, LookUpsIgnoreCaseOnlyWhenFinding) {
  // Find returns an index, or -1 for a miss; Get has no such signal and answers a miss with a
  // default record, so callers must compare against that.
  JFontArray a;
  a.push_back(F("Table", "Std"));
  a.push_back(F("Title", "Big"));
  EXPECT_EQ(a.FindStyleBySymbol("TABLE"), 0);
  EXPECT_EQ(a.FindStyleBySymbol("title"), 1);
  EXPECT_EQ(a.FindStyleBySymbol("none"), -1);
  EXPECT_EQ(a.FindStyleByName("big"), 1);
  EXPECT_EQ(a.GetStyleBySymbol("Title").StyleName, "Big");
  EXPECT_TRUE(a.GetStyleBySymbol("TITLE") == JFont()) << "exact comparison";
  EXPECT_EQ(a.GetStyleByName("Std").TextTag, "Table");
  EXPECT_TRUE(a.GetStyleByName("std") == JFont());
}

TEST(JFontArray, EqualityAndClearInvalid) {
  JFontArray a, b;
  EXPECT_TRUE(a == b);
  a.push_back(F("x"));
  EXPECT_TRUE(a != b);
  b.push_back(F("x"));
  // bByUser is left out of the comparison, so equal lists may still differ in it.
  b[0].bByUser = 1;
  EXPECT_TRUE(a == b);
  b[0].Height = 4;
  EXPECT_TRUE(a != b);

  JFontArray c;
  c.push_back(F("a"));
  c.push_back(JFont());
  c.push_back(F("b"));
  // A tag and a font file are not enough: without a style name the record is dropped.
  c.push_back(JFont("c", "", "f", ""));
  c.push_back(F("d"));
  c.ClearInvalid();
  EXPECT_EQ(Tags(c), (V{"a", "b", "d"}));
  JFontArray none;
  // Two invalid neighbours would expose an erase loop that steps over the element moving into the
  // freed place.
  none.push_back(JFont());
  none.push_back(JFont());
  none.ClearInvalid();
  EXPECT_TRUE(none.empty());
}

TEST(JFontArray, SetValueReplacesAddValueAlsoAppends) {
  JFontArray own;
  own.push_back(F("a", "old"));
  own.push_back(F("b", "old"));
  JFontArray other;
  // "B" matches "b" and the entire record is swapped, tag included; "c" has no match, so SetValue
  // ignores it and AddValue appends it.
  other.push_back(F("B", "new"));
  other.push_back(F("c", "new"));

  JFontArray set = own;
  set.SetValue(other);
  EXPECT_EQ(Tags(set), (V{"a", "B"}));
  EXPECT_EQ(set[1].StyleName, "new");
  set.SetValue(F("none", "x"));
  EXPECT_EQ(set.size(), 2u);
  set.SetValue(F("A", "one"));
  EXPECT_EQ(set[0].StyleName, "one");

  JFontArray add = own;
  add.AddValue(other);
  EXPECT_EQ(Tags(add), (V{"a", "B", "c"}));
  add.AddValue(F("d"));
  EXPECT_EQ(Tags(add), (V{"a", "B", "c", "d"}));

  // Source and target are the same list. Every tag finds a record already there, so nothing is
  // appended and the size stays 4.
  JFontArray self = add;
  self.AddValue(self);
  EXPECT_TRUE(self == add);
  EXPECT_EQ(self.size(), add.size());
}

TEST(JFontArray, SettingsFileList) {
  std::string file = quortest::FreshDir("fonts") + "/opt.ini";
  JFontArray a;
  a.push_back(F("a", "s1", 2.5));
  a.push_back(F("中文", "s2"));
  a[1].sByName = "a";
  ASSERT_EQ(a.SaveAllData("FKEY_FONT_USER", "", file), 1);
  CDataFile df(file);
  EXPECT_EQ(df.GetData("FKEY_FONT_USER", "Count", -9), 2);
  // Fields are separated by bars and empty ones keep their place, as the fourth does here; sByName
  // comes last, empty in this record and "a" in the next.
  EXPECT_EQ(df.GetData("FKEY_FONT_USER", "FONT_0", std::string()), "a|s1|txt.shx||2.5|0.7|0|");
  EXPECT_EQ(df.GetData("FKEY_FONT_USER", "FONT_1", std::string()), "中文|s2|txt.shx||3|0.7|0|a");

  JFontArray back;
  back.push_back(F("stale"));
  back.LoadAllData("FKEY_FONT_USER", "", file);
  EXPECT_TRUE(back == a);
  EXPECT_EQ(back[1].sByName, "a");

  // A prefix goes before both the count and the record keys.
  ASSERT_EQ(a.SaveAllData("S", "P", file), 1);
  // df was opened before this second save and still has to see the new keys.
  EXPECT_EQ(df.GetData("S", "PCount", -9), 2);
  EXPECT_NE(df.GetData("S", "PFONT_1", std::string()), "");
}

// A settings file from elsewhere with a stray carriage return inside a record (a line
// break of another system) still gives a table that can be written back.
TEST(JFontArray, ARecordWithAStrayLineBreakReadsSoItCanBeWrittenBack) {
  const std::string dir = quortest::FreshDir("fonts-cr");
  const std::string file = dir + "/in.ini";
  // One return stands before the last field's text and one ends a tag; both are dropped on
  // reading, and the neighbouring fields keep their places.
  quortest::WriteFile(file, "[S]\r\nCount=2\r\nFONT_0=a|s1|txt.shx||2.5|0.7|0|\rb\r\n"
                            "FONT_1=c\r|s2|txt.shx||3|0.7|0|\r\n");
  JFontArray a;
  a.LoadAllData("S", "", file);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].sByName, "b");
  EXPECT_EQ(a[1].TextTag, "c");
  EXPECT_EQ(a[1].StyleName, "s2");
  ASSERT_EQ(a.SaveAllData("S", "", dir + "/out.ini"), 1);
  JFontArray back;
  back.LoadAllData("S", "", dir + "/out.ini");
  EXPECT_TRUE(back == a);
}

TEST(JFontArray, SettingsFileCountDecides) {
  std::string file = quortest::FreshDir("fonts") + "/opt.ini";
  CDataFile df(file);
  JFontArray keep;
  keep.push_back(F("k"));

  JFontArray a = keep;
  a.LoadAllData("S", "", file);  // no count key at all
  EXPECT_TRUE(a == keep);
  // A negative count is treated like a missing one, while 0 is a real value and empties the list.
  df.SetData("S", "Count", -1);
  a.LoadAllData("S", "", file);
  EXPECT_TRUE(a == keep);
  df.SetData("S", "Count", 0);
  a.LoadAllData("S", "", file);
  EXPECT_TRUE(a.empty());

  // Stale keys past the count are not read; a missing record key gives a default record.
  df.SetData("S", "Count", 2);
  // Count 2 covers FONT_0 and FONT_1; FONT_1 is absent but still takes up its index.
  df.SetData("S", "FONT_0", "x|s|f");
  df.SetData("S", "FONT_2", "stale|s|f");
  a.LoadAllData("S", "", file);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].TextTag, "x");
  EXPECT_TRUE(a[1] == JFont());

  // A damaged count is no size to allocate: the list stays as it was.
  df.SetData("S", "Count", 2000000000);
  a.LoadAllData("S", "", file);
  EXPECT_EQ(a.size(), 2u);
}

TEST(JFontArray, XmlList) {
  CXMLFile xml;
  xml.load(quortest::FreshDir("fonts") + "/opt.xml", "xmlRoot");
  JFontArray a;
  // One third has no finite decimal form, so equality after loading depends on enough digits in
  // the XML text.
  a.push_back(F("a", "s1", 1.0 / 3.0));
  a.push_back(F("b", "s2"));
  ASSERT_EQ(a.SaveAllDataToXML("Opt", "FKEY_FONT_USER", xml), 1);
  EXPECT_EQ(xml.GetData("Opt", "FKEY_FONT_USER/nCount", -1), 2);
  // The count is a child of the prefix element, but record fields are flat names: prefix, "Item",
  // index, field.
  EXPECT_EQ(xml.GetString("Opt", "FKEY_FONT_USERItem0TextTag", ""), "a");
  EXPECT_EQ(xml.GetString("Opt", "FKEY_FONT_USERItem1StyleName", ""), "s2");

  JFontArray back;
  back.push_back(F("stale"));
  back.LoadAllDataToXML("Opt", "FKEY_FONT_USER", xml);
  EXPECT_TRUE(back == a);

  // Saved again into the same document: values replaced, no second element.
  a[0].TextTag = "z";
  ASSERT_EQ(a.SaveAllDataToXML("Opt", "FKEY_FONT_USER", xml), 1);
  std::vector<std::string> names;
  xml.GetKeys("Opt", names);
  // A read by name yields a single value, so a leftover duplicate element has to be looked for
  // among the key names.
  EXPECT_EQ(std::count(names.begin(), names.end(), "FKEY_FONT_USERItem0TextTag"), 1);
  back.LoadAllDataToXML("Opt", "FKEY_FONT_USER", xml);
  EXPECT_EQ(back[0].TextTag, "z");

  // Unlike the settings file, a missing count empties the list.
  back.LoadAllDataToXML("Opt", "OTHER", xml);
  EXPECT_TRUE(back.empty());
  // A prefix with a step and a blank lands where single reads look for it.
  ASSERT_EQ(a.SaveAllDataToXML("Opt", "a b/c", xml), 1);
  // The blank becomes an underscore and the slash opens a level, so the path is a_b, then
  // cItem0TextTag.
  EXPECT_EQ(xml.GetString("Opt", "a_b/cItem0TextTag", ""), "z");
  back.LoadAllDataToXML("Opt", "a b/c", xml);
  EXPECT_TRUE(back == a);
}

TEST(JFontArray, XmlListReadsEachRecordLikeASingleRecord) {
  CXMLFile xml;
  xml.load(quortest::FreshDir("fonts") + "/opt.xml", "xmlRoot");
  // Only record 1 is stored; record 0 must appear as a default instead of letting record 1 move
  // forward.
  xml.SetData("Opt", "P/nCount", 2);
  JFont one = F("one");
  one.SaveAllDataToXML("Opt", "PItem1", xml);
  JFontArray a;
  a.LoadAllDataToXML("Opt", "P", xml);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_TRUE(a[0] == JFont());
  EXPECT_TRUE(a[1] == one);
}

// Records of a list are found by their element names in one pass; what a list load
// gives must be what single reads of the same keys give.
TEST(JFontArray, XmlListMatchesSingleReadsOnOddDocuments) {
  std::string path = quortest::FreshDir("fonts") + "/odd.xml";
  // These names are near misses for a loose parser: "01" and "-1" are not index 1, TextTagX is not
  // TextTag, the first of two equal names counts, and index 3 lies outside 0 to 2.
  quortest::WriteFile(path,
                      "<xmlRoot><Opt><P><nCount>3</nCount></P>"
                      "<PItem01TextTag>leading zero</PItem01TextTag>"
                      "<PItem1TextTag>first</PItem1TextTag>"
                      "<PItem1TextTag>second</PItem1TextTag>"
                      "<PItem1TextTagX>longer name</PItem1TextTagX>"
                      "<PItem2Height>2.5</PItem2Height>"
                      "<QItem0TextTag>other prefix</QItem0TextTag>"
                      "<PItem-1TextTag>sign</PItem-1TextTag>"
                      "<PItem3TextTag>past the count</PItem3TextTag>"
                      "</Opt></xmlRoot>");
  CXMLFile xml(path);
  JFontArray list;
  list.LoadAllDataToXML("Opt", "P", xml);
  ASSERT_EQ(list.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    JFont single;
    single.LoadAllDataToXML("Opt", "PItem" + std::to_string(i), xml);
    EXPECT_TRUE(list[i] == single) << i;
    EXPECT_EQ(list[i].sByName, single.sByName);
  }
  EXPECT_EQ(list[1].TextTag, "first");
  EXPECT_EQ(list[2].Height, 2.5);
  // No element belongs to item 0, as QItem0TextTag has another prefix, so its tag stays empty.
  EXPECT_EQ(list[0].TextTag, "");
}

TEST(JFontArray, ArchiveList) {
  JFontArray a;
  a.push_back(F("a"));
  a.push_back(F("b", "s", 2.0));
  const std::string bytes = Store(a);
  JFont a0 = a[0], a1 = a[1];
  // The layout is the list version, the count, then the records back to back.
  EXPECT_EQ(bytes, I32(0) + I32(2) + Store(a0) + Store(a1));

  JFontArray back;
  back.push_back(F("stale"));
  ASSERT_EQ(Load(back, bytes), 1);
  EXPECT_TRUE(back == a);

  // Another list version leaves the list; a failing record keeps the ones before it.
  JFontArray keep = a;
  EXPECT_EQ(Load(keep, I32(1) + I32(0)), 0);
  EXPECT_TRUE(keep == a);
  // The first record is good and the second, starting with 7, is refused. A result of 0 can thus
  // leave a partly filled list, unlike a wrong list version, which changes nothing.
  std::string badSecond = I32(0) + I32(2) + Store(a0) + I32(7) + std::string(40, '\0');
  JFontArray part;
  EXPECT_EQ(Load(part, badSecond), 0);
  ASSERT_EQ(part.size(), 1u);
  EXPECT_TRUE(part[0] == a0);

  // Counts the data cannot hold are refused before anything is read.
  for (int count : {-1, 1000})
    EXPECT_THROW(Load(part, I32(0) + I32(count) + Store(a0)), plat::CArchiveException) << count;
}

}  // namespace
