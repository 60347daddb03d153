// Entities of the run's output measured, counted and shown in the run's 3-D preview.
#include <utility>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/PreviewBridge.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JSolid.h"
#include "qcentity/EntityUtil.h"
#include "qcfunc/QcFuncUtil.h"

namespace {

// Each coordinate as the number text answers use, so a value that rounds to zero from
// below is written "0", not "-0".
std::string PointText(const JPoint3d& p) {
  return qcfunc::Num(p.x) + "," + qcfunc::Num(p.y) + "," + qcfunc::Num(p.z);
}

JBoundingBox CommonBox(const std::string& ids) {
  JBoundingBox box;
  box.clear();
  for (JImage* e : qcentity::ListedEntities(ids)) box.AddBox(e->GetBox());
  return box;
}

void Zoom(CQuor3DCtrl* ctrl, const JPoint3d& a, const JPoint3d& b) {
  PreviewRequest req;
  req.ctrl = ctrl;
  STDGlobeInfo()->RunFunction(kPreviewZoom, {PointText(a), PointText(b)}, &req, 1);
}

// Preview copies of output entities: (id in the view's database, output id). Kept for one
// view of one run's collector; a new run or view starts an empty list.
struct PreviewIds {
  const CRunJScriptOut* out = nullptr;
  const JDatabase* view = nullptr;
  std::vector<std::pair<int, int>> ids;
};

PreviewIds& Previews() {
  static PreviewIds p;
  return p;
}

}  // namespace

void CRunJImage::UpdateEnt() {
  CRunningScript* rs = RunningScript();
  if (!rs->m_p3DCtrl) return;
  PreviewRequest req;
  req.ctrl = rs->m_p3DCtrl;
  STDGlobeInfo()->RunFunction(kPreviewViewDb, std::vector<std::string>(), &req, 1);
  JDatabase* out = qcentity::OutputDb();
  if (req.viewDb && out) {
    PreviewIds& prev = Previews();
    if (prev.out != rs->m_pOut || prev.view != req.viewDb) {
      prev.out = rs->m_pOut;
      prev.view = req.viewDb;
      prev.ids.clear();
    }
    for (int id : quor::ReadIdList(qcfunc::Param(0))) {
      JImage* e = out->OpenId(id);
      if (!e) continue;
      // At most one old copy is retired per id.
      for (auto it = prev.ids.begin(); it != prev.ids.end(); ++it) {
        JImage* old = it->second == id ? req.viewDb->OpenId(it->first) : nullptr;
        if (!old) continue;
        old->erase(1);
        prev.ids.erase(it);
        break;
      }
      if (JImage* copy = out->ViewForDatabase(e, 0))
        prev.ids.emplace_back(req.viewDb->AddImgToDb(copy), id);
    }
  }
  // A live preview replaces the progress window for the rest of the run.
  rs->m_nProgressMode = -1;
  rs->m_bProgressWnd = 0;
  STDGlobeInfo()->RunFunction(kPreviewRefresh, std::vector<std::string>(), &req, 1);
}

void CRunJImage::getBox() {
  const JBoundingBox box = CommonBox(qcfunc::Param(0));
  STDGlobeInfo()->SetResult(PointText(box.ptMin));
  STDGlobeInfo()->AddResult(PointText(box.ptMax));
}

void CRunJImage::FaceCount() {
  const int face = qcfunc::ReadInt(qcfunc::Param(1));
  long long count = 0;
  for (JImage* e : qcentity::ListedEntities(qcfunc::Param(0))) {
    if (face == -1) {
      count += e->GetFaceCount();
    } else if (e->IsA() == "SOLID") {
      const auto& faces = static_cast<JSolid*>(e)->m_Faces;
      if (face >= 0 && face < faces.GetSize()) count += faces.GetAt(face).m_aVertex.GetSize();
    }
  }
  qcfunc::Answer(qcfunc::Num(static_cast<double>(count)));
}

void CRunJImage::SetView() {
  CQuor3DCtrl* ctrl = RunningScript()->m_p3DCtrl;
  if (!ctrl) return;
  const JBoundingBox box = CommonBox(qcfunc::Param(0));
  Zoom(ctrl, box.ptMin, box.ptMax);
}

void CRunJImage::SetViewRect() {
  CQuor3DCtrl* ctrl = RunningScript()->m_p3DCtrl;
  if (!ctrl) return;
  const JBoundingBox box(JPoint3d(qcfunc::Param(0)), JPoint3d(qcfunc::Param(1)));
  Zoom(ctrl, box.ptMin, box.ptMax);
}

// Radii belong to the CAD host's entities; outside the host there is nothing to change.
void CRunJImage::RadiEnt() {}
