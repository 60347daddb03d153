// Deep clone, wblock and insert, and undo groups.
#include <gtest/gtest.h>
#include "QuorTestUtil.h"
#include <memory>
#include <string>
#include <vector>
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbRasterImage.h"
#include "cadhost/AcDbSortentsTable.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbXrecord.h"

namespace {
// The fractions .5 and .25 are exact in binary, so points built from this site by adding whole
// numbers can be compared with EXPECT_EQ, without a tolerance.
const AcGePoint3d kCloneSite(500125.5, 4000250.25, 45.0);

// Hands the entity to the database and closes it, so a caller goes on with the returned id and
// reopens it when needed. A null space, the default, means model space; paper space has to be
// named.
template <class T>
AcDbObjectId append(AcDbDatabase& db, T* e, AcDbObjectId space = AcDbObjectId::kNull) {
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, space.isNull() ? db.modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  btr->close();
  return id;
}

// The layer is closed on return and its id is handed back for callers that need to compare or set
// it. The colour is narrowed to int16_t, which holds the values used here, up to 150.
AcDbObjectId addLayer(AcDbDatabase& db, const char* name, int colour) {
  AcDbLayerTable* t = nullptr;
  EXPECT_EQ(db.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  AcCmColor c;
  c.setColorIndex(static_cast<int16_t>(colour));
  rec->setColor(c);
  AcDbObjectId id;
  EXPECT_EQ(t->add(id, rec), Acad::eOk);
  rec->close();
  t->close();
  return id;
}

// The line is appended first and reopened, so the layer is set by name on an entity that already
// has a database. The layer must exist by then: each caller adds it with addLayer() beforehand.
AcDbObjectId lineOnLayer(AcDbDatabase& db, const char* layer, double dx) {
  AcDbObjectId id = append(db, new AcDbLine(kCloneSite, kCloneSite + AcGeVector3d(dx, 2, 0)));
  AcDbLine* l = nullptr;
  EXPECT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(l->setLayer(layer), Acad::eOk);
  l->close();
  return id;
}

// A block "VALVE" (circle + attribute definition) and a reference to it with an attribute.
AcDbObjectId valveReference(AcDbDatabase& db, AcDbObjectId& blockId) {
  // Two ids come out: the block's through the parameter, the reference's as the result. The order
  // matters, as the block needs an id before a reference can name it, and the reference is in the
  // database before it takes its attribute.
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* def = new AcDbBlockTableRecord;
  def->setName("VALVE");
  EXPECT_EQ(bt->add(blockId, def), Acad::eOk);
  bt->close();
  // The block's single entity. The wblock tests count on that when they expect one entity in the
  // copied block and one in the drawing made from it.
  auto* rim = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.4);
  def->appendAcDbEntity(rim);
  rim->close();
  def->close();
  AcDbObjectId ref = append(db, new AcDbBlockReference(kCloneSite, blockId));
  AcDbBlockReference* r = nullptr;
  EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
  auto* att = new AcDbAttribute;
  att->setTag("NO");
  att->setTextString("V-3");
  att->setPosition(kCloneSite + AcGeVector3d(0.5, 0, 0));
  r->appendAttribute(att);
  att->close();
  r->close();
  return ref;
}

// Counts what the block lists itself: a reference counts as one, its attributes not at all. The
// result is -1 when model space cannot be opened.
int count(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  int n = ms->numEntities();
  ms->close();
  return n;
}

// A "?" marks an object that could not be opened, so a comparison with a layer name fails instead
// of the test crashing.
std::string layerOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "?";
  std::string l = e->layer();
  e->close();
  return l;
}
}  // namespace

