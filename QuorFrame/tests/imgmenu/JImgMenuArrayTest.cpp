// The image-menu model and its ".mni" file: the text forms, reading as the file format
// has it, writing byte for byte, the position written back, and the buttons' pictures,
// which come from the cache and never touch the files a menu names.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QImage>
#include <filesystem>

#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "QuorBoundedRun.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "UiRecorder.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace fs = std::filesystem;

namespace {

std::string Gbk(const std::string& utf8) { return plat::Utf8ToGbk(utf8); }

std::string PngBytes(int w, int h, Qt::GlobalColor colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  const std::string path = quortest::FreshDir("png") + "/p.png";
  img.save(QString::fromStdString(path), "PNG");
  return quortest::ReadFile(path);
}

// A script whose picture is a stored picture file (no drawing), so that its thumbnail
// can be made without a window.
void SavePictureScript(const std::string& path, Qt::GlobalColor colour) {
  JScript s;
  JAction a;
  s.m_actions.Add(a);
  s.SetCurrentAction(0);
  const std::string png = PngBytes(40, 20, colour);
  s.m_preview.m_arImage.assign(png.begin(), png.end());
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_EQ(s.SaveFile(path, 0), 1) << path;
}

struct Stamp {
  std::string bytes;
  fs::file_time_type time;
};
Stamp StampOf(const std::string& path) { return {quortest::ReadFile(path), fs::last_write_time(path)}; }

TEST(JImgMenuItem, GroupTextFormReadsFieldsItHasAndWritesTheNormalForm) {
  struct Case {
    std::string text, written;
  };
  const std::vector<Case> cases = {
      {"G", "G||3|3|25|25|0|1|1|1"},
      {" G |t|0|200|1|99999", "G|t|0|200|1|99999|0|1|1|1"},
      {"a|b|2|4|80.5|80.0|7|0|0|0", "a|b|2|4|80.5|80|7|0|0|0"},
      {"a|b|x|4y|0.1234567|-0.0000001|1|1|1|1|extra", "a|b|0|4|0.123457|0|1|1|1|1"},
      {"名|提示|1|1|100|100|0|1|1|1", "名|提示|1|1|100|100|0|1|1|1"},
  };
  for (const Case& c : cases) {
    JImgMenuItem g;
    g.SetString(c.text);
    EXPECT_EQ(g.GetString(), c.written) << c.text;
  }
  // Missing fields keep what the group had.
  JImgMenuItem g;
  g.m_nRowCount = 5;
  g.m_nCurSel = 9;
  g.SetString("x|y");
  EXPECT_EQ(g.GetString(), "x|y|5|3|25|25|9|1|1|1");
}

TEST(JImgMenuItem, LimitsBringGeometryIntoRange) {
  JImgMenuItem g;
  g.SetString("G|t|0|200|1|99999");
  g.MoidfyNoValidDate(1920, 1080);
  EXPECT_EQ(g.m_nRowCount, 1);
  EXPECT_EQ(g.m_nColCount, 100);
  EXPECT_EQ(g.m_dCellWidth, 3.0);
  EXPECT_EQ(g.m_dCellHeight, 1080.0);
  g.SetString("G|t|-4|7|nan|5000");
  g.MoidfyNoValidDate(1920, 1080);
  EXPECT_EQ(g.m_nRowCount, 1);
  EXPECT_EQ(g.m_nColCount, 7);
  EXPECT_EQ(g.m_dCellWidth, 3.0);
  EXPECT_EQ(g.m_dCellHeight, 1080.0);
}

TEST(JImgMenuItem, LookUpsByNameIndexAndGroup) {
  JImgMenuArray menu;
  menu.resize(2);
  menu[1].m_sGroupName = "Group";
  menu[0].m_aButtons.push_back(CJButtonParam("road.qcf", "", "", "", "", ""));
  menu[0].m_aButtons.push_back(CJButtonParam("/x/Road.qcf", "", "", "", "", ""));
  EXPECT_EQ(menu.FindItem("GROUP"), 1);
  EXPECT_EQ(menu.FindItem("none"), -1);
  std::string path = "keep";
  EXPECT_EQ(menu[0].FindImgMenuByName(path, "Road"), 1);
  EXPECT_EQ(path, "/x/Road.qcf");
  path = "keep";
  EXPECT_EQ(menu[0].FindImgMenuByName(path, "ROAD"), -1);
  EXPECT_EQ(path, "keep");
  EXPECT_EQ(menu[0].FindImgMenuByIndex(path, 0), 0);
  EXPECT_EQ(path, "road.qcf");
  EXPECT_EQ(menu[0].FindImgMenuByIndex(path, 2), -1);
  EXPECT_EQ(menu[0].FindImgMenuByIndex(path, -1), -1);
}

TEST(JImgMenuItem, NameCardIsTheNameOverTwoUnderlines) {
  ImageSetup item;
  item.m_sDwgName = "道路工具";
  JImgMenuItem::DrawNullName(item);
  JImageArray& e = item.Database().m_ImageArray;
  ASSERT_EQ(e.GetSize(), 3);
  ASSERT_EQ(e.GetAt(0)->IsA(), "TEXT");
  EXPECT_EQ(static_cast<JText*>(e.GetAt(0))->m_sText, "道路工具");
  ASSERT_EQ(e.GetAt(1)->IsA(), "POLYLINE");
  ASSERT_EQ(e.GetAt(2)->IsA(), "LINE");
  EXPECT_DOUBLE_EQ(e.GetAt(1)->m_dWidth, 0.3);
  const JRect text = e.GetAt(0)->GetRect();
  const JPoint3dArray thick = static_cast<JPolyLine*>(e.GetAt(1))->GetPoints(0);
  const auto* thin = static_cast<JLine*>(e.GetAt(2));
  // Below the text, wider than it, the thin line 0.7 under the thick one.
  ASSERT_EQ(thick.GetSize(), 2);
  EXPECT_LT(thick[0].y, text.minPoint().y);
  EXPECT_DOUBLE_EQ(thick[0].y, thick[1].y);
  EXPECT_LT(thick[0].x, text.minPoint().x);
  EXPECT_GT(thick[1].x, text.maxPoint().x);
  EXPECT_NEAR(thin->m_StartPoint.y, thick[0].y - 0.7, 1e-9);
  EXPECT_NEAR(thin->m_StartPoint.x, thick[0].x, 1e-9);
  EXPECT_NEAR(thin->m_EndPoint.x, thick[1].x, 1e-9);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.GetAt(i)->m_nColor, 5) << i;
}

