// The window module: loaded with the standard plug-in into a host that has a window
// ("QuorCADStdUi.arx"), it docks the plug-in's tab panel and builds the suite's tool bars
// in the host from the tool-bar files.
#include <QPointer>

#include "QuorCADStd/CAcComOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorCADStd/ui/CDlgTabPanel.h"
#include "QuorStd/CJToolBarParam.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

QPointer<CDlgTabPanel> g_panel;

// After each command the panel shows the working drawing's sets (a command may have
// opened another drawing or changed the options).
struct PanelReactor : AcEditorReactor {
  void commandEnded(const ACHAR*) override { Refresh(); }
  void commandCancelled(const ACHAR*) override { Refresh(); }
  void commandFailed(const ACHAR*) override { Refresh(); }
  static void Refresh() {
    if (g_panel) g_panel->RefreshCurOption(std::string());
  }
};
PanelReactor* g_reactor = nullptr;

cadhost::CadHostWindow* HostWindow() {
  return dynamic_cast<cadhost::CadHostWindow*>(static_cast<QWidget*>(acedGetAcadFrame()->GetSafeHwnd()));
}

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      cadhost::CadHostWindow* win = HostWindow();
      if (!win) break;
      g_panel = new CDlgTabPanel(win);
      win->AddBar(g_panel, Qt::LeftDockWidgetArea);
      CADSTDGlobeInfo()->SetTabPanel(g_panel);
      g_panel->RefreshCurOption(std::string());
      g_reactor = new PanelReactor;
      acedEditor->addReactor(g_reactor);
      // The suite's tool bars, of the modules the load list loads.
      CAcComOpr::initialize();
      CJToolBarParam bars;
      CJToolBarParam::LoadToolbar(bars);
      CAcComOpr::ADDToolbarButton(bars);
      break;
    }
    case AcRx::kUnloadAppMsg:
      // The panel is this module's code: it goes with it. (The host takes the tool bars
      // this module made.)
      if (g_reactor) {
        acedEditor->removeReactor(g_reactor);
        delete g_reactor;
        g_reactor = nullptr;
      }
      CADSTDGlobeInfo()->SetTabPanel(nullptr);
      delete g_panel.data();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
