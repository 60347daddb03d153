/*
 * Checks a drawing database through its public calls: the rules for opening objects, nested
 * transactions, the model and paper space ids, status numbers, layer look-ups, numbered block
 * names, line intersections and which entities a block accepts. Each test builds its own database
 * or loose objects, so no state passes between tests. The usual path is to open an object by id,
 * work on it and close it before the next conflicting open, because an object left open makes that
 * open fail. Two helpers add a line to model space and count what it holds.
 */
#include <gtest/gtest.h>
#include <memory>
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbPolyFaceMesh.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbTransactionManager.h"
#include "QuorTestUtil.h"

namespace {
const AcGePoint3d kDatabaseSite(500000.0, 4000000.0, 120.0);

// Returns with both the line and model space closed, so a caller can open either at once. The
// checks are EXPECT ones because ASSERT leaves the function with a plain return, which does not
// compile where a value is returned.
AcDbObjectId addLine(AcDbDatabase& db, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* line = new AcDbLine(a, b);
  // From here the line belongs to the database and is still open, so it is closed and not deleted.
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  return id;
}

// Answers -1 when model space cannot be opened, a value no count can equal, so a block left open
// elsewhere fails the comparison and does not pass for an empty one.
int modelSpaceCount(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  int n = ms->numEntities();
  ms->close();
  return n;
}
}  // namespace

