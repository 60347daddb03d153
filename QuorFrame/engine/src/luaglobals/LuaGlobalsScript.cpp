// Globals that read or change the running script: calculations, variables and their
// windows, watch values, script queries and entity output.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "QuorFrame/CLuaScript.h"
#include "output/EntityCommands.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JScriptArray.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "luaglobals/LuaGlobals.h"
#include "luaglobals/LuaGlobalsUtil.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

using namespace luaglobals;

namespace {

// The "require" lines every chunk starts with: cinc.lua (only when it exists) before
// script.lua, both from the system Lua folder.
std::vector<std::string> RequireLines() {
  const std::string sys = STDGlobeInfo()->GetSysLuaPath();
  std::vector<std::string> lines;
  if (CStringOpr::FindFile(sys + "cinc.lua")) lines.push_back("require(" + LuaQuote("cinc") + ")");
  lines.push_back("require(" + LuaQuote("script") + ")");
  return lines;
}

// The variable look-up behind gdSpeed and gsSpeed.
std::string SpeedValue(const std::string& key, int index, int column) {
  JScript* cur = RunningScript()->m_pCurScript;
  if (!cur) return std::string();
  const JVariableArray& vars = cur->m_variables;
  std::string subKey;
  const std::string selector = CStringOpr::SpliteString(key, ",", &subKey);

  if (selector.empty()) {
    if (index < 0 || index >= vars.GetSize()) return std::string();
    const JVariable& v = vars.GetAt(index);
    switch (column) {
      case 0: return v.m_sName;
      case 1: return v.GetValue();
      case 2: return v.m_sInfo;
      default: return std::string();
    }
  }
  if (plat::EqualsNoCase(selector, "DefaultValue")) {
    // Set i is row i + 2 of the set table.
    if (index > std::numeric_limits<int>::max() - 2) return std::string();
    return vars.m_sets.GetItem(index + 2, column).m_sText;
  }

  const int pos = vars.FindVariableByName(selector);
  if (pos < 0) return std::string();
  const JVariable& v = vars.GetAt(pos);
  if (v.m_nType == 2) {
    if (!v.m_pVarArray) return std::string();
    const JVariableArray& detail = *v.m_pVarArray;
    if (v.m_nStat == 2) {
      if (index < 0 || index >= detail.GetSize()) return std::string();
      return detail.GetAt(index).GetValue();
    }
    const sCellText cell = detail.m_sets.GetItem(std::max(index, 0), std::max(column, 0));
    if (plat::EqualsNoCase(subKey, "default")) return CStringOpr::MergeAryToStr(cell.m_aOption, "=||=", 1);
    return cell.m_sText;
  }
  if (index != -1) {
    std::vector<std::string> defaults;
    v.GetDefaultValue(defaults);
    if (index >= 0 && index < static_cast<int>(defaults.size())) return defaults[static_cast<size_t>(index)];
  }
  return v.GetValue();
}

// The script window of the run when the running code is the run's own script (not a
// called one), with its type.
IScriptVarWnd* RunWindowOfActiveScript(int& type) {
  CRunningScript* rs = RunningScript();
  type = -1;
  if (!rs->m_pCurScript || rs->m_pCurScript != rs->m_pScript) return nullptr;
  auto* wnd = dynamic_cast<IScriptVarWnd*>(rs->FindWnd());
  if (wnd) type = wnd->ScriptWndType();
  return wnd;
}

}  // namespace

int Lua_outputimage(lua_State* L) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string text = LuaCheckString(L, 1, "Draw");
  CRunJScriptOut* out = rs->m_pOut;
  if (!out) return 0;
  const int before = out->m_db.AddImgToDb(nullptr);
  quorframe::EntityCommandToImage(out->m_db, text);
  const int after = out->m_db.AddImgToDb(nullptr);
  if (after == before) return 0;
  lua_pushinteger(L, after);
  lua_pushinteger(L, before);
  return 2;
}

int Lua_JCalculate(lua_State* L) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string expr = LuaCheckString(L, 1, "JCalculate");
  bool ok = false;
  double value = 0.0;
  std::string error;
  {
    JScript* active = rs->m_pScript;
    JScript* savedCur = rs->m_pCurScript;
    std::vector<std::string> lines = RequireLines();
    std::vector<std::string> other;
    std::string path;
    if (active) {
      path = active->m_sFilePath.empty() ? rs->m_sCurPath : active->m_sFilePath;
      CLuaScript::ImportVarAndPublic(*active, lines, other, 1);
      lines.insert(lines.end(), active->m_asRunLines1.begin(), active->m_asRunLines1.end());
    }
    // The line feed lets an expression end with a comment.
    lines.push_back("JOutNumber(" + expr + "\n)");
    if (active) {
      lines.insert(lines.end(), active->m_asRunLines2.begin(), active->m_asRunLines2.end());
      rs->m_asLines.assign(1, path);
    }
    QuorLuaCalcResult() = 0.0;
    CLuaScript host;
    if (host.Init(path) && host.RunBuffer(lines, "JsCalculate")) {
      ok = true;
      value = QuorLuaCalcResult();
    } else if (lua_State* inner = host.GetState()) {
      size_t len = 0;
      const char* s = lua_gettop(inner) > 0 ? luaL_tolstring(inner, -1, &len) : nullptr;
      error.assign(s ? s : "", s ? len : 0);
    } else {
      error = "JCalculate: no Lua state";
    }
    rs->m_pCurScript = savedCur;
  }
  if (!ok && rs->AbortRequested()) RaiseAbort(L);
  if (ok) {
    lua_pushnumber(L, value);
    return 1;
  }
  lua_pushnil(L);
  PushText(L, error);
  return 2;
}

