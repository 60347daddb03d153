#pragma once
// Scripts for the editor-command tests, written to a real .qcf and read back, so that
// the commands meet documents as the editor loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/JScript.h"

namespace editcmd_test {

struct Page {
  std::string name;
  int kind;
  std::vector<std::string> code;
};

inline JScript MakeScript(const std::vector<Page>& pages, const std::vector<std::string>& vars = {}) {
  JScript s;
  s.Reset();
  for (const Page& p : pages) {
    JAction a;
    a.m_sName = p.name;
    a.m_nKind = p.kind;
    a.m_asCode = p.code;
    s.m_actions.Add(a);
  }
  for (const std::string& name : vars) {
    JVariable v;
    v.m_sName = name;
    s.m_variables.Add(v);
  }
  s.m_nCurAction = pages.empty() ? -1 : 0;
  return s;
}

// The script as a .qcf file at path, and the document read back from it.
inline JScript ThroughFile(const JScript& script, const std::string& path) {
  JScript copy(script);
  EXPECT_EQ(copy.SaveFile(path, 0), 1);
  JScript back;
  EXPECT_EQ(back.ReadFile(path, 0), 1);
  return back;
}

inline std::vector<std::string> Names(const JScript& s) {
  std::vector<std::string> out;
  for (const JAction& a : s.m_actions) out.push_back(a.m_sName);
  return out;
}

inline std::vector<std::string> VarNames(const JScript& s) {
  std::vector<std::string> out;
  for (const JVariable& v : s.m_variables) out.push_back(v.m_sName);
  return out;
}

}  // namespace editcmd_test
