// The window module: loaded into a host that has a window ("QuorsheetUi.arx"), it gives
// the table plug-in its editor windows.
#include <QCoreApplication>
#include <QEvent>

#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/ui/CDlgExcelImport.h"
#include "Quorsheet/ui/CFrmTable2ACAD.h"
#include "Quorsheet/ui/CTableDlg.h"
#include "Quorsheet/ui/CTableInitDlg.h"
#include "cadhost/AcRxDynamicLinker.h"

namespace {
CSheetEditor* MakeEditor() { return new CTableDlg(nullptr); }
CSheetEditor* MakeImporter() { return new CDlgExcelImport(nullptr); }
}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      CSheetEditor::s_factory = &MakeEditor;
      CSheetEditor::s_importFactory = &MakeImporter;
      CSheetEditor::s_newTable = &CTableInitDlg::Run;
      break;
    case AcRx::kUnloadAppMsg:
      // The editors are this module's windows: they go with it.
      if (QSGlobeInfo()) QSGlobeInfo()->CloseWindows();
      CFrmTable2ACAD::CloseAll();
      // The windows' code goes with the module: they are deleted now, not later.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      CSheetEditor::s_factory = nullptr;
      CSheetEditor::s_importFactory = nullptr;
      CSheetEditor::s_newTable = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
