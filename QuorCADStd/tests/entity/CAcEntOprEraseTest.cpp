/*
 * Checks erasing and restoring entities by id or by list, and the helpers that shrink lists of ids
 * or pointers. Each test has its own WorkingDrawing and fills model space with one-unit lines told
 * apart by x. The erase tests read the state back through IsErasedEntity, then cancel and look
 * again at the same ids. The last test also uses entities in no drawing, which stay the list's to
 * free until DeleteEntity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbLine.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

AcDbObjectId Line(AcDbDatabase* db, double x) {
  return Append(db->modelSpaceId(), new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x, 1, 0)));
}

TEST(CAcEntOprErase, ClearAndCancelAreEachOthersInverse) {
  WorkingDrawing d;
  const AcDbObjectId a = Line(d.db(), 0);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(a), 0);
  EXPECT_EQ(CAcEntOpr::ClearEntity(a), Acad::eOk);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(a), 1);
  EXPECT_EQ(CAcEntOpr::ClearEntity(a), Acad::eWasErased) << "already erased";
  CAcEntOpr::CancelClearEntity(a);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(a), 0);
  AcDbEntity* e = nullptr;
  // Opened without asking for erased objects, so success shows that the cancel restored the entity
  // itself.
  ASSERT_EQ(acdbOpenObject(e, a, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(e->isErased());
  e->close();
  // A null id reads as not erased and still cannot be erased, so 0 here does not promise that
  // ClearEntity will work.
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(AcDbObjectId::kNull), 0);
  EXPECT_NE(CAcEntOpr::ClearEntity(AcDbObjectId::kNull), Acad::eOk);
}

TEST(CAcEntOprErase, ListsReportTheFirstFailure) {
  WorkingDrawing d;
  AcArray<AcDbObjectId> ids;
  for (int i = 0; i < 3; ++i) ids.append(Line(d.db(), i));
  EXPECT_EQ(CAcEntOpr::ClearEntity(AcArray<AcDbObjectId>()), Acad::eOk);
  AcDbEntity* held = nullptr;  // the last one is open elsewhere
  // While held is open for write, ClearEntity cannot open ids[2]. The first two are erased all the
  // same: a failed list call leaves a partial result and undoes nothing.
  ASSERT_EQ(acdbOpenObject(held, ids[2], AcDb::kForWrite), Acad::eOk);
  EXPECT_NE(CAcEntOpr::ClearEntity(ids), Acad::eOk);
  held->close();
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(ids[0]), 1);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(ids[1]), 1);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(ids[2]), 0);
  CAcEntOpr::CancelClearEntity(ids);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CAcEntOpr::IsErasedEntity(ids[i]), 0);
  // A failure on the first id is not hidden by the ones after it.
  ASSERT_EQ(acdbOpenObject(held, ids[0], AcDb::kForWrite), Acad::eOk);
  EXPECT_NE(CAcEntOpr::ClearEntity(ids), Acad::eOk);
  held->close();
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(ids[2]), 1);
  CAcEntOpr::CancelClearEntity(ids);
  // This succeeds only if the cancel restored all three, since an id still erased would give
  // eWasErased.
  EXPECT_EQ(CAcEntOpr::ClearEntity(ids), Acad::eOk);
}

TEST(CAcEntOprErase, CleansListsInPlaceKeepingTheOrder) {
  WorkingDrawing d;
  AcArray<AcDbObjectId> ids;
  for (int i = 0; i < 5; ++i) ids.append(Line(d.db(), i));
  // A copy of the full list, because RemoveErasedEntity shrinks ids itself: entries 1 and 3 go,
  // and 0, 2 and 4 move up to 0, 1 and 2.
  const AcArray<AcDbObjectId> all = ids;
  CAcEntOpr::ClearEntity(ids[1]);
  CAcEntOpr::ClearEntity(ids[3]);
  CAcEntOpr::RemoveErasedEntity(ids);
  ASSERT_EQ(ids.length(), 3);
  EXPECT_EQ(ids[0], all[0]);
  EXPECT_EQ(ids[1], all[2]);
  EXPECT_EQ(ids[2], all[4]);
  ids.insertAt(1, AcDbObjectId::kNull);
  ids.append(AcDbObjectId::kNull);
  CAcEntOpr::ClearNullEntity(ids);
  ASSERT_EQ(ids.length(), 3);
  EXPECT_EQ(ids[1], all[2]);

  AcArray<void*> ptrs;
  ptrs.append(new AcDbLine);
  ptrs.append(nullptr);
  ptrs.append(new AcDbLine);
  CAcEntOpr::RemoveNullPtr(ptrs);
  EXPECT_EQ(ptrs.length(), 2);
  ptrs.append(nullptr);
  CAcEntOpr::DeleteEntity(ptrs);  // nulls are passed over; the sanitizer build sees leaks
  EXPECT_EQ(ptrs.length(), 0);
  std::vector<AcDbEntity*> list = {new AcDbLine, nullptr};
  CAcEntOpr::DeleteEntity(list);
  EXPECT_TRUE(list.empty());
  CAcEntOpr::DeleteEntity(static_cast<AcDbEntity*>(nullptr));
}

}  // namespace
