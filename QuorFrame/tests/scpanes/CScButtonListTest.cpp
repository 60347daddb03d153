// The buttons of a script window's button pane: captions with hot-key letters, the
// current-action mark, commands read from definitions, and the hot-key items that
// press them again.
#include <gtest/gtest.h>

#include "QuorFrame/CScButtonList.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"

namespace {

// Letters go to buttons in the order they are made, not to actions, so an action that gets no
// button uses up no letter.
const std::vector<std::string> kRow = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};

// Clears the list before adding, so that the N in act::N is the position in acts, and sets the
// current action to -1 so that no button counts as current until a test picks one.
JScript ScriptOf(const std::vector<std::pair<std::string, int>>& acts) {
  JScript s;
  s.m_actions.RemoveAll();
  for (const auto& a : acts) {
    JAction act;
    act.m_sName = a.first;
    act.m_nKind = a.second;
    s.m_actions.Add(act);
  }
  s.m_nCurAction = -1;
  return s;
}

struct Shown {
  std::string caption, commands, options;
};

std::vector<Shown> Shows(const JButtonArray& buttons) {
  std::vector<Shown> out;
  for (const CJButtonParam& b : buttons)
    out.push_back({CScButtonList::Caption(b), CScButtonList::Commands(b), CScButtonList::Options(b)});
  return out;
}

// The size check is an ASSERT, so on a count mismatch the helper returns before the loop can index
// past the shorter list. It ends only this helper; the calling test goes on.
void ExpectButtons(const JButtonArray& got, const std::vector<Shown>& want) {
  std::vector<Shown> shown = Shows(got);
  ASSERT_EQ(shown.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(shown[i].caption, want[i].caption) << "button " << i;
    EXPECT_EQ(shown[i].commands, want[i].commands) << "button " << i;
    EXPECT_EQ(shown[i].options, want[i].options) << "button " << i;
  }
}

TEST(ScButtonList, ButtonsOfRunnableActionsTakeTheKeyboardRow) {
  JScript s = ScriptOf({{"A", JAction::kDrawing},
                        {"B", JAction::kPublic},
                        {"C", JAction::kWord},
                        {"L", JAction::kWindowLayout},
                        {"G", JAction::kBackground},
                        {"N", JAction::kNone}});
  JButtonArray b;
  CScButtonList::FromScript(s, kRow, 0, b);
  // The public, window-layout and background actions get no button, but the rest keep their own
  // action indexes: C is the second button and takes W, yet runs act::2.
  ExpectButtons(b, {{"A(&Q)", "act::0", ""}, {"C(&W)", "act::2", ""}, {"N(&E)", "act::5", ""}});

  // Letters run out after ten: the eleventh and later carry the name alone.
  std::vector<std::pair<std::string, int>> many;
  for (int i = 0; i < 12; ++i) many.push_back({"a" + std::to_string(i), JAction::kDrawing});
  JButtonArray m;
  CScButtonList::FromScript(ScriptOf(many), kRow, 0, m);
  ASSERT_EQ(m.size(), 12u);
  EXPECT_EQ(m[9].m_sName, "a9(&P)");
  EXPECT_EQ(m[10].m_sName, "a10");
  EXPECT_EQ(m[11].m_sCommand, "act::11");

  JButtonArray none;
  // A script without actions still gives one button, whose command is qc instead of an action
  // index. The mark flag of 1 adds nothing to it.
  CScButtonList::FromScript(ScriptOf({}), kRow, 1, none);
  ExpectButtons(none, {{"编辑Quorcode", "qc", ""}});
}

TEST(ScButtonList, CurrentActionIsMarkedOnlyWhenAsked) {
  JScript s = ScriptOf({{"A", JAction::kDrawing}, {"B", JAction::kPublic}, {"C", JAction::kWord}});
  // This index counts actions, not buttons. C is action 2 but button 1, because B is public and
  // gets no button, so the mark is expected on marked[1].
  s.m_nCurAction = 2;
  JButtonArray marked, plain;
  CScButtonList::FromScript(s, kRow, 1, marked);
  CScButtonList::FromScript(s, kRow, 0, plain);
  EXPECT_EQ(marked[0].m_sName, "A(&Q)");
  EXPECT_EQ(marked[1].m_sName, "C(&W)[OK]");
  EXPECT_EQ(plain[1].m_sName, "C(&W)");
}

TEST(ScButtonList, DefinitionsGiveCaptionsCommandsAndOptions) {
  JButtonArray b;
  // Pieces are split at the bar, and caption, command and option at commas within a piece. A bare
  // 3 becomes act::3, while 3;act::1 stays as written. The default caption is not numbered by
  // position: the third and the fourth piece are both Button1.
  CScButtonList::FromDefinitions("Run(&R),3|Save,save;act::1>>2,noZoom|,fun::f()||0,0|x,3;act::1", 0,
                                 -1, b);
  ExpectButtons(b, {{"Run(&R)", "act::3", ""},
                    {"Save", "save;act::1>>2", "noZoom"},
                    {"Button1", "fun::f()", ""},
                    {"Button1", "", ""},  // an empty piece is a button too
                    {"0", "act::0", ""},
                    {"x", "3;act::1", ""}});  // only a whole number is an action index
}

