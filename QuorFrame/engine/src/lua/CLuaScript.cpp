// The Lua host itself: the state, its search paths and cancel hook, running a chunk and
// turning a Lua error into the message a user sees.
#include "QuorFrame/CLuaScript.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <lua.hpp>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/SupportChunk.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "lua/LuaBridge.h"
#include "lua/LuaHost.h"
#include "luaglobals/LuaGlobals.h"
#include "platform/NumText.h"
#include "platform/Profile.h"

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
  std::string sSupport;      // the installation's Lua folder, whose files may come compiled
  std::string sScriptDir;    // the folder of the script the state is opened for
  bool bRestricted = false;  // a script kept in a drawing (CLuaRestricted)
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
  sp.sSupport = sysLua;
  sp.sScriptDir = scriptDir;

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

// Asked before every call of a suite function: the run state (never destroyed) is
// taken once.
bool StopRequestedFor(lua_State* L) {
  static CRunningScript* const rs = RunningScript();
  if (rs->m_nAbort.load(std::memory_order_relaxed) != 0) return true;
  CLuaScript* host = HostSlot(L);
  return host && host->IsStopRequested();
}

void CountHook(lua_State* L, lua_Debug*);

// Raises the cancel error; level is that of the Lua function whose line it names.
[[noreturn]] void RaiseCancel(lua_State* L, int level) {
  // From now on every instruction raises again, so a script that catches the error with
  // pcall is stopped at the next instruction outside it and cannot loop on.
  lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
  luaL_where(L, level);
  lua_pushstring(L, kAbortText);
  lua_concat(L, 2);
  lua_error(L);
  __builtin_unreachable();
}

void CountHook(lua_State* L, lua_Debug*) {
  // Level 0: inside a hook that is the Lua function being run, so the line is the
  // script's own. The poll comes first, so a cancel it takes stops this very check.
  CRunningScript::PollRun();
  if (StopRequestedFor(L)) RaiseCancel(L, 0);
}

// Every global function of the suite runs through here: a cancelled run does nothing
// more outside Lua (no file written, no line printed), even where no instruction of
// Lua runs between two calls.
int GuardedCall(lua_State* L) {
  if (StopRequestedFor(L)) RaiseCancel(L, 1);
  const auto fn = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(1)));
  const int n = fn(L);
  // A stop asked for while the function ran takes effect on its return.
  if (StopRequestedFor(L)) RaiseCancel(L, 1);
  return n;
}

// Lua's own io and os functions and file methods, guarded as the suite's are. A child
// program (os.execute, a popen file's close) that died of SIGINT or SIGTERM cancels the
// run as the program's own Ctrl-C does: system() keeps SIGINT from this process while
// the child runs, so nothing else would tell. A plain C function is called in place (its
// argument errors keep their function's name); one with upvalues of its own through Lua.
int GuardedLibCall(lua_State* L) {
  if (StopRequestedFor(L)) RaiseCancel(L, 1);
  int n = 0;
  if (lua_islightuserdata(L, lua_upvalueindex(1))) {
    n = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(1)))(L);
  } else {
    const int base = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, base, LUA_MULTRET);
    n = lua_gettop(L);
  }
  if (n == 3 && lua_type(L, -2) == LUA_TSTRING && std::strcmp(lua_tostring(L, -2), "signal") == 0) {
    const lua_Integer sig = lua_tointeger(L, -1);
    if (sig == SIGINT || sig == SIGTERM) RunningScript()->RequestAbort();
  }
  if (StopRequestedFor(L)) RaiseCancel(L, 1);
  return n;
}

// The registry bridge makes the same check itself (it is called most, in loops).
bool SelfGuarded(lua_CFunction fn) { return fn == &Lua_JCallFunction || fn == &Lua_run; }

// ---- error positions the script itself sees ----
// The chunk holds lines the host wrote before the script's code, so Lua's positions are
// chunk lines. pcall, xpcall and debug.traceback hand the script its own lines instead.

void MapMessage(lua_State* L, int idx) {
  CLuaScript* host = HostSlot(L);
  if (!host || lua_type(L, idx) != LUA_TSTRING) return;
  idx = lua_absindex(L, idx);
  std::size_t n = 0;
  const char* s = lua_tolstring(L, idx, &n);
  const std::string mapped = host->MapChunkPositions(std::string(s, n));
  lua_pushlstring(L, mapped.data(), mapped.size());
  lua_replace(L, idx);
}

