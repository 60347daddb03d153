// readTable and writeTable: Lua tables kept by name in the run's result collector as
// JSON variables.
//
// Every number key becomes the decimal text of its integer part (an array element), a
// text key its text (an object member); other keys leave the name empty. Numbers and
// texts are kept as they are, tables as child lists, any other value as the number 0.
// Entries are stored number keys first, in ascending order, then text keys in byte
// order, so the stored form does not depend on Lua's traversal order. writeTable gives
// every named entry back under its name as a text key ("1", not 1) and an entry without
// a name under its position.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorView/JsonVar.h"
#include "luaglobals/LuaGlobals.h"
#include "luaglobals/LuaGlobalsUtil.h"
#include "platform/NumText.h"

using namespace luaglobals;

namespace {

// Deeper tables than this are refused (they would only exhaust the C stack).
constexpr int kMaxDepth = 200;

struct TableEntry {
  int keyType = LUA_TNIL;
  bool intKey = false;
  lua_Integer ikey = 0;
  double nkey = 0.0;
  std::string skey;
  JsonVar var;
};

void TableToList(lua_State* L, int idx, JsonVarArray& out, std::unordered_set<const void*>& open, int depth);

// The decimal text of the integer part of a number key (-0.5 gives "0").
std::string IntegerPartText(double key) {
  const double whole = std::trunc(key);
  return whole == 0 ? std::string("0") : plat::CFormat("%.0f", whole);
}

void ValueToVar(lua_State* L, int idx, JsonVar& var, std::unordered_set<const void*>& open, int depth) {
  switch (lua_type(L, idx)) {
    case LUA_TNUMBER:
      var.m_nType = JsonVar::kNumber;
      var.m_dValue = lua_tonumber(L, idx);
      break;
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L, idx, &len);
      var.m_nType = JsonVar::kText;
      var.m_sValue.assign(s, len);
      break;
    }
    case LUA_TTABLE: {
      JsonVarArray children;
      TableToList(L, idx, children, open, depth + 1);
      var.m_nType = JsonVar::kTable;
      var.SetVarArray(children);
      break;
    }
    default:
      var.m_nType = JsonVar::kNumber;
      var.m_dValue = 0.0;
      break;
  }
}

void TableToList(lua_State* L, int idx, JsonVarArray& out, std::unordered_set<const void*>& open, int depth) {
  idx = lua_absindex(L, idx);
  if (depth > kMaxDepth) luaL_error(L, "'readTable' cannot store tables nested deeper than %d", kMaxDepth);
  const void* self = lua_topointer(L, idx);
  if (!open.insert(self).second) luaL_error(L, "'readTable' cannot store a table that contains itself");
  luaL_checkstack(L, 4, "readTable");

  std::vector<TableEntry> entries;
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    TableEntry e;
    e.keyType = lua_type(L, -2);
    if (e.keyType == LUA_TNUMBER) {
      e.intKey = lua_isinteger(L, -2) != 0;
      e.ikey = e.intKey ? lua_tointeger(L, -2) : 0;
      e.nkey = lua_tonumber(L, -2);
    } else if (e.keyType == LUA_TSTRING) {
      size_t len = 0;
      const char* s = lua_tolstring(L, -2, &len);  // a string key: no conversion in place
      e.skey.assign(s, len);
    }
    ValueToVar(L, -1, e.var, open, depth);
    lua_pop(L, 1);
    entries.push_back(std::move(e));
  }
  open.erase(self);

  std::stable_sort(entries.begin(), entries.end(), [](const TableEntry& a, const TableEntry& b) {
    const int ra = a.keyType == LUA_TNUMBER ? 0 : a.keyType == LUA_TSTRING ? 1 : 2;
    const int rb = b.keyType == LUA_TNUMBER ? 0 : b.keyType == LUA_TSTRING ? 1 : 2;
    if (ra != rb) return ra < rb;
    if (ra == 0) return a.intKey && b.intKey ? a.ikey < b.ikey : a.nkey < b.nkey;
    if (ra == 1) return a.skey < b.skey;
    return false;
  });

  for (TableEntry& e : entries) {
    JsonVar& v = e.var;
    if (e.keyType == LUA_TNUMBER) {
      v.m_sName = e.intKey ? std::to_string(e.ikey) : IntegerPartText(e.nkey);
      v.m_nKeyKind = JsonVar::kArrayElement;
    } else if (e.keyType == LUA_TSTRING) {
      v.m_sName = e.skey;
      v.m_nKeyKind = JsonVar::kObjectMember;
    } else {
      v.m_sName.clear();
      v.m_nKeyKind = JsonVar::kUnset;
    }
    out.Add(v);
  }
}

void PushList(lua_State* L, const JsonVarArray* list, int depth);

void PushVar(lua_State* L, const JsonVar& v, int depth) {
  switch (v.m_nType) {
    case JsonVar::kText:
      lua_pushlstring(L, v.m_sValue.data(), v.m_sValue.size());
      break;
    case JsonVar::kTable:
      PushList(L, v.m_pChildren.get(), depth + 1);
      break;
    default:
      PushNumber(L, v.m_dValue);
      break;
  }
}

void PushList(lua_State* L, const JsonVarArray* list, int depth) {
  if (depth > kMaxDepth) luaL_error(L, "'writeTable' cannot rebuild tables nested deeper than %d", kMaxDepth);
  luaL_checkstack(L, 4, "writeTable");
  const int n = list ? list->GetSize() : 0;
  lua_createtable(L, 0, n);
  for (int i = 0; i < n; ++i) {
    const JsonVar& v = list->GetAt(i);
    if (v.m_sName.empty())
      lua_pushinteger(L, i + 1);
    else
      lua_pushlstring(L, v.m_sName.data(), v.m_sName.size());
    PushVar(L, v, depth);
    lua_rawset(L, -3);
  }
}

}  // namespace

int Lua_readTable(lua_State* L) {
  if (!lua_istable(L, 1)) RaiseArgError(L, "readTable", "table", 1);
  const std::string name = ArgText(L, 2);
  lua_settop(L, 1);
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (!out) return 0;
  JsonVar var;
  var.m_sName = name;
  {
    std::unordered_set<const void*> open;
    ValueToVar(L, 1, var, open, 0);
  }
  const int pos = out->m_jsonVars.FindVariableByName(name);
  if (pos >= 0)
    out->m_jsonVars.SetAt(pos, var);
  else
    out->m_jsonVars.Add(var);
  return 0;
}

int Lua_writeTable(lua_State* L) {
  const std::string name = ArgText(L, 1);
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (!out) return 0;
  const int pos = out->m_jsonVars.FindVariableByName(name);
  if (pos < 0) return 0;
  const JsonVar& v = out->m_jsonVars.GetAt(pos);
  if (v.m_nType == JsonVar::kTable && !v.m_pChildren) return 0;
  PushVar(L, v, 0);
  return 1;
}
