#include <cmath>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "cadhost/AcBrMesh2d.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbSymbolTable.h"

namespace {

// The model-space entities of the layer that can carry terrain faces or grid lines, in
// drawing order.
AcArray<AcDbObjectId> FaceCandidates(const std::string& layer, AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return ids;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return ids;
  AcDbBlockTableRecord* rec = nullptr;
  const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, rec, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk || !rec) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (rec->newIterator(it) == Acad::eOk && it) {
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      const bool take = layer == e->layer() &&
                        (AcDbFace::cast(e) || AcDb3dSolid::cast(e) || AcDbPolyline::cast(e) || AcDb3dPolyline::cast(e) ||
                         AcDb2dPolyline::cast(e));
      if (take) ids.append(e->objectId());
      e->close();
    }
    delete it;
  }
  rec->close();
  return ids;
}

// A 3-D face as a triangle (third and fourth corner equal) or a quadrilateral.
void AddFace(AcDbFace* face, JSolid& solid) {
  AcGePoint3d c[4];
  for (uint16_t i = 0; i < 4; ++i) face->getVertexAt(i, c[i]);
  JPoint3dArray pts;
  const bool triangle = c[2].distanceTo(c[3]) < 1e-5;
  for (int i = 0; i < (triangle ? 3 : 4); ++i) pts.Add(CAcGeo3D::PointAcGe2J(c[i]));
  if (triangle)
    solid.Add3PtFace(pts);
  else
    solid.Add4PtFace(pts);
}

// The boundary mesh of a 3-D solid: triangles and quadrilaterals as they come, larger
// elements as fans.
void AddSolid(const AcDb3dSolid* body, JSolid& solid) {
  AcBrBrep brep;
  if (brep.set(*body) != AcBr::eOk) return;
  AcBrMesh2dFilter filter;
  filter.insert(std::make_pair(&brep, AcBrMesh2dControl()));
  AcBrMesh2d mesh;
  if (mesh.generate(filter) != AcBr::eOk) return;
  AcBrMesh2dElement2dTraverser elements;
  if (elements.setMesh(mesh) != AcBr::eOk) return;
  for (; !elements.done(); elements.next()) {
    AcBrElement2dNodeTraverser nodes;
    if (nodes.setElement(elements) != AcBr::eOk) continue;
    JPoint3dArray pts;
    for (; !nodes.done(); nodes.next()) {
      AcBrNode node;
      AcGePoint3d p;
      if (nodes.getNode(node) == AcBr::eOk && node.getPoint(p) == AcBr::eOk) pts.Add(CAcGeo3D::PointAcGe2J(p));
    }
    if (pts.GetSize() == 3) {
      solid.Add3PtFace(pts);
    } else if (pts.GetSize() == 4) {
      solid.Add4PtFace(pts);
    } else {
      for (int k = 1; k + 1 < pts.GetSize(); ++k) {
        JPoint3dArray tri;
        tri.Add(pts[0]);
        tri.Add(pts[k]);
        tri.Add(pts[k + 1]);
        solid.Add3PtFace(tri);
      }
    }
  }
}

}  // namespace

int CElevationPoint::GetAllFace(std::string layer, CTriangle& terrain, AcDbDatabase* db, int faces) {
  const AcArray<AcDbObjectId> ids = FaceCandidates(layer, db);
  JSolid* solid = nullptr;
  if (faces) {
    terrain.clearFace();
    solid = dynamic_cast<JSolid*>(terrain.GetResultImage(9, "SOLID", nullptr, nullptr));
  }
  int lines = 0;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    if (auto* body = AcDb3dSolid::cast(e)) {
      if (faces && solid) AddSolid(body, *solid);
      e->close();
      continue;
    }
    if (auto* face = AcDbFace::cast(e)) {
      if (faces && solid) AddFace(face, *solid);
      e->close();
      continue;
    }
    const AcGePoint3dArray pts = CAcEntOpr::GetXLinePointArray(e);
    e->close();
    if (faces) {
      if (!solid || pts.length() < 4 || pts[0].distanceTo(pts[pts.length() - 1]) >= 1e-5) continue;
      if (pts.length() != 4 && pts.length() != 5) continue;
      JPoint3dArray corners;
      for (int k = 0; k + 1 < pts.length(); ++k) corners.Add(CAcGeo3D::PointAcGe2J(pts[k]));
      if (pts.length() == 4)
        solid->Add3PtFace(corners);
      else
        solid->Add4PtFace(corners);
    } else {
      JPoint3dArray line = CAcGeo3D::PointAcGe2J(pts);
      auto* grid = new JPolyLine(line, 0, -1.0, std::string(), 1.0);
      grid->m_sLayer = "方格网线";
      terrain.m_dbResult.AddImgToDb(grid);
      ++lines;
    }
  }
  if (solid) return terrain.SetAllFace(solid);
  return lines;
}
