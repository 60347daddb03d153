// The Lua global functions, driven in a plain state with the global table registered
// and a hand-set run state (script, collector).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <lua.hpp>

#include "../../engine/src/luaglobals/LuaGlobals.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorView/JsonVar.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

using ::testing::EndsWith;

// A run window that records what the globals do to it.
class FakeScriptWnd : public IScriptVarWnd {
 public:
  // The type passed here is what ScriptWndType reports, so this one class plays both the run frame
  // and the editor frame. The autoname test relies on that difference.
  explicit FakeScriptWnd(int type) : m_type(type) {}
  int ScriptWndType() const override { return m_type; }
  // Takes a copy of the list as it stands at the call, so a test can look at what the window was
  // given even if the script changes later. The counter tells "not called" apart from "called with
  // an equal list".
  void SetVarArray(const JVariableArray& vars) override { m_vars = vars; ++m_sets; }
  void RefreshVariables(int row) override { m_rows.push_back(row); }
  void SetAutoName(const std::string& name) override { m_autoName = name; }
  bool HasWindow() const override { return m_open; }
  // Closing just clears the flag. The fake lives on the test's stack, so its fields can still be
  // read after the globals have closed it.
  void DestroyWindow() override { m_open = false; }

  int m_type;
  bool m_open = true;
  int m_sets = 0;
  JVariableArray m_vars;
  std::vector<int> m_rows;
  std::string m_autoName;
};

// Every test gets its own Lua state, script and collector, but the run state behind rs is shared
// by the whole process. SetUp and TearDown therefore both put it back, and the pointers set in it
// refer to members of this fixture.
class LuaGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    // The standard libraries have to be opened before the globals are registered. Names such as
    // print and utf8 exist in both, and the later entry wins; in the other order the tests would
    // drive Lua's own print.
    luaL_openlibs(L);
    lua_pushglobaltable(L);
    // With 0 upvalues, luaL_setfuncs writes the functions into the table on top of the stack,
    // which is the global table, and leaves that table there. The pop that follows removes it.
    luaL_setfuncs(L, QuorLuaGlobals(), 0);
    lua_pop(L, 1);
    dir = quortest::FreshDir("luaglobals");
    rs = RunningScript();
    rs->Reset();
    rs->m_sText.clear();
    rs->m_nAbort = 0;
    rs->m_bGameOver = 0;
    script.m_sFilePath = dir + "/main.qcf";
    // Both pointers start at the same script, which stands for a run that is not inside a called
    // script. Tests that need a called script point m_pCurScript at another object and leave
    // m_pScript alone.
    rs->m_pScript = &script;
    rs->m_pCurScript = &script;
    rs->m_pOut = &out;
    // Relative names given to include, addpath, absPath and queryQcf are resolved against the
    // folder of this path. Tests clear it to see what happens without one.
    rs->m_sCurPath = script.m_sFilePath;
  }
  void TearDown() override {
    lua_close(L);
    rs->Reset();
    rs->m_sText.clear();
    rs->m_nAbort = 0;
    rs->m_bGameOver = 0;
    // The allowMultiExe test changes this flag, which is reached through FrameGlobeInfo() and not
    // through rs, so it gets its own line here.
    FrameGlobeInfo()->m_bBuildScript = 0;
  }

  // Runs a chunk; "" when it ran, else the error text.
  std::string Run(const std::string& code) {
    // Syntax errors and runtime errors both fail this comparison. The chunk is passed as a C
    // string and would end at a zero byte, which is why binary texts are set as Lua globals and
    // referred to by name.
    if (luaL_dostring(L, code.c_str()) == LUA_OK) return std::string();
    // lua_tostring gives null when the error value is neither a string nor a number. The
    // substitute text keeps such a failure from looking like the empty string that means success.
    std::string err = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no text)";
    lua_pop(L, 1);
    return err;
  }
  // The value of a Lua expression as a byte string (tostring of non-strings).
  std::string Eval(const std::string& expr) {
    // An assignment keeps the first value and turns "no value" into nil. Tests that care how many
    // values a function returns therefore wrap the call in select('#', ...) or a table.
    EXPECT_EQ(Run("__r = " + expr), "");
    lua_getglobal(L, "__r");
    size_t len = 0;
    // luaL_tolstring pushes the text on top of the original value, so two entries are popped
    // below. The text is copied with its length first, since UTF-16 results contain zero bytes and
    // the pointer is not to be used after the pop.
    const char* s = luaL_tolstring(L, -1, &len);
    std::string v(s, len);
    lua_pop(L, 2);
    return v;
  }

  lua_State* L = nullptr;
  std::string dir;
  CRunningScript* rs = nullptr;
  JScript script;
  CRunJScriptOut out;
};

// Taking v by value lets callers pass a temporary and still hands Add a named object.
void AddVar(JVariableArray& list, JVariable v) { list.Add(v); }

// Writes each unit low byte first, whatever the byte order of the machine: U+4E2D becomes 2D 4E,
// and "A" becomes 41 00.
std::string U16Bytes(const std::u16string& u) {
  std::string b;
  for (char16_t c : u) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  return b;
}

