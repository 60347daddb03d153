// The restricted Lua state of scripts kept in drawings: what is taken away, what is
// confined to the run's private temporary folder and what may be read.
#include "QuorFrame/CLuaRestricted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <string_view>

#include "QuorFrame/SupportChunk.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/Modules.h"

namespace {

namespace fs = std::filesystem;

thread_local std::vector<std::string> t_drawingFolders;
CLuaRestricted::FolderFinder g_folderFinder = nullptr;

const char kWhy[] = "not allowed in a script kept in a drawing";
const char kReadWhy[] = "reading outside the drawing's folder and the suite's support folders";
const char kWriteWhy[] = "writing outside the run's temporary folder";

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
int Denied(lua_State* L, const std::string& reason) {
  lua_pushnil(L);
  lua_pushlstring(L, reason.data(), reason.size());
  lua_pushinteger(L, EACCES);
  return 3;
}

int DeniedWrite(lua_State* L, const char* path) {
  std::string reason;
  CLuaRestricted::RefuseWrite("Lua", path, &reason);
  return Denied(L, reason);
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

// The reason a read of name is refused, raised as a Lua error.
[[noreturn]] void RaiseRead(lua_State* L, const char* name) {
  std::string reason;
  CLuaRestricted::RefuseRead("Lua", name, &reason);
  luaL_error(L, "%s", reason.c_str());
  __builtin_unreachable();
}

int Open(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  if (std::strpbrk(mode, "wa+") && !CLuaRestricted::MayWrite(name)) return DeniedWrite(L, name);
  std::string reason;
  if (CLuaRestricted::RefuseRead("Lua", name, &reason)) return Denied(L, reason);
  return CallReplaced(L);
}

// io.lines(name) and io.input(name) open the file for reading.
int ReadNamed(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING && !CLuaRestricted::MayRead(lua_tostring(L, 1)))
    RaiseRead(L, lua_tostring(L, 1));
  return CallReplaced(L);
}

int Output(lua_State* L) {
  // A name opens a file for writing; a file handle or nothing only selects or asks.
  if (!lua_isnoneornil(L, 1) && lua_type(L, 1) != LUA_TUSERDATA) {
    const char* name = lua_tostring(L, 1);
    if (name && !CLuaRestricted::MayWrite(name)) {
      std::string reason;
      CLuaRestricted::RefuseWrite("Lua", name, &reason);
      return luaL_error(L, "%s", reason.c_str());
    }
  }
  return CallReplaced(L);
}

int Remove(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (!CLuaRestricted::MayWrite(name)) return DeniedWrite(L, name);
  return CallReplaced(L);
}

int Rename(lua_State* L) {
  const char* from = luaL_checkstring(L, 1);
  const char* to = luaL_checkstring(L, 2);
  if (!CLuaRestricted::MayWrite(from)) return DeniedWrite(L, from);
  if (!CLuaRestricted::MayWrite(to)) return DeniedWrite(L, to);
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

int GetEnv(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  std::string reason;
  plat::Containment::Refuse(std::string("os.getenv ") + name, "reading the environment", &reason);
  return luaL_error(L, "%s", reason.c_str());
}

// The suite's functions that type commands into the CAD host (the plug-in's and the
// control library's): a command runs after the script, outside its restrictions, and may
// run other scripts in full.
bool SendsCommands(const std::string& name) {
  const std::string n = name.substr(0, name.find('>'));
  return n == "AcadCommand" || n == "QC_AcadCommand" || n == "QRCTRL_RUN_CAD_COMMAND";
}

// What a refused bridge call runs instead: the failure answer.
const char kRefusedName[] = "QC_RefusedInDrawingScript";
void AnswerRefused() { STDGlobeInfo()->SetResult("0"); }
void RegisterRefused() {
  if (!STDGlobeInfo()->HasFunction(kRefusedName)) STDGlobeInfo()->AddFunction(kRefusedName, &AnswerRefused, 0);
}

std::string ArgText(lua_State* L, int i) {
  size_t n = 0;
  const char* s = lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER ? lua_tolstring(L, i, &n)
                                                                                : nullptr;
  return s ? std::string(s, n) : std::string();
}

// The parameters of one bridge call as the registry gets them: JCallFunction splits its
// text at "=|=", run hands it over whole. Upvalue 1 is the bridge, 2 whether it splits,
// 3 the folder of the script the state was opened for.
int CallSuite(lua_State* L) {
  const std::string name = ArgText(L, 1), text = ArgText(L, 2);
  std::vector<std::string> params;
  if (lua_toboolean(L, lua_upvalueindex(2))) {
    size_t from = 0;
    for (;;) {
      const size_t at = text.find("=|=", from);
      params.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 3;
    }
  } else {
    params.push_back(text);
  }
  std::string reason;
  if (CLuaRestricted::RefuseCall(name, params, ArgText(L, lua_upvalueindex(3)), &reason)) {
    // A command would run after the script: the run ends. A refused read is a failed
    // call, answered "0" as the suite's functions answer a refused write.
    if (SendsCommands(name) || !lua_toboolean(L, lua_upvalueindex(2)))
      return luaL_error(L, "%s", reason.c_str());
    RegisterRefused();
    lua_settop(L, 3);
    lua_pushstring(L, kRefusedName + 3);  // the bridge puts "QC_" before the name
    lua_replace(L, 1);
    lua_pushliteral(L, "");
    lua_replace(L, 2);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// A suite global that takes file names: every text argument is checked as a bridge
// call's parameters are.
int CallNamedGlobal(lua_State* L) {
  std::vector<std::string> args;
  for (int i = 1; i <= lua_gettop(L); ++i)
    if (lua_type(L, i) == LUA_TSTRING) args.push_back(ArgText(L, i));
  std::string reason;
  if (CLuaRestricted::RefuseCall(lua_tostring(L, lua_upvalueindex(2)), args,
                                 ArgText(L, lua_upvalueindex(3)), &reason))
    return luaL_error(L, "%s", reason.c_str());
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int MakeFolder(lua_State* L) {
  const char* name = lua_tostring(L, 1);
  if (name && !CLuaRestricted::MayWrite(name)) {
    std::string reason;
    CLuaRestricted::RefuseWrite("mkdir", name, &reason);
    lua_pushinteger(L, -1);
    lua_pushlstring(L, reason.data(), reason.size());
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
  if (lua_type(L, 1) == LUA_TSTRING && !CLuaRestricted::MayRead(lua_tostring(L, 1))) {
    std::string reason;
    CLuaRestricted::RefuseRead("loadfile", lua_tostring(L, 1), &reason);
    lua_pushnil(L);
    lua_pushlstring(L, reason.data(), reason.size());
    return 2;
  }
  if (lua_gettop(L) < 2) lua_settop(L, 2);
  lua_pushliteral(L, "t");
  lua_replace(L, 2);
  return CallReplaced(L);
}

int DoFileText(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  if (name && !CLuaRestricted::MayRead(name)) RaiseRead(L, name);
  lua_settop(L, 1);
  if (luaL_loadfilex(L, name, "t") != LUA_OK) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

// package.searchpath, but a file found where the script may not read is not found.
int SearchPath(lua_State* L) {
  const int n = CallReplaced(L);
  if (n >= 1 && lua_type(L, 1) == LUA_TSTRING && !CLuaRestricted::MayRead(lua_tostring(L, 1))) {
    std::string reason;
    CLuaRestricted::RefuseRead("require", lua_tostring(L, 1), &reason);
    lua_pushnil(L);
    lua_pushstring(L, ("\n\t" + reason).c_str());
    return 2;
  }
  return n;
}

// ---- the parameters of suite functions that name files ----

bool NotAName(std::string_view s) {
  if (s.empty() || s.size() > PATH_MAX) return true;
  // Numbers, points, id lists and ranges.
  return s.find_first_not_of("0123456789+-.,:eE ") == std::string_view::npos;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '"' || s.back() == '\r'))
    s.remove_suffix(1);
  return std::string(s);
}

// The names a parameter may hold: itself, and its pieces between the separators the
// suite's lists use ("=||=", "|", ";", line breaks).
void NamesIn(const std::string& param, std::vector<std::string>& names) {
  names.clear();
  std::string text = param;
  for (char& c : text)
    if (c == '\\') c = '/';
  for (size_t at = text.find("=||="); at != std::string::npos; at = text.find("=||=", at))
    text.replace(at, 4, "\n");
  auto add = [&](std::string_view piece) {
    std::string name = Trimmed(piece);
    if (name.rfind("file://", 0) == 0) name.erase(0, 7);
    if (!NotAName(name)) names.push_back(std::move(name));
  };
  add(text);
  if (text.find_first_of("|;\n") == std::string::npos) return;
  size_t from = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '|' || text[i] == ';' || text[i] == '\n') {
      add(std::string_view(text).substr(from, i - from));
      from = i + 1;
    }
  }
}

bool Present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

CLuaRestricted::Scope::Scope(const std::string& drawingFolder) {
  std::string folder = drawingFolder;
  if (folder.empty() && !t_drawingFolders.empty()) folder = t_drawingFolders.back();
  if (folder.empty() && t_drawingFolders.empty() && g_folderFinder) folder = g_folderFinder();
  t_drawingFolders.push_back(folder);
  m_contained.emplace(ReadFolders(folder));
}

CLuaRestricted::Scope::~Scope() {
  m_contained.reset();
  t_drawingFolders.pop_back();
}

bool CLuaRestricted::IsOn() { return plat::Containment::IsOn(); }

void CLuaRestricted::SetDrawingFolderFinder(FolderFinder finder) { g_folderFinder = finder; }

std::string CLuaRestricted::DrawingFolder() {
  return t_drawingFolders.empty() ? std::string() : t_drawingFolders.back();
}

std::vector<std::string> CLuaRestricted::ReadFolders(const std::string& drawingFolder) {
  std::vector<std::string> folders;
  if (!drawingFolder.empty() && drawingFolder[0] == '/') folders.push_back(drawingFolder);
  // The installation's own, read-only files: support files, block and script library,
  // the Lua folders of the search path (beside the libraries and in the tree's root).
  const std::string root = STDGlobeInfo()->m_sRootPath;
  if (!root.empty() && root[0] == '/') {
    for (const char* sub : {"Support", "Library", "Sys", "bin/lua", "share/lua", "support/lua"})
      folders.push_back(root + (root.back() == '/' ? "" : "/") + sub);
  }
  return folders;
}

std::string CLuaRestricted::WritableFolder() { return plat::Containment::WritableFolder(); }

bool CLuaRestricted::MayWrite(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty()) return false;
  return plat::IsInsideFolder(WritableFolder(), p);
}

bool CLuaRestricted::MayRead(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return plat::Containment::MayRead(p);
}

bool CLuaRestricted::IsDrawingCopy(const std::string& path) {
  return path.find(".~~tmp") != std::string::npos && MayWrite(path);
}

bool CLuaRestricted::RefuseWrite(const std::string& what, const std::string& path,
                                 std::string* message) {
  if (!IsOn() || MayWrite(path)) return false;
  return plat::Containment::Refuse(what + ": " + (path.empty() ? std::string("(no path)") : path),
                                   kWriteWhy, message);
}

bool CLuaRestricted::RefuseRead(const std::string& what, const std::string& path,
                                std::string* message) {
  if (!IsOn() || MayRead(path)) return false;
  return plat::Containment::Refuse(what + ": " + (path.empty() ? std::string("(no path)") : path),
                                   kReadWhy, message);
}

bool CLuaRestricted::RefuseProgram(const std::string& what, std::string* message) {
  return plat::Containment::Refuse(what, "starting a program", message);
}

bool CLuaRestricted::RefuseNetwork(const std::string& what, std::string* message) {
  return plat::Containment::Refuse(what, "reaching the network", message);
}

bool CLuaRestricted::RefuseCall(const std::string& name, const std::vector<std::string>& params,
                                const std::string& scriptFolder, std::string* message) {
  if (!IsOn()) return false;
  if (SendsCommands(name))
    return plat::Containment::Refuse("QC_AcadCommand", "typing commands into the CAD host", message);
  const std::string shown = name.substr(0, name.find('>'));
  std::vector<std::string> names;
  for (const std::string& param : params) {
    NamesIn(param, names);
    for (const std::string& n : names) {
      if (n[0] == '/') {
        if (Present(n) && !MayRead(n)) return RefuseRead(shown, n, message);
        continue;
      }
      // Relative: as the current folder and as the script's folder would resolve it.
      if (Present(n) && !MayRead(n)) return RefuseRead(shown, fs::absolute(n).string(), message);
      if (!scriptFolder.empty()) {
        const std::string there = scriptFolder + "/" + n;
        if (Present(there) && !MayRead(there)) return RefuseRead(shown, there, message);
      }
    }
  }
  return false;
}

void CLuaRestricted::Apply(lua_State* L, const std::string& supportFolder,
                           const std::string& scriptFolder) {
  lua_getglobal(L, "os");
  const int os = lua_gettop(L);
  SetRefused(L, os, "execute", "os.execute");
  SetRefused(L, os, "exit", "os.exit");
  lua_pushcfunction(L, &GetEnv);
  lua_setfield(L, os, "getenv");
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
  Wrap(L, io, "lines", &ReadNamed);
  Wrap(L, io, "input", &ReadNamed);
  Wrap(L, io, "output", &Output);
  lua_pop(L, 1);

  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  const int g = lua_gettop(L);
  Wrap(L, g, "load", &LoadText);
  Wrap(L, g, "loadfile", &LoadFileText);
  lua_pushcfunction(L, &DoFileText);
  lua_setfield(L, g, "dofile");
  if (lua_getfield(L, g, "mkdir") != LUA_TNIL) {
    lua_pop(L, 1);
    Wrap(L, g, "mkdir", &MakeFolder);
  } else {
    lua_pop(L, 1);
  }
  // Every call of a registered suite function passes one check.
  for (const auto& [bridge, splits] : {std::pair{"JCallFunction", true}, std::pair{"run", false}}) {
    if (lua_getfield(L, g, bridge) == LUA_TNIL) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushboolean(L, splits);
    lua_pushlstring(L, scriptFolder.data(), scriptFolder.size());
    lua_pushcclosure(L, &CallSuite, 3);
    lua_setfield(L, g, bridge);
  }
  // The suite's own globals that read, list or run files by name.
  for (const char* name : {"include", "addpath", "readTable", "writeTable", "getfilesizew",
                           "getallfilewc", "getallfilews", "queryQcf", "jcall"}) {
    if (lua_getfield(L, g, name) == LUA_TNIL) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushstring(L, name);
    lua_pushlstring(L, scriptFolder.data(), scriptFolder.size());
    lua_pushcclosure(L, &CallNamedGlobal, 3);
    lua_setfield(L, g, name);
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
  Wrap(L, pkg, "searchpath", &SearchPath);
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
