// The Lua host itself: the state, its search paths and cancel hook, running a chunk and
// turning a Lua error into the message a user sees.
#include "QuorFrame/CLuaScript.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <lua.hpp>

#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "lua/LuaHost.h"
#include "luaglobals/LuaGlobals.h"
#include "platform/NumText.h"

namespace {

thread_local CLuaScript* t_pRunningHost = nullptr;

CLuaScript*& HostSlot(lua_State* L) { return *static_cast<CLuaScript**>(lua_getextraspace(L)); }

// The folder of this library file ("!" of the search paths), with a trailing "/".
const std::string& FrameLibraryFolder() {
  static const std::string folder = [] {
    Dl_info info{};
    std::string dir;
    if (dladdr(reinterpret_cast<const void*>(&FrameLibraryFolder), &info) && info.dli_fname) {
      std::error_code ec;
      std::filesystem::path p = std::filesystem::absolute(info.dli_fname, ec);
      if (!ec) dir = p.parent_path().lexically_normal().string();
    }
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
  }();
  return folder;
}

std::string ParentFolder(const std::string& folder) {
  std::filesystem::path p(folder);
  std::string parent = p.lexically_normal().parent_path().parent_path().string();
  if (parent.empty()) return std::string();
  if (parent.back() != '/') parent += '/';
  return parent;
}

// One search template "folder + pattern;" - left out when the folder is not absolute
// (it would search the current folder) or holds the path separators ";" or "?".
void AddSearchEntry(std::string& path, const std::string& folder, const char* pattern) {
  if (folder.empty() || folder[0] != '/') return;
  if (folder.find_first_of(";?") != std::string::npos) return;
  if (!path.empty()) path += ';';
  path += folder;
  if (folder.back() != '/') path += '/';
  path += pattern;
}

struct SearchPaths {
  std::string sPath;
  std::string sCPath;
};

SearchPaths ComposeSearchPaths(const std::string& scriptPath) {
  const std::string lib = FrameLibraryFolder();
  const std::string root = ParentFolder(lib);
  const std::string sysLua = STDGlobeInfo()->GetSysLuaPath();
  std::string scriptDir;
  if (!scriptPath.empty()) {
    std::error_code ec;
    std::filesystem::path p =
        std::filesystem::absolute(std::filesystem::path(CStringOpr::ValidPath(scriptPath)), ec);
    if (!ec) scriptDir = p.lexically_normal().parent_path().string();
  }

  SearchPaths sp;
  AddSearchEntry(sp.sPath, lib, "lua/?.lua");
  AddSearchEntry(sp.sPath, lib, "lua/?/init.lua");
  AddSearchEntry(sp.sPath, lib, "?.lua");
  AddSearchEntry(sp.sPath, lib, "?/init.lua");
  AddSearchEntry(sp.sPath, root, "share/lua/5.3/?.lua");
  AddSearchEntry(sp.sPath, root, "share/lua/5.3/?/init.lua");
  AddSearchEntry(sp.sPath, root, "support/lua/?.lua");
  AddSearchEntry(sp.sPath, scriptDir, "?.lua");
  AddSearchEntry(sp.sPath, sysLua, "?.lua");

  AddSearchEntry(sp.sCPath, lib, "?.so");
  AddSearchEntry(sp.sCPath, root, "lib/lua/5.3/?.so");
  AddSearchEntry(sp.sCPath, lib, "loadall.so");
  AddSearchEntry(sp.sCPath, sysLua, "?.so");
  return sp;
}

// os.setlocale, except that numbers stay in the "C" form: Lua itself and every later
// run read and write them in the process locale.
int SetlocaleKeepingNumbers(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  plat::KeepNumericC();
  return 1;
}

// Runs under lua_pcall so that a memory error while opening cannot panic.
int OpenState(lua_State* L) {
  auto* sp = static_cast<const SearchPaths*>(lua_touserdata(L, 1));
  luaL_openlibs(L);
  lua_getglobal(L, "os");
  lua_getfield(L, -1, "setlocale");
  lua_pushcclosure(L, &SetlocaleKeepingNumbers, 1);
  lua_setfield(L, -2, "setlocale");
  lua_pop(L, 1);
  // Replaces whatever the package library took from LUA_PATH/LUA_CPATH or its
  // compiled-in defaults (which search the current folder).
  lua_getglobal(L, "package");
  lua_pushlstring(L, sp->sPath.data(), sp->sPath.size());
  lua_setfield(L, -2, "path");
  lua_pushlstring(L, sp->sCPath.data(), sp->sCPath.size());
  lua_setfield(L, -2, "cpath");
  lua_pop(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  luaL_setfuncs(L, QuorLuaGlobals(), 0);
  lua_pop(L, 1);
  return 0;
}

void CountHook(lua_State* L, lua_Debug*) {
  CLuaScript* host = HostSlot(L);
  if (!(host && host->IsStopRequested()) &&
      RunningScript()->m_nAbort.load(std::memory_order_relaxed) == 0)
    return;
  // From now on every instruction raises again, so a script that catches the error with
  // pcall is stopped at the next instruction outside it and cannot loop on.
  lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
  // Level 0: inside a hook that is the Lua function being run, so the line is the
  // script's own.
  luaL_where(L, 0);
  lua_pushstring(L, kAbortText);
  lua_concat(L, 2);
  lua_error(L);
}

// The text of any error value; called protected, since __tostring may raise itself.
int ErrorText(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER ||
      luaL_getmetafield(L, 1, "__tostring") != LUA_TNIL) {
    lua_settop(L, 1);
    luaL_tolstring(L, 1, nullptr);
  } else {
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  return 1;
}

// Marks the host as the running one for the length of a chunk.
class RunningScope {
 public:
  explicit RunningScope(CLuaScript* host, CLuaScript*& outer)
      : m_pPrev(t_pRunningHost), m_outer(outer) {
    if (m_pPrev != host) m_outer = m_pPrev;
    t_pRunningHost = host;
  }
  ~RunningScope() {
    t_pRunningHost = m_pPrev;
    m_outer = nullptr;
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  CLuaScript* m_pPrev;
  CLuaScript*& m_outer;
};

}  // namespace

namespace quorlua {

CLuaScript* RunningHost() { return t_pRunningHost; }

std::string JoinChunk(const std::vector<std::string>& lines) {
  std::size_t total = 0;
  for (const std::string& s : lines) total += s.size() + 1;
  std::string chunk;
  chunk.reserve(total);
  for (const std::string& s : lines) {
    if (s.empty()) continue;
    chunk += s;
    chunk += '\n';
  }
  return chunk;
}

int CountChunkLines(const std::vector<std::string>& lines, std::size_t first, std::size_t last) {
  int n = 0;
  for (std::size_t i = first; i < last && i < lines.size(); ++i) {
    const std::string& s = lines[i];
    if (s.empty()) continue;
    n += 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
  }
  return n;
}

std::vector<int> CodeLineMap(const std::vector<std::string>& code) {
  std::vector<int> map;
  int row = 0;
  for (const std::string& s : code) {
    if (s.empty()) {
      ++row;
      continue;
    }
    // An element holding line feeds stands for that many lines of the code.
    const int n = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    for (int k = 0; k < n; ++k) map.push_back(row + 1 + k);
    row += n;
  }
  return map;
}

}  // namespace quorlua

CLuaScript::CLuaScript() = default;

CLuaScript::~CLuaScript() { Close(); }

bool CLuaScript::Init(const std::string& sScriptPath) {
  if (m_pState || m_bValid) Close();
  m_bStop.store(0);
  // Lua writes and reads numbers through the C library in the process locale.
  plat::KeepNumericC();
  lua_State* L = luaL_newstate();
  if (!L) return false;
  HostSlot(L) = this;
  const SearchPaths sp = ComposeSearchPaths(sScriptPath);
  lua_pushcfunction(L, &OpenState);
  lua_pushlightuserdata(L, const_cast<SearchPaths*>(&sp));
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
    lua_close(L);
    return false;
  }
  // Coroutines the script creates copy the hook and the host slot from this thread.
  lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1000);
  m_pState = L;
  m_bValid = true;
  return true;
}

