// The window module: loaded into a host that has a window ("QuorcodeUi.arx"), it gives
// the script plug-in its script windows.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/ui/CDlgScript2CAD.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"
#include "Quorcode/ui/CFrmScript2ACAD.h"
#include "Quorcode/ui/QcWndOps.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {
// The windows are children of the host window. A docked script window is built once
// it is given its script (its panes come from the script's description).
CQcWnd* Make(CQcWnd::Kind kind) {
  QWidget* parent = qcwnd::HostWindow();
  switch (kind) {
    case CQcWnd::kDlgScript:
      return new CDlgScript2CAD(parent);
    case CQcWnd::kFrmParam:
      return CFrmParam2ACAD::Build(parent);
    default:
      return CFrmScript2ACAD::Build(parent);
  }
}

QWidget* MainWindow() { return qcwnd::HostWindow(); }

// The host reads what a window typed into it once the window's handler has returned.
void RunHostSoon() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* host = dynamic_cast<cadhost::CadHostWindow*>(w))
      QTimer::singleShot(0, host, [host] { host->RunPending(); });
}

// An image-menu button runs its script from a window: the placement it sends goes to
// the host right after.
CSTDGlobeInfo::Function g_openRunScript = nullptr;
void OpenRunScriptFromWindow() {
  if (g_openRunScript) g_openRunScript();
  RunHostSoon();
}

// The image menu (parameter 0) shown over the host window at the page its file keeps.
void ShowMniMenu() {
  const std::string path = STDGlobeInfo()->GetParameter(0);
  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(MainWindow(), path, 1);
  STDGlobeInfo()->SetResult(dlg ? "1" : "0");
}
}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      CQcWnd::s_factory = &Make;
      acedRegCmds->addCommand(qcwnd::kWindowCommandGroup, qcwnd::kPreviewImportCommand,
                              qcwnd::kPreviewImportCommand, 3, &qcwnd::PreviewImportCommand);
      STDGlobeInfo()->AddFunction("QC_ShowMniMenu", &ShowMniMenu, 0);
      g_openRunScript = STDGlobeInfo()->FindFunction("QC_OpenRunScript");
      if (g_openRunScript)
        STDGlobeInfo()->AddFunction("QC_OpenRunScript", &OpenRunScriptFromWindow, 0);
      break;
    case AcRx::kUnloadAppMsg:
      // The windows are this module's code: they go with it, now, registered or not.
      // One that refuses to close (an editor whose changes were not confirmed) goes
      // all the same: nothing could draw or close it once the code is gone.
      {
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::allWidgets())
          if (dynamic_cast<CQcWnd*>(w)) windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows)
          if (auto* q = dynamic_cast<CQcWnd*>(w.data()); q && q->HasWindow()) q->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget>& w : windows) delete w.data();
      }
      CQcWnd::s_factory = nullptr;
      acedRegCmds->removeGroup(qcwnd::kWindowCommandGroup);
      STDGlobeInfo()->DelFunction("QC_ShowMniMenu");
      if (g_openRunScript) STDGlobeInfo()->AddFunction("QC_OpenRunScript", g_openRunScript, 0);
      g_openRunScript = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