TEST(ScButtonList, DefinitionMarkFollowsTheFirstActCommandWithoutView) {
  // The current action is 3 in each case. A target view after >> prevents the mark, but >> with
  // nothing after it counts as no view, and a ## suffix does no harm. In act::2;act::3 the command
  // for another action comes first and the button is still marked.
  struct Case {
    const char* def;
    const char* caption;
  } cases[] = {
      {"Run,act::3", "Run[OK]"},      {"Run,act::3>>1", "Run"},
      {"Run,ACT::3", "Run[OK]"},      {"Run,::3", "Run[OK]"},
      {"Run,3", "Run[OK]"},           {"Run,act::3>>", "Run[OK]"},
      {"Run,act::2;act::3", "Run[OK]"}, {"Run,fun::3;qc", "Run"},
      {"Run,act::3>>1;act::4", "Run"}, {"Run,act::3##2", "Run[OK]"},
  };
  for (const Case& c : cases) {
    JButtonArray on, off;
    CScButtonList::FromDefinitions(c.def, 1, 3, on);
    // The same definition and current action with the flag off must give the bare caption.
    CScButtonList::FromDefinitions(c.def, 0, 3, off);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].m_sName, c.caption) << c.def;
    EXPECT_EQ(off[0].m_sName, "Run") << c.def;
  }
}

TEST(ScButtonList, HotKeysAndTheLastRunButton) {
  JButtonArray b;
  // Buttons 0, 3 and 5 have a letter after the ampersand. End& has nothing after it, and Save and
  // Z have no ampersand, so they add no item but still count in the numbering: go is 7-5, not 7-2.
  CScButtonList::FromDefinitions(
      "Run(&R),3|Save,save;act::1>>2,noZoom|End&,act::4|编(&辑),act::0>>1|Z|go(&g),1", 0, -1, b);
  BillRecord keys;
  BillItem last;
  ASSERT_TRUE(CScButtonList::AddHotKeys(b, 7, keys, &last));
  ASSERT_EQ(keys.GetSize(), 3);
  EXPECT_EQ(keys[0].m_sName, "R");
  EXPECT_EQ(keys[0].m_sValue, "7-0");
  // The key is a whole character, not a byte: this one takes three bytes in UTF-8.
  EXPECT_EQ(keys[1].m_sName, "辑");
  EXPECT_EQ(keys[1].m_sValue, "7-3");
  // A key is named by its upper-case letter, as Ctrl and the key report it.
  EXPECT_EQ(keys[2].m_sName, "G");
  EXPECT_EQ(keys[2].m_sValue, "7-5");
  // Buttons 1 and 3 both carry a view after >>, and the later one wins.
  EXPECT_EQ(last.m_sValue, "7-3");  // the last button that runs into a view

  BillItem untouched("x", "y", "z");
  JButtonArray noView;
  CScButtonList::FromDefinitions("A(&A),act::1", 0, -1, noView);
  // The result tells whether some button runs into a view, not whether there are hot keys: A has
  // one and the call still returns false. The caller's item then keeps what it held.
  EXPECT_FALSE(CScButtonList::AddHotKeys(noView, 2, keys, &untouched));
  EXPECT_EQ(untouched.m_sValue, "y");
}

TEST(ScButtonList, RebuildingOnePaneReplacesOnlyItsItems) {
  BillRecord keys;
  JButtonArray first, second;
  CScButtonList::FromDefinitions("A(&A),1|B(&B),2", 0, -1, first);
  CScButtonList::FromDefinitions("C(&C),3", 0, -1, second);
  CScButtonList::AddHotKeys(first, 3, keys, nullptr);
  CScButtonList::AddHotKeys(second, -1, keys, nullptr);
  CScButtonList::AddHotKeys(second, 13, keys, nullptr);
  // The items are now 3-0, 3-1, -1-0 and 13-0. Pane -1 is a pane number like the others.
  ASSERT_EQ(keys.GetSize(), 4);

  // Whole pane numbers must be compared: 13-0 ends in 3-0, so a match on the tail of the value
  // would remove it as well.
  EXPECT_EQ(CScButtonList::RemovePaneItems(keys, 3), 2);
  // Rebuilt items are appended, so the order becomes -1-0, 13-0, 3-0, 3-1, and 13-0 moves to the
  // front once pane -1 is removed.
  CScButtonList::AddHotKeys(first, 3, keys, nullptr);
  EXPECT_EQ(CScButtonList::RemovePaneItems(keys, -1), 1);
  ASSERT_EQ(keys.GetSize(), 3);
  EXPECT_EQ(keys[0].m_sValue, "13-0");  // pane 13 is not pane 3 or -1
  EXPECT_EQ(keys[1].m_sValue, "3-0");
  EXPECT_EQ(keys[2].m_sValue, "3-1");
}

TEST(ScButtonList, ItemValuesReadBack) {
  // The dash that separates pane and index is the last one, as -1-4 shows: split at the first
  // dash, its pane would be empty. Both parts must be whole numbers, so 3-1x is refused instead of
  // being read as 3-1.
  struct Case {
    const char* value;
    bool ok;
    int pane, index;
  } cases[] = {{"3-0", true, 3, 0},   {"-1-4", true, -1, 4}, {"12-10", true, 12, 10},
               {"3", false, 0, 0},    {"3-", false, 0, 0},   {"a-1", false, 0, 0},
               {"-", false, 0, 0},    {"", false, 0, 0},     {"3-1x", false, 0, 0}};
  for (const Case& c : cases) {
    int pane = 0, index = 0;
    EXPECT_EQ(CScButtonList::ParseItem(BillItem("", c.value, ""), pane, index), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(pane, c.pane) << c.value;
      EXPECT_EQ(index, c.index) << c.value;
    }
  }
  EXPECT_EQ(CScButtonList::PaneItem(-1, 2).m_sValue, "-1-2");
}

}  // namespace
