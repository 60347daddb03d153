#pragma once
// A block definition (or the model and paper spaces): its entities in order, its base
// point, and the references that insert it.
#include <memory>
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbSymbolTable.h"

class AcDbBlockTableRecordIterator;

class CADHOST_EXPORT AcDbBlockTableRecord : public AcDbSymbolTableRecord {
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord)
 public:
  AcDbBlockTableRecord();
  // Appends an entity in no database (the record open for write); the entity stays
  // open for write and the caller closes it.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* ent);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* ent);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning = true,
                                bool skipDeleted = true) const;
  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& p);
  Acad::ErrorStatus comments(const ACHAR*& text) const { text = m_comments.c_str(); return Acad::eOk; }
  Acad::ErrorStatus setComments(const ACHAR* text);
  Acad::ErrorStatus pathName(const ACHAR*& text) const { text = m_path.c_str(); return Acad::eOk; }
  Acad::ErrorStatus setPathName(const ACHAR* text);
  // Names starting with "*U" (or "*u"); the block table numbers them on add.
  bool isAnonymous() const;
  // "*Model_Space" and the "*Paper_Space" blocks, and any block tied to a layout.
  bool isLayout() const;
  // The layout object of a space (null for other blocks).
  AcDbObjectId getLayoutId() const { return m_layout; }
  Acad::ErrorStatus setLayoutId(AcDbObjectId id);
  bool isFromExternalReference() const { return !m_path.empty(); }
  bool hasAttributeDefinitions() const;
  // Ids of the block references that insert this record (erased ones too with
  // includeErased), in database order.
  Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly = true,
                                         bool forceValidity = false) const;
  Acad::ErrorStatus getErasedBlockReferenceIds(AcDbObjectIdArray& ids) const;
  // The entity ids in order (erased ones included).
  const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }
  int numEntities(bool skipErased = true) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host internals ----
  void cadhostAdd(AcDbObjectId id);
  void cadhostRemove(AcDbObjectId id);
  void cadhostMoveToEnd(AcDbObjectId id, bool toBottom);

  // Deepest chain of definitions inside references that extents and drawing follow, as
  // the suite's own drawing reader bounds it.
  static constexpr int kCadhostMaxNesting = 32;
  // What a definition's entities take up in its own coordinates, nested references by the
  // boxes of their definitions (their attributes left out, as for a reference's best fit).
  // exact is false where a turned nested reference made the box larger than what it holds;
  // count is how many entities the definition shows with its references expanded.
  struct CadhostBox {
    AcDbExtents ext;
    bool exact = true;
    double count = 0;
  };
  // The box with at most `levels` definitions of a chain expanded, this one counting.
  // Kept until an object of a database changes (cadhostChangeCount).
  const CadhostBox& cadhostBox(int levels = kCadhostMaxNesting) const;
  // A linear part that takes the axes to axes (scales, mirrors, quarter turns): it maps a
  // box onto the box of what the box holds.
  static bool cadhostKeepsAxes(const AcGeMatrix3d& m);

 private:
  struct BoxCache;
  mutable std::shared_ptr<BoxCache> m_boxes;
  std::vector<AcDbObjectId> m_entities;
  AcDbObjectId m_layout;
  AcGePoint3d m_origin;
  std::string m_comments, m_path;
};

class CADHOST_EXPORT AcDbBlockTableRecordIterator {
 public:
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* rec, bool atBeginning, bool skipDeleted);
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& ent, AcDb::OpenMode mode, bool openErased = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 private:
  void skip(bool forward, bool skipDeleted);
  std::vector<AcDbObjectId> m_ids;
  int m_pos = 0;
};
