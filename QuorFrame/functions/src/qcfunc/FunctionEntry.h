#pragma once
// One row of a script-function registration table.

namespace qcfunc {

struct FunctionEntry {
  const char* name;
  void (*handler)();
};

}  // namespace qcfunc
