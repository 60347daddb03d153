/*
 * Tests the small command language of JVariableArray, where a path such as "tb,2,1" or "w,memory"
 * names a variable, then a cell, a member or a keyword. GetValue reads through such paths and
 * SetValue writes through them, returning the list index of the variable or -1. The last argument
 * of SetValue decides whether missing variables are added. Most tests start from the list built by
 * Sample, and the commands in one test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/JVariableArray.h"

namespace {

// w (number 2.5), s (text), tb (text table 3 x 2), g (custom group: x = 1, t = "hi").
JVariableArray Sample() {
  JVariableArray list;
  JVariable w(0, "2.5", "w", "宽");
  w.m_sUnit = "m";
  JVariable s(1, "abc", "s", "");
  JVariable tb(2, "", "tb", "");
  tb.m_nStat = 1;
  // Fills the cells row by row with a to f: row 2, column 0 is 'a' + 4, which is e.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c)
      tb.GetVarArrayPtr()->m_sets.InsertItem(r, c, sCellText(std::string(1, static_cast<char>('a' + 2 * r + c))));
  JVariable g(2, "", "g", "");
  g.m_nStat = 2;
  JVariable x(0, "1", "x", "");
  JVariable t(1, "hi", "t", "");
  g.GetVarArrayPtr()->Add(x);
  g.GetVarArrayPtr()->Add(t);
  list.Add(w);
  list.Add(s);
  list.Add(tb);
  list.Add(g);
  return list;
}

TEST(VariableCommands, Queries) {
  JVariableArray list = Sample();
  // Makes row 1 four columns long while the others keep two, so a count for row 1 can differ from
  // one for row 0.
  list.ElementAt(2).GetVarArrayPtr()->m_sets.InsertItem(1, 3, sCellText("wide"));
  struct Case {
    const char* query;
    const char* result;
  } cases[] = {
      {"w", "2.5"},        {"W", ""},          {"missing", ""},    {"tb,count", "3"},
      {"tb,COUNT,1", "4"}, {"tb,count,0", "3"}, {"tb,2,0", "e"},    {"tb,1,3", "wide"},
      {"tb,-4,-1", "a"},   {"tb,x", "a"},      {"g,count", "2"},   {"g,1,0", "hi"},
      {"g,5,0", "1,hi"},   {"g,x", "1,hi"},    {"s,1,1", "abc"},   {"w,count", "2.5"},
  };
  // Variable names are case-sensitive but keywords are not. Negative or unreadable cell indexes of
  // a table fall back to the first cell, a custom group answers a bad index with all its members,
  // and plain variables ignore what follows the name.
  for (const Case& c : cases) EXPECT_EQ(list.GetValue(c.query), c.result) << c.query;

  JVariableArray empty;
  JVariable bare(2, "", "tb", "");
  bare.m_nStat = 0;
  bare.GetVarArrayPtr();
  empty.Add(bare);
  EXPECT_EQ(empty.GetValue("tb,count"), "0");
}

TEST(VariableCommands, CommandsOnExistingVariables) {
  JVariableArray list = Sample();
  // The result is the position in the list, so 0 here means that w was found and not that the call
  // failed.
  EXPECT_EQ(list.SetValue("w", "3.5", 0), 0);
  EXPECT_EQ(list.GetValue("w"), "3.5");
  EXPECT_EQ(list.SetValue("w,memory", "4", 0), 0);
  EXPECT_EQ(list[0].m_nMemory, 5);
  EXPECT_EQ(list.GetValue("w"), "4");
  list.SetValue("w,INPUT", "4", 0);
  EXPECT_EQ(list[0].m_nMemory, 0);
  list.SetValue("w,mem", "4", 0);
  EXPECT_EQ(list[0].m_nMemory, 5);

  EXPECT_EQ(list.SetValue("tb,2,1", "xyz", 0), 2);
  EXPECT_EQ(list.GetValue("tb,2,1"), "xyz");
  // Writing to row 5 extends the three-row table to six rows. The write to row -1 further down
  // adds none, as the count of 6 shows.
  EXPECT_EQ(list.SetValue("tb,5,3", "grown", 0), 2);
  EXPECT_EQ(list.GetValue("tb,5,3"), "grown");
  EXPECT_EQ(list.SetValue("tb,-1,0", "neg", 0), 2);
  EXPECT_EQ(list.GetValue("tb,count"), "6");

  // This sets the choices a cell offers, not its text, split at "=||=". An empty row index means
  // every row of that column, and likewise an empty column index addresses the row.
  list.SetValue("tb,default,,1", "a=||=b", 0);
  for (int r = 0; r < 6; ++r) {
    sCellText cell;
    ASSERT_TRUE(list[2].m_pVarArray->m_sets.GetItem(r, 1, cell)) << r;
    EXPECT_EQ(cell.m_aOption, (std::vector<std::string>{"a", "b"})) << r;
  }
  list.SetValue("tb,default,0,", "p=||=q=||=r", 0);
  sCellText cell;
  ASSERT_TRUE(list[2].m_pVarArray->m_sets.GetItem(0, 0, cell));
  EXPECT_EQ(cell.m_aOption.size(), 3u);
  list.SetValue("tb,default,4,0", "only", 0);
  ASSERT_TRUE(list[2].m_pVarArray->m_sets.GetItem(4, 0, cell));
  EXPECT_EQ(cell.m_aOption, (std::vector<std::string>{"only"}));

  list.SetValue("tb,name", "标题", 0);
  EXPECT_EQ(list[2].m_sValue, "标题");
  list.SetValue("tb,null", "", 0);
  EXPECT_EQ(list.GetValue("tb,count"), "0");

  // The index returned is that of the group g, not of its member x.
  EXPECT_EQ(list.SetValue("g,x", "5", 0), 3);
  EXPECT_EQ(list.GetValue("g,0,0"), "5");
  list.SetValue("g,y,memory", "6", 0);  // members are added even without adding here
  ASSERT_EQ(list[3].m_pVarArray->GetSize(), 3);
  EXPECT_EQ(list[3].m_pVarArray->ElementAt(2).m_nMemory, 5);
  EXPECT_EQ(list.GetValue("g"), "5,hi,6");
  // The text is split at commas and dealt out to the members in order. Two pieces reach x and t,
  // so y keeps its 6.
  list.SetValue("g", "7,bye", 0);
  EXPECT_EQ(list.GetValue("g"), "7,bye,6");

  EXPECT_EQ(list.SetValue("s,DEL", "", 0), 1);
  EXPECT_EQ(list.FindVariableByName("s"), -1);
  EXPECT_EQ(list.SetValue("S", "1", 0), -1);
}

TEST(VariableCommands, AddingMissingVariables) {
  struct Case {
    const char* path;
    const char* value;
    int type, stat, memory;
  } cases[] = {
      {"n", "12", 0, -1, 0},        {"t", "12.0", 1, -1, 0}, {"p", "1,2,3", 1, 1, 0},
      {"d,del", "4", 0, -1, 0},     {"m,memory", "x", 1, -1, 5}, {"e", "", 1, -1, 0},
      {"neg", "-3.5", 0, -1, 0},
  };
  // The type follows from the text: 12 and -3.5 become numbers, 12.0 becomes text and so keeps its
  // last digit, and 1,2,3 becomes a point. Even a del command adds the variable if the name is
  // missing.
  for (const Case& c : cases) {
    JVariableArray list;
    // Without the add flag the name stays missing, so the next call starts from an empty list and
    // gets index 0.
    EXPECT_EQ(list.SetValue(c.path, c.value, 0), -1);
    ASSERT_EQ(list.SetValue(c.path, c.value, 1), 0) << c.path;
    EXPECT_EQ(list[0].m_nType, c.type) << c.path;
    EXPECT_EQ(list[0].m_nStat, c.stat) << c.path;
    EXPECT_EQ(list[0].m_nMemory, c.memory) << c.path;
    EXPECT_EQ(list[0].GetValue(), c.value) << c.path;
  }
}

TEST(VariableCommands, MergingVariablesAndLists) {
  JVariableArray list = Sample();
  // Type, text and number disagree on purpose. The target keeps its own type, prompt and unit and
  // takes over both values, and as a number it shows 42, not 99.
  JVariable source(1, "99", "w", "other prompt");
  source.m_dValue = 42;
  source.m_nStat = 3;
  EXPECT_EQ(list.SetValue("w", source, 0), 0);
  EXPECT_EQ(list[0].m_nType, 0);
  EXPECT_EQ(list[0].m_sInfo, "宽");
  EXPECT_EQ(list[0].m_sUnit, "m");
  EXPECT_EQ(list.GetValue("w"), "42");
  EXPECT_EQ(list[0].m_sValue, "99");

  JVariable newTable(2, "", "tb", "");
  newTable.m_nStat = 1;
  newTable.SetGroupValue("z", "0,0");
  list.SetValue("tb", newTable, 0);
  // A table is replaced as a whole: its three rows give way to the single one of the source.
  EXPECT_EQ(list.GetValue("tb,count"), "1");
  EXPECT_EQ(list.GetValue("tb,0,0"), "z");

  JVariable group(2, "", "g", "");
  group.m_nStat = 2;
  JVariable gx(0, "8", "x", "");
  JVariable gz(0, "9", "z", "");
  group.GetVarArrayPtr()->Add(gx);
  group.GetVarArrayPtr()->Add(gz);
  // A custom group is merged by member name instead, so x changes and t, which the source lacks,
  // stays.
  list.SetValue("g", group, 0);
  EXPECT_EQ(list.GetValue("g"), "8,hi");  // z is not added without adding
  list.SetValue("g", group, 1);
  EXPECT_EQ(list.GetValue("g"), "8,hi,9");

  JVariableArray more;
  JVariable extra(1, "new", "extra", "");
  more.Add(extra);
  more.Add(source);
  list.SetValue(more, 0);
  EXPECT_EQ(list.FindVariableByName("extra"), -1);
  list.SetValue(more, 1);
  EXPECT_EQ(list.GetValue("extra"), "new");

  JVariable lone;  // a group that never had a sub-list
  lone.m_sName = "lone";
  lone.m_nType = 2;
  lone.m_nStat = 1;
  JVariableArray withLone;
  withLone.Add(lone);
  // The target has no sub-list to take the table, so the call reports -1 and must not create one.
  EXPECT_EQ(withLone.SetValue("lone", newTable, 0), -1);
  EXPECT_EQ(withLone[0].m_pVarArray, nullptr);
}

}  // namespace
