/*
 * Gathers the ids of the entities in one named block of a drawing and reports the block's origin.
 */
#include <memory>

#include "QuorCADStd/CAcJImage.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbSymbolTable.h"
#include "platform/UiHooks.h"

CAcJImage::~CAcJImage() = default;

int CAcJImage::getBlockIdArray(AcArray<AcDbObjectId>& ids, AcGePoint3d& base, std::string block, AcDbDatabase* db) {
  if (!db) return 0;
  // An empty name selects model space.
  if (block.empty()) block = "*Model_Space";
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) {
    plat::Ui().MessageBox("BlockTable wrong!", "", plat::MB_OK);
    return 0;
  }
  AcDbBlockTableRecord* rec = nullptr;
  const Acad::ErrorStatus es = table->getAt(block.c_str(), rec, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk || !rec) return 0;
  base = rec->origin();
  // Ids are added to whatever the caller's array already holds, so success is judged by growth: an
  // array of 3 that stays at 3 returns 0, although base has been set by then.
  const int before = ids.length();
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (rec->newIterator(raw, true, true) == Acad::eOk && raw) {
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      ids.append(e->objectId());
      e->close();
    }
  }
  rec->close();
  return ids.length() > before ? 1 : 0;
}
