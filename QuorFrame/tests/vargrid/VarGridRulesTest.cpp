/*
 * Exercises the rules that carry edits between the rows of a variable grid and a JVariableArray.
 * Rows count from 1 and skip variables marked kUnlisted, while list indexes count from 0 and
 * include them, so most checks compare the whole name order to show where the unlisted ones end
 * up. Reading, cleaning and applying row texts come first; deleting, copying and moving rows
 * follow, all on the small list from AbcWithHidden. The editing calls return a span of row
 * numbers, not of list indexes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/CVarGridRules.h"
#include "../VariableTestUtil.h"

namespace {

JVariable Var(const std::string& name, int type = 0, const std::string& value = "") {
  JVariable v(type, value, name, "");
  return v;
}

// The kUnlisted memory code keeps this variable out of the grid rows. Its value 7 lets a test see
// that it came through unchanged.
JVariable Hidden(const std::string& name) {
  JVariable v = Var(name, 0, "7");
  v.m_nMemory = CVarGridRules::kUnlisted;
  return v;
}

using frametest::Names;

using Names_ = std::vector<std::string>;

TEST(VarGridRules, CleanNameRemovesEveryForbiddenCharacter) {
  struct Case {
    std::string in, out;
    bool removed;
  } cases[] = {
      {"width", "width", false},
      {"<w>", "w", true},
      {"a/b\\c\"d:e?f*g|h,i=j`k", "abcdefghijk", true},
      {"宽度,1", "宽度1", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a call that never writes the flag fails in
    // both directions.
    bool removed = !c.removed;
    EXPECT_EQ(CVarGridRules::CleanName(c.in, &removed), c.out) << c.in;
    EXPECT_EQ(removed, c.removed) << c.in;
  }
}

TEST(VarGridRules, OnlyLuaNamesAreUsable) {
  for (const char* good : {"width", "_a1", "Beam_2"})
    EXPECT_TRUE(CVarGridRules::IsUsableName(good)) << good;
  // The names end and local are well formed but reserved words in Lua, so checking the characters
  // alone would let them through.
  for (const char* bad : {"", "1a", "my var", "end", "local", "a;b", "f()", "宽度", "a.b"})
    EXPECT_FALSE(CVarGridRules::IsUsableName(bad)) << bad;
}

TEST(VarGridRules, FullReadKeepsUnlistedVariablesInPlace) {
  JVariableArray before;
  for (JVariable v : {Hidden("h0"), Var("a", 0, "1"), Hidden("h1"), Var("b", 1, "x"), Hidden("h2")})
    before.Add(v);
  // Records the row numbers handed to the callback, which shows that they start at 1 and that the
  // three hidden variables use up none.
  std::vector<int> seen;
  // Three rows: a, b and one past the end.
  JVariableArray out = CVarGridRules::ReadAll(before, 3, [&](int row, JVariable& v) {
    seen.push_back(row);
    // Only a and b are listed, so row 3 has no variable behind it. The callback gets a nameless
    // one, which is appended after h2.
    if (row == 3) {
      EXPECT_TRUE(v.m_sName.empty());
      v.m_sName = "c";
    } else {
      v.m_sName += "!";
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Names(out), (Names_{"h0", "a!", "h1", "b!", "h2", "c"}));
  // A row starts from the variable it showed, so what the grid lacks is kept.
  EXPECT_EQ(out[1].GetValue(), "1");
  EXPECT_EQ(out[3].GetValue(), "x");
  EXPECT_EQ(out[4].m_nMemory, CVarGridRules::kUnlisted);
  EXPECT_EQ(out[4].GetValue(), "7");

  // Unlisted variables behind the last row read are kept as well.
  out = CVarGridRules::ReadAll(before, 2, [](int, JVariable&) {});
  EXPECT_EQ(Names(out), (Names_{"h0", "a", "h1", "b", "h2"}));
}

// A row counts as blank only if name, value, unit, data and nested list are all empty. The
// variables below have one of these filled each, so dropping a check from the rule would remove
// one of them.
TEST(VarGridRules, OnlyWhollyEmptyListedRowsAreBlank) {
  JVariable blank;
  JVariable hiddenBlank;
  hiddenBlank.m_nMemory = CVarGridRules::kUnlisted;
  JVariable valueOnly = Var("", 0, "5");
  JVariable textOnly = Var("", 1, "abc");
  JVariable unitOnly;
  unitOnly.m_sUnit = "mm";
  JVariable dataOnly;
  dataOnly.m_aData = {1, 2};
  JVariable groupOnly = Var("", 2, "");
  JVariableArray members;
  JVariable member = Var("m", 0, "1");
  members.Add(member);
  groupOnly.SetVarArray(members);

  JVariableArray list;
  for (JVariable v :
       {blank, Var("a"), hiddenBlank, valueOnly, textOnly, unitOnly, dataOnly, groupOnly, blank})
    list.Add(v);
  EXPECT_TRUE(CVarGridRules::RemoveBlank(list));
  // Nine go in and the first and last are removed, leaving seven. The hidden blank stays at index
  // 1 because it has no row the user could have left empty.
  ASSERT_EQ(list.GetSize(), 7);
  EXPECT_EQ(list[0].m_sName, "a");
  EXPECT_EQ(list[1].m_nMemory, CVarGridRules::kUnlisted);
  EXPECT_EQ(list[2].GetValue(), "5");
  EXPECT_EQ(list[3].GetValue(), "abc");
  EXPECT_EQ(list[4].m_sUnit, "mm");
  EXPECT_EQ(list[5].m_aData.size(), 2u);
  EXPECT_EQ(list[6].GetVarArray().GetSize(), 1);
  // A second pass finds nothing to remove and says so by returning false.
  EXPECT_FALSE(CVarGridRules::RemoveBlank(list));
}

TEST(VarGridRules, ApplyRowTakesTextsAndKeepsWhatTheListsCannotName) {
  CVarGridRules::RowText row;
  row.name = "w<1>";
  row.info = "宽";
  row.unit = "mm";
  row.type = "文字";
  row.stat = "富文本";
  row.cust = "结果显示";
  JVariable v = Var("old", 0, "3");
  bool cleaned = false;
  CVarGridRules::ApplyRow(v, row, &cleaned);
  EXPECT_TRUE(cleaned);
  EXPECT_EQ(v.m_sName, "w1");
  EXPECT_EQ(v.m_sInfo, "宽");
  EXPECT_EQ(v.m_sUnit, "mm");
  // The type text is resolved first, to 1, and the other two texts are then codes of that type.
  EXPECT_EQ(v.m_nType, 1);
  EXPECT_EQ(v.m_nStat, 2);
  EXPECT_EQ(v.m_nCust, 2);

  // The placeholder is no name; a row whose name is not read keeps the name.
  row.name = CVarGridRules::kNewRow;
  CVarGridRules::ApplyRow(v, row);
  EXPECT_EQ(v.m_sName, "");
  v.m_sName = "kept";
  row.readName = false;
  row.name = "other";
  CVarGridRules::ApplyRow(v, row);
  EXPECT_EQ(v.m_sName, "kept");

  // Type 6 has no text of its own and shows as the first one: it must stay 6.
  JVariable pic = Var("pic", 6, "");
  // GetType gives type 6 the text of type 0, so looking the text up again would turn the variable
  // into a number. An unchanged text has to leave the code alone.
  row = {};
  row.type = JVariable::GetType(6, nullptr);
  row.stat = JVariable::GetStat(6, pic.m_nStat, nullptr);
  row.cust = JVariable::GetCust(6, pic.m_nCust, nullptr);
  CVarGridRules::ApplyRow(pic, row);
  EXPECT_EQ(pic.m_nType, 6);

  // "小数" is code -1 of a number, not "not found".
  JVariable num = Var("n", 0, "1");
  // Starting at 3 makes the change visible. A lookup by name returns -1 both for this text and for
  // an unknown one, so ApplyRow cannot take -1 alone as a sign to keep the old code.
  num.m_nStat = 3;
  row = {};
  row.type = "数字";
  row.stat = "小数";
  row.cust = "用户输入";
  CVarGridRules::ApplyRow(num, row);
  EXPECT_EQ(num.m_nStat, -1);
}

TEST(VarGridRules, ChangingTheTypeDropsTheNestedList) {
  JVariableArray members;
  JVariable m = Var("m", 0, "1");
  members.Add(m);
  CVarGridRules::RowText row;
  row.name = "g";
  row.type = "组";
  row.stat = "数字";
  row.cust = "用户输入";
  JVariable group = Var("g", 2, "");
  group.SetVarArray(members);
  CVarGridRules::ApplyRow(group, row);
  EXPECT_EQ(group.GetVarArray().GetSize(), 1) << "same type keeps its members";
  row.type = "数字";
  CVarGridRules::ApplyRow(group, row);
  EXPECT_EQ(group.m_nType, 0);
  EXPECT_EQ(group.m_pVarArray, nullptr);
}

// Grid rows 1, 2 and 3 are a, b and c at list indexes 0, 2 and 3; h at index 1 has no row.
JVariableArray AbcWithHidden() {
  JVariableArray list;
  for (JVariable v : {Var("a", 0, "1"), Hidden("h"), Var("b", 0, "2"), Var("c", 0, "3")})
    list.Add(v);
  return list;
}

TEST(VarGridRules, DeleteRemovesTheShownVariablesOnly) {
  JVariableArray list = AbcWithHidden();
  // The rows may come in any order, and row 9, which does not exist, is ignored.
  CVarGridRules::DeleteRows(list, {3, 2, 9});
  EXPECT_EQ(Names(list), (Names_{"a", "h"}));
  list = AbcWithHidden();
  CVarGridRules::DeleteRows(list, {1});
  EXPECT_EQ(Names(list), (Names_{"h", "b", "c"}));
}

TEST(VarGridRules, NewAndInsertCopyTheSelectedRows) {
  JVariableArray list = AbcWithHidden();
  // The copies go behind the last selected row with their values but without names, since two
  // variables of one name would clash. They become rows 3 and 4.
  CVarGridRules::RowSpan span = CVarGridRules::NewRows(list, 1, 2);
  EXPECT_EQ(Names(list), (Names_{"a", "h", "b", "", "", "c"}));
  EXPECT_EQ(list[3].GetValue(), "1");
  EXPECT_EQ(list[4].GetValue(), "2");
  EXPECT_EQ(span.first, 3);
  EXPECT_EQ(span.last, 4);

  list = AbcWithHidden();
  // Row 0 stands for no selection: one nameless variable is added at the end as row 4.
  span = CVarGridRules::NewRows(list, 0, 0);
  EXPECT_EQ(Names(list), (Names_{"a", "h", "b", "c", ""}));
  EXPECT_EQ(span.first, 4);
  EXPECT_EQ(span.last, 4);

  list = AbcWithHidden();
  span = CVarGridRules::InsertRows(list, 2, 3);
  // Both copies repeat row 2 ("b") and stand in front of it, after the hidden one.
  EXPECT_EQ(Names(list), (Names_{"a", "h", "", "", "b", "c"}));
  EXPECT_EQ(list[2].GetValue(), "2");
  EXPECT_EQ(list[3].GetValue(), "2");
  // The span follows the selected rows to their new place: b and c were rows 2 and 3, and two rows
  // now stand before them.
  EXPECT_EQ(span.first, 4);
  EXPECT_EQ(span.last, 5);
}

TEST(VarGridRules, MovesShiftTheBlockAndStopAtTheEnds) {
  JVariableArray list = AbcWithHidden();
  // Moving a block up by one puts the listed row above it, a, behind the block. The hidden h is no
  // row to step over, so it ends up first.
  CVarGridRules::RowSpan span = CVarGridRules::MoveUp(list, 2, 3);
  EXPECT_EQ(Names(list), (Names_{"h", "b", "c", "a"}));
  EXPECT_EQ(span.first, 1);
  EXPECT_EQ(span.last, 2);

  list = AbcWithHidden();
  span = CVarGridRules::MoveDown(list, 1, 1);
  // Here the row below, b, jumps in front of a, and h keeps its place behind a.
  EXPECT_EQ(Names(list), (Names_{"b", "a", "h", "c"}));
  EXPECT_EQ(span.first, 2);

  struct End {
    bool up;
    int top, bottom;
  } ends[] = {{true, 1, 1}, {true, 1, 3}, {false, 3, 3}, {false, 2, 3}, {true, 4, 4}};
  // Blocks that touch the end they move towards, and row 4, which does not exist, must leave the
  // order alone and report no change.
  for (const End& e : ends) {
    list = AbcWithHidden();
    span = e.up ? CVarGridRules::MoveUp(list, e.top, e.bottom)
                : CVarGridRules::MoveDown(list, e.top, e.bottom);
    EXPECT_FALSE(span.Changed()) << e.up << e.top << e.bottom;
    EXPECT_EQ(Names(list), (Names_{"a", "h", "b", "c"}));
  }
  JVariableArray empty;
  EXPECT_FALSE(CVarGridRules::MoveDown(empty, 1, 1).Changed());
}

}  // namespace
