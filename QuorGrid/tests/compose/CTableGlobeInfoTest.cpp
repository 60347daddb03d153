/*
 * Tests the pairs that turn drawing codes such as %%d into dialog text and back, the settings file
 * that stores them, and copies of the object that holds them. The fixture deletes that file before
 * and after a test, so a load sees the defaults unless the test has saved first. Objects made in
 * one test share the file, which is how one of them reads what another has saved.
 */
#include "QuorGrid/CTableGlobeInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"

namespace {

// Flattens a record to name=value strings, so one comparison covers count, order and content.
// m_sInfo is left out and has its own checks.
std::vector<std::string> Names(const BillRecord& r) {
  std::vector<std::string> out;
  for (const BillItem& i : r) out.push_back(i.m_sName + "=" + i.m_sValue);
  return out;
}

class TableGlobeInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { std::remove(info.GetSettFile().c_str()); }
  void TearDown() override { std::remove(info.GetSettFile().c_str()); }
  CTableGlobeInfo info;
};

}  // namespace

namespace {

TEST_F(TableGlobeInfoTest, SettingsFileAndLanguageFolder) {
  EXPECT_EQ(info.GetSettFile(), STDGlobeInfo()->GetLocaPath() + "Table.ini");
  CTableGlobeInfo* lib = TableGlobeInfo();
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib, TableGlobeInfo());
  EXPECT_TRUE(std::filesystem::is_directory(lib->m_Language.m_sPath));
  EXPECT_NE(lib->m_Language.m_sPath.find("QuorGrid/"), std::string::npos);
  // The shared object holds the three default pairs without a call to LoadTurnText in this test.
  EXPECT_EQ(lib->m_TurnText.GetSize(), 3);
}

TEST_F(TableGlobeInfoTest, DefaultsOnlyWhenTheFileHoldsNoPair) {
  info.LoadTurnText();
  EXPECT_EQ(Names(info.m_TurnText),
            (std::vector<std::string>{"度数符号=%%d", "正负符号=%%p", "直径符号=%%c"}));
  EXPECT_EQ(info.m_TurnText[0].m_sInfo, "(d)");
  EXPECT_FALSE(std::filesystem::exists(info.GetSettFile()));  // defaults are not written

  info.m_TurnText.Reset();
  info.m_TurnText.Add(BillItem("平方", "m2", "area"));
  ASSERT_EQ(info.SaveTurnText(), 1);
  CTableGlobeInfo other;
  other.LoadTurnText();
  // One saved pair is enough to keep the defaults out: they are not merged into what the file
  // holds.
  EXPECT_EQ(Names(other.m_TurnText), (std::vector<std::string>{"平方=m2"}));
  EXPECT_EQ(other.m_TurnText[0].m_sInfo, "area");

  // An emptied table saved and loaded brings the defaults back.
  other.m_TurnText.Reset();
  ASSERT_EQ(other.SaveTurnText(), 1);
  other.LoadTurnText();
  EXPECT_EQ(other.m_TurnText.GetSize(), 3);
}

TEST_F(TableGlobeInfoTest, ConversionReplacesEveryPairInTableOrder) {
  info.LoadTurnText();
  // In a pair the name is the dialog text and the value the drawing code, so Dwg2Dlg searches for
  // values and Dlg2Dwg for names.
  EXPECT_EQ(info.TurnTextDwg2Dlg("45%%d, %%c20 %%d"), "45度数符号, 直径符号20 度数符号");
  EXPECT_EQ(info.TurnTextDlg2Dwg("45度数符号, 直径符号20"), "45%%d, %%c20");
  EXPECT_EQ(info.TurnTextDlg2Dwg("plain"), "plain");

  // A later pair converts what an earlier one wrote; an empty text to find does nothing.
  info.m_TurnText.Reset();
  info.m_TurnText.Add(BillItem("A", "B", ""));
  info.m_TurnText.Add(BillItem("B", "C", ""));
  info.m_TurnText.Add(BillItem("", "X", ""));
  // The first pair turns "AB" into "BB", the second turns that into "CC".
  EXPECT_EQ(info.TurnTextDlg2Dwg("AB"), "CC");
  EXPECT_EQ(info.TurnTextDwg2Dlg("C"), "B");  // "B" -> "A" ran before "C" -> "B"
  // Inserted text is not scanned again within one pair.
  info.m_TurnText.Reset();
  info.m_TurnText.Add(BillItem("a", "aa", ""));
  EXPECT_EQ(info.TurnTextDlg2Dwg("aba"), "aabaa");

  CTableParam t;
  t.GetItemPtr(0, 0)->m_sText = "a";
  t.GetItemPtr(1, 1)->m_sText = "ba";
  ASSERT_EQ(info.TurnTextDlg2Dwg(t), 1);
  EXPECT_EQ(t[0][0].m_sText, "aa");
  EXPECT_EQ(t[1][1].m_sText, "baa");
  ASSERT_EQ(info.TurnTextDwg2Dlg(t), 1);
  EXPECT_EQ(t[1][1].m_sText, "ba");
}

TEST_F(TableGlobeInfoTest, CopiesCarryEveryField) {
  info.LoadTurnText();
  info.m_Language.m_sPath = "/lang/QuorGrid/";
  info.m_LinkExcel.m_sFilePath = "/data/book.xlsx";
  info.m_LinkExcel.m_nSheet = 2;
  info.m_nData2 = 7;
  info.m_Table.GetItemPtr(1, 1)->m_sText = "t";
  CTableGlobeInfo copy(info);
  EXPECT_EQ(copy.m_Language.m_sPath, "/lang/QuorGrid/");
  EXPECT_EQ(copy.m_LinkExcel.m_sFilePath, "/data/book.xlsx");
  EXPECT_EQ(copy.m_LinkExcel.m_nSheet, 2);
  EXPECT_EQ(copy.m_nData2, 7);
  EXPECT_EQ(copy.m_Table.GetItem(1, 1).m_sText, "t");
  EXPECT_EQ(Names(copy.m_TurnText), Names(info.m_TurnText));
  // Reset on the copy gives an empty path and sheet -1, not 0.
  copy.m_LinkExcel.Reset();
  EXPECT_TRUE(copy.m_LinkExcel.m_sFilePath.empty());
  EXPECT_EQ(copy.m_LinkExcel.m_nSheet, -1);
}

}  // namespace
