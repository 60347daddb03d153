// The script window as the core reaches it by name: a window session registers these
// when the window library loads; a run without windows has none.
#include <QWidget>
#include <memory>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "platform/UiHooks.h"

namespace {

constexpr const char* kGridButtonName = "SC_WIN_GRIDCTRL_BUTTON_FUN";
// Windows a script may open inside the opening of another before it is refused.
constexpr int kMaxOpenDepth = 16;
int g_nOpenDepth = 0;

struct DepthGuard {
  DepthGuard() { ++g_nOpenDepth; }
  ~DepthGuard() { --g_nOpenDepth; }
};

bool TooDeep() {
  if (g_nOpenDepth < kMaxOpenDepth) return false;
  plat::Ui().MessageBox("脚本窗口嵌套打开过深，未打开窗口。", "Quorvid软件",
                        plat::MB_OK | plat::MB_ICONERROR);
  return true;
}

// Object: a ScriptWindowOpenRequest. Opens the window top-level and registered, or
// docked into the parent widget.
void OpenScriptWindow() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* req = static_cast<ScriptWindowOpenRequest*>(g->GetObject());
  if (!req || !req->pOut || TooDeep()) {
    if (req) req->nResult = -1;
    g->SetResult("0");
    return;
  }
  DepthGuard depth;
  JScript source = req->pSource ? *req->pSource : req->pOut->m_script;
  auto* parent = static_cast<QWidget*>(req->pParent);
  auto* wnd = new CDlgScriptWindow(CDlgScriptWnd::kTemplateWindow, nullptr);
  const int result =
      CDlgScriptWindow::InitDlg(wnd, source, *req->pOut, parent, req->bEmbed && parent ? 1 : 0, 1);
  req->nResult = result;
  if (result == 1) {
    g->WndSetAt(wnd->m_sWndName, wnd);
    req->sWndName = wnd->m_sWndName;
  }
  g->SetResult("1");
}

// Object: a ScriptWindowRequest. Shows the window modally; bOk when closed with OK.
void ShowModal() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* req = static_cast<ScriptWindowRequest*>(g->GetObject());
  if (!req || !req->pOut || TooDeep()) {
    g->SetResult("0");
    return;
  }
  DepthGuard depth;
  JScript source = req->pSource ? *req->pSource : req->pOut->m_script;
  auto wnd = std::make_unique<CDlgScriptWindow>(CDlgScriptWnd::kTemplateWindow, nullptr);
  CDlgScriptWindow::InitDlg(wnd.get(), source, *req->pOut, nullptr, 0, 0);
  wnd->setModal(true);
  const int code = wnd->exec();
  // Ended by a command or the close box it has run its destroy handler; ended any other
  // way it runs it now.
  wnd->DestroyWindow();
  req->bOk = code == QDialog::Accepted ? 1 : 0;
  // The window's values go back to the run that asked for it.
  if (req->bOk) req->pOut->m_script = wnd->m_Script;
  g->SetResult(req->bOk ? "1" : "0");
}

void GridButton() { CDlgScriptWindow::OnRunScript(); }

void RegisterScriptWindow() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction(IScriptWindow::kOpenName, &OpenScriptWindow, 0);
  g->AddFunction(IScriptWindow::kShowModalName, &ShowModal, 0);
  g->AddFunction(kGridButtonName, &GridButton, 0);
}

struct ScriptWindowFunctionsStartUp {
  ScriptWindowFunctionsStartUp() { STDAddStartUpStep(&RegisterScriptWindow); }
} g_scriptWindowFunctionsStartUp;

}  // namespace
