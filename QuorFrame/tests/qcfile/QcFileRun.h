#pragma once
// Runs small scripts that call the file, console and JSON functions.
#include <gtest/gtest.h>

#include "../QcScriptRun.h"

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

class FileRun : public qctest::ScriptRunBase {
 protected:
  const char* Prelude() const override { return kPrelude; }

  static void SetUpTestSuite() {
    std::vector<std::string> names;
    CRunJImage::InitFileFunctions(names);
    STDGlobeInfo()->AddFunction("QC_TestOne", &AnswerOne);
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

};

}  // namespace qcfiletest
