#pragma once
// The Lua globals that carry a script's calls into the function registry and into
// other scripts (Lua names after "Lua_"). The global-function table registers them.
struct lua_State;

int Lua_JCallFunction(lua_State* L);
int Lua_run(lua_State* L);
int Lua_JSetResult(lua_State* L);
int Lua_JGetResult(lua_State* L);
int Lua_joutputreturn(lua_State* L);
int Lua_jcall(lua_State* L);
