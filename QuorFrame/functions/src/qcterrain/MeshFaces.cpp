// Faces of mesh solids in the run's output: peeled into a new solid, found by their
// tags; closed curves tessellated, and their outline loops told apart as holes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JCurve.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JTessellator.h"
#include "qcmodel/ModelArgs.h"

using qcmodel::Num;
using qcmodel::Param;
using qcmodel::ParamInt;
using qcmodel::ParamNum;

namespace {

JSolid* SolidOf(JDatabase& db, int id) {
  JImage* e = db.OpenId(id);
  return e && e->IsA() == "SOLID" ? static_cast<JSolid*>(e) : nullptr;
}

// Copies of the curves among the ids, joined end to end; the normal of the last
// polyline listed (else +z).
JVector GatherCurves(JDatabase& db, const std::string& idText, double tol, JImageArray& curves) {
  JVector normal(0, 0, 1);
  for (int id : quor::ReadIdList(idText)) {
    JImage* e = db.OpenId(id);
    if (!e) continue;
    const std::string type = e->IsA();
    if (type == "POLYLINE") {
      const JPoint3d& n = static_cast<JCurve*>(e)->m_Normal;
      normal = JVector(n.x, n.y, n.z);
    } else if (type != "LINE" && type != "ARC" && type != "CIRCLE") {
      continue;
    }
    if (JImage* copy = e->clone()) curves.Add(copy);
  }
  if (curves.GetSize() > 0) JPolyLine::MergePline(curves, tol, 0);
  return normal;
}

void Tessellate(JTessellator& tess, JImageArray& curves, const JVector& normal, double s1,
                double s2) {
  tess.m_dSmooth = tess.m_dCirSmooth = s1;
  tess.m_dSmoothLen = tess.m_dCirMaxLen = s2;
  tess.Tess(curves, normal);
}

// Loops turned into the plane of normal, as plan point lists.
std::vector<JPoint3dArray> PlanLoops(JImageArray& loops, const JVector& normal) {
  JMatrix toPlan;
  toPlan.Rotating(normal, JVector(0, 0, 1));
  std::vector<JPoint3dArray> out;
  for (int i = 0; i < loops.GetSize(); ++i) {
    JPoint3dArray pts;
    if (auto* pl = dynamic_cast<JPolyLine*>(loops[i])) pts = pl->m_Points;
    toPlan.Transform(pts);
    for (int k = 0; k < pts.GetSize(); ++k) pts[k].z = 0;
    out.push_back(pts);
  }
  return out;
}

// 1 when the loop lies inside an odd number of the other loops: a hole of the region
// whatever the direction it was drawn in.
int IsNestedOdd(const std::vector<JPoint3dArray>& loops, std::size_t i) {
  const JPoint3dArray& me = loops[i];
  int depth = 0;
  for (std::size_t j = 0; j < loops.size(); ++j) {
    if (j == i || loops[j].GetSize() < 3) continue;
    // The first of the loop's corners that does not touch loop j decides.
    for (int k = 0; k < me.GetSize(); ++k) {
      const int where = CGeometry3D::PtInRegion(loops[j], me[k], 1e-9);
      if (where == 2) continue;
      depth += where == 1 ? 1 : 0;
      break;
    }
  }
  return depth % 2;
}

}  // namespace

// No listed solid with a face at the indexes: nothing is added and the answer is empty
// (no clone of the last solid with all its faces).
void CRunJImage::JPeel() {
  const std::string idText = Param(0);
  std::vector<int> faces = quor::ReadIdList(Param(1));
  const double angle = ParamNum(2);
  const double e1 = ParamNum(3), e2 = ParamNum(4);
  STDGlobeInfo()->SetResult(std::string());
  JDatabase* db = qcmodel::OutDb();
  if (!db) return;
  // Highest first, each once: removing one face then leaves the lower indexes valid.
  std::sort(faces.begin(), faces.end(), std::greater<int>());
  faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
  CIntArray order;
  order.assign(faces.begin(), faces.end());
  for (int id : quor::ReadIdList(idText)) {
    JSolid* solid = SolidOf(*db, id);
    if (!solid) continue;
    JFace3dArray taken = solid->m_Faces.Peel(order);
    if (taken.GetSize() == 0) continue;
    JImage* copy = solid->clone();
    auto* made = dynamic_cast<JSolid*>(copy);
    if (!made) {
      delete copy;
      return;
    }
    made->m_Faces = taken;
    made->m_Faces.ResetTextureCrood(angle, std::min(e1, e2), std::max(e1, e2));
    CIntArray ids;
    ids.push_back(db->AddImgToDb(made));
    STDGlobeInfo()->SetResult(JImage::EntID2String(ids));
    return;
  }
}

