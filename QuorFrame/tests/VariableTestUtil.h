#pragma once
// The names of a variable list in order, for the variable grid and dialog tests.

#include <string>
#include <vector>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"

namespace frametest {

inline std::vector<std::string> Names(const JVariableArray& list) {
  std::vector<std::string> out;
  for (const JVariable& v : list) out.push_back(v.m_sName);
  return out;
}

}  // namespace frametest
