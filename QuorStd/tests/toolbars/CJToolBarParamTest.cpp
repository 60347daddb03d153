#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CJToolBarParam.h"
#include "QuorTestUtil.h"
#include "QuorToolBarTest.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

// "name:group:module:title:bitmap:info=button names,..." of every tool bar, in order.
std::vector<std::string> Summary(const CJToolBarParam& set) {
  std::vector<std::string> out;
  for (const JButtonArray& bar : set) {
    std::string s = bar.m_sName + ":" + bar.m_sGroup + ":" + bar.m_sModule + ":" + bar.m_sTitle +
                    ":" + bar.m_sBitmap + ":" + bar.m_sInfo + "=";
    for (std::size_t i = 0; i < bar.size(); ++i) s += (i ? "," : "") + bar[i].m_sName;
    out.push_back(s);
  }
  return out;
}

using Names = std::vector<std::string>;

CJToolBarParam LoadText(const std::string& content, std::string* pathOut = nullptr) {
  std::string path = quortest::FreshDir("mns") + "/t.mns";
  quortest::WriteFile(path, content);
  if (pathOut) *pathOut = path;
  CJToolBarParam set;
  EXPECT_EQ(set.LoadToolbarFile(path), 1);
  return set;
}

using quortest::MakeBar;

}  // namespace

TEST(ToolBarFile, HeadersCarryTrailingTextsWithinTheirGroup) {
  std::string path;
  CJToolBarParam set = LoadText(
      "stray|before any header\r\n"
      "**Early\r\n"
      "***A|G|mod.arx|Title A|a.bmp|0\r\n"
      "a1|cmd1  |Cap 1|b1.bmp|b1s.bmp|info\r\n"
      "a2|cmd2\t\r\n"
      "\r\n"
      "***B|G\r\n"  // takes module, title, bitmap and info from A
      "b1|x\r\n"
      "***Empty|G\r\n"  // no buttons: never added
      "***\r\n"         // empty name, everything else carried over
      "e1|x\r\n"
      "***C|H|||cb.bmp\r\n"  // a new group drops what was remembered
      "c1|x\r\n"
      "***D|H\r\n"
      "d1|x\r\n"
      "lonely\r\n"  // one piece: ignored
      "d2|c|ca|b|b2|i|seventh\r\n",
      &path);
  EXPECT_EQ(Summary(set), (Names{
                              "A:G:mod.arx:Title A:a.bmp:0=a1,a2",
                              "B:G:mod.arx:Title A:a.bmp:0=b1",
                              ":G:mod.arx:Title A:a.bmp:0=e1",
                              "C:H:::cb.bmp:=c1",
                              "D:H:::cb.bmp:=d1,d2",
                          }));
  const CJButtonParam& a1 = set[0][0];
  EXPECT_EQ(a1.m_sCommand, "cmd1");
  EXPECT_EQ(a1.m_sCaption, "Cap 1");
  EXPECT_EQ(a1.m_sBitmap, "b1.bmp");
  EXPECT_EQ(a1.m_sBitmap2, "b1s.bmp");
  EXPECT_EQ(a1.m_sInfo, "info");
  EXPECT_EQ(a1.m_sFile, path);
  EXPECT_EQ(set[0][1].m_sCommand, "cmd2\t");
  EXPECT_EQ(set[4][1].m_sInfo, "i");
}

TEST(ToolBarFile, GroupListLinesListTheToolBarUnderEachGroup) {
  CJToolBarParam set = LoadText(
      "***T|Own\n"
      "t1|x\n"
      "**G1\n"
      "ignored|while the group list is open\n"
      "**G2 \n"
      "***U|Own\n"
      "u1|x\n");
  EXPECT_EQ(Summary(set), (Names{"T:G1::::=t1", "T:G2 ::::=t1", "U:Own::::=u1"}));
}

TEST(ToolBarFile, HeaderAfterToolBarWithoutButtonsClosesTheGroupList) {
  CJToolBarParam set = LoadText(
      "***Empty|G\n"
      "**Listed\n"
      "***Next|G\n"
      "n1|x\n"
      "n2|y\n");
  EXPECT_EQ(Summary(set), (Names{"Next:G::::=n1,n2"}));
}

