#pragma once
// Base of the drawable objects kept in block table records: common properties
// (layer, colour, line type, scale, weight, visibility) and the geometric operations
// every entity answers. The public operations call the protected sub* members that
// each class overrides.
#include <string>
#include "cadhost/AcArray.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePlane.h"
#include "cadhost/AcHeap.h"

class AcGiWorldDraw;
class AcDbFullSubentPath;

class CADHOST_EXPORT AcDbEntity : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbEntity)
 public:
  AcDbEntity();
  ~AcDbEntity() override;

  AcDbObjectId blockId() const { return ownerId(); }
  // Name of the layer ("0" when none is set).
  std::string layer() const;
  AcDbObjectId layerId() const { return m_layerId; }
  // The layer by name (looked up in the entity's database, or the working database for
  // an entity in none); eKeyNotFound when it does not exist.
  Acad::ErrorStatus setLayer(const ACHAR* name, bool doSubents = true, bool allowHiddenLayer = false);
  Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);
  AcCmColor color() const { return m_color; }
  int16_t colorIndex() const { return m_color.colorIndex(); }
  Acad::ErrorStatus setColor(const AcCmColor& c, bool doSubents = true);
  Acad::ErrorStatus setColorIndex(int16_t index, bool doSubents = true);
  std::string linetype() const;
  AcDbObjectId linetypeId() const { return m_linetypeId; }
  Acad::ErrorStatus setLinetype(const ACHAR* name, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId id, bool doSubents = true);
  double linetypeScale() const { return m_ltScale; }
  Acad::ErrorStatus setLinetypeScale(double s, bool doSubents = true);
  AcDb::LineWeight lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight w, bool doSubents = true);
  AcDb::Visibility visibility() const { return m_visibility; }
  Acad::ErrorStatus setVisibility(AcDb::Visibility v, bool doSubents = true);
  AcCmTransparency transparency() const { return m_transparency; }
  Acad::ErrorStatus setTransparency(const AcCmTransparency& t, bool doSubents = true);
  AcDbObjectId materialId() const { return m_materialId; }
  Acad::ErrorStatus setMaterial(AcDbObjectId id, bool doSubents = true);
  // By name, from the material dictionary of the entity's database (the working one
  // for an entity in none); eKeyNotFound when it holds no material of that name.
  Acad::ErrorStatus setMaterial(const ACHAR* name, bool doSubents = true);
  // Layer "0", colour by layer, line type by layer, scale 1 of the database (the
  // working database when null).
  void setDatabaseDefaults(AcDbDatabase* db = nullptr);
  // Copies layer, colour, line type, scale, weight, visibility, material and transparency
  // from another entity.
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m);
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const;
  // New entities (in no database, owned by the caller) that together look like this one.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  // Points where this entity meets another, exact in 3-D (curves that cross in plan
  // but not in space give none).
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  intptr_t thisGsMarker = 0, intptr_t otherGsMarker = 0) const;
  // Intersections of the two entities projected onto the plane, answered on this entity.
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& plane,
                                  AcGePoint3dArray& points, intptr_t thisGsMarker = 0,
                                  intptr_t otherGsMarker = 0) const;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  Acad::ErrorStatus getOsnapPoints(int osnapMode, intptr_t gsMarker, const AcGePoint3d& pick,
                                   const AcGePoint3d& last, const AcGeMatrix3d& view,
                                   AcGePoint3dArray& points, AcDbIntArray& geomIds) const;
  // Paths of the faces, edges or vertices drawn under a selection marker (an array the
  // caller frees with delete[]); the entity's own parts only.
  Acad::ErrorStatus getSubentPathsAtGsMarker(AcDb::SubentType type, intptr_t gsMark, const AcGePoint3d& pickPoint,
                                             const AcGeMatrix3d& viewXform, int& numPaths,
                                             AcDbFullSubentPath*& subentPaths, int numInserts = 0,
                                             AcDbObjectId* entAndInsertStack = nullptr) const;
  // A new entity (in no database, owned by the caller) for the part, or null.
  AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const;
  // Draws into the host display; false when nothing more needs drawing.
  bool worldDraw(AcGiWorldDraw* draw);
  // Prints the entity's description to the host's command line.
  void list() const;
  // Asks the views of its database to draw the entity again; with setModified it must be
  // open for write and is marked changed (eNotOpenForWrite otherwise, nothing told).
  // See cadhost/GraphicsModified.h.
  Acad::ErrorStatus recordGraphicsModified(bool setModified = true);
  Acad::ErrorStatus draw();

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m);
  virtual Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const;
  virtual Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const;
  virtual Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const;
  virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                             AcGePoint3dArray& points, intptr_t thisGsMarker,
                                             intptr_t otherGsMarker) const;
  virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                             const AcGePlane& plane, AcGePoint3dArray& points,
                                             intptr_t thisGsMarker, intptr_t otherGsMarker) const;
  virtual Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                             AcDbIntArray& geomIds) const;
  virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  virtual Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const;
  virtual Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  virtual Acad::ErrorStatus subGetOsnapPoints(int osnapMode, intptr_t gsMarker, const AcGePoint3d& pick,
                                              const AcGePoint3d& last, const AcGeMatrix3d& view,
                                              AcGePoint3dArray& points, AcDbIntArray& geomIds) const;
  virtual bool subWorldDraw(AcGiWorldDraw* draw);
  virtual Acad::ErrorStatus subGetSubentPathsAtGsMarker(AcDb::SubentType type, intptr_t gsMark,
                                                        int& numPaths, AcDbFullSubentPath*& subentPaths) const;
  virtual AcDbEntity* subSubentPtr(const AcDbFullSubentPath& path) const;
  virtual void subList() const;
  virtual Acad::ErrorStatus subSetDatabaseDefaults(AcDbDatabase* db);

 private:
  AcDbObjectId m_layerId, m_linetypeId, m_materialId;
  AcCmColor m_color;
  double m_ltScale = 1.0;
  AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLayer;
  AcDb::Visibility m_visibility = AcDb::kVisible;
  AcCmTransparency m_transparency;
};

// Where the host's command line text goes (the editor replaces it); prints to stdout
// by default.
CADHOST_EXPORT int acutPrintf(const ACHAR* format, ...);
typedef void (*AcutPrintHook)(const char* text);
CADHOST_EXPORT void cadhostSetPrintHook(AcutPrintHook hook);
