/*
 * Checks that an object id reports its object's class whether that object is open for write or
 * closed, and that the class it gives knows its base classes.
 */
#include <gtest/gtest.h>

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"

namespace {

TEST(ObjectIdClass, NamesTheObjectsClassWithoutOpeningIt) {
  AcDbDatabase db(true, true);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId line, circle;
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  auto* c = new AcDbCircle(AcGePoint3d(500000, 4000000, 0), AcGeVector3d::kZAxis, 2);
  ASSERT_EQ(ms->appendAcDbEntity(line, l), Acad::eOk);
  ASSERT_EQ(ms->appendAcDbEntity(circle, c), Acad::eOk);
  ms->close();
  c->close();
  // Still open for write: the class is known all the same.
  EXPECT_EQ(line.objectClass(), AcDbLine::desc());
  l->close();
  EXPECT_EQ(circle.objectClass(), AcDbCircle::desc());
  EXPECT_TRUE(circle.objectClass()->isDerivedFrom(AcDbCurve::desc()));
  EXPECT_EQ(db.modelSpaceId().objectClass(), AcDbBlockTableRecord::desc());
  // An id that names nothing gives a null class, so the pointer needs a test before isDerivedFrom
  // is called on it.
  EXPECT_EQ(AcDbObjectId().objectClass(), nullptr);
}

}  // namespace