TEST(ToolBarFile, LoadingAppendsToTheSet) {
  std::string path = quortest::FreshDir("mns") + "/a.mns";
  quortest::WriteFile(path, "***A\r\na|1\r\n");
  CJToolBarParam set;
  set.push_back(MakeBar("Old", "", "", {"o"}));
  ASSERT_EQ(set.LoadToolbarFile(path), 1);
  ASSERT_EQ(set.LoadToolbarFile(path), 1);
  EXPECT_EQ(Summary(set), (Names{"Old:::::=o", "A:::::=a", "A:::::=a"}));

  CJToolBarParam none = LoadText("***OnlyHeader|G|m\r\n\r\nno separator\r\n");
  EXPECT_TRUE(none.empty());
}

TEST(ToolBarFile, UnreadableFilesLeaveTheSetAndSayWhy) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  std::string dir = quortest::FreshDir("mns");
  const char binary[] = "***A\r\na|1\r\n\0\x01\x02|x\r\n";
  quortest::WriteFile(dir + "/bin.mns", std::string(binary, sizeof binary - 1));
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {dir + "/missing.mns", "Could not open file " + dir + "/missing.mns.\n"},
      {dir, "Could not open file " + dir + ".\n"},
      {"", "Could not open file .\n"},
      {dir + "/bin.mns", dir + "/bin.mns is not a toolbar file.\n"},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    CJToolBarParam set;
    set.push_back(MakeBar("Old", "", "", {"o"}));
    EXPECT_EQ(set.LoadToolbarFile(c.path), 0) << c.path;
    EXPECT_EQ(Summary(set), (Names{"Old:::::=o"})) << c.path;
    ASSERT_EQ(ui.messages.size(), 1u) << c.path;
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].style, plat::MB_OK);
  }
}

TEST(ToolBarFile, SavedSetReadsBack) {
  CJToolBarParam set;
  set.m_sName = "not written";
  JButtonArray a = MakeBar("A", "G", "Quorcode.arx", {});
  a.m_sTitle = "G - A";
  a.m_sBitmap = "QC_MAIN.bmp";
  a.m_sInfo = "0";
  a.push_back(CJButtonParam("s1", "Script 1", "_QCMENU \"d:\\s 1.qcf\"", "s.bmp", "s.bmp", ""));
  a.push_back(CJButtonParam("s2", "中文", "CMD  ", "", "t.bmp", "keep"));
  a.back().m_sFile = "elsewhere.mns";
  set.push_back(a);
  set.push_back(MakeBar("NoButtons", "G", "", {}));
  JButtonArray b = MakeBar(" B\t", "H", "", {"x"});
  set.push_back(b);

  std::string path = quortest::FreshDir("mns") + "/save.mns";
  ASSERT_EQ(set.SaveToolbarFile(path), 1);
  EXPECT_EQ(quortest::ReadFile(path),
            "***A|G|Quorcode.arx|G - A|QC_MAIN.bmp|0\r\n"
            "s1|_QCMENU \"d:\\s 1.qcf\"|Script 1|s.bmp|s.bmp|\r\n"
            "s2|CMD  |中文|t.bmp||keep\r\n"
            "\r\n"
            "***NoButtons|G||||\r\n"
            "\r\n"
            "*** B\t|H||||\r\n"
            "x|cmd||||\r\n"
            "\r\n");

  CJToolBarParam back;
  ASSERT_EQ(back.LoadToolbarFile(path), 1);
  ASSERT_EQ(back.size(), 2u);  // the tool bar without buttons is not restored
  JButtonArray expected = set[0];
  expected[1].m_sCommand = "CMD";  // blanks at the end of a command do not survive
  EXPECT_TRUE(back[0] == expected);
  EXPECT_TRUE(back[0] != set[0]);
  EXPECT_EQ(back[0].GetString(), set[0].GetString());
  EXPECT_EQ(back[0][1].m_sInfo, "keep");
  EXPECT_EQ(back[0][1].m_sFile, path);
  EXPECT_EQ(back[1].m_sName, "B");
  EXPECT_EQ(back[1][0].m_sName, "x");
}

