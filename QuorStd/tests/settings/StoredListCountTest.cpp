// Every reader of a stored list takes the list's length from its count key: items whose
// keys are missing read as empty ones, and only a count above the fixed ceiling is
// refused. One table across the settings-file and XML readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuorStd/BillRecord.h"
#include "QuorStd/BillRecordArray.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CJSysVar.h"
#include "QuorStd/CXMLFile.h"
#include "QuorStd/JFontArray.h"
#include "QuorTestUtil.h"

namespace {

using Texts = std::vector<std::string>;

struct Reader {
  const char* name;
  // The stored file: a count key holding count and one item, the last the count
  // reaches, whose identifying text is "d".
  std::function<std::string(const std::string& count, int last)> fixture;
  // Reads the list from path into a list that held one item "keep" and gives the
  // identifying text of every item it then holds.
  std::function<Texts(const std::string& path)> read;
  // What the reader leaves when it refuses the count.
  Texts refused;
  bool xml = false;
  bool sysvar = false;  // the file is the CAD configuration file
};

std::string InRoot(const std::string& body) { return "<xmlRoot>" + body + "</xmlRoot>"; }

std::vector<Reader> Readers() {
  auto idx = [](int i) { return std::to_string(i); };
  return {
      {"CDataFile",
       [=](const std::string& n, int last) {
         return "[L]\r\nKCount=" + n + "\r\nK" + idx(last + 1) + "=d\r\n";
       },
       [](const std::string& path) {
         Texts list{"keep"};
         if (!CDataFile(path).GetData("L", "K", list)) {
           EXPECT_TRUE(list.empty());
         }
         return list;
       },
       {}},
      {"CJSysVar",
       [=](const std::string& n, int last) {
         return "[FKEY_BASE_CFG]\r\nLST=" + n + "\r\nLST" + idx(last) + "=d\r\n";
       },
       [](const std::string&) {
         Texts list{"keep"};
         int ok = CJSysVar::GetVar("LST", list);
         EXPECT_EQ(ok, list == Texts{"keep"} ? 0 : 1);
         return list;
       },
       {"keep"},
       false,
       true},
      {"JFontArray settings file",
       [=](const std::string& n, int last) {
         return "[S]\r\nUCount=" + n + "\r\nUFONT_" + idx(last) + "=d|style|font\r\n";
       },
       [](const std::string& path) {
         JFontArray fonts;
         fonts.push_back(JFont());
         fonts[0].TextTag = "keep";
         fonts.LoadAllData("S", "U", path);
         Texts tags;
         for (const JFont& f : fonts) tags.push_back(f.TextTag);
         return tags;
       },
       {"keep"}},
      {"BillRecord settings file",
       [=](const std::string& n, int last) {
         return "[B]\r\nPnCount=" + n + "\r\nPItem" + idx(last) + "m_sName=d\r\n";
       },
       [](const std::string& path) {
         BillRecord r;
         r.SetName(0, "keep");
         r.LoadDataToINI("B", "P", path);
         Texts names;
         for (const BillItem& b : r) names.push_back(b.m_sName);
         return names;
       },
       {"keep"}},
      {"CXMLFile list",
       [=](const std::string& n, int last) {
         std::string item = "LItem" + idx(last);
         return InRoot("<S><LnCount>" + n + "</LnCount><" + item + ">d</" + item + "></S>");
       },
       [](const std::string& path) {
         Texts list{"keep"};
         CXMLFile(path).LoadAllDataToXML(list, "S", "L");
         return list;
       },
       {},
       true},
      {"JFontArray XML",
       [=](const std::string& n, int last) {
         std::string item = "PItem" + idx(last) + "TextTag";
         return InRoot("<Opt><P><nCount>" + n + "</nCount></P><" + item + ">d</" + item + "></Opt>");
       },
       [](const std::string& path) {
         JFontArray fonts;
         fonts.push_back(JFont());
         fonts[0].TextTag = "keep";
         fonts.LoadAllDataToXML("Opt", "P", CXMLFile(path));
         Texts tags;
         for (const JFont& f : fonts) tags.push_back(f.TextTag);
         return tags;
       },
       {},
       true},
      {"BillRecord XML",
       [=](const std::string& n, int last) {
         std::string item = "PItem" + idx(last) + "m_sName";
         return InRoot("<S><P><nCount>" + n + "</nCount></P><" + item + ">d</" + item + "></S>");
       },
       [](const std::string& path) {
         BillRecord r;
         r.SetName(0, "keep");
         r.LoadAllDataToXML("S", "P", CXMLFile(path));
         Texts names;
         for (const BillItem& b : r) names.push_back(b.m_sName);
         return names;
       },
       {},
       true},
      {"BillRecordArray XML",
       [=](const std::string& n, int last) {
         std::string rec = "PItem" + idx(last);
         return InRoot("<S><P><nCount>" + n + "</nCount></P><" + rec + "><m_sName>d</m_sName></" +
                    rec + "></S>");
       },
       [](const std::string& path) {
         BillRecordArray a;
         a.push_back(BillRecord());
         a[0].m_sName = "keep";
         a.LoadAllDataToXML("S", "P", CXMLFile(path));
         Texts names;
         for (const BillRecord& r : a) names.push_back(r.m_sName);
         return names;
       },
       {},
       true},
  };
}

class StoredListCount : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(CJSysVar::GetSettingFile()); }

  static Texts ReadWith(const Reader& r, const std::string& count, int last) {
    std::string path = r.sysvar ? CJSysVar::GetSettingFile()
                                : quortest::FreshDir("listcount") + (r.xml ? "/l.xml" : "/l.ini");
    quortest::WriteFile(path, r.fixture(count, last));
    return r.read(path);
  }
};

TEST_F(StoredListCount, TheCountDecidesHowManyItemsAreRead) {
  const int kMax = CDataFile::kMaxListCount;
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    // Only the last item is stored: the ones before it read empty and it keeps its place.
    EXPECT_EQ(ReadWith(r, "4", 3), (Texts{"", "", "", "d"}));
    EXPECT_EQ(ReadWith(r, "1", 0), (Texts{"d"}));
    // A count of 0 gives an empty list.
    EXPECT_EQ(ReadWith(r, "0", 5), Texts{});

    Texts full = ReadWith(r, std::to_string(kMax), kMax - 1);
    ASSERT_EQ(full.size(), static_cast<std::size_t>(kMax));
    EXPECT_EQ(full.back(), "d");
    EXPECT_EQ(full.front(), "");

    // Above the ceiling the count is damage: nothing is allocated or read.
    EXPECT_EQ(ReadWith(r, std::to_string(kMax + 1), 0), r.refused);
    EXPECT_EQ(ReadWith(r, "2000000000", 0), r.refused);
  }
}

}  // namespace
