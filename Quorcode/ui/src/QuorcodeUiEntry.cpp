// The window module: loaded into a host that has a window ("QuorcodeUi.arx"), it gives
// the script plug-in its script windows.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/ui/CQcScriptFrame.h"
#include "cadhost/AcRxDynamicLinker.h"

namespace {
CQcWnd* Make(CQcWnd::Kind kind) {
  QWidget* parent = QApplication::activeWindow();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QMainWindow")) parent = w;
  auto* f = new CQcScriptFrame(kind, parent);
  f->show();
  return f;
}
}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      CQcWnd::s_factory = &Make;
      break;
    case AcRx::kUnloadAppMsg:
      // The windows are this module's code: they go with it, now.
      for (const char* cls :
           {CQcWnd::kFrmScriptClass, CQcWnd::kFrmParamClass, CQcWnd::kDlgScriptClass}) {
        std::vector<CQcWnd*> list;
        CQcGlobeInfo::GetWndArray(list, cls);
        for (CQcWnd* w : list)
          if (w->HasWindow()) w->DestroyWindow();
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      CQcWnd::s_factory = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
