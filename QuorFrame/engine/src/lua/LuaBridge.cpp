// The Lua side of the function registry: calls by name with "=|="-joined parameters and
// typed results, direct result access, entity output texts and calls of other scripts.
#include "lua/LuaBridge.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <exception>
#include <lua.hpp>
#include <memory>

#include "QuorFrame/CLuaScript.h"
#include "platform/NumText.h"
#include "output/EntityCommands.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CallJScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "lua/LuaHost.h"
#include "platform/NumText.h"

namespace {

constexpr const char kCallLabel[] = "CallFunction";

// Truncation towards zero into the int range (NaN gives 0).
int ToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Leading integer of a text, clamped to 32 bits; 0 when there is none. A short text of
// digits alone (what functions answer nearly always) is read here without a call.
int TextToInt(const std::string& s) {
  const std::size_t n = s.size();
  if (n > 0 && n <= 9) {
    int v = 0;
    std::size_t i = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
    if (i == n) return v;
  }
  return plat::CLeadingInt(s);
}

// Equal texts of equal length, compared inline: names are short. From 8 to 16 bytes
// the first and the last eight (overlapping) cover the whole text.
bool SameText(std::string_view a, const char* b) {
  const std::size_t n = a.size();
  if (n >= 8 && n <= 16) {
    std::uint64_t x[2];
    std::uint64_t y[2];
    std::memcpy(&x[0], a.data(), 8);
    std::memcpy(&y[0], b, 8);
    std::memcpy(&x[1], a.data() + n - 8, 8);
    std::memcpy(&y[1], b + n - 8, 8);
    return x[0] == y[0] && x[1] == y[1];
  }
  if (n > 16) return std::memcmp(a.data(), b, n) == 0;
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// One look at the argument: lua_tolstring answers null exactly where a string check
// fails, and only then is the error raised.
std::string_view CheckedText(lua_State* L, int pos) {
  std::size_t n = 0;
  const char* s = lua_tolstring(L, pos, &n);
  if (!s) {
    LuaCheckString(L, pos, kCallLabel);
    return std::string_view();
  }
  return std::string_view(s, n);
}

// The first "=|=" in [p, end), or null. Parameter texts are short: a byte loop is cheaper
// there than a library call.
const char* FindSeparator(const char* p, const char* end) {
  if (end - p > 32) {
    while ((p = static_cast<const char*>(std::memchr(p, '=', end - p))) != nullptr) {
      if (end - p >= 3 && p[1] == '|' && p[2] == '=') return p;
      ++p;
    }
    return nullptr;
  }
  for (; end - p >= 3; ++p)
    if (p[0] == '=' && p[1] == '|' && p[2] == '=') return p;
  return nullptr;
}

// Splits at every "=|=" into the reused list; a text without it (also the empty text)
// gives one parameter. The list mostly holds the same call's texts from an earlier run,
// so a piece already in place is left as it is.
void SplitParams(std::string_view text, std::vector<std::string>& out) {
  std::size_t n = 0;
  const char* piece = text.data();
  const char* const end = piece + text.size();
  for (;;) {
    const char* const hit = FindSeparator(piece, end);
    const std::string_view part(piece, (hit ? hit : end) - piece);
    if (n < out.size()) {
      std::string& slot = out[n];
      if (slot.size() != part.size() || !SameText(part, slot.data())) slot.assign(part);
    } else {
      out.emplace_back(part);
    }
    ++n;
    if (!hit) break;
    piece = hit + 3;
  }
  if (out.size() != n) out.resize(n);
}

// Runs a registry function; a C++ exception from it becomes a Lua error once the
// exception object is gone. A found function runs without a second look-up.
inline __attribute__((always_inline)) void CallRegistry(lua_State* L, CSTDGlobeInfo& globe,
                                                         CSTDGlobeInfo::Function found,
                                                         const std::string& name,
                                                         std::vector<std::string>& params) {
  char failure[256];  // written only when the function threw
  try {
    if (found)
      globe.RunFound(found, name, params);
    else
      globe.RunFunction(name, params, nullptr, 1);
    return;
  } catch (const std::exception& e) {
    std::snprintf(failure, sizeof failure, "%s: %s", name.c_str(), e.what());
  }
  luaL_error(L, "%s", failure);
}

// Scripts call a handful of names in their loops: the registry name and function of
// each are kept by the Lua text of the name (short Lua strings are interned, so a name
// keeps its address while it lives) and checked against the text and the registry's
// generation, so a name is neither rebuilt nor hashed again on every call.
struct NameCache {
  struct Entry {
    const char* key = nullptr;
    std::size_t len = 0;
    unsigned long long generation = 0;
    CSTDGlobeInfo::Function func = nullptr;
    std::string registryName;  // "QC_" + name
  };
  static constexpr std::size_t kSize = 64;
  Entry entries[kSize];

  // The registry name of a script-level name; found is the function registered under
  // exactly that name, or null when the registry must resolve it (command words).
  const std::string& Resolve(CSTDGlobeInfo& globe, std::string_view name,
                             CSTDGlobeInfo::Function& found) {
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(name.data()) >> 4) % kSize;
    Entry& e = entries[slot];
    const unsigned long long generation = globe.GetFunctionGeneration();
    if (e.key != name.data() || e.len != name.size() || e.generation != generation ||
        !SameText(name, e.registryName.data() + 3)) {
      e.registryName.assign("QC_");
      e.registryName.append(name.data(), name.size());
      e.key = name.data();
      e.len = name.size();
      e.generation = generation;
      // Text after a ">" becomes parameters: such names go the registry's whole way.
      e.func = name.find('>') == std::string_view::npos ? globe.FindFunction(e.registryName)
                                                         : nullptr;
    }
    found = e.func;
    return e.registryName;
  }
};

// Pushes result k for the k-th letter of "d|n|s|..." and returns how many were pushed.
int PushTyped(lua_State* L, CSTDGlobeInfo& globe, std::string_view types) {
  if (types.empty()) return 0;
  // One letter is what most calls ask for: no list to walk.
  if (types.size() == 1) {
    const std::string& value = globe.GetResultRef(0);
    switch (types[0]) {
      case 'd': lua_pushnumber(L, plat::CStrtod(value.c_str(), nullptr)); return 1;
      case 'n': lua_pushinteger(L, TextToInt(value)); return 1;
      case 's': lua_pushlstring(L, value.data(), value.size()); return 1;
      default: return 0;
    }
  }
  int pushed = 0;
  int k = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = types.find('|', start);
    const std::string_view letter =
        types.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    if (letter == "d" || letter == "n" || letter == "s") {
      // A C function always has LUA_MINSTACK free slots; only long lists ask for more.
      if (pushed >= LUA_MINSTACK - 1) luaL_checkstack(L, 1, "too many results");
      const std::string& value = globe.GetResultRef(k);
      if (letter == "d")
        lua_pushnumber(L, plat::CStrtod(value.c_str(), nullptr));
      else if (letter == "n")
        lua_pushinteger(L, TextToInt(value));
      else
        lua_pushlstring(L, value.data(), value.size());
      ++pushed;
    }
    ++k;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return pushed;
}

void ShowCall(CRunningScript* rs, std::string_view name, const std::vector<std::string>& params) {
  // Only a progress window shows it; skip building the text otherwise.
  if (!rs->m_pProgressWnd) return;
  std::string text(name);
  text += ' ';
  text += CStringOpr::MergeAryToStr(params, " ", 0);
  rs->SetProgressSysInfo(text);
}

// Reused between calls: a bridge call allocates nothing once these have grown. One
// block for the process: the registry it feeds is used from one thread only.
struct BridgeBuffers {
  std::string name;
  std::vector<std::string> params;
  NameCache cache;
};
BridgeBuffers g_bridge;

// Both live for the whole process; taken once, they cost no call per bridge call.
CRunningScript* RunState() {
  static CRunningScript* const rs = RunningScript();
  return rs;
}
CSTDGlobeInfo& Globe() {
  static CSTDGlobeInfo* const globe = STDGlobeInfo();
  return *globe;
}

int CallFunctionCommon(lua_State* L, bool bWholeText) {
  // Registered without the common guard: the cancel check is made here.
  if (quorlua::StopRequested(L)) quorlua::RaiseStop(L);
  CRunningScript* rs = RunState();
  // Without a progress bar a step does nothing.
  if (rs->m_pProgress) rs->StepProgress(1);
  const std::string_view name = CheckedText(L, 1);
  const std::string_view text = CheckedText(L, 2);
  const std::string_view types = CheckedText(L, 3);
  CSTDGlobeInfo& globe = Globe();

  BridgeBuffers& t = g_bridge;
  CSTDGlobeInfo::Function found = nullptr;
  const std::string* registryName = &t.name;
  if (bWholeText) {
    t.params.resize(1);
    t.params[0].assign(text.data(), text.size());
    t.name.assign(name.data(), name.size());
    t.name += '>';
    if (rs->m_pCurScript) t.name += rs->m_pCurScript->m_sGUID;
    t.name += '>';
    t.name += rs->m_sRunWnd;
  } else {
    SplitParams(text, t.params);
    registryName = &t.cache.Resolve(globe, name, found);
  }
  ShowCall(rs, name, t.params);
  // The registry takes the parameters and copies the name before the function runs, so
  // a nested bridge call reusing the buffers or refilling a cache entry cannot disturb
  // this one.
  CallRegistry(L, globe, found, *registryName, t.params);
  // A stop asked for while the function ran (a called script, a wait) ends the run here,
  // before the script's next line can write or start anything.
  if (quorlua::StopRequested(L)) quorlua::RaiseStop(L);
  return PushTyped(L, globe, types);
}

int LastEntityId(CRunningScript* rs) {
  return rs->m_pOut ? rs->m_pOut->m_db.AddImgToDb(nullptr) : -1;
}

}  // namespace