TEST_F(LuaGlobalsTest, EveryGlobalIsRegisteredInItsOrder) {
  const std::vector<std::string> names = {
      "print", "printerr", "outputimage", "joutputreturn", "JCalculate", "JOutNumber", "jcall",
      "queryQcf", "JSetResult", "JGetResult", "JAddWatch", "JCallFunction", "JSetVar", "JSetVarDef",
      "autoname", "jmessage", "addpath", "allowMultiExe", "include", "gdSpeed", "gsSpeed", "gameover",
      "returnOK", "cancel", "absPath", "guid", "run", "utf8", "readTable", "writeTable", "mkdir", "a2u",
      "u2a", "u2u8", "u82u", "a2u8", "u82a", "getfilesizew", "getallfilewc", "getallfilews"};
  const luaL_Reg* reg = QuorLuaGlobals();
  size_t n = 0;
  for (; reg[n].name; ++n) {
    // Checked before names[n] is read, so an extra registered function ends the test instead of
    // reading past the vector. Missing ones are caught by the count after the loop.
    ASSERT_LT(n, names.size());
    EXPECT_EQ(names[n], reg[n].name);
    EXPECT_NE(reg[n].func, nullptr);
    lua_getglobal(L, reg[n].name);
    // Compares with what the global table really holds, so a name left with another library's
    // function would fail here.
    EXPECT_EQ(lua_tocfunction(L, -1), reg[n].func) << reg[n].name;
    lua_pop(L, 1);
  }
  EXPECT_EQ(n, names.size());
}

TEST_F(LuaGlobalsTest, PrintJoinsValuesAndStartsLines) {
  // The adjacent C++ literals join into one chunk. The first print gives "1a", the second starts a
  // new line with "bniltrue", printerr appends "c2.5" to that same line, and the last print starts
  // another with "T".
  EXPECT_EQ(Run("print(1, 'a') print('b', nil, true) printerr('c', 2.5)"
                "print(setmetatable({}, {__tostring = function() return 'T' end}))"),
            "");
  EXPECT_EQ(rs->m_sText, "1a\nbniltruec2.5\nT");
  // The first line of a run gets no leading line feed; printerr alone adds none.
  rs->m_sText.clear();
  EXPECT_EQ(Run("printerr('x') printerr('y')"), "");
  EXPECT_EQ(rs->m_sText, "xy");
  // A __tostring that returns no text is an error, not a crash.
  EXPECT_NE(Run("print(setmetatable({}, {__tostring = function() return {} end}))"), "");
}

TEST_F(LuaGlobalsTest, SpeedLookUps) {
  JVariable len(0, "12.5", "len", "长度");
  std::vector<std::string> defaults = {"1", "2", "3"};
  len.SetDefaultValue(defaults);
  script.m_variables.Add(len);

  // A variable with m_nStat 2 and a member list: the first number of a lookup picks the member, so
  // 1 gives "second" and 2, past the end, gives an empty text.
  JVariable grp(2, "", "grp", "members");
  grp.m_nStat = 2;
  JVariableArray members;
  AddVar(members, JVariable(0, "7", "m0", ""));
  AddVar(members, JVariable(1, "second", "m1", ""));
  grp.SetVarArray(members);
  script.m_variables.Add(grp);

  JVariable tab(2, "", "tab", "table");
  tab.m_nStat = 1;
  JVariableArray tabList;
  sCellText cell;
  cell.m_sText = "c01";
  // The empty option in the middle must survive joining. With "=||=" between options the expected
  // text is "a=||==||=b", two separators with nothing between them.
  cell.m_aOption = {"a", "", "b"};
  tabList.m_sets.InsertItem(0, 1, cell);
  tab.SetVarArray(tabList);
  script.m_variables.Add(tab);

  JVariable empty(2, "", "nodetail", "");
  script.m_variables.Add(empty);
  // The lambda is called on the spot to build a filled cell inside the argument list. This cell,
  // inserted at (2, 1), is found by gsSpeed('DefaultValue', 0, 1), whereas the one inserted at (0,
  // 1) in tab's list is found at (0, 1): the DefaultValue row is shifted by two.
  script.m_variables.m_sets.InsertItem(2, 1, [] {
    sCellText c;
    c.m_sText = "set0-var0";
    return c;
  }());

  // The value text is read back from the script, so the cases below do not depend on how a number
  // variable spells its value.
  const std::string lenValue = script.m_variables.GetAt(0).GetValue();
  // With an empty name the first number picks the variable and the second the field: 0 its name, 1
  // its value, 2 the text given last to the constructor. With the name of a plain variable the
  // first number picks a default value, so 1 gives "2" from {1, 2, 3}, while -1 and 5 are out of
  // range and fall back to the current value.
  struct Case {
    const char* call;
    std::string expected;
  } cases[] = {
      {"gsSpeed('', 0, 0)", "len"},
      {"gsSpeed('', 0, 1)", lenValue},
      {"gsSpeed('', 0, 2)", "长度"},
      {"gsSpeed('', 0, 3)", ""},
      {"gsSpeed('', 9, 0)", ""},
      {"gsSpeed('len', 1, 0)", "2"},
      {"gsSpeed('len', -1, 0)", lenValue},
      {"gsSpeed('len', 5, 0)", lenValue},
      {"gsSpeed('grp', 1, 0)", "second"},
      {"gsSpeed('grp', 2, 0)", ""},
      {"gsSpeed('tab', 0, 1)", "c01"},
      {"gsSpeed('tab,Default', 0, 1)", "a=||==||=b"},
      {"gsSpeed('tab', -4, 1)", "c01"},
      {"gsSpeed('nodetail', 0, 0)", ""},
      {"gsSpeed('DefaultValue', 0, 1)", "set0-var0"},
      {"gsSpeed('DefaultValue', math.maxinteger, 1)", ""},
      {"gsSpeed('missing', 0, 0)", ""},
      {"gdSpeed('len', 2, 0) == 3", "true"},
      {"gdSpeed('len', -1, 0)", "12.5"},
      {"gdSpeed('missing', 0, 0) == 0", "true"},
      {"gdSpeed('grp', 0, 0) == 7", "true"},
      {"math.type(gdSpeed('grp', 1, 0))", "float"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.call), c.expected) << c.call;

  EXPECT_NE(Run("gdSpeed({})").find("'lua_gdSpeed' needs one 'string' as argument 1"), std::string::npos);
  // Without a running script there is no variable list to search, and the lookup answers an empty
  // text instead of failing.
  rs->m_pCurScript = nullptr;
  EXPECT_EQ(Eval("gsSpeed('', 0, 0)"), "");
}

