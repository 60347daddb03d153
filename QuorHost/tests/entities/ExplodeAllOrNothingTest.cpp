/*
 * Builds a block of one line and one round hatch, then explodes a reference to it under a uniform
 * and a non-uniform scale. The first must return both pieces, the second an error and an empty
 * array.
 */
#include <gtest/gtest.h>

#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcGeScale3d.h"

namespace {

// An explode gives every piece or none: a piece that cannot take the reference's scale
// (a hatch with a curved edge under a non-uniform scale) fails it, nothing goes missing.
TEST(ExplodeAllOrNothing, APieceThatCannotTakeTheScaleFailsTheExplode) {
  AcDbDatabase db(true, true);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName("Curved");
  AcDbObjectId block;
  ASSERT_EQ(table->add(block, rec), Acad::eOk);
  table->close();
  // The line goes in ahead of the hatch, so a piece that can take either scale precedes the one
  // that cannot.
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  ASSERT_EQ(rec->appendAcDbEntity(line), Acad::eOk);
  line->close();
  auto* hatch = new AcDbHatch;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  // Bulge 1 is a half circle (4 * atan(1) = pi), so two of them make a full circle of diameter 1
  // about (0.5, 0); the last vertex repeats the first.
  v.append(AcGePoint2d(0, 0)), v.append(AcGePoint2d(1, 0)), v.append(AcGePoint2d(0, 0));
  b.append(1.0), b.append(1.0), b.append(0.0);
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kDefault, v, b), Acad::eOk);
  ASSERT_EQ(rec->appendAcDbEntity(hatch), Acad::eOk);
  hatch->close();
  rec->close();

  for (const AcGeScale3d s : {AcGeScale3d(2, 2, 2), AcGeScale3d(2, 3, 1)}) {
    AcDbBlockReference ref(AcGePoint3d(512345.25, 4012345.75, 0), block);
    ref.setScaleFactors(s);
    AcDbVoidPtrArray pieces;
    const Acad::ErrorStatus es = ref.explode(pieces);
    if (s.sx == s.sy) {
      EXPECT_EQ(es, Acad::eOk);
      EXPECT_EQ(pieces.length(), 2);
    } else {
      EXPECT_NE(es, Acad::eOk);
      EXPECT_EQ(pieces.length(), 0) << "no half explode";
    }
    // The caller owns the pieces; the cast from void* lets delete run their destructors.
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);
  }
}

}  // namespace
