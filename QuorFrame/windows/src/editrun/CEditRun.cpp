#include "QuorFrame/CEditRun.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CScriptCrashCopy.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"

namespace {

CEditRun* g_current = nullptr;
bool g_compiling = false;
bool g_menuGuard = false;

std::string FormatRunText(const char* fmt, const std::string& a) {
  std::vector<char> buf(std::char_traits<char>::length(fmt) + a.size() + 1);
  std::snprintf(buf.data(), buf.size(), fmt, a.c_str());
  return buf.data();
}

// Windows line ends, as the message pane shows them; existing "\r\n" stay as they are.
std::string WindowsLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int KindOf(const JScript& script) {
  return script.IsValidAct(-1) ? script.GetAction(-1).m_nKind : -1;
}

bool IsDrawingKind(int kind) { return kind == JAction::kDrawing || kind == JAction::kBackground; }

}  // namespace

// Brackets one run: the process-wide current run, the run flag of compile-and-run,
// and the poll through which the run's messages are pumped and Esc cancels.
struct CEditRun::RunScope {
  CEditRun& run;
  bool compiling;
  RunScope(CEditRun& r, bool compile) : run(r), compiling(compile) {
    g_current = &run;
    run.m_bRunning = true;
    if (compiling) g_compiling = true;
    CRunningScript::SetRunPoll([] {
      if (CRunningScript::PumpWaitingMessages() && g_current) g_current->Cancel();
    });
  }
  ~RunScope() {
    CRunningScript::SetRunPoll(nullptr);
    if (compiling) g_compiling = false;
    run.m_bRunning = false;
    g_current = nullptr;
  }
};

CEditRun::CEditRun(JScript& script, int action, const EditRunSink& sink,
                   const std::string& filePath, const std::string& wndKey)
    : m_script(script), m_nAction(action), m_sink(sink), m_sFilePath(filePath), m_sWndKey(wndKey) {}

CEditRun::~CEditRun() = default;

bool CEditRun::AnyRunInProgress() { return g_compiling; }

CEditRun* CEditRun::Current() { return g_current; }

void CEditRun::Cancel() {
  m_bCancel = true;
  // Only a chunk that is running hears the abort; before and after it the flag decides.
  if (m_bRunning && RunningScript()->m_pLua) RunningScript()->RequestAbort();
}

int CEditRun::Compile(int bFitAll, bool rebuild) {
  if (g_current || FrameGlobeInfo()->m_bBuildScript) return kBusy;
  if (m_nAction >= 0) m_script.SetCurrentAction(m_nAction);
  if (const int shown = ShowImageMenu()) return shown;
  if (rebuild) m_script.m_callScripts.RemoveAll();
  return Execute(true, bFitAll, true);
}

int CEditRun::RunInPlace() {
  if (g_current || FrameGlobeInfo()->m_bBuildScript) return kBusy;
  if (m_nAction >= 0) m_script.SetCurrentAction(m_nAction);
  if (const int shown = ShowImageMenu()) return shown;
  if (m_script.IsValidAct(-1) && m_script.GetAction(-1).m_bPreviewOnly)
    return Execute(true, 1, true);
  return Execute(false, 1, true);
}

int CEditRun::RunScript() {
  if (g_current || FrameGlobeInfo()->m_bBuildScript) return kBusy;
  if (m_nAction >= 0) m_script.SetCurrentAction(m_nAction);
  return Execute(false, 1, false);
}

std::vector<std::string> CEditRun::ImageMenuLines(const JScript& script) {
  std::vector<std::string> lines;
  for (int i = 0; i < script.m_actions.GetSize(); ++i) {
    if (i > 0) lines.insert(lines.end(), 3, std::string());
    const JAction& act = script.m_actions.GetAt(i);
    lines.insert(lines.end(), act.m_asCode.begin(), act.m_asCode.end());
  }
  return lines;
}

// The edited menu is shown from memory: the user's file is neither written nor
// replaced, so a crash or a failed write during the preview cannot damage it.
int CEditRun::ShowImageMenu() {
  if (g_menuGuard) return kMenuShown;
  std::string ext = CStringOpr::getExt(m_sFilePath);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".mni") return 0;
  if (!m_sink.frame) return 0;
  g_menuGuard = true;
  const bool shown = m_sink.frame->PreviewImageMenu(m_sFilePath, ImageMenuLines(m_script));
  if (shown) m_sink.frame->ActivateFrame();
  g_menuGuard = false;
  return shown ? kMenuShown : 0;
}

