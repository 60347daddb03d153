// The global-function table of every Lua state, and the globals about output text,
// search paths, run control and single values.
#include "luaglobals/LuaGlobals.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CWndRegistry.h"
#include "luaglobals/LuaGlobalsUtil.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace luaglobals {

std::string ArgText(lua_State* L, int idx) {
  const int t = lua_type(L, idx);
  if (t != LUA_TSTRING && t != LUA_TNUMBER) return std::string();
  size_t len = 0;
  const char* s = lua_tolstring(L, idx, &len);
  return s ? std::string(s, len) : std::string();
}

int TruncInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int ArgInt(lua_State* L, int idx) { return TruncInt(lua_tonumber(L, idx)); }

void RaiseArgError(lua_State* L, const char* label, const char* kind, int pos) {
  luaL_error(L, "'%s' needs one '%s' as argument %d", label, kind, pos);
  __builtin_unreachable();
}

void RaiseAbort(lua_State* L) {
  luaL_error(L, "%s", kAbortText);
  __builtin_unreachable();
}

void PushNumber(lua_State* L, double v) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (std::trunc(v) == v && std::fabs(v) <= kExact)
    lua_pushinteger(L, static_cast<lua_Integer>(v));
  else
    lua_pushnumber(L, v);
}

}  // namespace luaglobals

using namespace luaglobals;

void QuorLuaAppendPackageField(lua_State* L, const char* field, const std::string& addition) {
  lua_getglobal(L, "package");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_getfield(L, -1, field);
  std::string old = ArgText(L, -1);
  lua_pop(L, 1);
  const std::string value = old + ";" + addition;
  lua_pushlstring(L, value.data(), value.size());
  lua_setfield(L, -2, field);
  lua_pop(L, 1);
}

double& QuorLuaCalcResult() {
  static double result = 0.0;
  return result;
}

// ---- output text ----

namespace {

// Every argument through luaL_tolstring (so __tostring, nil, booleans and tables all
// give a text), joined without separator.
std::string JoinArgs(lua_State* L) {
  std::string piece;
  const int n = lua_gettop(L);
  for (int i = 1; i <= n; ++i) {
    size_t len = 0;
    const char* s = luaL_tolstring(L, i, &len);
    piece.append(s, len);
    lua_pop(L, 1);
  }
  return piece;
}

// A search-path template is kept only when it names an absolute place: relative
// entries ("./?.lua", "?.lua", "lib/?.lua") are taken relative to the running script's
// folder, and dropped when the run has none, so the process's current folder is never
// searched.
std::string ResolveTemplates(const std::string& addition) {
  std::vector<std::string> entries;
  CStringOpr::SpliteStrToAry(addition, ";", entries);
  const std::string base = RunningScript()->m_sCurPath;
  std::vector<std::string> kept;
  for (std::string e : entries) {
    e = CStringOpr::TrimSpace(e, 0);
    if (e.empty()) continue;
    for (char& c : e)
      if (c == '\\') c = '/';
    const bool absolute = e[0] == '/' || (e.size() >= 2 && e[1] == ':');
    if (!absolute) {
      if (base.empty()) continue;
      while (e.compare(0, 2, "./") == 0) e.erase(0, 2);
      if (e.empty() || e == ".") continue;
      e = CStringOpr::getPath(base) + e;
      if (e.empty() || e[0] != '/') continue;
    }
    for (size_t p; (p = e.find("/./")) != std::string::npos;) e.erase(p, 2);
    kept.push_back(e);
  }
  return CStringOpr::MergeAryToStr(kept, ";", 0);
}

}  // namespace

int Lua_print(lua_State* L) {
  RunningScript()->AppendOutput(JoinArgs(L), CRunningScript::kPrintLine);
  return 0;
}

int Lua_printerr(lua_State* L) {
  RunningScript()->AppendOutput(JoinArgs(L), CRunningScript::kPrintSameLine);
  return 0;
}

// ---- single values ----

int Lua_JOutNumber(lua_State* L) {
  RunningScript()->StepProgress(1);
  QuorLuaCalcResult() = LuaCheckNumber(L, 1, "JOutNumber");
  lua_settop(L, 1);
  return 1;
}

int Lua_returnOK(lua_State* L) {
  const double v = LuaCheckNumber(L, 1, "Lua_Return");
  if (CRunJScriptOut* out = RunningScript()->m_pOut) out->m_nReturn = TruncInt(v);
  return 0;
}

int Lua_absPath(lua_State* L) {
  const std::string rel = ArgText(L, 1);
  std::string base = ArgText(L, 2);
  if (base.empty()) base = RunningScript()->m_sCurPath;
  const std::string abs = CStringOpr::GetAbsolutePath(rel, base);
  lua_pushlstring(L, abs.data(), abs.size());
  return 1;
}

int Lua_guid(lua_State* L) {
  const std::string g = CStringOpr::GetGUID();
  lua_pushlstring(L, g.data(), g.size());
  return 1;
}

