// Running a script: the run entries, the chunk a script's current action becomes, and
// called scripts run inside a run.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CLuaVarReadBack.h"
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
thread_local int t_nNestedAllowed = 0;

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

// require lines for the run's Lua files, the first entry ending up on top.
void InsertRequires(quorlua::ChunkBuilder& chunk, const std::vector<std::string>& files) {
  for (const std::string& f : files)
    chunk.GeneratedOnTop("require(" + LuaQuote(CStringOpr::getNameWithoutPath(f)) + ")");
}

// The name an error gives for a public-function action.
std::string PieceName(const JAction& act, int index, const std::string& file) {
  std::string name = act.m_sName.empty() ? "action " + std::to_string(index + 1) : act.m_sName;
  return file.empty() ? name : file + ":" + name;
}

void AddPublic(quorlua::ChunkBuilder& chunk, const JAction& act, int index, const std::string& file) {
  chunk.Code(act.m_asCode, chunk.AddPiece(PieceName(act, index, file)));
}

// The variables, prelude and public functions of ImportVarAndPublic, into a builder.
void ImportInto(JScript& script, quorlua::ChunkBuilder& chunk, int bFull);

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

int ChunkBuilder::AddPiece(const std::string& name) {
  m_aPiece.push_back(name);
  return static_cast<int>(m_aPiece.size()) - 1;
}

void ChunkBuilder::Generated(const std::string& line) {
  m_aLine.push_back(line);
  m_aOrigin.push_back(CLuaScript::SourceLine{});
}

void ChunkBuilder::Generated(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Generated(line);
}

void ChunkBuilder::GeneratedOnTop(const std::string& line) {
  m_aLine.insert(m_aLine.begin(), line);
  m_aOrigin.insert(m_aOrigin.begin(), CLuaScript::SourceLine{});
}

void ChunkBuilder::Code(const std::vector<std::string>& code, int piece) {
  int row = 0;
  for (const std::string& s : code) {
    m_aLine.push_back(s);
    m_aOrigin.push_back(CLuaScript::SourceLine{piece, row + 1});
    row += 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
  }
}

std::vector<CLuaScript::SourceLine> ChunkBuilder::SourceMap() const {
  std::vector<CLuaScript::SourceLine> map;
  for (std::size_t i = 0; i < m_aLine.size(); ++i) {
    const std::string& s = m_aLine[i];
    if (s.empty()) continue;
    const int n = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    const CLuaScript::SourceLine& o = m_aOrigin[i];
    for (int k = 0; k < n; ++k)
      map.push_back(o.nPiece < 0 ? CLuaScript::SourceLine{} : CLuaScript::SourceLine{o.nPiece, o.nLine + k});
  }
  return map;
}

}  // namespace quorlua

int CLuaScript::CallDepth() { return t_nCallDepth; }

int CLuaScript::ImportVarAndPublic(JScript& script, std::vector<std::string>& aryLine,
                                   std::vector<std::string>&, int bFull) {
  quorlua::ChunkBuilder chunk;
  ImportInto(script, chunk, bFull);
  Append(aryLine, chunk.Lines());
  return 1;
}

