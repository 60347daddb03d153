#pragma once
// Runs small scripts against a run whose output the test fills first; the printed lines
// are kept for the checks.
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
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"

namespace qcentitytest {

// qc(name, ...) calls "QC_" .. name and returns every result; show(...) prints them
// joined by "|"; n() is the count of results.
inline const char* const kPrelude =
    "function qc(name, ...) local a = table.pack(...) "
    "for i = 1, a.n do a[i] = tostring(a[i]) end "
    "JCallFunction(name, table.concat(a, '=|=', 1, a.n), '') "
    "local r = {} for i = 0, JGetResult(-1) - 1 do r[#r + 1] = JGetResult(i) end "
    "return table.unpack(r) end "
    "function show(...) print(table.concat({...}, '|')) end";

class EntityRun : public ::testing::Test {
 protected:
  void SetUp() override { ResetRunState(); }
  void TearDown() override { ResetRunState(); }

  static void ResetRunState() {
    RunningScript()->Reset();
    RunningScript()->m_bActive = 0;
    RunningScript()->m_pOut = nullptr;
    FrameGlobeInfo()->m_bBuildScript = 0;
  }

  // Entities the run's output starts with (owned by the test until the run copies them).
  void Seed(JImage* e) { seed.push_back(e); }

  // Runs the lines as the current action of the script; the output starts with the
  // seeded entities. Printed lines land in lines.
  int Run(std::vector<std::string> code) {
    // Marks at both ends keep leading and trailing empty lines in the printed text.
    code.insert(code.begin(), "print('<')");
    code.insert(code.begin(), kPrelude);
    code.push_back("print('.')");
    JAction act;
    act.m_sName = "A0";
    act.m_nKind = JAction::kDrawing;
    act.m_asCode = std::move(code);
    script.m_actions.Add(act);
    script.SetCurrentAction(script.m_actions.GetSize() - 1);
    out = CRunJScriptOut(script);
    for (JImage* e : seed) out.m_db.AddImgToDb(e);
    seed.clear();
    const int ok = CLuaScript::ExecuteScript(script, out);
    lines.clear();
    std::istringstream in(out.m_sError);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!lines.empty() && lines.back() == ".") lines.pop_back();
    if (!lines.empty() && lines.front() == "<") lines.erase(lines.begin());
    return ok;
  }

  JScript script;
  CRunJScriptOut out;
  std::vector<JImage*> seed;
  std::vector<std::string> lines;
};

}  // namespace qcentitytest