TEST(JImgMenuArray, CopyTakesGroupsAndComparisonLooksAtButtonsOnly) {
  JImgMenuArray a, b;
  a.m_sMenuName = "A";
  a.m_nCurGroup = 3;
  a.resize(1);
  a[0].m_aButtons.push_back(CJButtonParam("p.qcf", "tip", "", "1", "0", "2"));
  b.m_sMenuName = "B";
  b = a;
  EXPECT_EQ(b.m_sMenuName, "B");
  EXPECT_EQ(b.m_nCurGroup, 0);
  EXPECT_TRUE(a == b);
  b[0].m_sGroupName = "other";
  b[0].m_dCellWidth = 90;
  EXPECT_TRUE(a == b);
  b[0].m_aButtons[0].m_sBitmap2 = "0";
  EXPECT_TRUE(a != b);
}

class MenuFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("imgmenu");
    ui.messageAnswers.clear();
  }
  std::string Write(const std::string& name, const std::string& utf8Lines) {
    const std::string p = dir + "/" + name;
    quortest::WriteFile(p, Gbk(utf8Lines));
    return p;
  }
  std::string dir;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(MenuFile, ReadsHeaderGroupsAndButtonsAsTheFormatHasThem) {
  const std::string path = Write(
      "m.mni",
      "路网,1\r\n//注释\r\nignored before groups\r\n"
      "***G1|tip1|2|3|80|80|1|1|1|1\r\n"
      "a.qcf\r\n"
      "..\\x.qcf?w=1&h=2|T|2|1|0\r\n"
      "sub\\y.qcf|Y\r\n"
      "/abs/z.qcf|Z|||1\r\n"
      "//not a comment\r\n"
      "\r\n"
      "***Empty\r\n"
      "***G2\r\n"
      "b.qcf|B\r\n"
      "***Last\r\n");
  JImgMenuArray menu;
  ASSERT_EQ(menu.LoadToolbarFile(path, 1, 0), 1);
  EXPECT_EQ(menu.m_sMenuName, "路网");
  EXPECT_EQ(menu.m_nCurGroup, 1);
  EXPECT_EQ(menu.m_sFilePath, path);
  ASSERT_EQ(menu.size(), 3u);  // the last, empty group is dropped; an earlier one stays
  EXPECT_EQ(menu[0].GetString(), "G1|tip1|2|3|80|80|1|1|1|1");
  EXPECT_TRUE(menu[1].m_aButtons.empty());
  EXPECT_EQ(menu[1].m_sGroupName, "Empty");
  EXPECT_EQ(menu[2].m_sGroupName, "G2");

  const std::string parent = fs::path(dir).parent_path().string();
  struct B {
    std::string path, tip, params, action, direct, close;
  };
  const std::vector<B> expected = {
      {dir + "/a.qcf", dir + "/a.qcf", "", "", "", ""},
      {parent + "/x.qcf", "T", "w=1;h=2", "2", "1", "0"},
      {dir + "/sub/y.qcf", "Y", "", "", "", ""},
      {"/abs/z.qcf", "Z", "", "", "", "1"},
      {dir + "///not a comment", "", "", "", "", ""},
  };
  const JButtonArray& bs = menu[0].m_aButtons;
  ASSERT_EQ(bs.size(), expected.size());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fs::path(bs[i].m_sName).lexically_normal(), fs::path(expected[i].path).lexically_normal())
        << i;
    EXPECT_EQ(bs[i].m_sCommand, expected[i].params) << i;
    EXPECT_EQ(bs[i].m_sInfo, expected[i].action) << i;
    EXPECT_EQ(bs[i].m_sBitmap2, expected[i].direct) << i;
    EXPECT_EQ(bs[i].m_sBitmap, expected[i].close) << i;
  }
  EXPECT_EQ(bs[0].m_sCaption, bs[0].m_sName);
  EXPECT_EQ(bs[1].m_sCaption, "T");
  // A "//" line below a group is a button, not a comment.
  EXPECT_NE(bs[4].m_sName.find("//not a comment"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
}

// Files written elsewhere end their lines in LF, in a lone CR or not at all on the last
// line: each line is read whole, whatever ends it.
TEST_F(MenuFile, EveryLineEndEndsOneLineAndTheLastLineNeedsNone) {
  const struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"CR LF", "m,1\r\n***G1\r\na.qcf|A\r\nb.qcf|B\r\n***G2\r\nc.qcf|C\r\n"},
      {"LF", "m,1\n***G1\na.qcf|A\nb.qcf|B\n***G2\nc.qcf|C\n"},
      {"lone CR", "m,1\r***G1\ra.qcf|A\rb.qcf|B\r***G2\rc.qcf|C\r"},
      {"no line end at the end", "m,1\r\n***G1\r\na.qcf|A\r\nb.qcf|B\r\n***G2\r\nc.qcf|C"},
      {"lone CR, none at the end", "m,1\r***G1\ra.qcf|A\rb.qcf|B\r***G2\rc.qcf|C"},
      {"mixed, empty lines between", "m,1\r\n***G1\ra.qcf|A\n\rb.qcf|B\r\r\n***G2\n\nc.qcf|C"},
  };
  for (const Case& c : cases) {
    const std::string path = Write("ends.mni", c.text);
    JImgMenuArray menu;
    ASSERT_EQ(menu.LoadToolbarFile(path, 0, 0), 1) << c.what;
    EXPECT_EQ(menu.m_sMenuName, "m") << c.what;
    EXPECT_EQ(menu.m_nCurGroup, 1) << c.what;
    std::vector<std::string> read;
    for (const JImgMenuItem& g : menu) {
      read.push_back("group " + g.m_sGroupName);
      for (const CJButtonParam& b : g.m_aButtons) read.push_back(b.m_sName + "|" + b.m_sCaption);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"group G1", "a.qcf|A", "b.qcf|B", "group G2",
                                              "c.qcf|C"}))
        << c.what;
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MenuFile, WithoutResolvingPathsStayAsWritten) {
  const std::string path = Write("m.mni", "m,0\r\n***G\r\n..\\x.qcf?w=1&h=2|T|2|1|0\r\n");
  JImgMenuArray menu;
  ASSERT_EQ(menu.LoadToolbarFile(path, 0, 0), 1);
  const CJButtonParam& b = menu[0].m_aButtons[0];
  EXPECT_EQ(b.m_sName, "..\\x.qcf?w=1&h=2");
  EXPECT_EQ(b.m_sCommand, "");
  EXPECT_EQ(b.m_sCaption, "T");
}