TEST_F(LuaGlobalsTest, AllowMultiExeSetsTheRunActiveFlag) {
  struct Case {
    const char* call;
    int expected;
  } cases[] = {{"allowMultiExe(1)", 1}, {"allowMultiExe()", 0}, {"allowMultiExe('3')", 1},
               {"allowMultiExe(0)", 0}, {"allowMultiExe(2)", 1}, {"allowMultiExe(-1)", 0}};
  // Expected flags alternate between 1 and 0, so every call after the first has to change the flag
  // to pass; a call that did nothing would be noticed. Positive numbers give 1, also as text,
  // while zero, negative and absent arguments give 0.
  for (const Case& c : cases) {
    ASSERT_EQ(Run(c.call), "");
    EXPECT_EQ(FrameGlobeInfo()->m_bBuildScript, c.expected) << c.call;
  }
}

TEST_F(LuaGlobalsTest, MkdirReportsCreatedExistingAndFailed) {
  const std::string nested = dir + "/a/b/c";
  // Neither a nor a/b exists yet, so a single call has to create the whole chain.
  EXPECT_EQ(Eval("mkdir('" + nested + "')"), "1");
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(Eval("mkdir('" + nested + "')"), "0");
  // A plain file in the way is a failure, both as the target and as a parent, unlike an existing
  // folder, which answers 0.
  quortest::WriteFile(dir + "/file", "x");
  EXPECT_EQ(Eval("mkdir('" + dir + "/file')"), "-1");
  EXPECT_EQ(Eval("mkdir('" + dir + "/file/sub')"), "-1");
  EXPECT_NE(Run("mkdir()").find("'lua_AutoName' needs one 'string' as argument 1"), std::string::npos);
}

TEST_F(LuaGlobalsTest, CodePageConversions) {
  const std::string chinese = "中文A";
  const std::string utf16 = U16Bytes(u"中文A");
  // Pushed with explicit lengths, because the UTF-16 form holds a zero byte in "A" and could not
  // be written into the chunk text.
  lua_pushlstring(L, chinese.data(), chinese.size());
  lua_setglobal(L, "cn");
  lua_pushlstring(L, utf16.data(), utf16.size());
  lua_setglobal(L, "w");

  EXPECT_EQ(Eval("a2u('')"), "");
  // The "a" functions are expected to give the same bytes as the "u8" ones here, so the narrow
  // text is treated as UTF-8 on both routes.
  EXPECT_EQ(Eval("a2u(cn)"), utf16);
  EXPECT_EQ(Eval("u82u(cn)"), utf16);
  EXPECT_EQ(Eval("u2a(w)"), chinese);
  EXPECT_EQ(Eval("u2u8(w)"), chinese);
  EXPECT_EQ(Eval("a2u8(cn)"), chinese);
  EXPECT_EQ(Eval("u82a(cn)"), chinese);
  // The text is the last argument.
  EXPECT_EQ(Eval("a2u(1, 'x', cn)"), utf16);
  // A UTF-16 text ends at its first zero unit; an odd last byte is no unit.
  EXPECT_EQ(Eval("u2a(w .. '\\0\\0' .. w)"), chinese);
  // The added 'B' makes seven bytes: three whole units and one left over, which is dropped.
  EXPECT_EQ(Eval("u2a(w .. 'B')"), chinese);
  // Invalid UTF-8 comes out as U+FFFD, never as raw bytes.
  EXPECT_EQ(Eval("a2u8('a\\255b')"), "a\xEF\xBF\xBD" "b");
  // utf8 is called as a function here; the registered global has taken the place of Lua's library
  // table of that name.
  EXPECT_EQ(Eval("utf8(cn)"), chinese);
}

