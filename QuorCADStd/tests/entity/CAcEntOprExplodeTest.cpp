/*
 * Checks how block references and polylines are broken up: one level by Explode, down to
 * unbreakable parts by ExplodeIterate, and into loose copies by ExplodeEntity. Part, Nested and
 * Reference build the sources. The calls that take ids put the pieces into a drawing, while those
 * that take entity pointers return entities in no drawing, which the caller frees with
 * DeleteEntity. The first test saves the drawing before and after the explode and has ezdxf
 * compare the pieces with its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGeScale3d.h"

namespace entexplode_test {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

// A block of a line, a circle, an arc and a text.
AcDbObjectId Part(AcDbDatabase* db) {
  const AcDbObjectId rec = AddBlock(db, "Part");
  Append(rec, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 1, 0)));
  Append(rec, new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.5));
  // The arc spans a quarter turn but starts at 0.25 rad, so neither end lies on an axis and a
  // mirrored or swapped end point shows up as a different point.
  Append(rec, new AcDbArc(AcGePoint3d(3, 0, 0), 1, 0.25, kPi / 2 + 0.25));
  Append(rec, new AcDbText(AcGePoint3d(0, -1, 0), "P1", AcDbObjectId::kNull, 0.25, 0));
  return rec;
}

AcDbObjectId Reference(AcDbObjectId space, AcDbObjectId record, AcGePoint3d at, AcGeScale3d s,
                       double rotation) {
  auto* ref = new AcDbBlockReference(at, record);
  // Scale and rotation are set while the pointer is still at hand; after Append the tests know the
  // reference only by its id.
  ref->setScaleFactors(s);
  ref->setRotation(rotation);
  return Append(space, ref);
}

std::string ClassOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  // The last argument lets erased entities open too. An id that cannot be opened gives an empty
  // name, which matches no class in an expectation.
  if (acdbOpenObject(e, id, AcDb::kForRead, true) != Acad::eOk) return "";
  const std::string n = e->isA()->name();
  e->close();
  return n;
}

std::vector<std::string> Classes(const AcArray<void*>& pieces) {
  std::vector<std::string> out;
  // The list holds untyped pointers, so each entry must be a live AcDbEntity; a null entry would
  // be dereferenced here. The names keep the order of the list, which the callers compare.
  for (int i = 0; i < pieces.length(); ++i)
    out.push_back(static_cast<AcDbEntity*>(pieces[i])->isA()->name());
  return out;
}

// The pieces of references in paper space, uniform and not, mirrored and turned,
// against the peer's own explode of the same saved references.
TEST(CAcEntOprExplode, PiecesGoToModelSpaceAsThePeerExplodesThem) {
  struct Case {
    double sx, sy, sz, rotation;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 0}, {2, 2, 2, kPi / 4}, {2, 3, 1, kPi / 6}, {-1, 1, 1, 0.5}, {0.5, 4, 1, 2.0}};
  // The second point has the size of real site coordinates, where a transform that loses digits
  // would show although it passes at the origin.
  for (const AcGePoint3d& at : {AcGePoint3d(0, 0, 0), AcGePoint3d(500000.25, 4000000.5, 0)})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << at.x << " scale " << c.sx << "," << c.sy);
      WorkingDrawing d;
      const AcDbObjectId part = Part(d.db());
      AcArray<AcDbObjectId> refs;
      refs.append(
          Reference(d.db()->paperSpaceId(), part, at, AcGeScale3d(c.sx, c.sy, c.sz), c.rotation));
      // The second reference is shifted and turned one radian further, so its pieces do not fall
      // on those of the first and the script can pair them by position.
      refs.append(Reference(d.db()->paperSpaceId(), part, at + AcGeVector3d(7, -3, 0),
                            AcGeScale3d(c.sx, c.sy, c.sz), c.rotation + 1));
      // Signs are ignored, so the mirrored case -1, 1, 1 counts as uniform and its circles stay
      // circles, while 2, 3, 1 and 0.5, 4, 1 do not count.
      const bool uniform = std::abs(c.sx) == std::abs(c.sy) && std::abs(c.sy) == std::abs(c.sz);
      const std::string dir = quortest::FreshDir("entexplode");
      const std::string before = dir + "/before.dxf", after = dir + "/after.dxf";
      // This save has to come before Explode, which erases the references: the script needs them
      // intact to explode them itself.
      ASSERT_EQ(d.db()->saveAs(before.c_str()), Acad::eOk) << d.db()->lastFileError();

      const AcArray<AcDbObjectId> pieces = CAcEntOpr::Explode(refs, 1);
      // Two references of the four entities in Part give eight pieces.
      ASSERT_EQ(pieces.length(), 8);
      for (int i = 0; i < refs.length(); ++i) EXPECT_TRUE(refs[i].isErased());
      for (int i = 0; i < pieces.length(); ++i) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, pieces[i], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(e->ownerId(), d.db()->modelSpaceId())
            << "model space whatever space the source was in";
        e->close();
      }
      ASSERT_EQ(d.db()->saveAs(after.c_str()), Acad::eOk);

      std::string out;
      // The script sorts both sets by type and rounded coordinates and compares them pair by pair,
      // so the order of the pieces does not matter. The tolerance grows with the insertion point:
      // at y = 4000000.5 it is 1e-9 times that, about 0.004, and at the origin it is 1e-9. The
      // coordinates passed as arguments serve only to size it.
      ASSERT_EQ(
          quortest::RunPython(R"(
import sys, ezdxf
before, after = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
paper = before.layouts.get(before.layout_names_in_taborder()[1])
want = []
for ins in paper.query('INSERT'):
    want += list(ins.virtual_entities())
got = list(after.modelspace())
assert len(after.layouts.get(after.layout_names_in_taborder()[1]).query('INSERT')) == 0, 'sources erased'
def key(e):
    t = e.dxftype()
    if t == 'LINE': pts = [e.dxf.start, e.dxf.end]
    # Circles, arcs and texts keep their points in their own plane's system: a mirror
    # turns that plane over.
    elif t == 'CIRCLE': pts = [e.ocs().to_wcs(e.dxf.center)]
    elif t == 'ARC': pts = [e.ocs().to_wcs(e.dxf.center), e.start_point, e.end_point]
    elif t == 'ELLIPSE': pts = [e.dxf.center, e.start_point, e.end_point]
    elif t == 'TEXT': pts = [e.ocs().to_wcs(e.dxf.insert)]
    else: pts = []
    return t, pts, e
def values(e):
    t = e.dxftype()
    if t == 'CIRCLE' or t == 'ARC': return [e.dxf.radius]
    if t == 'ELLIPSE': return [e.dxf.major_axis.magnitude, e.dxf.ratio]
    # The host scales text heights by the matrix's mean scale: only uniform scales agree.
    if t == 'TEXT': return [e.dxf.height] if sys.argv[5] == '1' else []
    return []
size = max(1.0, abs(float(sys.argv[3])), abs(float(sys.argv[4])))
tol = 1e-9 * size
W = sorted([key(e) for e in want], key=lambda k: (k[0], round(k[1][0].x, 3), round(k[1][0].y, 3), round(k[1][-1].x, 3)))
G = sorted([key(e) for e in got], key=lambda k: (k[0], round(k[1][0].x, 3), round(k[1][0].y, 3), round(k[1][-1].x, 3)))
assert [k[0] for k in W] == [k[0] for k in G], ([k[0] for k in W], [k[0] for k in G])
for (t, wp, we), (_, gp, ge) in zip(W, G):
    for a, b in zip(wp, gp):
        assert a.isclose(b, abs_tol=tol), (t, a, b)
    for a, b in zip(values(we), values(ge)):
        assert abs(a - b) <= 1e-9 * max(1.0, abs(a)), (t, a, b)
    if t == 'TEXT': assert we.dxf.text == ge.dxf.text
print(sorted(set(k[0] for k in W)))
)",
                              std::vector<std::string>{before, after, std::to_string(at.x),
                                                       std::to_string(at.y), uniform ? "1" : "0"},
                              out),
          0)
          << out;
      // The script prints the kinds of piece it found, after asserting that both sides have the
      // same ones. Under a non-uniform scale the circle and the arc become ellipses, and under a
      // uniform one no ellipse may appear.
      EXPECT_EQ(out.find("ELLIPSE") != std::string::npos, !uniform)
          << "non-uniform scales make ellipses: " << out;
    }
}

TEST(CAcEntOprExplode, OnceOnlyValidIdsAndTheEraseFlag) {
  WorkingDrawing d;
  const AcDbObjectId part = Part(d.db());
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const AcDbObjectId keep = Reference(ms, part, AcGePoint3d(1, 2, 0), AcGeScale3d(1, 1, 1), 0);
  const AcDbObjectId line = Append(ms, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId gone = Reference(ms, part, AcGePoint3d(0, 0, 0), AcGeScale3d(1, 1, 1), 0);
  ASSERT_EQ(CAcEntOpr::ClearEntity(gone), Acad::eOk);
  AcArray<AcDbObjectId> ids;
  ids.append(AcDbObjectId::kNull);
  ids.append(gone);
  ids.append(keep);
  const AcArray<AcDbObjectId> pieces = CAcEntOpr::Explode(ids, 0);
  // All four pieces come from keep; the null id and the erased reference add nothing and do not
  // stop the call.
  ASSERT_EQ(pieces.length(), 4);
  EXPECT_FALSE(keep.isErased()) << "erase flag 0 keeps the reference";
  // Pieces follow the order of the block's entities, and Part appends its text last.
  EXPECT_EQ(ClassOf(pieces[3]), "AcDbText");
  // An empty result does not tell whether the source survived: this line is erased, while the
  // locked reference further down also yields nothing and stays.
  EXPECT_TRUE(CAcEntOpr::Explode(line, 1).isEmpty()) << "a line does not break";
  EXPECT_TRUE(line.isErased()) << "but it is erased all the same";

  // A reference on a locked layer is neither broken nor erased.
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(d.db()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName("Frozen plan");
  layer->setIsLocked(true);
  AcDbObjectId lockedId;
  // From here the table owns the record, so it is closed and not deleted. Both it and the table
  // are closed before the layer is used, or later opens would find them held for write.
  ASSERT_EQ(layers->add(lockedId, layer), Acad::eOk);
  layer->close();
  layers->close();
  auto* held = new AcDbBlockReference(AcGePoint3d(0, 0, 0), part);
  // The layer is set before the reference enters the drawing, so the test never has to open an
  // entity for write on a locked layer.
  held->setLayer(lockedId);
  const AcDbObjectId heldId = Append(ms, held);
  EXPECT_TRUE(CAcEntOpr::Explode(heldId, 1).isEmpty());
  EXPECT_FALSE(heldId.isErased());
}

TEST(CAcEntOprExplode, PiecesStayInTheSourcesOwnDrawing) {
  WorkingDrawing working;
  // A second drawing beside the working one. If Explode took the current drawing instead of the
  // source's own, the pieces would turn up in working.
  AcDbDatabase side(true, true);
  const AcDbObjectId part = Part(&side);
  const AcDbObjectId ref = Reference(side.paperSpaceId(), part, AcGePoint3d(500000, 4000000, 0),
                                     AcGeScale3d(1, 1, 1), 0);
  const AcArray<AcDbObjectId> pieces = CAcEntOpr::Explode(ref, 1);
  ASSERT_EQ(pieces.length(), 4);
  for (int i = 0; i < pieces.length(); ++i) EXPECT_EQ(pieces[i].database(), &side);
  EXPECT_TRUE(CAcEntOpr::GetAllEntId(working.db()).isEmpty());
  // The reference sat in paper space, so finding four entities in the model space of side also
  // shows that the pieces changed space within their own drawing.
  EXPECT_EQ(CAcEntOpr::GetAllEntId(&side).length(), 4);
}

// A block holding a nested reference and a polyline with an arc segment.
AcDbObjectId Nested(AcDbDatabase* db) {
  // Broken down fully this gives six pieces: line, circle, arc and text from Part, then a line and
  // an arc from the polyline.
  const AcDbObjectId part = Part(db);
  const AcDbObjectId outer = AddBlock(db, "Outer");
  Reference(outer, part, AcGePoint3d(10, 0, 0), AcGeScale3d(1, 1, 1), 0);
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(0, 0));
  // A bulge is the tangent of a quarter of the arc's angle, and 1.0 is tan 45 degrees, hence 180
  // degrees. It belongs to the vertex where the segment starts.
  pl->addVertexAt(1, AcGePoint2d(4, 0), 1.0);  // a half circle to the next vertex
  pl->addVertexAt(2, AcGePoint2d(4, 4));
  Append(outer, pl);
  return outer;
}

TEST(CAcEntOprExplode, IterateBreaksUntilNothingBreaks) {
  WorkingDrawing d;
  const AcDbObjectId outer = Nested(d.db());
  // The holder is an ordinary block and not a space, so the owner check below can tell pieces put
  // beside the source from pieces sent to model space.
  const AcDbObjectId layout = AddBlock(d.db(), "Holder");
  const AcDbObjectId ref =
      Reference(layout, outer, AcGePoint3d(500000, 4000000, 0), AcGeScale3d(1, 1, 1), 0);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, ref, AcDb::kForRead), Acad::eOk);
  AcArray<void*> pieces = CAcEntOpr::ExplodeIterate(e);
  e->close();
  std::vector<std::string> kinds = Classes(pieces);
  // Sorted because only the set of kinds matters here. Of the two arcs and two lines, one each
  // comes from Part and one each from the polyline.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"AcDbArc", "AcDbArc", "AcDbCircle", "AcDbLine",
                                             "AcDbLine", "AcDbText"}));
  CAcEntOpr::DeleteEntity(pieces);
  EXPECT_TRUE(CAcEntOpr::ExplodeIterate(static_cast<AcDbEntity*>(nullptr)).isEmpty());

  // By id: the pieces beside the source, which stays.
  const AcArray<AcDbObjectId> ids = CAcEntOpr::ExplodeIterate(ref);
  ASSERT_EQ(ids.length(), 6);
  for (int i = 0; i < ids.length(); ++i) {
    ASSERT_EQ(acdbOpenObject(e, ids[i], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(e->ownerId(), layout);
    e->close();
  }
  EXPECT_FALSE(ref.isErased());

  const AcDbObjectId line =
      Append(layout, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcArray<AcDbObjectId> two;
  two.append(line);
  two.append(AcDbObjectId::kNull);
  two.append(ref);
  // One id for the line, none for the null and six for the reference make seven. The reference can
  // be broken again because the earlier call by id left it in place.
  const AcArray<AcDbObjectId> joined = CAcEntOpr::ExplodeIterate(two);
  ASSERT_EQ(joined.length(), 7) << "the line itself, nothing for the null id, then the pieces";
  EXPECT_EQ(joined[0], line);
  ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForRead), Acad::eOk);
  // The pointer form differs from the id form on something unbreakable: the list above holds the
  // line's own id, while here the result is empty, so a caller has to deal with the whole entity
  // itself.
  AcArray<void*> none = CAcEntOpr::ExplodeIterate(e);
  e->close();
  EXPECT_TRUE(none.isEmpty()) << "a line as a pointer gives nothing";
}

TEST(CAcEntOprExplode, FlattenKeepsPolylinesAndSolidHatchesWhole) {
  WorkingDrawing d;
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(0, 0));
  pl->addVertexAt(1, AcGePoint2d(4, 0));
  // The bulge on the third vertex makes the last segment a half circle; the two before it are
  // straight.
  pl->addVertexAt(2, AcGePoint2d(4, 4), 1.0);
  pl->addVertexAt(3, AcGePoint2d(8, 4));
  const AcDbObjectId poly = Append(d.db()->modelSpaceId(), pl);
  AcArray<void*> pieces;
  // An entry already in the list shows that ExplodeEntity appends and does not clear.
  void* earlier = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(9, 9, 0));
  pieces.append(earlier);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, poly, AcDb::kForRead), Acad::eOk);
  // The result is 1 although two pieces are added, so it reports success and is no count.
  EXPECT_EQ(CAcEntOpr::ExplodeEntity(pieces, e), 1);
  e->close();
  EXPECT_EQ(Classes(pieces), (std::vector<std::string>{"AcDbLine", "AcDbPolyline", "AcDbArc"}))
      << "appended after the caller's entries; the polyline's lines are not repeated";
  EXPECT_TRUE(static_cast<AcDbEntity*>(pieces[1])->objectId().isNull()) << "copies in no drawing";

  // A reference of a circle and a text gives copies of both.
  const AcDbObjectId rec = AddBlock(d.db(), "CT");
  Append(rec, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  Append(rec, new AcDbText(AcGePoint3d(0, 0, 0), "x", AcDbObjectId::kNull, 1, 0));
  const AcDbObjectId ref =
      Reference(d.db()->modelSpaceId(), rec, AcGePoint3d(5, 5, 0), AcGeScale3d(1, 1, 1), 0);
  AcArray<void*> ct;
  ASSERT_EQ(acdbOpenObject(e, ref, AcDb::kForRead), Acad::eOk);
  CAcEntOpr::ExplodeEntity(ct, e);
  e->close();
  EXPECT_EQ(Classes(ct), (std::vector<std::string>{"AcDbCircle", "AcDbText"}));

  // The whole model space: the polyline with its arc and the reference's pieces.
  AcArray<void*> all;
  // The drawing form walks model space in order, the polyline first and then the reference. It too
  // returns 1, here for four pieces.
  EXPECT_EQ(CAcEntOpr::ExplodeEntity(all, d.db()), 1);
  EXPECT_EQ(Classes(all),
            (std::vector<std::string>{"AcDbPolyline", "AcDbArc", "AcDbCircle", "AcDbText"}));
  EXPECT_EQ(CAcEntOpr::ExplodeEntity(all, static_cast<AcDbDatabase*>(nullptr)), 0);

  // A polyline that does not break is there once, not twice.
  AcDbPolyline lonely;
  // A single vertex makes no segment, so there is nothing to break off.
  lonely.addVertexAt(0, AcGePoint2d(1, 1));
  AcArray<void*> once;
  CAcEntOpr::ExplodeEntity(once, &lonely);
  EXPECT_EQ(Classes(once), (std::vector<std::string>{"AcDbPolyline"}));
  // The entry has to be a copy: lonely lives on the stack, and deleting it through the list would
  // be an error.
  CAcEntOpr::DeleteEntity(once);

  // An erased entity adds nothing.
  ASSERT_EQ(CAcEntOpr::ClearEntity(ref), Acad::eOk);
  // The true lets the erased entity open; without it the open would fail and ExplodeEntity would
  // never be handed one.
  ASSERT_EQ(acdbOpenObject(e, ref, AcDb::kForRead, true), Acad::eOk);
  AcArray<void*> erased;
  CAcEntOpr::ExplodeEntity(erased, e);
  e->close();
  EXPECT_TRUE(erased.isEmpty());
  // This frees earlier as well, since it is still the first entry of pieces.
  CAcEntOpr::DeleteEntity(pieces);
  CAcEntOpr::DeleteEntity(ct);
  CAcEntOpr::DeleteEntity(all);
}

}  // namespace entexplode_test
