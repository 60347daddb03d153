#pragma once
// Block references (inserts) with their attributes, and attribute definitions in
// block definitions.
#include "cadhost/AcDbText.h"

class AcDbObjectIterator;

class CADHOST_EXPORT AcDbAttribute : public AcDbText {
  ACRX_DECLARE_MEMBERS(AcDbAttribute)
 public:
  AcDbAttribute() = default;
  const ACHAR* tagConst() const { return m_tag.c_str(); }
  ACHAR* tag() const { return acutNewString(m_tag.c_str()); }
  Acad::ErrorStatus setTag(const ACHAR* tag);
  bool isInvisible() const { return m_flags & 1; }
  Acad::ErrorStatus setInvisible(bool v);
  bool isConstant() const { return m_flags & 2; }
  Acad::ErrorStatus setConstant(bool v);
  bool isPreset() const { return m_flags & 8; }
  Acad::ErrorStatus setPreset(bool v);
  // The field length the drawing file keeps for the attribute (0: none given).
  uint16_t fieldLength() const { return m_fieldLength; }
  Acad::ErrorStatus setFieldLength(uint16_t length);
  // Takes text properties and placement from a definition, transformed by the
  // reference's block transform.
  Acad::ErrorStatus setAttributeFromBlock(const class AcDbAttributeDefinition* def, const AcGeMatrix3d& blockTransform);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  std::string m_tag;
  int m_flags = 0;
  uint16_t m_fieldLength = 0;
};

class CADHOST_EXPORT AcDbAttributeDefinition : public AcDbText {
  ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition)
 public:
  AcDbAttributeDefinition() = default;
  AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, const ACHAR* prompt,
                          AcDbObjectId style = AcDbObjectId::kNull);
  const ACHAR* tagConst() const { return m_tag.c_str(); }
  ACHAR* tag() const { return acutNewString(m_tag.c_str()); }
  Acad::ErrorStatus setTag(const ACHAR* tag);
  const ACHAR* promptConst() const { return m_prompt.c_str(); }
  ACHAR* prompt() const { return acutNewString(m_prompt.c_str()); }
  Acad::ErrorStatus setPrompt(const ACHAR* prompt);
  bool isInvisible() const { return m_flags & 1; }
  Acad::ErrorStatus setInvisible(bool v);
  bool isConstant() const { return m_flags & 2; }
  Acad::ErrorStatus setConstant(bool v);
  bool isVerifiable() const { return m_flags & 4; }
  bool isPreset() const { return m_flags & 8; }
  Acad::ErrorStatus setPreset(bool v);
  int flags() const { return m_flags; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string m_tag, m_prompt;
  int m_flags = 0;
};

class CADHOST_EXPORT AcDbBlockReference : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbBlockReference)
 public:
  AcDbBlockReference() = default;
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  ~AcDbBlockReference() override;
  AcDbObjectId blockTableRecord() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGeScale3d scaleFactors() const { return m_scale; }
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& s);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double r);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // Block coordinates (relative to the block's origin) to world coordinates.
  AcGeMatrix3d blockTransform() const;
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& m);
  // Adds an attribute (the reference open for write, the attribute in no database);
  // the attribute stays open for write. A reference in no database keeps it and takes
  // it along when it is added.
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attr);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attr);
  AcDbObjectIterator* attributeIterator() const;
  // Opens one of this reference's own attributes by its id (from the iterator's
  // objectId()); eInvalidInput for an attribute of another owner.
  Acad::ErrorStatus openAttribute(AcDbAttribute*& attr, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErased = false) const;
  const std::vector<AcDbObjectId>& attributeIds() const { return m_attributes; }
  // Extents of the block's entities through the block transform.
  Acad::ErrorStatus geomExtentsBestFit(AcDbExtents& extents, const AcGeMatrix3d& parentXform = AcGeMatrix3d::kIdentity) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // A copy in no database with copies of the attributes.
  AcRxObject* clone() const override;
  void cadhostAddedToDatabase() override;

  // ---- host internals ----
  void cadhostAddAttributeId(AcDbObjectId id) { m_attributes.push_back(id); }

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subErase(bool erasing) override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;

 private:
  AcDbObjectId m_block;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  double m_rotation = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  std::vector<AcDbObjectId> m_attributes;
  std::vector<AcDbAttribute*> m_pendingAttributes;
};

// Walks owned sub-objects (a reference's attributes).
class CADHOST_EXPORT AcDbObjectIterator {
 public:
  explicit AcDbObjectIterator(std::vector<AcDbObjectId> ids) : m_ids(std::move(ids)) {}
  // Over entities that are in no database (a polyline's vertices before it is added):
  // entity() gives each, objectId() the null id. Over resident ones entity() is null
  // and objectId() is the id to open.
  explicit AcDbObjectIterator(std::vector<AcDbEntity*> entities)
      : m_ids(entities.size()), m_entities(std::move(entities)) {}
  void start(bool atEnd = false) { m_pos = atEnd ? static_cast<int>(m_ids.size()) - 1 : 0; }
  bool done() const { return m_pos < 0 || m_pos >= static_cast<int>(m_ids.size()); }
  void step(bool backwards = false, bool skipErased = true);
  AcDbObjectId objectId() const { return done() ? AcDbObjectId::kNull : m_ids[m_pos]; }
  AcDbEntity* entity() const;

 private:
  std::vector<AcDbObjectId> m_ids;
  std::vector<AcDbEntity*> m_entities;
  int m_pos = 0;
};
