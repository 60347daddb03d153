// Reading the variables a run assigned in Lua back into its script.
#include "QuorFrame/CLuaVarReadBack.h"

#include <lua.hpp>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/LuaText.h"
#include "QuorStd/CStringOpr.h"

namespace {

thread_local int t_nReadBack = 0;

bool IsPoint(const JVariable& v) { return v.m_nType == 1 && v.m_nStat == 1; }
bool IsPlainText(const JVariable& v) { return v.m_nType == 1 && v.m_nStat != 1; }

// The global of that name as the variable's value text; false when it is not of the
// variable's kind.
bool GlobalText(lua_State* L, const JVariable& v, std::string& text) {
  const int type = lua_getglobal(L, v.m_sName.c_str());
  bool ok = false;
  if (v.m_nType == 0 && type == LUA_TNUMBER) {
    text = lua_isinteger(L, -1) ? LuaNumber(static_cast<long long>(lua_tointeger(L, -1)))
                                : LuaNumber(lua_tonumber(L, -1));
    ok = true;
  } else if (IsPlainText(v) && type == LUA_TSTRING) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    text.assign(s, n);
    ok = true;
  } else if (IsPoint(v) && type == LUA_TTABLE) {
    std::string parts[3];
    ok = true;
    const char* keys[3] = {"x", "y", "z"};
    for (int i = 0; i < 3 && ok; ++i) {
      if (lua_getfield(L, -1, keys[i]) == LUA_TNUMBER)
        parts[i] = CStringOpr::TrimZero(lua_tonumber(L, -1), -1, 1);
      else
        ok = false;
      lua_pop(L, 1);
    }
    text = parts[0] + "," + parts[1] + "," + parts[2];
  }
  lua_pop(L, 1);
  return ok;
}

}  // namespace

CLuaVarReadBack::Scope::Scope() { ++t_nReadBack; }

CLuaVarReadBack::Scope::~Scope() { --t_nReadBack; }

bool CLuaVarReadBack::IsOn() { return t_nReadBack > 0; }

std::vector<std::string> CLuaVarReadBack::Before(const JVariableArray& vars) {
  std::vector<std::string> texts;
  for (int i = 0; i < vars.GetSize(); ++i) texts.push_back(vars.GetAt(i).GetValue());
  return texts;
}

int CLuaVarReadBack::Apply(lua_State* L, JVariableArray& vars,
                           const std::vector<std::string>& before) {
  int changed = 0;
  for (int i = 0; i < vars.GetSize() && i < static_cast<int>(before.size()); ++i) {
    JVariable& v = vars[i];
    if (v.m_sName.empty() || !(v.m_nType == 0 || IsPlainText(v) || IsPoint(v))) continue;
    if (v.GetValue() != before[static_cast<std::size_t>(i)]) continue;  // set by the run itself
    std::string text;
    if (!GlobalText(L, v, text)) continue;
    JVariable after = v;
    after.SetValue(text);
    if (after.GetValue() == before[static_cast<std::size_t>(i)]) continue;
    v.SetValue(text);
    ++changed;
  }
  return changed;
}