namespace {

void ImportInto(JScript& script, quorlua::ChunkBuilder& chunk, int bFull) {
  CRunningScript* rs = RunningScript();
  rs->StepProgress(1);
  rs->m_pCurScript = &script;

  std::vector<std::string> aryVar;
  script.m_variables.Var2Scr(aryVar, 1, "");

  CSTDGlobeInfo& globe = *STDGlobeInfo();
  const std::string curDir = Slashed(CStringOpr::getPath(script.m_sFilePath));
  const std::string curFile = CStringOpr::getNameWithoutPath(script.m_sFilePath);
  chunk.Generated(TextLine("sysdir", Slashed(globe.m_sRootPath)));
  chunk.Generated(TextLine("dlldir", Slashed(globe.m_sModulePath)));
  chunk.Generated("sysbit = \"\"");
  chunk.Generated(TextLine("curdir", curDir));
  chunk.Generated(TextLine("curfile", curFile));
  chunk.Generated(IntLine("nExeOK", script.m_nRun3));
  script.m_nRun3 = 0;
  if (bFull) {
    const JScript* active = rs->m_pScript;
    const std::string runPath = active ? active->m_sFilePath : std::string();
    chunk.Generated(TextLine("rundir", active ? Slashed(CStringOpr::getPath(runPath)) : ""));
    chunk.Generated(TextLine("runfile", active ? CStringOpr::getNameWithoutPath(runPath) : ""));
    chunk.Generated(TextLine("curdir", curDir));
    chunk.Generated(TextLine("curfile", curFile));
    chunk.Generated(IntLine("nPreview", script.m_bPreviewRun));
    chunk.Generated(IntLine("nDragPos", script.m_nRun4));
    chunk.Generated(IntLine("nExeTime", script.m_nRun2));
    chunk.Generated(IntLine("nEditState", script.m_nRun5));
    chunk.Generated("nCustomEnt = 0;");
    chunk.Generated(IntLine("nCustom3D", script.m_nRun6));
    chunk.Generated(IntLine("nCustomDrag", script.m_nRun7));
    chunk.Generated(NumLine("dPlotScale", 1.0));
    chunk.Generated(NumLine("dDrawScale", 1.0));
    chunk.Generated(NumLine("dUnitScale", 1.0));
    chunk.Generated(IntLine("nDecPlaces", -1));
    chunk.Generated(NumLine("dLineWidth", 0.5));
  }

  chunk.Generated(aryVar);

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
    const std::string linkedName = std::filesystem::path(path).filename().string();
    if (selector.empty()) {
      for (int a = 0; a < linked.m_actions.GetSize(); ++a)
        if (linked.m_actions.GetAt(a).m_nKind == JAction::kPublic)
          AddPublic(chunk, linked.m_actions.GetAt(a), a, linkedName);
      continue;
    }
    int index = linked.m_actions.FindByName(selector, -1);
    const std::string digits = CStringOpr::TrimSpace(selector, 0);
    if (index < 0 && !digits.empty() &&
        digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 10)
      index = static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
    if (index >= 0 && index < linked.m_actions.GetSize())
      AddPublic(chunk, linked.m_actions.GetAt(index), index, linkedName);
  }

