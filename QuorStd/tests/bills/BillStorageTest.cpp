#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorStd/BillRecord.h"
#include "QuorStd/BillRecordArray.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CXMLFile.h"
#include "QuorTestUtil.h"

namespace {

BillRecord MakeRecord(std::initializer_list<BillItem> items, const std::string& caption = "") {
  BillRecord r;
  for (const BillItem& b : items) r.push_back(b);
  r.m_sName = caption;
  return r;
}

// Equality of records ignores captions and information texts; storage must keep them.
void ExpectSame(const BillRecord& got, const BillRecord& want) {
  EXPECT_EQ(got.m_sName, want.m_sName);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].m_sName, want[i].m_sName) << i;
    EXPECT_EQ(got[i].m_sValue, want[i].m_sValue) << i;
    EXPECT_EQ(got[i].m_sInfo, want[i].m_sInfo) << i;
  }
}

// Texts the settings-file and XML forms must carry unchanged.
BillRecord Awkward() {
  return MakeRecord({{"a", "1", ""},
               {" padded ", "  two", "three  "},
               {"q", "\"quoted\"", "'single'"},
               {"eq", "x=y;z", "a,b|c"},
               {"宋体", "simsun.ttc", "TrueType"},
               {"", "", ""}},
              "bill caption");
}

std::string IniPath(const std::string& name) { return quortest::FreshDir("bills") + "/" + name; }

TEST(BillRecordIni, WritesTheKeysInOrder) {
  std::string path = IniPath("b.ini");
  BillRecord r = MakeRecord({{"a", "1", "x"}, {"b", "2", ""}}, "cap");
  ASSERT_EQ(r.SaveDataToINI("Bill", "P", path), 1);
  EXPECT_EQ(quortest::ReadFile(path),
            "[Bill]\r\nPm_sName=cap\r\nPnCount=2\r\n"
            "PItem0m_sName=a\r\nPItem0m_sValue=1\r\nPItem0m_sInfo=x\r\n"
            "PItem1m_sName=b\r\nPItem1m_sValue=2\r\nPItem1m_sInfo=\r\n");

  BillItem item("n", "v", "i");
  ASSERT_EQ(item.SaveDataToINI("Item", "K", path), 1);
  CDataFile file(path);
  EXPECT_EQ(file.GetData("Item", "Km_sName", ""), "n");
  EXPECT_EQ(file.GetData("Item", "Km_sInfo", ""), "i");
}

TEST(BillRecordIni, RoundTripKeepsEveryText) {
  std::string path = IniPath("round.ini");
  BillRecord r = Awkward();
  ASSERT_EQ(r.SaveDataToINI("S", "Bill", path), 1);
  BillRecord back = MakeRecord({{"old", "", ""}}, "old");
  back.LoadDataToINI("S", "Bill", path);
  ExpectSame(back, r);

  // Saving again over a longer bill updates the keys in place.
  BillRecord shorter = MakeRecord({{"z", "26", ""}}, "short");
  ASSERT_EQ(shorter.SaveDataToINI("S", "Bill", path), 1);
  back.LoadDataToINI("S", "Bill", path);
  ExpectSame(back, shorter);

  BillItem item("keep", "kv", "ki");
  item.LoadDataToINI("S", "BillItem1", path);  // left from the longer bill
  EXPECT_EQ(item.m_sName, " padded ");
  EXPECT_EQ(item.m_sValue, "  two");
  item.LoadDataToINI("S", "Missing", path);
  EXPECT_EQ(item.m_sInfo, "three  ");
}

