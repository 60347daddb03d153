/*
 * Takes block references and definitions apart and checks the kind, order and place of the pieces.
 * Labelled must have run in the drawing before Reference, which finds that block by name. Results
 * come in two forms: pointers to entities in no database, which the test frees with
 * CAcEntOpr::DeleteEntity, and ids of pieces already added to the drawing. The pointer array is
 * used again from call to call and then holds just the pieces of the latest one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGeScale3d.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// A block with a line from (0,0) to (1,1), a visible attribute definition ABC and an
// invisible one.
AcDbObjectId Labelled(AcDbDatabase* db) {
  // The order line, shown, hidden matters to the copy test, which expects the line at index 0 of
  // three.
  const AcDbObjectId rec = AddBlock(db, "Labelled");
  Append(rec, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  auto* shown = new AcDbAttributeDefinition(AcGePoint3d(0, 2, 0), "ABC", "SHOWN", "");
  shown->setPreset(true);
  Append(rec, shown);
  auto* hidden = new AcDbAttributeDefinition(AcGePoint3d(0, 3, 0), "secret", "HIDDEN", "");
  hidden->setPreset(true);
  // Exploding a reference leaves this attribute out, while copying the definition keeps its
  // attribute definition; hence 2 pieces in one test and 3 in the other.
  hidden->setInvisible(true);
  Append(rec, hidden);
  return rec;
}

// Inserts at scale 1 and then sets the factors on the opened reference, so uneven and negative
// factors are stored on it directly.
AcDbObjectId Reference(AcDbDatabase* db, AcGePoint3d at, AcGeScale3d s, double rotation = 0) {
  const AcDbObjectId ref =
      CAcBlockOpr::InsertBlockReference(CAcBlockOpr::getBlockId("Labelled", db), at, rotation, 1, 1, 1);
  AcDbBlockReference* r = nullptr;
  EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
  r->setScaleFactors(s);
  r->close();
  return ref;
}

// Gives the default scale when the reference does not open, after the failed expectation has been
// recorded.
AcGeScale3d ScaleOf(AcDbObjectId id) {
  AcDbBlockReference* r = nullptr;
  EXPECT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
  const AcGeScale3d s = r ? r->scaleFactors() : AcGeScale3d();
  if (r) r->close();
  return s;
}

TEST(CAcBlockOprExplode, VisibleAttributesComeFirstAsTextsThenTheGeometry) {
  WorkingDrawing d;
  Labelled(d.db());
  const AcGePoint3d at(512345.25, 4012345.75, 0);
  // Three different factors, one negative: the line's end (1,1,0) must land at (2,3,0) from the
  // insertion point, so mixing up the axes or using one factor for both would show.
  const AcDbObjectId ref = Reference(d.db(), at, AcGeScale3d(2, 3, -1));
  AcArray<void*> pieces;
  ASSERT_EQ(CAcBlockOpr::ExplodeBlkRef(ref, pieces), 1);
  ASSERT_EQ(pieces.length(), 2);
  auto* text = AcDbText::cast(static_cast<AcDbEntity*>(pieces[0]));
  ASSERT_NE(text, nullptr);
  // AcDbAttribute derives from AcDbText, so the cast above would accept an attribute too; this
  // second cast rules that out.
  EXPECT_EQ(AcDbAttribute::cast(text), nullptr) << "a plain text, not an attribute";
  EXPECT_STREQ(text->textStringConst(), "ABC");
  auto* line = AcDbLine::cast(static_cast<AcDbEntity*>(pieces[1]));
  ASSERT_NE(line, nullptr);
  cadstdtest::ExpectNear(line->endPoint(), at + AcGeVector3d(2, 3, 0), "the reference's own scale");
  const AcGeScale3d s = ScaleOf(ref);
  EXPECT_EQ(s.sx, 2) << "the reference is not changed";
  EXPECT_EQ(s.sy, 3);
  EXPECT_EQ(s.sz, -1);
  CAcEntOpr::DeleteEntity(pieces);

  // A factor of -1 in x turns the end (1,1) into (-1,1); losing the sign would give (1,1).
  const AcDbObjectId mirrored = Reference(d.db(), at, AcGeScale3d(-1, 1, 1));
  ASSERT_EQ(CAcBlockOpr::ExplodeBlkRef(mirrored, pieces), 1);
  line = AcDbLine::cast(static_cast<AcDbEntity*>(pieces[1]));
  ASSERT_NE(line, nullptr);
  cadstdtest::ExpectNear(line->endPoint(), at + AcGeVector3d(-1, 1, 0), "mirror kept");
  CAcEntOpr::DeleteEntity(pieces);

  // Arcs under a non-uniform scale come apart as elliptical arcs, texts as the host scales
  // them; the reference keeps its scale.
  const AcDbObjectId worded = AddBlock(d.db(), "Worded");
  // With no attributes in this block the pieces follow the order of the definition, so the arc
  // added third is found at index 2.
  Append(worded, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  Append(worded, new AcDbText(AcGePoint3d(0, 0, 0), "inside"));
  Append(worded, new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, M_PI / 2));
  const AcDbObjectId wref = CAcBlockOpr::InsertBlockReference(worded, at, 0, 1, 1, 1);
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, wref, AcDb::kForWrite), Acad::eOk);
  r->setScaleFactors(AcGeScale3d(2, 3, 1));
  r->close();
  ASSERT_EQ(CAcBlockOpr::ExplodeBlkRef(wref, pieces), 1);
  ASSERT_EQ(pieces.length(), 3);
  line = AcDbLine::cast(static_cast<AcDbEntity*>(pieces[0]));
  ASSERT_NE(line, nullptr);
  cadstdtest::ExpectNear(line->endPoint(), at + AcGeVector3d(2, 3, 0), "true scale");
  auto* ellipse = AcDbEllipse::cast(static_cast<AcDbEntity*>(pieces[2]));
  ASSERT_NE(ellipse, nullptr) << "a quarter circle scaled (2, 3)";
  // The arc of radius 1 is stretched to 2 along x and 3 along y, and the major radius is the
  // larger of the two.
  EXPECT_NEAR(ellipse->majorRadius(), 3, 1e-9);
  EXPECT_EQ(ScaleOf(wref).sy, 3);
  CAcEntOpr::DeleteEntity(pieces);

  const AcDbObjectId bare = CAcBlockOpr::InsertBlockReference(AddBlock(d.db(), "Bare"), at, 0, 1, 1, 1);
  // A block without entities still explodes successfully: the result is 1 with no pieces, so 1
  // alone does not promise that there are any.
  EXPECT_EQ(CAcBlockOpr::ExplodeBlkRef(bare, pieces), 1);
  EXPECT_EQ(pieces.length(), 0);
}

// Exploded into the drawing, the pieces lie where the format's peer places the block's
// entities.
TEST(CAcBlockOprExplode, PiecesInTheDrawingAreWhereThePeerPutsThem) {
  WorkingDrawing d;
  Labelled(d.db());
  const AcGePoint3d at(512345.25, 4012345.75, 0);
  // Scale 2 and a rotation of 0.6 radians take the line's end (1,1) to about (0.521, 2.780) from
  // the insertion point.
  const AcDbObjectId ref = Reference(d.db(), at, AcGeScale3d(2, 2, 2), 0.6);
  const std::string before = quortest::FreshDir("explode") + "/before.dxf";
  // Saved before the explode, so the file still holds the single reference that the script picks
  // and places by its own matrix.
  ASSERT_EQ(d.db()->saveAs(before.c_str()), Acad::eOk);
  const AcArray<AcDbObjectId> ids = CAcBlockOpr::ExplodeBlkRef(ref);
  ASSERT_EQ(ids.length(), 2);
  EXPECT_FALSE(ref.isErased()) << "the reference stays";
  AcDbLine* line = nullptr;
  // The visible attribute's text comes first, so index 1 is the line.
  ASSERT_EQ(acdbOpenObject(line, ids[1], AcDb::kForRead), Acad::eOk);
  const AcGePoint3d end = line->endPoint();
  line->close();
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ins = doc.modelspace().query('INSERT')[0]
m = ins.matrix44()
for e in doc.blocks.get('Labelled').query('LINE'):
    p = m.transform(e.dxf.end)
    print(repr(p.x), repr(p.y))
)",
                                {before}, out),
            0)
      << out;
  double px = 0, py = 0;
  ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &px, &py), 2) << out;
  // At these coordinates the tolerance is about 0.0005 in x and 0.004 in y.
  EXPECT_NEAR(end.x, px, 1e-9 * at.x);
  EXPECT_NEAR(end.y, py, 1e-9 * at.y);
}

TEST(CAcBlockOprExplode, PlainExplodesAndCopiesOfADefinition) {
  WorkingDrawing d;
  const AcDbObjectId rec = Labelled(d.db());
  const AcDbObjectId ref = Reference(d.db(), AcGePoint3d(10, 0, 0), AcGeScale3d(1, 1, 1));
  const AcDbObjectId line = Append(d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcArray<void*> pieces;
  // A line is not a block reference, so the result is 0 and the array stays empty.
  EXPECT_EQ(CAcBlockOpr::ExplodeBlock(pieces, line), 0);
  EXPECT_EQ(pieces.length(), 0);
  EXPECT_EQ(CAcBlockOpr::ExplodeBlock(pieces, ref), 1);
  // Only a lower bound: how this plain form treats attributes is left open.
  EXPECT_GE(pieces.length(), 1);
  CAcEntOpr::DeleteEntity(pieces);

  ASSERT_EQ(CAcBlockOpr::ExplodeBlockRecorder(pieces, rec, 1), 1);
  ASSERT_EQ(pieces.length(), 3) << "line and both definitions, in the definition's coordinates";
  auto* copy = AcDbLine::cast(static_cast<AcDbEntity*>(pieces[0]));
  ASSERT_NE(copy, nullptr);
  // Compared exactly, since a copy of the definition goes through no insertion, scale or rotation.
  EXPECT_EQ(copy->endPoint(), AcGePoint3d(1, 1, 0));
  // The copy belongs to no database, so the array has to be freed by the test.
  EXPECT_TRUE(copy->objectId().isNull());
  CAcEntOpr::DeleteEntity(pieces);
  EXPECT_EQ(CAcBlockOpr::ExplodeBlockRecorder(pieces, line, 0), 0);
  EXPECT_EQ(CAcBlockOpr::ExplodeBlkRef(line, pieces), 0);
}

}  // namespace