// Stored tables keep text names: number keys by the text of their integer part, text
// keys as they are; writeTable gives every named entry back under its text, so a list
// comes back as t["1"], t["2"]. Values that are neither numbers, texts nor tables are 0.
TEST_F(LuaGlobalsTest, ReadAndWriteTableKeepTextKeys) {
  EXPECT_THAT(Run("readTable(42, 'notatable')"), EndsWith("'readTable' needs one 'table' as argument 1"));
  ASSERT_EQ(Run("readTable({10, 20.5, 'x'}, 'arr')"
                "readTable({1, 2, x = 3, [1.5] = 'h', [-2.7] = 'm'}, 'mixed')"
                "readTable({a = {1, {b = true, c = false, f = print}}}, 'nested')"
                "readTable({[true] = 'yes', [false] = 'no'}, 'odd')"
                "readTable({}, 'empty')"),
            "");
  // Five tables were stored; the refused call with 42 left no entry behind.
  ASSERT_EQ(out.m_jsonVars.GetSize(), 5);

  struct Stored {
    const char* table;
    std::vector<std::string> names;
    std::vector<int> kinds;
  };
  const Stored stored[] = {
      {"arr", {"1", "2", "3"}, {JsonVar::kArrayElement, JsonVar::kArrayElement, JsonVar::kArrayElement}},
      // 1.5 and 1 share the name "1"; -2.7 is "-2"; text keys come after number keys.
      {"mixed",
       {"-2", "1", "1", "2", "x"},
       {JsonVar::kArrayElement, JsonVar::kArrayElement, JsonVar::kArrayElement, JsonVar::kArrayElement,
        JsonVar::kObjectMember}},
      {"odd", {"", ""}, {JsonVar::kUnset, JsonVar::kUnset}},
  };
  for (const Stored& st : stored) {
    const JsonVar& t = out.m_jsonVars.GetAt(out.m_jsonVars.FindVariableByName(st.table));
    // The loop below goes through this pointer, so a missing child list has to stop the test here.
    ASSERT_TRUE(t.m_pChildren) << st.table;
    // Names and kinds are collected first and compared as whole lists, so a difference in count,
    // order or text shows up in one message.
    std::vector<std::string> names;
    std::vector<int> kinds;
    for (int i = 0; i < t.m_pChildren->GetSize(); ++i) {
      names.push_back(t.m_pChildren->GetAt(i).m_sName);
      kinds.push_back(t.m_pChildren->GetAt(i).m_nKeyKind);
    }
    EXPECT_EQ(names, st.names) << st.table;
    EXPECT_EQ(kinds, st.kinds) << st.table;
  }

  // Text keys only: nothing under the integer 1.
  EXPECT_EQ(Eval("(function() local t = writeTable('arr') "
                 "return type(t[1]) .. ' ' .. t['1'] .. ' ' .. t['2'] .. ' ' .. t['3'] .. ' ' .. #t end)()"),
            "nil 10 20.5 x 0");
  // The three entries are 'm', 2 and 3, which Lua concatenates to "m23".
  EXPECT_EQ(Eval("writeTable('mixed')['-2'] .. writeTable('mixed')['2'] .. writeTable('mixed').x"), "m23");
  EXPECT_EQ(Eval("writeTable('nested').a['1']"), "1");
  // Booleans, functions and the like are stored as 0.
  EXPECT_EQ(Eval("(function() local i = writeTable('nested').a['2'] return i.b .. i.c .. i.f end)()"), "000");
  // Entries without a name come back under their positions (in Lua's order).
  EXPECT_EQ(Eval("(function() local t = writeTable('odd') local v = {t[1], t[2]} table.sort(v) "
                 "return table.concat(v, ',') end)()"),
            "no,yes");

  // An empty table comes back as no value; so does an unknown name.
  EXPECT_EQ(Eval("select('#', writeTable('empty'))"), "0");
  EXPECT_EQ(Eval("select('#', writeTable('nothing'))"), "0");

  // Storing under a used name replaces the entry.
  ASSERT_EQ(Run("readTable({7}, 'arr')"), "");
  EXPECT_EQ(out.m_jsonVars.GetSize(), 5);
  // The old list had three entries and the new one has one, so "2" must be gone: the stored table
  // is replaced, not merged.
  EXPECT_EQ(Eval("writeTable('arr')['1'] .. tostring(writeTable('arr')['2'])"), "7nil");
}

TEST_F(LuaGlobalsTest, ReadTableRefusesCyclesAndNeedsACollector) {
  // A table that holds itself is refused instead of recursing without end; the same
  // table twice side by side is fine.
  EXPECT_NE(Run("local t = {} t.self = t readTable(t, 'cycle')").find("contains itself"), std::string::npos);
  // The cycle check therefore cannot simply refuse a table it has met before; what counts is
  // whether the table contains itself.
  EXPECT_EQ(Run("local s = {1} readTable({s, s}, 'twice')"), "");
  // Without a collector nothing is stored.
  rs->m_pOut = nullptr;
  EXPECT_EQ(Run("readTable({1}, 'gone')"), "");
  EXPECT_EQ(Eval("select('#', writeTable('t'))"), "0");
}

