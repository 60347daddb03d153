#include <gtest/gtest.h>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbLine.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

AcGePoint3d StartOf(AcDbObjectId id) {
  AcDbLine* l = nullptr;
  EXPECT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
  const AcGePoint3d p = l ? l->startPoint() : AcGePoint3d::kOrigin;
  if (l) l->close();
  return p;
}

TEST(CAcEntOprTransform, MovesWhatOpensAndSaysWhatDidNot) {
  for (const AcGePoint3d site : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcDbObjectId a = Append(d.db()->modelSpaceId(), new AcDbLine(site, site + AcGeVector3d(1, 0, 0)));
    const AcDbObjectId b = Append(d.db()->modelSpaceId(), new AcDbLine(site, site + AcGeVector3d(0, 1, 0)));
    AcGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(5, -3, 0));

    AcDbEntity* held = nullptr;  // b is open for write elsewhere
    ASSERT_EQ(acdbOpenObject(held, b, AcDb::kForWrite), Acad::eOk);
    AcArray<AcDbObjectId> ids;
    ids.append(a);
    ids.append(b);
    CAcEntOpr::Transform(ids, move);
    EXPECT_EQ(CAcEntOpr::Transform(b, move), 0);
    held->close();
    cadstdtest::ExpectNear(StartOf(a), site + AcGeVector3d(5, -3, 0), "moved");
    cadstdtest::ExpectNear(StartOf(b), site, "passed over");
    EXPECT_EQ(ids.length(), 2);

    EXPECT_EQ(CAcEntOpr::Transform(a, move), 1);
    cadstdtest::ExpectNear(StartOf(a), site + AcGeVector3d(10, -6, 0), "moved twice");
    EXPECT_EQ(CAcEntOpr::Transform(AcDbObjectId::kNull, move), 0);
    EXPECT_EQ(CAcEntOpr::Transform(static_cast<AcDbEntity*>(nullptr), move), 0);

    // The pointer forms: open for write by the caller, left open.
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, b, AcDb::kForWrite), Acad::eOk);
    AcArray<void*> ptrs;
    ptrs.append(e);
    ptrs.append(nullptr);
    CAcEntOpr::Transform(ptrs, move);
    EXPECT_EQ(CAcEntOpr::Transform(e, move), 1);
    e->close();
    cadstdtest::ExpectNear(StartOf(b), site + AcGeVector3d(10, -6, 0), "pointer form");
  }
}

}  // namespace
