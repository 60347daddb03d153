#include "QuorFrame/LuaArgs.h"

#include <cmath>
#include <lua.hpp>

namespace {

// Raises the Lua error (it does not come back).
void RaiseArgError(lua_State* L, int pos, const char* label, const char* kind) {
  luaL_error(L, "'%s' needs one '%s' as argument %d", label ? label : "", kind, pos);
}

}  // namespace

const char* LuaCheckString(lua_State* L, int pos, const char* label) {
  if (!lua_isstring(L, pos)) {
    RaiseArgError(L, pos, label, "string");
    return nullptr;
  }
  return lua_tostring(L, pos);
}

double LuaCheckNumber(lua_State* L, int pos, const char* label) {
  if (!lua_isnumber(L, pos)) {
    RaiseArgError(L, pos, label, "number");
    return 0.0;
  }
  return lua_tonumber(L, pos);
}
