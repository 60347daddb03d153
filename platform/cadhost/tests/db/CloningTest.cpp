// Deep clone, wblock and insert, and undo groups.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbXrecord.h"

namespace {
// Both fractions are exact in binary, so adding whole offsets brings no rounding: kSite plus (3,
// 4, 0) is 500128.5, 4000254.25, 45.
const AcGePoint3d kSite(500125.5, 4000250.25, 45.0);

// Adds e to the given block record, or to model space when space is null, and returns the new id.
// The entity is closed here, so callers must reopen it by id instead of using the pointer they
// passed in.
template <class T>
AcDbObjectId append(AcDbDatabase& db, T* e, AcDbObjectId space = AcDbObjectId::kNull) {
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, space.isNull() ? db.modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
  // An appended entity stays open until it is closed. Without this, lineOnLayer could not open the
  // same line again for writing.
  e->close();
  btr->close();
  return id;
}

AcDbObjectId addLayer(AcDbDatabase& db, const char* name, int colour) {
  AcDbLayerTable* t = nullptr;
  EXPECT_EQ(db.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  AcCmColor c;
  c.setColorIndex(static_cast<int16_t>(colour));
  rec->setColor(c);
  AcDbObjectId id;
  // The name has to be set before this call, because the table files its records by name. The
  // record stays open after the add and needs its own close.
  EXPECT_EQ(t->add(id, rec), Acad::eOk);
  rec->close();
  t->close();
  return id;
}

// Makes a line from kSite to kSite + (dx, 2, 0) in model space, then reopens it to set the layer
// by name. The tests call addLayer with that name first, since the call expects eOk.
AcDbObjectId lineOnLayer(AcDbDatabase& db, const char* layer, double dx) {
  AcDbObjectId id = append(db, new AcDbLine(kSite, kSite + AcGeVector3d(dx, 2, 0)));
  AcDbLine* l = nullptr;
  EXPECT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(l->setLayer(layer), Acad::eOk);
  l->close();
  return id;
}

// A block "VALVE" (circle + attribute definition) and a reference to it with an attribute.
AcDbObjectId valveReference(AcDbDatabase& db, AcDbObjectId& blockId) {
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* def = new AcDbBlockTableRecord;
  def->setName("VALVE");
  // The add fills the caller's blockId, which the reference below needs and which the tests later
  // compare with the blocks of copied references.
  EXPECT_EQ(bt->add(blockId, def), Acad::eOk);
  bt->close();
  auto* rim = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.4);
  def->appendAcDbEntity(rim);
  rim->close();
  def->close();
  AcDbObjectId ref = append(db, new AcDbBlockReference(kSite, blockId));
  AcDbBlockReference* r = nullptr;
  EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
  // The attribute belongs to the reference and not to model space, so count sees one entity for
  // the whole valve.
  auto* att = new AcDbAttribute;
  att->setTag("NO");
  att->setTextString("V-3");
  r->appendAttribute(att);
  att->close();
  r->close();
  return ref;
}

// Gives -1 when model space cannot be opened, so a failed open cannot pass for an empty drawing.
int count(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  int n = ms->numEntities();
  ms->close();
  return n;
}

// The name is copied into a string before the entity closes. A failed open gives "?", which
// matches none of the layers the tests expect.
std::string layerOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "?";
  std::string l = e->layer();
  e->close();
  return l;
}
}  // namespace

