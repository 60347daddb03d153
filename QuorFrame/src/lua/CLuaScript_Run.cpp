// Running a script: the run entries, the chunk a script's current action becomes, and
// called scripts run inside a run.
#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CRunningTempScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorFrame/RunControls.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "lua/LuaHost.h"

namespace {

thread_local int t_nCallDepth = 0;
thread_local int t_nRunDepth = 0;

class DepthScope {
 public:
  explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~DepthScope() { --m_depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& m_depth;
};

std::string Slashed(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

void AppendCode(std::vector<std::string>& to, const JAction& act) { Append(to, act.m_asCode); }

// require lines for the run's Lua files, the first entry ending up on top.
void InsertRequires(std::vector<std::string>& chunk, const std::vector<std::string>& files) {
  for (const std::string& f : files)
    chunk.insert(chunk.begin(), "require(" + LuaQuote(CStringOpr::getNameWithoutPath(f)) + ")");
}

std::string IntLine(const char* name, long long v) {
  return std::string(name) + " = " + LuaNumber(v);
}
std::string NumLine(const char* name, double v) { return std::string(name) + " = " + LuaNumber(v); }
std::string TextLine(const char* name, const std::string& v) {
  return std::string(name) + " = " + LuaQuote(v);
}

}  // namespace

namespace quorlua {

std::vector<InProgress>& InProgressList() {
  thread_local std::vector<InProgress> list;
  return list;
}

bool IsInProgress(const std::string& path, int action) {
  for (const InProgress& p : InProgressList())
    if (p.nAction == action &&
        (p.sPath == path || (!path.empty() && CStringOpr::comparePathString(p.sPath, path, 1))))
      return true;
  return false;
}

InProgressScope::InProgressScope(const std::string& path, int action) {
  InProgressList().push_back(InProgress{path, action});
}

InProgressScope::~InProgressScope() { InProgressList().pop_back(); }

}  // namespace quorlua

int CLuaScript::CallDepth() { return t_nCallDepth; }

int CLuaScript::ImportVarAndPublic(JScript& script, std::vector<std::string>& aryLine,
                                   std::vector<std::string>&, int bFull) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  rs->m_pCurScript = &script;

  std::vector<std::string> aryVar;
  script.m_variables.Var2Scr(aryVar, 1, "");

  CSTDGlobeInfo& globe = *STDGlobeInfo();
  const std::string curDir = Slashed(CStringOpr::getPath(script.m_sFilePath));
  const std::string curFile = CStringOpr::getNameWithoutPath(script.m_sFilePath);
  aryLine.push_back(TextLine("sysdir", Slashed(globe.m_sRootPath)));
  aryLine.push_back(TextLine("dlldir", Slashed(globe.m_sModulePath)));
  aryLine.push_back("sysbit = \"\"");
  aryLine.push_back(TextLine("curdir", curDir));
  aryLine.push_back(TextLine("curfile", curFile));
  aryLine.push_back(IntLine("nExeOK", script.m_nRun3));
  script.m_nRun3 = 0;
  if (bFull) {
    const JScript* active = rs->m_pScript;
    const std::string runPath = active ? active->m_sFilePath : std::string();
    aryLine.push_back(TextLine("rundir", active ? Slashed(CStringOpr::getPath(runPath)) : ""));
    aryLine.push_back(TextLine("runfile", active ? CStringOpr::getNameWithoutPath(runPath) : ""));
    aryLine.push_back(TextLine("curdir", curDir));
    aryLine.push_back(TextLine("curfile", curFile));
    aryLine.push_back(IntLine("nPreview", script.m_bPreviewRun));
    aryLine.push_back(IntLine("nDragPos", script.m_nRun4));
    aryLine.push_back(IntLine("nExeTime", script.m_nRun2));
    aryLine.push_back(IntLine("nEditState", script.m_nRun5));
    aryLine.push_back("nCustomEnt = 0;");
    aryLine.push_back(IntLine("nCustom3D", script.m_nRun6));
    aryLine.push_back(IntLine("nCustomDrag", script.m_nRun7));
    aryLine.push_back(NumLine("dPlotScale", 1.0));
    aryLine.push_back(NumLine("dDrawScale", 1.0));
    aryLine.push_back(NumLine("dUnitScale", 1.0));
    aryLine.push_back(IntLine("nDecPlaces", -1));
    aryLine.push_back(NumLine("dLineWidth", 0.5));
  }