// As the base library's pcall, with the error message mapped.
int FinishPcall(lua_State* L, int status, lua_KContext extra) {
  if (status != LUA_OK && status != LUA_YIELD) {
    lua_pushboolean(L, 0);
    lua_pushvalue(L, -2);
    MapMessage(L, -1);
    return 2;
  }
  return lua_gettop(L) - static_cast<int>(extra);
}

int Pcall(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushboolean(L, 1);
  lua_insert(L, 1);
  const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, &FinishPcall);
  return FinishPcall(L, status, 0);
}

// debug.traceback([thread,] [message [, level]]), with the positions mapped.
int Traceback(lua_State* L) {
  int arg = 0;
  lua_State* L1 = L;
  if (lua_isthread(L, 1)) {
    arg = 1;
    L1 = lua_tothread(L, 1);
  }
  const char* msg = lua_tostring(L, arg + 1);
  if (!msg && !lua_isnoneornil(L, arg + 1)) {
    lua_pushvalue(L, arg + 1);
    return 1;
  }
  const int level = static_cast<int>(luaL_optinteger(L, arg + 2, L == L1 ? 1 : 0));
  luaL_traceback(L, L1, msg, level);
  MapMessage(L, -1);
  return 1;
}

// xpcall's message handler: the script's handler gets the mapped message. The traceback
// as handler is run here, so that its first level is where the error was raised.
int MapThenHandle(lua_State* L) {
  MapMessage(L, 1);
  lua_settop(L, 1);
  if (lua_tocfunction(L, lua_upvalueindex(1)) == &Traceback) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    MapMessage(L, -1);
    return 1;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

// coroutine.resume, with the message of a coroutine that failed mapped.
int Resume(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  if (lua_gettop(L) >= 2 && lua_isboolean(L, 1) && !lua_toboolean(L, 1)) MapMessage(L, 2);
  return lua_gettop(L);
}

int Xpcall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, &MapThenHandle, 1);
  lua_replace(L, 2);
  lua_pushboolean(L, 1);
  lua_pushvalue(L, 1);
  lua_rotate(L, 3, 2);
  const int status = lua_pcallk(L, n - 2, LUA_MULTRET, 2, 2, &FinishPcall);
  return FinishPcall(L, status, 2);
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
  // Every function of io and os and every method of a file but the collector's and the
  // printer's.
  lua_getglobal(L, "io");
  lua_getglobal(L, "os");
  luaL_getmetatable(L, LUA_FILEHANDLE);
  for (int t = -3; t <= -1; ++t) {
    const int table = lua_absindex(L, t);
    lua_pushnil(L);
    while (lua_next(L, table)) {
      const char* key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
      if (lua_iscfunction(L, -1) && std::strcmp(key, "__gc") != 0 && std::strcmp(key, "__tostring") != 0) {
        if (!lua_getupvalue(L, -1, 1)) {
          const lua_CFunction fn = lua_tocfunction(L, -1);
          lua_pop(L, 1);
          lua_pushlightuserdata(L, reinterpret_cast<void*>(fn));
        } else {
          lua_pop(L, 1);
        }
        lua_pushcclosure(L, &GuardedLibCall, 1);
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, table);
      } else {
        lua_pop(L, 1);
      }
    }
  }
  lua_pop(L, 3);
  lua_register(L, "pcall", &Pcall);
  lua_register(L, "xpcall", &Xpcall);
  lua_getglobal(L, "debug");
  lua_pushcfunction(L, &Traceback);
  lua_setfield(L, -2, "traceback");
  lua_pop(L, 1);
  lua_getglobal(L, "coroutine");
  lua_getfield(L, -1, "resume");
  lua_pushcclosure(L, &Resume, 1);
  lua_setfield(L, -2, "resume");
  lua_pop(L, 1);
  // Replaces whatever the package library took from LUA_PATH/LUA_CPATH or its
  // compiled-in defaults (which search the current folder).
  lua_getglobal(L, "package");
  lua_pushlstring(L, sp->sPath.data(), sp->sPath.size());
  lua_setfield(L, -2, "path");
  lua_pushlstring(L, sp->sCPath.data(), sp->sCPath.size());
  lua_setfield(L, -2, "cpath");
  // Lua's own file searcher, but for the support files' compiled companions.
  lua_getfield(L, -1, "searchers");
  quorlua::PushLuaFileSearcher(L, nullptr, sp->sSupport);
  lua_rawseti(L, -2, 2);
  lua_pop(L, 2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  for (const luaL_Reg* reg = QuorLuaGlobals(); reg->name; ++reg) {
    if (SelfGuarded(reg->func)) {
      lua_pushcfunction(L, reg->func);
    } else {
      lua_pushlightuserdata(L, reinterpret_cast<void*>(reg->func));
      lua_pushcclosure(L, &GuardedCall, 1);
    }
    lua_setfield(L, -2, reg->name);
  }
  lua_pop(L, 1);
  if (sp->bRestricted) CLuaRestricted::Apply(L, sp->sSupport, sp->sScriptDir);
  return 0;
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

}  // namespace quorlua

