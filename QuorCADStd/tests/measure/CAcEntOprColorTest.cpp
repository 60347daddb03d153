/*
 * Checks that CAcEntOpr::SetColor recolours entities in place, without exploding them or adding
 * pieces. The first test nests one block in another, places a reference with an attribute beside a
 * polyline, recolours both and reads the colours back from the drawing. It then saves a DXF and
 * lets ezdxf report the same entities from the file, so the result is confirmed by a second
 * reader. The second test covers a call without a database and a list holding ids that have to be
 * skipped. The helpers close what they open, so they can be called between recolouring steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "MeasureTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;
using measuretest::kSite;
using measuretest::Pline;

// Gives -1 when the id does not open. Colour indexes run from 0 (by block) to 256 (by layer), so a
// failed open shows up as a mismatch and never as a colour.
int ColourOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return -1;
  const int c = e->colorIndex();
  e->close();
  return c;
}

// Erased entities are skipped, so the count falls when an entity is erased and rises when pieces
// are added. The iterator belongs to the caller and is deleted here.
int Count(AcDbObjectId record) {
  AcDbBlockTableRecord* rec = nullptr;
  EXPECT_EQ(acdbOpenObject(rec, record, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it, true, true);
  rec->close();
  int n = 0;
  for (; !it->done(); it->step()) ++n;
  delete it;
  return n;
}

// After add the record belongs to the database, so it is closed and not deleted. The table is
// closed too, which lets later code open it again.
AcDbObjectId LockedLayer(AcDbDatabase* db) {
  AcDbLayerTable* table = nullptr;
  EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName("Locked");
  rec->setIsLocked(true);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

// A recoloured block reference and polyline keep their kind and place; the definition
// shows the reference's colour through colour by block; the peer reader agrees.
TEST(CAcEntOprColor, RecoloursInPlaceWithoutBreakingAnything) {
  WorkingDrawing d;
  const AcDbObjectId bolt = cadstdtest::AddBlock(d.db(), "Bolt");
  auto* boltLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // An explicit colour, so that the later change to 0 proves that even a fixed colour two blocks
  // deep gives way to by block.
  boltLine->setColorIndex(5);
  const AcDbObjectId boltLineId = Append(bolt, boltLine);
  const AcDbObjectId sign = cadstdtest::AddBlock(d.db(), "Sign");
  const AcDbObjectId outline =
      Append(sign, Pline({{0, 0}, {4, 0}, {4, 2}}, {0, 0.5}, AcGeVector3d()));
  const AcDbObjectId ring =
      Append(sign, new AcDbCircle(AcGePoint3d(2, 1, 0), AcGeVector3d::kZAxis, 0.5));
  const AcDbObjectId nested = Append(sign, new AcDbBlockReference(AcGePoint3d(1, 1, 0), bolt));
  // Counted before recolouring, as the baseline for the check that the definition gains and loses
  // nothing.
  const int signCount = Count(sign);

  const AcDbObjectId ms = d.db()->modelSpaceId();
  const AcDbObjectId ref = Append(ms, new AcDbBlockReference(AcGePoint3d::kOrigin + kSite, sign));
  AcDbObjectId attId;
  {
    AcDbBlockReference* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
    // The attribute hangs on the reference and not in the Sign definition, so it has to be
    // recoloured separately. It starts at 2, which differs from the 3 asked for.
    auto* att = new AcDbAttribute;
    att->setTag("NO");
    att->setTextString("7");
    att->setColorIndex(2);
    ASSERT_EQ(r->appendAttribute(attId, att), Acad::eOk);
    att->close();
    r->close();
  }
  const AcDbObjectId road =
      Append(ms, Pline({{0, 0}, {30, 0}, {30, 20}, {0, 20}}, {0, 0.4, 0}, kSite));
  // The reference and the road are both in by now; an exploded road, with its arc segment of bulge
  // 0.4, would raise this number.
  const int msCount = Count(ms);

  AcArray<AcDbObjectId> got = CAcEntOpr::SetColor(ref, 3, d.db());
  ASSERT_EQ(got.length(), 1);
  EXPECT_EQ(got[0], ref);
  EXPECT_EQ(ColourOf(ref), 3);
  EXPECT_EQ(ColourOf(attId), 3) << "its attributes";
  for (AcDbObjectId id : {outline, ring, nested, boltLineId})
    EXPECT_EQ(ColourOf(id), 0) << "by block inside definitions";
  // A value above 256 carries a true colour: 257 + 255 comes back from the saved file as RGB (255,
  // 0, 0) next to index 1.
  got = CAcEntOpr::SetColor(road, 257 + 255, d.db());
  ASSERT_EQ(got.length(), 1);
  EXPECT_EQ(got[0], road);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(road), 0);
  EXPECT_EQ(Count(ms), msCount) << "no pieces appear";
  EXPECT_EQ(Count(sign), signCount) << "the definition keeps its polyline";

  const std::string file = quortest::FreshDir("colour") + "/colour.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk) << d.db()->lastFileError();
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    print(e.dxftype(), e.dxf.color, e.rgb if e.dxf.hasattr('true_color') else None)
    for a in (e.attribs if e.dxftype() == 'INSERT' else []):
        print(' ', a.dxf.tag, a.dxf.color)
print('Sign', [(e.dxftype(), e.dxf.color) for e in doc.blocks.get('Sign')])
)",
                                {file}, out),
            0)
      << out;
  // The order is that of model space, with the attribute indented under its INSERT. The reference
  // has no true colour, hence None, while the three parts of Sign stay whole and read 0.
  EXPECT_EQ(out,
            "INSERT 3 None\n  NO 3\nLWPOLYLINE 1 (255, 0, 0)\n"
            "Sign [('LWPOLYLINE', 0), ('CIRCLE', 0), ('INSERT', 0)]\n");
}

TEST(CAcEntOprColor, PlainRecolouringLockedLayersAndLists) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const AcDbObjectId mark = cadstdtest::AddBlock(d.db(), "Mark");
  const AcDbObjectId inMark =
      Append(mark, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const AcDbObjectId ref = Append(ms, new AcDbBlockReference(AcGePoint3d(5, 5, 0), mark));
  // With a null database the reference is still recoloured, but its definition is not touched: the
  // line in Mark keeps 256, by layer.
  EXPECT_EQ(CAcEntOpr::SetColor(ref, 4, nullptr).length(), 1);
  EXPECT_EQ(ColourOf(ref), 4);
  EXPECT_EQ(ColourOf(inMark), 256) << "without a database only the reference itself";

  const AcDbObjectId locked = LockedLayer(d.db());
  auto* held = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  held->setLayer(locked);
  const AcDbObjectId heldId = Append(ms, held);
  const AcDbObjectId a = Append(ms, new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(2, 1, 0)));
  const AcDbObjectId b = Append(ms, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  const AcDbObjectId gone = Append(ms, new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(2, 2, 0)));
  ASSERT_EQ(CAcEntOpr::ClearEntity(gone), Acad::eOk);
  AcArray<AcDbObjectId> ids;
  // The ids to be skipped stand between the two good ones, so the result must close the gaps and
  // keep the order: a first, then b.
  for (AcDbObjectId id : {a, heldId, gone, AcDbObjectId(), b}) ids.append(id);
  const AcArray<AcDbObjectId> done = CAcEntOpr::SetColor(ids, 6, d.db());
  ASSERT_EQ(done.length(), 2) << "locked, erased and null ids are left out";
  EXPECT_EQ(done[0], a);
  EXPECT_EQ(done[1], b);
  EXPECT_EQ(ColourOf(a), 6);
  EXPECT_EQ(ColourOf(b), 6);
  EXPECT_EQ(ColourOf(heldId), 256) << "an entity on a locked layer stays as it was";
  // The single id form respects the lock as well, also without a database, and reports it by an
  // empty list.
  EXPECT_TRUE(CAcEntOpr::SetColor(heldId, 1, nullptr).isEmpty());
}

}  // namespace
