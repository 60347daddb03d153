// The table window that the core's file opener reaches by name: a window session
// registers it when the window library loads; a run without windows has none.
#include <string>

#include "QuorFrame/ui/CFrameTable.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/STDStartUp.h"

namespace {

// Parameter 0: the table file; the object: the table read from it (a CTableParam*).
// Opens the frame named after the file and shows the table in its first sheet, which
// then saves to that file. Result 0 "1" when a frame shows it.
constexpr const char* kOpenTableFrame = "QR_OPEN_TABLE_FRAME";

void OpenTableFrame() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* table = static_cast<CTableParam*>(g->GetObject());
  const std::string path = g->GetParameter(0);
  CFrameTable* frame = nullptr;
  CFrameTable::CreateFrame(frame, nullptr, CStringOpr::getNameExtWithoutPath(path));
  if (!frame) {
    g->SetResult("0");
    return;
  }
  frame->SetCurView(0);
  CViewTable* view = frame->GetTableView(0);
  if (!view) {
    g->SetResult("0");
    return;
  }
  // A frame opened before may hold edits of its own: they are offered first, and kept
  // when the person cancels.
  if (view->IsModified() && !frame->OnDeleteActiveView()) {
    g->SetResult("1");
    return;
  }
  view->m_sFilePath = path;
  view->m_nTableSource = 1;
  if (table) view->m_Table = *table;
  view->UpdateViewFromData(view->m_Table);
  if (view->GetGrid()) view->GetGrid()->ResetDo();
  view->MarkSaved();
  g->SetResult("1");
}

void RegisterTableWindows() { STDGlobeInfo()->AddFunction(kOpenTableFrame, &OpenTableFrame, 0); }

struct TableWindowFunctionsStartUp {
  TableWindowFunctionsStartUp() { STDAddStartUpStep(&RegisterTableWindows); }
} g_tableWindowFunctionsStartUp;

}  // namespace
