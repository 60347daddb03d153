// Terrain models kept by name in the run's collector, and textured surfaces straight
// from points.
#include <algorithm>
#include <cmath>
#include <string>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CTriangle.h"
#include "QuorView/CTriangle3.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JSolid.h"
#include "qcmodel/ModelArgs.h"
#include "qcmodel/ModelMeshUtil.h"
#include "qcterrain/Kept.h"
#include "platform/UiHooks.h"

using qcmodel::Num;
using qcmodel::Param;
using qcmodel::ParamNum;

namespace {

// A script's maximum edge length counts only above this; smaller values keep the one
// in force.
constexpr double kMinEdgeLen = 0.00001;

void ApplyMaxEdge(double& target, double value) {
  if (value > kMinEdgeLen) target = value;
}

// The exact plan extent of the first count points (no widening): lower-left and
// upper-right.
void PlanExtent(const JPoint3dArray& pts, int count, JPoint3d& lo, JPoint3d& hi) {
  lo = hi = JPoint3d(0, 0, 0);
  for (int i = 0; i < count; ++i) {
    const JPoint3d& p = pts[i];
    if (i == 0) {
      lo = hi = JPoint3d(p.x, p.y, 0);
      continue;
    }
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
  }
}

// Points with a coordinate that is no number ("nan" in a variable or a point text) are
// no terrain: kept, they would leave a hole that answers nothing, or a face that spans
// everything. They are left out and named (counted from 1).
void DropUnreadablePoints(JPoint3dArray& pts) {
  JPoint3dArray kept;
  std::string which;
  int bad = 0;
  for (int i = 0; i < pts.GetSize(); ++i) {
    const JPoint3d& p = pts[i];
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
      kept.Add(p);
    } else if (++bad <= 10) {
      which += (which.empty() ? "" : ",") + std::to_string(i + 1);
    }
  }
  if (!bad) return;
  if (bad > 10) which += ",...";
  pts = kept;
  plat::Ui().MessageBox(
      "有" + std::to_string(bad) + "个点的坐标不是数，已跳过（第" + which + "个）", std::string(),
      plat::MB_OK);
}

}  // namespace

void CRunJImage::Triangle() {
  JPoint3dArray points;
  qcmodel::ReadPointList(points, 0, 0);
  DropUnreadablePoints(points);
  Triangle(points);
}

void CRunJImage::Triangle(JPoint3dArray& points) {
  const double maxEdge = ParamNum(1);
  STDGlobeInfo()->SetResult(std::string());
  JDatabase* db = qcmodel::OutDb();
  if (!db) return;
  CTriangle3 tri(points);
  ApplyMaxEdge(tri.m_dMaxEdgeLen, maxEdge);
  tri.Calculate();

  auto* solid = new JSolid();
  JFace3dArray& faces = solid->m_Faces;
  faces.Reserve(tri.m_nTriangle);
  for (int t = 1; t <= tri.m_nTriangle; ++t) {
    const JPoint3d a = tri.Corner(t, 0), b = tri.Corner(t, 1), c = tri.Corner(t, 2);
    if (!tri.isValid(a, b, c)) continue;
    qcmodel::AddTriangle(faces, a, c, b);
  }
  qcmodel::PlanarTexture(faces, 0);
  CIntArray ids;
  ids.push_back(db->AddImgToDb(solid));
  STDGlobeInfo()->SetResult(JImage::EntID2String(ids));
}

CTriangle* CRunJImage::GetDEM(const std::string& name) {
  CRunJScriptOut* out = qcmodel::Out();
  if (!out) return nullptr;
  const std::string key = "DEM_" + name;
  // Checked by type: a key holding another kind of object is never cast to a terrain.
  if (auto* model = qcterrain::Kept<CTriangle>(*out, key)) return model;
  // The model's name doubles as its point source; a plain name that is no file and no
  // variable gives an empty model, not a point read from the name.
  JPoint3dArray points;
  qcmodel::ReadPointList(points, 0, 0, true);
  DropUnreadablePoints(points);
  auto* model = new CTriangle(points);
  qcterrain::Keep(*out, key, model);
  return model;
}

int CRunJImage::HasTriangleCalc(const std::string& name) {
  CRunJScriptOut* out = qcmodel::Out();
  return out && out->HasCalc("Triangle_" + name) ? 1 : 0;
}

void CRunJImage::DEMPoint() {
  const std::string name = Param(0);
  const double maxEdge = ParamNum(1);
  CTriangle* model = GetDEM(name);
  JPoint3d lo, hi;
  int count = 0;
  if (model) {
    ApplyMaxEdge(model->m_dMaxEdgeLen, maxEdge);
    // Frame vertices of an earlier triangulation are no terrain points.
    const JPoint3dArray& all = model->m_aPoint;
    count = all.GetSize();
    if (model->m_nFrameAt >= 0 && model->m_nFrameAt < count) count = model->m_nFrameAt;
    PlanExtent(all, count, lo, hi);
  }
  STDGlobeInfo()->SetResult(Num(count));
  STDGlobeInfo()->AddResult(lo.GetDataToString(",", 0, std::string()));
  STDGlobeInfo()->AddResult(hi.GetDataToString(",", 0, std::string()));
}

void CRunJImage::DEMFace() {
  const std::string name = Param(0);
  const CIntArray ids(Param(1), ":");
  const double maxEdge = ParamNum(2);
  JSolid gathered;
  if (JDatabase* db = qcmodel::OutDb()) {
    for (int id : ids) {
      JImage* e = db->OpenId(id);
      if (!e || e->IsA() != "SOLID") continue;
      gathered.m_Faces.Append(static_cast<JSolid*>(e)->m_Faces);
    }
  }
  CTriangle* model = GetDEM(name);
  int count = 0;
  if (model) {
    ApplyMaxEdge(model->m_dMaxEdgeLen, maxEdge);
    model->clearFace();
    count = model->SetAllFace(&gathered);
    model->Draw2(nullptr);
  }
  STDGlobeInfo()->SetResult(Num(count));
}

void CRunJImage::DEMElev() {
  const std::string name = Param(0);
  JPoint3dArray pts;
  pts.SetDataByString(Param(1), ":");
  CTriangle* model = GetDEM(name);
  // Points off the surface keep their own z; result 1 names them (counted from 1), so
  // that a caller never takes a height it was not given for ground.
  CIntArray missing;
  for (int i = 0; i < pts.GetSize(); ++i) {
    double z = 0;
    if (model && model->CalculateZ(z, pts[i]))
      pts[i].z = z;
    else
      missing.push_back(i + 1);
  }
  STDGlobeInfo()->SetResult(pts.GetDataToString(":", std::string()));
  STDGlobeInfo()->AddResult(missing.GetDataToString(":"));
}