TEST_F(MenuFile, HeaderForms) {
  struct Case {
    std::string header;
    std::string name;
    int group;
  };
  const std::vector<Case> cases = {
      {"菜单", "菜单", 5},             // no comma: name only, group as before
      {",2", "", 2},                    // empty name
      {"", "m", 5},                     // empty line: neither (name from the file)
      {"***G|t|1|1", "***G|t|1|1", 5},  // a group line first is the header
  };
  for (const Case& c : cases) {
    const std::string path = Write("m.mni", c.header + "\r\n***H\r\nb.qcf\r\n");
    JImgMenuArray menu;
    menu.m_nCurGroup = 5;
    menu.LoadToolbarFile(path, 0, 0);
    EXPECT_EQ(menu.m_sMenuName, c.name) << c.header;
    EXPECT_EQ(menu.m_nCurGroup, c.group) << c.header;
    ASSERT_EQ(menu.size(), 1u) << c.header;
    EXPECT_EQ(menu[0].m_sGroupName, "H");
  }
}

TEST_F(MenuFile, ReadsUtf8AndUtf16FilesToo) {
  const std::string text = "菜单,0\r\n***组|提示\r\n脚本.qcf|说明\r\n";
  quortest::WriteFile(dir + "/u8.mni", text);
  std::u16string u = plat::Utf8ToUtf16(text);
  std::string le = "\xFF\xFE";
  for (char16_t c : u) le += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  quortest::WriteFile(dir + "/u16.mni", le);
  for (const std::string name : {"u8.mni", "u16.mni"}) {
    JImgMenuArray menu;
    ASSERT_EQ(menu.LoadToolbarFile(dir + "/" + name, 0, 0), 1) << name;
    EXPECT_EQ(menu.m_sMenuName, "菜单");
    EXPECT_EQ(menu[0].m_sGroupName, "组");
    EXPECT_EQ(menu[0].m_aButtons[0].m_sName, "脚本.qcf");
    EXPECT_EQ(menu[0].m_aButtons[0].m_sCaption, "说明");
  }
}

