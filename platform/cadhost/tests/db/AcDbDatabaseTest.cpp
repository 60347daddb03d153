#include <gtest/gtest.h>
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"

namespace {
const AcGePoint3d kSite(500000.0, 4000000.0, 120.0);

AcDbObjectId addLine(AcDbDatabase& db, const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* line = new AcDbLine(a, b);
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  return id;
}

int modelSpaceCount(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  int n = ms->numEntities();
  ms->close();
  return n;
}
}  // namespace

TEST(AcDbDatabase, OpenRulesRefuseConflictingOpenings) {
  AcDbDatabase db;
  AcDbObjectId id = addLine(db, kSite, kSite + AcGeVector3d(10, 0, 0));
  AcDbLine *r = nullptr, *w = nullptr;
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eWasOpenForRead);
  r->close();
  ASSERT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eWasOpenForWrite);
  EXPECT_EQ(w->erase(), Acad::eOk);
  w->close();
  EXPECT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eWasErased);
  ASSERT_EQ(acdbOpenObject(w, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(w->erase(false), Acad::eOk);
  w->close();
  EXPECT_FALSE(id.isErased());
  AcDbBlockTableRecord* wrongClass = nullptr;
  EXPECT_EQ(acdbOpenObject(wrongClass, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
}

TEST(AcDbDatabase, AbortedTransactionPutsEntitiesAndHandlesBack) {
  AcDbDatabase db;
  AcDbObjectId kept = addLine(db, kSite, kSite + AcGeVector3d(5, 5, 0));
  int before = modelSpaceCount(db);
  AcDbHandle seed = db.handseed();
  AcDbTransactionManager* tm = db.transactionManager();
  tm->startTransaction();
  for (int i = 0; i < 50; ++i) addLine(db, kSite, kSite + AcGeVector3d(i + 1, 0, 0));
  tm->startTransaction();  // nested: committed into the outer one
  AcDbObject* obj = nullptr;
  ASSERT_EQ(tm->getObject(obj, kept, AcDb::kForWrite), Acad::eOk);
  AcDbLine::cast(obj)->setEndPoint(kSite + AcGeVector3d(99, 0, 0));
  obj->erase();
  tm->endTransaction();
  EXPECT_EQ(modelSpaceCount(db), before + 50 - 1);  // the kept line is erased inside
  tm->abortTransaction();
  EXPECT_EQ(modelSpaceCount(db), before);
  EXPECT_EQ(db.handseed(), seed);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->endPoint(), kSite + AcGeVector3d(5, 5, 0));
  line->close();
  // The freed handles are given again.
  AcDbObjectId next = addLine(db, kSite, kSite + AcGeVector3d(1, 1, 0));
  EXPECT_EQ(next.handle(), seed);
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
    names.push_back(rec->name());
    rec->close();
  }
  bt->close();
  EXPECT_EQ(names, (std::vector<std::string>{"*U1", "*U2", "*U3"}));
}

TEST(AcDbLine, IntersectionsAreExactInSpace) {
  AcDbLine a(kSite, kSite + AcGeVector3d(10, 10, 0));
  AcDbLine crossing(kSite + AcGeVector3d(0, 10, 0), kSite + AcGeVector3d(10, 0, 0));
  AcDbLine above(kSite + AcGeVector3d(0, 10, 1), kSite + AcGeVector3d(10, 0, 1));
  AcGePoint3dArray pts;
  ASSERT_EQ(a.intersectWith(&crossing, AcDb::kOnBothOperands, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 1);
  EXPECT_NEAR(pts[0].x - kSite.x, 5, 1e-6);
  EXPECT_NEAR(pts[0].y - kSite.y, 5, 1e-6);
  pts.removeAll();
  a.intersectWith(&above, AcDb::kOnBothOperands, pts);
  EXPECT_EQ(pts.length(), 0);
  a.intersectWith(&above, AcDb::kOnBothOperands, AcGePlane::kXYPlane, pts);
  EXPECT_EQ(pts.length(), 1);
}
