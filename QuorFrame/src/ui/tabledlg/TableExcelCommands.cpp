// The Excel import reached by name: "QR_TABLE_EXCEL_IMPORT" opens the import window for
// the table frame named in parameter 0, "QR_TABLE_EXCEL_IMPORTING" moves what the window
// read into a new view of that frame. Registered when the window library starts, so a
// run without windows has neither and nothing opens.
#include <QApplication>

#include "QuorFrame/ui/CDlgTableExcelImport.h"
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

void RegisterTableExcelCommands() {
  STDGlobeInfo()->AddFunction("QR_TABLE_EXCEL_IMPORT", &OpenExcelImport, 0);
}

struct StartUp {
  StartUp() { STDAddStartUpStep(&RegisterTableExcelCommands); }
} g_startUp;

}  // namespace
