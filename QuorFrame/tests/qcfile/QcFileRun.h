#pragma once
// Runs small scripts that call the file, console and JSON functions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace qcfiletest {

// qc(name, ...) calls "QC_" .. name with the arguments joined by "=|=" and returns every
// result as a text; show(...) prints them joined by "|".
inline const char* const kPrelude =
    "function qc(name, ...) local a = table.pack(...) "
    "for i = 1, a.n do a[i] = tostring(a[i]) end "
    "JCallFunction(name, table.concat(a, '=|=', 1, a.n), '') "
    "local r = {} for i = 0, JGetResult(-1) - 1 do r[#r + 1] = JGetResult(i) end "
    "return table.unpack(r) end "
    "function show(...) print(table.concat({...}, '|')) end";

// "QC_TestOne" answers "1": a stale answer that a later call must not leave standing.
inline void AnswerOne() { STDGlobeInfo()->SetResult("1"); }

class FileRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> names;
    CRunJImage::InitFileFunctions(names);
    STDGlobeInfo()->AddFunction("QC_TestOne", &AnswerOne);
  }
  void SetUp() override { ResetRunState(); }
  void TearDown() override { ResetRunState(); }

  static void ResetRunState() {
    RunningScript()->Reset();
    RunningScript()->m_bActive = 0;
    RunningScript()->m_pOut = nullptr;
    FrameGlobeInfo()->m_bBuildScript = 0;
  }

  // Runs the lines as a script at path; the printed lines are kept in lines.
  int Run(std::vector<std::string> code, const std::string& path = std::string()) {
    code.insert(code.begin(), kPrelude);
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

  // A Lua string literal of text.
  static std::string Lit(const std::string& text) {
    std::string s = "'";
    for (char c : text) {
      if (c == '\\' || c == '\'') s += '\\';
      s += c;
    }
    return s + "'";
  }

  JScript script;
  CRunJScriptOut out;
  std::vector<std::string> lines;
};

}  // namespace qcfiletest
