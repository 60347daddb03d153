#include "lua/ScriptServices.h"

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"

namespace quorframe {

namespace {

constexpr const char* kScriptToDatabase = "QC_RunScriptToDatabase";

void RunScriptToDatabase() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  auto* target = static_cast<JDatabase*>(globe->GetObject());
  JScript script;
  if (!target || !script.ReadFile(globe->GetParameter(0), 0)) {
    globe->SetResult("0");
    return;
  }
  // A script saved without a chosen action draws with its first one.
  if (script.m_nCurAction < 0 && script.m_actions.GetSize() > 0) script.SetCurrentAction(0);
  CRunJScriptOut collector(script);
  if (!CLuaScript::ExecuteScript(script, collector)) {
    globe->SetResult("0");
    return;
  }
  *target = collector.m_db;
  globe->SetResult("1");
}

}  // namespace

void RegisterScriptServices(std::vector<std::string>& names) {
  names.push_back(STDGlobeInfo()->AddFunction(kScriptToDatabase, &RunScriptToDatabase, 0));
}

}  // namespace quorframe
