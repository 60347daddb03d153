#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JArxFileArray.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

using Names = std::vector<std::string>;

std::string ListFile(const std::string& content) {
  std::string path = quortest::FreshDir("arx") + "/Acad.rx";
  quortest::WriteFile(path, content);
  return path;
}

TEST(JArxFileTest, LinesSplitIntoKeyFlagAndLabel) {
  struct Case {
    std::string line;
    bool entry;
    std::string key, info;
    int flag;
  };
  const Case cases[] = {
      {"A.arx,B.arx=1,Module A", true, "A.arx,B.arx", "Module A", 1},
      {"F.arx", true, "F.arx", "F.arx", 1},
      // The flag counts whether or not a label follows; the label is then the line.
      {"X.arx=0", true, "X.arx", "X.arx=0", 0},
      {"X.arx=2", true, "X.arx", "X.arx=2", 2},
      {"X.arx=", true, "X.arx", "X.arx=", 0},
      {"K=3,a=b,c", true, "K", "a=b,c", 3},
      {"K=abc,t", true, "K", "t", 0},
      {"K=12ab,t", true, "K", "t", 12},
      {"K= -5,t", true, "K", "t", -5},
      {"K=99999999999,t", true, "K", "t", 2147483647},
      {"  K=1,t\t\t", true, "K", "t", 1},
      {"\t ", true, "\t ", "\t ", 1},
      {" K =1,t ", true, "K ", "t ", 1},
      {";K=1,t", true, ";K", "t", 1},
      {"   ", false, "", "", 0},
      {"\t\t", false, "", "", 0},
      {"=1,t", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const Case& c : cases) {
    JArxFile e;
    e.m_sName = "untouched";
    ASSERT_EQ(JArxFile::ParseLine(c.line, e), c.entry ? 1 : 0) << "[" << c.line << "]";
    if (!c.entry) {
      EXPECT_EQ(e.m_sName, "untouched");
      continue;
    }
    EXPECT_EQ(e.m_sName, c.key) << "[" << c.line << "]";
    EXPECT_EQ(e.m_sInfo, c.info) << "[" << c.line << "]";
    EXPECT_EQ(e.m_nFlag, c.flag) << "[" << c.line << "]";
  }
}

// Every module line is shown, ticked exactly when it loads: the list's one rule.
TEST(JArxFileTest, ShownAndLoadedByFlag) {
  struct Case {
    int flag, view, load;
  };
  for (Case c : {Case{0, 1, 0},
                 {1, 1, 1},
                 {2, 1, 1},
                 {50, 1, 1},
                 {98, 1, 1},
                 {99, 1, 0},
                 {-1, 1, 1},
                 {100, 0, 0},
                 {101, 0, 0},
                 {150, 0, 0}}) {
    JArxFile e;
    e.m_nFlag = c.flag;
    EXPECT_EQ(e.IsView(), c.view) << c.flag;
    EXPECT_EQ(e.IsLoad(), c.load) << c.flag;
  }
}

// Switching a line to the state it is in keeps its flag; switching it over writes 1 or 0.
TEST(JArxFileTest, SwitchingKeepsTheFlagOfALineAlreadyInThatState) {
  struct Case {
    int flag;
    bool on;
    int after;
  };
  for (Case c : {Case{99, false, 99}, {99, true, 1}, {-5, true, -5}, {-5, false, 0}, {2, true, 2}, {2, false, 0},
                 {0, false, 0}, {0, true, 1}, {7, true, 7}, {7, false, 0}}) {
    JArxFile e;
    e.m_nFlag = c.flag;
    e.SetLoad(c.on);
    EXPECT_EQ(e.m_nFlag, c.after) << c.flag << (c.on ? " on" : " off");
    EXPECT_EQ(e.IsLoad() != 0, c.on) << c.flag;
  }
}

TEST(JArxFileArrayTest, LoadsEntriesInFileOrder) {
  std::string path = ListFile(
      "QuorProduct=100,name\r\nLoadQuor.arx=101,loader\r\nA.arx,B.arx=1,Two modules\r\n"
      "\r\n   \r\nC.arx=0,Off\r\nC.arx=1,Duplicate\r\n第二.arx=1,中文标签\r\n");
  JArxFileArray list;
  ASSERT_EQ(list.LoadIni(path), 1);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.GetSoftName(), "QuorProduct");
  EXPECT_EQ(list.GetLoadArxName(), "LoadQuor.arx");
  EXPECT_EQ(list[5].m_sName, "第二.arx");
  EXPECT_EQ(list[5].m_sInfo, "中文标签");
  // Either module of a joined key, in any letter case; duplicates answer with the first.
  EXPECT_EQ(list.hasFile("b.ARX"), 2);
  EXPECT_EQ(list.hasFile("A.arx"), 2);
  EXPECT_EQ(list.hasFile("c.arx"), 3);
  EXPECT_EQ(list.hasFile("A.arx,B.arx"), -1);
  EXPECT_EQ(list.hasFile("missing.arx"), -1);
}

