#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CJSysVar.h"
#include "QuorTestUtil.h"
#include "platform/Profile.h"

namespace {

class CJSysVarTest : public ::testing::Test {
 protected:
  // Each test starts without a user configuration file.
  void SetUp() override { std::filesystem::remove(CJSysVar::GetSettingFile()); }
  void TearDown() override { std::filesystem::remove(CJSysVar::GetSettingFile()); }

  static std::string Stored(const std::string& key) {
    std::string v;
    if (!plat::ReadProfileString(CJSysVar::GetSettingFile(), "FKEY_BASE_CFG", key, v))
      return "<absent>";
    return v;
  }
};

TEST_F(CJSysVarTest, SettingFileIsTheUsersCadConfiguration) {
  std::string f = CJSysVar::GetSettingFile();
  EXPECT_EQ(std::filesystem::path(f).filename(), "QuorCADCfg.ini");
  EXPECT_EQ(f.rfind(std::getenv("QUORVID_CONFIG_DIR"), 0), 0u) << f;
}

TEST_F(CJSysVarTest, BuiltInDefaultsApplyWithoutAFile) {
  struct Case {
    const char* name;
    int value;
  };
  for (Case c : {Case{"SYS_N_FULLVIRKEY", 115},
                 {"SYS_N_BARVIRKEY", 81},
                 {"SYS_N_PROFRMVIRKEY", 50},
                 {"SYS_N_FULLMODKEY", 4},
                 {"SYS_B_AUTOCADTOOLBAR", 0},
                 {"SYS_B_CLASSISTOOLBAR_LOCK", 1},
                 {"SYS_QC_DRAW_GROUP", 1},
                 {"NO_SUCH_VAR", 0}}) {
    EXPECT_EQ(CJSysVar::GetVar(c.name), c.value) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(CJSysVar::GetSettingFile()));

  double precision = 7, unknown = 2.5, scale = 7;
  EXPECT_EQ(CJSysVar::GetVar("SYS_QS_PRECISON", precision), 1);
  EXPECT_EQ(precision, 0.01);
  CJSysVar::GetVar("DWG_D_PLOT_SCALE", scale);
  EXPECT_EQ(scale, 1.0);
  CJSysVar::GetVar("NO_SUCH_DOUBLE", unknown);
  EXPECT_EQ(unknown, 2.5);

  // An int default is not a double default and the other way round.
  int n = 42;
  CJSysVar::GetDefaultVar("SYS_QS_PRECISON", n);
  EXPECT_EQ(n, 42);
  double d = 42;
  CJSysVar::GetDefaultVar("SYS_N_FULLVIRKEY", d);
  EXPECT_EQ(d, 42);

  std::string text = "given";
  CJSysVar::GetVar("NO_SUCH_TEXT", text);
  EXPECT_EQ(text, "given");
}

TEST_F(CJSysVarTest, StoredValuesWinOverDefaults) {
  ASSERT_EQ(CJSysVar::SetVar("SYS_N_FULLVIRKEY", 116), 1);
  ASSERT_EQ(CJSysVar::SetVar("SYS_B_AUTOCADTOOLBAR", 1), 1);
  ASSERT_EQ(CJSysVar::SetVar("USER_TEXT", std::string("第一 a=b")), 1);
  EXPECT_EQ(CJSysVar::GetVar("SYS_N_FULLVIRKEY"), 116);
  EXPECT_EQ(CJSysVar::GetVar("SYS_B_AUTOCADTOOLBAR"), 1);
  std::string text = "default";
  CJSysVar::GetVar("USER_TEXT", text);
  EXPECT_EQ(text, "第一 a=b");
  EXPECT_EQ(Stored("SYS_N_FULLVIRKEY"), "116");
}

TEST_F(CJSysVarTest, DoublesRoundTripExactly) {
  // The table-recognition precision of 0.001 once came back as 0.
  for (double v : {0.001, 0.126, 1.0 / 3.0, 1e-9, 12345.678, -0.5}) {
    ASSERT_EQ(CJSysVar::SetVar("SYS_QS_PRECISON", v), 1);
    double back = 0;
    CJSysVar::GetVar("SYS_QS_PRECISON", back);
    EXPECT_EQ(back, v) << Stored("SYS_QS_PRECISON");
  }
  CJSysVar::SetVar("SYS_QS_PRECISON", 0.001);
  EXPECT_EQ(Stored("SYS_QS_PRECISON"), "0.001");
}

TEST_F(CJSysVarTest, ValueThatIsNotANumberKeepsTheDefault) {
  CJSysVar::SetVar("SYS_N_FULLVIRKEY", std::string("F4"));
  CJSysVar::SetVar("DWG_D_DRAW_SCALE", std::string("half"));
  CJSysVar::SetVar("SYS_N_BARVIRKEY", std::string(" 82 keys"));
  int key = 0;
  EXPECT_EQ(CJSysVar::GetVar("SYS_N_FULLVIRKEY", key), 0);
  EXPECT_EQ(key, 115);
  double scale = 0;
  EXPECT_EQ(CJSysVar::GetVar("DWG_D_DRAW_SCALE", scale), 0);
  EXPECT_EQ(scale, 1.0);
  // A leading number is read as the suite always has.
  EXPECT_EQ(CJSysVar::GetVar("SYS_N_BARVIRKEY"), 82);
}

TEST_F(CJSysVarTest, ListsKeepCountAndItemsAndLeaveStaleItemsUnread) {
  std::vector<std::string> three{"a", "", "c,d"};
  ASSERT_EQ(CJSysVar::SetVar("RECENT", three), 1);
  std::vector<std::string> read{"old"};
  CJSysVar::GetVar("RECENT", read);
  EXPECT_EQ(read, three);

  ASSERT_EQ(CJSysVar::SetVar("RECENT", std::vector<std::string>{"x"}), 1);
  EXPECT_EQ(Stored("RECENT"), "1");
  EXPECT_EQ(Stored("RECENT0"), "x");
  EXPECT_EQ(Stored("RECENT1"), "");  // stale, beyond the count
  EXPECT_EQ(Stored("RECENT2"), "c,d");
  CJSysVar::GetVar("RECENT", read);
  EXPECT_EQ(read, std::vector<std::string>{"x"});

  CJSysVar::SetVar("RECENT", std::vector<std::string>{});
  read = {"kept?"};
  CJSysVar::GetVar("RECENT", read);
  EXPECT_TRUE(read.empty());

  std::vector<std::string> untouched{"u"};
  CJSysVar::GetVar("NO_LIST", untouched);
  EXPECT_EQ(untouched, std::vector<std::string>{"u"});
}

TEST_F(CJSysVarTest, ListItemsReadAsSingleValuesDo) {
  quortest::WriteFile(CJSysVar::GetSettingFile(),
                      "[fkey_base_cfg]\r\nrecent = 3\r\nRecent0= \"quoted\" \r\nRECENT1=b\r\n"
                      "recent1=second b\r\n[FKEY_BASE_CFG]\r\nRECENT2=other section\r\n");
  std::vector<std::string> read;
  ASSERT_EQ(CJSysVar::GetVar("RECENT", read), 1);
  std::string single;
  CJSysVar::GetVar("RECENT0", single);
  EXPECT_EQ(single, "quoted");
  // Keys match without regard to case, the first one wins, and only the first section
  // of the name counts, as for single values.
  EXPECT_EQ(read, (std::vector<std::string>{"quoted", "b", ""}));
}

TEST_F(CJSysVarTest, LongListsRoundTrip) {
  std::vector<std::string> items;
  for (int i = 0; i < 10000; ++i) items.push_back("项目 " + std::to_string(i * 7));
  ASSERT_EQ(CJSysVar::SetVar("BIG", items), 1);
  std::vector<std::string> read;
  ASSERT_EQ(CJSysVar::GetVar("BIG", read), 1);
  EXPECT_EQ(read, items);
}

TEST_F(CJSysVarTest, DamagedListCountIsRefused) {
  ASSERT_EQ(CJSysVar::SetVar("LST", std::vector<std::string>{"a", "b"}), 1);
  CJSysVar::SetVar("LST", 2000000000);
  std::vector<std::string> read{"keep"};
  // Never two thousand million empty texts: the list is left as it was.
  EXPECT_EQ(CJSysVar::GetVar("LST", read), 0);
  EXPECT_EQ(read, std::vector<std::string>{"keep"});

  CJSysVar::SetVar("LST", -3);
  read = {"keep"};
  CJSysVar::GetVar("LST", read);
  EXPECT_EQ(read, std::vector<std::string>{"keep"});
}

TEST_F(CJSysVarTest, NamesThatWouldBreakTheFileAreRefused) {
  EXPECT_EQ(CJSysVar::SetVar("A=B", 1), 0);
  EXPECT_EQ(CJSysVar::SetVar("TEXT", std::string("two\nlines")), 0);
  EXPECT_EQ(CJSysVar::GetVar("A"), 0);
}

TEST_F(CJSysVarTest, OtherSectionsOfTheFileAreKept) {
  std::string f = CJSysVar::GetSettingFile();
  quortest::WriteFile(
      f, "; CAD configuration\r\n[OTHER]\r\nK=v\r\n[FKEY_BASE_CFG]\r\nSYS_N_FULLMODKEY=5\r\n");
  EXPECT_EQ(CJSysVar::GetVar("SYS_N_FULLMODKEY"), 5);
  ASSERT_EQ(CJSysVar::SetVar("SYS_N_FULLMODKEY", 6), 1);
  std::string text = quortest::ReadFile(f);
  EXPECT_NE(text.find("; CAD configuration"), std::string::npos);
  EXPECT_NE(text.find("K=v"), std::string::npos);
  EXPECT_EQ(CJSysVar::GetVar("SYS_N_FULLMODKEY"), 6);
}

}  // namespace