// A menu file of millions of two-byte lines, of thousands of groups or of full
// groups: read up to the bounds and said, keeping at most 100 times the file's size;
// menus at the bounds read whole and say nothing.
TEST_F(MenuFile, HostileMenusAreBoundedAndSaySo) {
  auto lines = [](std::size_t n, const std::string& line) {
    std::string t;
    t.reserve(n * (line.size() + 1));
    for (std::size_t i = 0; i < n; ++i) t += line + "\n";
    return t;
  };
  const std::size_t groupMax = JImgMenuArray::kMaxGroupButtons;
  const std::size_t menuMax = JImgMenuArray::kMaxButtons;
  struct Case {
    const char* what;
    std::string text;
    std::size_t groups, buttons;  // read
    bool said;
  };
  std::string manyFull = "m,0\n";
  for (std::size_t g = 0; g < 2 * menuMax / groupMax; ++g)
    manyFull += "***G" + std::to_string(g) + "\n" + lines(groupMax, "b.qcf|tip");
  std::string atBounds = "m,0\n";
  for (std::size_t g = 0; g < menuMax / groupMax; ++g)
    atBounds += "***G" + std::to_string(g) + "\n" + lines(groupMax, "b.qcf|tip");
  const Case cases[] = {
      {"one group of 2 M lines of |", "m,0\n***G\n" + lines(2000000, "|"), 1, groupMax, true},
      {"groups of full groups", manyFull, menuMax / groupMax, menuMax, true},
      {"100 k groups", "m,0\n" + lines(100000, "***G\nb.qcf"), JImgMenuArray::kMaxGroups,
       JImgMenuArray::kMaxGroups, true},
      {"every bound reached, none passed", atBounds, menuMax / groupMax, menuMax, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/big.mni";
    quortest::WriteFile(path, c.text);
    ui.messages.clear();
    JImgMenuArray menu;
    const std::size_t before = mallinfo2().uordblks;
    ASSERT_EQ(menu.LoadToolbarFile(path, 1, 0), 1) << c.what;
    const std::size_t kept = mallinfo2().uordblks - before;
    std::size_t buttons = 0;
    for (const JImgMenuItem& g : menu) buttons += g.m_aButtons.size();
    EXPECT_EQ(menu.size(), c.groups) << c.what;
    EXPECT_EQ(buttons, c.buttons) << c.what;
    EXPECT_EQ(menu.back().m_aButtons.back().m_sName,
              c.text.find("b.qcf") != std::string::npos ? dir + "/b.qcf" : "")
        << c.what;
    if (c.text.size() > (1u << 20)) {
      EXPECT_LE(kept, 100 * c.text.size()) << c.what;
    }
    ASSERT_EQ(ui.messages.size(), c.said ? 1u : 0u) << c.what;
    if (c.said) {
      EXPECT_NE(ui.messages[0].text.find(path), std::string::npos) << c.what;
    }
    // The same from lines in memory.
    std::vector<std::string> held;
    CStringOpr::SpliteStrToAry(c.text, "\n", held);
    JImgMenuArray same;
    ASSERT_EQ(same.LoadToolbarLines(held, path, 1, 0), 1) << c.what;
    EXPECT_TRUE(same == menu) << c.what;
  }
}

// Menu files of a gigabyte and more (sparse, so the test costs no disk) are refused from
// their size alone: nothing of them is read, so neither reading the menu nor writing its
// position into it costs memory, and the file stays as it was.
TEST_F(MenuFile, FilesBeyondTheCapAreRefusedUnread) {
  for (const std::uintmax_t size : {std::uintmax_t{1} << 30, std::uintmax_t{3} << 30}) {
    const std::string path = dir + "/huge.mni";
    quortest::WriteFile(path, "m,0\r\n***G\r\na.qcf\r\n");
    fs::resize_file(path, size);
    ui.messages.clear();
    JImgMenuArray menu;
    menu.m_nCurGroup = 1;
    int read = 1, written = 1;
    const long long grew = quortest::PeakGrowth([&] {
      read = menu.LoadToolbarFile(path, 1, 0);
      written = menu.SaveToolbarPostion(path);
    });
    EXPECT_EQ(read, 0) << size;
    EXPECT_EQ(written, 0) << size;
    ASSERT_GE(grew, 0) << "no peak-memory figure on this system";
    EXPECT_LT(grew, 32ll << 20) << size;
    ASSERT_EQ(ui.messages.size(), 1u) << size;
    // The reason in the suite's language, with the size and the cap.
    EXPECT_EQ(ui.messages[0].text, std::string(JImgMenuArray::kLoadFailText) + "\n" + path + "\n" +
                                       (size == std::uintmax_t{1} << 30
                                            ? "文件大小 1024.0 MB，超过菜单文件 16 MB 的上限，未读取。"
                                            : "文件大小 3072.0 MB，超过菜单文件 16 MB 的上限，未读取。"));
    EXPECT_EQ(fs::file_size(path), size);
    fs::remove(path);
  }
}

// A menu holding more than the reader reads is written as the reader will read it back,
// and the writer says how much it left out; a menu within the bounds says nothing.
TEST_F(MenuFile, WritingMoreThanAMenuMayHoldWritesWhatReadsBackAndSaysWhatWasLeft) {
  auto group = [](const std::string& name, std::size_t buttons) {
    JImgMenuItem g;
    g.m_sGroupName = name;
    for (std::size_t i = 0; i < buttons; ++i)
      g.m_aButtons.push_back(CJButtonParam(name + "/" + std::to_string(i) + ".qcf", "b", "", "0", "0", ""));
    return g;
  };
  const std::size_t groupMax = JImgMenuArray::kMaxGroupButtons, menuMax = JImgMenuArray::kMaxButtons;
  struct Case {
    const char* what;
    std::vector<std::size_t> groups;  // buttons of each group
    std::size_t keptGroups, keptButtons, leftButtons, leftGroups;
  };
  const Case cases[] = {
      {"one group of 2500", {2500}, 1, groupMax, 500, 0},
      {"six full groups", std::vector<std::size_t>(6, groupMax), 5, menuMax, groupMax, 1},
      {"a group beyond the last button", {groupMax, groupMax, groupMax, groupMax, groupMax - 1, 5, 7}, 6,
       menuMax, 11, 1},
      {"more groups than a menu may hold", std::vector<std::size_t>(JImgMenuArray::kMaxGroups + 3, 1),
       JImgMenuArray::kMaxGroups, JImgMenuArray::kMaxGroups, 3, 3},
      {"every bound reached, none passed", std::vector<std::size_t>(menuMax / groupMax, groupMax),
       menuMax / groupMax, menuMax, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JImgMenuArray menu;
    menu.m_sMenuName = "big";
    for (std::size_t i = 0; i < c.groups.size(); ++i) menu.push_back(group("G" + std::to_string(i), c.groups[i]));
    const std::string path = dir + "/big.mni";
    ui.messages.clear();
    ASSERT_EQ(menu.SaveToolbarFile(path), 1);
    if (c.leftButtons == 0) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text,
                plat::CFormat(JImgMenuArray::kCutText, path.c_str(), static_cast<int>(JImgMenuArray::kMaxGroups),
                              static_cast<int>(groupMax), static_cast<int>(menuMax),
                              static_cast<int>(c.leftButtons), static_cast<int>(c.leftGroups)));
    }
    ui.messages.clear();
    JImgMenuArray back;
    ASSERT_EQ(back.LoadToolbarFile(path, 0, 0), 1);
    EXPECT_TRUE(ui.messages.empty()) << "the reader cut what the writer wrote";
    ASSERT_EQ(back.size(), c.keptGroups);
    std::size_t buttons = 0;
    for (std::size_t i = 0; i < back.size(); ++i) {
      ASSERT_LE(back[i].m_aButtons.size(), menu[i].m_aButtons.size());
      for (std::size_t k = 0; k < back[i].m_aButtons.size(); ++k)
        ASSERT_EQ(back[i].m_aButtons[k].m_sName, menu[i].m_aButtons[k].m_sName);
      buttons += back[i].m_aButtons.size();
    }
    EXPECT_EQ(buttons, c.keptButtons);
    // What was read back writes the same file, and says nothing.
    const std::string first = quortest::ReadFile(path);
    back.m_sMenuName = menu.m_sMenuName;
    ASSERT_EQ(back.SaveToolbarFile(path), 1);
    EXPECT_EQ(quortest::ReadFile(path), first);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(MenuFile, MissingDamagedAndEmptyFiles) {
  JImgMenuArray menu;
  menu.m_sMenuName = "kept";
  menu.m_nCurGroup = 2;
  EXPECT_EQ(menu.LoadToolbarFile(dir + "/gone.mni", 1, 1), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Could not open file " + dir + "/gone.mni.\n");
  EXPECT_EQ(menu.m_sMenuName, "kept");
  EXPECT_EQ(menu.m_nCurGroup, 2);
  EXPECT_FALSE(fs::exists(dir + "/gone.mni"));

  // Binary content is not a menu: reported, the file left as it was.
  const std::string damaged = std::string("m,0\r\n***G\r\na.qcf\0\0\x01\x02", 18);
  quortest::WriteFile(dir + "/bad.mni", damaged);
  EXPECT_EQ(menu.LoadToolbarFile(dir + "/bad.mni", 1, 1), 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text,
            std::string(JImgMenuArray::kLoadFailText) + "\n" + dir + "/bad.mni\n" +
                "文件内容不是菜单文本（含有二进制数据，或编码既非 UTF-8、UTF-16，也非 GBK）。");
  EXPECT_EQ(quortest::ReadFile(dir + "/bad.mni"), damaged);
  EXPECT_TRUE(menu.empty());

  // A folder is no file.
  fs::create_directory(dir + "/folder.mni");
  EXPECT_EQ(menu.LoadToolbarFile(dir + "/folder.mni", 1, 1), 0);
  EXPECT_EQ(ui.messages.size(), 3u);

  // An empty file receives the example content (code page 936, CR LF) and reads as no
  // menu this time; the next reading finds the example's two groups.
  quortest::WriteFile(dir + "/new.mni", "");
  EXPECT_EQ(menu.LoadToolbarFile(dir + "/new.mni", 1, 0), 0);
  std::vector<std::string> lines;
  JImgMenuArray::GetDefaultContent(lines);
  ASSERT_EQ(lines.size(), 13u);
  std::string expected;
  for (const std::string& l : lines) expected += l + "\r\n";
  EXPECT_EQ(quortest::ReadFile(dir + "/new.mni"), Gbk(expected));
  EXPECT_EQ(menu.LoadToolbarFile(dir + "/new.mni", 1, 0), 1);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].m_sGroupName, "示例分组1");
  EXPECT_EQ(menu[1].m_aButtons.size(), 2u);
  EXPECT_EQ(menu.m_sMenuName, "示例菜单");
}

TEST_F(MenuFile, WritesTheFileByteForByteAndReadsItBack) {
  JImgMenuArray menu;
  menu.m_sMenuName = "道路";
  menu.m_nCurGroup = 1;
  menu.resize(2);
  menu[0].SetString("横断面|提示|2|3|80.5|80|4|0|1|1");
  menu[0].m_aButtons.push_back(CJButtonParam("/s/a.qcf", "甲", "w=1;h=2\n", "1", "0", "2"));
  menu[1].SetString("B");
  menu[1].m_aButtons.push_back(CJButtonParam("b.qcf", "b", "", "0", "1", ""));
  const std::string path = dir + "/out.mni";
  ASSERT_EQ(menu.SaveToolbarFile(path), 1);
  const std::string expected =
      "道路,1\r\n\r\n//说明\r\n//文件第一行表示菜单窗口名称，上次选择的分组\r\n"
      "//***分组名称|分组提示文字|行数|列数|行宽|列高|当前选择项|白底0\\黑底1|黑白0\\彩色1|显示提示\r\n"
      "//文件路径（可为菜单文件的相对路径，如：..\\例子\\x.qcf）|文件提示文字|运行第几个动作[默认1]|是否直接运行|是否关闭菜单\r\n"
      "\r\n"
      "***横断面|提示|2|3|80.5|80|4|0|1|1\r\n/s/a.qcf?w=1&h=2|甲|2|1|0\r\n\r\n"
      "***B||3|3|25|25|0|1|1|1\r\nb.qcf|b||0|1\r\n\r\n";
  EXPECT_EQ(quortest::ReadFile(path), Gbk(expected));

  JImgMenuArray back;
  ASSERT_EQ(back.LoadToolbarFile(path, 0, 0), 1);
  EXPECT_EQ(back.m_sMenuName, "道路");
  EXPECT_EQ(back.m_nCurGroup, 1);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].GetString(), menu[0].GetString());
  EXPECT_EQ(back[0].m_aButtons[0].m_sName, "/s/a.qcf?w=1&h=2");

  // A text that code page 936 cannot hold is written as UTF-8, so nothing is lost.
  menu[1].m_sGroupName = "emoji 😀";
  ASSERT_EQ(menu.SaveToolbarFile(path), 1);
  ASSERT_EQ(back.LoadToolbarFile(path, 0, 0), 1);
  EXPECT_EQ(back[1].m_sGroupName, "emoji 😀");
  EXPECT_EQ(back[0].m_sGroupName, "横断面");
}