TEST(JArxFileArrayTest, ReadsCodePage936Lists) {
  // "模块" in code page 936.
  std::string path = ListFile("M.arx=1,\xC4\xA3\xBF\xE9\r\n");
  JArxFileArray list;
  ASSERT_EQ(list.LoadIni(path), 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].m_sInfo, "模块");
}

TEST(JArxFileArrayTest, MissingFileKeepsTheListSilently) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  JArxFileArray list;
  list.resize(2);
  EXPECT_EQ(list.LoadIni(quortest::FreshDir("none") + "/Acad.rx"), 0);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(ui.messages.empty());

  std::string empty = ListFile("");
  EXPECT_EQ(list.LoadIni(empty), 1);
  EXPECT_TRUE(list.empty());
}

TEST(JArxFileArrayTest, ReadErrorIsReported) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  // Opens, but reading its first bytes fails (nothing is mapped at address 0).
  const std::string unreadable = "/proc/self/mem";
  if (!std::filesystem::exists(unreadable)) GTEST_SKIP() << "no /proc";
  JArxFileArray list;
  list.resize(1);
  EXPECT_EQ(list.LoadIni(unreadable), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Unable to load arx list");
  EXPECT_TRUE(list.empty());

  ui.messages.clear();
  std::vector<std::string> names;
  EXPECT_EQ(JArxFileArray::ReadModuleNames(unreadable, names), 0);
  EXPECT_EQ(JArxFileArray::ReadSoftName(unreadable, 100), "QuorCAD");
  EXPECT_EQ(ui.messages.size(), 2u);
}

TEST(JArxFileArrayTest, ViewRowsMapToListIndexes) {
  JArxFileArray list;
  for (int f : {2, 100, 0, 1, 101, 99}) {
    JArxFile e;
    e.m_sName = "m" + std::to_string(f);
    e.m_nFlag = f;
    list.push_back(e);
  }
  EXPECT_EQ(list.GetRealPosByView(0), 0);
  EXPECT_EQ(list.GetRealPosByView(1), 2);
  EXPECT_EQ(list.GetRealPosByView(2), 3);
  EXPECT_EQ(list.GetRealPosByView(3), 5);
  EXPECT_EQ(list.GetRealPosByView(4), -1);
  EXPECT_EQ(list.GetRealPosByView(-1), -1);
  EXPECT_EQ(JArxFileArray().GetRealPosByView(0), -1);
  EXPECT_EQ(JArxFileArray().GetSoftName(), "");
}

TEST(JArxFileArrayTest, SaveWritesCanonicalLinesThatLoadBack) {
  std::string path =
      ListFile("A.arx=00,Zeros\r\nB.arx=2\r\nC.arx\r\n  D.arx=-3,Neg\t\r\nP=100,prod\r\n");
  JArxFileArray list;
  ASSERT_EQ(list.LoadIni(path), 1);
  std::string out = quortest::FreshDir("save") + "/sub/Acad.rx";
  ASSERT_EQ(list.SaveIni(out), 1);
  EXPECT_EQ(quortest::ReadFile(out),
            "A.arx=0,Zeros\r\nB.arx=2,B.arx=2\r\nC.arx=1,C.arx\r\nD.arx=-3,Neg\r\nP=100,prod\r\n");

  JArxFileArray again;
  ASSERT_EQ(again.LoadIni(out), 1);
  ASSERT_EQ(again.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(again[i].m_sName, list[i].m_sName);
    EXPECT_EQ(again[i].m_sInfo, list[i].m_sInfo);
    EXPECT_EQ(again[i].m_nFlag, list[i].m_nFlag);
  }

  ASSERT_EQ(JArxFileArray().SaveIni(out), 1);
  EXPECT_EQ(quortest::ReadFile(out), "");
}

TEST(JArxFileArrayTest, EntriesThatWouldCorruptTheFileAreRefused) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  std::string out = ListFile("Keep.arx=1,old\r\n");
  struct Case {
    std::string key, info;
  };
  for (const Case& c : {Case{"A=B.arx", "x"},
                        {"", "x"},
                        {"A.arx\r\nEvil.arx", "x"},
                        {"A.arx", "label\nEvil.arx=1,y"}}) {
    JArxFileArray list;
    JArxFile ok;
    ok.m_sName = "Fine.arx";
    JArxFile bad;
    bad.m_sName = c.key;
    bad.m_sInfo = c.info;
    bad.m_nFlag = 1;
    list.push_back(ok);
    list.push_back(bad);
    ui.messages.clear();
    EXPECT_EQ(list.SaveIni(out), 0) << c.key;
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(quortest::ReadFile(out), "Keep.arx=1,old\r\n");
  }
}

