#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JSolid.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

const char* const kFaceLayer = "原始地形";

void AddFaceLayer(AcDbDatabase* db, const char* name) {
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  ASSERT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
}

void FaceOutline(AcDbDatabase* db, std::initializer_list<AcGePoint2d> pts, bool closed, double elevation,
             const char* layer = kFaceLayer) {
  auto* p = new AcDbPolyline;
  for (const AcGePoint2d& pt : pts) p->addVertexAt(p->numVerts(), pt);
  p->setClosed(closed);
  p->setElevation(elevation);
  p->setLayer(layer);
  Append(db->modelSpaceId(), p);
}

// A drawing with, on the face layer: a closed triangle, a closed quadrilateral, a closed
// pentagon, an open outline ending on its start, an open line and a 3-D face; and a
// triangle on another layer.
void FillFaces(AcDbDatabase* db, double ox, double oy) {
  AddFaceLayer(db, kFaceLayer);
  AddFaceLayer(db, "Other");
  FaceOutline(db, {{ox, oy}, {ox + 10, oy}, {ox, oy + 10}}, true, 5);
  FaceOutline(db, {{ox + 20, oy}, {ox + 30, oy}, {ox + 30, oy + 10}, {ox + 20, oy + 10}}, true, 6);
  FaceOutline(db, {{ox + 40, oy}, {ox + 50, oy}, {ox + 52, oy + 5}, {ox + 45, oy + 9}, {ox + 38, oy + 5}}, true, 7);
  FaceOutline(db, {{ox + 60, oy}, {ox + 70, oy}, {ox + 60, oy + 10}, {ox + 60, oy}}, false, 8);
  FaceOutline(db, {{ox + 80, oy}, {ox + 90, oy}}, false, 9);
  auto* face = new AcDbFace(AcGePoint3d(ox, oy + 20, 1), AcGePoint3d(ox + 10, oy + 20, 2),
                            AcGePoint3d(ox, oy + 30, 3));
  face->setLayer(kFaceLayer);
  Append(db->modelSpaceId(), face);
  FaceOutline(db, {{ox, oy + 50}, {ox + 10, oy + 50}, {ox, oy + 60}}, true, 1, "Other");
}

TEST(CElevationPointFaces, ClosedOutlinesAndFacesBecomeTerrainFaces) {
  for (const double ox : {0.0, 512000.0}) {
    WorkingDrawing d;
    FillFaces(d.db(), ox, ox * 8);
    JPoint3dArray none;
    CTriangle terrain(none);
    // Triangle 1, quadrilateral 2, repeated-start outline 1, 3-D face 1.
    EXPECT_EQ(CElevationPoint::GetAllFace(kFaceLayer, terrain, nullptr, 1), 5);
    const JFace3dArray faces = terrain.GetAllFace();
    ASSERT_EQ(faces.GetSize(), 5);
    double zmin = 1e9, zmax = -1e9;
    for (int i = 0; i < faces.GetSize(); ++i)
      for (int k = 0; k < faces[i].m_aVertex.GetSize(); ++k) {
        zmin = std::min(zmin, faces[i].m_aVertex[k].m_ptPos.z);
        zmax = std::max(zmax, faces[i].m_aVertex[k].m_ptPos.z);
      }
    EXPECT_DOUBLE_EQ(zmin, 1.0) << "the 3-D face's corners";
    EXPECT_DOUBLE_EQ(zmax, 8.0) << "the pentagon (7) adds nothing";
  }
}

// A solid on the layer hands over its boundary: the faces cover the box's surface.
TEST(CElevationPointFaces, SolidsHandOverTheirBoundary) {
  for (const AcGeVector3d at : {AcGeVector3d(0, 0, 0), AcGeVector3d(512000, 4012000, 50)}) {
    WorkingDrawing d;
    AddFaceLayer(d.db(), kFaceLayer);
    auto* box = new AcDb3dSolid;
    ASSERT_EQ(box->createBox(2, 3, 4), Acad::eOk);
    box->transformBy(AcGeMatrix3d::translation(at));
    box->setLayer(kFaceLayer);
    Append(d.db()->modelSpaceId(), box);
    JPoint3dArray none;
    CTriangle terrain(none);
    EXPECT_GT(CElevationPoint::GetAllFace(kFaceLayer, terrain, nullptr, 1), 0);
    // The face solid handed over (the terrain keeps it as its result entity).
    auto* solid = dynamic_cast<JSolid*>(terrain.GetResultImage(9, "SOLID", nullptr, nullptr));
    ASSERT_TRUE(solid);
    double area = 0;
    for (int i = 0; i < solid->m_Faces.GetSize(); ++i) {
      const auto& v = solid->m_Faces[i].m_aVertex;
      for (int k = 1; k + 1 < v.GetSize(); ++k) {
        const JPoint3d a = v[0].m_ptPos, b = v[k].m_ptPos, c = v[k + 1].m_ptPos;
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y,
                     vz = c.z - a.z;
        area += 0.5 * std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) +
                                std::pow(ux * vy - uy * vx, 2));
      }
    }
    EXPECT_NEAR(area, 2 * (2 * 3 + 2 * 4 + 3 * 4), 1e-6);
  }
}

TEST(CElevationPointFaces, EveryPolylineBecomesAGridLine) {
  WorkingDrawing d;
  FillFaces(d.db(), 5e5, 4e6);
  JPoint3dArray none;
  CTriangle terrain(none);
  EXPECT_EQ(CElevationPoint::GetAllFace(kFaceLayer, terrain, d.db(), 0), 5);
  EXPECT_EQ(terrain.m_dbResult.m_ImageArray.findID("方格网线", "", 1).size(), 5u);

  WorkingDrawing empty;
  CTriangle bare(none);
  EXPECT_EQ(CElevationPoint::GetAllFace(kFaceLayer, bare, nullptr, 0), 0);
  EXPECT_EQ(CElevationPoint::GetAllFace("No such layer", bare, nullptr, 1), 0);
}

}  // namespace
