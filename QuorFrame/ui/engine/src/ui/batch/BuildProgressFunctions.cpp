// Lets the core's long functions (console runs, downloads, zipping, tiles) open the batch
// progress window, title it and add report lines: a window session registers the hook
// when the window library loads; a run without windows has none.
#include <string>

#include <QString>

#include "QuorFrame/ui/CDlgBuildProgress.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

// Parameter 0: "1" finds or creates the window (parameter 1 a title, empty keeps it);
// "title" sets the title of the open window; "report" adds parameter 1 to its report.
// Result 0 "1" when a window was there to act on.
constexpr const char* kBuildProgressHook = "QR_BUILD_PROGRESS_DLG";

void BuildProgressHook() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string what = g->GetParameter(0);
  const std::string text = g->GetParameter(1);
  CDlgBuildProgress* dlg = GetBuildProgressDlg(nullptr, what == "1" ? 1 : 0);
  if (!dlg) {
    g->SetResult("0");
    return;
  }
  if ((what == "1" || what == "title") && !text.empty())
    dlg->setWindowTitle(QString::fromStdString(text));
  else if (what == "report")
    dlg->m_asReport.push_back(text);
  g->SetResult("1");
}

void RegisterBuildProgress() { STDGlobeInfo()->AddFunction(kBuildProgressHook, &BuildProgressHook, 0); }

struct BuildProgressFunctionsStartUp {
  BuildProgressFunctionsStartUp() { STDAddStartUpStep(&RegisterBuildProgress); }
} g_buildProgressFunctionsStartUp;

}  // namespace