// Clones a line and a block reference within one database, then follows the mapping to each copy.
// Owned objects (dictionary, Xrecord, attribute) must be new, while the block that is merely
// referred to must stay shared.
TEST(DeepClone, CopiesWhatTheObjectsOwnAndMapsInTheGivenOrder) {
  AcDbDatabase db;
  AcDbObjectId block;
  AcDbObjectId ref = valveReference(db, block);
  AcDbObjectId line = append(db, new AcDbLine(kSite, kSite + AcGeVector3d(3, 4, 0)));
  // The line owns an extension dictionary with an Xrecord.
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(l->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId xdict = l->extensionDictionary();
  l->close();
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, xdict, AcDb::kForWrite), Acad::eOk);
  auto* xr = new AcDbXrecord;
  resbuf* data = acutBuildList(1, "note", RTNONE);
  xr->setFromRbChain(*data);
  // The chain is released while the Xrecord lives on, so the record must not depend on these
  // buffers after setFromRbChain.
  acutRelRb(data);
  AcDbObjectId xrId;
  // The dictionary takes the Xrecord under the key "N" and fills xrId, which is the key looked up
  // in the mapping after the clone.
  d->setAt("N", xr, xrId);
  xr->close();
  d->close();

  // Two entities so far, the line and the reference. The clone must bring the count to 4, because
  // the copied dictionary, Xrecord and attribute are not entities of the space.
  int before = count(db);
  AcDbObjectIdArray ids;
  ids.append(line);
  ids.append(ref);
  AcDbIdMapping map;
  ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Acad::eOk);
  EXPECT_EQ(count(db), before + 2);

  // The given ids come first, in their order, as primaries; owned objects follow.
  const std::vector<AcDbIdPair>& pairs = map.pairs();
  ASSERT_GE(pairs.size(), 5u);  // line, reference, dictionary, Xrecord, attribute
  EXPECT_EQ(pairs[0].key(), line);
  EXPECT_EQ(pairs[1].key(), ref);
  EXPECT_TRUE(pairs[0].isPrimary() && pairs[1].isPrimary());
  for (size_t i = 2; i < pairs.size(); ++i) EXPECT_FALSE(pairs[i].isPrimary()) << i;
  // Source and target are the same database, so only differing ids tell a real copy from an object
  // mapped to itself.
  for (const AcDbIdPair& p : pairs) {
    EXPECT_TRUE(p.isCloned());
    EXPECT_NE(p.key(), p.value());
    EXPECT_EQ(p.value().database(), &db);
  }
  // The lookup goes by key: the pair starts with a null value, and compute fills in the id of the
  // copy.
  AcDbIdPair look(xrId, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(look));
  AcDbObjectId xrCopy = look.value();

  // The copy of the line has its own dictionary, which holds the copied Xrecord.
  ASSERT_EQ(acdbOpenObject(l, pairs[0].value(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId copyDict = l->extensionDictionary();
  EXPECT_EQ(l->endPoint(), kSite + AcGeVector3d(3, 4, 0));
  l->close();
  ASSERT_FALSE(copyDict.isNull());
  EXPECT_NE(copyDict, xdict);
  ASSERT_EQ(acdbOpenObject(d, copyDict, AcDb::kForRead), Acad::eOk);
  AcDbObjectId inCopy;
  EXPECT_EQ(d->getAt("N", inCopy), Acad::eOk);
  // Ownership must point at the new line. A copy still owned by the old one would pass the checks
  // on its content alone.
  EXPECT_EQ(d->ownerId(), pairs[0].value());
  d->close();
  EXPECT_EQ(inCopy, xrCopy);

  // The copied reference names the same block and owns a new attribute.
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, pairs[1].value(), AcDb::kForRead), Acad::eOk);
  // A reference points to its block without owning it, so a clone inside one database keeps the id
  // and makes no second VALVE.
  EXPECT_EQ(r->blockTableRecord(), block);
  ASSERT_EQ(r->attributeIds().size(), 1u);
  AcDbObjectId attCopy = r->attributeIds()[0];
  r->close();
  AcDbAttribute* a = nullptr;
  ASSERT_EQ(acdbOpenObject(a, attCopy, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(a->ownerId(), pairs[1].value());
  EXPECT_STREQ(a->textStringConst(), "V-3");
  a->close();
  AcDbBlockReference* orig = nullptr;
  ASSERT_EQ(acdbOpenObject(orig, ref, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(orig->attributeIds()[0], attCopy);
  orig->close();
  AcDbObjectIdArray refs;
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, block, AcDb::kForRead), Acad::eOk);
  btr->getBlockReferenceIds(refs);
  btr->close();
  // The original and the copy: cloning must also enter the new reference in the block's own list.
  EXPECT_EQ(refs.length(), 2);
}

// Copies entities into another database that already has one of the layers. Records missing there
// must come along, and a record of the same name must be left as it is.
TEST(Wblock, CarriesRecordsAndKeepsTheDestinationsOwn) {
  AcDbDatabase src;
  addLayer(src, "ROADS", 1);
  addLayer(src, "WATER", 5);
  AcDbObjectId block;
  AcDbObjectId ref = valveReference(src, block);
  AcDbObjectId road = lineOnLayer(src, "ROADS", 10);
  AcDbObjectId water = lineOnLayer(src, "WATER", 20);

  AcDbDatabase dest;
  AcDbObjectId destWater = addLayer(dest, "WATER", 150);  // kept: the destination's record wins
  AcDbObjectIdArray ids;
  // The water line goes first although the road line was created first, so the order of the pairs
  // shows the order of this list and not that of the source drawing.
  ids.append(water);
  ids.append(road);
  ids.append(ref);
  AcDbIdMapping map;
  ASSERT_EQ(src.wblockCloneObjects(ids, dest.modelSpaceId(), map, AcDb::kDrcIgnore), Acad::eOk);
  EXPECT_EQ(count(dest), 3);
  ASSERT_GE(map.pairs().size(), 3u);
  EXPECT_EQ(map.pairs()[0].key(), water);
  EXPECT_EQ(map.pairs()[1].key(), road);
  EXPECT_EQ(map.pairs()[2].key(), ref);
  for (const AcDbIdPair& p : map.pairs()) EXPECT_EQ(p.value().database(), &dest);

  EXPECT_EQ(layerOf(map.pairs()[0].value()), "WATER");
  EXPECT_EQ(layerOf(map.pairs()[1].value()), "ROADS");
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(dest.getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  AcDbObjectId roads, waterNow;
  EXPECT_EQ(lt->getAt("ROADS", roads), Acad::eOk);
  EXPECT_EQ(lt->getAt("WATER", waterNow), Acad::eOk);
  lt->close();
  EXPECT_EQ(waterNow, destWater);
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, waterNow, AcDb::kForRead), Acad::eOk);
  // WATER has colour 5 in the source, so 150 shows that kDrcIgnore left the destination's record
  // alone. ROADS was missing there and arrives with its source colour, 1.
  EXPECT_EQ(rec->color().colorIndex(), 150);
  rec->close();
  ASSERT_EQ(acdbOpenObject(rec, roads, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(rec->color().colorIndex(), 1);
  rec->close();

  // The block came along with its entity; the copied reference uses dest's block.
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, map.pairs()[2].value(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId destBlock = r->blockTableRecord();
  r->close();
  EXPECT_EQ(destBlock.database(), &dest);
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, destBlock, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(btr->name(), "VALVE");
  ASSERT_EQ(btr->numEntities(), 1);
  // Checks the block's contents too: the circle must live in dest and be owned by the copied
  // block, not by the source's VALVE.
  AcDbObjectId rim = btr->entityIds()[0];
  btr->close();
  EXPECT_EQ(rim.database(), &dest);
  AcDbCircle* c = nullptr;
  ASSERT_EQ(acdbOpenObject(c, rim, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(c->ownerId(), destBlock);
  c->close();
}

TEST(Wblock, NewDrawingsFromEntitiesAndBlocks) {
  AcDbDatabase src;
  addLayer(src, "ROADS", 1);
  AcDbObjectId block;
  valveReference(src, block);
  AcDbObjectId road = lineOnLayer(src, "ROADS", 10);
  AcDbObjectIdArray ids;
  ids.append(road);
  AcDbDatabase* out = nullptr;
  // This form takes a list of entities and a base point, which becomes the insertion base of the
  // new drawing. The caller owns the database handed out and deletes it before out is used again.
  ASSERT_EQ(src.wblock(out, ids, kSite), Acad::eOk);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(count(*out), 1);
  EXPECT_EQ(out->insbase(), kSite);
  delete out;

  ASSERT_EQ(src.wblock(out, block), Acad::eOk);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(count(*out), 1);  // the block's circle is the new drawing's model space
  delete out;
}

// Covers both forms of insert: one makes a named block from a drawing, the other puts the
// drawing's entities into model space through a matrix.
TEST(Insert, DrawingsAsBlocksAndTransformedIntoModelSpace) {
  AcDbDatabase part;
  addLayer(part, "KERB", 2);
  lineOnLayer(part, "KERB", 5);
  // Must be set before the insert, which takes it over as the origin of the new block.
  part.setInsbase(kSite);

  AcDbDatabase db;
  addLayer(db, "KERB", 6);
  AcDbObjectId blockId;
  ASSERT_EQ(db.insert(blockId, "KERBPART", &part), Acad::eOk);
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, blockId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(btr->origin(), kSite);
  ASSERT_EQ(btr->numEntities(), 1);
  AcDbObjectId copy = btr->entityIds()[0];
  btr->close();
  EXPECT_EQ(layerOf(copy), "KERB");
  AcDbObjectId again;
  // A name already in the block table is refused, not overwritten, and a drawing cannot be
  // inserted into itself.
  EXPECT_EQ(db.insert(again, "KERBPART", &part), Acad::eDuplicateRecordName);
  EXPECT_EQ(db.insert(again, "SELF", &db), Acad::eSelfReference);

  ASSERT_EQ(db.insert(AcGeMatrix3d::translation(AcGeVector3d(100, -50, 0)), &part), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // Just the line from the matrix form: the insert as a block made a definition and put nothing
  // into model space.
  ASSERT_EQ(ms->numEntities(), 1);
  AcDbObjectId moved = ms->entityIds()[0];
  ms->close();
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, moved, AcDb::kForRead), Acad::eOk);
  // The line started at kSite, so it now starts at 500225.5, 4000200.25, 45. The matrix alone
  // moves it; part's insertion base is not subtracted.
  EXPECT_EQ(l->startPoint(), kSite + AcGeVector3d(100, -50, 0));
  l->close();
}

TEST(UndoGroup, TakesBackChangesCreationsAndErasuresInOrder) {
  AcDbDatabase db;
  AcDbObjectId kept = append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));
  // The line was appended outside any group, so there is nothing to take back.
  EXPECT_FALSE(db.undoGroup());

  db.beginUndoGroup();
  AcDbObjectId added = append(db, new AcDbLine(kSite, kSite + AcGeVector3d(0, 1, 0)));
  db.endUndoGroup();
  // The second group mixes a changed end point, an erasure and a new layer. It erases the line the
  // first group created, so the groups can only be undone last to first.
  db.beginUndoGroup();
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, kept, AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(kSite + AcGeVector3d(9, 9, 0));
  l->close();
  ASSERT_EQ(acdbOpenObject(l, added, AcDb::kForWrite), Acad::eOk);
  l->erase();
  l->close();
  addLayer(db, "TEMP", 3);
  db.endUndoGroup();
  EXPECT_EQ(db.undoGroupCount(), 2);
  EXPECT_EQ(count(db), 1);

  // The last group first: the erasure, the change and the layer go back.
  ASSERT_TRUE(db.undoGroup());
  // The erased line is back beside the kept one, since its creation belongs to the earlier group.
  EXPECT_EQ(count(db), 2);
  ASSERT_EQ(acdbOpenObject(l, kept, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->endPoint(), kSite + AcGeVector3d(1, 0, 0));
  l->close();
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db.getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(lt->has("TEMP"));
  lt->close();
  // Then the creation.
  ASSERT_TRUE(db.undoGroup());
  EXPECT_EQ(count(db), 1);
  // Both groups are used up. The kept line was never part of one and stays.
  EXPECT_FALSE(db.undoGroup());
}
