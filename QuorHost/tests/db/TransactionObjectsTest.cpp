// What a transaction holds: objects an inner transaction opened pass to the outer one
// when it commits, an object held for read is upgraded when asked for write, and erased
// objects are opened only when asked for.
#include <gtest/gtest.h>
#include <string>
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"

namespace transactionobjects {

const AcGePoint3d kStart(512345.25, 4012345.75, 131.5);
const AcGePoint3d kEnd = kStart + AcGeVector3d(40, 30, 0);
const AcGePoint3d kMoved = kStart + AcGeVector3d(-7, 2, 1);

AcDbObjectId AddLine(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* line = new AcDbLine(kStart, kEnd);
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  return id;
}

// Whether nobody holds the object: it opens for write outside any transaction.
bool IsClosed(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true) != Acad::eOk) return false;
  obj->close();
  return true;
}

AcGePoint3d EndOf(AcDbObjectId id) {
  AcDbLine* line = nullptr;
  EXPECT_EQ(acdbOpenObject(line, id, AcDb::kForRead, true), Acad::eOk);
  if (!line) return AcGePoint3d();
  const AcGePoint3d p = line->endPoint();
  line->close();
  return p;
}

// The inner transaction changes the line and commits; the outer one commits or aborts.
void NestedChange(AcDbDatabase& db, AcDbObjectId id, bool outerCommits) {
  AcDbTransactionManager* tm = db.transactionManager();
  AcTransaction* outer = tm->startTransaction();
  tm->startTransaction();
  AcDbObject* obj = nullptr;
  ASSERT_EQ(tm->getObject(obj, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(AcDbLine::cast(obj)->setEndPoint(kMoved), Acad::eOk);
  ASSERT_EQ(tm->endTransaction(), Acad::eOk);

  // Handed to the outer transaction, still open for write.
  EXPECT_EQ(tm->numActiveTransactions(), 1);
  EXPECT_EQ(outer->numOpenedObjects(), 1);
  EXPECT_TRUE(obj->isWriteEnabled());
  AcDbLine* other = nullptr;
  EXPECT_EQ(acdbOpenObject(other, id, AcDb::kForRead), Acad::eWasOpenForWrite) << "nobody else gets it";
  AcDbObject* again = nullptr;
  ASSERT_EQ(tm->getObject(again, id, AcDb::kForWrite), Acad::eOk) << "the outer transaction holds it";
  EXPECT_EQ(again, obj);
  EXPECT_EQ(outer->numOpenedObjects(), 1) << "held once";

  ASSERT_EQ(outerCommits ? tm->endTransaction() : tm->abortTransaction(), Acad::eOk);
  EXPECT_EQ(tm->numActiveTransactions(), 0);
  EXPECT_TRUE(IsClosed(id)) << "the outer transaction closes what the inner one opened";
}

TEST(TransactionObjects, InnerCommitHandsItsObjectsToTheOuterTransaction) {
  AcDbDatabase db;
  const AcDbObjectId id = AddLine(db);
  NestedChange(db, id, true);
  EXPECT_EQ(EndOf(id), kMoved) << "committed by both";
}

TEST(TransactionObjects, OuterAbortTakesBackWhatTheCommittedInnerOneChanged) {
  AcDbDatabase db;
  const AcDbObjectId id = AddLine(db);
  NestedChange(db, id, false);
  EXPECT_EQ(EndOf(id), kEnd);
}

TEST(TransactionObjects, InnerAbortClosesItsObjectsAndLeavesTheOuterOnesOpen) {
  AcDbDatabase db;
  const AcDbObjectId kept = AddLine(db), changed = AddLine(db);
  AcDbTransactionManager* tm = db.transactionManager();
  AcTransaction* outer = tm->startTransaction();
  AcDbObject* held = nullptr;
  ASSERT_EQ(tm->getObject(held, kept, AcDb::kForWrite), Acad::eOk);
  tm->startTransaction();
  AcDbObject* obj = nullptr;
  ASSERT_EQ(tm->getObject(obj, changed, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(AcDbLine::cast(obj)->setEndPoint(kMoved), Acad::eOk);
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);

  EXPECT_EQ(outer->numOpenedObjects(), 1);
  EXPECT_TRUE(IsClosed(changed));
  EXPECT_EQ(EndOf(changed), kEnd);
  EXPECT_TRUE(held->isWriteEnabled()) << "the outer transaction's own object stays open";
  ASSERT_EQ(tm->endTransaction(), Acad::eOk);
  EXPECT_TRUE(IsClosed(kept));
  EXPECT_EQ(tm->endTransaction(), Acad::eNoActiveTransactions);
  EXPECT_EQ(tm->abortTransaction(), Acad::eNoActiveTransactions);
}

TEST(TransactionObjects, AnObjectHeldForReadIsUpgradedWhenAskedForWrite) {
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "aborted");
    AcDbDatabase db;
    const AcDbObjectId id = AddLine(db);
    AcDbTransactionManager* tm = db.transactionManager();
    AcTransaction* t = tm->startTransaction();
    AcDbObject *read = nullptr, *write = nullptr, *readAgain = nullptr;
    ASSERT_EQ(tm->getObject(read, id, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(read->isWriteEnabled());
    ASSERT_EQ(tm->getObject(write, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(write, read) << "the same object, not a second opening";
    EXPECT_TRUE(write->isWriteEnabled());
    ASSERT_EQ(AcDbLine::cast(write)->setEndPoint(kMoved), Acad::eOk);
    // Asked for read again it stays open for write.
    ASSERT_EQ(tm->getObject(readAgain, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(readAgain, read);
    EXPECT_TRUE(readAgain->isWriteEnabled());
    EXPECT_EQ(t->numOpenedObjects(), 1);
    ASSERT_EQ(commit ? tm->endTransaction() : tm->abortTransaction(), Acad::eOk);
    EXPECT_TRUE(IsClosed(id));
    // The change made after the upgrade is the transaction's: an abort takes it back.
    EXPECT_EQ(EndOf(id), commit ? kMoved : kEnd);
  }
}

TEST(TransactionObjects, AnInnerTransactionGetsWhatTheOuterOneHolds) {
  for (AcDb::OpenMode outerMode : {AcDb::kForRead, AcDb::kForWrite})
    for (bool innerCommits : {true, false}) {
      SCOPED_TRACE(std::string(outerMode == AcDb::kForRead ? "held for read" : "held for write") +
                   (innerCommits ? ", inner committed" : ", inner aborted"));
      AcDbDatabase db;
      const AcDbObjectId id = AddLine(db);
      AcDbTransactionManager* tm = db.transactionManager();
      AcTransaction* outer = tm->startTransaction();
      AcDbObject* held = nullptr;
      ASSERT_EQ(tm->getObject(held, id, outerMode), Acad::eOk);
      tm->startTransaction();
      AcDbObject* inner = nullptr;
      ASSERT_EQ(tm->getObject(inner, id, AcDb::kForWrite), Acad::eOk);
      EXPECT_EQ(inner, held);
      EXPECT_TRUE(inner->isWriteEnabled());
      ASSERT_EQ(AcDbLine::cast(inner)->setEndPoint(kMoved), Acad::eOk);
      AcDbObject* again = nullptr;
      ASSERT_EQ(tm->getObject(again, id, AcDb::kForWrite), Acad::eOk) << "asked twice";
      EXPECT_EQ(again, held);
      ASSERT_EQ(innerCommits ? tm->endTransaction() : tm->abortTransaction(), Acad::eOk);
      EXPECT_EQ(AcDbLine::cast(held)->endPoint(), innerCommits ? kMoved : kEnd);
      EXPECT_EQ(outer->numOpenedObjects(), 1);
      // Still the outer transaction's: after an abort as it had it, after a commit for write.
      EXPECT_TRUE(held->isReadEnabled());
      EXPECT_EQ(held->isWriteEnabled(), innerCommits || outerMode == AcDb::kForWrite);
      ASSERT_EQ(tm->endTransaction(), Acad::eOk);
      EXPECT_TRUE(IsClosed(id));
      EXPECT_EQ(EndOf(id), innerCommits ? kMoved : kEnd);
    }
}

TEST(TransactionObjects, TheUpgradeFailsWhileAnotherReaderHoldsTheObject) {
  AcDbDatabase db;
  const AcDbObjectId id = AddLine(db);
  AcDbTransactionManager* tm = db.transactionManager();
  tm->startTransaction();
  AcDbObject* read = nullptr;
  ASSERT_EQ(tm->getObject(read, id, AcDb::kForRead), Acad::eOk);
  AcDbLine* outside = nullptr;
  ASSERT_EQ(acdbOpenObject(outside, id, AcDb::kForRead), Acad::eOk);
  AcDbObject* write = nullptr;
  EXPECT_EQ(tm->getObject(write, id, AcDb::kForWrite), Acad::eHadMultipleReaders);
  EXPECT_EQ(write, nullptr);
  EXPECT_FALSE(read->isWriteEnabled());
  outside->close();
  ASSERT_EQ(tm->getObject(write, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(write->isWriteEnabled());
  ASSERT_EQ(tm->endTransaction(), Acad::eOk);
  EXPECT_TRUE(IsClosed(id));
}

TEST(TransactionObjects, ErasedObjectsOpenOnlyWhenAsked) {
  AcDbDatabase db;
  const AcDbObjectId erasedBefore = AddLine(db), erasedInside = AddLine(db);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, erasedBefore, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(line->erase(), Acad::eOk);
  line->close();

  AcDbTransactionManager* tm = db.transactionManager();
  AcTransaction* t = tm->startTransaction();
  // Not yet held by the transaction.
  AcDbObject* obj = nullptr;
  EXPECT_EQ(tm->getObject(obj, erasedBefore, AcDb::kForRead), Acad::eWasErased);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(t->numOpenedObjects(), 0) << "a refused object is not held";
  ASSERT_EQ(tm->getObject(obj, erasedBefore, AcDb::kForRead, true), Acad::eOk);
  EXPECT_TRUE(obj->isErased());

  // Held by the transaction and erased there.
  AcDbObject* held = nullptr;
  ASSERT_EQ(tm->getObject(held, erasedInside, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(held->erase(), Acad::eOk);
  for (AcDb::OpenMode mode : {AcDb::kForRead, AcDb::kForWrite}) {
    AcDbObject* again = nullptr;
    EXPECT_EQ(tm->getObject(again, erasedInside, mode), Acad::eWasErased) << mode;
    EXPECT_EQ(again, nullptr);
    ASSERT_EQ(tm->getObject(again, erasedInside, mode, true), Acad::eOk) << mode;
    EXPECT_EQ(again, held);
  }
  // The same in a transaction inside, which gets what the outer one holds.
  tm->startTransaction();
  AcDbObject* inner = nullptr;
  EXPECT_EQ(tm->getObject(inner, erasedInside, AcDb::kForRead), Acad::eWasErased);
  EXPECT_EQ(inner, nullptr);
  ASSERT_EQ(tm->getObject(inner, erasedInside, AcDb::kForRead, true), Acad::eOk);
  EXPECT_EQ(inner, held);
  ASSERT_EQ(tm->endTransaction(), Acad::eOk);
  // Unerased inside, it opens without asking.
  ASSERT_EQ(held->erase(false), Acad::eOk);
  AcDbObject* back = nullptr;
  EXPECT_EQ(tm->getObject(back, erasedInside, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(back, held);
  ASSERT_EQ(tm->endTransaction(), Acad::eOk);
  EXPECT_TRUE(IsClosed(erasedBefore));
  EXPECT_TRUE(IsClosed(erasedInside));
  EXPECT_FALSE(erasedInside.isErased());
}

TEST(TransactionObjects, AnEraseInsideIsKeptByCommitAndTakenBackByAbort) {
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "aborted");
    AcDbDatabase db;
    const AcDbObjectId id = AddLine(db);
    AcDbTransactionManager* tm = db.transactionManager();
    tm->startTransaction();
    AcDbObject* obj = nullptr;
    ASSERT_EQ(tm->getObject(obj, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(obj->erase(), Acad::eOk);
    ASSERT_EQ(commit ? tm->endTransaction() : tm->abortTransaction(), Acad::eOk);
    EXPECT_EQ(id.isErased(), commit);
    AcDbLine* line = nullptr;
    EXPECT_EQ(acdbOpenObject(line, id, AcDb::kForRead), commit ? Acad::eWasErased : Acad::eOk);
    if (line) line->close();
  }
}

TEST(TransactionObjects, GettingWithoutATransactionOrWithANullIdFails) {
  AcDbDatabase db;
  const AcDbObjectId id = AddLine(db);
  AcDbTransactionManager* tm = db.transactionManager();
  AcDbObject* obj = nullptr;
  EXPECT_EQ(tm->getObject(obj, id, AcDb::kForRead), Acad::eNoActiveTransactions);
  EXPECT_TRUE(IsClosed(id));
  tm->startTransaction();
  EXPECT_EQ(tm->getObject(obj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  AcDbCircle* wrong = nullptr;
  EXPECT_EQ(tm->getObject(wrong, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
  ASSERT_EQ(tm->endTransaction(), Acad::eOk);
  EXPECT_TRUE(IsClosed(id));
}

}  // namespace transactionobjects
