#pragma once
// Small helpers shared by the Lua global functions.
#include <string>

#include <lua.hpp>

namespace luaglobals {

// The argument as text when it is a string or a number (bytes kept, zeros included),
// else "". Converts a number argument in place, as lua_tolstring does.
std::string ArgText(lua_State* L, int idx);
// The argument truncated toward zero and clamped to the int range; 0 for NaN or a
// value that is not a number.
int ArgInt(lua_State* L, int idx);
int TruncInt(double v);
// Raises "'<label>' needs one '<kind>' as argument <pos>", the wording of every check.
[[noreturn]] void RaiseArgError(lua_State* L, const char* label, const char* kind, int pos);
// Raises the run's abort error on the calling state.
[[noreturn]] void RaiseAbort(lua_State* L);
// Pushes a number as an integer when it is one exactly (within 2^53), else as a float.
void PushNumber(lua_State* L, double v);
// Pushes the text with its bytes as they are (zeros included).
inline void PushText(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

}  // namespace luaglobals