// Clones a line and a block reference inside one drawing and follows what each owns: dictionary
// and Xrecord for the line, attribute for the reference. The ids are given as line, then
// reference, the reverse of their creation, so the check on the pairs tells given order from
// drawing order.
TEST(DeepClone, CopiesWhatTheObjectsOwnAndMapsInTheGivenOrder) {
  AcDbDatabase db;
  AcDbObjectId block;
  AcDbObjectId ref = valveReference(db, block);
  AcDbObjectId line = append(db, new AcDbLine(kCloneSite, kCloneSite + AcGeVector3d(3, 4, 0)));
  // The line owns an extension dictionary with an Xrecord.
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(l->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId xdict = l->extensionDictionary();
  l->close();
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, xdict, AcDb::kForWrite), Acad::eOk);
  auto* xr = new AcDbXrecord;
  // acutBuildList allocates the chain and the caller has to release it, which is done once the
  // Xrecord has taken its values.
  resbuf* data = acutBuildList(1, "note", RTNONE);
  xr->setFromRbChain(*data);
  acutRelRb(data);
  AcDbObjectId xrId;
  d->setAt("N", xr, xrId);
  xr->close();
  d->close();

  int before = count(db);
  AcDbObjectIdArray ids;
  ids.append(line);
  ids.append(ref);
  AcDbIdMapping map;
  // Model space must be closed here, since the clones are appended to it; count() closes it again
  // before returning.
  ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Acad::eOk);
  EXPECT_EQ(count(db), before + 2);

  // The given ids come first, in their order, as primaries; owned objects follow.
  const std::vector<AcDbIdPair>& pairs = map.pairs();
  ASSERT_GE(pairs.size(), 5u);  // line, reference, dictionary, Xrecord, attribute
  EXPECT_EQ(pairs[0].key(), line);
  EXPECT_EQ(pairs[1].key(), ref);
  EXPECT_TRUE(pairs[0].isPrimary() && pairs[1].isPrimary());
  for (size_t i = 2; i < pairs.size(); ++i) EXPECT_FALSE(pairs[i].isPrimary()) << i;
  for (const AcDbIdPair& p : pairs) {
    EXPECT_TRUE(p.isCloned());
    EXPECT_NE(p.key(), p.value());
    EXPECT_EQ(p.value().database(), &db);
  }
  // A pair used as a question: it carries the key, and compute() fills in the value, the id of the
  // Xrecord's copy.
  AcDbIdPair look(xrId, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(look));
  AcDbObjectId xrCopy = look.value();

  // The copy of the line has its own dictionary, which holds the copied Xrecord.
  ASSERT_EQ(acdbOpenObject(l, pairs[0].value(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId copyDict = l->extensionDictionary();
  EXPECT_EQ(l->endPoint(), kCloneSite + AcGeVector3d(3, 4, 0));
  l->close();
  ASSERT_FALSE(copyDict.isNull());
  EXPECT_NE(copyDict, xdict);
  ASSERT_EQ(acdbOpenObject(d, copyDict, AcDb::kForRead), Acad::eOk);
  AcDbObjectId inCopy;
  EXPECT_EQ(d->getAt("N", inCopy), Acad::eOk);
  // The copied dictionary must name the copied line as its owner; pointing back at the original
  // would leave two lines sharing one dictionary.
  EXPECT_EQ(d->ownerId(), pairs[0].value());
  d->close();
  EXPECT_EQ(inCopy, xrCopy);

  // The copied reference names the same block and owns a new attribute.
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, pairs[1].value(), AcDb::kForRead), Acad::eOk);
  // A reference points at its block without owning it, so the clone adds a second reference and no
  // second block.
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
  // The original still has its own attribute, so the clone made a new one and did not take the old
  // one over.
  EXPECT_NE(orig->attributeIds()[0], attCopy);
  orig->close();
  AcDbObjectIdArray refs;
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, block, AcDb::kForRead), Acad::eOk);
  btr->getBlockReferenceIds(refs);
  btr->close();
  // The block lists the original and the clone, so cloning also keeps up the way back from a block
  // to its references.
  EXPECT_EQ(refs.length(), 2);
}

