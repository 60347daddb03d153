#pragma once
// Argument checks shared by every Lua global of the frame library and the text a
// cancelled run reports; the writers of Lua literals are in LuaText.h.
#include <string>

#include "QuorFrame/LuaText.h"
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
