#pragma once
// The fixture that script tests share: a fresh run state around each test, and runs of
// Lua lines (after the fixture's prelude) as the current action of a script, with the
// output database seeded and the printed lines kept. Only test programs that link
// QuorFrame include it.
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
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorView/JImage.h"

class CQuor3DCtrl;

namespace quortest {

// qc(name, ...) calls "QC_" .. name with the arguments joined by "=|=" and returns every
// result as a text.
inline const char* const kQcPrelude =
    "function qc(name, ...) local a = table.pack(...) "
    "for i = 1, a.n do a[i] = tostring(a[i]) end "
    "JCallFunction(name, table.concat(a, '=|=', 1, a.n), '') "
    "local r = {} for i = 0, JGetResult(-1) - 1 do r[#r + 1] = JGetResult(i) end "
    "return table.unpack(r) end ";
// show(...) prints its arguments joined by "|".
inline const char* const kShowPrelude = "function show(...) print(table.concat({...}, '|')) end ";

// Back to the state between runs, as a fresh process would be.
inline void ResetRunState() {
  RunningScript()->Reset();
  RunningScript()->m_bActive = 0;
  RunningScript()->m_pOut = nullptr;
  FrameGlobeInfo()->m_bBuildScript = 0;
}

inline JAction MakeAction(const std::string& name, std::vector<std::string> code,
                          int kind = JAction::kDrawing) {
  JAction act;
  act.m_sName = name;
  act.m_nKind = kind;
  act.m_asCode = std::move(code);
  return act;
}

// A script whose actions ("A0", "A1", ...) are the given code lists; the first one is
// current.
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

inline void AddVariable(JScript& script, int type, const std::string& name, const std::string& value) {
  JVariable var(type, value, name, "");
  script.m_variables.Add(var);
}

class ScriptRunBase : public ::testing::Test {
 protected:
  void SetUp() override { ResetRunState(); }
  void TearDown() override { ResetRunState(); }

  // Lua put before every run's lines (helper functions of the tests).
  virtual std::string Prelude() const { return std::string(kQcPrelude) + kShowPrelude; }
  // Leading empty printed lines are kept only where a fixture asks for them (a mark is
  // printed first, which error texts then carry too).
  virtual bool KeepsLeadingBlankLines() const { return false; }

  // Entities the run's output starts with (owned by the test until the run takes them).
  void Seed(JImage* e) { seed.push_back(e); }

  // Runs the script's current action (the output names the script's file); the printed
  // lines land in lines.
  int Execute(JScript& s, CQuor3DCtrl* ctrl = nullptr, const std::string& wndName = std::string()) {
    out = CRunJScriptOut(s);
    if (!wndName.empty()) out.m_sWndName = wndName;
    for (JImage* e : seed) out.m_db.AddImgToDb(e);
    seed.clear();
    const int ok = CLuaScript::ExecuteScript(s, out, ctrl);
    lines.clear();
    std::istringstream in(out.m_sError);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!lines.empty() && lines.back() == ".") lines.pop_back();
    if (KeepsLeadingBlankLines() && !lines.empty() && lines.front() == "<") lines.erase(lines.begin());
    return ok;
  }

  // Runs the lines as the current action of the script at path.
  int Run(std::vector<std::string> code, const std::string& path = std::string(), CQuor3DCtrl* ctrl = nullptr,
          const std::string& wndName = std::string()) {
    if (KeepsLeadingBlankLines()) code.insert(code.begin(), "print('<')");
    code.insert(code.begin(), Prelude());
    // A last line keeps trailing empty lines in the printed text.
    code.push_back("print('.')");
    script.m_actions.Add(MakeAction("A0", std::move(code)));
    script.SetCurrentAction(script.m_actions.GetSize() - 1);
    script.m_sFilePath = path;
    return Execute(script, ctrl, wndName);
  }

  JScript script;
  CRunJScriptOut out;
  std::vector<JImage*> seed;
  std::vector<std::string> lines;
};

}  // namespace quortest
