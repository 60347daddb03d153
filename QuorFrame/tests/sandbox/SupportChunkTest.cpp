// Compiled companions of the Lua support files: taken only while made from the text beside
// them and only for files of the support folder, and what a script sees stays the text's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/SupportChunk.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A companion whose chunk comes from other text than the stamp says: when it is taken,
// the value it sets tells.
std::string ForgedCompanion(const std::string& folder, const std::string& chunkText,
                            const std::string& stampedText) {
  const std::string scratch = folder + "/forge.lua";
  Write(scratch, chunkText);
  std::string bytes, error;
  EXPECT_TRUE(quorlua::CompileCompanion(scratch, bytes, error)) << error;
  fs::remove(scratch);
  const std::string stamp = quorlua::CompiledStamp(chunkText);
  return quorlua::CompiledStamp(stampedText) + bytes.substr(stamp.size());
}

class SupportChunk : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    support = quortest::FreshDir("support_chunk") + "/";
    text = support + "m.lua";
  }
  void TearDown() override {
    lua_close(L);
    std::error_code ec;
    fs::remove_all(support, ec);
  }
  // v after loading and running file through the loader; "error:<message>" on failure.
  std::string Load(const std::string& file, const char* mode, const std::string& folder) {
    if (quorlua::LoadLuaFile(L, file, mode, folder) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
      std::string msg = std::string("error:") + lua_tostring(L, -1);
      lua_pop(L, 1);
      return msg;
    }
    lua_getglobal(L, "v");
    std::string v = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return v;
  }
  lua_State* L = nullptr;
  std::string support, text;
};

TEST_F(SupportChunk, FreshCompanionIsTakenAndNamedAfterItsText) {
  Write(text, "v = 'text'\nfunction f()\n  error('from f')\nend\n");
  Write(quorlua::CompiledCompanion(text),
        ForgedCompanion(support, "v = 'compiled'\n\nfunction f()\n  error('from f')\nend\n", Read(text)));
  for (const char* mode : {static_cast<const char*>(nullptr), "t"}) {
    EXPECT_EQ(Load(text, mode, support), "compiled") << (mode ? mode : "any");
    // Messages and tracebacks name the text file, as a text load does.
    ASSERT_EQ(luaL_dostring(L, "local ok, m = pcall(f) r = m s = debug.getinfo(f, 'S').source"), LUA_OK);
    lua_getglobal(L, "r");
    EXPECT_EQ(std::string(lua_tostring(L, -1)), text + ":4: from f");
    lua_getglobal(L, "s");
    EXPECT_EQ(std::string(lua_tostring(L, -1)), "@" + text);
    lua_pop(L, 2);
  }
}

