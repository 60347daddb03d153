#include "Quorcode/CAcDClickScriptEnt.h"

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorFrame/CRunJImage.h"
#include "Quorcode/CQcWnd.h"
#include "Quorcode/QcPick.h"
#include "Quorcode/QcScriptFields.h"

void CAcDClickScriptEnt::startEdit(AcDbEntity* entity, AcGePoint3d) {
  auto* drawn = AcDbJScript3D::cast(entity);
  if (!drawn) return;
  JScript script = drawn->GetScript();
  script.m_bFromDrawing = 1;
  const AcGePoint3d c = drawn->GetCenter();
  const JPoint3d centre(c.x, c.y, c.z);
  // The kept script is the drawing's code: it opens only under the host's trust rule.
  if (!qc::MayRunDrawnScript(script)) return;
  if (CADSTDGlobeInfo()) CADSTDGlobeInfo()->InitDwgSetting();
  AcArray<AcDbObjectId> ids;
  ids.append(drawn->objectId());
  const std::string key = qc::GetScriptEntKey(ids);
  CRunJScriptOut out(script);
  std::string handle;
  CAcOpr::ObjectIdToHandleStr(drawn->objectId(), handle);
  out.m_script.m_variables.SetValue("handle", handle, 0);
  const bool docked = CRunJImage::IsScriptWindow(out) != 0;
  CQcWnd* w = CQcWnd::CreateOrShow(docked ? CQcWnd::kDlgScript : CQcWnd::kFrmParam, key);
  if (!w) {
    acutPrintf("\n没有窗口，无法打开。");
    return;
  }
  w->SetEditScript(docked ? out.m_script : script, "");
  w->m_bEditFlag = 1;
  w->m_ptEdit = centre;
  w->m_aEditIds = ids;
  w->m_nEditAction = script.m_nCurAction;
  w->ShowWindow(5);
  CAcOpr::EnableCAD();
}
