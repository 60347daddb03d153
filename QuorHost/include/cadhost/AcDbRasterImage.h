#pragma once
// Pictures in the drawing: a definition names the image file (kept in the image
// dictionary, "ACAD_IMAGE_DICT" of the named-object dictionary) and each image entity
// places one definition over a parallelogram given by its corner and edge vectors.
#include <string>
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcGeVector2d.h"

class CADHOST_EXPORT AcDbRasterImageDef : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbRasterImageDef)
 public:
  // The file the picture is read from. eInvalidInput for an empty name or one with
  // characters no file name holds; the file need not exist until load().
  Acad::ErrorStatus setSourceFileName(const ACHAR* path);
  const ACHAR* sourceFileName() const { return m_source.c_str(); }
  // The file load() found (the source itself, beside the drawing, or on the support path).
  const ACHAR* activeFileName() const { return m_active.c_str(); }
  // Reads the picture's header: eFileNotFound when no file is found, eInvalidInput when
  // it is not a picture the host reads (or is too large).
  Acad::ErrorStatus load();
  Acad::ErrorStatus unload();
  bool isLoaded() const { return m_loaded; }
  // Size in pixels (zero until loaded or read from a drawing).
  AcGeVector2d size() const { return AcGeVector2d(m_width, m_height); }

  // The drawing's image dictionary; null when it has none yet.
  static AcDbObjectId imageDictionary(AcDbDatabase* db);
  // Makes the image dictionary (or finds the one there).
  static Acad::ErrorStatus createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictId);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string m_source, m_active;
  double m_width = 0, m_height = 0;
  bool m_loaded = false;
};

class CADHOST_EXPORT AcDbRasterImage : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbRasterImage)
 public:
  // eNullObjectId, or eNotThatKindOfClass when the id names no image definition.
  Acad::ErrorStatus setImageDefId(AcDbObjectId id);
  AcDbObjectId imageDefId() const { return m_def; }
  // Lower-left corner and the full bottom and left edges. eInvalidInput when an edge is
  // zero or the two are parallel.
  Acad::ErrorStatus setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v);
  void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
  // The four corners, counter-clockwise from the origin.
  void getVertices(AcGePoint3dArray& corners) const;
  // The definition's picture size in pixels (one pixel per image when unknown).
  AcGeVector2d imageSize() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;

 private:
  AcDbObjectId m_def;
  AcGePoint3d m_origin;
  AcGeVector3d m_u = AcGeVector3d::kXAxis, m_v = AcGeVector3d::kYAxis;
};