bool CLuaScript::Close() {
  if (m_pState) {
    lua_sethook(m_pState, nullptr, 0, 0);
    lua_close(m_pState);
  }
  m_pState = nullptr;
  m_bValid = false;
  return true;
}

void CLuaScript::Stop() { m_bStop.store(1); }

bool CLuaScript::IsValid() { return m_bValid; }

bool CLuaScript::IsStopRequested() const {
  for (const CLuaScript* h = this; h; h = h->m_pOuter)
    if (h->m_bStop.load(std::memory_order_relaxed) != 0) return true;
  return false;
}

void CLuaScript::SetCodeLineMap(int nFirstChunkLine, std::vector<int> aryCodeLine) {
  m_nCodeFirst = nFirstChunkLine;
  m_aCodeLine = std::move(aryCodeLine);
}

bool CLuaScript::RunBuffer(std::vector<std::string>& aryLine, const std::string& sName) {
  return RunBuffer(quorlua::JoinChunk(aryLine), sName);
}

bool CLuaScript::RunBuffer(const std::string& sChunk, const std::string& sName) {
  m_sChunkName = sName.empty() ? "Temp" : sName;
  lua_State* L = m_pState;
  if (!L) return false;
  lua_settop(L, 0);
  RunningScope scope(this, m_pOuter);
  int status = luaL_loadbufferx(L, sChunk.data(), sChunk.size(), m_sChunkName.c_str(), nullptr);
  if (status == LUA_OK) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  if (status == LUA_OK && (IsStopRequested() || RunningScript()->m_nAbort.load() != 0)) {
    // The script caught the abort error itself; the run still ends as cancelled.
    lua_settop(L, 0);
    lua_pushstring(L, kAbortText);
    return false;
  }
  if (status != LUA_OK) return false;
  lua_settop(L, 0);
  return true;
}

