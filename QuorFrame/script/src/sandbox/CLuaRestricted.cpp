// The restricted Lua state of scripts kept in drawings: what is taken away and what is
// confined to the run's private temporary folder.
#include "QuorFrame/CLuaRestricted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <lua.hpp>
#include <string>

#include "QuorFrame/SupportChunk.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

thread_local int t_nRestricted = 0;

const char kWhy[] = "not allowed in a script kept in a drawing";

// Upvalue 1 names what was called.
int Refuse(lua_State* L) {
  return luaL_error(L, "%s is %s", lua_tostring(L, lua_upvalueindex(1)), kWhy);
}

void SetRefused(lua_State* L, int table, const char* field, const char* shown) {
  lua_pushstring(L, shown);
  lua_pushcclosure(L, &Refuse, 1);
  lua_setfield(L, table, field);
}

// The failure answer of Lua's file functions: nil, the reason and an error number.
int Denied(lua_State* L, const char* path) {
  lua_pushnil(L);
  lua_pushfstring(L, "%s: writing outside the run's temporary folder is %s", path, kWhy);
  lua_pushinteger(L, EACCES);
  return 3;
}

// Calls the function it replaces (upvalue 1) with the arguments as they stand.
int CallReplaced(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Replaces table[field] by fn with the old value as its upvalue.
void Wrap(lua_State* L, int table, const char* field, lua_CFunction fn) {
  lua_getfield(L, table, field);
  lua_pushcclosure(L, fn, 1);
  lua_setfield(L, table, field);
}

int Open(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  if (std::strpbrk(mode, "wa+") && !CLuaRestricted::MayWrite(name)) return Denied(L, name);
  return CallReplaced(L);
}

int Output(lua_State* L) {
  // A name opens a file for writing; a file handle or nothing only selects or asks.
  if (!lua_isnoneornil(L, 1) && lua_type(L, 1) != LUA_TUSERDATA) {
    const char* name = lua_tostring(L, 1);
    if (name && !CLuaRestricted::MayWrite(name))
      return luaL_error(L, "%s: writing outside the run's temporary folder is %s", name, kWhy);
  }
  return CallReplaced(L);
}

int Remove(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (!CLuaRestricted::MayWrite(name)) return Denied(L, name);
  return CallReplaced(L);
}

int Rename(lua_State* L) {
  const char* from = luaL_checkstring(L, 1);
  const char* to = luaL_checkstring(L, 2);
  if (!CLuaRestricted::MayWrite(from)) return Denied(L, from);
  if (!CLuaRestricted::MayWrite(to)) return Denied(L, to);
  return CallReplaced(L);
}

// Lua's own makes its file in the shared /tmp.
int TmpName(lua_State* L) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = plat::UniqueTempPath("lua");
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      lua_pushlstring(L, path.data(), path.size());
      return 1;
    }
    if (errno != EEXIST) break;
  }
  return luaL_error(L, "unable to generate a unique filename");
}

