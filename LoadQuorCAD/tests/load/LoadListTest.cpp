// The loader's reading of "Acad.rx": which names of which lines it loads, in what order,
// in either code page, agreeing line for line with the suite's own list class; names
// that reach outside the plug-in folders refused; damaged and missing lists load
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadQuorCAD/LoadList.h"
#include "QuorStd/JArxFileArray.h"
#include "QuorTestUtil.h"

namespace {

using loadquorcad::LoadList;
using loadquorcad::ReadLoadList;

std::vector<std::string> Names(const std::string& text) {
  const std::string path = quortest::FreshDir("loadlist") + "/Acad.rx";
  quortest::WriteFile(path, text);
  const LoadList list = ReadLoadList(path);
  EXPECT_EQ(list.result, LoadList::Result::kRead) << list.problem;
  return list.names;
}

TEST(LoadListTest, SwitchedOnLinesGiveTheirNamesInOrderAsTheSuitesListClassReadsThem) {
  struct Case {
    const char* line;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"A.arx,B.arx=1,C:\\Quorvid\\Sys20x64", {"A.arx", "B.arx"}},
      {"Bare.arx", {"Bare.arx"}},
      {"Flag2.arx=2,loaded, not listed", {"Flag2.arx"}},
      {"Flag98.arx=98", {"Flag98.arx"}},
      {"Minus.arx=-5,shown unticked", {"Minus.arx"}},
      {"Off.arx=0,off", {}},
      {"Mark.arx=99,kept for others", {}},
      {"Product=100,QuorCAD", {}},
      {"LoadQuorCAD.arx=101,the loader", {}},
      {"Huge.arx=150", {}},
      {"Label.arx=1,Other.arx", {"Label.arx"}},  // the text after the flag names nothing
      {"Crlf.arx=1,x\r", {"Crlf.arx"}},
      {"  Padded.arx=1", {"Padded.arx"}},
      {"Gap.arx,,Next.arx=1", {"Gap.arx", "Next.arx"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Names(std::string(c.line) + "\n"), c.names);
    // The configuration program and the host read the same list through the suite's
    // class: one rule for what is switched on.
    const std::string path = quortest::FreshDir("loadlistsuite") + "/Acad.rx";
    quortest::WriteFile(path, std::string(c.line) + "\n");
    std::vector<std::string> suite;
    ASSERT_EQ(JArxFileArray::ReadModuleNames(path, suite), 1);
    std::erase(suite, std::string());
    EXPECT_EQ(suite, c.names);
  }
  EXPECT_EQ(Names("First.arx=1\nSecond.dbx=1\r\nThird.arx,Fourth.arx=1"),
            (std::vector<std::string>{"First.arx", "Second.dbx", "Third.arx", "Fourth.arx"}));
}

TEST(LoadListTest, AListInCodePage936OrUtf8GivesTheSameNames) {
  const std::string utf8 = "\xE6\xB5\x8B\xE8\xAF\x95.arx=1,\xE6\xB5\x8B\xE8\xAF\x95\n";  // 测试
  const std::string gbk = "\xB2\xE2\xCA\xD4.arx=1,\xB2\xE2\xCA\xD4\n";
  const std::vector<std::string> want{"\xE6\xB5\x8B\xE8\xAF\x95.arx"};
  EXPECT_EQ(Names(utf8), want);
  EXPECT_EQ(Names(gbk), want);
  EXPECT_EQ(Names("\xEF\xBB\xBF" + utf8), want) << "a byte-order mark is not part of the first name";
}

TEST(LoadListTest, NamesThatLeaveThePluginFoldersAreRefusedAndTheRestOfTheLineLoads) {
  const std::string path = quortest::FreshDir("loadlistrefuse") + "/Acad.rx";
  quortest::WriteFile(path,
                      "Good.arx,..\\Evil.arx,sub/../../Evil2.arx=1\n"
                      "/usr/lib/Evil3.arx=1\n"
                      "C:\\Evil4.arx=1\n"
                      "a\").lsp=1\n"
                      "sub/Tool.arx=1\n");
  const LoadList list = ReadLoadList(path);
  ASSERT_EQ(list.result, LoadList::Result::kRead);
  EXPECT_EQ(list.names, (std::vector<std::string>{"Good.arx", "sub/Tool.arx"}));
  ASSERT_EQ(list.refused.size(), 5u);
  EXPECT_EQ(list.refused[0], "..\\Evil.arx (it climbs out of the plug-in folder)");
  EXPECT_EQ(list.refused[2], "/usr/lib/Evil3.arx (it is an absolute path)");
  EXPECT_EQ(list.refused[3], "C:\\Evil4.arx (it names a drive)");
  EXPECT_EQ(list.refused[4], "a\").lsp (it holds a quote)");
}

TEST(LoadListTest, MissingOrDamagedListsGiveNoNamesAndSayWhy) {
  const std::string dir = quortest::FreshDir("loadlistbad");
  struct Case {
    const char* what;
    std::string bytes;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"NUL bytes", std::string("A.arx=1\n\0\0\0B.arx=1\n", 17), "it is not a text file"},
      {"neither code page", "A.arx=1\n\xFF\xFE\xFD.arx=1\n", "neither UTF-8 nor GBK"},
      {"far too large", std::string(3 << 20, 'A'), "far too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/Acad.rx";
    quortest::WriteFile(path, c.bytes);
    const LoadList list = ReadLoadList(path);
    EXPECT_EQ(list.result, LoadList::Result::kDamaged);
    EXPECT_TRUE(list.names.empty());
    EXPECT_NE(list.problem.find(c.said), std::string::npos) << list.problem;
    EXPECT_NE(list.problem.find(path), std::string::npos) << list.problem;
  }
  const LoadList missing = ReadLoadList(dir + "/none/Acad.rx");
  EXPECT_EQ(missing.result, LoadList::Result::kMissing);
  EXPECT_EQ(missing.problem, "Could not open file " + dir + "/none/Acad.rx.");
}

TEST(LoadListTest, TheExtensionSaysWhatKindOfModuleANameIs) {
  using loadquorcad::ModuleKind;
  EXPECT_EQ(loadquorcad::KindOf("A.arx"), ModuleKind::kModule);
  EXPECT_EQ(loadquorcad::KindOf("A.DBX"), ModuleKind::kModule);
  EXPECT_EQ(loadquorcad::KindOf("libA.so"), ModuleKind::kModule);
  EXPECT_EQ(loadquorcad::KindOf("Tools.Dvb"), ModuleKind::kVba);
  EXPECT_EQ(loadquorcad::KindOf("Net.dll"), ModuleKind::kDotNet);
  EXPECT_EQ(loadquorcad::KindOf("macros.lsp"), ModuleKind::kLisp);
  EXPECT_EQ(loadquorcad::KindOf("sub.arx/noext"), ModuleKind::kLisp);
}

}  // namespace