  Append(aryLine, aryVar);

  // Public functions of linked scripts ("file:selector").
  for (int i = 0; i < script.m_variables.GetSize(); ++i) {
    const JVariable& var = script.m_variables.GetAt(i);
    if (var.m_nType != 4 || var.m_nStat != 5) continue;
    std::string selector;
    const std::string file = CStringOpr::SpliteString(var.GetValue(), ":", &selector);
    const std::string path = CStringOpr::GetAbsolutePath(file, script.m_sFilePath);
    // A missing linked script contributes nothing, without a message.
    if (path.empty() || !CStringOpr::FindFile(path)) continue;
    JScript linked;
    if (!linked.ReadFile(path, 0)) continue;
    if (selector.empty()) {
      for (int a = 0; a < linked.m_actions.GetSize(); ++a)
        if (linked.m_actions.GetAt(a).m_nKind == JAction::kPublic)
          AppendCode(aryLine, linked.m_actions.GetAt(a));
      continue;
    }
    int index = linked.m_actions.FindByName(selector, -1);
    const std::string digits = CStringOpr::TrimSpace(selector, 0);
    if (index < 0 && !digits.empty() &&
        digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 10)
      index = static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
    if (index >= 0 && index < linked.m_actions.GetSize())
      AppendCode(aryLine, linked.m_actions.GetAt(index));
  }

  for (int a = 0; a < script.m_actions.GetSize(); ++a)
    if (script.m_actions.GetAt(a).m_nKind == JAction::kPublic)
      AppendCode(aryLine, script.m_actions.GetAt(a));
  return 1;
}

int CLuaScript::InitVar(JVariableArray& aryVar, const std::string& sValues) {
  std::vector<std::string> items;
  CStringOpr::SpliteStrToAry(sValues, "||", items);
  for (const std::string& item : items) {
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = CStringOpr::TrimSpace(item.substr(0, eq), 0);
    const std::string value = CStringOpr::TrimSpace(item.substr(eq + 1), 0);
    if (strcasecmp(name.c_str(), "DefaultValue") == 0)
      aryVar.SetDefaultValueByName(value);
    else if (strcasecmp(name.c_str(), "DefaultValuePos") == 0)
      aryVar.SetDefaultValueByName(static_cast<int>(std::strtol(value.c_str(), nullptr, 10)));
    else
      aryVar.SetValue(name, value, 1);
  }
  return 1;
}

int CLuaScript::BuildScript(JScript& script, BillRecord& watch, std::vector<std::string>&,
                            std::string& sMessage, int&, CProgressCtrl* pProgress,
                            CStatusBar* pStatus) {
  CRunningScript* rs = RunningScript();
  rs->m_bActive = 1;
  rs->m_pStatusBar = pStatus;
  rs->m_pProgress = pProgress;
  rs->InitProgress();
  rs->m_sCurPath = script.m_sFilePath;
  rs->m_pScript = &script;

  std::vector<std::string> chunk, other;
  ImportVarAndPublic(script, chunk, other, 1);
  Append(chunk, script.m_asRunLines1);

  const std::string sysLua = STDGlobeInfo()->GetSysLuaPath();
  std::vector<std::string> aryRequire{sysLua + "script.lua"};
  if (CStringOpr::FindFile(sysLua + "cinc.lua")) aryRequire.push_back(sysLua + "cinc.lua");
  rs->m_asLines.clear();
  rs->m_asLines.push_back(script.m_sFilePath);
  InsertRequires(chunk, aryRequire);

  const bool bValid = script.IsValidAct(-1);
  JAction act;
  if (bValid) act = script.GetAction(-1);
  rs->m_aSkippedLines.clear();
  for (std::size_t i = 0; i < act.m_asCode.size(); ++i)
    if (act.m_asCode[i].empty()) rs->m_aSkippedLines.push_back(static_cast<int>(i));
  rs->m_nPreludeLines = static_cast<int>(chunk.size()) - 1;
  // Where the action's code starts once the chunk is joined: elements holding line
  // feeds and empty elements make this differ from the element count.
  const int nFirstCodeLine = quorlua::CountChunkLines(chunk, 0, chunk.size()) + 1;
  if (bValid) AppendCode(chunk, act);
  Append(chunk, script.m_asRunLines2);

  CLuaScript host;
  host.Init(script.m_sFilePath);
  host.SetCodeLineMap(bValid ? nFirstCodeLine : 0, quorlua::CodeLineMap(act.m_asCode));
  rs->m_pLua = &host;
  rs->m_pOutLines = &aryRequire;

  const int nCalled = script.m_callScripts.GetSize();
  rs->m_nWndStep = nCalled > 0 ? 70 / nCalled : 70;
  script.m_callScripts.RemoveAll();

  if (pStatus) pStatus->SetPaneText(1, "编译" + script.m_sFilePath);
  if (pProgress) pProgress->SetStep(10);

  int nResult = 0;
  {
    quorlua::InProgressScope running(script.m_sFilePath, script.m_nCurAction);
    nResult = host.RunBuffer(chunk, "") ? 1 : 0;
  }
  if (!nResult) {
    rs->m_pLua = nullptr;
    rs->m_bActive = 0;
    sMessage = host.ErrorMessage();
    rs->m_pCurScript = nullptr;
  } else {
    sMessage = host.printMessage();
  }

  if (!watch.empty()) {
    rs->m_pWatchBill = &watch;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < watch.size(); ++i) {
      const std::string expr = watch[i].m_sName;
      if (!seen.insert(expr).second) continue;
      // The expression is code the user wrote to be evaluated; its name goes in as data.
      const std::string code = "JAddWatch(" + LuaQuote(expr) + ", X2S(" + expr + "\n))";
      if (!host.RunBuffer(code, "")) watch[i].m_sValue = "错误: " + expr + " 没有定义";
    }
    rs->m_pWatchBill = nullptr;
  }

