// The external-reference dialog reached by name: "QR_OPEN_DLG_XREF" opens it on the
// 3-D view handed as the call's object, "QR_OPEN_DLG_XREF_RE" refreshes it from that
// view. Registered when the window library starts, so a run without windows has no
// such function and nothing opens.
#include <QApplication>

#include "QuorFrame/ui/CDlgXRef.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "QuorView/ui/CGLView.h"

namespace {

CDlgXRef* LiveDialog() {
  auto* dlg = dynamic_cast<CDlgXRef*>(STDGlobeInfo()->WndLookUp(CDlgXRef::kRegKey, std::string()));
  return dlg && dlg->HasWindow() ? dlg : nullptr;
}

void Raise(CDlgXRef* dlg) {
  dlg->showNormal();
  dlg->raise();
  dlg->activateWindow();
}

void OpenXRefDialog() {
  auto* view = static_cast<CGLView*>(STDGlobeInfo()->GetObject());
  if (!view || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (CDlgXRef* dlg = LiveDialog()) {
    // Opened for another view (or after its view went): it now edits this one.
    if (dlg->GetView() != view && dlg->SetView(view)) dlg->ShowReferences(dlg->m_arrXRef);
    Raise(dlg);
    return;
  }
  auto* dlg = new CDlgXRef(nullptr);
  if (!dlg->SetView(view)) {
    delete dlg;
    return;
  }
  dlg->ShowReferences(dlg->m_arrXRef);
  dlg->show();
  STDGlobeInfo()->WndSetAt(CDlgXRef::kRegKey, std::string(), dlg);
}

void RefreshXRefDialog() {
  auto* view = static_cast<CGLView*>(STDGlobeInfo()->GetObject());
  CDlgXRef* dlg = LiveDialog();
  if (!view || !dlg || !dlg->SetView(view)) return;
  dlg->ShowReferences(dlg->m_arrXRef);
  Raise(dlg);
}

void RegisterXRefCommands() {
  STDGlobeInfo()->AddFunction("QR_OPEN_DLG_XREF", &OpenXRefDialog, 0);
  STDGlobeInfo()->AddFunction("QR_OPEN_DLG_XREF_RE", &RefreshXRefDialog, 0);
}

struct XRefCommandsStartUp {
  XRefCommandsStartUp() { STDAddStartUpStep(&RegisterXRefCommands); }
} g_xRefCommandsStartUp;

}  // namespace