int Lua_JCallFunction(lua_State* L) { return CallFunctionCommon(L, false); }

int Lua_run(lua_State* L) { return CallFunctionCommon(L, true); }

int Lua_JSetResult(lua_State* L) {
  const int index = ToInt(LuaCheckNumber(L, 1, "setResult"));
  LuaCheckString(L, 2, "setResult");
  std::size_t n = 0;
  const char* s = lua_tolstring(L, 2, &n);
  STDGlobeInfo()->SetResult(std::string(s, n), index);
  return 0;
}

int Lua_JGetResult(lua_State* L) {
  const int index = ToInt(LuaCheckNumber(L, 1, "getResult"));
  if (index == -1) {
    lua_pushinteger(L, STDGlobeInfo()->GetResultCount());
  } else {
    // Pushed from where it lies: a result may be a face text of hundreds of megabytes.
    const std::string& value = Globe().GetResultRef(index);
    lua_pushlstring(L, value.data(), value.size());
  }
  return 1;
}

int Lua_joutputreturn(lua_State* L) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string_view text = CheckedText(L, 1);
  if (!rs->m_pOut) {
    lua_settop(L, 1);
    return 1;
  }
  const std::string result = quorframe::EntityCommandFromImage(std::string(text), rs->m_pOut->m_db);
  lua_pushlstring(L, result.data(), result.size());
  return 1;
}

