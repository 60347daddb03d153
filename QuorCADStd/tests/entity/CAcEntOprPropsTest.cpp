/*
 * Copies text, attribute and general entity properties from one entity to another, target first,
 * and sets and reads colour indexes. The text test uses entities stored in a drawing, where the
 * open mode decides whether the target takes anything. The second test works mainly on entities in
 * no drawing and stores one line, because a by-layer colour needs a layer to be looked up.
 */
#include <gtest/gtest.h>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbLine.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

TEST(CAcEntOprProps, TextPropertiesCopyWithMirrorsAndAlignment) {
  WorkingDrawing d;
  const AcGePoint3d site(512345.25, 4012345.75, 0);
  auto* source = new AcDbText(site, "道路 K0+120");
  source->setHeight(2.5);
  source->setRotation(0.3);
  source->setWidthFactor(0.8);
  source->setMirroredInX(true);
  source->setHorizontalMode(AcDb::kTextCenter);
  // The point lies away from the insertion point, so a copy that took only one of the two would be
  // noticed.
  source->setAlignmentPoint(site + AcGeVector3d(5, 1, 0));
  const AcDbObjectId sid = Append(d.db()->modelSpaceId(), source);
  {
    AcDbText* placed = nullptr;  // a centred text settles its position from its point
    ASSERT_EQ(acdbOpenObject(placed, sid, AcDb::kForWrite), Acad::eOk);
    placed->adjustAlignment(d.db());
    // Closed before the text is opened for read below, which would fail while it is held for
    // write.
    placed->close();
  }
  const AcDbObjectId tid = Append(d.db()->modelSpaceId(), new AcDbText(AcGePoint3d(0, 0, 0), "x"));

  AcDbText* s = nullptr;
  AcDbText* t = nullptr;
  ASSERT_EQ(acdbOpenObject(s, sid, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(t, tid, AcDb::kForRead), Acad::eOk);
  CAcEntOpr::SetAcDbTextProp(t, s);  // a target open for read takes nothing
  EXPECT_STREQ(t->textStringConst(), "x");
  // The same pointer goes from read to write, so the refused copy and the one that works differ
  // only in open mode.
  ASSERT_EQ(t->upgradeOpen(), Acad::eOk);
  CAcEntOpr::SetAcDbTextProp(t, s);
  EXPECT_STREQ(t->textStringConst(), "道路 K0+120");
  EXPECT_TRUE(t->isMirroredInX());
  // Only X is mirrored in the source, which would expose swapped flags.
  EXPECT_FALSE(t->isMirroredInY());
  EXPECT_EQ(t->horizontalMode(), AcDb::kTextCenter);
  cadstdtest::ExpectNear(t->alignmentPoint(), site + AcGeVector3d(5, 1, 0), "centred on the source's point");
  cadstdtest::ExpectNear(t->position(), s->position(), "same place");
  EXPECT_EQ(t->widthFactor(), 0.8);
  EXPECT_EQ(t->rotation(), 0.3);
  t->close();
  s->close();
}

TEST(CAcEntOprProps, AttributeAndEntityPropertiesAndColours) {
  WorkingDrawing d;
  AcDbAttribute a, b;
  a.setTag("NO");
  a.setFieldLength(12);
  a.setInvisible(true);
  CAcEntOpr::SetAcDbAttributeProp(&b, &a);
  EXPECT_STREQ(b.tagConst(), "NO");
  EXPECT_EQ(b.fieldLength(), 12);
  EXPECT_TRUE(b.isInvisible());
  CAcEntOpr::SetAcDbAttributeProp(nullptr, &a);

  AcDbLine src(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), dst(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  src.setColorIndex(3);
  src.setLinetypeScale(2.5);
  src.setVisibility(AcDb::kInvisible);
  CAcEntOpr::SetAcDbEntityProp(&dst, &src);
  EXPECT_EQ(dst.colorIndex(), 3);
  EXPECT_EQ(dst.linetypeScale(), 2.5);
  EXPECT_EQ(dst.visibility(), AcDb::kInvisible);

  struct Case {
    int number, index;
  };
  // 0 is by block and 256 by layer; both pass through unchanged, like the plain index 7.
  for (const Case c : {Case{0, 0}, Case{7, 7}, Case{256, 256}}) EXPECT_EQ(CAcEntOpr::AcColor(c.number).colorIndex(), c.index);
  EXPECT_EQ(CAcEntOpr::SetColorIndex(static_cast<AcDbEntity*>(nullptr), 3), 0);
  EXPECT_EQ(CAcEntOpr::SetColorIndex(&dst, 5), 1);
  EXPECT_EQ(CAcEntOpr::GetColorIndex(&dst), 5);
  dst.setColorIndex(256);
  EXPECT_EQ(CAcEntOpr::GetColorIndex(&dst), 0) << "by layer, in no drawing: no layer opens";
  auto* onLayer = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  onLayer->setDatabaseDefaults(d.db());
  // Set after setDatabaseDefaults, which assigns a colour of its own and would overwrite this one.
  onLayer->setColorIndex(256);
  const AcDbObjectId lid = Append(d.db()->modelSpaceId(), onLayer);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, lid, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(CAcEntOpr::GetColorIndex(e), 7) << "by layer: layer 0's white";
  e->close();
}

}  // namespace