int Lua_queryQcf(lua_State* L) {
  const std::string file = LuaCheckString(L, 1, "queryQcf");
  const std::string key = LuaCheckString(L, 2, "queryQcf");
  CRunningScript* rs = RunningScript();
  // Only a script that was really read has an identity: a missing or unreadable file
  // gives "", not the fresh GUID of an empty document.
  std::string guid;
  if (file.empty()) {
    if (rs->m_pCurScript) guid = rs->m_pCurScript->m_sGUID;
  } else {
    const std::string path = rs->GetAbsolutePath(file);
    if (!path.empty() && CStringOpr::FindFile(path)) {
      int found = -1;
      for (int i = 0; i < rs->m_scripts.GetSize(); ++i) {
        if (CStringOpr::comparePathString(rs->m_scripts.GetAt(i).m_sFilePath, path, 1)) {
          found = i;
          break;
        }
      }
      if (found < 0) {
        JScript script;
        const int read = script.ReadFile(path, 0);
        script.m_sFilePath = path;
        if (!read) script.m_sGUID.clear();
        found = rs->m_scripts.Add(script);
      }
      guid = rs->m_scripts.GetAt(found).m_sGUID;
    }
  }
  PushText(L, plat::EqualsNoCase(key, "GUID") ? guid : std::string());
  return 1;
}

int Lua_JAddWatch(lua_State* L) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string name = LuaCheckString(L, 1, "AddWatch");
  const std::string value = LuaCheckString(L, 2, "AddWatch");
  if (rs->m_pWatchBill) rs->m_pWatchBill->SetValueByName(name, value, 1);
  return 0;
}

int Lua_JSetVar(lua_State* L) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string name = LuaCheckString(L, 1, "JSetVar");
  const std::string value = ArgText(L, 2);
  const int refresh = ArgInt(L, 3);
  JScript* cur = rs->m_pCurScript;
  if (!cur) return 0;
  cur->m_variables.SetValue(name, value, 1);
  if (refresh != 1) return 0;
  int type = -1;
  IScriptVarWnd* wnd = RunWindowOfActiveScript(type);
  if (!wnd) return 0;
  if (type == IScriptVarWnd::kRunFrame) {
    wnd->SetVarArray(cur->m_variables);
    wnd->RefreshVariables(-1);
  } else if (type == IScriptVarWnd::kEditorFrame) {
    wnd->SetVarArray(cur->m_variables);
    wnd->RefreshVariables(cur->m_variables.FindVariableByName(name));
  }
  return 0;
}

int Lua_JSetVarDef(lua_State* L) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  const std::string name = LuaCheckString(L, 1, "JSetVarDef");
  const std::string defaults = ArgText(L, 2);
  JScript* cur = rs->m_pCurScript;
  if (!cur) return 0;
  const int pos = cur->m_variables.FindVariableByName(name);
  if (pos < 0) return 0;
  std::vector<std::string> list;
  CStringOpr::SpliteStrToAry(defaults, "=|=", list);
  cur->m_variables.GetAt(pos).SetDefaultValue(list);
  return 0;
}

int Lua_autoname(lua_State* L) {
  RunningScript()->StepProgress(1);
  const std::string text = LuaCheckString(L, 1, "lua_AutoName");
  int type = -1;
  IScriptVarWnd* wnd = RunWindowOfActiveScript(type);
  if (wnd && type == IScriptVarWnd::kRunFrame) wnd->SetAutoName(text);
  return 0;
}

int Lua_gdSpeed(lua_State* L) {
  const std::string key = LuaCheckString(L, 1, "lua_gdSpeed");
  const std::string text = SpeedValue(key, ArgInt(L, 2), ArgInt(L, 3));
  lua_pushnumber(L, plat::CStrtod(text.c_str(), nullptr));
  return 1;
}

int Lua_gsSpeed(lua_State* L) {
  const std::string key = ArgText(L, 1);
  PushText(L, SpeedValue(key, ArgInt(L, 2), ArgInt(L, 3)));
  return 1;
}
