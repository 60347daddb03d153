/*
 * Uses CLuaScript directly as a Lua host, without a script object or collector: Init opens a state
 * for a script path, RunBuffer runs text in it, ErrorMessage explains a failure and Close drops
 * the state. The tests cover module search paths, the text made from error values, use without a
 * state, stopping and the joining of lines. Values are read back through a global variable in the
 * host's own state. Printed text lands in the shared running script object, so the fixture resets
 * it around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <lua.hpp>
#include <string>
#include <vector>

#include "QuorScriptRun.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"

namespace {

// Assigns the expression to a global by running a chunk, then reads that global through the raw
// state. Numbers come back as text, and values that are neither string nor number as "".
std::string Global(CLuaScript& host, const char* expr) {
  const std::string chunk = std::string("__probe = ") + expr;
  EXPECT_TRUE(host.RunBuffer(chunk, ""));
  lua_State* L = host.GetState();
  lua_getglobal(L, "__probe");
  // The text is copied before the pop, because Lua's pointer is only sure to be valid while the
  // value is on the stack.
  std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return out;
}

// Keeps empty parts, so "a;;b" gives "a", "" and "b". The caller relies on this to notice an empty
// entry.
std::vector<std::string> Entries(const std::string& path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t semi = path.find(';', start);
    out.push_back(path.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

class LuaHost : public ::testing::Test {
 protected:
  void SetUp() override { quortest::ResetRunState(); }
  void TearDown() override { quortest::ResetRunState(); }
};

TEST_F(LuaHost, SearchPathsNeverReachTheCurrentFolderOrTheEnvironment) {
  // The environment variables standard Lua consults must change nothing.
  setenv("LUA_PATH", "./?.lua;;", 1);
  // Standard Lua reads these when the package library is opened, so they are set before any host
  // exists. In them ";;" stands for the default path, which itself contains the current folder.
  setenv("LUA_PATH_5_3", "./?.lua;;", 1);
  setenv("LUA_CPATH", "./?.so;;", 1);
  setenv("LUA_CPATH_5_3", "./?.so;;", 1);
  const std::string dir = quortest::FreshDir("lua_paths");
  const std::string sysLua = STDGlobeInfo()->GetSysLuaPath();
  // An absolute folder, a relative folder, a bare file name and no path at all. The last three
  // must not lead to a relative or empty entry.
  const std::string scripts[] = {dir + "/sub/a.qcf", "relative/b.qcf", "c.qcf", ""};
  for (const std::string& script : scripts) {
    CLuaScript host;
    ASSERT_TRUE(host.Init(script));
    for (const char* field : {"package.path", "package.cpath"}) {
      const std::string value = Global(host, field);
      for (const std::string& entry : Entries(value)) {
        EXPECT_FALSE(entry.empty()) << field << " = " << value;
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // leading slash.
        EXPECT_EQ(entry.rfind('/', 0), 0u) << "not absolute: " << entry << " in " << field;
        EXPECT_EQ(entry.find("/./"), std::string::npos) << entry;
      }
    }
    const std::string path = Global(host, "package.path");
    EXPECT_NE(path.find(sysLua + "?.lua"), std::string::npos) << path;
    EXPECT_NE(Global(host, "package.cpath").find(sysLua + "?.so"), std::string::npos);
    if (script == scripts[0]) {
      EXPECT_NE(path.find(dir + "/sub/?.lua"), std::string::npos) << path;
    }
  }
  unsetenv("LUA_PATH");
  unsetenv("LUA_PATH_5_3");
  unsetenv("LUA_CPATH");
  unsetenv("LUA_CPATH_5_3");
}

TEST_F(LuaHost, ScriptFolderModulesLoadButTheCurrentFolderIsNotSearched) {
  const std::string dir = quortest::FreshDir("lua_require");
  const std::string cwd = quortest::FreshDir("lua_cwd");
  quortest::WriteFile(dir + "/beside.lua", "return 'beside'");
  // The module really exists in the folder that becomes the current one, so a search there would
  // find it and the require below would succeed.
  quortest::WriteFile(cwd + "/planted.lua", "return 'planted'");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  CLuaScript host;
  ASSERT_TRUE(host.Init(dir + "/s.qcf"));
  EXPECT_EQ(Global(host, "require('beside')"), "beside");
  EXPECT_FALSE(host.RunBuffer("require('planted')", ""));
  EXPECT_NE(host.ErrorMessage().find("planted"), std::string::npos);
  // The current folder belongs to the whole process and has to be put back for the tests that
  // follow.
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(LuaHost, LongScriptFolderFitsWithoutLimit) {
  std::string dir = quortest::FreshDir("lua_long");
  while (dir.size() < 3000) dir += "/" + std::string(200, 'd');
  CLuaScript host;
  ASSERT_TRUE(host.Init(dir + "/s.qcf"));
  EXPECT_NE(Global(host, "package.path").find(dir + "/?.lua"), std::string::npos);
}

TEST_F(LuaHost, ErrorValuesOfEveryKindGiveAText) {
  struct Case {
    const char* chunk;
    const char* expected;  // a part of the message
  };
  const Case cases[] = {
      {"error('plain')", "plain"},
      {"error({})", "(error object is a table value)"},
      {"error()", "(error object is a nil value)"},
      {"error(42)", "42"},
      {"error(setmetatable({}, {__tostring = function() return 'shown' end}))", "shown"},
      {"error(setmetatable({}, {__tostring = function() error('again') end}))",
       "(error object cannot be shown)"},
  };
  for (const Case& c : cases) {
    CLuaScript host;
    ASSERT_TRUE(host.Init(""));
    EXPECT_FALSE(host.RunBuffer(std::string("print('before')\n") + c.chunk, ""));
    const std::string message = host.ErrorMessage();
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.chunk << " -> " << message;
    EXPECT_EQ(message.rfind("Error at line 2 => ", 0), 0u) << message;
    // The error does not take the place of what was printed.
    EXPECT_EQ(RunningScript()->m_sText, "before");
    // The text is kept in the running script object, not in the host, so it is emptied by hand
    // before the next case.
    RunningScript()->m_sText.clear();
  }
}

TEST_F(LuaHost, WithoutAStateRunsFailCleanly) {
  CLuaScript host;
  EXPECT_FALSE(host.IsValid());
  EXPECT_TRUE(host.Close());
  std::vector<std::string> lines{"x = 1"};
  // Without a state the call has to return false and give a message, not touch a null state. Init
  // afterwards still makes the same object usable.
  EXPECT_FALSE(host.RunBuffer(lines, ""));
  EXPECT_FALSE(host.ErrorMessage().empty());
  ASSERT_TRUE(host.Init(""));
  EXPECT_TRUE(host.IsValid());
  EXPECT_TRUE(host.Close());
  EXPECT_FALSE(host.IsValid());
  EXPECT_EQ(host.GetState(), nullptr);
}

TEST_F(LuaHost, StopEndsTheChunkWithTheAbortText) {
  CLuaScript host;
  ASSERT_TRUE(host.Init(""));
  // One request, made before anything runs, has to stop all three chunks, so ending the first must
  // not use it up. The third chunk catches the abort and would then finish normally, yet it must
  // still count as failed.
  host.Stop();
  // Also a script that catches the abort cannot run on or finish as a success.
  for (const char* chunk :
       {"while true do end", "while true do pcall(function() while true do end end) end",
        "pcall(function() while true do end end)"}) {
    EXPECT_FALSE(host.RunBuffer(chunk, "")) << chunk;
    EXPECT_NE(host.ErrorMessage().find(kAbortText), std::string::npos) << chunk;
  }
}

TEST_F(LuaHost, JoinedLinesLeaveEmptyElementsOut) {
  CLuaScript host;
  ASSERT_TRUE(host.Init(""));
  std::vector<std::string> lines{"local a = 1", "", "", "error('x')"};
  EXPECT_FALSE(host.RunBuffer(lines, "Named"));
  // Line 2 of the joined chunk; without a source map chunk lines are the lines.
  EXPECT_EQ(host.ErrorMessage(), "Error at line 2 => x");
}

}  // namespace