CLuaScript::CLuaScript() = default;

CLuaScript::~CLuaScript() { Close(); }

std::size_t CLuaScript::MemoryLimit() {
  std::string text;
  if (plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), "Lua", "MemoryLimitMB", text)) {
    char* end = nullptr;
    const double mb = plat::CStrtod(text.c_str(), &end);
    if (end != text.c_str() && mb > 0 && mb < 1e12) return static_cast<std::size_t>(mb * 1048576.0);
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
  return static_cast<std::size_t>(1) << 32;
}

void* CLuaScript::Allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
  auto* host = static_cast<CLuaScript*>(ud);
  // Without a block, osize tells the kind of object, not a size.
  const std::size_t old = ptr ? osize : 0;
  MemoryBudget& budget = *host->m_pBudget;
  if (nsize == 0) {
    std::free(ptr);
    host->m_nMemUsed -= old;
    budget.nUsed -= old;
    return nullptr;
  }
  if (nsize > old && nsize - old > budget.nLimit - std::min(budget.nUsed, budget.nLimit)) {
    // Lua raises its memory error here; note where the chunk was, since no message
    // handler runs for that error.
    if (host->m_pState) host->m_nErrorLine = host->CurrentChunkLine(host->m_pState);
    return nullptr;
  }
  void* block = std::realloc(ptr, nsize);
  if (!block) {
    if (host->m_pState) host->m_nErrorLine = host->CurrentChunkLine(host->m_pState);
    return nullptr;
  }
  host->m_nMemUsed = host->m_nMemUsed - old + nsize;
  budget.nUsed = budget.nUsed - old + nsize;
  return block;
}

int CLuaScript::CurrentChunkLine(lua_State* L) const {
  lua_Debug ar;
  for (int level = 0; lua_getstack(L, level, &ar); ++level) {
    if (!lua_getinfo(L, "Sl", &ar)) break;
    if (ar.currentline > 0 && ar.source && m_sChunkName == ar.source) return ar.currentline;
  }
  return 0;
}

// Message handler of the chunk's protected call: notes the line the chunk was at when
// the error was raised (the error text may carry no position, or another file's).
int CLuaScript::OnError(lua_State* L) {
  if (CLuaScript* host = HostSlot(L)) host->m_nErrorLine = host->CurrentChunkLine(L);
  return 1;
}

bool CLuaScript::Init(const std::string& sScriptPath) {
  if (m_pState || m_bValid) Close();
  m_bStop.store(0);
  // Lua writes and reads numbers through the C library in the process locale.
  plat::KeepNumericC();
  m_nMemUsed = 0;
  // A state opened while another runs on this thread belongs to that run (a called
  // script, a run started from the running script): it draws on the same bound.
  CLuaScript* running = t_pRunningHost;
  if (running && running != this && running->m_pBudget) {
    m_pBudget = running->m_pBudget;
  } else {
    m_pBudget = std::make_shared<MemoryBudget>();
    m_pBudget->nLimit = MemoryLimit();
  }
  lua_State* L = lua_newstate(&CLuaScript::Allocate, this);
  if (!L) return false;
  lua_atpanic(L, [](lua_State* P) -> int {
    std::fprintf(stderr, "Lua: unprotected error: %s\n",
                 lua_type(P, -1) == LUA_TSTRING ? lua_tostring(P, -1) : "(no text)");
    return 0;
  });
  HostSlot(L) = this;
  SearchPaths sp = ComposeSearchPaths(sScriptPath);
  sp.bRestricted = CLuaRestricted::IsOn();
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
    lua_State* L = m_pState;
    // Finalisers still run while the state closes; they must not find it half gone.
    m_pState = nullptr;
    lua_close(L);
  }
  m_bValid = false;
  return true;
}

