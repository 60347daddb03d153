#include "QuorFrame/CRunningScript.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "QuorFrame/CProgressWnd.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/RunControls.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/DateTime.h"
#include "runstate/MessagePump.h"

const char* const CRunningScript::kProgressTitle = "执行 Quorcode...";
const char* const CRunningScript::kProgressCaption = "Progress";
const char* const CRunningScript::kSysInfoFormat = "执行...%s";

namespace {

std::mutex& PumpMutex() {
  static std::mutex m;
  return m;
}

CRunningScript::MessagePump& PumpSlot() {
  static CRunningScript::MessagePump pump;
  return pump;
}

bool PumpMessages() {
  CRunningScript::MessagePump pump;
  {
    std::lock_guard<std::mutex> lock(PumpMutex());
    pump = PumpSlot();
  }
  return pump ? pump() : quorframe::PumpQtMessages();
}

struct RunPollSlot {
  std::atomic<bool> installed{false};
  CRunningScript::RunPoll poll;
  // Worker threads running Lua read it too.
  std::atomic<std::thread::id> owner{};
  std::chrono::steady_clock::time_point last;
  bool inPoll = false;
};

RunPollSlot& PollSlot() {
  static RunPollSlot slot;
  return slot;
}

}  // namespace

void CRunningScript::SetRunPoll(RunPoll poll) {
  RunPollSlot& slot = PollSlot();
  slot.installed.store(false);
  slot.poll = std::move(poll);
  slot.owner.store(std::this_thread::get_id());
  slot.last = std::chrono::steady_clock::now();
  slot.installed.store(static_cast<bool>(slot.poll));
}

CRunningScript::RunPoll CRunningScript::GetRunPoll() {
  RunPollSlot& slot = PollSlot();
  return slot.installed.load(std::memory_order_acquire) ? slot.poll : RunPoll();
}

void CRunningScript::PollRun() {
  RunPollSlot& slot = PollSlot();
  if (!slot.installed.load(std::memory_order_acquire)) return;
  if (std::this_thread::get_id() != slot.owner.load() || slot.inPoll) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - slot.last < std::chrono::milliseconds(kPollIntervalMs)) return;
  struct Busy {
    RunPollSlot& s;
    explicit Busy(RunPollSlot& x) : s(x) { s.inPoll = true; }
    ~Busy() {
      s.last = std::chrono::steady_clock::now();
      s.inPoll = false;
    }
  } busy(slot);
  // A copy: the poll may remove itself.
  const RunPoll poll = slot.poll;
  poll();
}

CRunningScript::CRunningScript() { Reset(); }

CRunningScript::CRunningScript(const CRunningScript& other) { CopyFrom(other); }

