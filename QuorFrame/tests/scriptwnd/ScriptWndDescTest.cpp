// The run-time window's description, layout arithmetic and command grammar, without
// any window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorBoundedRun.h"
#include "QuorFrame/ScriptWndDesc.h"

namespace {

// A Y-down pixel rectangle (JRect's four-number constructor orders it Y-up).
JRect Px(double l, double t, double r, double b) {
  JRect rc;
  rc.left = l;
  rc.top = t;
  rc.right = r;
  rc.bottom = b;
  return rc;
}

void ExpectRect(const JRect& rc, double l, double t, double r, double b, const std::string& what) {
  EXPECT_DOUBLE_EQ(rc.left, l) << what;
  EXPECT_DOUBLE_EQ(rc.top, t) << what;
  EXPECT_DOUBLE_EQ(rc.right, r) << what;
  EXPECT_DOUBLE_EQ(rc.bottom, b) << what;
}

TEST(ScriptWndDesc, LineOwnershipFollowsTabChainsToTheirWindow) {
  const std::vector<std::string> desc = {
      "window",                       // 0: main window (fewer than five fields)
      "button=||=1,1=||==||=",        // 1: four fields: main window
      "window=||==||=Sub=||==||=-1",  // 2: a second window
      "tab=||==||==||==||=2",         // 3: tab under window 2
      "input=||==||==||==||=3",       // 4: input under tab 3 -> window 2
      "tab=||==||==||==||=6",         // 5: tab -> 6
      "tab=||==||==||==||=5",         // 6: tab -> 5: a cycle
      "view=||==||==||==||=5",        // 7: under the cycle
      "input=||==||==||==||=2",       // 8: straight under window 2
      "view=||==||==||==||=1",        // 9: parent is a button line
      "view=||==||==||==||=99",       // 10: parent outside the description
      "tab=||==||==||==||=11",        // 11: a tab that is its own parent
  };
  struct Case {
    int line, window;
  } cases[] = {{0, 0},  {1, 0},   {2, 2},  {3, 2},  {4, 0}, {5, -1},
               {6, -1}, {11, -1}, {-1, 0}, {12, 0}, {10, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ScriptWndDesc::SearchDlgID(desc, c.line), c.window) << "line " << c.line;

  // Which window builds each line: the main one builds the short lines and those whose
  // parent is no container; nothing under a cycle is built anywhere.
  struct Own {
    int line, dlg;
    bool built;
  } owns[] = {{0, 0, true},  {1, 0, true},  {1, 2, false}, {2, 2, true},  {2, 0, false},
              {4, 2, true},  {4, 0, false}, {8, 2, true},  {7, 2, false}, {7, 0, false},
              {5, 0, false}, {9, 0, true},  {10, 0, true}, {10, 2, false}};
  for (const Own& o : owns)
    EXPECT_EQ(ScriptWndDesc::LineBelongsTo(desc, o.line, o.dlg), o.built)
        << "line " << o.line << " window " << o.dlg;
  // The lines of each window, all at once, are the lines that belong to it one by one.
  for (int dlg : {0, 2, 3, -1, 5}) {
    std::vector<int> oneByOne;
    for (int i = 0; i < static_cast<int>(desc.size()); ++i)
      if (ScriptWndDesc::LineBelongsTo(desc, i, dlg)) oneByOne.push_back(i);
    EXPECT_EQ(ScriptWndDesc::LinesOfWindow(desc, dlg), oneByOne) << "window " << dlg;
  }
  EXPECT_EQ(ScriptWndDesc::LinesOfWindow(desc, 2), (std::vector<int>{2, 3, 4, 8}));
}

// A description of a long chain of "tab" lines, each under the one before, with a pane
// at its end, and the same chain closed into a cycle: which window builds each line,
// and what is wrong, is found in time linear in the lines. The work runs under a limit
// of processor time far above what it needs: followed once a line, the chain of 200,000
// would take hours.
TEST(ScriptWndDesc, LongChainsOfTabsAreFollowedOnce) {
  for (const int n : {8000, 200000}) {
    for (const bool cycle : {false, true}) {
      std::vector<std::string> desc = {"window=||==||=Main=||==||=-1"};
      for (int i = 1; i <= n; ++i) desc.push_back("tab=||==||==||==||=" + std::to_string(i - 1));
      desc.push_back("input=||==||==||==||=" + std::to_string(n));
      if (cycle) desc[1] = "tab=||==||==||==||=" + std::to_string(n);
      const int code = quortest::RunWithCpuLimit(30, [&] {
        const std::vector<int> built = ScriptWndDesc::LinesOfWindow(desc, 0);
        const std::vector<std::string> problems = ScriptWndDesc::Problems(desc);
        if (cycle) {
          // Only the window itself; every tab and the pane are in the cycle, and said so.
          if (built != std::vector<int>{0}) return 1;
          if (problems.size() != static_cast<std::size_t>(n) + 1) return 2;
        } else {
          if (built.size() != desc.size()) return 3;
          if (!problems.empty()) return 4;
        }
        return 0;
      });
      EXPECT_EQ(code, 0) << n << (cycle ? " in a cycle" : " in a chain") << " (-2: out of time)";
    }
  }
}

TEST(ScriptWndDesc, PaneRectanglesAgainstTheClientArea) {
  JRect client = Px(0, 0, 600, 400);
  {
    // Left edge at 10, bottom 20 above the bottom, template width kept, height 100.
    JRect rc = Px(0, 0, 200, 50);
    uint16_t flags = 77;
    ScriptWndDesc::GetWndRect(rc, flags, "10,-20,0,100", client);
    ExpectRect(rc, 10, 280, 210, 380, "600 x 400");
    EXPECT_EQ(flags, 0);
  }
  client = Px(0, 0, 800, 600);
  struct Case {
    std::string text;
    JRect start;
    uint16_t flagsIn;
    JRect want;
    uint16_t flags;
  } cases[] = {
      // The kinds' default texts.
      {"-3,30,297,-60,1,0,2", Px(0, 0, 200, 100), 8, Px(500, 30, 797, 570), 9},
      {"1,1,-300,-2,0,0,3", Px(0, 0, 200, 100), 12, Px(1, 1, 501, 599), 12},
      {"-3,-3,297,27,1,1,0", Px(0, 0, 200, 100), 3, Px(500, 570, 797, 597), 3},
      {"-3,3,297,0,1,0,0", Px(0, 0, 200, 20), 0, Px(500, 3, 797, 23), 1},
      // A stretch mode outside 0..8 keeps the caller's flags; the follow flags are added.
      {"0,0,0,0,1,1,9", Px(0, 0, 200, 100), 8, Px(0, 0, 200, 100), 11},
      // Half-stretching modes.
      {"0,0,0,0,0,0,8", Px(0, 0, 200, 100), 0, Px(0, 0, 200, 100), 48},
      // A rectangle without size takes the client's.
      {"", Px(0, 0, 0, 0), 5, Px(0, 0, 0, 0), 0},
      {"5", Px(0, 0, 0, 0), 5, Px(5, 0, 805, 0), 0},
  };
  for (Case& c : cases) {
    JRect rc = c.start;
    uint16_t flags = c.flagsIn;
    ScriptWndDesc::GetWndRect(rc, flags, c.text, client);
    ExpectRect(rc, c.want.left, c.want.top, c.want.right, c.want.bottom, c.text);
    EXPECT_EQ(flags, c.flags) << c.text;
  }
}

TEST(ScriptWndDesc, WindowRectanglesPlaceByModeWithFrameAllowances) {
  const JRect ref = Px(0, 0, 1920, 1080);
  ScriptWndDesc::Frame frame;
  frame.nSizingX = 4, frame.nSizingY = 5, frame.nFixedX = 1, frame.nFixedY = 2;
  frame.nBorderX = 1, frame.nBorderY = 1, frame.nCaption = 20;
  const double sizeX = 2 * 4 + 6 + 2, sizeY = 2 * 5 + 6 + 2 + 20;  // resizable
  const double fixX = 2 * 1 + 6 + 2, fixY = 2 * 2 + 6 + 2 + 20;    // not resizable

  struct Case {
    std::string text;
    int resizable;
    JRect want;
  } cases[] = {
      {"0,0,800,600,1,1,1", 1,
       Px(960 - (800 + sizeX) / 2, 540 - (600 + sizeY) / 2, 960 + (800 + sizeX) / 2,
          540 + (600 + sizeY) / 2)},
      {"0,0,800,600,1,1,0", 0,
       Px(960 - (800 + fixX) / 2, 540 - (600 + fixY) / 2, 960 + (800 + fixX) / 2,
          540 + (600 + fixY) / 2)},
      // Mode 2 measures from the far edges.
      {"20,10,400,300,2,2,1", 1,
       Px(1920 - 20 - (400 + sizeX), 1080 - 10 - (300 + sizeY), 1900, 1070)},
      // No size: the reference's own, at its top-left corner.
      {"0,0,0,0,0,0,1", 1, Px(0, 0, 1920, 1080)},
      // Mode 0 with negative offsets counts from the far edges; negative sizes shrink
      // the reference.
      {"-500,-400,-1420,-680,0,0", 1, Px(1420, 680, 1920, 1080)},
      // Centred with an offset.
      {"10,-10,100,100,1,1", 1,
       Px(960 - (100 + sizeX) / 2 + 10, 540 - (100 + sizeY) / 2 - 10, 960 + (100 + sizeX) / 2 + 10,
          540 + (100 + sizeY) / 2 - 10)},
  };
  for (Case& c : cases) {
    JRect rc = Px(0, 0, 0, 0);
    int resizable = -7;
    ScriptWndDesc::GetWindowRect(rc, resizable, c.text, ref, frame);
    EXPECT_EQ(resizable, c.resizable) << c.text;
    ExpectRect(rc, c.want.left, c.want.top, c.want.right, c.want.bottom, c.text);
  }
}

TEST(ScriptWndDesc, WindowVariableAndOptionTexts) {
  EXPECT_EQ(ScriptWndDesc::VariableTitle("a=1|Main|b="), "b");
  EXPECT_EQ(ScriptWndDesc::VariableTitle("a=1|=x"), "");
  EXPECT_EQ(ScriptWndDesc::VariableTitle("Main"), "Main");

  struct Case {
    std::string option;
    int save, clear;
    std::string title, onDestroy;
  } cases[] = {
      {"close", 0, 0, "close", ""},
      {"close=onClose()", 0, 0, "", "onClose()"},
      {"CLOSE=f()|Title=Levels", 0, 0, "Levels", "f()"},
      {"save|clear", 1, 1, "", ""},
      {"SAVE=1|x=2", 1, 0, "", ""},
      {"title=", 0, 0, "title", ""},
      {"", 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    const ScriptWndDesc::WindowOptions o = ScriptWndDesc::ParseWindowOptions(c.option);
    EXPECT_EQ(o.bSave, c.save) << c.option;
    EXPECT_EQ(o.bClear, c.clear) << c.option;
    EXPECT_EQ(o.sTitle, c.title) << c.option;
    EXPECT_EQ(o.sOnDestroy, c.onDestroy) << c.option;
  }
  EXPECT_EQ(ScriptWndDesc::EventKey("OnClick", 12), "OnClick_12");
  EXPECT_EQ(ScriptWndDesc::EventKey("JScWindow_OnDestroy", -1), "JScWindow_OnDestroy_-1");
}

TEST(ScriptWndDesc, CommandGrammar) {
  struct Case {
    std::string text, kind, target;
    int view, sub;
  } cases[] = {
      {"act::1>>4##2", "act", "1", 4, 2},
      {"act::3", "act", "3", -1, 0},
      {"::3", "act", "3", -1, 0},
      {"3", "3", "", -1, 0},
      {"FUN::f(1)>>2", "fun", "f(1)", 2, 0},
      {"fun::print('a::b')", "fun", "print('a::b')", -1, 0},
      {"ok", "ok", "", -1, 0},
      {"dlg::2", "dlg", "2", -1, 0},
      {"act::0>>", "act", "0", 0, 0},
  };
  for (const Case& c : cases) {
    const ScriptWndDesc::Command cmd = ScriptWndDesc::ParseCommand(c.text);
    EXPECT_EQ(cmd.sKind, c.kind) << c.text;
    EXPECT_EQ(cmd.sTarget, c.target) << c.text;
    EXPECT_EQ(cmd.nView, c.view) << c.text;
    EXPECT_EQ(cmd.nSub, c.sub) << c.text;
  }
  EXPECT_EQ(ScriptWndDesc::SplitList(";act::1;;ok;"), (std::vector<std::string>{"act::1", "ok"}));

  struct Handler {
    std::string value, commands, options;
  } handlers[] = {
      {"f(1)?save;ok", "fun::f(1)", "save;ok"},
      {"onEdit", "fun::onEdit", ""},
      {"act::2?noZoom", "act::2", "noZoom"},
      {"act::1;g()", "act::1;g()", ""},
      {"", "", ""},
  };
  for (const Handler& h : handlers) {
    std::string commands, options;
    ScriptWndDesc::SplitHandler(h.value, commands, options);
    EXPECT_EQ(commands, h.commands) << h.value;
    EXPECT_EQ(options, h.options) << h.value;
  }
  const ScriptWndDesc::Options o = ScriptWndDesc::ParseOptions("SAVE;nozoom;Ok;x");
  EXPECT_EQ(o.bSave + o.bNoZoom + o.bOk, 3);
  EXPECT_EQ(o.bCancel, 0);
}

TEST(ScriptWndDesc, HotKeyLettersAndButtonValues) {
  std::vector<std::string> keys;
  ScriptWndDesc::HotKeyLetters(keys, 10, 1);
  EXPECT_EQ(keys, (std::vector<std::string>{"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"}));
  keys.assign(1, "x");
  ScriptWndDesc::HotKeyLetters(keys, 3, 3);
  EXPECT_EQ(keys, (std::vector<std::string>{"x", "Q", "W", "E", "A", "S", "D", "Z", "X", "C"}));
  keys.clear();
  ScriptWndDesc::HotKeyLetters(keys, 12, 5);
  ASSERT_EQ(keys.size(), 30u);
  EXPECT_EQ(keys[19], ";");
  EXPECT_EQ(keys[29], "/");

  int pane = -9, button = -9;
  EXPECT_TRUE(ScriptWndDesc::SplitPaneButton("3-12", pane, button));
  EXPECT_EQ(pane, 3);
  EXPECT_EQ(button, 12);
  EXPECT_FALSE(ScriptWndDesc::SplitPaneButton("", pane, button));
  EXPECT_FALSE(ScriptWndDesc::SplitPaneButton("7", pane, button));
}

TEST(ScriptWndDesc, ProblemsOfABrokenDescriptionAreNamed) {
  const std::vector<std::string> desc = {
      "window",
      "chart=||=0,0,10,10",        // 1: unknown kind
      "tab=||==||==||==||=3",      // 2: cycle 2 -> 3 -> 2
      "tab=||==||==||==||=2",      // 3
      "input=||==||==||==||=2",    // 4: under the cycle
      "view=||==||==||==||=1",     // 5: parent is no container
      "button=||==||==||==||=-1",  // 6: -1 is the main window
      "",                          // 7: empty lines make nothing
  };
  const std::vector<std::string> p = ScriptWndDesc::Problems(desc);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_NE(p[0].find("chart"), std::string::npos);
  EXPECT_EQ(p[1].rfind("第2行", 0), 0u);
  EXPECT_EQ(p[2].rfind("第3行", 0), 0u);
  EXPECT_EQ(p[3].rfind("第4行", 0), 0u);
  EXPECT_EQ(p[4].rfind("第5行", 0), 0u);
  EXPECT_TRUE(ScriptWndDesc::Problems(ScriptWndDesc::DefaultDescription()).empty());
}

TEST(ScriptWndDesc, UnknownKindsAndShortLines) {
  EXPECT_EQ(ScriptWndDesc::FindKind("chart"), nullptr);
  ASSERT_NE(ScriptWndDesc::FindKind("TABLE_OP"), nullptr);
  EXPECT_EQ(ScriptWndDesc::SplitLine("").size(), 0u);
  EXPECT_EQ(ScriptWndDesc::SplitLine("a=||=b=||=c=||=d=||=e=||=f").size(), 5u);
  EXPECT_EQ(ScriptWndDesc::RectNumbers("1,x,3,4,5,6,7,8"), (std::vector<int>{1, 0, 3, 4, 5, 6, 7}));
  const std::vector<std::string> def = ScriptWndDesc::DefaultDescription();
  ASSERT_EQ(def.size(), 5u);
  EXPECT_EQ(ScriptWndDesc::SplitLine(def[2])[3], "edit=act::0>>0");
}

}  // namespace