// Loading reads the section once instead of asking the file per key; it must match
// what the settings class reads key by key from a file written by hand.
TEST(BillRecordIni, LoadMatchesKeyByKeyReadsOfAHandWrittenFile) {
  std::string path = IniPath("hand.ini");
  quortest::WriteFile(path,
                      "; comment\n[other]\nPnCount=9\n"
                      "[bill]\n"
                      "  pm_sname = Caption  \n"
                      "PNCOUNT=3\n"
                      "PItem0m_sName=first\n"
                      "pitem0M_SNAME=second\n"
                      "PItem0m_sValue= \"  spaced \" \n"
                      "PItem0m_sInfo='q'\n"
                      "PItem1m_sValue=x=y\n"
                      "[Bill]\nPItem2m_sName=in a later section of the same name\n");
  BillRecord r;
  r.LoadDataToINI("BILL", "P", path);
  CDataFile file(path);
  ASSERT_EQ(r.GetSize(), 3);
  EXPECT_EQ(r.m_sName, file.GetData("BILL", "Pm_sName", "?"));
  for (int i = 0; i < 3; ++i) {
    std::string p = "PItem" + std::to_string(i);
    EXPECT_EQ(r[i].m_sName, file.GetData("bill", p + "m_sName", "")) << i;
    EXPECT_EQ(r[i].m_sValue, file.GetData("bill", p + "m_sValue", "")) << i;
    EXPECT_EQ(r[i].m_sInfo, file.GetData("bill", p + "m_sInfo", "")) << i;
  }
  EXPECT_EQ(r[0].m_sName, "first");
  EXPECT_EQ(r[0].m_sValue, "  spaced ");
  EXPECT_EQ(r[1].m_sValue, "x=y");
  EXPECT_EQ(r[2].m_sName, "");
}

TEST(BillRecordIni, MissingOrDamagedCountsAndRefusedTexts) {
  std::string path = IniPath("damaged.ini");
  quortest::WriteFile(path,
                      "[A]\nPm_sName=new\n"
                      "[B]\nPnCount=-1\nPm_sName=new\n"
                      "[C]\nPnCount=2000000000\nPItem0m_sName=only\n");
  BillRecord kept = MakeRecord({{"a", "1", ""}}, "kept");
  for (const char* section : {"A", "B", "Nowhere"}) {
    kept.LoadDataToINI(section, "P", path);
    ExpectSame(kept, MakeRecord({{"a", "1", ""}}, "kept"));
  }
  kept.LoadDataToINI("A", "P", path + ".absent");
  EXPECT_EQ(kept.GetSize(), 1);

  // A count beyond any real bill is damage, not two billion items: nothing changes.
  kept.LoadDataToINI("C", "P", path);
  ExpectSame(kept, MakeRecord({{"a", "1", ""}}, "kept"));

  // A line break cannot be kept in a settings file: nothing is written.
  std::string before = quortest::ReadFile(path);
  EXPECT_EQ(MakeRecord({{"a", "line\nbreak", ""}}).SaveDataToINI("A", "P", path), 0);
  EXPECT_EQ(BillItem("a", "", "x\r\ny").SaveDataToINI("A", "Q", path), 0);
  EXPECT_EQ(quortest::ReadFile(path), before);
}

TEST(BillRecordXml, KeysRoundTripAndMissingCount) {
  CXMLFile xml;
  xml.clear();
  BillRecord r = Awkward();
  ASSERT_EQ(r.SaveAllDataToXML("Bills/Main", "P", xml), 1);
  EXPECT_EQ(xml.GetData("Bills/Main", "P/m_sName", "?"), "bill caption");
  EXPECT_EQ(xml.GetData("Bills/Main", "P/nCount", -1), 6);
  EXPECT_EQ(xml.GetData("Bills/Main", "PItem4m_sName", "?"), "宋体");
  EXPECT_EQ(xml.GetData("Bills/Main", "PItem3m_sValue", "?"), "x=y;z");

  // Through the file and a fresh document.
  std::string path = quortest::FreshDir("bills-xml") + "/b.xml";
  ASSERT_TRUE(xml.save(path));
  CXMLFile again(path);
  BillRecord back = MakeRecord({{"old", "", ""}});
  back.LoadAllDataToXML("Bills/Main", "P", again);
  ExpectSame(back, r);

  // Saving a shorter bill into the same document replaces the values.
  BillRecord shorter = MakeRecord({{"z", "26", "i"}}, "s");
  ASSERT_EQ(shorter.SaveAllDataToXML("Bills/Main", "P", again), 1);
  back.LoadAllDataToXML("Bills/Main", "P", again);
  ExpectSame(back, shorter);
  std::vector<std::string> names;
  again.GetKeys("Bills/Main", names);
  EXPECT_EQ(std::count(names.begin(), names.end(), "PItem0m_sName"), 1);

  BillRecord emptied = MakeRecord({{"a", "1", ""}}, "kept name");
  emptied.LoadAllDataToXML("Bills/Main", "NoSuchPrefix", again);
  EXPECT_TRUE(emptied.empty());
  EXPECT_EQ(emptied.m_sName, "kept name");

  BillItem item("n", "v", "i");
  ASSERT_EQ(item.SaveAllDataToXML("Items", "K", again), 1);
  EXPECT_EQ(again.GetData("Items", "Km_sValue", "?"), "v");
  BillItem partial("x", "y", "z");
  again.DeleteSetting("Items", "Km_sInfo");
  partial.LoadAllDataToXML("Items", "K", again);
  EXPECT_EQ(partial.m_sName, "n");
  EXPECT_EQ(partial.m_sInfo, "z");
}

