#pragma once
// Runs small scripts that call the file, console and JSON functions.
#include <gtest/gtest.h>

#include "QuorScriptRun.h"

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

// "QC_TestOne" answers "1": a stale answer that a later call must not leave standing.
inline void AnswerOne() { STDGlobeInfo()->SetResult("1"); }

class FileRun : public quortest::ScriptRunBase {
 protected:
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