int Lua_utf8(lua_State* L) {
  // Lua texts are UTF-8 already; the round trip through UTF-16 only replaces invalid
  // bytes with U+FFFD, so the result is always valid UTF-8.
  size_t len = 0;
  LuaCheckString(L, 1, "lua_utf8");
  const char* s = lua_tolstring(L, 1, &len);
  const std::string out = plat::Utf16ToUtf8(plat::Utf8ToUtf16(std::string_view(s, len)));
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

int Lua_jmessage(lua_State* L) {
  const std::string text = LuaCheckString(L, 1, "JMessageBox");
  const int style = TruncInt(LuaCheckNumber(L, 2, "JOutNumber"));
  const int answer = plat::Ui().MessageBox(text, std::string(), static_cast<unsigned>(style));
  lua_pushinteger(L, answer);
  return 1;
}

int Lua_mkdir(lua_State* L) {
  std::string path = LuaCheckString(L, 1, "lua_AutoName");
  for (char& c : path)
    if (c == '\\') c = '/';
  std::error_code ec;
  int result;
  if (std::filesystem::is_directory(path, ec))
    result = 0;
  else if (path.empty() || std::filesystem::exists(path, ec))
    result = -1;  // a file is in the way, or nothing to create
  else
    result = CStringOpr::CreateFolderChain(path) && std::filesystem::is_directory(path, ec) ? 1 : -1;
  lua_pushinteger(L, result);
  return 1;
}

// ---- search paths ----

int Lua_addpath(lua_State* L) {
  const std::string field = ArgText(L, 1);
  const std::string addition = ResolveTemplates(ArgText(L, 2));
  if (!field.empty() && !addition.empty()) QuorLuaAppendPackageField(L, field.c_str(), addition);
  return 0;
}

int Lua_include(lua_State* L) {
  const std::string file = ArgText(L, 1);
  const std::string path = RunningScript()->GetAbsolutePath(file);
  if (file.empty() || path.empty() || path[0] != '/') {
    lua_pushboolean(L, 0);
    const std::string msg = "include: '" + file + "' has no folder to resolve against";
    lua_pushlstring(L, msg.data(), msg.size());
    return 2;
  }
  const std::string ext = plat::AsciiLower(CStringOpr::getExt(path));
  const std::string folder = CStringOpr::getPath(path);
  const std::string name = CStringOpr::getNameWithoutPath(path);
  if (ext == ".lua") {
    QuorLuaAppendPackageField(L, "path", folder + "?.lua");
  } else if (ext == ".so" || ext == ".dll") {
    QuorLuaAppendPackageField(L, "cpath", folder + "?" + ext);
  } else {
    QuorLuaAppendPackageField(L, "path", folder + "?.lua");
    QuorLuaAppendPackageField(L, "cpath", folder + "?.so");
  }
  // Loaded in the calling state: the paths were just extended there, and no other
  // state is entered while this one runs.
  lua_getglobal(L, "require");
  lua_pushlstring(L, name.data(), name.size());
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
    if (RunningScript()->AbortRequested()) RaiseAbort(L);
    size_t len = 0;
    const char* err = luaL_tolstring(L, -1, &len);
    const std::string msg(err, len);
    lua_pop(L, 2);
    lua_pushboolean(L, 0);
    lua_pushlstring(L, msg.data(), msg.size());
    return 2;
  }
  lua_pushboolean(L, 1);
  return 1;
}

// ---- run control ----

int Lua_allowMultiExe(lua_State* L) {
  const bool on = lua_gettop(L) >= 1 && lua_tonumber(L, 1) > 0;
  FrameGlobeInfo()->m_bBuildScript = on ? 1 : 0;
  return 0;
}

int Lua_cancel(lua_State* L) {
  RunningScript()->RequestAbort();
  RaiseAbort(L);
}

int Lua_gameover(lua_State* L) {
  CRunningScript* rs = RunningScript();
  if (CRegWnd* wnd = rs->FindWnd()) {
    if (wnd->HasWindow()) wnd->DestroyWindow();
    rs->m_bGameOver = 1;
  }
  rs->RequestAbort();
  RaiseAbort(L);
}

// ---- the table ----

const luaL_Reg* QuorLuaGlobals() {
  static const luaL_Reg kTable[] = {
      {"print", Lua_print},
      {"printerr", Lua_printerr},
      {"outputimage", Lua_outputimage},
      {"joutputreturn", Lua_joutputreturn},
      {"JCalculate", Lua_JCalculate},
      {"JOutNumber", Lua_JOutNumber},
      {"jcall", Lua_jcall},
      {"queryQcf", Lua_queryQcf},
      {"JSetResult", Lua_JSetResult},
      {"JGetResult", Lua_JGetResult},
      {"JAddWatch", Lua_JAddWatch},
      {"JCallFunction", Lua_JCallFunction},
      {"JSetVar", Lua_JSetVar},
      {"JSetVarDef", Lua_JSetVarDef},
      {"autoname", Lua_autoname},
      {"jmessage", Lua_jmessage},
      {"addpath", Lua_addpath},
      {"allowMultiExe", Lua_allowMultiExe},
      {"include", Lua_include},
      {"gdSpeed", Lua_gdSpeed},
      {"gsSpeed", Lua_gsSpeed},
      {"gameover", Lua_gameover},
      {"returnOK", Lua_returnOK},
      {"cancel", Lua_cancel},
      {"absPath", Lua_absPath},
      {"guid", Lua_guid},
      {"run", Lua_run},
      {"utf8", Lua_utf8},
      {"readTable", Lua_readTable},
      {"writeTable", Lua_writeTable},
      {"mkdir", Lua_mkdir},
      {"a2u", Lua_a2u},
      {"u2a", Lua_u2a},
      {"u2u8", Lua_u2u8},
      {"u82u", Lua_u82u},
      {"a2u8", Lua_a2u8},
      {"u82a", Lua_u82a},
      {"getfilesizew", Lua_getfilesizew},
      {"getallfilewc", Lua_getallfilewc},
      {"getallfilews", Lua_getallfilews},
      {nullptr, nullptr},
  };
  return kTable;
}
