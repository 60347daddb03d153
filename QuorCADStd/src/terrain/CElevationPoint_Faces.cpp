#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorFrame/JScript.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "cadhost/AcBrMesh2d.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbSurface.h"
#include "cadhost/AcDbSymbolTable.h"
#include "platform/Folders.h"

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
                        (AcDbFace::cast(e) || AcDb3dSolid::cast(e) || AcDbSurface::cast(e) || AcDbPolyline::cast(e) || AcDb3dPolyline::cast(e) ||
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

// The model a script-made surface keeps: the GLB bytes of its script's "sGlbFile"
// variable. They come from the drawing, so they are read as any file from outside is.
constexpr size_t kMaxSurfaceModelBytes = 64u << 20;

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Loads the surface's model into model; false when it has none that reads.
bool LoadSurfaceModel(AcDbEntity* surface, JDatabase& model) {
  std::string text;
  if (!CAcOpr::GetXDict(surface, "QuorcodeXDict", text) || text.empty()) return false;
  JScript script;
  if (!script.ReadString(text, 0, 0)) return false;
  const int at = script.m_variables.FindVariableByName("sGlbFile");
  if (at < 0) return false;
  const std::vector<uint8_t>& bytes = script.m_variables[at].m_aData;
  if (bytes.empty() || bytes.size() > kMaxSurfaceModelBytes) return false;
  // A folder of its own: the reader resolves a model's references inside the model's
  // folder, and nothing else of this process may be reachable from there.
  std::string dir = plat::ProcessTempDir() + "/surface-XXXXXX";
  if (!::mkdtemp(dir.data())) return false;
  const std::string path = dir + "/model.glb";
  bool loaded = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const bool written = WriteAll(fd, bytes);
    if (::close(fd) == 0 && written) loaded = !J3DFile::LoadGltfFile(path, model, std::string()).empty();
    ::unlink(path.c_str());
  }
  ::rmdir(dir.c_str());
  return loaded;
}

// A surface's model adds its solids' faces to the face solid (made when there is none)
// and brings their materials into the terrain's drawing. Nothing collected before it is
// dropped.
void AddSurface(AcDbEntity* surface, CTriangle& terrain, JSolid*& solid) {
  JDatabase model;
  if (!LoadSurfaceModel(surface, model)) return;
  const JImageArray& loaded = model.m_ImageArray;
  if (loaded.GetSize() == 0 || !loaded[0] || loaded[0]->IsA() != "SOLID") return;
  for (int i = 0; i < loaded.GetSize(); ++i) {
    const auto* part = dynamic_cast<const JSolid*>(loaded[i]);
    if (!part) continue;
    if (!solid) {
      solid = new JSolid;
      terrain.m_dbResult.AddImgToDb(solid);
    }
    for (int f = 0; f < part->m_Faces.GetSize(); ++f) solid->m_Faces.Add(part->m_Faces[f]);
    if (part->m_sMaterial.empty()) continue;
    if (solid->m_sMaterial.empty()) solid->m_sMaterial = part->m_sMaterial;
    const int m = model.m_MaterialArray.Find(part->m_sMaterial);
    if (m >= 0) terrain.m_dbResult.m_MaterialArray.AddByName(model.m_MaterialArray[m]);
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
    if (AcDbSurface::cast(e)) {
      if (faces) AddSurface(e, terrain, solid);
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