// Names whose code-page bytes begin like a UTF-8 mark ("锘" is EF BB, "胯" BF E8), and a
// name that begins with the mark's own character, come back whole with every group.
TEST_F(MenuFile, ANameWhoseBytesLookLikeAUtf8MarkReadsBackWhole) {
  for (const std::string name : {"锘胯矾", "锘縜", "\xEF\xBB\xBF路网"}) {
    JImgMenuArray menu;
    menu.m_sMenuName = name;
    menu.resize(2);
    menu[0].SetString("横断面");
    menu[0].m_aButtons.push_back(CJButtonParam("a.qcf", "甲", "", "0", "0", ""));
    menu[1].SetString("B");
    menu[1].m_aButtons.push_back(CJButtonParam("b.qcf", "b", "", "0", "1", ""));
    const std::string path = dir + "/mark.mni";
    ASSERT_EQ(menu.SaveToolbarFile(path), 1) << name;
    JImgMenuArray back;
    ASSERT_EQ(back.LoadToolbarFile(path, 0, 0), 1) << name;
    EXPECT_EQ(back.m_sMenuName, name);
    EXPECT_TRUE(back == menu) << name;
  }
}

TEST_F(MenuFile, PositionRewritesOnlyTheHeaderAndMatchingGroupLines) {
  const std::string original =
      "旧名,0\r\n//注释\r\n\r\n***A|t| 2 |3|80.0|80|0|1|1|1\r\n a.qcf|x\r\n\r\n"
      "***Renamed|t\r\nb.qcf\r\n***C\r\nc.qcf\r\n";
  const std::string path = Write("p.mni", original);
  JImgMenuArray menu;
  menu.m_nCurGroup = 2;
  menu.resize(3);
  menu[0].m_sGroupName = "A";
  menu[0].m_nCurSel = 5;
  menu[1].m_sGroupName = "B";  // the file's second group is no longer "B"
  menu[1].m_nCurSel = 6;
  menu[2].m_sGroupName = "C";
  menu[2].m_nCurSel = 7;
  menu[2].m_dCellWidth = 99;  // only the current button goes to the file
  ASSERT_EQ(menu.SaveToolbarPostion(path), 1);
  const std::string expected =
      "旧名,2\r\n//注释\r\n\r\n***A|t|2|3|80|80|5|1|1|1\r\n a.qcf|x\r\n\r\n"
      "***Renamed|t\r\nb.qcf\r\n***C||3|3|25|25|7|1|1|1\r\nc.qcf\r\n";
  EXPECT_EQ(quortest::ReadFile(path), Gbk(expected));

  // Nothing to change: the file is not touched at all.
  const auto before = fs::last_write_time(path);
  fs::last_write_time(path, before - std::chrono::hours(1));
  const auto older = fs::last_write_time(path);
  ASSERT_EQ(menu.SaveToolbarPostion(path), 1);
  EXPECT_EQ(fs::last_write_time(path), older);

  // A file that cannot be read gets nothing written.
  EXPECT_EQ(menu.SaveToolbarPostion(dir + "/none.mni"), 0);
  EXPECT_FALSE(fs::exists(dir + "/none.mni"));
}

