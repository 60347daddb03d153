// Scripts run from a script or a button, and the run-time windows that scripts describe
// in their window action. Windows open through the window session by registered name;
// a run without one opens nothing and runs what runs at once.
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcfunc/ScriptWindowRun.h"

using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

bool (*g_confirmStoreRun)(const std::string& file) = nullptr;

constexpr const char* kRunFailed = "\n运行失败，请修改QuorvidQuorcode源代码文件！";
// Return codes of a window action that ask for the window.
constexpr int kWantsWindow = 0;
constexpr int kWantsWindowToo = 10;

// Scripts whose window action is running on this thread, outermost first. A window
// action that asks for its own script's window again would open windows without end.
std::vector<std::string>& OpeningWindows() {
  thread_local std::vector<std::string> keys;
  return keys;
}

std::string WindowKey(const CRunJScriptOut& out) {
  if (!out.m_sScriptFile.empty()) return out.m_sScriptFile;
  if (!out.m_script.m_sFilePath.empty()) return out.m_script.m_sFilePath;
  return "guid:" + out.m_script.m_sGUID;
}

bool IsOpening(const std::string& key) {
  for (const std::string& k : OpeningWindows())
    if (plat::CompareNoCase(k, key) == 0) return true;
  return false;
}

struct OpeningScope {
  explicit OpeningScope(const std::string& key) { OpeningWindows().push_back(key); }
  ~OpeningScope() { OpeningWindows().pop_back(); }
  OpeningScope(const OpeningScope&) = delete;
  OpeningScope& operator=(const OpeningScope&) = delete;
};

// A run started from inside a live run (a script's call, a window action) runs nested:
// the frame's build flag would refuse it as a second run, and a priority action would
// abort the caller. The Lua host keeps and gives back the caller's run state.
int RunNested(JScript& script, CRunJScriptOut& out) {
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  const int building = frame->m_bBuildScript;
  frame->m_bBuildScript = 0;
  const int ok = CLuaScript::ExecuteScript(script, out);
  frame->m_bBuildScript = building;
  return ok;
}

// A failure's reason goes to the log, and to the caller's output when a run is live (a
// caller nested in further runs may not keep its output, the log always does).
void ReportReason(const std::string& text) {
  if (text.empty()) return;
  plat::Ui().Diagnostic(text);
  CRunningScript* rs = RunningScript();
  if (rs->m_pOut) rs->AppendOutput(text, CRunningScript::kErrorLine);
}

}  // namespace

namespace qcfunc {

int RunWindowAction(CRunJScriptOut& out) {
  const int act = out.m_script.HasAct(JAction::kWindowLayout);
  if (act < 0 || STDGlobeInfo()->GetParameter(0) == "forbid_dialog") return 0;
  const std::string key = WindowKey(out);
  if (IsOpening(key)) {
    plat::Ui().MessageBox("脚本窗口在打开自身时再次被打开，已停止: " + key, "",
                          plat::MB_OK | plat::MB_ICONERROR);
    return -1;
  }
  OpeningScope opening(key);
  CRunningScript* rs = RunningScript();
  const bool live = rs->m_pOut != nullptr;
  const int saved = out.m_script.m_nCurAction;
  out.m_saDialog.clear();
  out.m_script.SetCurrentAction(act);
  const int ok = RunNested(out.m_script, out);
  out.m_sWndName.clear();
  // A calling run keeps its own run window.
  if (!live) rs->SetRunWnd("");
  if (!ok) return 0;
  if (out.m_db.m_ImageArray.GetSize() > 0) out.m_bNoOutput = 0;
  if (out.m_nReturn != kWantsWindow && out.m_nReturn != kWantsWindowToo) return 0;
  out.m_script.m_nCurAction = saved;
  return 1;
}

int OpenScriptWindowOrRefuse(JScript& script, void* parent, int embed) {
  CRunJScriptOut out(script);
  const int wants = RunWindowAction(out);
  if (wants <= 0) return wants;
  CSTDGlobeInfo* globe = STDGlobeInfo();
  if (!globe->HasFunction(IScriptWindow::kOpenName)) return 0;
  ScriptWindowOpenRequest req;
  req.pOut = &out;
  req.pSource = &script;
  req.pParent = parent;
  req.bEmbed = embed;
  globe->RunFunction(IScriptWindow::kOpenName, std::vector<std::string>{}, &req, 1);
  return req.nResult >= 0 ? 1 : 0;
}

}  // namespace qcfunc

void CRunJImage::SetRunConfirmation(bool (*confirm)(const std::string& file)) {
  g_confirmStoreRun = confirm;
}

int CRunJImage::IsScriptWindow(CRunJScriptOut& out) {
  return qcfunc::RunWindowAction(out) > 0 ? 1 : 0;
}

int CRunJImage::OpenScriptWindow(JScript& script, void* parent, int embed) {
  return qcfunc::OpenScriptWindowOrRefuse(script, parent, embed) > 0 ? 1 : 0;
}

IScriptWindow* CRunJImage::GetScriptWindow(CRegWnd* dialog) {
  return dynamic_cast<IScriptWindow*>(dialog);
}

JScript* CRunJImage::GetScriptWindowJScript(CRegWnd* dialog) {
  IScriptWindow* wnd = GetScriptWindow(dialog);
  return wnd ? wnd->WindowScript() : nullptr;
}

void CRunJImage::OpenRunScript() {
  CJButtonParam button;
  button.SetString(Param(0), "|");
  const std::string file = button.m_sName;
  const bool runNow = button.m_sBitmap2 == "1";
  const int number = ReadInt(button.m_sInfo);
  const bool exists = !file.empty() && CStringOpr::FindFile(file);

  if (!runNow) {
    JScript script;
    if (exists) {
      // The reader reports a file it cannot read; the frame then shows what it left.
      script.ReadFile(file, 0);
      script.m_sFilePath = file;
      script.SetCurrentAction(script.m_actions.GetActByButton(number));
    }
    FrameParamOpenRequest req;
    req.pScript = exists ? &script : nullptr;
    req.sFile = file;
    STDGlobeInfo()->RunFunction(FrameOpeners::kOpenParam, std::vector<std::string>{file}, &req, 1);
    return;
  }

  // A script that came with a store package runs only once the user trusts the package.
  if (exists && g_confirmStoreRun && !g_confirmStoreRun(file)) return;
  JScript script;
  const bool read = exists && script.ReadFile(file, 0);
  if (!read) script.Reset();
  const JScript asRead = script;
  script.SetCurrentAction(script.m_actions.GetActByButton(number));
  CRunJScriptOut out(script);
  if (!script.GetAction(-1).m_bGrips) {
    if (!RunNested(script, out)) {
      std::string text = kRunFailed;
      if (read) text += "\n" + file;
      plat::Ui().MessageBox(text, "", plat::MB_OK);
      ReportReason(out.m_sError);
      return;
    }
    // Values the run wrote into its variables persist, as a button's run always kept them;
    // a file another window saved meanwhile is not written over without asking.
    if (read && script.m_variables != asRead.m_variables &&
        !CLuaRestricted::RefuseWrite("QC_OpenRunScript", file))
      script.SaveFile(file);
  }
  CFrameParam::RunScriptOutExeMethods(out);
}
