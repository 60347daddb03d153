#pragma once
// Variables a run changed by assigning to them in Lua, taken back into the script. A run
// for a script entity keeps what its script left (a clamped parameter, a computed point),
// as the suite's variable functions (JSetVar) do for every run. Opt-in per thread: while
// a Scope lives, the Lua host reads the changed variables back after a successful run.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

struct lua_State;
class JVariableArray;

class QUORFRAME_EXPORT CLuaVarReadBack {
 public:
  class QUORFRAME_EXPORT Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
  static bool IsOn();

  // The value texts of the variables as the run starts.
  static std::vector<std::string> Before(const JVariableArray& vars);
  // For each number, text or point variable whose Lua global now differs from the
  // value it started with, the global's value; a variable the run set itself (its value
  // differs from the start) keeps that. Other kinds are not read. Returns how many
  // variables changed.
  static int Apply(lua_State* L, JVariableArray& vars, const std::vector<std::string>& before);
};