std::string CLuaScript::printMessage(lua_State*) { return RunningScript()->m_sText; }

std::string CLuaScript::ErrorMessage(lua_State*) {
  std::string sRaw;
  lua_State* L = m_pState;
  if (!L) {
    sRaw = "Lua 状态无法创建";
  } else if (lua_gettop(L) == 0) {
    sRaw = "(no error object)";
  } else {
    lua_pushcfunction(L, &ErrorText);
    lua_pushvalue(L, -2);
    if (lua_pcall(L, 1, 1, 0) == LUA_OK) {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, -1, &n);
      if (s) sRaw.assign(s, n);
    }
    if (sRaw.empty()) sRaw = "(error object cannot be shown)";
    lua_pop(L, 1);
  }

  std::string sMessage = sRaw;
  const std::string prefix = "[string \"" + m_sChunkName + "\"]:";
  if (sRaw.compare(0, prefix.size(), prefix) == 0) {
    std::size_t pos = prefix.size();
    long chunkLine = 0;
    std::size_t digits = 0;
    while (pos + digits < sRaw.size() && sRaw[pos + digits] >= '0' && sRaw[pos + digits] <= '9' &&
           digits < 9) {
      chunkLine = chunkLine * 10 + (sRaw[pos + digits] - '0');
      ++digits;
    }
    if (digits > 0 && pos + digits < sRaw.size() && sRaw[pos + digits] == ':') {
      std::string rest = sRaw.substr(pos + digits + 1);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      int codeLine = 0;
      if (m_nCodeFirst > 0 && chunkLine >= m_nCodeFirst) {
        const std::size_t idx = static_cast<std::size_t>(chunkLine - m_nCodeFirst);
        if (idx < m_aCodeLine.size()) codeLine = m_aCodeLine[idx];
      }
      if (codeLine > 0) {
        char head[64];
        std::snprintf(head, sizeof head, "Error at line %i => ", codeLine);
        sMessage = head + rest;
      } else if (rest == kAbortText) {
        sMessage = rest;
      }
    }
  }
  RunningScript()->m_sText = sMessage;
  return sMessage;
}