// Clones from one drawing to another, where layers and blocks are matched by name. ROADS is new to
// the destination and comes along; WATER is there already, with colour 150 against the source's 5,
// and stays as it is.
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
  // The reverse of the order in which the entities were made, so the checks on the first three
  // pairs show that the order of the request is the one kept.
  AcDbObjectIdArray ids;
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
  // Holds for whatever the map lists, the entities and the records that came with them: a value
  // left in the source would tie the new entities to another drawing.
  for (const AcDbIdPair& p : map.pairs()) EXPECT_EQ(p.value().database(), &dest);

  EXPECT_EQ(layerOf(map.pairs()[0].value()), "WATER");
  EXPECT_EQ(layerOf(map.pairs()[1].value()), "ROADS");
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(dest.getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  AcDbObjectId roads, waterNow;
  EXPECT_EQ(lt->getAt("ROADS", roads), Acad::eOk);
  EXPECT_EQ(lt->getAt("WATER", waterNow), Acad::eOk);
  lt->close();
  // The same id as before the clone, so the record was neither replaced nor added a second time.
  EXPECT_EQ(waterNow, destWater);
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, waterNow, AcDb::kForRead), Acad::eOk);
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
  // Unlike a clone inside one drawing, the block here had to be copied, since a reference cannot
  // rely on a block of another database.
  EXPECT_EQ(destBlock.database(), &dest);
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, destBlock, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(btr->name(), "VALVE");
  ASSERT_EQ(btr->numEntities(), 1);
  AcDbObjectId rim = btr->entityIds()[0];
  btr->close();
  EXPECT_EQ(rim.database(), &dest);
  AcDbCircle* c = nullptr;
  ASSERT_EQ(acdbOpenObject(c, rim, AcDb::kForRead), Acad::eOk);
  // Ownership has to be redirected as well: the rim's owner is the copied block, not the source's.
  EXPECT_EQ(c->ownerId(), destBlock);
  c->close();
}

// Two forms of wblock: a list of entities with a base point, which becomes the new drawing's
// insertion base, and a block whose contents become model space. Both hand out a new database that
// the caller has to delete.
TEST(Wblock, NewDrawingsFromEntitiesAndBlocks) {
  AcDbDatabase src;
  addLayer(src, "ROADS", 1);
  AcDbObjectId block;
  valveReference(src, block);
  AcDbObjectId road = lineOnLayer(src, "ROADS", 10);
  AcDbObjectIdArray ids;
  ids.append(road);
  AcDbDatabase* out = nullptr;
  ASSERT_EQ(src.wblock(out, ids, kCloneSite), Acad::eOk);
  ASSERT_NE(out, nullptr);
  // The source also has a valve reference in model space; it was not in the list, so the line is
  // alone.
  EXPECT_EQ(count(*out), 1);
  EXPECT_EQ(out->insbase(), kCloneSite);
  delete out;

  ASSERT_EQ(src.wblock(out, block), Acad::eOk);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(count(*out), 1);  // the block's circle is the new drawing's model space
  delete out;
}