TEST_F(LuaGlobalsTest, CancelAndGameOverAbortTheCallingState) {
  // Cancelling raises a Lua error with kAbortText, which Run catches like any other. EndsWith
  // allows for a position in front of the text.
  EXPECT_THAT(Run("cancel() print('not reached')"), EndsWith(kAbortText));
  EXPECT_EQ(rs->m_nAbort.load(), 1);
  EXPECT_EQ(rs->m_sText, "");

  // Cleared so that the later check shows gameover setting the flag itself and not what cancel
  // left.
  rs->m_nAbort = 0;
  FakeScriptWnd wnd(IScriptVarWnd::kRunFrame);
  // The globals find the run window by the name in m_sRunWnd, so the fake has to be entered under
  // that same name.
  STDGlobeInfo()->WndSetAt("luaglobals-run", "", &wnd);
  rs->m_sRunWnd = "luaglobals-run";
  // A script's pcall can catch the abort as an ordinary error; select(2, ...) picks its message.
  // The abort flag stays set all the same, which the next line checks.
  EXPECT_THAT(Eval("select(2, pcall(gameover))"), EndsWith(kAbortText));
  EXPECT_EQ(rs->m_nAbort.load(), 1);
  EXPECT_EQ(rs->m_bGameOver, 1);
  EXPECT_FALSE(wnd.m_open);
  // The registry was given the address of a local object, so the key is removed before that object
  // goes out of scope.
  STDGlobeInfo()->WndRemoveKey("luaglobals-run", "");
}

TEST_F(LuaGlobalsTest, FileSizeAndUtf16Files) {
  // Standard output is captured because a path that cannot be measured should give -1 without
  // printing anything.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Eval("getfilesizew('" + dir + "/missing.txt')"), "-1");
  EXPECT_EQ(Eval("getfilesizew('" + dir + "')"), "-1");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // Read line by line, "ab/c" and its line feed are cut to "ab", then "中e" follows whole, giving
  // "ab中e". Since something was cut, no end marker is added. Read as a whole file, nothing is cut.
  const std::string withSlash = U16Bytes(u"ab/c\n中e");
  quortest::WriteFile(dir + "/w1.txt", withSlash);
  const std::string plain = U16Bytes(u"xy\r\n文z");
  quortest::WriteFile(dir + "/w2.txt", plain + "!");  // odd byte at the end
  // The size counts bytes, not units: six units make 12 bytes, and the odd one makes 13.
  EXPECT_EQ(Eval("getfilesizew('" + dir + "/w2.txt')"), std::to_string(plain.size() + 1));

  // The whole file, then "/" as the end marker.
  EXPECT_EQ(Eval("getallfilewc('" + dir + "/w1.txt')"), withSlash + U16Bytes(u"/"));
  EXPECT_EQ(Eval("getallfilewc('" + dir + "/w2.txt')"), plain + U16Bytes(u"/"));
  // Line by line up to the first "/"; the marker only when nothing was cut.
  EXPECT_EQ(Eval("getallfilews('" + dir + "/w1.txt')"), U16Bytes(u"ab中e"));
  // With no "/" in the file the line ends stay as they are, including the carriage return.
  EXPECT_EQ(Eval("getallfilews('" + dir + "/w2.txt')"), plain + U16Bytes(u"/"));
  // A line longer than 1023 units is read in pieces, each cut on its own.
  const std::u16string longLine = std::u16string(1050, u'a') + u"/tail" + u"\nnext";
  // The first piece is 1023 units of "a" and has nothing to cut. The second holds the other 27 and
  // "/tail" with its line feed, and is cut to those 27. "next" follows, so the result is 1050
  // times "a" and then "next".
  quortest::WriteFile(dir + "/w3.txt", U16Bytes(longLine));
  EXPECT_EQ(Eval("getallfilews('" + dir + "/w3.txt')"), U16Bytes(std::u16string(1050, u'a') + u"next"));
  // A zero unit ends the text.
  quortest::WriteFile(dir + "/w4.txt", U16Bytes(std::u16string(u"ab") + u'\0' + u"cd"));
  // No end marker follows here either, unlike the other whole-file reads.
  EXPECT_EQ(Eval("getallfilewc('" + dir + "/w4.txt')"), U16Bytes(u"ab"));

  // An unreadable file gives an empty text while an empty file gives the marker, so a script can
  // tell the two apart.
  EXPECT_EQ(Eval("getallfilewc('" + dir + "/missing.txt')"), "");
  EXPECT_EQ(Eval("getallfilews('" + dir + "/missing.txt')"), "");
  // An empty file has nothing to cut: just the marker.
  quortest::WriteFile(dir + "/empty.txt", "");
  EXPECT_EQ(Eval("getallfilews('" + dir + "/empty.txt')"), U16Bytes(u"/"));
}

