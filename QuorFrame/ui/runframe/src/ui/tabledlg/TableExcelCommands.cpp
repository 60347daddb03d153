// The Excel import reached by name: "QR_TABLE_EXCEL_IMPORT" opens the import window for
// the table frame named in parameter 0, "QR_TABLE_EXCEL_IMPORTING" moves what the window
// read into a new view of that frame. Registered when the window library starts, so a
// run without windows has neither and nothing opens.
#include <QApplication>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/ui/CDlgTableExcelImport.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

void OpenExcelImport() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // Read before anything else runs a registry function and overwrites the slot.
  const std::string frameKey = g->GetParameter(0);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || g->m_bNoWindow) return;
  // A new window replaces one still open.
  if (CRegWnd* old = g->WndLookUp("", CDlgTableExcelImport::kRegKey)) {
    if (old->HasWindow()) old->DestroyWindow();
    g->WndRemoveKey("", CDlgTableExcelImport::kRegKey, 0);
  }
  auto* dlg = new CDlgTableExcelImport(QApplication::activeWindow());
  dlg->m_sFrameKey = frameKey;
  g->WndSetAt("", CDlgTableExcelImport::kRegKey, dlg);
  dlg->OnInitDialog();
}

constexpr const char* kImportTab = "Excel导入";

void HandOverExcelImport() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* dlg = dynamic_cast<CDlgTableExcelImport*>(g->WndLookUp("", CDlgTableExcelImport::kRegKey));
  CWndOpr::EnableWindow(dlg ? dlg->parentWidget() : nullptr);
  if (!dlg || !dlg->HasWindow()) return;
  // The frame that asked may have gone meanwhile: the window then stays for another try.
  auto* frame = dynamic_cast<CFrameTable*>(g->WndLookUp(CFrameTable::kClassKey, dlg->m_sFrameKey));
  if (!frame || !frame->HasWindow()) return;
  CViewTable* view = frame->AddNewView(kImportTab, kImportTab);
  if (!view) return;
  view->m_Table = dlg->m_Table;
  view->m_LinkExcel = dlg->m_LinkExcel;
  view->m_nTableSource = 1;
  view->UpdateViewFromData(view->m_Table);
  dlg->DestroyWindow();
}

void RegisterTableExcelCommands() {
  STDGlobeInfo()->AddFunction("QR_TABLE_EXCEL_IMPORT", &OpenExcelImport, 0);
  STDGlobeInfo()->AddFunction(CDlgTableExcelImport::kHandOver, &HandOverExcelImport, 0);
}

struct TableExcelCommandsStartUp {
  TableExcelCommandsStartUp() { STDAddStartUpStep(&RegisterTableExcelCommands); }
} g_tableExcelCommandsStartUp;

}  // namespace