void CLuaScript::Stop() { m_bStop.store(1); }

bool CLuaScript::CancelRequested() {
  const CLuaScript* host = t_pRunningHost;
  return (host && host->IsStopRequested()) || RunningScript()->m_nAbort.load() != 0;
}

bool CLuaScript::IsValid() { return m_bValid; }

bool CLuaScript::IsStopRequested() const {
  for (const CLuaScript* h = this; h; h = h->m_pOuter)
    if (h->m_bStop.load(std::memory_order_relaxed) != 0) return true;
  return false;
}

void CLuaScript::SetSourceMap(std::vector<SourceLine> aryLine, std::vector<std::string> aryPiece) {
  m_aSource = std::move(aryLine);
  m_aPiece = std::move(aryPiece);
}

bool CLuaScript::RunBuffer(std::vector<std::string>& aryLine, const std::string& sName) {
  return RunBuffer(quorlua::JoinChunk(aryLine), sName);
}

bool CLuaScript::RunBuffer(const std::string& sChunk, const std::string& sName) {
  m_sChunkName = sName.empty() ? "Temp" : sName;
  m_nErrorLine = 0;
  m_bCancelled = false;
  lua_State* L = m_pState;
  if (!L) return false;
  lua_settop(L, 0);
  RunningScope scope(this, m_pOuter);
  lua_pushcfunction(L, &CLuaScript::OnError);
  int status = luaL_loadbufferx(L, sChunk.data(), sChunk.size(), m_sChunkName.c_str(), nullptr);
  if (status == LUA_OK) status = lua_pcall(L, 0, LUA_MULTRET, 1);
  m_nStatus = status;
  const bool bStopped = IsStopRequested() || RunningScript()->m_nAbort.load() != 0;
  if (status == LUA_OK && bStopped) {
    // The script caught the abort error itself; the run still ends as cancelled.
    lua_settop(L, 0);
    lua_pushstring(L, kAbortText);
    m_bCancelled = true;
    return false;
  }
  if (status != LUA_OK) {
    m_bCancelled = bStopped;
    // Only the error value stays, on top.
    lua_replace(L, 1);
    lua_settop(L, 1);
    return false;
  }
  lua_settop(L, 0);
  return true;
}

std::string CLuaScript::printMessage(lua_State*) { return RunningScript()->m_sText; }

namespace {

// Reads "<digits>" and the end mark at pos (":" after a position, ">" closing a
// function's "<position>" in a traceback); the number, and pos moved past the mark. 0
// when absent.
long ReadLineField(const std::string& text, std::size_t& pos, char* mark = nullptr) {
  std::size_t digits = 0;
  long line = 0;
  while (pos + digits < text.size() && text[pos + digits] >= '0' && text[pos + digits] <= '9' && digits < 9) {
    line = line * 10 + (text[pos + digits] - '0');
    ++digits;
  }
  if (digits == 0 || pos + digits >= text.size()) return 0;
  const char end = text[pos + digits];
  if (end != ':' && !(mark && end == '>')) return 0;
  if (mark) *mark = end;
  pos += digits + 1;
  return line;
}

}  // namespace