namespace {

int FindCallRecord(const JScript* active, const std::string& path, int tag) {
  if (!active) return -1;
  for (int i = 0; i < active->m_callScripts.GetSize(); ++i) {
    const CallJScript& rec = active->m_callScripts.GetAt(i);
    if (rec.m_nValue1 == tag && CStringOpr::comparePathString(rec.m_sPath, path, 1)) return i;
  }
  return -1;
}

// The called script by path: the active script's records, the run's cache, the file.
std::unique_ptr<JScript> LoadCalled(CRunningScript* rs, const std::string& path) {
  if (JScript* active = rs->m_pScript) {
    for (int i = 0; i < active->m_callScripts.GetSize(); ++i) {
      const CallJScript& rec = active->m_callScripts.GetAt(i);
      if (CStringOpr::comparePathString(rec.m_sPath, path, 1))
        return std::make_unique<JScript>(rec.m_script);
    }
  }
  for (int i = 0; i < rs->m_scripts.GetSize(); ++i)
    if (CStringOpr::comparePathString(rs->m_scripts.GetAt(i).m_sFilePath, path, 1))
      return std::make_unique<JScript>(rs->m_scripts.GetAt(i));
  auto script = std::make_unique<JScript>();
  const int ok = script->ReadFile(path, 0);
  script->m_sFilePath = path;
  rs->m_scripts.Add(*script);
  if (!ok) return nullptr;
  return script;
}

// Pushes the values the export list names ("x=name,key||..."); returns the count.
int PushExports(lua_State* L, const std::string& exportList, JScript& called) {
  std::vector<std::string> items;
  CStringOpr::SpliteStrToAry(exportList, "||", items);
  int pushed = 0;
  for (const std::string& item : items) {
    const std::size_t eq = item.find('=');
    const std::string spec = eq == std::string::npos ? item : item.substr(eq + 1);
    const std::size_t comma = spec.find(',');
    const std::string name = spec.substr(0, comma);
    const std::string key = comma == std::string::npos ? std::string() : spec.substr(comma + 1);
    luaL_checkstack(L, 1, "too many exported values");
    const int idx = called.m_variables.FindVariableByName(name);
    if (idx < 0) {
      lua_pushstring(L, "nil");
    } else {
      const JVariable& var = called.m_variables.GetAt(idx);
      const std::string value = var.GetGroupValue(key);
      if (var.m_nType == 0)
        lua_pushnumber(L, plat::CStrtod(value.c_str(), nullptr));
      else
        lua_pushlstring(L, value.data(), value.size());
    }
    ++pushed;
  }
  return pushed;
}

}  // namespace

