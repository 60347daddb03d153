/*
 * Draws lines, arcs, circles and points through CAcEntAdd and checks three things: what is
 * refused, which space the entity lands in, and what a DXF reader finds after saving. Further
 * tests cover lists of entities, closing them, and line types looked up or loaded through
 * CAcEntOpr and CAcEntAdd. Ownership is the thread to follow: an entity that was appended belongs
 * to the drawing, while one whose append failed is still the caller's to delete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/acedhost.h"

namespace {

using cadstdtest::WorkingDrawing;

using cadstdtest::kPi;

// Gives the space record that holds the entity. If the open fails, the test records a failure and
// goes on with a null id.
AcDbObjectId OwnerOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
  const AcDbObjectId owner = e ? e->ownerId() : AcDbObjectId::kNull;
  if (e) e->close();
  return owner;
}

TEST(CAcEntAddBasic, DegenerateInputMakesNothing) {
  WorkingDrawing d;
  // The limit itself is exact at the origin; at survey coordinates a length either side.
  const AcGePoint3d o(0, 0, 0), p(512345.25, 4012345.75, 0);
  // A length of exactly 1e-05 is still refused and 1.1e-05 is accepted.
  EXPECT_TRUE(CAcEntAdd::AddLine(o, o + AcGeVector3d(1e-05, 0, 0), AcDbObjectId::kNull, nullptr, nullptr, 1).isNull());
  EXPECT_FALSE(CAcEntAdd::AddLine(o, o + AcGeVector3d(0, 1.1e-05, 0), AcDbObjectId::kNull, nullptr, nullptr, 1).isNull());
  // Near y = 4012345.75 neighbouring doubles lie about 4.7e-10 apart, so an end point 1e-05 away
  // does not give exactly that length. Hence 5e-06 and 2e-05, clear of the limit on both sides.
  EXPECT_TRUE(CAcEntAdd::AddLine(p, p + AcGeVector3d(0, 5e-06, 0), AcDbObjectId::kNull, nullptr, nullptr, 1).isNull());
  EXPECT_FALSE(CAcEntAdd::AddLine(p, p + AcGeVector3d(2e-05, 0, 0), AcDbObjectId::kNull, nullptr, nullptr, 1).isNull());
  // This form takes the length as a number, so the limit can be tested exactly even at survey
  // coordinates.
  EXPECT_TRUE(CAcEntAdd::AddLine(p, 1e-05, 0.3, AcDbObjectId::kNull, nullptr, nullptr, 1).isNull());
  // The Create calls report refusal with a null pointer, the Add calls with a null id.
  EXPECT_EQ(CAcEntAdd::CreateLine(p, -1e-06, 0.3, AcDbObjectId::kNull, nullptr, 1), nullptr);
  EXPECT_TRUE(CAcEntAdd::AddCircle(p, 0, AcDbObjectId::kNull, nullptr, nullptr).isNull());
  EXPECT_EQ(CAcEntAdd::CreateCircle(p, -1, AcDbObjectId::kNull, nullptr), nullptr);
  // The radius is fine here; the sweep of 1e-06 is what is too small.
  EXPECT_TRUE(CAcEntAdd::AddArc(p, 5, 1.0, 1.0 + 1e-06, AcDbObjectId::kNull, nullptr, nullptr).isNull());
  EXPECT_TRUE(CAcEntAdd::AddArc(p, 0, 1.0, 2.0, AcDbObjectId::kNull, nullptr, nullptr).isNull());
  EXPECT_TRUE(CAcEntAdd::AddEntity(static_cast<AcDbEntity*>(nullptr), nullptr, 1).isNull());
}

// What was drawn is what the format's peer reader finds, at the origin and at survey
// coordinates.
TEST(CAcEntAddBasic, LinesArcsCirclesAndPointsAsThePeerReadsThem) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcGePoint3d o = AcGePoint3d::kOrigin + site;
    // Length 10 at a quarter turn ends at (0,10) from the start. The last argument comes back from
    // the file as the line-type scale 2.0.
    ASSERT_FALSE(CAcEntAdd::AddLine(o, 10, kPi / 2, AcDbObjectId::kNull, nullptr, nullptr, 2.0).isNull());
    // The two points give directions only. They lie 3 and 7 from the centre, yet the radius stays
    // 5, and the angles are 270 and 0 degrees.
    ASSERT_FALSE(CAcEntAdd::AddArc(o, 5, o + AcGeVector3d(0, -3, 0), o + AcGeVector3d(7, 0, 0), AcDbObjectId::kNull,
                                   nullptr, nullptr).isNull());
    ASSERT_FALSE(CAcEntAdd::AddCircle(o + AcGeVector3d(1, 2, 0), 4, AcDbObjectId::kNull, nullptr, nullptr).isNull());
    ASSERT_FALSE(CAcEntAdd::AddPoint(o + AcGeVector3d(-1, -2, 3), AcDbObjectId::kNull, nullptr, nullptr).isNull());
    const std::string file = quortest::FreshDir("entadd") + "/basic.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk) << d.db()->lastFileError();
    std::string out;
    ASSERT_EQ(quortest::RunPython(R"(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ox, oy = float(sys.argv[2]), float(sys.argv[3])
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        print(t, round(e.dxf.end.x - ox, 6), round(e.dxf.end.y - oy, 6), e.dxf.ltscale)
    elif t == 'ARC':
        print(t, round(e.dxf.start_angle, 6), round(e.dxf.end_angle, 6), e.dxf.radius)
    elif t == 'CIRCLE':
        print(t, round(e.dxf.center.x - ox, 6), round(e.dxf.center.y - oy, 6), e.dxf.radius)
    else:
        print(t, round(e.dxf.location.x - ox, 6), round(e.dxf.location.y - oy, 6), e.dxf.location.z)
)",
                                  {file, std::to_string(site.x), std::to_string(site.y)}, out),
              0)
        << out;
    // The lines follow the order of drawing. The site is subtracted and the result rounded to six
    // places, so one expected text serves both sites.
    EXPECT_EQ(out, "LINE 0.0 10.0 2.0\nARC 270.0 0.0 5.0\nCIRCLE 1.0 2.0 4.0\nPOINT -1.0 -2.0 3.0\n");
  }
}

TEST(CAcEntAddBasic, EntitiesGoToTheCurrentSpace) {
  WorkingDrawing d;
  const AcGePoint3d a(0, 0, 0), b(1, 1, 0);
  EXPECT_EQ(OwnerOf(CAcEntAdd::AddLine(a, b, AcDbObjectId::kNull, nullptr, nullptr, 1)), d.db()->modelSpaceId());
  ASSERT_EQ(d.db()->setTilemode(false), Acad::eOk);
  EXPECT_EQ(OwnerOf(CAcEntAdd::AddLine(a, b, AcDbObjectId::kNull, nullptr, nullptr, 1)), d.db()->paperSpaceId());
  // Tile mode is still off here, so looking at that setting alone would wrongly choose paper
  // space.
  ASSERT_EQ(acedMspace(), Acad::eOk);  // the layout's model-space viewport
  EXPECT_EQ(OwnerOf(CAcEntAdd::AddLine(a, b, AcDbObjectId::kNull, nullptr, nullptr, 1)), d.db()->modelSpaceId());
  ASSERT_EQ(acedPspace(), Acad::eOk);
  ASSERT_EQ(d.db()->setTilemode(true), Acad::eOk);
  EXPECT_EQ(OwnerOf(CAcEntAdd::AddLine(a, b, AcDbObjectId::kNull, nullptr, nullptr, 1)), d.db()->modelSpaceId());
}

TEST(CAcEntAddBasic, ListsKeepTheirPlacesAndASpaceHeldElsewhereIsSaid) {
  WorkingDrawing d;
  AcArray<void*> list;
  list.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  auto* resident = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  ASSERT_FALSE(CAcEntAdd::AddEntity(resident, nullptr, 1).isNull());
  // Closed but resident, so the pointer may stand in the list, but a second append of it has to
  // fail.
  list.append(resident);  // already in the drawing: its append fails
  list.append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  const AcArray<AcDbObjectId> ids = CAcEntAdd::AddEntity(list, nullptr, 1);
  // Results match the input by index: the failed entry leaves a null id in the middle and does not
  // shift the circle's id forward.
  ASSERT_EQ(ids.length(), 3);
  EXPECT_FALSE(ids[0].isNull());
  EXPECT_TRUE(ids[1].isNull());
  EXPECT_FALSE(ids[2].isNull());

  plat::UiRecorder rec;
  plat::ScopedUiHost scoped(&rec);
  AcDbBlockTableRecord* held = nullptr;  // the space is open for write elsewhere
  ASSERT_EQ(acdbOpenObject(held, d.db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  std::vector<AcDbEntity*> more = {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0))};
  // When the space cannot be opened the result is an empty array, not a null id for each entity.
  // The caller has to check the length before indexing.
  EXPECT_EQ(CAcEntAdd::AddEntity(more, nullptr, 1).length(), 0);
  // Counted before the single-entity calls below, so the one message is due to the list call.
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, "Blocktable record open wrong!");
  auto* single = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
  EXPECT_TRUE(CAcEntAdd::AddEntity(single, nullptr, 1).isNull());
  EXPECT_TRUE(single->objectId().isNull()) << "still the caller's";
  // AddCircle makes its circle internally, so on failure the caller gets a null id and no pointer
  // to clean up.
  EXPECT_TRUE(CAcEntAdd::AddCircle(AcGePoint3d(0, 0, 0), 1, AcDbObjectId::kNull, nullptr, nullptr).isNull());
  held->close();
  // Neither line got into the drawing, so the test disposes of both: this one directly, the one in
  // the list through DeleteEntity.
  delete single;
  CAcEntOpr::DeleteEntity(more);
}

TEST(CAcEntAddBasic, CloseEntityClosesOnlyEntitiesLastFirst) {
  WorkingDrawing d;
  AcArray<void*> objects;
  auto* a = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  auto* b = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  // The final 0 leaves the entities open after the append, where the other tests pass 1 to have
  // them closed. That gives closeEntity something to close.
  const AcDbObjectId ia = CAcEntAdd::AddEntity(a, nullptr, 0), ib = CAcEntAdd::AddEntity(b, nullptr, 0);
  AcDbLayerTable* table = nullptr;  // an open object that is no entity stays open
  ASSERT_EQ(d.db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  objects.append(a);
  objects.append(nullptr);
  objects.append(table);
  objects.append(b);
  CAcEntAdd::closeEntity(objects);
  // The null entry is passed over, and the list keeps its four entries, now with pointers to
  // closed entities.
  EXPECT_EQ(objects.length(), 4);
  EXPECT_TRUE(table->isWriteEnabled());
  table->close();
  AcDbEntity* e = nullptr;
  for (AcDbObjectId id : {ia, ib}) {
    // An entity that was still open would refuse this open for write, so success proves that it
    // was closed.
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->close();
  }
}

TEST(CAcEntAddBasic, LineTypesAreFoundOrLoaded) {
  WorkingDrawing d;
  EXPECT_FALSE(CAcEntOpr::GetLineId(d.db(), "Continuous").isNull());
  EXPECT_TRUE(CAcEntOpr::GetLineId(d.db(), "NoSuchType").isNull());
  EXPECT_TRUE(CAcEntOpr::GetLineId(nullptr, "Continuous").isNull());
  AcDbLinetypeTable* t = nullptr;  // the look-up closed the table again
  // Opening for write succeeds only if nobody else holds the table, which makes it a test for a
  // forgotten close.
  ASSERT_EQ(d.db()->getLinetypeTable(t, AcDb::kForWrite), Acad::eOk);
  t->close();
  EXPECT_TRUE(CAcEntAdd::AddLineType(nullptr, "NoSuchType").isNull());
  // A type the drawing lacks comes from the host's ISO line-type file, once.
  ASSERT_TRUE(CAcEntOpr::GetLineId(d.db(), "DASHED").isNull());
  // A null database stands for the working drawing: the loaded type is found in d.db() right
  // after.
  const AcDbObjectId dashed = CAcEntAdd::AddLineType(nullptr, "DASHED");
  ASSERT_FALSE(dashed.isNull());
  EXPECT_EQ(CAcEntOpr::GetLineId(d.db(), "DASHED"), dashed);
  // The name matches without regard to case, and the existing record is returned instead of a
  // second one being loaded.
  EXPECT_EQ(CAcEntAdd::AddLineType(d.db(), "dashed"), dashed);
}

}  // namespace