TEST_F(LuaGlobalsTest, JSetVarChangesTheRunningScript) {
  // The order matters: title is row 0 and n is row 1, and the refresh below is expected to name
  // row 1.
  AddVar(script.m_variables, JVariable(1, "old", "title", ""));
  AddVar(script.m_variables, JVariable(0, "1", "n", ""));
  FakeScriptWnd wnd(IScriptVarWnd::kEditorFrame);
  STDGlobeInfo()->WndSetAt("luaglobals-edit", "", &wnd);
  rs->m_sRunWnd = "luaglobals-edit";

  ASSERT_EQ(Run("JSetVar('title', 'new')"), "");
  EXPECT_EQ(script.m_variables.GetAt(0).GetValue(), "new");
  EXPECT_EQ(wnd.m_sets, 0) << "no refresh asked";

  // The third argument asks for the refresh. The window then gets the whole list and the one
  // changed row.
  ASSERT_EQ(Run("JSetVar('n', 42, 1)"), "");
  EXPECT_EQ(script.m_variables.GetAt(1).m_dValue, 42.0);
  EXPECT_EQ(wnd.m_sets, 1);
  EXPECT_EQ(wnd.m_rows, std::vector<int>{1});
  // The list handed over already holds 42, so the variable has to be changed before the window is
  // updated.
  EXPECT_EQ(wnd.m_vars.GetAt(1).m_dValue, 42.0);

  // A called script's variables never reach the run window.
  JScript called;
  AddVar(called.m_variables, JVariable(0, "0", "n", ""));
  // m_pCurScript now differs from m_pScript. The call still asks for a refresh, but just the
  // called script's own variable changes.
  rs->m_pCurScript = &called;
  ASSERT_EQ(Run("JSetVar('n', 5, 1)"), "");
  EXPECT_EQ(called.m_variables.GetAt(0).m_dValue, 5.0);
  EXPECT_EQ(script.m_variables.GetAt(1).m_dValue, 42.0);
  EXPECT_EQ(wnd.m_sets, 1);

  EXPECT_NE(Run("JSetVar({}, 1)").find("'JSetVar' needs one 'string' as argument 1"), std::string::npos);
  STDGlobeInfo()->WndRemoveKey("luaglobals-edit", "");
}

TEST_F(LuaGlobalsTest, AutonameNamesOnlyTheRunFrameOfTheActiveScript) {
  FakeScriptWnd frame(IScriptVarWnd::kRunFrame);
  FakeScriptWnd editor(IScriptVarWnd::kEditorFrame);
  STDGlobeInfo()->WndSetAt("luaglobals-frame", "", &frame);
  STDGlobeInfo()->WndSetAt("luaglobals-editor", "", &editor);
  // Autoname needs two things at once: a run window of the run frame type, and the current script
  // being the active one. Here the type is wrong, next the script is wrong, and the third call
  // meets both.
  rs->m_sRunWnd = "luaglobals-editor";
  ASSERT_EQ(Run("autoname('A-1')"), "");
  EXPECT_EQ(editor.m_autoName, "");
  rs->m_sRunWnd = "luaglobals-frame";
  JScript called;
  rs->m_pCurScript = &called;
  ASSERT_EQ(Run("autoname('A-2')"), "");
  EXPECT_EQ(frame.m_autoName, "");
  rs->m_pCurScript = &script;
  ASSERT_EQ(Run("autoname('A-3')"), "");
  EXPECT_EQ(frame.m_autoName, "A-3");
  STDGlobeInfo()->WndRemoveKey("luaglobals-frame", "");
  STDGlobeInfo()->WndRemoveKey("luaglobals-editor", "");
}

TEST_F(LuaGlobalsTest, ReturnOKStoresTheReturnCode) {
  // The code is cut to an integer, so 3.9 becomes 3; numbers given as text are accepted too.
  ASSERT_EQ(Run("returnOK(3.9)"), "");
  EXPECT_EQ(out.m_nReturn, 3);
  ASSERT_EQ(Run("returnOK('-2')"), "");
  EXPECT_EQ(out.m_nReturn, -2);
  EXPECT_THAT(Run("returnOK('x')"), EndsWith("'Lua_Return' needs one 'number' as argument 1"));
  // The refused call left the previous code in place.
  EXPECT_EQ(out.m_nReturn, -2);
}

TEST_F(LuaGlobalsTest, SearchPathsNeverGainTheCurrentFolder) {
  // The escapes pass through C++ and then Lua, so the second entry is ".\m\?.lua" with single
  // backslashes. Relative entries are placed under the script's folder, the empty entry and the
  // bare "." are dropped, and the absolute one stays. "./?.lua" and "?.lua" give the same result,
  // and both are kept.
  ASSERT_EQ(Run("package.path = '/sys/?.lua' addpath('path', './?.lua;.\\\\m\\\\?.lua;?.lua;;/abs/?.lua;.')"), "");
  EXPECT_EQ(Eval("package.path"), "/sys/?.lua;" + dir + "/?.lua;" + dir + "/m/?.lua;" + dir + "/?.lua;/abs/?.lua");

  // Without a script path relative entries have nothing to stand on and are dropped.
  rs->m_sCurPath.clear();
  // The leading ";" in the expected text comes from appending to an empty search path.
  ASSERT_EQ(Run("package.cpath = '' addpath('cpath', './?.so;/lib/?.so')"), "");
  EXPECT_EQ(Eval("package.cpath"), ";/lib/?.so");
}

TEST_F(LuaGlobalsTest, IncludeLoadsBesideTheScriptAndReportsFailure) {
  // The helper counts its own runs, which shows that a single include executes the file once.
  quortest::WriteFile(dir + "/lib/helper.lua", "helper_loaded = (helper_loaded or 0) + 1\n");
  quortest::WriteFile(dir + "/lib/broken.lua", "this is not lua\n");
  EXPECT_EQ(Eval("include('lib/helper.lua')"), "true");
  EXPECT_EQ(Eval("helper_loaded"), "1");
  // Including a file also adds that file's folder to the search path, so it can load its
  // neighbours.
  EXPECT_NE(Eval("package.path").find(";" + dir + "/lib/?.lua"), std::string::npos);

  // A failed include returns false and a message instead of raising an error. A file that exists
  // but does not compile is reported the same way.
  EXPECT_EQ(Eval("select('#', include('lib/missing.lua'))"), "2");
  EXPECT_EQ(Eval("select(1, include('lib/missing.lua'))"), "false");
  EXPECT_NE(Eval("select(2, include('lib/missing.lua'))").find("missing"), std::string::npos);
  EXPECT_NE(Eval("select(2, include('lib/broken.lua'))").find("broken"), std::string::npos);

  rs->m_sCurPath.clear();
  EXPECT_EQ(Eval("select(1, include('helper.lua'))"), "false");
}

