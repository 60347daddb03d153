#pragma once
// Argument checks shared by every Lua global of the frame library, the text a
// cancelled run reports, and the one writer of Lua string literals that everything
// building Lua source from data goes through.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

struct lua_State;

// The error text of a run that was cancelled (Stop, cancel, gameover, re-entry abort).
inline constexpr const char kAbortText[] = "脚本运行已中止";

// Raises "'<label>' needs one 'string' as argument <pos>" unless the argument is a
// string or a number; returns the argument's text otherwise.
QUORFRAME_EXPORT const char* LuaCheckString(lua_State* L, int pos, const char* label);
// Raises "'<label>' needs one 'number' as argument <pos>" unless the argument is a
// number or a text that converts to one; returns the number otherwise.
QUORFRAME_EXPORT double LuaCheckNumber(lua_State* L, int pos, const char* label);

// A double-quoted Lua string literal holding exactly the bytes of the text: "\\", "\"",
// "\n", "\r" are escaped by name, every other control byte (and DEL) as \ddd with three
// digits, so the literal can be pasted anywhere in a chunk and stays one line of data.
QUORFRAME_EXPORT std::string LuaQuote(const std::string& text);

// A number as Lua source: integers in decimal, other values in the shortest form that
// reads back to the same double (the "C" locale), NaN as (0/0) and the infinities as
// (1/0) and (-1/0).
QUORFRAME_EXPORT std::string LuaNumber(double value);
QUORFRAME_EXPORT std::string LuaNumber(long long value);