  if (rs->m_pCurScript && rs->m_pCurScript != &script)
    script.m_mapMessages = rs->m_pCurScript->m_mapMessages;
  // The host and the require list end with this call: no pointer to them may stay.
  rs->m_pLua = nullptr;
  rs->m_pOutLines = nullptr;
  return nResult;
}

int CLuaScript::CallScript(JScript& script, const std::string& sValues) {
  CRunningScript* rs = RunningScript();
  if (t_nCallDepth >= kMaxCallDepth) {
    rs->m_sText = "called scripts nested deeper than " + std::to_string(kMaxCallDepth) +
                  " levels: " + script.m_sFilePath;
    return 0;
  }
  DepthScope depth(t_nCallDepth);

  InitVar(script.m_variables, sValues);
  std::vector<std::string> chunk, other;
  ImportVarAndPublic(script, chunk, other, 1);
  JScript* active = rs->m_pScript;
  if (active != &script) Append(chunk, script.m_asRunLines1);
  if (active) Append(chunk, active->m_asRunLines1);
  if (rs->m_pOutLines) InsertRequires(chunk, *rs->m_pOutLines);

  const bool bValid = script.IsValidAct(-1);
  JAction act;
  if (bValid) act = script.GetAction(-1);
  const int nFirstCodeLine = quorlua::CountChunkLines(chunk, 0, chunk.size()) + 1;
  if (bValid) AppendCode(chunk, act);
  if (active) Append(chunk, active->m_asRunLines2);
  if (active != &script) Append(chunk, script.m_asRunLines2);

  CRunningTempScript noWindow("");
  CLuaScript host;
  host.Init(script.m_sFilePath);
  // A called script's errors are reported in its own action's lines.
  host.SetCodeLineMap(bValid ? nFirstCodeLine : 0, quorlua::CodeLineMap(act.m_asCode));
  quorlua::InProgressScope running(script.m_sFilePath, script.m_nCurAction);
  if (!host.RunBuffer(chunk, "JCall")) {
    host.ErrorMessage();
    return 0;
  }
  return 1;
}

int CLuaScript::ExecuteScript(const std::string& sPath, const std::string& sAction,
                              CRunJScriptOut& out, CQuor3DCtrl* p3DCtrl, CProgressCtrl* pProgress,
                              CStatusBar* pStatus) {
  JScript script;
  if (!script.ReadFile(sPath, 0)) return 0;
  out = script;
  if (out.m_sScriptFile.empty()) out.m_sScriptFile = script.m_sFilePath;
  out.m_script.SetCurrentAction(sAction);
  return ExecuteScript(out.m_script, out, p3DCtrl, pProgress, pStatus);
}

