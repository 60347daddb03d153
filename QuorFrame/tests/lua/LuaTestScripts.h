#pragma once
// Small script documents for the host's tests, built in memory or saved to a folder.
#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"

namespace luatest {

inline JAction MakeAction(const std::string& name, std::vector<std::string> code,
                          int kind = JAction::kDrawing) {
  JAction act;
  act.m_sName = name;
  act.m_nKind = kind;
  act.m_asCode = std::move(code);
  return act;
}

// A script whose actions are the given code lists; the first one is current.
inline JScript MakeScript(const std::string& path, std::vector<std::vector<std::string>> actions) {
  JScript script;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    JAction act = MakeAction("A" + std::to_string(i), std::move(actions[i]));
    script.m_actions.Add(act);
  }
  script.SetCurrentAction(0);
  script.m_sFilePath = path;
  return script;
}

inline void AddVariable(JScript& script, int type, const std::string& name,
                        const std::string& value) {
  JVariable var(type, value, name, "");
  script.m_variables.Add(var);
}

// Back to the state between runs, as a fresh process would be.
inline void ResetRunState() {
  RunningScript()->Reset();
  RunningScript()->m_bActive = 0;
  FrameGlobeInfo()->m_bBuildScript = 0;
}

}  // namespace luatest
