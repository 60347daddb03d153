#pragma once
// Tool bars made up for tests: one button per name, each running "cmd".
#include <string>
#include <vector>

#include "QuorStd/CJToolBarParam.h"

namespace quortest {

inline JButtonArray MakeBar(const std::string& name, const std::string& group, const std::string& module,
                            std::vector<std::string> buttons) {
  JButtonArray bar;
  bar.m_sName = name;
  bar.m_sGroup = group;
  bar.m_sModule = module;
  for (const std::string& b : buttons) bar.push_back(CJButtonParam(b, "", "cmd", "", "", ""));
  return bar;
}

}  // namespace quortest