TEST(JArxFileArrayTest, UnwritableTargetGivesTheOpenMessage) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  std::string dir = quortest::FreshDir("blocked");
  quortest::WriteFile(dir + "/file", "x");
  std::string target = dir + "/file/Acad.rx";  // below a file: cannot be created
  JArxFileArray list;
  EXPECT_EQ(list.SaveIni(target), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Could not open file " + target + ".\n");
}

TEST(JArxFileArrayTest, DefaultFileIsTheUsersCopy) {
  std::string user = STDGlobeInfo()->GetRxFilePath();
  EXPECT_EQ(user.rfind(std::getenv("QUORVID_CONFIG_DIR"), 0), 0u) << user;
  JArxFileArray list;
  JArxFile e;
  e.m_sName = "Mine";
  e.m_nFlag = 100;
  list.push_back(e);
  ASSERT_EQ(list.SaveIni(), 1);
  EXPECT_EQ(quortest::ReadFile(user), "Mine=100,\r\n");
  JArxFileArray read;
  ASSERT_EQ(read.LoadIni(), 1);
  EXPECT_EQ(read.GetSoftName(), "Mine");
  EXPECT_EQ(JArxFileArray::ReadSoftName(100), "Mine");
  std::filesystem::remove(user);
}

TEST(JArxFileArrayTest, ModuleLoadersTakeSwitchedOnLinesByTheirValue) {
  std::string path = ListFile(
      "A.arx,B.arx=1,Text\r\nC.arx=0,Text\r\nD.arx=00,Text\r\nE.arx=99,Text\r\nF.arx\r\n"
      "G.arx=0\r\nH.arx=2\r\nI.arx=-1,neg\r\nJ.arx=abc,none\r\nP=100,prod\r\nL=101,load\r\n"
      "K.arx,,M.arx=3,empty piece\r\n");
  Names names{"pre"};
  ASSERT_EQ(JArxFileArray::ReadModuleNames(path, names), 1);
  EXPECT_EQ(names,
            (Names{"pre", "A.arx", "B.arx", "F.arx", "H.arx", "I.arx", "K.arx", "", "M.arx"}));

  Names none;
  EXPECT_EQ(JArxFileArray::ReadModuleNames(quortest::FreshDir("x") + "/Acad.rx", none), 0);
  EXPECT_TRUE(none.empty());
}

TEST(JArxFileArrayTest, ModuleNamesNeverLeaveTheModuleFolder) {
  struct Case {
    const char* name;
    const char* path;  // empty: refused
  };
  for (Case c : {Case{"QuorCADStd.so", "/inst/bin/QuorCADStd.so"},
                 {"sub\\Mod.so", "/inst/bin/sub/Mod.so"},
                 {"./a//b.so", "/inst/bin/a/b.so"},
                 {"../lib/evil.so", ""},
                 {"sub/../../evil.so", ""},
                 {"..", ""},
                 {"/tmp/evil.so", ""},
                 {"\\\\server\\share\\evil.so", ""},
                 {"C:\\evil.arx", ""},
                 {"C:evil.arx", ""},
                 {"", ""},
                 {".", ""}}) {
    EXPECT_EQ(JArxFileArray::GetModulePath("/inst/bin", c.name), c.path) << c.name;
  }
  std::string folder = JArxFileArray::GetModuleFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(JArxFileArray::GetModulePath("x.so"), folder + "x.so");

  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  std::string path =
      ListFile("Good.so,../evil.so=1,x\r\n/tmp/abs.so=2\r\nOff/../../x.so=0,off\r\n");
  Names names;
  ASSERT_EQ(JArxFileArray::ReadModuleNames(path, names), 1);
  EXPECT_EQ(names, Names{"Good.so"});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("../evil.so, /tmp/abs.so"), std::string::npos)
      << ui.messages[0].text;
}

TEST(JArxFileArrayTest, SoftNameIsTheFirstLineWithTheFlag) {
  std::string path = ListFile("A.arx=1,x\r\nFirst=100,p\r\nSecond=100,p\r\nB.arx\r\n");
  EXPECT_EQ(JArxFileArray::ReadSoftName(path, 100), "First");
  EXPECT_EQ(JArxFileArray::ReadSoftName(path, 1), "A.arx");
  EXPECT_EQ(JArxFileArray::ReadSoftName(path, 101), "QuorCAD");
  EXPECT_EQ(JArxFileArray::ReadSoftName(quortest::FreshDir("y") + "/Acad.rx", 100), "QuorCAD");
}

}  // namespace
