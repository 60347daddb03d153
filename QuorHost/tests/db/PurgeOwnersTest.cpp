/*
 * Checks what keeps a block or a layer in use, judged by which ids AcDbDatabase::purge leaves in
 * an array. NewBlock, NewLayer and AppendTo close whatever they open, so the ids can go straight
 * on to the next helper or to Purgeable. An entity's layer and an inserted block count as used, a
 * block's own contents do not.
 */
#include <gtest/gtest.h>

#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

AcDbObjectId NewBlock(AcDbDatabase& db, const char* name) {
  AcDbBlockTable* t = nullptr;
  EXPECT_EQ(db.getBlockTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(t->add(id, rec), Acad::eOk);
  rec->close();
  t->close();
  return id;
}

AcDbObjectId NewLayer(AcDbDatabase& db, const char* name) {
  AcDbLayerTable* t = nullptr;
  EXPECT_EQ(db.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(t->add(id, rec), Acad::eOk);
  rec->close();
  t->close();
  return id;
}

// The entity is closed on return, so set its properties before the call. A failed ASSERT leaves
// only this helper, and the test goes on.
void AppendTo(AcDbObjectId owner, AcDbEntity* e) {
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, owner, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->appendAcDbEntity(e), Acad::eOk);
  e->close();
  rec->close();
}

// purge erases nothing: it takes ids still in use out of the array. One id goes in, so length 1
// means free and 0 means used.
bool Purgeable(AcDbDatabase& db, AcDbObjectId id) {
  AcDbObjectIdArray ids;
  ids.append(id);
  EXPECT_EQ(db.purge(ids), Acad::eOk);
  return ids.length() == 1;
}

// The entities a block holds name it as their owner: that is no use of the block. Once
// the block is erased, what its entities use is free too.
TEST(PurgeOwners, ABlocksOwnEntitiesDoNotKeepIt) {
  AcDbDatabase db(true, true);
  const AcDbObjectId layer = NewLayer(db, "OnlyInBlock");
  const AcDbObjectId block = NewBlock(db, "Unused");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  line->setLayer(layer);
  AppendTo(block, line);
  EXPECT_TRUE(Purgeable(db, block));
  // The line still holds the layer, although its own block could be purged.
  EXPECT_FALSE(Purgeable(db, layer));

  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, block, AcDb::kForWrite), Acad::eOk);
  // Only the block is erased here; the line inside is never touched directly.
  ASSERT_EQ(rec->erase(), Acad::eOk);
  rec->close();
  EXPECT_TRUE(Purgeable(db, layer));

  // A block that is inserted stays in use.
  const AcDbObjectId used = NewBlock(db, "Used");
  AppendTo(used, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
  AppendTo(db.modelSpaceId(), new AcDbBlockReference(AcGePoint3d(512345, 4012345, 0), used));
  EXPECT_FALSE(Purgeable(db, used));
}

}  // namespace
