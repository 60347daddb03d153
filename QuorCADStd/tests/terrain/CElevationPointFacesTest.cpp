#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorFrame/JScript.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JSolid.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSurface.h"
#include "cadhost/AcDbSymbolTable.h"
#include "platform/Folders.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

const char* const kFaceLayer = "原始地形";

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
  cadstdtest::AddLayer(db, kFaceLayer);
  cadstdtest::AddLayer(db, "Other");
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
    cadstdtest::AddLayer(d.db(), kFaceLayer);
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

// GLB bytes of a model of one solid: a quadrilateral over (x, y)..(x+10, y+10) at height
// z, split into its two triangles by the writer.
std::vector<uint8_t> QuadModel(double x, double y, double z, const std::string& material) {
  JDatabase db;
  auto* solid = new JSolid;
  JPoint3dArray quad;
  quad.Add(JPoint3d(x, y, z));
  quad.Add(JPoint3d(x + 10, y, z));
  quad.Add(JPoint3d(x + 10, y + 10, z));
  quad.Add(JPoint3d(x, y + 10, z));
  solid->Add4PtFace(quad);
  solid->m_sMaterial = material;
  db.AddImgToDb(solid);
  JMaterial m;
  m.m_sName = material;
  db.m_MaterialArray.AddByName(m);
  const std::string path = plat::UniqueTempPath("surface-model", "glb");
  CIntArray ids;
  EXPECT_EQ(J3DFile::SaveGltfFile(path, ids, db, ""), 1);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

// A script-made surface on the face layer whose script keeps bytes as its model.
void ScriptSurface(AcDbDatabase* db, const std::vector<uint8_t>& glb) {
  auto* surface = new AcDbSurface;
  surface->setLayer(kFaceLayer);
  const AcDbObjectId id = Append(db->modelSpaceId(), surface);
  JScript script;
  JVariable v;
  v.m_sName = "sGlbFile";
  v.m_aData = glb;
  script.m_variables.Add(v);
  std::string text;
  ASSERT_EQ(script.SaveString(text), 1);
  ASSERT_EQ(CAcOpr::SetXDict(id, "QuorcodeXDict", text), 1);
}

std::vector<std::string> SurfaceTempFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(plat::ProcessTempDir()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A surface between two outlines adds its model's faces to those collected before it,
// and the outline after it adds to the same solid: nothing collected is lost.
TEST(CElevationPointFaces, ScriptSurfaceModelAddsToTheCollectedFaces) {
  for (const double ox : {0.0, 512000.0}) {
    const double oy = ox * 8;
    WorkingDrawing d;
    cadstdtest::AddLayer(d.db(), kFaceLayer);
    FaceOutline(d.db(), {{ox, oy}, {ox + 10, oy}, {ox, oy + 10}}, true, 5);
    ScriptSurface(d.db(), QuadModel(ox + 100, oy + 200, 12, "Grass"));
    FaceOutline(d.db(), {{ox + 20, oy}, {ox + 30, oy}, {ox + 20, oy + 10}}, true, 6);
    const std::vector<std::string> before = SurfaceTempFiles();
    JPoint3dArray none;
    CTriangle terrain(none);
    // Two outline triangles and the model's two.
    EXPECT_EQ(CElevationPoint::GetAllFace(kFaceLayer, terrain, nullptr, 1), 4);
    const JFace3dArray faces = terrain.GetAllFace();
    ASSERT_EQ(faces.GetSize(), 4);
    int atModel = 0;
    double zs[2] = {0, 0};
    for (int i = 0; i < faces.GetSize(); ++i) {
      const JPoint3d& p = faces[i].m_aVertex[0].m_ptPos;
      if (p.z == 5 || p.z == 6) {
        zs[p.z == 6] = p.z;
        continue;
      }
      ++atModel;
      for (int k = 0; k < faces[i].m_aVertex.GetSize(); ++k) {
        const JPoint3d& q = faces[i].m_aVertex[k].m_ptPos;
        // The model's corners come back where they were written, to the precision its
        // file keeps relative to the site's size.
        const double tol = 1e-6 * std::max(1.0, std::hypot(ox, oy));
        EXPECT_NEAR(q.z, 12, tol);
        EXPECT_TRUE(std::fabs(q.x - (ox + 100)) < tol || std::fabs(q.x - (ox + 110)) < tol) << q.x;
        EXPECT_TRUE(std::fabs(q.y - (oy + 200)) < tol || std::fabs(q.y - (oy + 210)) < tol) << q.y;
      }
    }
    EXPECT_EQ(atModel, 2);
    EXPECT_EQ(zs[0], 5) << "the outline before the surface";
    EXPECT_EQ(zs[1], 6) << "the outline after it";
    EXPECT_GE(terrain.m_dbResult.m_MaterialArray.Find("Grass"), 0);
    EXPECT_EQ(SurfaceTempFiles(), before) << "the model's file is removed";

    // Grid lines take no surface.
    CTriangle grid(none);
    EXPECT_EQ(CElevationPoint::GetAllFace(kFaceLayer, grid, nullptr, 0), 2);
  }
}

// The model's bytes come from the drawing: damaged or hostile ones add nothing, lose
// nothing, leave no file and never write through a name planted in a temporary folder.
TEST(CElevationPointFaces, ScriptSurfaceModelIsReadAsOutsideInput) {
  std::vector<uint8_t> good = QuadModel(0, 0, 3, "");
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> lying = good;  // the header claims more bytes than there are
  lying[8] = 0xff, lying[9] = 0xff, lying[10] = 0xff, lying[11] = 0x7f;
  std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'};
  std::vector<uint8_t> empty;

  // A victim behind the names a fixed-name writer would use.
  const std::string victim = plat::UniqueTempPath("victim", "txt");
  { std::ofstream(victim) << "keep"; }
  std::vector<std::string> planted;
  for (const std::string& dir : {plat::ProcessTempDir(), std::filesystem::temp_directory_path().string()}) {
    const std::string link = dir + "/~quorcode_temp_glb.glb";
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(link, ec))) continue;
    std::filesystem::create_symlink(victim, link, ec);
    if (!ec) planted.push_back(link);
  }

  for (std::vector<uint8_t>* bytes : {&truncated, &lying, &text, &empty}) {
    WorkingDrawing d;
    cadstdtest::AddLayer(d.db(), kFaceLayer);
    FaceOutline(d.db(), {{0, 0}, {10, 0}, {0, 10}}, true, 5);
    ScriptSurface(d.db(), *bytes);
    const std::vector<std::string> before = SurfaceTempFiles();
    JPoint3dArray none;
    CTriangle terrain(none);
    EXPECT_EQ(CElevationPoint::GetAllFace(kFaceLayer, terrain, nullptr, 1), 1) << bytes->size();
    EXPECT_EQ(terrain.GetAllFace().GetSize(), 1);
    EXPECT_EQ(SurfaceTempFiles(), before);
  }
  // The good model through the same planted names.
  WorkingDrawing d;
  cadstdtest::AddLayer(d.db(), kFaceLayer);
  ScriptSurface(d.db(), good);
  JPoint3dArray none;
  CTriangle terrain(none);
  EXPECT_EQ(CElevationPoint::GetAllFace(kFaceLayer, terrain, nullptr, 1), 2);

  std::ifstream in(victim);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep");
  for (const std::string& link : planted) {
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link << " was taken over";
    std::filesystem::remove(link);
  }
  std::filesystem::remove(victim);
}

}  // namespace
