#pragma once
// The draw order of one space, kept in the extension dictionary of its block table
// record under "ACAD_SORTENTS". Each entity draws by its sort handle (its own handle
// unless the table says otherwise), lowest first; moving entities hands the sort
// handles of the space round again, so new entities still draw on top.
#include <map>
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObject.h"

class AcDbBlockTableRecord;

class CADHOST_EXPORT AcDbSortentsTable : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSortentsTable)
 public:
  AcDbObjectId blockId() const { return m_block; }
  Acad::ErrorStatus setBlockId(AcDbObjectId id);
  // Entities of the space (not erased) in the order they draw.
  Acad::ErrorStatus getFullDrawOrder(AcDbObjectIdArray& ids, uint8_t honorSortentsMask = 0) const;
  // Puts the entities of the space in the given order, keeping the sort handles the
  // space has; entities not listed keep their places among themselves below them.
  Acad::ErrorStatus setRelativeDrawOrder(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus moveToTop(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus moveToBottom(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus moveAbove(const AcDbObjectIdArray& ids, AcDbObjectId target);
  Acad::ErrorStatus moveBelow(const AcDbObjectIdArray& ids, AcDbObjectId target);
  Acad::ErrorStatus swapOrder(AcDbObjectId a, AcDbObjectId b);
  Acad::ErrorStatus getSortHandle(AcDbObjectId id, AcDbHandle& h) const;
  Acad::ErrorStatus firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second, bool& result) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // Reorders the space: the entities of ids are taken out and put at position at of the rest.
  Acad::ErrorStatus place(const AcDbObjectIdArray& ids, int where, AcDbObjectId target);
  std::vector<AcDbObjectId> spaceEntities() const;
  AcDbHandle sortHandle(AcDbObjectId id) const;
  AcDbObjectId m_block;
  // Entity -> sort handle, for those whose sort handle is not their own.
  std::map<AcDbObjectId, AcDbHandle> m_sort;
};

// The entities of a space in draw order (its sort table's, or the record's own order).
CADHOST_EXPORT std::vector<AcDbObjectId> cadhostDrawOrder(const AcDbBlockTableRecord* space);