int CEditRun::ErrorLineOf(const std::string& message) {
  static const std::string marker = "Error at line ";
  const std::size_t at = message.find(marker);
  if (at == std::string::npos) return -1;
  std::size_t i = at + marker.size();
  long n = 0;
  std::size_t digits = 0;
  for (; i < message.size() && message[i] >= '0' && message[i] <= '9' && digits < 9; ++i, ++digits)
    n = n * 10 + (message[i] - '0');
  if (digits == 0 || n < 1) return -1;
  // "line N => [name] ..." is a line of a public-function action, not of this one.
  if (message.compare(i, 5, " => [") == 0) return -1;
  return static_cast<int>(n - 1);
}

int CEditRun::Execute(bool preview, int bFitAll, bool controls) {
  IEditRunFrame* frame = m_sink.frame;
  RunScope scope(*this, preview);
  CRunJScriptOut out(m_script);
  m_pOut = &out;
  CProgressCtrl* progress = frame ? frame->RunProgress() : nullptr;
  CStatusBar* status = frame ? frame->RunStatusBar() : nullptr;
  out.m_pProgress = progress;
  out.m_pStatus = status;
  out.m_sScriptFile = m_sFilePath;
  out.m_nOutMode = preview ? 1 : 0;
  // The frame receives the run (the Lua host makes the collector's key the run window).
  out.m_sWndName = m_sWndKey;
  m_bPluginRun = !controls;
  m_script.m_bPreviewRun = preview ? 1 : 0;
  m_script.m_nRun2 = 0;
  if (preview) m_script.m_sFilePath = m_sFilePath;

  BillRecord watch;
  if (preview) {
    CScriptCrashCopy::Write(m_script, m_sFilePath, m_sWndKey);
    if (m_sink.watch) m_sink.watch->ReadWatch(watch);
  }
  CQuor3DCtrl* ctrl = controls && frame ? frame->Run3DCtrl() : nullptr;

  int ok = 0;
  if (!m_bCancel) {
    ok = preview ? CLuaScript::ExecuteScript(m_script, watch, out, ctrl, progress, status)
                 : CLuaScript::ExecuteScript(m_script, out, ctrl, progress, status);
  }
  const bool cancelled = m_bCancel || out.m_sError == kAbortText;
  if (cancelled) ok = 0;
  if (preview) CScriptCrashCopy::Remove(m_sWndKey);

  int result = cancelled ? kCancelled : (ok ? kDone : kFailed);
  if (preview) {
    if (ok) {
      if (m_sink.watch && !watch.empty()) m_sink.watch->ShowWatch(watch);
      if (m_sink.variables) {
        JVariableArray shown = m_script.m_variables;
        m_sink.variables->ReadVariables(shown);
        if (shown != m_script.m_variables && frame) frame->SetModified();
        m_sink.variables->ShowVariables(m_script.m_variables);
      }
    }
    g_compiling = false;
    WriteOutput(ok != 0, cancelled, ok ? out.m_sError : out.m_sPrinted);
    RunningScript()->SetRunWnd(std::string());
    if (ok) ShowByKind(bFitAll, watch);
  } else {
    // A real run shows no text when it went well; a failure is still explained.
    if (!ok) WriteOutput(false, cancelled, out.m_sPrinted);
    if (ok) result = HandOver();
    RunningScript()->SetRunWnd(std::string());
  }
  m_pOut = nullptr;
  return result;
}

int CEditRun::HandOver() {
  CRunJScriptOut& out = *m_pOut;
  IEditRunFrame* frame = m_sink.frame;
  // The plug-in's run shows the variables after the hand-over, the editor's before it.
  const bool byPlugin = m_bPluginRun;
  if (!byPlugin && m_sink.variables) m_sink.variables->ShowVariables(out.m_script.m_variables);
  if (IsDrawingKind(KindOf(out.m_script)) && frame && !frame->OnDrawimage(out)) return kHandedOver;
  if (byPlugin && m_sink.variables) m_sink.variables->ShowVariables(out.m_script.m_variables);
  if (frame) frame->ActivateFrame();
  return kDone;
}

