#pragma once
// The Lua globals that carry a script's calls into the function registry and into
// other scripts. The global-function table registers them by these names.
struct lua_State;

int JCallFunction(lua_State* L);
int run(lua_State* L);
int JSetResult(lua_State* L);
int JGetResult(lua_State* L);
int joutputreturn(lua_State* L);
int jcall(lua_State* L);
