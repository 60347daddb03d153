#pragma once
// Scripts for the editor-command tests, written to a real .qcf and read back, so that
// the commands meet documents as the editor loads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/IScriptEditHost.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorFrame/JScript.h"

namespace editcmd_test {

struct Page {
  std::string name;
  int kind;
  std::vector<std::string> code;
};

inline JScript MakeScript(const std::vector<Page>& pages,
                          const std::vector<std::string>& vars = {}) {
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

// An editor frame as the commands see it: the script its views would hold, its page,
// caret and selections. Reading and showing the views are counted.
class FakeFrame : public IScriptEditorFrame, public IScriptEditHost {
 public:
  explicit FakeFrame(JScript s) : script(std::move(s)) {}
  JScript& EditScript() override { return script; }
  void ReadViews(int withCode) override { reads.push_back(withCode); }
  void ShowScript(int withCode) override { shows.push_back(withCode); }
  void SetModified(int m) override { modified = m; }
  int CurrentPage() override { return page; }
  bool HasCodeView() override { return codeView; }
  int CaretLine() override { return codeView ? caret : -1; }
  std::string SelectedText() override { return codeView ? selected : ""; }
  bool HasVariableView() override { return varView; }
  int SelectVariables(JVariableArray& out) override {
    if (selectedVars.empty()) return 0;
    out.RemoveAll();
    for (int i : selectedVars) out.Add(script.m_variables[i]);
    return 1;
  }
  int SelectedVariableRow() override { return varRow; }
  void SetVarArray(const JVariableArray&) override {}
  void RefreshVariables(int) override {}
  void SetAutoName(const std::string&) override {}
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}

  JScript script;
  int page = 0;
  bool codeView = true;
  int caret = 0;
  std::string selected;
  bool varView = true;
  std::vector<int> selectedVars;
  int varRow = -1;
  std::vector<int> reads, shows;
  int modified = 0;
};

}  // namespace editcmd_test