// Takes one line through its states in order: open for read, open for write, erased, brought back.
// Each refusal has its own status, and each close is what lets the next ASSERT succeed.
TEST(AcDbDatabase, OpenRulesRefuseConflictingOpenings) {
  AcDbDatabase db;
  AcDbObjectId id = addLine(db, kDatabaseSite, kDatabaseSite + AcGeVector3d(10, 0, 0));
  AcDbLine *r = nullptr, *w = nullptr;
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eWasOpenForRead);
  r->close();
  ASSERT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eWasOpenForWrite);
  EXPECT_EQ(w->erase(), Acad::eOk);
  w->close();
  EXPECT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eWasErased);
  // The last argument asks for erased objects too. Without it this open would answer eWasErased
  // like the one before, and erase(false) could not be reached.
  ASSERT_EQ(acdbOpenObject(w, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(w->erase(false), Acad::eOk);
  w->close();
  EXPECT_FALSE(id.isErased());
  // The line is live and closed again, so the refusal here can come from the class alone.
  AcDbBlockTableRecord* wrongClass = nullptr;
  EXPECT_EQ(acdbOpenObject(wrongClass, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
}

// The line made before the transaction must come back with its old end point, while the 50 lines
// made inside it must vanish. The lines are added with ordinary opens, not through the transaction
// manager, and the abort has to cover them as well.
TEST(AcDbDatabase, AbortedTransactionPutsEntitiesAndHandlesBack) {
  AcDbDatabase db;
  AcDbObjectId kept = addLine(db, kDatabaseSite, kDatabaseSite + AcGeVector3d(5, 5, 0));
  int before = modelSpaceCount(db);
  // Taken after the first line exists, so it stands for the next handle to be given out.
  AcDbHandle seed = db.handseed();
  AcDbTransactionManager* tm = db.transactionManager();
  tm->startTransaction();
  for (int i = 0; i < 50; ++i) addLine(db, kDatabaseSite, kDatabaseSite + AcGeVector3d(i + 1, 0, 0));
  tm->startTransaction();  // nested: committed into the outer one
  AcDbObject* obj = nullptr;
  // An object got through the transaction manager is not closed by hand; ending the transaction
  // sees to that.
  ASSERT_EQ(tm->getObject(obj, kept, AcDb::kForWrite), Acad::eOk);
  AcDbLine::cast(obj)->setEndPoint(kDatabaseSite + AcGeVector3d(99, 0, 0));
  obj->erase();
  tm->endTransaction();
  // With before at 1, this is 1 + 50 - 1 = 50: the inner commit is already visible although the
  // outer transaction is still open.
  EXPECT_EQ(modelSpaceCount(db), before + 50 - 1);  // the kept line is erased inside
  // The inner changes were committed into the outer transaction, so this one abort takes back the
  // new lines, the moved end point and the erasure together.
  tm->abortTransaction();
  EXPECT_EQ(modelSpaceCount(db), before);
  EXPECT_EQ(db.handseed(), seed);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->endPoint(), kDatabaseSite + AcGeVector3d(5, 5, 0));
  line->close();
  // The freed handles are given again.
  AcDbObjectId next = addLine(db, kDatabaseSite, kDatabaseSite + AcGeVector3d(1, 1, 0));
  EXPECT_EQ(next.handle(), seed);
}

// While the block table is open for write a second open of it is refused, so the space ids have to
// be answered without opening it. The test holds the table open across a new record, tilemode
// switches and an append.
TEST(AcDbDatabase, SpacesAreKnownWhileTheBlockTableIsOpenForWrite) {
  AcDbDatabase db;
  const AcDbObjectId ms = db.modelSpaceId(), ps = db.paperSpaceId();
  ASSERT_TRUE(ms.isResident());
  ASSERT_TRUE(ps.isResident());
  ASSERT_NE(ms, ps);
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName("MARKER");
  ASSERT_EQ(bt->add(rec), Acad::eOk);
  rec->close();
  EXPECT_EQ(db.modelSpaceId(), ms);
  EXPECT_EQ(db.paperSpaceId(), ps);
  EXPECT_EQ(db.currentSpaceId(), ms);
  // Tilemode off makes paper space the current space, on makes it model space; the ids of the two
  // spaces stay as they were.
  db.setTilemode(false);
  EXPECT_EQ(db.currentSpaceId(), ps);
  db.setTilemode(true);
  EXPECT_EQ(db.currentSpaceId(), ms);
  addLine(db, kDatabaseSite, kDatabaseSite + AcGeVector3d(3, 4, 0));
  bt->close();
  EXPECT_EQ(modelSpaceCount(db), 1);

  // A drawing read in brings its own spaces; the old ones are gone with the old contents.
  const std::string path = quortest::FreshDir("spaceids") + "/two.dxf";
  // The second line in model space, so the file holds two and the count after reading can be told
  // from the 1 checked above.
  addLine(db, kDatabaseSite, kDatabaseSite + AcGeVector3d(0, 7, 0));
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
  AcDbDatabase other;
  // Kept from before the read, to show that the id is replaced and not reused.
  const AcDbObjectId otherMs = other.modelSpaceId();
  ASSERT_EQ(other.readDxfFile(path.c_str()), Acad::eOk) << other.lastFileError();
  EXPECT_NE(other.modelSpaceId(), otherMs);
  EXPECT_EQ(other.modelSpaceId().database(), &other);
  EXPECT_EQ(modelSpaceCount(other), 2);
  // The table is open for write again, now after a read: the paper space id must match what the
  // table itself finds by name.
  ASSERT_EQ(other.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId looked;
  EXPECT_EQ(bt->getAt(ACDB_PAPER_SPACE, looked), Acad::eOk);
  EXPECT_EQ(other.paperSpaceId(), looked);
  bt->close();
  // Without tables there are no spaces.
  AcDbDatabase empty(false);
  EXPECT_TRUE(empty.modelSpaceId().isNull());
  EXPECT_TRUE(empty.currentSpaceId().isNull());
}

// The enum values are fixed numbers that callers may compare as plain ints, so renumbering the
// enum breaks them even though this code would still compile.
TEST(AcDbDatabase, StatusesKeepTheNumbersPlugInsCompareAgainst) {
  const struct {
    Acad::ErrorStatus es;
    int number;
  } kCases[] = {{Acad::eOk, 0}, {Acad::eInvalidInput, 3}, {Acad::eInvalidDxfCode, 50},
                {Acad::eWasErased, 80}, {Acad::eMakeMeProxy, 301}};
  for (const auto& c : kCases) EXPECT_EQ(static_cast<int>(c.es), c.number);

  // A plug-in tells an erased entity by the number of the open's status alone.
  AcDbDatabase db;
  AcDbObjectId id = addLine(db, kDatabaseSite, kDatabaseSite + AcGeVector3d(1, 0, 0));
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(line->erase(), Acad::eOk);
  line->close();
  EXPECT_EQ(static_cast<int>(acdbOpenObject(line, id, AcDb::kForRead)), 80);
  // An object outside any database answers another status.
  AcDbBlockTableRecord loose;
  AcDbObjectId none;
  // The refused append leaves the line with the caller, so the unique_ptr frees it.
  auto stray = std::make_unique<AcDbLine>();
  const Acad::ErrorStatus noDb = loose.appendAcDbEntity(none, stray.get());
  EXPECT_EQ(noDb, Acad::eNoDatabase);
  EXPECT_NE(static_cast<int>(noDb), 80);
}

// Each case starts with the id set to the current layer, so a look-up that fails must hand back
// that same id and not null. The erased record is stored as "GONE" and asked for as "gone", so the
// case that finds it also shows that letter case does not count.
TEST(AcDbDatabase, SymbolTableLookUpLeavesTheIdAloneWhenNotFound) {
  AcDbDatabase db;
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* gone = new AcDbLayerTableRecord;
  gone->setName("GONE");
  AcDbObjectId goneId;
  ASSERT_EQ(t->add(goneId, gone), Acad::eOk);
  ASSERT_EQ(gone->erase(), Acad::eOk);
  gone->close();
  const AcDbObjectId start = db.clayer();
  const struct {
    const char* name;
    bool getErased;
    Acad::ErrorStatus es;
    AcDbObjectId id;
  } kCases[] = {
      {"0", false, Acad::eOk, start},           // found
      {"NO-SUCH", false, Acad::eKeyNotFound, start},
      {"gone", false, Acad::eKeyNotFound, start},  // erased, not asked for
      {"gone", true, Acad::eOk, goneId},
      {nullptr, false, Acad::eInvalidInput, start},
  };
  for (const auto& c : kCases) {
    AcDbObjectId id = start;
    EXPECT_EQ(t->getAt(c.name, id, c.getErased), c.es) << (c.name ? c.name : "null");
    EXPECT_EQ(id, c.id) << (c.name ? c.name : "null");
  }
  // The same with a caller's id that is null to start with.
  AcDbObjectId id;
  EXPECT_EQ(t->getAt("NO-SUCH", id), Acad::eKeyNotFound);
  EXPECT_TRUE(id.isNull());
  t->close();
}

TEST(AcDbDatabase, AnonymousBlocksAreNumbered) {
  AcDbDatabase db;
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    auto* rec = new AcDbBlockTableRecord;
    rec->setName("*U");
    ASSERT_EQ(bt->add(rec), Acad::eOk);
    // Read after add(), because the number is given there: the bare "*U" becomes "*U1" for the
    // first record, then "*U2" and "*U3".
    names.push_back(rec->name());
    rec->close();
  }
  bt->close();
  EXPECT_EQ(names, (std::vector<std::string>{"*U1", "*U2", "*U3"}));
}

// Relative to the site, one line runs from (0, 0) to (10, 10) and the other from (0, 10) to (10,
// 0), so they meet at (5, 5). The third is the second raised by 1 in z: it misses in space and
// crosses only when projected onto the XY plane.
TEST(AcDbLine, IntersectionsAreExactInSpace) {
  AcDbLine a(kDatabaseSite, kDatabaseSite + AcGeVector3d(10, 10, 0));
  AcDbLine crossing(kDatabaseSite + AcGeVector3d(0, 10, 0), kDatabaseSite + AcGeVector3d(10, 0, 0));
  AcDbLine above(kDatabaseSite + AcGeVector3d(0, 10, 1), kDatabaseSite + AcGeVector3d(10, 0, 1));
  AcGePoint3dArray pts;
  ASSERT_EQ(a.intersectWith(&crossing, AcDb::kOnBothOperands, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 1);
  // The site is subtracted first so the expected value is plain; near 4,000,000 neighbouring
  // doubles lie about 5e-10 apart, well inside the 1e-6 allowed.
  EXPECT_NEAR(pts[0].x - kDatabaseSite.x, 5, 1e-6);
  EXPECT_NEAR(pts[0].y - kDatabaseSite.y, 5, 1e-6);
  pts.removeAll();
  a.intersectWith(&above, AcDb::kOnBothOperands, pts);
  EXPECT_EQ(pts.length(), 0);
  a.intersectWith(&above, AcDb::kOnBothOperands, AcGePlane::kXYPlane, pts);
  EXPECT_EQ(pts.length(), 1);
}

// Vertices and attributes belong to their polyline or reference: a block does not take
// them on their own, so no drawing holds one the file reader would refuse.
TEST(AcDbDatabase, BlocksRefuseVerticesAndAttributesOnTheirOwn) {
  const AcGePoint3d site(500000.5, 4000000.25, 12.0);
  struct Case {
    const char* what;
    AcDbEntity* entity;
  } cases[] = {
      {"2-D vertex", new AcDb2dVertex(site)},
      {"3-D vertex", new AcDb3dPolylineVertex(site)},
      {"face record", new AcDbFaceRecord},
      {"attribute", new AcDbAttribute},
  };
  AcDbDatabase db;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  for (const Case& c : cases) {
    // Since the block refuses the entity, it stays with the test, which frees it at the end of
    // each pass.
    std::unique_ptr<AcDbEntity> owned(c.entity);
    AcDbObjectId id;
    EXPECT_NE(ms->appendAcDbEntity(id, c.entity), Acad::eOk) << c.what;
    EXPECT_TRUE(id.isNull()) << c.what;
    EXPECT_EQ(c.entity->database(), nullptr) << c.what;
  }
  EXPECT_TRUE(ms->entityIds().empty());
  // A whole polyline still takes its vertices.
  auto* pl = new AcDb3dPolyline;
  AcDbObjectId plId;
  ASSERT_EQ(ms->appendAcDbEntity(plId, pl), Acad::eOk);
  // The polyline is already in the database and still open for write when it takes the vertex, so
  // the vertex is closed afterwards like any resident object.
  auto* v = new AcDb3dPolylineVertex(site);
  EXPECT_EQ(pl->appendVertex(v), Acad::eOk);
  v->close();
  pl->close();
  ms->close();
}
