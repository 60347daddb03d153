#pragma once
// Runs small scripts through the script engine for the script-function tests and
// reads what they printed.
#include <string>
#include <utility>
#include <vector>

#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"

namespace qctest {

// A script of one action, "main", at path.
inline JScript Script(const std::string& path, std::vector<std::string> code) {
  JScript script;
  script.m_actions.Add(quortest::MakeAction("main", std::move(code)));
  script.SetCurrentAction(0);
  script.m_sFilePath = path;
  return script;
}

class ScriptRun : public quortest::ScriptRunBase {
 protected:
  // Runs the script's current action into the collector; the printed text is returned
  // (the error text when the run failed, which fails the test).
  std::string Run(JScript& script) {
    const int ok = Execute(script);
    EXPECT_EQ(ok, 1) << out.m_sError;
    return out.m_sError;
  }
  std::string Run(std::vector<std::string> code, const std::string& path = "") {
    JScript script = Script(path, std::move(code));
    return Run(script);
  }
};

}  // namespace qctest