namespace {
// The object under a path of keys from the named-object dictionary; null when missing.
AcDbObjectId named(AcDbDatabase& db, std::initializer_list<const char*> keys) {
  // Goes down one dictionary per key and closes each before opening the next. An empty list of
  // keys gives the root dictionary itself, and a key leading to something that cannot be opened as
  // a dictionary gives null.
  AcDbObjectId at = db.namedObjectsDictionaryId();
  for (const char* k : keys) {
    AcDbDictionary* d = nullptr;
    if (acdbOpenObject(d, at, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId next;
    d->getAt(k, next);
    d->close();
    // The status of getAt() is not looked at; a missing key is known by next still being null.
    if (next.isNull()) return next;
    at = next;
  }
  return at;
}

// Gives an empty list when the group cannot be opened, a null id included, so callers can check
// the size without checking the id first.
std::vector<AcDbObjectId> groupMembers(AcDbObjectId group) {
  AcDbGroup* g = nullptr;
  std::vector<AcDbObjectId> out;
  if (acdbOpenObject(g, group, AcDb::kForRead) != Acad::eOk) return out;
  AcDbObjectIdArray ids;
  g->allEntityIds(ids);
  g->close();
  out.assign(ids.begin(), ids.end());
  return out;
}

// Returns the group still open for write, so the caller has to close it. It goes into the
// dictionary before it takes members, so it already has an id when they are appended.
AcDbGroup* newGroup(AcDbDatabase& db, const char* key, std::initializer_list<AcDbObjectId> members) {
  AcDbDictionary* groups = nullptr;
  EXPECT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup("pipes of stage 2");
  AcDbObjectId id;
  EXPECT_EQ(groups->setAt(key, g, id), Acad::eOk);
  groups->close();
  for (AcDbObjectId m : members) EXPECT_EQ(g->append(m), Acad::eOk);
  return g;
}
}  // namespace

// Builds a drawing with something in each place a whole copy has to reach, then checks the copy
// piece by piece. Most of it turns on ids inside the data (group members, image definitions,
// Xrecord entries, draw order), which must lead to objects of the copy and not back to the source.
// At the end the copy goes through a file, and the source is compared with its state before.
TEST(Wblock, TheWholeDrawingKeepsItsNamedObjectsAndBothSpaces) {
  AcDbDatabase src;
  AcDbObjectId roads = addLayer(src, "ROADS", 1);
  addLayer(src, "UNUSED", 4);
  // The standard records as this drawing has them.
  AcDbLayerTable* slt = nullptr;
  ASSERT_EQ(src.getLayerTable(slt, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* zero = nullptr;
  ASSERT_EQ(slt->getAt("0", zero, AcDb::kForWrite), Acad::eOk);
  slt->close();
  AcCmColor green;
  // Layer 0 and the Standard text style exist in any new drawing, so they are given unusual values
  // here. A copy that kept its own fresh records would show another colour and text size.
  green.setColorIndex(3);
  zero->setColor(green);
  zero->close();
  AcDbTextStyleTableRecord* standard = nullptr;
  ASSERT_EQ(acdbOpenObject(standard, src.textstyle(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(standard->setTextSize(2.5), Acad::eOk);
  standard->close();
  ASSERT_EQ(src.setClayer(roads), Acad::eOk);
  AcDbObjectId a = lineOnLayer(src, "ROADS", 10);
  AcDbObjectId b = lineOnLayer(src, "ROADS", 20);
  AcDbObjectId loose = append(src, new AcDbCircle(kCloneSite, AcGeVector3d::kZAxis, 3));
  // The one entity in paper space; it is left out of the model space count and checked by itself.
  AcDbObjectId paper = append(src, new AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(200, 10, 0)), src.paperSpaceId());
  newGroup(src, "PIPES", {a, b})->close();
  newGroup(src, "*", {loose})->close();

  // An image over its definition in the image dictionary.
  AcDbObjectId imageDict;
  ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(&src, imageDict), Acad::eOk);
  auto* def = new AcDbRasterImageDef;
  ASSERT_EQ(def->setSourceFileName("scans/ortho-2.png"), Acad::eOk);
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, imageDict, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId defId;
  // The definition needs an id before an image can name it, so it is put in the dictionary first.
  ASSERT_EQ(d->setAt("ORTHO", def, defId), Acad::eOk);
  def->close();
  d->close();
  auto* image = new AcDbRasterImage;
  ASSERT_EQ(image->setImageDefId(defId), Acad::eOk);
  ASSERT_EQ(image->setOrientation(kCloneSite, AcGeVector3d(40, 0, 0), AcGeVector3d(0, 10, 0)), Acad::eOk);
  // The image is appended after the two lines and the circle, so without a sort table it would be
  // drawn last.
  AcDbObjectId imageId = append(src, image);

  // A plug-in's own dictionary with a record naming an entity.
  ASSERT_EQ(src.getNamedObjectsDictionary(d, AcDb::kForWrite), Acad::eOk);
  auto* mine = new AcDbDictionary;
  AcDbObjectId mineId;
  ASSERT_EQ(d->setAt("QUOR_STAGES", mine, mineId), Acad::eOk);
  d->close();
  auto* xr = new AcDbXrecord;
  ads_name en;
  // The circle's id is turned into an entity name, the form in which the chain carries a reference
  // to an object; group code 340 marks it as one.
  acdbGetAdsName(en, loose);
  resbuf* data = acutBuildList(1, "stage 2", 40, 12.5, 340, en, RTNONE);
  ASSERT_EQ(xr->setFromRbChain(*data), Acad::eOk);
  acutRelRb(data);
  AcDbObjectId xrId;
  ASSERT_EQ(mine->setAt("S2", xr, xrId), Acad::eOk);
  xr->close();
  mine->close();

  // The image drawn first, below the lines.
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, src.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  // The sort table lives in model space's extension dictionary, which has to be created before the
  // table can be stored in it.
  ASSERT_EQ(ms->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId msDict = ms->extensionDictionary();
  ms->close();
  ASSERT_EQ(acdbOpenObject(d, msDict, AcDb::kForWrite), Acad::eOk);
  auto* sort = new AcDbSortentsTable;
  AcDbObjectId sortId;
  ASSERT_EQ(d->setAt("ACAD_SORTENTS", sort, sortId), Acad::eOk);
  d->close();
  ASSERT_EQ(sort->setBlockId(src.modelSpaceId()), Acad::eOk);
  AcDbObjectIdArray bottom;
  bottom.append(imageId);
  // Moves the image below the others in draw order, against the order of the entities in the
  // block. The copy can repeat this only if the table comes along and its ids are changed to those
  // of the copies.
  ASSERT_EQ(sort->moveToBottom(bottom), Acad::eOk);
  sort->close();

  AcDbDatabase* outRaw = nullptr;
  ASSERT_EQ(src.wblock(outRaw), Acad::eOk);
  // The new database belongs to the caller; from here it is freed even when an ASSERT leaves the
  // test early.
  std::unique_ptr<AcDbDatabase> out(outRaw);
  // The test used on most ids below: the object is there and belongs to the new drawing.
  auto isCopy = [&](AcDbObjectId id) { return id.isResident() && id.database() == out.get(); };

  // Two lines, the circle and the image.
  EXPECT_EQ(count(*out), 4);
  AcDbBlockTableRecord* ps = nullptr;
  ASSERT_EQ(acdbOpenObject(ps, out->paperSpaceId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(ps->numEntities(), 1) << "paper space comes along";
  AcDbObjectId paperCopy = ps->entityIds()[0];
  ps->close();
  EXPECT_TRUE(isCopy(paperCopy));
  EXPECT_NE(paperCopy, paper);
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(out->getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(lt->has("UNUSED"));
  lt->close();
  AcDbLayerTableRecord* cl = nullptr;
  ASSERT_EQ(acdbOpenObject(cl, out->clayer(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(cl->name(), "ROADS");
  cl->close();
  ASSERT_EQ(out->getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(lt->getAt("0", cl, AcDb::kForRead), Acad::eOk);
  lt->close();
  EXPECT_EQ(cl->color().colorIndex(), 3) << "layer 0 as the drawing had it";
  EXPECT_EQ(cl->name(), "0");
  // A record taken over from the source must sit in the copy's own table and use the copy's
  // linetype, or it would still lean on the source drawing.
  EXPECT_EQ(cl->ownerId(), out->layerTableId());
  EXPECT_TRUE(isCopy(cl->linetypeObjectId()));
  cl->close();
  AcDbTextStyleTableRecord* ts = nullptr;
  ASSERT_EQ(acdbOpenObject(ts, out->textstyle(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ts->textSize(), 2.5);
  EXPECT_EQ(ts->name(), "Standard");
  ts->close();

  // The groups hold the copies, which know their group.
  AcDbObjectId pipes = named(*out, {"ACAD_GROUP", "PIPES"});
  ASSERT_TRUE(isCopy(pipes));
  std::vector<AcDbObjectId> members = groupMembers(pipes);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(layerOf(members[0]), "ROADS");
  for (AcDbObjectId m : members) {
    EXPECT_TRUE(isCopy(m));
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, m, AcDb::kForRead), Acad::eOk);
    // Membership runs both ways: the group lists the entity and the entity holds the group as a
    // reactor. Both ends have to name the copies.
    EXPECT_TRUE(e->hasPersistentReactor(pipes));
    e->close();
  }
  AcDbGroup* g = nullptr;
  ASSERT_EQ(acdbOpenObject(g, pipes, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(g->description(), "pipes of stage 2");
  EXPECT_EQ(g->name(), "PIPES");
  g->close();
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(out->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(groups->numEntries(), 2u);
  groups->close();

  // The image's definition is the copy's, in the copy's image dictionary.
  AcDbObjectId defCopy = named(*out, {"ACAD_IMAGE_DICT", "ORTHO"});
  ASSERT_TRUE(isCopy(defCopy));
  EXPECT_EQ(AcDbRasterImageDef::imageDictionary(out.get()), named(*out, {"ACAD_IMAGE_DICT"}));
  AcDbRasterImageDef* dc = nullptr;
  ASSERT_EQ(acdbOpenObject(dc, defCopy, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(dc->sourceFileName(), "scans/ortho-2.png");
  dc->close();

  // The plug-in's record, its entity name pointing at the copied circle.
  AcDbObjectId xrCopy = named(*out, {"QUOR_STAGES", "S2"});
  ASSERT_TRUE(isCopy(xrCopy));
  AcDbXrecord* x = nullptr;
  ASSERT_EQ(acdbOpenObject(x, xrCopy, AcDb::kForRead), Acad::eOk);
  resbuf* chain = nullptr;
  // Gives out a chain that the test has to release, so the Xrecord can be closed before the values
  // are read.
  ASSERT_EQ(x->rbChain(&chain), Acad::eOk);
  x->close();
  ASSERT_NE(chain, nullptr);
  EXPECT_STREQ(chain->resval.rstring, "stage 2");
  ASSERT_NE(chain->rbnext, nullptr);
  // The values stand in the order they were built: the text, the number 12.5, then the entity
  // name.
  EXPECT_EQ(chain->rbnext->resval.rreal, 12.5);
  ASSERT_NE(chain->rbnext->rbnext, nullptr);
  AcDbObjectId named1;
  // The entity name is read out of the chain, so the release has to come after this line.
  EXPECT_EQ(acdbGetObjectId(named1, chain->rbnext->rbnext->resval.rlname), Acad::eOk);
  acutRelRb(chain);
  EXPECT_TRUE(isCopy(named1));
  AcDbCircle* circ = nullptr;
  ASSERT_EQ(acdbOpenObject(circ, named1, AcDb::kForRead), Acad::eOk);
  // The centre shows that the name leads to the copy of the right circle, not merely to some
  // object of the new drawing.
  EXPECT_EQ(circ->center(), kCloneSite);
  circ->close();

  // Draw order: the image still first.
  AcDbBlockTableRecord* oms = nullptr;
  ASSERT_EQ(acdbOpenObject(oms, out->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> drawn = cadhostDrawOrder(oms);
  oms->close();
  ASSERT_EQ(drawn.size(), 4u);
  AcDbRasterImage* first = nullptr;
  ASSERT_EQ(acdbOpenObject(first, drawn[0], AcDb::kForRead), Acad::eOk);
  // The image is first although it was appended last, so the sort table works on the copy's ids.
  EXPECT_EQ(first->imageDefId(), defCopy);
  first->close();

  // The copy saves and reads back whole.
  const std::string file = quortest::FreshDir("wblockall") + "/copy.dxf";
  ASSERT_EQ(out->saveAs(file.c_str()), Acad::eOk) << out->lastFileError();
  // Starts without tables, so what is found after the read can have come only from the file.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(file.c_str()), Acad::eOk) << back.lastFileError();
  EXPECT_EQ(groupMembers(named(back, {"ACAD_GROUP", "PIPES"})).size(), 2u);
  EXPECT_FALSE(named(back, {"ACAD_IMAGE_DICT", "ORTHO"}).isNull());
  EXPECT_FALSE(named(back, {"QUOR_STAGES", "S2"}).isNull());

  // The source is untouched.
  EXPECT_EQ(groupMembers(named(src, {"ACAD_GROUP", "PIPES"})), (std::vector<AcDbObjectId>{a, b}));
  EXPECT_EQ(named(src, {"ACAD_IMAGE_DICT", "ORTHO"}), defId);
}

// Two forms of insert: under a name the drawing becomes a block, with a matrix its entities go
// straight into model space. The part has its insertion base at the site, and the block takes that
// point as its origin.
TEST(Insert, DrawingsAsBlocksAndTransformedIntoModelSpace) {
  AcDbDatabase part;
  addLayer(part, "KERB", 2);
  lineOnLayer(part, "KERB", 5);
  part.setInsbase(kCloneSite);

  AcDbDatabase db;
  addLayer(db, "KERB", 6);
  AcDbObjectId blockId;
  ASSERT_EQ(db.insert(blockId, "KERBPART", &part), Acad::eOk);
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, blockId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(btr->origin(), kCloneSite);
  ASSERT_EQ(btr->numEntities(), 1);
  AcDbObjectId copy = btr->entityIds()[0];
  btr->close();
  EXPECT_EQ(layerOf(copy), "KERB");
  AcDbObjectId again;
  // The name was taken by the insert above, so the second one is refused, as is a drawing inserted
  // into itself.
  EXPECT_EQ(db.insert(again, "KERBPART", &part), Acad::eDuplicateRecordName);
  EXPECT_EQ(db.insert(again, "SELF", &db), Acad::eSelfReference);

  ASSERT_EQ(db.insert(AcGeMatrix3d::translation(AcGeVector3d(100, -50, 0)), &part), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // Just the line from the matrix form: making a block does not place a reference to it in model
  // space.
  ASSERT_EQ(ms->numEntities(), 1);
  AcDbObjectId moved = ms->entityIds()[0];
  ms->close();
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, moved, AcDb::kForRead), Acad::eOk);
  // The matrix alone moves the line, without regard to the insertion base: x goes from 500125.5 to
  // 500225.5 and y from 4000250.25 to 4000200.25.
  EXPECT_EQ(l->startPoint(), kCloneSite + AcGeVector3d(100, -50, 0));
  l->close();
}

namespace {
// An image over a definition of that file under the key in the image dictionary.
AcDbObjectId placeImage(AcDbDatabase& db, const char* key, const char* file) {
  // Called for each image, so on the second call for a drawing it has to give back the dictionary
  // that is already there.
  AcDbObjectId dict;
  EXPECT_EQ(AcDbRasterImageDef::createImageDictionary(&db, dict), Acad::eOk);
  AcDbDictionary* d = nullptr;
  EXPECT_EQ(acdbOpenObject(d, dict, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId defId;
  // A definition already under the key is used as it is, and the file name is then ignored.
  if (d->getAt(key, defId) != Acad::eOk) {
    auto* def = new AcDbRasterImageDef;
    def->setSourceFileName(file);
    EXPECT_EQ(d->setAt(key, def, defId), Acad::eOk);
    def->close();
  }
  d->close();
  auto* image = new AcDbRasterImage;
  EXPECT_EQ(image->setImageDefId(defId), Acad::eOk);
  EXPECT_EQ(image->setOrientation(kCloneSite, AcGeVector3d(40, 0, 0), AcGeVector3d(0, 10, 0)), Acad::eOk);
  return append(db, image);
}

// Follows an image to its definition and gives the file name, or a marker text that says which
// step failed, so a failing comparison shows where the chain broke.
std::string sourceOf(AcDbObjectId imageId) {
  AcDbRasterImage* img = nullptr;
  if (acdbOpenObject(img, imageId, AcDb::kForRead) != Acad::eOk) return "?";
  AcDbObjectId def = img->imageDefId();
  img->close();
  AcDbRasterImageDef* d = nullptr;
  if (acdbOpenObject(d, def, AcDb::kForRead) != Acad::eOk) return "no definition";
  std::string s = d->sourceFileName();
  const bool here = def.database() == img->database();
  d->close();
  return here ? s : "definition of another drawing";
}
}  // namespace

// The part is inserted twice into a drawing that already has a definition under PLAN. Images are
// copied each time, while definitions are matched by key: ORTHO comes along once, and PLAN stays
// the drawing's own with its other file name.
TEST(Insert, ImagesBringTheirDefinitionsAndReuseTheDrawingsOwn) {
  AcDbDatabase part;
  placeImage(part, "ORTHO", "scans/ortho-7.png");
  placeImage(part, "PLAN", "scans/plan-7.png");

  AcDbDatabase db;
  placeImage(db, "PLAN", "plans/plan-here.png");  // kept: the drawing's own wins
  ASSERT_EQ(db.insert(AcGeMatrix3d::translation(AcGeVector3d(0, 100, 0)), &part), Acad::eOk);
  ASSERT_EQ(db.insert(AcGeMatrix3d::translation(AcGeVector3d(0, 200, 0)), &part), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
  // One image of its own and two from each insert: 1 + 2 * 2 = 5. Index 0 is the drawing's own, 1
  // and 2 come from the first insert, 3 and 4 from the second.
  ASSERT_EQ(ids.size(), 5u);
  EXPECT_EQ(sourceOf(ids[1]), "scans/ortho-7.png");
  EXPECT_EQ(sourceOf(ids[2]), "plans/plan-here.png");
  EXPECT_EQ(sourceOf(ids[3]), "scans/ortho-7.png");
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, AcDbRasterImageDef::imageDictionary(&db), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(d->numEntries(), 2u) << "one definition per key, however often inserted";
  d->close();

  // As a block: the definitions come along the same way.
  AcDbDatabase other;
  AcDbObjectId block;
  ASSERT_EQ(other.insert(block, "PART", &part), Acad::eOk);
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, block, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(btr->numEntities(), 2);
  AcDbObjectId first = btr->entityIds()[0];
  btr->close();
  EXPECT_EQ(sourceOf(first), "scans/ortho-7.png");
}

// Two groups are recorded: the first holds a creation, the second a change, an erasure and a new
// layer. Each undoGroup() takes back one whole group, the latest first.
TEST(UndoGroup, TakesBackChangesCreationsAndErasuresInOrder) {
  AcDbDatabase db;
  AcDbObjectId kept = append(db, new AcDbLine(kCloneSite, kCloneSite + AcGeVector3d(1, 0, 0)));
  // The line was added outside any group, so there is nothing to take back yet.
  EXPECT_FALSE(db.undoGroup());

  db.beginUndoGroup();
  AcDbObjectId added = append(db, new AcDbLine(kCloneSite, kCloneSite + AcGeVector3d(0, 1, 0)));
  db.endUndoGroup();
  db.beginUndoGroup();
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, kept, AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(kCloneSite + AcGeVector3d(9, 9, 0));
  l->close();
  ASSERT_EQ(acdbOpenObject(l, added, AcDb::kForWrite), Acad::eOk);
  l->erase();
  l->close();
  addLayer(db, "TEMP", 3);
  db.endUndoGroup();
  EXPECT_EQ(db.undoGroupCount(), 2);
  // The second line is erased by now, so just the first one counts.
  EXPECT_EQ(count(db), 1);

  // The last group first: the erasure, the change and the layer go back.
  ASSERT_TRUE(db.undoGroup());
  EXPECT_EQ(count(db), 2);
  ASSERT_EQ(acdbOpenObject(l, kept, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->endPoint(), kCloneSite + AcGeVector3d(1, 0, 0));
  l->close();
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db.getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(lt->has("TEMP"));
  lt->close();
  // Then the creation.
  ASSERT_TRUE(db.undoGroup());
  EXPECT_EQ(count(db), 1);
  // Both groups are used up. The first line was never part of one, so it remains.
  EXPECT_FALSE(db.undoGroup());
}

// Unlike deepCloneObjects(), clone() gives an object outside any database. Its attributes are then
// reached as entities through the iterator, and they get ids when the copy is appended.
TEST(Clone, ACopiedReferenceOwnsCopiesOfItsAttributes) {
  AcDbDatabase db;
  AcDbObjectId block;
  AcDbObjectId ref = valveReference(db, block);
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
  auto* copy = AcDbBlockReference::cast(r->clone());
  AcDbObjectId originalAttribute = r->attributeIds()[0];
  r->close();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->attributeIds().empty());
  {
    // The iterator is the caller's to free; the inner block ends its life before the copy is moved
    // and handed to the database.
    std::unique_ptr<AcDbObjectIterator> it(copy->attributeIterator());
    ASSERT_FALSE(it->done());
    EXPECT_STREQ(AcDbAttribute::cast(it->entity())->textStringConst(), "V-3");
  }
  // Done before the append, while the copy still carries its attributes itself; the check on the
  // attribute's position at the end shows that they moved by 10 in y along with it.
  copy->transformBy(AcGeMatrix3d::translation({0, 10, 0}));
  AcDbObjectId copyId = append(db, copy);
  ASSERT_EQ(acdbOpenObject(r, copyId, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(r->attributeIds().size(), 1u);
  AcDbObjectId copiedAttribute = r->attributeIds()[0];
  r->close();
  EXPECT_NE(copiedAttribute, originalAttribute);
  // Erasing the original takes only its own attribute.
  ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
  // Erasing a reference erases the attributes it owns. If the copy shared them, its attribute
  // could not be opened for read below.
  r->erase();
  r->close();
  EXPECT_TRUE(originalAttribute.isErased());
  AcDbAttribute* a = nullptr;
  ASSERT_EQ(acdbOpenObject(a, copiedAttribute, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(a->textStringConst(), "V-3");
  EXPECT_EQ(a->ownerId(), copyId);
  EXPECT_NEAR(a->position().y, kCloneSite.y + 10, 1e-9);
  a->close();
}
