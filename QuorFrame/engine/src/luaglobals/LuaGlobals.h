#pragma once
// The C functions every Lua state of the script host gets as globals.
//
// QuorLuaGlobals() is the registration table (names in their fixed order, ended by
// {nullptr, nullptr}) that CLuaScript::Init hands to luaL_setfuncs. It is exported
// only so that tests can register it into a plain lua_State.
#include <string>

#include <lua.hpp>

#include "QuorFrame/QuorFrameExport.h"

// The registry bridge (JCallFunction, run, JSetResult, JGetResult, joutputreturn,
// jcall) lives with the Lua host.
#include "lua/LuaBridge.h"

QUORFRAME_EXPORT const luaL_Reg* QuorLuaGlobals();

// The other globals, one C function each (Lua name after "Lua_").
int Lua_print(lua_State* L);
int Lua_printerr(lua_State* L);
int Lua_outputimage(lua_State* L);
int Lua_JCalculate(lua_State* L);
int Lua_JOutNumber(lua_State* L);
int Lua_queryQcf(lua_State* L);
int Lua_JAddWatch(lua_State* L);
int Lua_JSetVar(lua_State* L);
int Lua_JSetVarDef(lua_State* L);
int Lua_autoname(lua_State* L);
int Lua_jmessage(lua_State* L);
int Lua_addpath(lua_State* L);
int Lua_allowMultiExe(lua_State* L);
int Lua_include(lua_State* L);
int Lua_gdSpeed(lua_State* L);
int Lua_gsSpeed(lua_State* L);
int Lua_gameover(lua_State* L);
int Lua_returnOK(lua_State* L);
int Lua_cancel(lua_State* L);
int Lua_absPath(lua_State* L);
int Lua_guid(lua_State* L);
int Lua_utf8(lua_State* L);
int Lua_readTable(lua_State* L);
int Lua_writeTable(lua_State* L);
int Lua_mkdir(lua_State* L);
int Lua_a2u(lua_State* L);
int Lua_u2a(lua_State* L);
int Lua_u2u8(lua_State* L);
int Lua_u82u(lua_State* L);
int Lua_a2u8(lua_State* L);
int Lua_u82a(lua_State* L);
int Lua_getfilesizew(lua_State* L);
int Lua_getallfilewc(lua_State* L);
int Lua_getallfilews(lua_State* L);

// Appends ";" + addition to package[field] of the calling state (a missing field
// counts as empty).
QUORFRAME_EXPORT void QuorLuaAppendPackageField(lua_State* L, const char* field,
                                                const std::string& addition);

// The process-wide value JOutNumber stores and JCalculate reads.
QUORFRAME_EXPORT double& QuorLuaCalcResult();