CRunningScript& CRunningScript::operator=(const CRunningScript& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

CRunningScript::~CRunningScript() { CloseProgressWnd(); }

// The progress window is not copied: it belongs to the object that opened it.
void CRunningScript::CopyFrom(const CRunningScript& o) {
  m_bActive = o.m_bActive;
  m_sText = o.m_sText;
  m_nPreludeLines = o.m_nPreludeLines;
  m_aSkippedLines = o.m_aSkippedLines;
  m_sCurPath = o.m_sCurPath;
  m_pOutLines = o.m_pOutLines;
  m_pCallLines = o.m_pCallLines;
  m_pCurScript = o.m_pCurScript;
  m_pScript = o.m_pScript;
  m_pWatchBill = o.m_pWatchBill;
  m_pProgress = o.m_pProgress;
  m_nBarStep = o.m_nBarStep;
  m_pStatusBar = o.m_pStatusBar;
  m_sRunWnd = o.m_sRunWnd;
  m_asLines = o.m_asLines;
  m_scripts = o.m_scripts;
  m_memFiles = o.m_memFiles;
  m_nPlatform = o.m_nPlatform;
  m_nWndStep = o.m_nWndStep;
  m_dWndDelay = o.m_dWndDelay;
  m_dStartTime = o.m_dStartTime;
  m_nProgressMode = o.m_nProgressMode;
  m_bProgressWnd = o.m_bProgressWnd;
  m_bNoSteps = o.m_bNoSteps;
  m_nReserved = o.m_nReserved;
  m_pOut = o.m_pOut;
  m_pWordApp = o.m_pWordApp;
  m_pExcelApp = o.m_pExcelApp;
  m_bWordWarned = o.m_bWordWarned;
  m_bExcelWarned = o.m_bExcelWarned;
  m_p3DCtrl = o.m_p3DCtrl;
  m_aRunInts = o.m_aRunInts;
  m_pLua = o.m_pLua;
  m_bCancelled = o.m_bCancelled;
  m_bGameOver = o.m_bGameOver;
  m_nAbort.store(o.m_nAbort.load());
}

void CRunningScript::CloseProgressWnd() {
  delete m_pProgressWnd;
  m_pProgressWnd = nullptr;
}

void CRunningScript::Reset() {
  CloseProgressWnd();
  m_sText.clear();
  m_nPreludeLines = 0;
  m_aSkippedLines.clear();
  m_sCurPath.clear();
  m_pOutLines = nullptr;
  m_pCallLines = nullptr;
  m_pCurScript = nullptr;
  m_pScript = nullptr;
  m_pWatchBill = nullptr;
  m_pProgress = nullptr;
  m_nBarStep = 1;
  m_pStatusBar = nullptr;
  m_sRunWnd.clear();
  m_asLines.clear();
  m_scripts.RemoveAll();
  m_memFiles.clear();
  m_nPlatform = 1;
  m_nWndStep = 1;
  m_dWndDelay = 1.5;
  m_dStartTime = -1.0;
  m_nProgressMode = 0;
  m_bProgressWnd = 1;
  m_bNoSteps = 0;
  m_nReserved = 0;
  m_pOut = nullptr;
  m_pWordApp.reset();
  m_pExcelApp.reset();
  m_bWordWarned = 0;
  m_bExcelWarned = 0;
  m_p3DCtrl = nullptr;
  m_aRunInts.clear();
  m_pLua = nullptr;
  m_bCancelled = 0;
  m_bGameOver = 0;
  m_nAbort.store(0);
}

int CRunningScript::IsRunning() const { return m_pLua ? 1 : m_bActive; }

int CRunningScript::IsPreview() const { return m_pScript ? m_pScript->m_bPreviewRun : 0; }

void CRunningScript::Stop() {
  if (m_pLua) RequestAbort();
}

void CRunningScript::exit() { Stop(); }

std::string CRunningScript::GetAbsolutePath(const std::string& path) const {
  return CStringOpr::GetAbsolutePath(path, m_sCurPath);
}

CRegWnd* CRunningScript::FindWnd(const std::string& name, int* pType) {
  CRegWnd* wnd = STDGlobeInfo()->WndLookUp(name, std::string());
  if (pType) *pType = JustWndType(wnd);
  return wnd;
}

CRegWnd* CRunningScript::FindWnd(int* pType) const { return FindWnd(m_sRunWnd, pType); }

int CRunningScript::JustWndType(CRegWnd* pWnd) {
  auto* w = dynamic_cast<IScriptVarWnd*>(pWnd);
  if (!w) return -1;
  const int type = w->ScriptWndType();
  return type >= IScriptVarWnd::kParamDialog && type <= IScriptVarWnd::kScriptWindow ? type : -1;
}

int CRunningScript::UpdateViewFromData(CRegWnd* pWnd, const JVariableArray& vars) {
  if (JustWndType(pWnd) < 0) return 0;
  auto* w = dynamic_cast<IScriptVarWnd*>(pWnd);
  w->SetVarArray(vars);
  w->RefreshVariables(-1);
  return 1;
}

int CRunningScript::UpdateViewFromData(const std::string& wndName, const JVariableArray& vars) {
  return UpdateViewFromData(FindWnd(wndName), vars);
}

int CRunningScript::UpdateViewFromData(const JVariableArray& vars) const {
  return UpdateViewFromData(FindWnd(), vars);
}

double CRunningScript::CurrentDays() { return plat::OleDateTime::GetCurrentTime().m_dt; }

bool CRunningScript::PumpWaitingMessages() { return PumpMessages(); }

void CRunningScript::SetMessagePump(MessagePump pump) {
  std::lock_guard<std::mutex> lock(PumpMutex());
  PumpSlot() = std::move(pump);
}

namespace {

CRunningScript::TextSink& TextSinkSlot() {
  static CRunningScript::TextSink sink;
  return sink;
}

}  // namespace

void CRunningScript::SetTextSink(TextSink sink) { TextSinkSlot() = std::move(sink); }

void CRunningScript::AppendOutput(const std::string& text, int kind) {
  if (kind != kPrintSameLine && !m_sText.empty()) m_sText += '\n';
  m_sText += text;
  if (const TextSink& sink = TextSinkSlot()) sink(text, kind);
}

void CRunningScript::InitProgress() {
  if (m_pProgress) m_pProgress->SetRange(0, 100);
  m_dStartTime = CurrentDays();
}

bool CRunningScript::AdvanceBar(int pos, int& step, int& newPos) {
  newPos = pos + step;
  if (newPos > 100) newPos = 0;
  if (newPos % 5 == 0) {
    step = 1;
    return true;
  }
  ++step;
  return false;
}

void CRunningScript::StepProgress(int check) {
  if (!m_pProgress) return;
  if (check != 0 && m_bNoSteps == 1) return;

  if (PumpMessages()) {
    if (m_pLua) RequestAbort();
    m_bCancelled = 1;
    return;
  }

  int newPos = 0;
  if (AdvanceBar(m_pProgress->GetPos(), m_nBarStep, newPos)) m_pProgress->SetPos(newPos);

  bool wanted = false;
  if (m_nProgressMode == 0)
    wanted = m_dStartTime > 0.00001 && (CurrentDays() - m_dStartTime) * 100000.0 > m_dWndDelay &&
             m_bProgressWnd == 1;
  else if (m_nProgressMode == 1)
    wanted = m_bProgressWnd == 1;

  if (wanted && !m_pProgressWnd) {
    m_pProgressWnd = new CProgressWnd(FindWnd(), kProgressTitle);
    m_pProgressWnd->GoModal(kProgressCaption);
    m_pProgressWnd->SetRange(0, 100);
  } else if (!wanted && m_pProgressWnd) {
    CloseProgressWnd();
  }

  if (m_pProgressWnd && m_nProgressMode == 0) {
    int wndPos = 0;
    if (AdvanceBar(m_pProgressWnd->GetPos(), m_nWndStep, wndPos)) m_pProgressWnd->SetPos(wndPos);
  }
  PeekAndPump();
}

void CRunningScript::PeekAndPump() {
  if (!m_pProgressWnd) return;
  m_pProgressWnd->PeekAndPump(1);
  if (m_pProgressWnd->Cancelled()) {
    if (m_pLua) RequestAbort();
    m_bCancelled = 1;
  }
}

void CRunningScript::SetProgressInfo(const std::string& text) {
  if (!m_pProgressWnd || !m_pProgressWnd->HasWindow() || m_bProgressWnd != 1) return;
  if (m_pStatusBar) m_pStatusBar->SetPaneText(1, text);
  m_pProgressWnd->SetText(text);
}

void CRunningScript::SetProgressSysInfo(const std::string& text) {
  if (m_bNoSteps == 1) return;
  SetProgressInfo(std::string("执行...") + text);
}

CRunningScriptSaver::CRunningScriptSaver() {
  CRunningScript& rs = *RunningScript();
  m_saved = rs;
  m_pWnd = rs.m_pProgressWnd;
  rs.m_pProgressWnd = nullptr;
}

CRunningScriptSaver::~CRunningScriptSaver() {
  CRunningScript& rs = *RunningScript();
  const int abort = rs.m_nAbort.load();
  rs.Reset();
  rs = m_saved;
  rs.m_pProgressWnd = m_pWnd;
  // A cancel that arrived during the nested run is meant for the whole run.
  if (abort) rs.RequestAbort();
}

CRunningScript* RunningScript() {
  // Never destroyed: a progress window still open at exit must not report to hooks
  // that static destruction has already taken down.
  static CRunningScript* state = new CRunningScript;
  return state;
}
