#pragma once
// The fixture that script-function tests share: a fresh run state around each test and
// Run, which runs lines of Lua (after the fixture's prelude) as the current action of a
// script and keeps the printed lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"

namespace qctest {

class ScriptRunBase : public ::testing::Test {
 protected:
  void SetUp() override { ResetRunState(); }
  void TearDown() override { ResetRunState(); }

  static void ResetRunState() {
    RunningScript()->Reset();
    RunningScript()->m_bActive = 0;
    RunningScript()->m_pOut = nullptr;
    FrameGlobeInfo()->m_bBuildScript = 0;
  }

  // Lua put before every run's lines (helper functions of the tests).
  virtual const char* Prelude() const = 0;

  // Runs the lines as the current action of a script at path; the printed lines are
  // kept in lines.
  int Run(std::vector<std::string> code, const std::string& path = std::string()) {
    code.insert(code.begin(), Prelude());
    // A last line keeps trailing empty lines in the printed text.
    code.push_back("print('.')");
    JAction act;
    act.m_sName = "A0";
    act.m_nKind = JAction::kDrawing;
    act.m_asCode = std::move(code);
    script.m_actions.Add(act);
    script.SetCurrentAction(script.m_actions.GetSize() - 1);
    script.m_sFilePath = path;
    out = CRunJScriptOut(script);
    out.m_sScriptFile = path;
    const int ok = CLuaScript::ExecuteScript(script, out);
    lines.clear();
    std::istringstream in(out.m_sError);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!lines.empty() && lines.back() == ".") lines.pop_back();
    return ok;
  }

  JScript script;
  CRunJScriptOut out;
  std::vector<std::string> lines;
};

}  // namespace qctest