// A companion is passed over for the text whenever it cannot be the text's: the text
// changed (also to the same size with its old time), the companion is damaged, or the
// file is not the support folder's.
TEST_F(SupportChunk, TextWinsOverACompanionNotMadeFromIt) {
  const std::string oldText = "v = 'old'\n";
  struct Case {
    const char* what;
    std::string newText;  // the text file's content when loaded
    std::string companion;  // "" : a forged fresh one
    bool outsideFolder;
  } cases[] = {
      {"text grown", "v = 'new text'\n", "", false},
      {"same size, same time", "v = 'new'\n", "", false},
      {"cut companion", oldText, "cut", false},
      {"foreign bytes", oldText, "foreign", false},
      {"not in the support folder", oldText, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = c.outsideFolder ? support + "sub/" : support;
    fs::create_directories(folder);
    const std::string file = folder + "m.lua";
    Write(file, oldText);
    std::string companion = ForgedCompanion(support, "v = 'compiled'\n", oldText);
    if (c.companion == "cut") companion.resize(companion.size() / 2);
    if (c.companion == "foreign")  // another Lua's chunk
      companion = quorlua::CompiledStamp(oldText) + std::string("\x1bLua\x54\0", 6) + std::string(40, 'x');
    Write(quorlua::CompiledCompanion(file), companion);
    const auto when = fs::last_write_time(file);
    Write(file, c.newText);
    fs::last_write_time(file, when);
    const std::string expect = c.newText == oldText ? "old" : c.newText.substr(5, c.newText.size() - 7);
    EXPECT_EQ(Load(file, nullptr, support), expect);
    EXPECT_EQ(Load(file, "t", support), expect);
  }
  // Without a companion the text loads as before, and a text that does not compile
  // reports as a text load does.
  fs::remove(quorlua::CompiledCompanion(text));
  Write(text, "v = (");
  EXPECT_EQ(Load(text, nullptr, support).rfind("error:" + text + ":1:", 0), 0u) << Load(text, nullptr, support);
}

// Through require, as the suite's states search: found by package.path, loaded under
// the mode given (a script's binary file stays refused in text mode).
TEST_F(SupportChunk, SearcherFindsAndLoadsAsLuasOwn) {
  Write(text, "v = 'text'\nreturn 5\n");
  Write(quorlua::CompiledCompanion(text), ForgedCompanion(support, "v = 'compiled'\nreturn 6\n", Read(text)));
  const std::string other = support + "sub/";
  fs::create_directories(other);
  Write(other + "bin.lua", "return 7");
  {
    std::string bytes, error;
    ASSERT_TRUE(quorlua::CompileCompanion(other + "bin.lua", bytes, error)) << error;
    Write(other + "bin.lua", bytes.substr(bytes.find('\n') + 1));  // a binary chunk named .lua
  }
  lua_getglobal(L, "package");
  lua_pushstring(L, (support + "?.lua;" + other + "?.lua").c_str());
  lua_setfield(L, -2, "path");
  lua_pop(L, 1);
  for (const char* mode : {static_cast<const char*>(nullptr), "t"}) {
    SCOPED_TRACE(mode ? mode : "any");
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    quorlua::PushLuaFileSearcher(L, mode, support);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
    ASSERT_EQ(luaL_dostring(L, "package.loaded.m = nil package.loaded.bin = nil "
                               "r = require('m') .. ' ' .. v "
                               "local ok, b = pcall(require, 'bin') rb = tostring(b) "
                               "local ok2, e = pcall(require, 'absent') re = e"),
              LUA_OK)
        << lua_tostring(L, -1);
    std::map<std::string, std::string> got;
    for (const char* name : {"r", "rb", "re"}) {
      lua_getglobal(L, name);
      got[name] = lua_tostring(L, -1);
      lua_pop(L, 1);
    }
    EXPECT_EQ(got["r"], "6 compiled");
    if (mode)
      EXPECT_NE(got["rb"].find("attempt to load a binary chunk"), std::string::npos) << got["rb"];
    else
      EXPECT_EQ(got["rb"], "7");
    EXPECT_NE(got["re"].find("module 'absent' not found"), std::string::npos) << got["re"];
    EXPECT_NE(got["re"].find("no file '" + support + "absent.lua'"), std::string::npos) << got["re"];
  }
}

std::set<std::string> GlobalNames(lua_State* L) {
  std::set<std::string> names;
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    if (lua_type(L, -2) == LUA_TSTRING) names.insert(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return names;
}

// The globals not in before, each with its type and, for a function, where it starts.
std::string NewGlobals(lua_State* L, const std::set<std::string>& before) {
  std::string out;
  for (const std::string& name : GlobalNames(L)) {
    if (before.count(name)) continue;
    lua_getglobal(L, name.c_str());
    out += name + ":" + luaL_typename(L, -1);
    if (lua_isfunction(L, -1)) {
      lua_Debug ar{};
      lua_getinfo(L, ">S", &ar);
      out += std::string(":") + ar.source + ":" + std::to_string(ar.linedefined);
    } else {
      lua_pop(L, 1);
    }
    out += " ";
  }
  return out;
}

// The build's companion of script.lua is the source text's, and a run's require gives the
// globals the text gives, in the full and in the restricted state.
TEST(SupportChunkBuild, ScriptLuaRequiresAsItsText) {
  const std::string source = std::string(QUOR_TEST_SOURCE_DIR) + "/../data/Support/Lua/script.lua";
  const std::string staged = STDGlobeInfo()->GetSysLuaPath() + "script.lua";
  ASSERT_EQ(Read(staged), Read(source));
  EXPECT_EQ(Read(quorlua::CompiledCompanion(staged)).rfind(quorlua::CompiledStamp(Read(source)), 0), 0u)
      << "the build's companion is missing or stale";

  lua_State* plain = luaL_newstate();
  luaL_openlibs(plain);
  const std::set<std::string> base = GlobalNames(plain);
  ASSERT_EQ(luaL_dofile(plain, staged.c_str()), LUA_OK) << lua_tostring(plain, -1);
  const std::string expected = NewGlobals(plain, base);
  lua_close(plain);
  EXPECT_NE(expected.find("point:function:@" + staged + ":"), std::string::npos) << expected;

  for (bool restricted : {false, true}) {
    SCOPED_TRACE(restricted ? "restricted" : "full");
    std::optional<CLuaRestricted::Scope> scope;
    if (restricted) scope.emplace();
    CLuaScript host;
    ASSERT_TRUE(host.Init(""));
    lua_State* L = host.GetState();
    const std::set<std::string> before = GlobalNames(L);
    ASSERT_TRUE(host.RunBuffer("require('script')", "")) << lua_tostring(L, -1);
    EXPECT_EQ(NewGlobals(L, before), expected);
  }
}

}  // namespace