// A text the file cannot hold as it is loses the characters that would break the
// lines; every tool bar, button and other text is still written and reads back.
TEST(ToolBarFile, SavingKeepsEveryTextInItsPlace) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  std::string path = quortest::FreshDir("mns") + "/keep.mns";

  struct Case {
    const char* what;
    void (*spoil)(JButtonArray&);
    std::string (*read)(const JButtonArray&);
    const char* back;
  };
  const Case cases[] = {
      {"| in a header text", [](JButtonArray& b) { b.m_sTitle = "a|b"; },
       [](const JButtonArray& b) { return b.m_sTitle + "/" + b.m_sBitmap; }, "ab/bmp"},
      {"line break in a header", [](JButtonArray& b) { b.m_sGroup = "a\nb"; },
       [](const JButtonArray& b) { return b.m_sGroup + "/" + b.m_sModule; }, "ab/m"},
      {"| in a button", [](JButtonArray& b) { b[0].m_sCaption = "a|b"; },
       [](const JButtonArray& b) { return b[0].m_sCaption + "/" + b[0].m_sBitmap; }, "ab/"},
      {"line break in a button", [](JButtonArray& b) { b[0].m_sCommand = "a\r\n***X"; },
       [](const JButtonArray& b) { return b[0].m_sCommand + "/" + b[0].m_sName; }, "a***X/b"},
      {"button name read as a group list", [](JButtonArray& b) { b[0].m_sName = "**G"; },
       [](const JButtonArray& b) { return b[0].m_sName + "/" + b[0].m_sCommand; }, "*G/cmd"},
      {"name that becomes \"**\" without its \"|\"", [](JButtonArray& b) { b[0].m_sName = "*|*x"; },
       [](const JButtonArray& b) { return b[0].m_sName + "/" + b[0].m_sCommand; }, "*x/cmd"},
      {"name of stars alone", [](JButtonArray& b) { b[0].m_sName = "***"; },
       [](const JButtonArray& b) { return b[0].m_sName + "/" + b[0].m_sCommand; }, "*/cmd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    ui.diagnostics.clear();
    CJToolBarParam set;
    set.push_back(MakeBar("Fine", "G", "", {"f"}));
    JButtonArray bad = MakeBar("Bad", "G", "m", {"b", "c"});
    bad.m_sBitmap = "bmp";
    c.spoil(bad);
    set.push_back(bad);
    int lost = 0;
    EXPECT_EQ(set.SaveToolbarFile(path, &lost), 1);
    EXPECT_GE(lost, 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ui.diagnostics.empty());
    CJToolBarParam back;
    back.LoadToolbarFile(path);
    ASSERT_EQ(back.size(), 2u) << quortest::ReadFile(path);
    EXPECT_EQ(Summary(back)[0], "Fine:G::::=f");
    EXPECT_EQ(back[1].m_sName, "Bad");
    ASSERT_EQ(back[1].size(), 2u);
    EXPECT_EQ(back[1][1].m_sName, "c");
    EXPECT_EQ(c.read(back[1]), c.back);
  }

  // A single "*" at the start of a button name is no group list and reads back.
  CJToolBarParam star;
  star.push_back(MakeBar("S", "G", "", {"*b"}));
  ASSERT_EQ(star.SaveToolbarFile(path), 1);
  CJToolBarParam back;
  back.LoadToolbarFile(path);
  EXPECT_TRUE(back == star);
}

TEST(ToolBarFile, MenuFolderIsReadAndFilteredByLoadedModules) {
  std::string dir = quortest::FreshDir("menu");
  quortest::WriteFile(dir + "/b.mns", "***B1|G|OTHER.ARX\r\nb|1\r\n***B2|G\r\nb|1\r\n");
  quortest::WriteFile(dir + "/a.MNS", "***A1|G|quorcode.arx\r\na|1\r\n***A2|G||\r\na|1\r\n");
  quortest::WriteFile(dir + "/c.txt", "***C|G\r\nc|1\r\n");
  quortest::WriteFile(dir + "/sub/d.mns", "***D|G\r\nd|1\r\n");

  CJToolBarParam set;
  set.push_back(MakeBar("Kept", "", "", {"k"}));
  set.push_back(MakeBar("Dropped", "", "gone.arx", {"k"}));
  EXPECT_EQ(CJToolBarParam::LoadToolbar(set, dir, {"x.arx", "Quorcode.arx", "other.arx"}), 1);
  std::vector<std::string> names;
  for (const JButtonArray& bar : set) names.push_back(bar.m_sName);
  EXPECT_EQ(names, (Names{"Kept", "A1", "A2", "B1", "B2"}));

  // Without a readable load list every tool bar of a module goes; B2 took its module
  // over from B1, while A2's header gave an empty one.
  EXPECT_EQ(CJToolBarParam::GetToolbarByLoadMoudle(set, {}), 1);
  names.clear();
  for (const JButtonArray& bar : set) names.push_back(bar.m_sName);
  EXPECT_EQ(names, (Names{"Kept", "A2"}));

  CJToolBarParam untouched;
  untouched.push_back(MakeBar("Kept", "", "", {"k"}));
  EXPECT_EQ(CJToolBarParam::LoadToolbar(untouched, dir + "/missing", {}), 1);
  EXPECT_EQ(untouched.size(), 1u);
}

