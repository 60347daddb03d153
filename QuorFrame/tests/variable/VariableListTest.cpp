/*
 * Checks what JVariableArray does as a list: named sets of default values, their files, and the
 * ways to look variables up. A set is a row of m_sets with its name in front and one cell per
 * variable after it, matched by position and not by name. Sets can be saved to a file of their
 * own, and a list bound to such a file reads it again when ESerialize loads the list. The lookup
 * tests cover name ranges, grid rows, dotted paths and copying between lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/JVariableArray.h"
#include "QuorTestUtil.h"
#include "platform/Archive.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

JVariable Var(int type, const std::string& value, const std::string& name) {
  return JVariable(type, value, name, "");
}

// a (number), b (text), c (number, hidden), tb (table group with two rows).
JVariableArray SampleList() {
  JVariableArray list;
  JVariable a = Var(0, "1", "a");
  JVariable b = Var(1, "x", "b");
  JVariable c = Var(0, "3", "c");
  c.m_nCust = 1;
  JVariable tb = Var(2, "", "tb");
  tb.m_nStat = 1;
  // The text carries its own address: row, column, then the content of the cell.
  tb.SetValue("0,0,r0c0");
  tb.SetValue("0,1,r0c1");
  tb.SetValue("1,0,r1c0");
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Add(tb);
  return list;
}

TEST(VariableSets, SaveApplyAndReplaceSets) {
  JVariableArray list = SampleList();
  list.AddDefaultValueByName("First");
  ASSERT_EQ(list.m_sets.GetSize(), 1);
  const RowCell& row = list.m_sets[0];
  // One cell for the name and one for each of the four variables.
  ASSERT_EQ(row.GetSize(), 5);
  EXPECT_EQ(row[0].m_sText, "First");
  EXPECT_EQ(row[1].m_sText, "1");
  EXPECT_EQ(row[2].m_sText, "x");
  // The hidden c is saved as a marker instead of its value 3, so applying the set later leaves
  // whatever c holds then.
  EXPECT_EQ(row[3].m_sText, "{null}");
  // The table is packed into one cell with its own separators, a tab or newline after two carriage
  // returns, unlike the plain ones of GetGroupValue.
  EXPECT_EQ(row[4].m_sText, "r0c0\r\r\tr0c1\r\r\nr1c0");

  list.ElementAt(0).SetValue("10");
  list.ElementAt(1).SetValue("y");
  list.ElementAt(2).SetValue("30");
  list.ElementAt(3).SetGroupValue("changed", "0,0");
  list.SetDefaultValueByName("First");
  EXPECT_EQ(list.GetValue("a"), "1");
  EXPECT_EQ(list.GetValue("b"), "x");
  EXPECT_EQ(list.GetValue("c"), "30");  // "{null}" leaves it
  EXPECT_EQ(list.GetValue("tb,0,0"), "r0c0");

  // A name differing only in case replaces the set.
  list.ElementAt(0).SetValue("2");
  list.AddDefaultValueByName("FIRST");
  ASSERT_EQ(list.m_sets.GetSize(), 1);
  EXPECT_EQ(list.m_sets[0][1].m_sText, "2");
  list.AddDefaultValueByName("Second");
  std::vector<std::string> names;
  list.GetDefaultValue(names, 2, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "Second"}));

  list.DelDefaultValueByName("FIRST");
  list.GetDefaultValue(names, 2, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"Second"}));
}

TEST(VariableSets, ShortRowsChangeOnlyTheFirstVariables) {
  // The row holds a name and a single value, so only a has a cell to read from and b must keep its
  // x.
  JVariableArray list = SampleList();
  RowCell row;
  for (const char* text : {"s", "7"}) {
    sCellText cell(text);
    row.Add(cell);
  }
  list.m_sets.Add(row);
  // An integer selects the set by its row in m_sets. Indexes outside the table are ignored.
  list.SetDefaultValueByName(0);
  EXPECT_EQ(list.GetValue("a"), "7");
  EXPECT_EQ(list.GetValue("b"), "x");
  list.SetDefaultValueByName(5);   // no such row
  list.SetDefaultValueByName(-1);
  EXPECT_EQ(list.GetValue("a"), "7");
}

TEST(VariableSets, DefaultFileHoldsTheSetTable) {
  plat::UiRecorder ui;
  // Routes messages into the recorder. The recorder is declared first so that it is destroyed last
  // and outlives the scope that points to it.
  plat::ScopedUiHost scope(&ui);
  const std::string path = quortest::FreshDir("sets") + "/defaults.tbl";
  JVariableArray list = SampleList();
  list.AddDefaultValueByName("One");
  list.AddDefaultValueByName("Two");
  ASSERT_EQ(list.SaveDefaultFile(path), 1);

  JVariableArray other = SampleList();
  ASSERT_EQ(other.LoadDefaultFile(path), 1);
  EXPECT_TRUE(other.m_sets == list.m_sets);
  EXPECT_TRUE(ui.messages.empty());

  quortest::WriteFile(path + ".bad", "not a table");
  EXPECT_EQ(other.LoadDefaultFile(path + ".bad"), 0);
  EXPECT_EQ(other.LoadDefaultFile(path + ".missing"), 0);
  EXPECT_EQ(other.SaveDefaultFile(""), 0);
  // Failed loads must not touch the sets already there: the two read from the good file remain.
  EXPECT_EQ(other.m_sets.GetSize(), 2);
  bool told = false;
  // The message has to name the file that could not be read, so the user knows which one is meant.
  for (const auto& m : ui.messages) told = told || m.text.find(path + ".bad") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_FALSE(ui.diagnostics.empty());
}

TEST(VariableSets, BoundDefaultFileIsReadWithTheList) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  const std::string path = quortest::FreshDir("bound") + "/defaults.tbl";
  JVariableArray list = SampleList();
  list.AddDefaultValueByName("FromFile");
  ASSERT_EQ(list.SaveDefaultFile(path), 1);
  // The file keeps FromFile while the list goes on with InRecord, so the name found after loading
  // tells which source was used.
  list.DelDefaultValueByName("FromFile");
  list.AddDefaultValueByName("InRecord");
  list.m_bDefaultFile = 1;
  list.m_sDefaultFile = path;

  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    ASSERT_EQ(list.ESerialize(ar, 0), 1);
    // The archive is closed and gone before the bytes are copied, so the record is complete.
    ar.Close();
  }
  const std::string bytes = file.ToString();
  // Both loads read the same bytes, and the only difference between them is whether the defaults
  // file still exists.
  auto load = [&bytes](JVariableArray& into) {
    plat::CMemFile in(bytes.data(), bytes.size());
    plat::CArchive ar(&in, plat::CArchive::load);
    return into.ESerialize(ar, 0);
  };
  JVariableArray back;
  ASSERT_EQ(load(back), 1);
  std::vector<std::string> names;
  back.GetDefaultValue(names, 2, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"FromFile"}));

  // Without the file the record's own sets stay and the reader is told.
  std::filesystem::remove(path);
  JVariableArray without;
  ASSERT_EQ(load(without), 1);
  without.GetDefaultValue(names, 2, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"InRecord"}));
  EXPECT_FALSE(ui.diagnostics.empty());
}

TEST(VariableSets, ChoiceListsCutToTheEntries) {
  JVariableArray choices;
  std::vector<std::string> three = {"1", "2", "3"};
  choices.SetDefaultValue(three, 0, 2);
  ASSERT_EQ(choices.GetSize(), 3);
  for (const JVariable& v : choices) {
    EXPECT_EQ(v.m_nType, 0);
    EXPECT_EQ(v.m_nStat, 2);
  }
  std::vector<std::string> two = {"a", "b"};
  // The shorter list cuts the third entry. The type argument counts only for new variables, so the
  // old ones stay numbers and "a" reads as 0.
  choices.SetDefaultValue(two, 1, 0);
  EXPECT_EQ(choices.GetSize(), 2);
  EXPECT_EQ(choices[0].GetValue(), "0");  // existing numbers keep their type
}

TEST(VariableLookups, NamesRangesAndRows) {
  JVariableArray list;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    JVariable v = Var(0, "1", name);
    list.Add(v);
  }
  list.ElementAt(0).m_nMemory = 5;
  list.ElementAt(1).m_nMemory = 5;
  struct Case {
    std::vector<std::string> names;
    std::vector<int> expected;
  } cases[] = {
      {{"a,3"}, {0, 1, 2}},     {{"d,9"}, {3, 4}},       {{"a,c"}, {0, 1, 2}}, {{"d,b"}, {1, 2, 3}},
      {{"c,zz"}, {0, 1, 2}},    {{"zz", "e"}, {4}},      {{"e", "a"}, {4, 0}}, {{"b,0"}, {0, 1}},  // "0" is no count: a second name, not found
  };
  // One entry with a comma is a range: "a,3" is a name and a count, cut at the end of the list,
  // and "a,c" runs between two names in either order. If the second name is unknown the range
  // starts at index 0. Entries without a comma are looked up singly and skipped if missing.
  for (const Case& c : cases) {
    CIntArray found = list.FindVariableByName(c.names, 0);
    EXPECT_EQ(std::vector<int>(found.begin(), found.end()), c.expected) << c.names[0];
  }
  // Flag 1 returns the matches in list order, flag 0 in the order of the names asked for.
  CIntArray inOrder = list.FindVariableByName({"e", "a"}, 1);
  EXPECT_EQ(std::vector<int>(inOrder.begin(), inOrder.end()), (std::vector<int>{0, 4}));
  JVariableArray picked = list.GetVariableByName({"e", "a"}, 0);
  ASSERT_EQ(picked.GetSize(), 2);
  EXPECT_EQ(picked[0].m_sName, "e");

  // Memory variables take no row. With a and b marked, row 0 is c at index 2, row 2 is e, and row
  // 3 does not exist.
  EXPECT_EQ(list.FindPosByRow(0), 2);
  EXPECT_EQ(list.FindPosByRow(2), 4);
  EXPECT_EQ(list.FindPosByRow(3), -1);
  EXPECT_EQ(list.FindVariableByName("A"), -1);
  EXPECT_EQ(list.GetVariable(9).m_sName, "");
  list.ElementAt(3).m_nID = 7;
  ASSERT_NE(list.GetVariableByID(7), nullptr);
  EXPECT_EQ(list.GetVariableByID(7)->m_sName, "d");
  // The comparison allows a small difference, so 2.000001 is found as 2.
  list.ElementAt(3).m_dValue = 2.000001;
  EXPECT_EQ(list.FindVariableByValue("2", 0), 3);
}

TEST(VariableLookups, DottedPathsThroughCustomGroups) {
  JVariableArray list;
  JVariable g = Var(2, "", "g");
  g.m_nStat = 2;
  JVariable x = Var(0, "4", "x");
  g.GetVarArrayPtr()->Add(x);
  list.Add(g);
  JVariable* found = list.AnalysisByName("g.x");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetValue(), "4");
  EXPECT_EQ(list.AnalysisByName("g.y"), nullptr);
  // Since x is a number and has no members, a path leading further down ends in null.
  EXPECT_EQ(list.AnalysisByName("g.x.z"), nullptr);
}

TEST(VariableLookups, CopyVisibleKeepsHiddenValues) {
  JVariableArray mine;
  JVariable a = Var(0, "1", "a");
  JVariable hidden = Var(0, "2", "h");
  hidden.m_nCust = 1;
  mine.Add(a);
  mine.Add(hidden);
  // The copy has the same hidden h, so the new value 20 tests whether hidden values are held back.
  JVariableArray theirs = mine;
  theirs.ElementAt(0).SetValue("10");
  theirs.ElementAt(1).SetValue("20");
  JVariable extra = Var(1, "e", "extra");
  theirs.Add(extra);
  theirs.m_sListText = "t";
  // Visible values, variables missing here and the list text are taken over, while h keeps its own
  // 2.
  mine.CopyVisible(theirs);
  EXPECT_EQ(mine.GetValue("a"), "10");
  EXPECT_EQ(mine.GetValue("h"), "2");
  EXPECT_EQ(mine.GetValue("extra"), "e");
  EXPECT_EQ(mine.m_sListText, "t");
}

}  // namespace