void CEditRun::WriteOutput(bool ok, bool cancelled, const std::string& runText) {
  CRunJScriptOut& out = *m_pOut;
  std::string errors;
  std::vector<std::string> named;
  for (int i = 0; i < m_script.m_callScripts.GetSize(); ++i) {
    const CallJScript& rec = m_script.m_callScripts.GetAt(i);
    if (!rec.m_nValue2) continue;
    bool seen = false;
    for (const std::string& n : named) seen = seen || n == rec.m_sPath;
    if (seen) continue;
    named.push_back(rec.m_sPath);
    errors += FormatRunText(kCalledFailed, rec.m_sPath);
  }
  if (!named.empty() && m_sink.frame) m_sink.frame->SetStatusText(1, kRebuildHint);

  std::string text;
  int errorLine = -1;
  if (ok) {
    text = kCompiled + runText;
  } else {
    text = runText;
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (cancelled) {
      text += kAbortText;
    } else {
      text += out.m_sError;
      errorLine = ErrorLineOf(out.m_sError);
      // The marker lets a double click in the message pane find the line.
      if (errorLine >= 0) text += " LINE:" + std::to_string(errorLine + 1);
    }
  }
  if (m_sink.output) {
    m_sink.output->SetOutputText(errors + WindowsLineEnds(text));
    if (errorLine >= 0) m_sink.output->MarkErrorLine(errorLine);
  }
}

void CEditRun::ShowByKind(int bFitAll, const BillRecord& watch) {
  CRunJScriptOut& out = *m_pOut;
  IEditRunFrame* frame = m_sink.frame;
  const int kind = KindOf(m_script);
  if (IsDrawingKind(kind)) {
    if (!frame) return;
    // Selected watch rows mark the values this run gave them.
    if (m_sink.watch)
      for (int i : m_sink.watch->SelectedWatchItems())
        if (i >= 0 && i < watch.GetSize()) HighlightWatchVar(watch.GetAt(i), out.m_db);
    STDGlobeInfo()->RunFunction("ACADENTITY_TO_JIMAGE", std::vector<std::string>{}, &out.m_db, 1);
    if (frame->ShowDrawing(out.m_db, bFitAll)) frame->ShowPage(IEditRunFrame::kPageDrawing);
  } else if (kind == JAction::kWord) {
    if (!frame) return;
    const bool own = m_script.GetAction(-1).m_bOwnOutput != 0;
    const std::string rtf(out.m_baResult.begin(), out.m_baResult.end());
    if (frame->ShowRichText(rtf, !own)) frame->ShowPage(IEditRunFrame::kPageText);
  } else if (kind == JAction::kExcel) {
    if (!frame) return;
    if (frame->ShowTable(out.m_table)) {
      frame->ShowPage(IEditRunFrame::kPageTable);
      frame->BringToTop();
    }
  } else if (kind == JAction::kWindowLayout) {
    if (!frame || !CRunJImage::IsScriptWindow(out)) return;
    int right = 0, bottom = 0;
    if (!frame->MeasureScriptWindow(m_script, out, right, bottom)) return;
    if (!m_sink.output) return;
    char line[160];
    std::snprintf(line, sizeof line, kWindowSize, right, bottom, right + 5, bottom + 5);
    m_sink.output->SetOutputText(m_sink.output->GetOutputText() + line);
  }
}

void CEditRun::HighlightWatchVar(const BillItem& item, JDatabase& db) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(item.m_sValue, ",", parts);
  if (parts.size() == 3) {
    JPoint3d pt;
    pt.SetDataByString(item.m_sValue, ",");
    const JRect rect = db.m_ImageArray.GetRect();
    const double size = std::max(rect.Width(), rect.Height()) / 10.0;
    JPoint3d a = pt, b = pt, c = pt, d = pt;
    CGeometry3D::MovePtTo(a, size, 3 * M_PI / 4);
    CGeometry3D::MovePtTo(b, size, 5 * M_PI / 4);
    CGeometry3D::MovePtTo(c, size, M_PI / 4);
    CGeometry3D::MovePtTo(d, size, 7 * M_PI / 4);
    for (auto [from, to] : {std::pair{a, d}, std::pair{b, c}}) {
      auto* line = new JLine(from, to, std::string());
      line->m_sLineType.clear();
      line->m_nColor = kMarkColour;
      db.AddImgToDb(line);
    }
    return;
  }
  std::string digits = item.m_sValue;
  std::erase(digits, ':');
  if (!AllDigits(digits)) return;
  std::vector<std::string> ids;
  CStringOpr::SpliteStrToAry(item.m_sValue, ":", ids);
  for (const std::string& id : ids) {
    if (!AllDigits(id) || id.size() > 9) continue;
    if (JImage* e = db.m_ImageArray.OpenId(std::stoi(id))) e->m_nColor = kMarkColour;
  }
}