TEST(ToolBarSet, FindingByGroupAndName) {
  CJToolBarParam set;
  set.push_back(MakeBar("A", "G", "", {"a"}));
  set.push_back(MakeBar("B", "H", "", {"b"}));
  set.push_back(MakeBar("C", "G", "", {"c1", "c2"}));
  set.push_back(MakeBar("A", "H", "", {"a2"}));

  CJToolBarParam groups;
  groups.push_back(MakeBar("junk", "", "", {"j"}));
  set.GetAllGrpName(groups);
  EXPECT_EQ(Summary(groups), (Names{"A:G::::=a", "B:H::::=b"}));

  JButtonArray found = MakeBar("untouched", "", "", {});
  EXPECT_EQ(set.GetToolBarByName("H", "A", found), 3);
  EXPECT_EQ(found[0].m_sName, "a2");
  EXPECT_EQ(set.GetToolBarByName("h", "A", found), -1);  // letter case counts
  EXPECT_EQ(found[0].m_sName, "a2");

  CJToolBarParam out;
  EXPECT_EQ(set.GetToolBarByName("G", out, 0), 2);
  EXPECT_EQ(Summary(out), (Names{"A:G::::=a", "C:G::::=c1,c2"}));
  EXPECT_EQ(set.GetToolBarByName("G", out, 1), 0);
  EXPECT_EQ(Summary(out), (Names{"A:G::::=a"}));
  EXPECT_EQ(set.GetToolBarByName("H", out, 1), 1);
  EXPECT_EQ(set.GetToolBarByName("none", out, 0), -1);
  EXPECT_TRUE(out.empty());

  // The set itself may be the output.
  EXPECT_EQ(set.GetToolBarByName("H", set, 0), 3);
  EXPECT_EQ(Summary(set), (Names{"B:H::::=b", "A:H::::=a2"}));
}

TEST(ToolBarSet, EqualityComparesButtonsOnly) {
  CJToolBarParam a;
  a.m_sName = "one";
  a.push_back(MakeBar("A", "G", "", {"x"}));
  CJToolBarParam b = a;
  b.m_sName = "two";
  b[0].m_sName = "renamed";
  EXPECT_TRUE(a == b);
  b[0][0].m_sCommand = "other";
  EXPECT_TRUE(a != b);
  b = a;
  b.push_back(JButtonArray());
  EXPECT_TRUE(a != b);
  b.Reset();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.m_sName, "");
}

TEST(ToolBarFile, ShippedMenuFilesCountUntilTheUserHasACopy) {
  std::string user = quortest::FreshDir("menu-user");
  std::string shipped = quortest::FreshDir("menu-shipped");
  quortest::WriteFile(shipped + "/a.mns", "***ShippedA\r\na|1\r\n");
  quortest::WriteFile(shipped + "/B.mns", "***ShippedB\r\nb|1\r\n");
  quortest::WriteFile(shipped + "/c.mns", "***ShippedC\r\nc|1\r\n");
  quortest::WriteFile(user + "/b.mns", "***UserB\r\nb|1\r\n");
  quortest::WriteFile(user + "/0.mns", "***User0\r\nz|1\r\n");

  CJToolBarParam set;
  EXPECT_EQ(CJToolBarParam::LoadToolbar(set, user, {}, shipped), 1);
  std::vector<std::string> names;
  for (const JButtonArray& bar : set) names.push_back(bar.m_sName);
  EXPECT_EQ(names, (Names{"User0", "ShippedA", "UserB", "ShippedC"}));
}