std::string CLuaScript::ErrorMessage(lua_State*) {
  if (m_bCancelled) return kAbortText;
  std::string sRaw;
  lua_State* L = m_pState;
  if (!L) {
    return "Lua 状态无法创建";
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

  // The chunk's own position: Lua writes it as [string "<name>"]:<line>: in front of the
  // text, several times over when an error is passed on (coroutine.wrap); the innermost
  // is where it was raised.
  const std::string prefix = "[string \"" + m_sChunkName + "\"]:";
  long chunkLine = 0;
  std::string rest = sRaw;
  while (rest.compare(0, prefix.size(), prefix) == 0) {
    std::size_t pos = prefix.size();
    const long line = ReadLineField(rest, pos);
    if (line == 0) break;
    chunkLine = line;
    rest.erase(0, pos);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  }
  if (chunkLine == 0) chunkLine = m_nErrorLine;

  // Positions of the chunk inside the text (an error message the script passed on, a
  // finaliser's error) name the script's lines too.
  long firstLine = 0;
  std::string text = MapChunkPositions(rest, &firstLine);
  if (chunkLine == 0) chunkLine = firstLine;
  // A syntax error names the line of the block it could not close.
  if (m_nStatus == LUA_ERRSYNTAX) {
    static const std::string kClose = " at line ";
    for (std::size_t at = text.find("(to close '"); at != std::string::npos;
         at = text.find("(to close '", at + 1)) {
      const std::size_t lineAt = text.find(kClose, at);
      const std::size_t end = lineAt == std::string::npos ? lineAt : text.find(')', lineAt);
      if (end == std::string::npos) break;
      const std::string digits = text.substr(lineAt + kClose.size(), end - lineAt - kClose.size());
      if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        continue;
      const std::string mapped = DescribeLine(std::atoi(digits.c_str()));
      text.replace(lineAt + 4, end - lineAt - 4, mapped);
    }
  }

  const LineRef ref = MapLine(static_cast<int>(chunkLine));
  if (ref.nLine <= 0) return text;
  std::string sMessage = plat::CFormat("Error at line %i => ", ref.nLine);
  if (ref.nPiece > 0) sMessage += "[" + m_aPiece[static_cast<std::size_t>(ref.nPiece)] + "] ";
  sMessage += text;
  return sMessage;
}

std::string CLuaScript::MapChunkPositions(const std::string& raw, long* firstLine) const {
  const std::string prefix = "[string \"" + m_sChunkName + "\"]:";
  std::string text;
  for (std::size_t at = 0;;) {
    const std::size_t hit = raw.find(prefix, at);
    if (hit == std::string::npos) {
      text.append(raw, at, std::string::npos);
      break;
    }
    std::size_t pos = hit + prefix.size();
    char mark = ':';
    const long line = ReadLineField(raw, pos, &mark);
    text.append(raw, at, hit - at);
    if (line == 0) {
      text += prefix;
      at = hit + prefix.size();
      continue;
    }
    if (firstLine && *firstLine == 0 && mark == ':') *firstLine = line;
    text += DescribeLine(static_cast<int>(line));
    text += mark;
    at = pos;
  }
  return text;
}

CLuaScript::LineRef CLuaScript::MapLine(int chunkLine) const {
  if (m_aSource.empty()) return LineRef{0, chunkLine};
  const int n = static_cast<int>(m_aSource.size());
  if (chunkLine >= 1 && chunkLine <= n) {
    const SourceLine& s = m_aSource[static_cast<std::size_t>(chunkLine - 1)];
    if (s.nPiece >= 0 && s.nPiece < static_cast<int>(m_aPiece.size())) return LineRef{s.nPiece, s.nLine};
  }
  // A line the host wrote (or the end of the chunk): before the action's code it is
  // counted to the code's first line, after it to its last.
  int first = 0, last = 0;
  for (int i = 0; i < n; ++i) {
    if (m_aSource[static_cast<std::size_t>(i)].nPiece != 0) continue;
    if (!first) first = i + 1;
    last = i + 1;
  }
  if (!first || chunkLine < first) return LineRef{0, 1};
  return LineRef{0, m_aSource[static_cast<std::size_t>(last - 1)].nLine};
}

std::string CLuaScript::DescribeLine(int chunkLine) const {
  const LineRef ref = MapLine(chunkLine);
  std::string s = plat::CFormat("line %i", ref.nLine);
  if (ref.nPiece > 0) s += " [" + m_aPiece[static_cast<std::size_t>(ref.nPiece)] + "]";
  return s;
}

namespace quorlua {

bool StopRequested(lua_State* L) { return StopRequestedFor(L); }

void RaiseStop(lua_State* L) { RaiseCancel(L, 1); }

}  // namespace quorlua