int Lua_jcall(lua_State* L) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string file(CheckedText(L, 1));
  int action = ToInt(LuaCheckNumber(L, 2, kCallLabel));
  const std::string values(CheckedText(L, 3));
  const std::string actionName(CheckedText(L, 4));

  if (CLuaScript::CallDepth() >= CLuaScript::kMaxCallDepth)
    return luaL_error(L, "jcall refused: called scripts nested deeper than %d levels",
                      CLuaScript::kMaxCallDepth);

  std::string exportList;
  std::string valueText = values;
  const std::size_t sep = values.find("|||");
  if (sep != std::string::npos) {
    exportList = values.substr(0, sep);
    valueText = values.substr(sep + 3);
  }

  const int nOldLast = LastEntityId(rs);
  JScript* const savedCur = rs->m_pCurScript;
  const std::string savedPath = rs->m_sCurPath;
  JScript* const active = rs->m_pScript;
  auto restore = [&] {
    rs->m_pCurScript = savedCur;
    rs->m_sCurPath = savedPath;
  };

  std::unique_ptr<JScript> called;
  std::string calledPath;
  if (file.empty()) {
    if (savedCur) {
      called = std::make_unique<JScript>(*savedCur);
      calledPath = savedPath;
      if (!actionName.empty()) action = called->m_actions.FindByName(actionName, action);
    }
  } else {
    calledPath = rs->GetAbsolutePath(file);
    if (!calledPath.empty() && CStringOpr::FindFile(calledPath)) {
      called = LoadCalled(rs, calledPath);
      if (called) {
        if (!actionName.empty()) action = called->m_actions.FindByName(actionName, action);
        rs->m_sCurPath = calledPath;
      }
    }
  }
  if (rs->m_pStatusBar && !calledPath.empty()) rs->SetProgressSysInfo(calledPath);

  // -1 would mean "the current action" to the script: only an index that names a
  // runnable action is taken, so an invalid one runs nothing.
  if (!called || action < 0 || !called->IsValidAct(action)) {
    restore();
    lua_pushinteger(L, -1);
    lua_pushinteger(L, -1);
    return 2;
  }

  // The same action of a script already running further out would recurse without end;
  // another action of the same file is an ordinary call.
  const std::string key = called->m_sFilePath;
  if (quorlua::IsInProgress(key, action)) {
    restore();
    called.reset();
    // key is a copy: the called script it came from is gone by now.
    return luaL_error(L, "jcall refused: %s action %d is already running (a cycle of called scripts)",
                      key.empty() ? "the running script" : key.c_str(), action);
  }
  const int rec = file.empty() ? -1 : FindCallRecord(active, calledPath, called->m_nInstanceTag);
  if (rec >= 0) {
    const CallJScript& r = active->m_callScripts.GetAt(rec);
    if (r.m_nIndex == action && r.m_nValue2) {
      // Failed earlier in this run: refused for the rest of it.
      restore();
      return 0;
    }
  }
  called->SetCurrentAction(action);

  // The record goes in before the call, marked as not (yet) finished well. It keeps a
  // whole copy of the script: a call of another action of the same file made while this
  // one runs is served from it.
  if (!file.empty() && active) {
    if (rec >= 0) {
      CallJScript& r = active->m_callScripts.ElementAt(rec);
      r.m_nIndex = action;
      r.m_nValue2 = 1;
    } else {
      CallJScript fresh;
      fresh.m_sPath = calledPath;
      fresh.m_nValue1 = called->m_nInstanceTag;
      fresh.m_nIndex = action;
      fresh.m_nValue2 = 1;
      fresh.m_script = *called;
      active->m_callScripts.Add(fresh);
    }
  }

  const int ok = CLuaScript::CallScript(*called, valueText);
  const int nExport = ok ? PushExports(L, exportList, *called) : 0;

  if (!file.empty()) {
    // Looked up again: the nested run may have changed the list.
    JScript* act = rs->m_pScript ? rs->m_pScript : active;
    if (act) {
      const int at = FindCallRecord(act, calledPath, called->m_nInstanceTag);
      if (at >= 0) {
        CallJScript& r = act->m_callScripts.ElementAt(at);
        r.m_nIndex = action;
        r.m_nValue2 = ok ? 0 : 1;
        r.m_script = *called;
      }
    }
  } else if (active) {
    for (int i = 0; i < called->m_variables.GetSize(); ++i) {
      const JVariable& var = called->m_variables.GetAt(i);
      active->m_variables.SetValue(var.m_sName, var.GetValue(), 1);
    }
  }

  restore();
  lua_pushinteger(L, LastEntityId(rs));
  lua_pushinteger(L, nOldLast);
  return nExport + 2;
}