// The position writer rewrites the user's file: whatever ends its lines (CR LF, LF, a
// lone CR, nothing after the last line) and whatever encoding it has, every byte it does
// not change stays, and the menu read back has the new position.
TEST_F(MenuFile, PositionKeepsTheBytesOfEveryLineAndLineEndItDoesNotChange) {
  // The file's lines; "@" stands for each line's end, {H} for the header's group and
  // {A} for the first group's line, which are all the writer may change.
  const std::string body = "路网,{H}@//注释@@{A}@ a.qcf|x@***B|t|3|3|50|50|4|1|1|1@b.qcf@***C|c@c.qcf|C";
  struct Case {
    const char* what;
    std::string end, last;
    std::string (*encode)(const std::string&);
  };
  auto gbk = [](const std::string& t) { return plat::Utf8ToGbk(t); };
  auto utf8Marked = [](const std::string& t) { return "\xEF\xBB\xBF" + t; };
  auto utf16 = [](const std::string& t) {
    std::string out = "\xFF\xFE";
    for (char16_t c : plat::Utf8ToUtf16(t)) out += static_cast<char>(c & 0xFF), out += static_cast<char>(c >> 8);
    return out;
  };
  const Case cases[] = {
      {"CR LF", "\r\n", "\r\n", +gbk},
      {"LF", "\n", "\n", +gbk},
      {"lone CR", "\r", "\r", +gbk},
      {"no end on the last line", "\r\n", "", +gbk},
      {"lone CR, none on the last line", "\r", "", +gbk},
      {"UTF-8 with its mark", "\n", "", +utf8Marked},
      {"UTF-16", "\r\n", "\r\n", +utf16},
  };
  auto fill = [&](const Case& c, const std::string& header, const std::string& groupA) {
    std::string t;
    for (std::size_t i = 0; i < body.size(); ++i) {
      if (body.compare(i, 3, "{H}") == 0) {
        t += header, i += 2;
      } else if (body.compare(i, 3, "{A}") == 0) {
        t += groupA, i += 2;
      } else if (body[i] == '@') {
        t += c.end;
      } else {
        t += body[i];
      }
    }
    return c.encode(t + c.last);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/pos.mni";
    quortest::WriteFile(path, fill(c, "0", "***A|t| 2 |3|80|80|0|1|1|1"));
    JImgMenuArray menu;
    ASSERT_EQ(menu.LoadToolbarFile(path, 0, 0), 1);
    ASSERT_EQ(menu.size(), 3u);
    menu.m_nCurGroup = 2;
    menu[0].m_nCurSel = 5;
    ASSERT_EQ(menu.SaveToolbarPostion(path), 1);
    // Only the changed group line is written, in its normal form.
    EXPECT_EQ(quortest::ReadFile(path), fill(c, "2", "***A|t|2|3|80|80|5|1|1|1"));
    JImgMenuArray back;
    ASSERT_EQ(back.LoadToolbarFile(path, 0, 0), 1);
    EXPECT_EQ(back.m_nCurGroup, 2);
    EXPECT_EQ(back[0].m_nCurSel, 5);
    EXPECT_EQ(back[1].m_nCurSel, 4);
    EXPECT_EQ(back[2].m_aButtons.back().m_sCaption, "C");
  }
}