// The locale is the process's: asked, not changed (Lua answers nil for a locale it
// cannot set).
int QueryLocale(lua_State* L) {
  if (!lua_isnoneornil(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  return CallReplaced(L);
}

// The suite's functions that type commands into the CAD host (the plug-in's and the
// control library's): a command runs after the script, outside its restrictions, and may
// run other scripts in full.
bool SendsCommands(const char* name) {
  std::string n = name ? name : "";
  n = n.substr(0, n.find('>'));
  return n == "AcadCommand" || n == "QC_AcadCommand" || n == "QRCTRL_RUN_CAD_COMMAND";
}

int CallSuite(lua_State* L) {
  if (SendsCommands(lua_tostring(L, 1))) return luaL_error(L, "QC_AcadCommand is %s", kWhy);
  return CallReplaced(L);
}

int MakeFolder(lua_State* L) {
  const char* name = lua_tostring(L, 1);
  if (name && !CLuaRestricted::MayWrite(name)) {
    lua_pushinteger(L, -1);
    lua_pushfstring(L, "%s: writing outside the run's temporary folder is %s", name, kWhy);
    return 2;
  }
  return CallReplaced(L);
}

// load(chunk [, name [, mode [, env]]]) and loadfile(name [, mode [, env]]) with the mode
// "t"; an absent env stays absent (a nil env would become the chunk's _ENV).
int LoadText(lua_State* L) {
  if (lua_gettop(L) < 3) lua_settop(L, 3);
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  return CallReplaced(L);
}

int LoadFileText(lua_State* L) {
  if (lua_gettop(L) < 2) lua_settop(L, 2);
  lua_pushliteral(L, "t");
  lua_replace(L, 2);
  return CallReplaced(L);
}

int DoFileText(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  lua_settop(L, 1);
  if (luaL_loadfilex(L, name, "t") != LUA_OK) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

}  // namespace

CLuaRestricted::Scope::Scope() { ++t_nRestricted; }

CLuaRestricted::Scope::~Scope() { --t_nRestricted; }

bool CLuaRestricted::IsOn() { return t_nRestricted > 0; }

std::string CLuaRestricted::WritableFolder() { return plat::ProcessTempDir(); }

bool CLuaRestricted::MayWrite(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty()) return false;
  return plat::IsInsideFolder(WritableFolder(), p);
}

bool CLuaRestricted::IsDrawingCopy(const std::string& path) {
  return path.find(".~~tmp") != std::string::npos && MayWrite(path);
}

bool CLuaRestricted::RefuseWrite(const std::string& what, const std::string& path,
                                 std::string* message) {
  if (!IsOn() || MayWrite(path)) return false;
  const std::string why = what + ": " + (path.empty() ? std::string("(no path)") : path) +
                          ": writing outside the run's temporary folder is " + kWhy;
  plat::Ui().Diagnostic(why);
  if (message) *message = why;
  return true;
}

bool CLuaRestricted::RefuseProgram(const std::string& what, std::string* message) {
  if (!IsOn()) return false;
  const std::string why = what + ": starting a program is " + kWhy;
  plat::Ui().Diagnostic(why);
  if (message) *message = why;
  return true;
}

void CLuaRestricted::Apply(lua_State* L, const std::string& supportFolder) {
  lua_getglobal(L, "os");
  const int os = lua_gettop(L);
  SetRefused(L, os, "execute", "os.execute");
  SetRefused(L, os, "exit", "os.exit");
  Wrap(L, os, "remove", &Remove);
  Wrap(L, os, "rename", &Rename);
  Wrap(L, os, "setlocale", &QueryLocale);
  lua_pushcfunction(L, &TmpName);
  lua_setfield(L, os, "tmpname");
  lua_pop(L, 1);

  lua_getglobal(L, "io");
  const int io = lua_gettop(L);
  SetRefused(L, io, "popen", "io.popen");
  Wrap(L, io, "open", &Open);
  Wrap(L, io, "output", &Output);
  lua_pop(L, 1);

  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  const int g = lua_gettop(L);
  Wrap(L, g, "load", &LoadText);
  Wrap(L, g, "loadfile", &LoadFileText);
  lua_pushcfunction(L, &DoFileText);
  lua_setfield(L, g, "dofile");
  const struct {
    const char* name;
    lua_CFunction fn;
  } suite[] = {{"mkdir", &MakeFolder}, {"JCallFunction", &CallSuite}, {"run", &CallSuite}};
  for (const auto& w : suite) {
    const bool present = lua_getfield(L, g, w.name) != LUA_TNIL;
    lua_pop(L, 1);
    if (present) Wrap(L, g, w.name, w.fn);
  }

  // debug keeps only traceback, in both places a script can take it from.
  lua_newtable(L);
  const int dbg = lua_gettop(L);
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  lua_setfield(L, dbg, "traceback");
  lua_pop(L, 1);
  lua_pushvalue(L, dbg);
  lua_setfield(L, g, "debug");

  lua_getglobal(L, "package");
  const int pkg = lua_gettop(L);
  lua_getfield(L, pkg, "loaded");
  lua_pushvalue(L, dbg);
  lua_setfield(L, -2, "debug");
  lua_pop(L, 1);
  SetRefused(L, pkg, "loadlib", "package.loadlib");
  lua_pushliteral(L, "");
  lua_setfield(L, pkg, "cpath");
  // searchers: the preload one, and Lua files as text; the C searchers go.
  lua_newtable(L);
  const int searchers = lua_gettop(L);
  lua_getfield(L, pkg, "searchers");
  lua_rawgeti(L, -1, 1);
  lua_rawseti(L, searchers, 1);
  lua_pop(L, 1);
  // The installation's support files may still come compiled: the suite loads them.
  quorlua::PushLuaFileSearcher(L, "t", supportFolder);
  lua_rawseti(L, searchers, 2);
  lua_setfield(L, pkg, "searchers");
  lua_pop(L, 3);  // package, debug, globals
}
