/*
 * Puts raster images into a drawing and clips block references to a polygon. An image takes two
 * steps: createAcDbRasterImageDef loads the file and enters a definition in the image dictionary,
 * then AddRasterImage places an image that refers to that definition's id. Several images can
 * share one definition. AddClipBound is separate and works on a reference that is already in the
 * drawing.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "FileBeside.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSpatialFilter.h"

namespace {

AcDbDatabase* ImageTarget(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// The name, or the name followed by 1, 2, ... when the dictionary holds it.
std::string FreeKey(const AcDbDictionary* dict, const std::string& name) {
  if (!dict->has(name.c_str())) return name;
  for (int n = 1;; ++n) {
    const std::string key = name + std::to_string(n);
    if (!dict->has(key.c_str())) return key;
  }
}

}  // namespace

// The id is written only on success. Until the dictionary accepts the definition it is owned here,
// so each earlier exit deletes it.
Acad::ErrorStatus CAcEntAdd::createAcDbRasterImageDef(AcDbObjectId& id, std::string name,
                                                      std::string file, AcDbDatabase* db) {
  db = ImageTarget(db);
  if (!db) return Acad::eNoDatabase;
  const std::string drawing = CAcOpr::GetDocFilename(db);
  file = CStringOpr::ValidPath(file);
  auto* def = new AcDbRasterImageDef;
  std::string source = file;
  // Only a drawing that has a name and exists on disk has a folder to copy the image into.
  if (!drawing.empty() && CStringOpr::FindFile(drawing)) {
    // The copy beside the saved drawing; the image where it lies when it cannot be made.
    const std::string copy =
        cadstd::CopyBeside(file, std::filesystem::path(drawing).parent_path().string());
    if (!copy.empty()) source = copy;
  }
  Acad::ErrorStatus es = def->setSourceFileName(source.c_str());
  if (es != Acad::eOk) {
    acutPrintf("Error: Could not find the image file.\n");
    delete def;
    return es;
  }
  es = def->load();
  if (es != Acad::eOk) {
    acutPrintf("Error: Could not open the image file.\n");
    delete def;
    return es;
  }
  AcDbObjectId dictId = AcDbRasterImageDef::imageDictionary(db);
  // A drawing has no image dictionary until one is created, so the first image has to make it.
  if (dictId.isNull() &&
      (es = AcDbRasterImageDef::createImageDictionary(db, dictId)) != Acad::eOk) {
    delete def;
    return es;
  }
  AcDbDictionary* dict = nullptr;
  if ((es = acdbOpenObject(dict, dictId, AcDb::kForWrite)) != Acad::eOk || !dict) {
    delete def;
    return es != Acad::eOk ? es : Acad::eNullObjectPointer;
  }
  AcDbObjectId defId;
  // Storing under a key already in use would replace the entry there, so a free key is found
  // first. The stored name may therefore differ from the one passed in.
  es = dict->setAt(FreeKey(dict, name).c_str(), def, defId);
  dict->close();
  if (es != Acad::eOk) {
    delete def;
    return es;
  }
  def->close();
  id = defId;
  return Acad::eOk;
}

AcDbEntity* CAcEntAdd::CreateRasterImage(AcDbObjectId definition, AcArray<AcGePoint2d>& points,
                                         AcDbObjectId layer, const resbuf* xdata) {
  // A single point spans no area; two opposite corners are enough.
  if (points.length() < 2) return nullptr;
  auto* image = new AcDbRasterImage;
  if (image->setImageDefId(definition) != Acad::eOk) {
    delete image;
    return nullptr;
  }
  double left = points[0].x, right = left, bottom = points[0].y, top = bottom;
  for (int i = 1; i < points.length(); ++i) {
    left = std::min(left, points[i].x), right = std::max(right, points[i].x);
    bottom = std::min(bottom, points[i].y), top = std::max(top, points[i].y);
  }
  // The image fills the upright box around the points, at z 0. Points (2,1), (12,6) and (5,9) give
  // the origin (2,1), a width vector (10,0,0) and a height vector (0,8,0). The picture is
  // stretched to the box, whatever its own proportions.
  image->setOrientation(AcGePoint3d(left, bottom, 0), AcGeVector3d(right - left, 0, 0),
                        AcGeVector3d(0, top - bottom, 0));
  image->setLayer(layer, true, false);
  image->setXData(xdata);
  return image;
}

AcDbObjectId CAcEntAdd::AddRasterImage(AcDbObjectId definition, AcArray<AcGePoint2d>& points,
                                       AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  db = ImageTarget(db);
  if (definition.isNull()) return AcDbObjectId::kNull;
  AcDbEntity* image = CreateRasterImage(definition, points, layer, xdata);
  if (!image) return AcDbObjectId::kNull;
  // Layer and extended data were set while creating, so after the append the image only needs
  // closing.
  const AcDbObjectId id = AddEntity(image, db, 0);
  if (id.isNull()) {
    delete image;
    return id;
  }
  image->close();
  return id;
}

// The polygon is in world coordinates. The reference must have its position and scale by now,
// because they are used to convert the corners.
void CAcEntAdd::AddClipBound(AcDbObjectId reference, AcArray<AcGePoint3d> polygon) {
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, reference, AcDb::kForWrite, false) != Acad::eOk || !ref) return;
  // The filter keeps its boundary in block coordinates. For an unrotated reference at (100,50)
  // with scale 2 and a block based at the origin, the world point (110,60) becomes (5,5).
  const AcGeMatrix3d toBlock = ref->blockTransform().inverse();
  AcGePoint2dArray vertices;
  for (int i = 0; i < polygon.length(); ++i) {
    const AcGePoint3d p = toBlock * polygon[i];
    vertices.append(AcGePoint2d(p.x, p.y));
  }
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double elevation = 0;
  if (db) {
    // Model space and paper space keep separate UCS settings, and tilemode tells which apply. The
    // normal is X cross Y, which is (0,0,1) in the world UCS.
    normal = db->tilemode() ? db->ucsxdir().crossProduct(db->ucsydir())
                            : db->pucsxdir().crossProduct(db->pucsydir());
    elevation = db->tilemode() ? db->elevation() : db->pelevation();
    normal.normalize();
  }
  auto* filter = new AcDbSpatialFilter;
  // The front and back distances are so large that nothing is cut by depth; only the polygon
  // clips. Once added, the filter belongs to the drawing and is closed; if either call fails it is
  // still owned here and is deleted.
  if (filter->setDefinition(vertices, normal, elevation, 1e300, -1e300, true) == Acad::eOk &&
      AcDbIndexFilterManager::addFilter(ref, filter) == Acad::eOk)
    filter->close();
  else
    delete filter;
  ref->close();
}
