#include "Quorcode/ui/QcWndOps.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <filesystem>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"
#include "Quorcode/ui/CFrmScript2ACAD.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/ui/CadHostWindow.h"
#include "platform/Folders.h"

namespace qcwnd {

void ShowAs(QWidget* window, int command) {
  if (command == 0) {
    window->hide();
    return;
  }
  if (command == 9)
    window->showNormal();
  else
    window->show();
  window->raise();
}

QWidget* HostWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<cadhost::CadHostWindow*>(w)) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QMainWindow")) return w;
  return nullptr;
}

namespace {
// The host reads what a window typed only when woken: a command waiting for input
// reads it then, a new command runs from the event loop.
void WakeHost() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* host = dynamic_cast<cadhost::CadHostWindow*>(w))
      QTimer::singleShot(0, host, [host] { host->RunPending(); });
}
}  // namespace

void SendCommand(const std::string& name) {
  CAcOpr::ExecuteCommand(name);
  WakeHost();
}

void PreRunHook() {
  if (!CAcOpr::IsRunningCmd()) return;
  CAcOpr::ExecuteCommand("");
  WakeHost();
}

bool IsOwnTemporary(const std::string& path) {
  if (path.find(".~~tmp") == std::string::npos) return false;
  std::error_code ec;
  const std::filesystem::path own = std::filesystem::weakly_canonical(plat::ProcessTempDir(), ec);
  if (ec || own.empty()) return false;
  const std::filesystem::path dir =
      std::filesystem::weakly_canonical(std::filesystem::path(path).parent_path(), ec);
  return !ec && dir == own;
}

void DropTemporary(int editFlag, const std::string& path) {
  if (editFlag && IsOwnTemporary(path)) std::remove(path.c_str());
}

int WriteBack(const JScript& script, const AcArray<AcDbObjectId>& ids, int action,
              const std::string& file, const std::string& runPath) {
  // Started from a window, not from a command: the document is locked here. The write
  // is a step of the drawing's history of its own.
  AcAxDocLock lock;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const int groups = db ? db->undoGroupCount() : 0;
  struct Step {
    explicit Step(AcDbDatabase* d) : db(d) {
      if (db) db->beginUndoGroup();
    }
    ~Step() {
      if (db) db->endUndoGroup();
    }
    AcDbDatabase* db;
  };
  {
    const Step step(db);
    const JAction act = script.GetAction(action);
    if (act.m_bGrips == 0) {
      qc::SetXData(ids, script);
    } else if (ids.length() > 0) {
      AcDbEntity* ent = nullptr;
      if (acdbOpenObject(ent, ids[0], AcDb::kForWrite) != Acad::eOk || !ent) return 1;
      if (auto* js = AcDbJScript3D::cast(ent)) {
        JScript kept(script);
        kept.m_nCurAction = action;
        js->SetScript(kept);
        if (JScript* held = js->GetScriptPtr())
          held->m_sFilePath = IsOwnTemporary(file) ? runPath : qc::StripTmpSuffix(file);
        js->close();
        CAcOpr::EnableCAD();
      } else {
        ent->close();
      }
    }
  }
  // Noted only when the write became a step of its own (not one a command holds).
  if (db && db->undoGroupCount() == groups + 1) qc::NoteScriptWrittenBack(ids);
  return 1;
}

void PreviewImportCommand() {
  const std::string key = STDGlobeInfo()->GetParameter(0);
  STDGlobeInfo()->SetParameter();
  CQcWnd* w = QcGlobeInfo() ? QcGlobeInfo()->GetWndByKey(key) : nullptr;
  if (!w || !w->HasWindow()) return;
  CAcOpr::EnableCAD();
  if (auto* frame = dynamic_cast<CFrmParam2ACAD*>(w))
    frame->FinishImportPreview();
  else if (auto* editor = dynamic_cast<CFrmScript2ACAD*>(w))
    editor->FinishImportPreview();
}

bool TakePreviewFromDrawing(JScript& script) {
  AcArray<AcDbObjectId> ids;
  if (CAcEntOpr::GetSelIdArray(ids, "") <= 0 || ids.length() == 0) return false;
  AcAxDocLock lock;
  script.m_preview.Reset();
  JImageArray list;
  CAcJImage::getIdArrayPreview(list, ids, nullptr, 1);
  script.m_preview.Database().AddImgToDb(list);
  return script.havePreview() != 0;
}

}  // namespace qcwnd
