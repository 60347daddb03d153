#pragma once
// Runs small scripts through the script engine for the script-function tests and
// reads what they printed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace qctest {

inline JAction Action(const std::string& name, std::vector<std::string> code,
                      int kind = JAction::kDrawing) {
  JAction act;
  act.m_sName = name;
  act.m_nKind = kind;
  act.m_asCode = std::move(code);
  return act;
}

inline JScript Script(const std::string& path, std::vector<std::string> code) {
  JScript script;
  JAction act = Action("main", std::move(code));
  script.m_actions.Add(act);
  script.SetCurrentAction(0);
  script.m_sFilePath = path;
  return script;
}

inline void AddVar(JScript& script, int type, const std::string& name, const std::string& value) {
  JVariable var(type, value, name, "");
  script.m_variables.Add(var);
}

inline void ResetRun() {
  RunningScript()->Reset();
  RunningScript()->m_bActive = 0;
  FrameGlobeInfo()->m_bBuildScript = 0;
}

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override { ResetRun(); }
  void TearDown() override { ResetRun(); }

  // Runs the script's current action into the collector; the printed text is returned
  // (the error text when the run failed, which fails the test).
  std::string Run(JScript& script) {
    out = CRunJScriptOut(script);
    for (auto& e : preset) out.m_db.AddImgToDb(e);
    preset.clear();
    const int ok = CLuaScript::ExecuteScript(script, out);
    EXPECT_EQ(ok, 1) << out.m_sError;
    return out.m_sError;
  }
  std::string Run(std::vector<std::string> code, const std::string& path = "") {
    JScript script = Script(path, std::move(code));
    return Run(script);
  }

  CRunJScriptOut out;
  std::vector<JImage*> preset;  // entities the output database starts with
};

}  // namespace qctest