TEST_F(LuaGlobalsTest, MessageBoxGoesThroughTheUiHook) {
  // Declared before the scope object and so destroyed after it, which keeps the recorder alive for
  // as long as it is the UI host.
  plat::UiRecorder rec;
  // The prepared answer 6 is what jmessage must return to the script.
  rec.messageAnswers = {6};
  plat::ScopedUiHost scope(&rec);
  EXPECT_EQ(Eval("jmessage('继续?', 4)"), "6");
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, "继续?");
  EXPECT_EQ(rec.messages[0].style, 4u);
  EXPECT_THAT(Run("jmessage('x', 'y')"), EndsWith("'JOutNumber' needs one 'number' as argument 2"));
}

TEST_F(LuaGlobalsTest, SmallValueGlobals) {
  EXPECT_EQ(Eval("JOutNumber(2.5)"), "2.5");
  // JOutNumber returns its number and also leaves it where QuorLuaCalcResult can read it from C++.
  EXPECT_EQ(QuorLuaCalcResult(), 2.5);
  // An empty second argument means the running script's folder; otherwise the folder of the given
  // file is the base, so '/other/s.qcf' leads to '/other/x.txt'.
  EXPECT_EQ(Eval("absPath('sub/x.txt', '')"), dir + "/sub/x.txt");
  EXPECT_EQ(Eval("absPath('x.txt', '/other/s.qcf')"), "/other/x.txt");
  EXPECT_EQ(Eval("#guid()"), "36");
  EXPECT_NE(Eval("guid()"), Eval("guid()"));

  BillRecord watch;
  rs->m_pWatchBill = &watch;
  ASSERT_EQ(Run("JAddWatch('a + 1', '3')"), "");
  EXPECT_EQ(watch.GetValueByName("a + 1", 1, "?"), "3");

  AddVar(script.m_variables, JVariable(0, "1", "n", ""));
  // The text is split at "=|=" and replaces the default list, here with three values.
  ASSERT_EQ(Run("JSetVarDef('n', '1=|=2=|=5')"), "");
  std::vector<std::string> defaults;
  script.m_variables.GetAt(0).GetDefaultValue(defaults);
  EXPECT_EQ(defaults, (std::vector<std::string>{"1", "2", "5"}));
}

TEST_F(LuaGlobalsTest, QueryQcfAnswersOnlyForRealScripts) {
  script.m_sGUID = "GUID-OF-MAIN";
  // An empty file name asks the running script itself. The keyword is accepted in lower case here
  // and in upper case below; one that is not known gives an empty text.
  EXPECT_EQ(Eval("queryQcf('', 'guid')"), "GUID-OF-MAIN");
  EXPECT_EQ(Eval("queryQcf('', 'name')"), "");
  EXPECT_EQ(Eval("queryQcf('missing.qcf', 'GUID')"), "");
  quortest::WriteFile(dir + "/junk.qcf", "not a script");
  // Installed before the junk file is queried, so a message box shown while loading it goes to the
  // recorder.
  plat::UiRecorder rec;
  plat::ScopedUiHost scope(&rec);
  EXPECT_EQ(Eval("queryQcf('junk.qcf', 'GUID')"), "");

  JScript other;
  other.m_sGUID = "GUID-OF-OTHER";
  ASSERT_EQ(other.SaveFile(dir + "/other.qcf", 0), 1);
  EXPECT_EQ(Eval("queryQcf('other.qcf', 'GUID')"), "GUID-OF-OTHER");
  // Taken after the first query has loaded the file. The second query spells the same file as an
  // absolute path and must not add an entry.
  const int cached = rs->m_scripts.GetSize();
  EXPECT_EQ(Eval("queryQcf('" + dir + "/other.qcf', 'GUID')"), "GUID-OF-OTHER");
  EXPECT_EQ(rs->m_scripts.GetSize(), cached) << "read once, then taken from the run's cache";
}