  for (int a = 0; a < script.m_actions.GetSize(); ++a)
    if (script.m_actions.GetAt(a).m_nKind == JAction::kPublic)
      AddPublic(chunk, script.m_actions.GetAt(a), a, std::string());
}

}  // namespace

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
    else if (strcasecmp(name.c_str(), "DefaultValuePos") == 0) {
      // Set i is row i + 2 of the set table: the two rows before the sets are no set.
      const long pos = std::strtol(value.c_str(), nullptr, 10);
      if (pos >= 0 && pos < CTableParam::kMaxRows) aryVar.SetDefaultValueByName(static_cast<int>(pos) + 2);
    }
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

  quorlua::ChunkBuilder chunk;
  ImportInto(script, chunk, 1);
  chunk.Generated(script.m_asRunLines1);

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
  rs->m_nPreludeLines = static_cast<int>(chunk.Lines().size()) - 1;
  if (bValid) chunk.Code(act.m_asCode, 0);
  chunk.Generated(script.m_asRunLines2);

  CLuaScript host;
  host.Init(script.m_sFilePath);
  host.SetSourceMap(chunk.SourceMap(), chunk.Pieces());
  rs->m_pLua = &host;
  rs->m_pOutLines = &aryRequire;

  const int nCalled = script.m_callScripts.GetSize();
  rs->m_nWndStep = nCalled > 0 ? 70 / nCalled : 70;
  script.m_callScripts.RemoveAll();

  if (pStatus) pStatus->SetPaneText(1, "编译" + script.m_sFilePath);
  if (pProgress) pProgress->SetStep(10);

  int nResult = 0;
  const bool readBack = CLuaVarReadBack::IsOn();
  const std::vector<std::string> before =
      readBack ? CLuaVarReadBack::Before(script.m_variables) : std::vector<std::string>();
  {
    quorlua::InProgressScope running(script.m_sFilePath, script.m_nCurAction);
    nResult = host.RunBuffer(chunk.Lines(), "") ? 1 : 0;
  }
  if (nResult && readBack) CLuaVarReadBack::Apply(host.GetState(), script.m_variables, before);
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
    rs->AppendOutput("called scripts nested deeper than " + std::to_string(kMaxCallDepth) +
                         " levels: " + script.m_sFilePath,
                     CRunningScript::kErrorLine);
    return 0;
  }
  DepthScope depth(t_nCallDepth);

  InitVar(script.m_variables, sValues);
  quorlua::ChunkBuilder chunk;
  ImportInto(script, chunk, 1);
  JScript* active = rs->m_pScript;
  if (active != &script) chunk.Generated(script.m_asRunLines1);
  if (active) chunk.Generated(active->m_asRunLines1);
  if (rs->m_pOutLines) InsertRequires(chunk, *rs->m_pOutLines);

  const bool bValid = script.IsValidAct(-1);
  JAction act;
  if (bValid) act = script.GetAction(-1);
  if (bValid) chunk.Code(act.m_asCode, 0);
  if (active) chunk.Generated(active->m_asRunLines2);
  if (active != &script) chunk.Generated(script.m_asRunLines2);

  CRunningTempScript noWindow("");
  CLuaScript host;
  host.Init(script.m_sFilePath);
  // A called script's errors are reported in its own action's lines.
  host.SetSourceMap(chunk.SourceMap(), chunk.Pieces());
  quorlua::InProgressScope running(script.m_sFilePath, script.m_nCurAction);
  if (!host.RunBuffer(chunk.Lines(), "JCall")) {
    // The caller's text stays: the called script's error is added to it as a line of
    // its own. A cancel ends the whole run, which reports it once.
    if (!host.WasCancelled()) rs->AppendOutput(host.ErrorMessage(), CRunningScript::kErrorLine);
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

CLuaScript::NestedRunScope::NestedRunScope() { ++t_nNestedAllowed; }
CLuaScript::NestedRunScope::~NestedRunScope() { --t_nNestedAllowed; }

int CLuaScript::ExecuteScript(JScript& script, BillRecord& watch, CRunJScriptOut& out,
                              CQuor3DCtrl* p3DCtrl, CProgressCtrl* pProgress, CStatusBar* pStatus) {
  // A drawing's script runs restricted from whichever window or command runs it, also
  // when a window reads it back from the copy it keeps.
  std::optional<CLuaRestricted::Scope> fromDrawing;
  if (script.m_bFromDrawing || CLuaRestricted::IsDrawingCopy(script.m_sFilePath))
    fromDrawing.emplace(script.m_sDrawingFolder);
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  CRunningScript* rs = RunningScript();

  // A run started from inside a running chunk (a window action of the running script,
  // or a script function asked to run a script) keeps the outer run's state and gives it
  // back afterwards.
  const bool bNested = quorlua::RunningHost() != nullptr || rs->m_pLua != nullptr;
  const int outerBuild = frame->m_bBuildScript;
  // Only a run asked for on purpose may start inside a building one; anything else
  // arriving then (a window's second run) is refused, or stops the run when it may.
  const bool bWanted = bNested && t_nNestedAllowed > 0;
  if (frame->m_bBuildScript && !bWanted) {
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
  out.m_sPrinted = rs->m_sText;
  if (&out.m_script != &script) {
    out.m_script.m_variables = script.m_variables;
    out.m_script.m_mapMessages = script.m_mapMessages;
  }
  if (pProgress) pProgress->SetPos(90);

  // A nested run leaves the outer run building.
  const int buildAfter = bWanted ? outerBuild : 0;
  if (!nOK) {
    if (pProgress) pProgress->SetPos(0);
    frame->m_bBuildScript = buildAfter;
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
  frame->m_bBuildScript = buildAfter;
  return 1;
}
