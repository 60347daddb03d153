/*
 * Checks copying, cloning, mirroring, moving, rotating and scaling of entities, addressed by id or
 * by pointer, singly or in lists. Tests build small circles and lines, call one operation, then
 * reopen the results by id through the helpers below and compare coordinates worked out by hand.
 * Several tests repeat the same figures at the origin and at large site coordinates, so an
 * operation that loses precision far from zero shows up. In the in-place test the steps build on
 * each other: each expected position assumes the earlier moves have happened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace entcopies_test {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::ExpectNear;
using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

const AcGeVector3d kAtOrigin(0, 0, 0);
// Large offsets of the size of map coordinates. The fractions .25 and .5 are exact in binary, so
// adding the small whole numbers used below brings no rounding of its own into the expected
// values.
const AcGeVector3d kAtSite(500000.25, 4000000.5, 0);

AcGePoint3d Centre(AcDbObjectId id) {
  AcDbCircle* c = nullptr;
  // A failed open yields NaN, which compares unequal to every number, so a missing entity cannot
  // pass for one that lies at the origin.
  if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) return AcGePoint3d(NAN, NAN, NAN);
  const AcGePoint3d p = c->center();
  c->close();
  return p;
}
double Radius(AcDbObjectId id) {
  AcDbCircle* c = nullptr;
  if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) return NAN;
  const double r = c->radius();
  c->close();
  return r;
}
// Start and end point are both read in one open, and the line is closed before returning so that
// the next operation can open it for write.
std::pair<AcGePoint3d, AcGePoint3d> Ends(AcDbObjectId id) {
  AcDbLine* l = nullptr;
  if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) return {};
  auto p = std::make_pair(l->startPoint(), l->endPoint());
  l->close();
  return p;
}
AcDbObjectId Circle(AcDbDatabase* db, AcGePoint3d c, double r) {
  return Append(db->modelSpaceId(), new AcDbCircle(c, AcGeVector3d::kZAxis, r));
}
int Count(AcDbDatabase* db) {
  AcDbBlockTableRecord* ms = nullptr;
  // -1 cannot be mistaken for an empty model space, which the tests expect as 0.
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  const int n = static_cast<int>(ms->entityIds().size());
  ms->close();
  return n;
}

TEST(CAcEntOprCopies, CopiesByAnIdListGoToTheSourcesDrawingInSourceOrder) {
  for (const AcGeVector3d& at : {kAtOrigin, kAtSite}) {
    // Adds the x offset to failure messages, 0 or 500000.25, telling which pass of the loop
    // failed.
    SCOPED_TRACE(at.x);
    WorkingDrawing working;
    AcDbDatabase side(true, true);  // the sources live here, not in the working drawing
    const AcDbObjectId a = Circle(&side, AcGePoint3d(1, 2, 0) + at, 1);
    const AcDbObjectId b = Append(
        side.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0) + at, AcGePoint3d(3, 0, 0) + at));
    const AcDbObjectId gone = Circle(&side, AcGePoint3d(0, 0, 0) + at, 5);
    // Erases the circle but keeps its id, giving the list an id that is not null and still does
    // not open. The null id appended further down is the other kind to be skipped.
    ASSERT_EQ(CAcEntOpr::ClearEntity(gone), Acad::eOk);
    AcArray<AcDbObjectId> ids;
    ids.append(a);
    ids.append(gone);
    ids.append(AcDbObjectId::kNull);
    ids.append(b);
    // Only the difference between the two points counts: (10, 5). The circle at (1, 2) lands at
    // (11, 7) and the line end (3, 0) at (13, 5).
    const AcGePoint3d from = AcGePoint3d(0, 0, 0) + at, to = AcGePoint3d(10, 5, 0) + at;
    const AcArray<AcDbObjectId> copies = CAcEntOpr::CopyEntity(ids, from, to);
    // Four ids give two copies, so an index in the result is not an index in the input: copies[1]
    // comes from ids[3]. This must stop the test on failure, because the lines below index the
    // array.
    ASSERT_EQ(copies.length(), 2) << "ids that do not open are passed over";
    EXPECT_EQ(copies[0].database(), &side);
    EXPECT_EQ(copies[1].database(), &side);
    ExpectNear(Centre(copies[0]), AcGePoint3d(11, 7, 0) + at, "circle copy");
    ExpectNear(Ends(copies[1]).second, AcGePoint3d(13, 5, 0) + at, "line copy");
    ExpectNear(Centre(a), AcGePoint3d(1, 2, 0) + at, "source unchanged");
    EXPECT_EQ(Count(working.db()), 0);

    // With the points swapped the shift is (-10, -5), which takes (1, 2) to (-9, -3).
    const AcDbObjectId one = CAcEntOpr::CopyEntity(a, to, from);
    ExpectNear(Centre(one), AcGePoint3d(-9, -3, 0) + at, "one id, shifted back");
    EXPECT_TRUE(CAcEntOpr::CopyEntity(gone, from, to).isNull());

    // The one-id mirror copy goes to the source's drawing too, never the working one.
    const AcDbObjectId m =
        CAcEntOpr::GetMirrorEntity(a, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(10, 0, 0) + at);
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m.database(), &side);
    ExpectNear(Centre(m), AcGePoint3d(1, -2, 0) + at, "mirrored about the x line");
    EXPECT_EQ(Count(working.db()), 0);
    // The same list, with its erased and null ids, now mirrored about the vertical line x = 0: the
    // signs of x flip and y stays.
    const AcArray<AcDbObjectId> ms =
        CAcEntOpr::GetMirrorEntity(ids, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(0, 10, 0) + at);
    ASSERT_EQ(ms.length(), 2);
    ExpectNear(Centre(ms[0]), AcGePoint3d(-1, 2, 0) + at, "mirrored about the y line");
    ExpectNear(Ends(ms[1]).second, AcGePoint3d(-3, 0, 0) + at, "line mirrored");
  }
}

TEST(CAcEntOprCopies, PointerCopiesBelongToNoDrawingAndLeaveTheSources) {
  for (const AcGeVector3d& at : {kAtOrigin, kAtSite}) {
    AcDbCircle c(AcGePoint3d(5, 5, 0) + at, AcGeVector3d::kZAxis, 1);
    AcDbLine l(AcGePoint3d(1, 0, 0) + at, AcGePoint3d(2, 0, 0) + at);
    AcArray<void*> list;
    // The list holds addresses of stack objects, so it must not be handed to DeleteEntity. Only
    // the returned arrays are, since those hold new objects that the caller owns.
    list.append(&c);
    list.append(nullptr);
    list.append(&l);
    // The base points need no site offset here, as a shift depends only on their difference: (5,
    // 5) goes to (15, 10).
    AcArray<void*> copies =
        CAcEntOpr::CopyEntity(list, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0));
    ASSERT_EQ(copies.length(), 2);
    // A null id shows the copy was not added to a database. The array carries untyped pointers, so
    // the caller has to know from the list order which class to cast to.
    EXPECT_TRUE(static_cast<AcDbEntity*>(copies[0])->id().isNull());
    ExpectNear(static_cast<AcDbCircle*>(copies[0])->center(), AcGePoint3d(15, 10, 0) + at, "copy");
    ExpectNear(c.center(), AcGePoint3d(5, 5, 0) + at, "source");
    CAcEntOpr::DeleteEntity(copies);

    AcArray<void*> mirrored =
        CAcEntOpr::GetMirrorEntity(list, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(10, 0, 0) + at);
    ASSERT_EQ(mirrored.length(), 2);
    ExpectNear(static_cast<AcDbCircle*>(mirrored[0])->center(), AcGePoint3d(5, -5, 0) + at,
               "mirror copy");
    CAcEntOpr::DeleteEntity(mirrored);
    AcDbEntity* one =
        CAcEntOpr::GetMirrorEntity(&c, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(10, 0, 0) + at);
    ASSERT_NE(one, nullptr);
    ExpectNear(static_cast<AcDbCircle*>(one)->center(), AcGePoint3d(5, -5, 0) + at,
               "one mirror copy");
    // A single copy comes back as a plain entity pointer and is likewise the caller's to free.
    delete one;
    // The cast gives the null a type, which selects the pointer form of the overloaded function.
    EXPECT_EQ(CAcEntOpr::CopyEntity(static_cast<const AcDbEntity*>(nullptr), AcGePoint3d(),
                                    AcGePoint3d(1, 0, 0)),
              nullptr);

    AcArray<void*> clones = CAcEntOpr::CloneEntity(list);
    ASSERT_EQ(clones.length(), 2);
    // The null in the middle is dropped, so the line, third in the list, is the second clone.
    ExpectNear(static_cast<AcDbLine*>(clones[1])->endPoint(), l.endPoint(), "clone in list order");
    EXPECT_NE(clones[1], &l);
    CAcEntOpr::DeleteEntity(clones);
  }
}

TEST(CAcEntOprCopies, InPlaceMirrorMoveRotateAndScale) {
  for (const AcGeVector3d& at : {kAtOrigin, kAtSite}) {
    SCOPED_TRACE(at.x);
    WorkingDrawing d;
    const AcDbObjectId circle = Circle(d.db(), AcGePoint3d(5, 5, 0) + at, 1);
    const AcDbObjectId line = Append(
        d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(1, 0, 0) + at, AcGePoint3d(2, 0, 0) + at));
    AcArray<AcDbObjectId> ids;
    ids.append(line);
    ids.append(AcDbObjectId::kNull);
    ids.append(circle);
    // The returned list equals the one passed in, null id included, so it is not a list of what
    // was changed. The line lies on the mirror axis and keeps its place; the circle goes from (5,
    // 5) to (5, -5).
    EXPECT_EQ(CAcEntOpr::MirrorEntity(ids, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(10, 0, 0) + at),
              ids);
    ExpectNear(Centre(circle), AcGePoint3d(5, -5, 0) + at, "mirrored in place");
    EXPECT_EQ(
        CAcEntOpr::MirrorEntity(circle, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(10, 0, 0) + at),
        circle);
    ExpectNear(Centre(circle), AcGePoint3d(5, 5, 0) + at, "and back");
    EXPECT_EQ(Count(d.db()), 2) << "nothing added";

    // Positive angles turn counterclockwise, in radians: a quarter turn takes (1, 0) to (0, 1) and
    // (2, 0) to (0, 2).
    CAcEntOpr::RotateEntity(line, AcGePoint3d(0, 0, 0) + at, kPi / 2);
    ExpectNear(Ends(line).first, AcGePoint3d(0, 1, 0) + at, "rotated start");
    ExpectNear(Ends(line).second, AcGePoint3d(0, 2, 0) + at, "rotated end");
    // The list turns the circle as well, from (5, 5) to (5, -5), while the line returns to the x
    // axis. The circle is then turned back alone, because the moves below start from (5, 5).
    CAcEntOpr::RotateEntity(ids, AcGePoint3d(0, 0, 0) + at, -kPi / 2);
    ExpectNear(Ends(line).second, AcGePoint3d(2, 0, 0) + at, "rotated back");
    ExpectNear(Centre(circle), AcGePoint3d(5, -5, 0) + at, "the circle turned with the list");
    CAcEntOpr::RotateEntity(circle, AcGePoint3d(0, 0, 0) + at, kPi / 2);
    ExpectNear(Centre(circle), AcGePoint3d(5, 5, 0) + at, "and back");

    const AcDbObjectId c2 = Circle(d.db(), AcGePoint3d(2, 1, 0) + at, 1);
    // The centre is 1 to the right of the base point, so factor 2 puts it 2 to the right, at x =
    // 3, and doubles the radius. This circle is not in the list, so later list operations leave it
    // alone.
    CAcEntOpr::ScaleEntity(c2, AcGePoint3d(1, 1, 0) + at, 2);
    ExpectNear(Centre(c2), AcGePoint3d(3, 1, 0) + at, "scaled centre");
    EXPECT_NEAR(Radius(c2), 2, 1e-12);
    AcArray<AcDbObjectId> one;
    one.append(c2);
    CAcEntOpr::ScaleEntity(one, AcGePoint3d(1, 1, 0) + at, 0.5);
    EXPECT_NEAR(Radius(c2), 1, 1e-12);
    ExpectNear(Centre(c2), AcGePoint3d(2, 1, 0) + at, "scaled back");

    CAcEntOpr::MoveEntity(ids, AcGePoint3d(0, 0, 0), AcGePoint3d(-3, 4, 0));
    ExpectNear(Centre(circle), AcGePoint3d(2, 9, 0) + at, "moved");
    ExpectNear(Ends(line).second, AcGePoint3d(-1, 4, 0) + at, "moved");
    CAcEntOpr::MoveEntity(circle, AcGePoint3d(-3, 4, 0), AcGePoint3d(0, 0, 0));
    CAcEntOpr::MoveEntity(line, AcGePoint3d(-3, 4, 0), AcGePoint3d(0, 0, 0));
    ExpectNear(Centre(circle), AcGePoint3d(5, 5, 0) + at, "moved back");

    // An entity open elsewhere is passed over, the rest still move.
    AcDbEntity* busy = nullptr;
    // Holding the line open for write makes a second open of it fail. It has to be closed before
    // its ends are read back, as that read needs an open too.
    ASSERT_EQ(acdbOpenObject(busy, line, AcDb::kForWrite), Acad::eOk);
    CAcEntOpr::MoveEntity(ids, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    busy->close();
    ExpectNear(Ends(line).second, AcGePoint3d(2, 0, 0) + at, "busy: not moved");
    ExpectNear(Centre(circle), AcGePoint3d(6, 5, 0) + at, "moved");

    // Pointer forms work on entities in memory.
    AcDbCircle mem(AcGePoint3d(2, 1, 0) + at, AcGeVector3d::kZAxis, 1);
    AcArray<void*> ptrs;
    ptrs.append(&mem);
    ptrs.append(nullptr);
    // The centre goes from (2, 1) to (4, 1) about (1, 1). The half turn about the same point then
    // gives (-2, 1), the move (-2, 0), and the mirror (2, 0).
    CAcEntOpr::ScaleEntity(ptrs, AcGePoint3d(1, 1, 0) + at, 3);
    EXPECT_NEAR(mem.radius(), 3, 1e-12);
    CAcEntOpr::RotateEntity(&mem, AcGePoint3d(1, 1, 0) + at, kPi);
    ExpectNear(mem.center(), AcGePoint3d(-2, 1, 0) + at, "rotated half a turn");
    CAcEntOpr::MoveEntity(ptrs, AcGePoint3d(0, 0, 0), AcGePoint3d(0, -1, 0));
    ExpectNear(mem.center(), AcGePoint3d(-2, 0, 0) + at, "moved");
    EXPECT_EQ(CAcEntOpr::MirrorEntity(ptrs, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(0, 1, 0) + at),
              ptrs);
    ExpectNear(mem.center(), AcGePoint3d(2, 0, 0) + at, "mirrored about the y line");
    EXPECT_EQ(CAcEntOpr::MirrorEntity(static_cast<AcDbEntity*>(nullptr), AcGePoint3d(),
                                      AcGePoint3d(1, 0, 0)),
              nullptr);
  }
}

TEST(CAcEntOprCopies, MirrorLinesAtAnyHeightAndDegenerateLines) {
  WorkingDrawing d;
  const AcDbObjectId c = Circle(d.db(), AcGePoint3d(5, 5, 0), 1);
  // Points at z = -100 would not span the plane built from three points.
  const AcDbObjectId m =
      CAcEntOpr::GetMirrorEntity(c, AcGePoint3d(0, 0, -100), AcGePoint3d(10, 0, -100));
  ExpectNear(Centre(m), AcGePoint3d(5, -5, 0), "vertical plane through the line in plan");
  // Coincident points in plan give no line: no copy, nothing moves.
  EXPECT_TRUE(CAcEntOpr::GetMirrorEntity(c, AcGePoint3d(3, 3, 0), AcGePoint3d(3, 3, 7)).isNull());
  // The id comes back even though nothing was mirrored, so the return value does not tell whether
  // the entity changed.
  EXPECT_EQ(CAcEntOpr::MirrorEntity(c, AcGePoint3d(3, 3, 0), AcGePoint3d(3, 3, 0)), c);
  ExpectNear(Centre(c), AcGePoint3d(5, 5, 0), "unchanged");
  // The source and the one successful mirror copy; the degenerate calls added nothing.
  EXPECT_EQ(Count(d.db()), 2);
}

TEST(CAcEntOprCopies, DeepCloneIntoAnOwnerGivesTheClonesId) {
  WorkingDrawing d;
  const AcDbObjectId block = AddBlock(d.db(), "Holder");
  const AcDbObjectId c = Circle(d.db(), AcGePoint3d(500000, 4000000, 0), 2);
  AcDbObjectId clone;
  CAcEntOpr::CloneEntity(c, block, clone);
  ASSERT_FALSE(clone.isNull());
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, clone, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->ownerId(), block);
  e->close();
  ExpectNear(Centre(clone), AcGePoint3d(500000, 4000000, 0), "same geometry");
  // Starts as a valid id rather than null, so that a call which cleared the result would be
  // noticed.
  AcDbObjectId untouched = c;
  CAcEntOpr::CloneEntity(AcDbObjectId::kNull, block, untouched);
  EXPECT_EQ(untouched, c) << "nothing cloned: the result stays";
}

}  // namespace entcopies_test

namespace entcopies_test {

// A layer of that name, locked; its id.
AcDbObjectId LockedLayer(AcDbDatabase* db, const char* name) {
  AcDbLayerTable* table = nullptr;
  EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  // The name is set before the record is added, since the table files its records by name.
  rec->setName(name);
  rec->setIsLocked(true);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  // Once added, the record belongs to the database and is closed, not deleted.
  rec->close();
  table->close();
  return id;
}

TEST(CAcEntOprCopies, EntitiesOnLockedLayersStayWhereTheyAre) {
  WorkingDrawing d;
  const AcDbObjectId locked = LockedLayer(d.db(), "Survey");
  auto* held = new AcDbCircle(AcGePoint3d(500000, 4000000, 0), AcGeVector3d::kZAxis, 1);
  held->setLayer(locked);
  const AcDbObjectId fixed = Append(d.db()->modelSpaceId(), held);
  const AcDbObjectId free = Circle(d.db(), AcGePoint3d(500000, 4000000, 0), 1);
  AcArray<AcDbObjectId> ids;
  ids.append(fixed);
  ids.append(free);
  CAcEntOpr::MoveEntity(ids, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // So far from the origin, one radian or a factor of 2 would throw the centre off by a huge
  // distance, so a change that slipped through could not hide within the tolerance.
  CAcEntOpr::RotateEntity(fixed, AcGePoint3d(0, 0, 0), 1);
  CAcEntOpr::ScaleEntity(fixed, AcGePoint3d(0, 0, 0), 2);
  CAcEntOpr::MirrorEntity(fixed, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ExpectNear(Centre(fixed), AcGePoint3d(500000, 4000000, 0), "locked: not moved");
  // Compared exactly, as a radius that was never scaled has had no arithmetic done to it.
  EXPECT_EQ(Radius(fixed), 1);
  ExpectNear(Centre(free), AcGePoint3d(500001, 4000000, 0), "the other one moved");
  // A copy changes nothing of the source: it is made.
  const AcDbObjectId copy =
      CAcEntOpr::CopyEntity(fixed, AcGePoint3d(0, 0, 0), AcGePoint3d(0, 5, 0));
  ExpectNear(Centre(copy), AcGePoint3d(500000, 4000005, 0), "copy");
}

}  // namespace entcopies_test