TEST_F(MenuFile, PicturesComeFromTheCacheAndNoNamedFileIsWritten) {
  SavePictureScript(dir + "/scripts/red.qcf", Qt::red);
  SavePictureScript(dir + "/scripts/blue.qcf", Qt::blue);
  quortest::WriteFile(dir + "/doc.docx", "PK\x03\x04 not a script");
  quortest::WriteFile(dir + "/fake.qcf", "not a script either");
  const std::string path = Write(
      "menu.mni",
      "m,0\r\n***G|t|1|3|80|60|0|1|1|1\r\nscripts\\red.qcf|红\r\nscripts/blue.qcf|蓝\r\n"
      "doc.docx|文档\r\nfake.qcf|假\r\nmissing/gone.qcf|无\r\n/nowhere/made/x.qcf|外\r\n");
  std::vector<std::string> named = {dir + "/scripts/red.qcf", dir + "/scripts/blue.qcf",
                                    dir + "/doc.docx", dir + "/fake.qcf"};
  std::vector<Stamp> before;
  for (const std::string& f : named) before.push_back(StampOf(f));

  JImgMenuArray menu;
  ASSERT_EQ(menu.LoadToolbarFile(path, 1, 1), 1);
  const JImgMenuItem& g = menu[0];
  ASSERT_EQ(g.m_aPreviews.GetSize(), 6);
  const auto pictureOf = [&](int i) {
    const ImageSetup& item = g.m_aPreviews[i];
    QImage img;
    img.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size()));
    return img;
  };
  for (int i : {0, 1}) {
    const QImage img = pictureOf(i);
    ASSERT_FALSE(img.isNull()) << i;
    EXPECT_EQ(img.size(), QSize(80, 60));
    EXPECT_EQ(QColor(img.pixel(40, 30)), i == 0 ? QColor(Qt::red) : QColor(Qt::blue));
  }
  const std::vector<std::string> tips = {"红", "蓝", "文档", "假", "无", "外"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.m_aPreviews[i].m_sImgName, tips[i]);
  for (int i = 2; i < 6; ++i) EXPECT_TRUE(g.m_aPreviews[i].m_arImage.empty()) << i;

  // A new cell size makes new pictures, still without writing a script.
  menu[0].m_dCellWidth = 81;
  menu[0].m_nColorful = 0;
  menu.GetAllPreview(0);
  const QImage grey = pictureOf(0);
  EXPECT_EQ(grey.size(), QSize(81, 60));
  EXPECT_TRUE(grey.isGrayscale());

  // The group's background is the ground around the picture, whatever the script keeps.
  EXPECT_EQ(QColor(pictureOf(0).pixel(40, 3)), QColor(Qt::black));
  menu[0].m_nBlackBack = 0;
  menu[0].m_nColorful = 1;
  menu.GetAllPreview(0);
  EXPECT_EQ(QColor(pictureOf(0).pixel(40, 3)), QColor(Qt::white));
  EXPECT_EQ(QColor(pictureOf(0).pixel(40, 30)), QColor(Qt::red));
  EXPECT_EQ(QColor(pictureOf(1).pixel(40, 30)), QColor(Qt::blue));

  for (std::size_t i = 0; i < named.size(); ++i) {
    EXPECT_EQ(quortest::ReadFile(named[i]), before[i].bytes) << named[i];
    EXPECT_EQ(fs::last_write_time(named[i]), before[i].time) << named[i];
  }
  EXPECT_FALSE(fs::exists(dir + "/missing"));
  EXPECT_FALSE(fs::exists("/nowhere"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MenuFile, LinesInMemoryReadAsTheFileWouldWithoutTouchingIt) {
  const std::string path = Write("e.mni", "old,0\r\n***Old\r\na.qcf\r\n");
  const Stamp before = StampOf(path);
  JImgMenuArray menu;
  ASSERT_EQ(menu.LoadToolbarLines({"new,0", "***New|t|1|1", "b.qcf|B"}, path, 1, 1), 1);
  EXPECT_EQ(menu.m_sMenuName, "new");
  EXPECT_EQ(menu[0].m_sGroupName, "New");
  EXPECT_EQ(menu[0].m_aButtons[0].m_sName, dir + "/b.qcf");
  EXPECT_EQ(quortest::ReadFile(path), before.bytes);
  EXPECT_EQ(fs::last_write_time(path), before.time);
}

}  // namespace