void CRunJImage::JFindFace() {
  const std::string idText = Param(0);
  std::string p[7];
  for (int i = 0; i < 7; ++i) p[i] = Param(i + 1);
  JDatabase* db = qcmodel::OutDb();
  CIntArray found;
  if (db) {
    for (int id : quor::ReadIdList(idText)) {
      JSolid* solid = SolidOf(*db, id);
      if (!solid) continue;
      const CIntArray f = solid->m_Faces.FindPos(p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
      found.insert(found.end(), f.begin(), f.end());
    }
  }
  STDGlobeInfo()->SetResult(JImage::EntID2String(found));
}

// A loop is flagged a hole when it lies inside an odd number of the other loops, so a
// clockwise outer boundary is no hole.
void CRunJImage::EntityIsHole() {
  const std::string idText = Param(0);
  const int addLoops = ParamInt(1);
  const double tol = ParamNum(2), s1 = ParamNum(3), s2 = ParamNum(4);
  JDatabase* db = qcmodel::OutDb();
  STDGlobeInfo()->SetResult(std::string());
  STDGlobeInfo()->AddResult(std::string());
  if (!db) return;
  JImageArray curves;
  const JVector normal = GatherCurves(*db, idText, tol, curves);
  if (curves.GetSize() == 0) return;
  JTessellator tess;
  Tessellate(tess, curves, normal, s1, s2);
  JImageArray loops;
  tess.GetContour(loops, curves[0]);
  const std::vector<JPoint3dArray> plan = PlanLoops(loops, tess.m_Normal);
  std::string flags;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (i) flags += ':';
    flags += IsNestedOdd(plan, i) ? '1' : '0';
  }
  CIntArray ids;
  if (addLoops > 0 && loops.GetSize() > 0) ids = db->AddImgToDb(loops);
  STDGlobeInfo()->SetResult(flags);
  STDGlobeInfo()->AddResult(JImage::EntID2String(ids));
}

void CRunJImage::EntityTessellat() {
  const std::string idText = Param(0);
  const double tol = ParamNum(1), s1 = ParamNum(2), s2 = ParamNum(3);
  JDatabase* db = qcmodel::OutDb();
  STDGlobeInfo()->SetResult(std::string());
  if (!db) return;
  JImageArray curves;
  const JVector normal = GatherCurves(*db, idText, tol, curves);
  if (curves.GetSize() == 0) return;
  JTessellator tess;
  Tessellate(tess, curves, normal, s1, s2);
  auto* solid = new JSolid(tess.GetFaces());
  // Texture coordinates span the region's plan rectangle, seen along the normal.
  JMatrix toPlan;
  toPlan.Rotating(tess.m_Normal, JVector(0, 0, 1));
  double lx = 0, ly = 0, hx = 0, hy = 0;
  bool first = true;
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f)
    for (int v = 0; v < solid->m_Faces[f].m_aVertex.GetSize(); ++v) {
      JPoint3d p = solid->m_Faces[f].m_aVertex[v].m_ptPos;
      toPlan.Transform(p);
      if (first) lx = hx = p.x, ly = hy = p.y, first = false;
      lx = std::min(lx, p.x), hx = std::max(hx, p.x), ly = std::min(ly, p.y),
      hy = std::max(hy, p.y);
    }
  const double w = hx - lx, h = hy - ly;
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f)
    for (int v = 0; v < solid->m_Faces[f].m_aVertex.GetSize(); ++v) {
      JVertex& x = solid->m_Faces[f].m_aVertex[v];
      JPoint3d p = x.m_ptPos;
      toPlan.Transform(p);
      x.m_ptTexture = JPoint3d(w > 0 ? (p.x - lx) / w : 0, h > 0 ? (p.y - ly) / h : 0, p.z);
    }
  CIntArray ids;
  ids.push_back(db->AddImgToDb(solid));
  STDGlobeInfo()->SetResult(JImage::EntID2String(ids));
}

void CRunJImage::TetVol() {
  const JPoint3d a(Param(0)), b(Param(1)), c(Param(2)), d(Param(3));
  STDGlobeInfo()->SetResult(Num(CGeometry3D::VolTet(a, b, c, d)));
}
