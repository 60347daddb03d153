/*
 * Checks how variables become Lua assignment lines and how such lines are read back. Num and Kind
 * build variables straight from field values, and Var2Scr turns one variable into a line or a
 * whole list into a vector of lines. The chunk tests join those lines, run them in a fresh Lua
 * state through RunChunk and compare the resulting globals with the source values. AnalyseScr2Var
 * covers the way back, from a line to name, kind and value. Tests that expect rejected names
 * install a UiRecorder first, because the rejections are counted through its diagnostics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <lua.hpp>
#include <string>
#include <vector>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

// Builds a number variable by setting the fields directly, so no text parsing touches the value.
// The stat decides how many decimals Var2Scr writes: 0 rounds to a whole number, 1 to 3 give at
// most that many decimals, and -1 gives as many digits as the value needs.
JVariable Num(const std::string& name, int stat, double value) {
  JVariable v;
  v.m_sName = name;
  v.m_nType = 0;
  v.m_nStat = stat;
  v.m_dValue = value;
  return v;
}

// Builds the variables that carry text, or a sub-list added later by the caller. The meaning of
// stat depends on the type: for type 1, stat 1 writes a point and stat 0 a quoted text. For type
// 4, cust 0 writes the variable's own dotted name, while 1, 2 and 3 write the stored text.
JVariable Kind(const std::string& name, int type, int stat, int cust, const std::string& text) {
  JVariable v;
  v.m_sName = name;
  v.m_nType = type;
  v.m_nStat = stat;
  v.m_nCust = cust;
  v.m_sValue = text;
  return v;
}

// Halves round upward, not away from zero: 2.5 gives 3 but -2.5 gives -2. Trailing zeros are
// dropped, so 2 with three decimals stays 2. NaN and the infinities have no Lua literal and come
// out as divisions by zero, whatever the stat.
TEST(VariableLuaLines, OneLinePerKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Type 5 writes a line just when its stat is 1; the same variable with stat 0 gives an empty
  // string. Its 0.6 is rounded to 1.
  JVariable caption = Num("c", 1, 0.6);
  caption.m_nType = 5;
  JVariable captionOff = caption;
  captionOff.m_nStat = 0;
  struct Case {
    JVariable var;
    // With 0 the value is replaced by a placeholder that fits the kind: 5 becomes 0.0 for stat -1,
    // 0 for stat 0, and a point loses its arguments.
    int withValue;
    const char* prefix;
    // Compared character by character, so the differences between kinds count too: a text without
    // a prefix ends without a semicolon, while the same kind under a prefix has two spaces before
    // the equals sign and a closing semicolon.
    const char* line;
  } cases[] = {
      {Num("n", 0, 2.6), 1, "", "n = 3;"},
      {Num("n", 0, -2.5), 1, "", "n = -2;"},
      {Num("n", 0, 2.5), 1, "", "n = 3;"},
      {Num("w", 2, 3.14159), 1, "", "w = 3.14;"},
      {Num("x", 3, 1.23456), 1, "", "x = 1.235;"},
      {Num("x", 3, 2), 1, "", "x = 2;"},
      {Num("d", -1, 0.1), 1, "", "d = 0.1;"},
      {Num("d", -1, 1e-7), 1, "", "d = 1e-07;"},
      {Num("d", -1, 0.1 + 0.2), 1, "", "d = 0.30000000000000004;"},
      {Num("d", -1, -1234.5), 1, "", "d = -1234.5;"},
      {Num("ok", -2, 1), 1, "", "ok = 1;"},
      {Num("d", -1, nan), 1, "", "d = 0/0;"},
      {Num("d", 4, inf), 1, "", "d = 1/0;"},
      {Num("n", 0, -inf), 1, "", "n = -1/0;"},
      {Num("x", -1, 5), 0, "", "x = 0.0;"},
      {Num("x", 0, 5), 0, "", "x = 0;"},
      {Num("x", -2, 1), 0, "", "x = true;"},
      {Num("x", 1, 1.26), 1, "g.h", "g.h.x = 1.3;"},
      {Kind("s", 1, 0, 0, "a\"b\\c"), 1, "", "s = \"a\\\"b\\\\c\""},
      {Kind("s", 1, 0, 0, "50%% of %s"), 1, "", "s = \"50%% of %s\""},
      {Kind("s", 1, 0, 0, "two\r\nlines"), 1, "", "s = \"two\\r\\nlines\""},
      {Kind("s", 1, 2, 0, "rich"), 0, "", "s = \"\";"},
      {Kind("t", 1, 0, 0, "hi\""), 1, "g", "g.t  = \"hi\\\"\";"},
      {Kind("p", 1, 1, 0, "1,2,3"), 1, "", "p = point(1,2,3);"},
      {Kind("p", 1, 1, 0, "1.5, x"), 1, "", "p = point(1.5,0,0);"},
      {Kind("p", 1, 1, 0, "1,2,3"), 0, "", "p = point();"},
      {Kind("p", 1, 1, 0, "1,2,3"), 1, "g", "g.p = point(1,2,3);"},
      {Kind("s", 1, 0, 0, "{NiL}"), 1, "", ""},
      {caption, 1, "", "c = 1;"},
      {caption, 0, "", "c = true;"},
      {captionOff, 1, "", ""},
      {Kind("f", 4, 0, 0, "/data/a.dwg"), 1, "", "f = \"f\""},
      {Kind("f", 4, 0, 0, "/data/a.dwg"), 1, "g", "g.f  = \"g.f\""},
      {Kind("f", 4, 0, 2, "C:\\dir\\a.txt"), 1, "", "f = \"C:\\\\dir\\\\a.txt\""},
      {Kind("f", 4, 0, 3, "C:\\a"), 1, "g", "g.f  = \"C:\\\\a\""},
      {Kind("f", 4, 0, 1, "x"), 0, "", "f = \"\""},
      {Kind("tb", 2, 1, 0, ""), 1, "", ""},
      {Kind("tb", 3, 0, 0, ""), 1, "", ""},
      {Kind("r", 6, 0, 0, "x"), 1, "", ""},
      {Kind("", 1, 0, 0, "x"), 1, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.var.Var2Scr(c.withValue, c.prefix), c.line) << c.var.m_sName << " " << c.prefix;
}

// A name has to be a Lua identifier and no reserved word, since it is written into the line
// unquoted. A refused name yields an empty line plus one diagnostic.
TEST(VariableLuaLines, InvalidNamesAreLeftOutAndReported) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  for (const char* name : {"1x", "end", "a-b", "a b", "x=1; os.exit() --", "名字", "nil"})
    EXPECT_EQ(Num(name, -1, 1).Var2Scr(1, ""), "") << name;
  // The prefix is checked part by part: a reserved word or an empty part between two dots refuses
  // the line even though x itself is valid.
  EXPECT_EQ(Num("x", -1, 1).Var2Scr(1, "g.end"), "");
  EXPECT_EQ(Num("x", -1, 1).Var2Scr(1, "g..h"), "");
  // Seven refused names and two refused prefixes, one report each.
  EXPECT_EQ(ui.diagnostics.size(), 9u);
  // Reserved words match as whole words and with their case, so "ends" and "Nil" pass.
  for (const char* name : {"_x", "x1", "X_9", "ends", "Nil"}) EXPECT_NE(Num(name, -1, 1).Var2Scr(1, ""), "") << name;
}

// The list outlives the local variables it is filled from, so it has to hold its own copies. For
// the same reason g receives its two members before it is added.
JVariableArray WorkedExample() {
  JVariableArray list;
  JVariable n = Num("n", 0, 2.6), w = Num("w", 2, 3.14159), d = Num("d", -1, 0.1), ok = Num("ok", -2, 1);
  JVariable s = Kind("s", 1, 0, 0, "a\"b\\c"), p = Kind("p", 1, 1, 0, "1,2,3");
  JVariable g = Kind("g", 2, 2, 0, "");
  JVariable gx = Num("x", -1, 1.5), gt = Kind("t", 1, 0, 0, "hi");
  g.GetVarArrayPtr()->Add(gx);
  g.GetVarArrayPtr()->Add(gt);
  JVariable tb = Kind("tb", 2, 1, 0, ""), f = Kind("f", 4, 0, 0, "");
  for (JVariable* v : {&n, &w, &d, &ok, &s, &p, &g, &tb, &f}) list.Add(*v);
  return list;
}

// Nine variables give eleven lines, because g expands into a table constructor and one line per
// member. The constructor has to come first, as Lua cannot assign g.x while g is nil. The table tb
// gets a line here, although Var2Scr on such a variable alone returns an empty string.
TEST(VariableLuaLines, ListLinesOfTheWorkedExample) {
  JVariableArray list = WorkedExample();
  std::vector<std::string> lines;
  list.Var2Scr(lines, 1, "");
  const std::vector<std::string> expected = {
      "n = 3;", "w = 3.14;", "d = 0.1;", "ok = 1;", "s = \"a\\\"b\\\\c\"", "p = point(1,2,3);",
      "g = {}", "g.x = 1.5;", "g.t  = \"hi\";", "tb = \"tb\";", "f = \"f\""};
  EXPECT_EQ(lines, expected);
}

TEST(VariableLuaLines, NestedGroupsEmptyNamesAndNilValues) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  JVariable c = Num("c", 0, 1);
  JVariable tb = Kind("tb", 2, 0, 0, "");
  JVariable b = Kind("b", 2, 2, 0, "");
  b.GetVarArrayPtr()->Add(c);
  b.GetVarArrayPtr()->Add(tb);
  JVariable a = Kind("a", 2, 2, 0, "");
  a.GetVarArrayPtr()->Add(b);
  JVariable emptyGroup = Kind("e", 2, 2, 0, "");
  // Called for its effect: it creates the sub-list, so the group has an empty list instead of
  // none.
  emptyGroup.GetVarArrayPtr();
  JVariable unnamed = Num("", 0, 1);
  JVariable nil = Kind("z", 1, 0, 0, "{nil}");
  JVariable badGroup = Kind("bad name", 2, 2, 0, "");
  badGroup.GetVarArrayPtr()->Add(c);
  JVariable badNumber = Num("local", 0, 1);
  JVariableArray list;
  for (JVariable* v : {&a, &emptyGroup, &unnamed, &nil, &badGroup, &badNumber}) list.Add(*v);
  // The entry already present must survive, which shows that Var2Scr appends to the vector.
  std::vector<std::string> lines = {"kept"};
  list.Var2Scr(lines, 0, "");
  // The prefix grows with each level, giving a.b.c, while the table tb is written without it. The
  // member c keeps its value 1 although the call passes 0. The five entries after a add just one
  // empty line between them.
  const std::vector<std::string> expected = {"kept", "a = {}", "a.b = {}", "a.b.c = 1;", "tb = \"tb\";", ""};
  EXPECT_EQ(lines, expected);
  // Two names cannot be written in Lua here, "bad name" and "local". The missing name and the nil
  // text are no errors.
  EXPECT_EQ(ui.diagnostics.size(), 2u);
}

// Runs the chunk in a state with only the base library (no os, io or package), after
// defining point(); returns the error text or "".
std::string RunChunk(lua_State* L, const std::string& chunk) {
  luaL_requiref(L, "_G", luaopen_base, 1);
  // luaL_requiref leaves the module on the stack.
  lua_pop(L, 1);
  if (luaL_dostring(L, "function point(x, y, z) return {x, y, z} end") != LUA_OK) return "setup";
  // Loading and running are separate steps, and either one leaves its error on top of the stack.
  // The text is copied before the pop, since Lua may free the string afterwards.
  if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
    std::string err = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return err;
  }
  return std::string();
}

// Evaluates an expression such as g.t, so members of a table can be read as well as globals.
std::string GlobalString(lua_State* L, const char* expr) {
  std::string code = std::string("return ") + expr;
  if (luaL_dostring(L, code.c_str()) != LUA_OK) return "<error>";
  // The length is needed because a Lua string may hold zero bytes; building from the pointer alone
  // would cut the text at the first one.
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  std::string out = s ? std::string(s, len) : "<nil>";
  lua_pop(L, 1);
  return out;
}

// Each text must come back byte for byte from the Lua state. Text that left its quotes would run
// as code and show up as an error, since os does not exist in this state and error() raises.
TEST(VariableLuaChunk, HostileTextsStayData) {
  const std::string hostile[] = {
      "\"; os.execute(\"x\") --",
      "\" .. os.exit() .. \"",
      "]] os.exit() --[[",
      "line\nbreak\"; error('injected') --",
      "back\\\"; error('x') --\\",
      "%s%n%d",
      std::string("nul\0inside", 10),
      "\x1b[31m\x7f\t",
      "中文\"值",
  };
  for (const std::string& value : hostile) {
    SCOPED_TRACE(value);
    JVariableArray list;
    JVariable s = Kind("s", 1, 0, 0, value);
    // Cust 1 here and cust 2 below make the file variables write their text; with 0 they would
    // write their name and the value would not be tested.
    JVariable f = Kind("f", 4, 0, 1, value);
    JVariable g = Kind("g", 2, 2, 0, "");
    JVariable t = Kind("t", 1, 0, 0, value);
    JVariable ft = Kind("ft", 4, 0, 2, value);
    JVariable p = Kind("p", 1, 1, 0, value);
    g.GetVarArrayPtr()->Add(t);
    g.GetVarArrayPtr()->Add(ft);
    for (JVariable* v : {&s, &f, &g, &p}) list.Add(*v);
    std::vector<std::string> lines;
    list.Var2Scr(lines, 1, "");
    // One line each for s, f and p, and three for g with its two members.
    ASSERT_EQ(lines.size(), 6u);
    std::string chunk;
    for (const std::string& line : lines) chunk += line + "\n";

    lua_State* L = luaL_newstate();
    // A failed EXPECT lets the loop body go on, so lua_close still runs.
    EXPECT_EQ(RunChunk(L, chunk), "") << chunk;
    EXPECT_EQ(GlobalString(L, "s"), value);
    EXPECT_EQ(GlobalString(L, "f"), value);
    EXPECT_EQ(GlobalString(L, "g.t"), value);
    EXPECT_EQ(GlobalString(L, "g.ft"), value);
    lua_close(L);
  }
}

TEST(VariableLuaChunk, NumbersReadBackExactly) {
  // Covers exponent form, a sum that needs 17 digits, a huge negative number and the smallest
  // positive double.
  const double values[] = {1e-7, 0.1 + 0.2, -1e300, 123456789.123456789, 5e-324, 2.5};
  for (double v : values) {
    JVariableArray list;
    JVariable d = Num("d", -1, v);
    list.Add(d);
    std::vector<std::string> lines;
    list.Var2Scr(lines, 1, "");
    lua_State* L = luaL_newstate();
    ASSERT_EQ(RunChunk(L, lines[0]), "") << lines[0];
    lua_getglobal(L, "d");
    // Exact equality on purpose: a tolerance would hide a digit lost in the written text.
    EXPECT_EQ(lua_tonumber(L, -1), v) << lines[0];
    lua_close(L);
  }
  JVariableArray special;
  JVariable a = Num("a", -1, std::numeric_limits<double>::quiet_NaN());
  JVariable b = Num("b", 0, -std::numeric_limits<double>::infinity());
  special.Add(a);
  special.Add(b);
  std::vector<std::string> lines;
  special.Var2Scr(lines, 1, "");
  lua_State* L = luaL_newstate();
  ASSERT_EQ(RunChunk(L, lines[0] + "\n" + lines[1]), "");
  lua_getglobal(L, "a");
  // NaN is unequal to itself, so a plain comparison could not pass.
  EXPECT_TRUE(std::isnan(lua_tonumber(L, -1)));
  lua_getglobal(L, "b");
  EXPECT_EQ(lua_tonumber(L, -1), -std::numeric_limits<double>::infinity());
  lua_close(L);
}

// A number line ending in a semicolon is read with stat -1, and a whole number without one with
// stat 0. Text that is no number reads as 0. Quoted text keeps its backslashes as written, so
// escapes are not undone, and it leaves the stat alone.
TEST(VariableLuaRead, AssignmentLines) {
  struct Case {
    const char* line;
    int result, type, stat;
    const char* name;
    const char* text;
    double number;
  } cases[] = {
      {"x = 5;", 1, 0, -1, "x", "", 5},
      {"x = 5", 1, 0, 0, "x", "", 5},
      {"  --y\t= -12 ", 1, 0, 0, "y", "", -12},
      {"z = abc", 1, 0, -1, "z", "", 0},
      {"w = 2.5e3;", 1, 0, -1, "w", "", 2500},
      {"s = \"a\\\"b\";", 1, 1, 7, "s", "a\\\"b", 0},
      {"s = \"中文\"", 1, 1, 7, "s", "中文", 0},
      {"p = point(1,2,3);", 1, 1, 1, "p", "1,2,3", 0},
      {"no equals sign", 0, 9, 7, "old", "", 0},
      {"x =", 0, 9, 7, "old", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    JVariable v;
    // Start values no successful line produces, so the two failing cases prove that name, type and
    // stat stay untouched.
    v.m_sName = "old";
    v.m_nType = 9;
    v.m_nStat = 7;
    EXPECT_EQ(v.AnalyseScr2Var(c.line), c.result);
    EXPECT_EQ(v.m_nType, c.type);
    EXPECT_EQ(v.m_nStat, c.stat);
    EXPECT_EQ(v.m_sName, c.name);
    EXPECT_EQ(v.m_sValue, c.text);
    EXPECT_DOUBLE_EQ(v.m_dValue, c.number);
  }
}

TEST(VariableLuaRead, ListTakesLinesAndKeepsExistingKinds) {
  JVariableArray list;
  JVariable t = Kind("t", 1, 0, 0, "before");
  list.Add(t);
  // The result says whether some line was taken, not how many: three of the four are used here and
  // it is still 1. The existing t stays a text and receives "5", while n and p are added behind
  // it.
  EXPECT_EQ(list.AnalyseScr2Var({"t = 5", "n = 7", "junk", "p = point(1,2,3);"}), 1);
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0].m_nType, 1);
  EXPECT_EQ(list.GetValue("t"), "5");
  EXPECT_EQ(list.GetValue("n"), "7");
  EXPECT_EQ(list[2].m_nStat, 1);
  EXPECT_EQ(list.AnalyseScr2Var({"nothing here", ""}), 0);

  // Lines written for simple variables read back to the same values.
  JVariableArray source;
  // The text has no quote or backslash, because the reader would keep the escapes.
  JVariable a = Num("a", 0, 4), b = Num("b", -1, 0.25), c = Kind("c", 1, 0, 0, "text");
  for (JVariable* v : {&a, &b, &c}) source.Add(*v);
  std::vector<std::string> lines;
  source.Var2Scr(lines, 1, "");
  JVariableArray back;
  back.AnalyseScr2Var(lines);
  ASSERT_EQ(back.GetSize(), 3);
  // Values are compared, not stats: a is written as "a = 4;" and the semicolon gives it stat -1 on
  // reading.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i].GetValue(), source[i].GetValue()) << i;
}

}  // namespace