// The bulk path must address the same elements as the document's own key calls:
// blanks become "_", a "/" in the prefix nests, a bad element name writes nothing.
TEST(BillRecordXml, PathsMatchTheDocumentsOwnKeys) {
  CXMLFile xml;
  xml.clear();
  BillRecord r = MakeRecord({{"a", "1", "i"}}, "cap");
  ASSERT_EQ(r.SaveAllDataToXML("my bills", "Group/P q", xml), 1);
  EXPECT_EQ(xml.GetData("my_bills/Group", "P_q/m_sName", "?"), "cap");
  EXPECT_EQ(xml.GetData("my bills", "Group/P qItem0m_sInfo", "?"), "i");

  // Values the document already holds are read, whoever wrote them.
  xml.SetData("S", "P/nCount", 2);
  xml.SetData("S", "PItem1m_sValue", "set by hand");
  BillRecord hand;
  hand.LoadAllDataToXML("S", "P", xml);
  ASSERT_EQ(hand.GetSize(), 2);
  EXPECT_EQ(hand[1].m_sValue, "set by hand");

  EXPECT_EQ(r.SaveAllDataToXML("S", "9bad", xml), 0);
  std::vector<std::string> names;
  xml.GetKeys("S", names);
  EXPECT_EQ(std::count(names.begin(), names.end(), "9bad"), 0);
  CXMLFile none;
  EXPECT_EQ(r.SaveAllDataToXML("S", "P", none), 0);

  // A damaged count does not become millions of empty items.
  xml.SetData("D", "P/nCount", 2000000000);
  BillRecord damaged;
  damaged.LoadAllDataToXML("D", "P", xml);
  EXPECT_EQ(damaged.GetSize(), 0);
}

TEST(BillRecordArrayXml, RoundTripKeysAndMissingCount) {
  BillRecordArray list;
  list.push_back(MakeRecord({{"a", "1", "x"}}, "first"));
  list.push_back(MakeRecord({{"b", "2", ""}, {"c", "3", "y"}}, "second"));
  list.m_nCurSel = 5;  // kept even beyond the last record
  CXMLFile xml;
  xml.clear();
  ASSERT_EQ(list.SaveAllDataToXML("Pages", "P", xml), 1);
  EXPECT_EQ(xml.GetData("Pages", "P/m_nCurSel", -1), 5);
  EXPECT_EQ(xml.GetData("Pages", "P/nCount", -1), 2);
  EXPECT_EQ(xml.GetData("Pages", "PItem1/m_sName", "?"), "second");
  EXPECT_EQ(xml.GetData("Pages", "PItem1/nCount", -1), 2);
  EXPECT_EQ(xml.GetData("Pages", "PItem1Item1m_sInfo", "?"), "y");

  BillRecordArray back;
  back.push_back(MakeRecord({{"stale", "", ""}}));
  back.LoadAllDataToXML("Pages", "P", xml);
  EXPECT_EQ(back, list);
  EXPECT_EQ(back.m_nCurSel, 5);
  ASSERT_EQ(back.size(), 2u);
  ExpectSame(back[0], list[0]);
  ExpectSame(back[1], list[1]);

  back.m_nCurSel = 7;
  back.LoadAllDataToXML("Pages", "Q", xml);
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(back.m_nCurSel, 7);

  BillRecordArray other(list);
  other.m_nCurSel = 0;
  EXPECT_EQ(other, list);
  other[1].SetValue(0, "changed");
  EXPECT_NE(other, list);
  other.Reset();
  EXPECT_TRUE(other.empty());
}

}  // namespace