TEST_F(LuaGlobalsTest, ScriptLuaX2S) {
  const std::string lua = std::string(QUOR_TEST_SOURCE_DIR) + "/../data/Support/Lua/script.lua";
  // The cases need the functions this script defines, so a load failure stops the test and shows
  // Lua's message.
  ASSERT_EQ(luaL_dofile(L, lua.c_str()), LUA_OK) << lua_tostring(L, -1);
  // Table keys come out in a fixed order, positions first, then other numbers, then names,
  // although Lua's own traversal order is unspecified. Floats drop a trailing ".0" but keep the
  // digits they need, and a table inside itself is written as {...}.
  struct Case {
    const char* expr;
    const char* text;
  } cases[] = {
      {"X2S(0.1)", "0.1"},
      {"X2S(3.0)", "3"},
      {"X2S(-7)", "-7"},
      {"X2S(1/3)", "0.3333333333333333"},
      {"X2S(1e300)", "1e+300"},
      {"X2S('text 1')", "text 1"},
      {"X2S(true)", "true"},
      {"X2S(nil)", "nil"},
      {"X2S({})", "{}"},
      {"X2S({1, 'a', x = true, [2.5] = {y = 'b'}})", "{1, \"a\", [2.5] = {y = \"b\"}, x = true}"},
      {"(function() local t = {1} t.me = t return X2S(t) end)()", "{1, me = {...}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expr), c.text) << c.expr;
}

// point() is what the variable lines of point variables call, and what generated code
// copies base points with.
TEST_F(LuaGlobalsTest, ScriptLuaPoint) {
  const std::string lua = std::string(QUOR_TEST_SOURCE_DIR) + "/../data/Support/Lua/script.lua";
  ASSERT_EQ(luaL_dofile(L, lua.c_str()), LUA_OK) << lua_tostring(L, -1);
  // Coordinates left out become 0, and points can be built from numbers, a comma-separated text,
  // or a table with names or positions. Passing a point makes a copy: setting b.x to 9 leaves a at
  // 1,2,3. Equality compares coordinates, since the two points are separate tables.
  struct Case {
    const char* expr;
    const char* text;
  } cases[] = {
      {"X2S(point())", "0,0,0"},
      {"X2S(point(1, 2.5, -3))", "1,2.5,-3"},
      {"X2S(point(4, 5))", "4,5,0"},
      {"X2S(point('7, 8,9'))", "7,8,9"},
      {"X2S(point({x = 1, z = 2}))", "1,0,2"},
      {"X2S(point({3, 2, 1}))", "3,2,1"},
      {"(function() local a = point(1, 2, 3) local b = point(a) b.x = 9 return X2S(a) .. ' ' .. X2S(b) end)()",
       "1,2,3 9,2,3"},
      {"tostring(point(1, 2, 3) == point(1, 2, 3)) .. tostring(ispoint(point())) .. tostring(ispoint({}))",
       "truetruefalse"},
      {"point(1, 2, 3).y + point('1,2,3').z", "5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expr), c.text) << c.expr;
  EXPECT_THAT(Run("point('a,b')"), ::testing::HasSubstr("point: x is not a number: a"));
}

TEST_F(LuaGlobalsTest, OutputImageReportsTheNewLastId) {
  // This entity takes id 0 beforehand, so the image added by the script gets id 1 and the call
  // returns "1,0", the new last id followed by the one before.
  out.m_db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  const std::string line = JLine(JPoint3d(1, 2, 3), JPoint3d(4, 5, 6), "0").GetDataToString();
  lua_pushlstring(L, line.data(), line.size());
  lua_setglobal(L, "lineText");
  EXPECT_EQ(Eval("table.concat({outputimage(lineText)}, ',')"), "1,0");
  EXPECT_EQ(out.m_db.m_ImageArray.GetSize(), 2);
  // A text that makes no entity gives no values.
  EXPECT_EQ(Eval("select('#', outputimage('NOTHING=|=1'))"), "0");
  EXPECT_THAT(Run("outputimage({})"), EndsWith("'Draw' needs one 'string' as argument 1"));
  // Without a collector there is nowhere to put the entity, and the call returns no values instead
  // of raising an error.
  rs->m_pOut = nullptr;
  EXPECT_EQ(Eval("select('#', outputimage(lineText))"), "0");
}

TEST_F(LuaGlobalsTest, JCalculateEvaluatesInAFreshState) {
  // The script's variables are visible to the expression: with a = 4, 'a * 2 + 0.5' gives 8.5.
  AddVar(script.m_variables, JVariable(0, "4", "a", ""));
  // Printed beforehand so that the checks below can show that a calculation neither clears the
  // run's output nor adds to it.
  ASSERT_EQ(Run("print('kept')"), "");
  EXPECT_EQ(Eval("JCalculate('a * 2 + 0.5')"), "8.5");
  // A Lua comment at the end of the expression must not swallow whatever the evaluation puts after
  // it.
  EXPECT_EQ(Eval("JCalculate('a -- four')"), "4.0");
  // The calculation must leave the caller's script as the current one, or later globals would look
  // up variables in the wrong place.
  EXPECT_EQ(rs->m_pCurScript, &script);
  // The calculation's state is its own: globals of the calling state are not seen.
  ASSERT_EQ(Run("onlyHere = 1"), "");
  // Two values mean failure, nil and a message, because adding 1 to an undefined global is an
  // error.
  EXPECT_EQ(Eval("select('#', JCalculate('onlyHere + 1'))"), "2");

  // A failure answers nil and the message instead of the expression text, and leaves
  // the run's output alone.
  EXPECT_EQ(Eval("select('#', JCalculate('1 +'))"), "2");
  EXPECT_EQ(Eval("JCalculate('1 +')"), "nil");
  EXPECT_THAT(Eval("select(2, JCalculate('1 +'))"), ::testing::HasSubstr("JsCalculate"));
  EXPECT_EQ(rs->m_sText, "kept");

  // A cancel inside the calculation ends the calling chunk too.
  EXPECT_THAT(Run("JCalculate('(function() cancel() end)()') print('not reached')"), EndsWith(kAbortText));
  EXPECT_EQ(rs->m_sText, "kept");
}

}  // namespace