int CLuaScript::ExecuteScript(JScript& script, CRunJScriptOut& out, CQuor3DCtrl* p3DCtrl,
                              CProgressCtrl* pProgress, CStatusBar* pStatus) {
  BillRecord watch;
  return ExecuteScript(script, watch, out, p3DCtrl, pProgress, pStatus);
}

int CLuaScript::ExecuteScript(JScript& script, BillRecord& watch, CRunJScriptOut& out,
                              CQuor3DCtrl* p3DCtrl, CProgressCtrl* pProgress, CStatusBar* pStatus) {
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  CRunningScript* rs = RunningScript();

  if (frame->m_bBuildScript) {
    const bool bMayAbort = script.IsValidAct(-1) && script.GetAction(-1).m_bPriority;
    if (!bMayAbort) return 0;
    frame->m_bBuildScript = 0;
    if (rs->m_pLua) {
      // The running chunk stops at its next hook check; this request ends here.
      rs->m_pLua->Stop();
      return 0;
    }
    rs->Reset();
  }

  // A run started from inside a running chunk (a window action of the running script)
  // keeps the outer run's state and gives it back afterwards.
  const bool bNested = quorlua::RunningHost() != nullptr || rs->m_pLua != nullptr;
  if (bNested && t_nRunDepth >= kMaxCallDepth) {
    out.m_sError = "script runs nested deeper than " + std::to_string(kMaxCallDepth) + " levels";
    return 0;
  }
  DepthScope depth(t_nRunDepth);
  std::optional<CRunningScriptSaver> saver;
  if (bNested) {
    saver.emplace();
    // The nested run starts from a clean state; the saver gives the outer one back.
    rs->Reset();
  } else {
    rs->m_nAbort.store(0);
  }

  rs->m_bCancelled = 0;
  frame->m_bBuildScript = 1;
  if (pStatus) pStatus->SetPaneText(1, "正在编译...");
  if (pProgress) {
    pProgress->SetRange(0, 100);
    pProgress->SetStep(5);
  }
  if (!out.m_sScriptFile.empty()) script.m_sFilePath = out.m_sScriptFile;
  rs->m_pOut = &out;
  rs->m_sRunWnd = out.m_sWndName;
  rs->m_p3DCtrl = p3DCtrl;
  rs->m_aRunInts.clear();

  std::vector<std::string> aryLine;
  std::string sMessage;
  int nErrorLine = -1;
  const int nOK = BuildScript(script, watch, aryLine, sMessage, nErrorLine, pProgress, pStatus);

  std::string sStatus = "编译成功！";
  if (!nOK) {
    if (nErrorLine < 0) nErrorLine = 0;
    sStatus = "编译失败！请修改代码。";
  }
  script.m_nRun2 += 1;
  if (script.m_nRun2 > 10000) script.m_nRun2 = 1000;
  if (!rs->m_bCancelled && pStatus && pStatus->HasWindow()) pStatus->SetPaneText(1, sStatus);

  out.m_sError = sMessage;
  out.m_nErrorLine = nErrorLine;
  if (&out.m_script != &script) {
    out.m_script.m_variables = script.m_variables;
    out.m_script.m_mapMessages = script.m_mapMessages;
  }
  if (pProgress) pProgress->SetPos(90);

  if (!nOK) {
    if (pProgress) pProgress->SetPos(0);
    frame->m_bBuildScript = 0;
    rs->m_bActive = 0;
    rs->Reset();
    return 0;
  }

  out.m_pStatus = pStatus;
  out.m_pProgress = pProgress;
  out.m_saChunk = aryLine;
  out.ShowReusltData();
  if (&out.m_script != &script) out.m_script = script;
  if (pProgress) {
    pProgress->SetPos(100);
    pProgress->SetPos(0);
  }
  if (pStatus) pStatus->SetPaneText(1, "");
  STDGlobeInfo()->RunFunction(std::string("AcDb") + "BulidScriptEnd", "", "", "", "", "", "");
  const int nCancelled = rs->m_bCancelled;
  rs->m_bActive = 0;
  rs->Reset();
  rs->m_bCancelled = nCancelled;
  frame->m_bBuildScript = 0;
  return 1;
}
