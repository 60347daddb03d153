#pragma once
// Script actions built in one line, for the script, document and frame tests.

#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/JAction.h"

namespace frametest {

inline JAction Action(const std::string& name, int kind, std::vector<std::string> code = {}) {
  JAction a;
  a.m_sName = name;
  a.m_nKind = kind;
  a.m_asCode = std::move(code);
  return a;
}

}  // namespace frametest
