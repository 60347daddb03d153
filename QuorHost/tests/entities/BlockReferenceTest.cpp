// Block references: the pieces of an explode, extents through nesting (checked with
// ezdxf), the extents a definition keeps until it changes, and the sub-object iterators;
// at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingDisplay.h"

namespace blockreftest {

// Appends to the given block record, or to model space when `space` is null. The database owns the
// entity afterwards and both objects are closed here, so callers go on with the returned id and
// reopen through it.
AcDbObjectId appendTo(AcDbDatabase& db, AcDbObjectId space, AcDbEntity* e) {
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, space.isNull() ? db.modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  btr->close();
  return id;
}

// The origin is the definition's base point, the point that lands on a reference's insertion
// point. With base (1, 2, 0), a line starting at (1, 2, 0) starts exactly where the reference is
// placed.
AcDbObjectId addBlock(AcDbDatabase& db, const char* name, const AcGePoint3d& origin = AcGePoint3d::kOrigin) {
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* def = new AcDbBlockTableRecord;
  def->setName(name);
  def->setOrigin(origin);
  AcDbObjectId id;
  EXPECT_EQ(bt->add(id, def), Acad::eOk);
  def->close();
  bt->close();
  return id;
}

// Rotation and scale are set while the reference is still outside the database, so the append is
// the one database change an insert makes.
AcDbObjectId insert(AcDbDatabase& db, AcDbObjectId space, AcDbObjectId block, const AcGePoint3d& at,
                    double rotation = 0, AcGeScale3d scale = AcGeScale3d(1, 1, 1)) {
  auto* ref = new AcDbBlockReference(at, block);
  ref->setRotation(rotation);
  ref->setScaleFactors(scale);
  return appendTo(db, space, ref);
}

// Measures through the host's own best fit, the value under test. The reference is opened for
// read, so measuring doesn't count as a change to it; a failed open is recorded and leaves the box
// as constructed.
AcDbExtents bestFit(AcDbObjectId ref) {
  AcDbBlockReference* r = nullptr;
  EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
  AcDbExtents ext;
  if (r) {
    EXPECT_EQ(r->geomExtentsBestFit(ext), Acad::eOk);
    r->close();
  }
  return ext;
}

// The extents of everything a reference shows, by exploding it down to plain entities.
void expandInto(const AcDbBlockReference* ref, AcDbExtents& ext) {
  // One explode goes down one level, and its pieces already carry the reference's placement.
  // Recursing into nested references therefore needs no matrix of its own.
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(ref->explode(pieces), Acad::eOk);
  for (int i = 0; i < pieces.length(); ++i) {
    // The pieces belong to the caller, so each is owned here at once and freed on every way out of
    // the loop body, the `continue` included.
    std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(pieces[i]));
    if (auto* nested = AcDbBlockReference::cast(piece.get())) {
      expandInto(nested, ext);
      continue;
    }
    AcDbExtents pe;
    // A piece that has no extents adds nothing to the box and isn't a failure.
    if (piece->getGeomExtents(pe) == Acad::eOk) ext.addExt(pe);
  }
}

// The slow counterpart of bestFit: it builds the box from plain entities on each call, so it can
// be set against extents the host has kept.
AcDbExtents expanded(AcDbObjectId ref) {
  AcDbBlockReference* r = nullptr;
  EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
  AcDbExtents ext;
  if (r) {
    expandInto(r, ext);
    r->close();
  }
  return ext;
}

// Validity comes first, because corner distances mean nothing for a box that was never filled. The
// tolerance applies to the distance between corners, not to each coordinate.
void expectSameBox(const AcDbExtents& got, const AcDbExtents& want, double tol, const std::string& what) {
  ASSERT_TRUE(got.isValid()) << what;
  ASSERT_TRUE(want.isValid()) << what;
  EXPECT_LE(got.minPoint().distanceTo(want.minPoint()), tol) << what;
  EXPECT_LE(got.maxPoint().distanceTo(want.maxPoint()), tol) << what;
}

class BlockReferenceTest : public ::testing::TestWithParam<double> {
 protected:
  // The parameter is the easting and the northing follows from it: 0 leaves y alone, while 500000
  // adds 4000000, so at(10, 20) becomes (500010, 4000020).
  AcGePoint3d at(double x, double y, double z = 0) const {
    return AcGePoint3d(GetParam() + x, (GetParam() == 0 ? 0 : 4000000) + y, z);
  }
  // Scales with the distance from the origin, since that is how rounding in doubles grows. At the
  // origin it stays at 1e-9; at (500000, 4000000) the length is about 4.03e6, which gives about
  // 0.004.
  double tol() const { return 1e-9 * std::max(1.0, at(0, 0).asVector().length()); }
};

// ---- explode ----

TEST_P(BlockReferenceTest, ExplodeGivesTheAttributeDefinitionsAmongThePiecesWhereEzdxfPlacesThem) {
  AcDbDatabase db;
  const AcDbObjectId peg = addBlock(db, "PEG", AcGePoint3d(1, 2, 0));
  appendTo(db, peg, new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 2, 0)));
  // The reference below scales by -2, 2, 2. The factors have the same size, so the arc stays
  // circular and its radius goes from 1 to 2, though the mirror reverses its direction.
  appendTo(db, peg, new AcDbArc(AcGePoint3d(1, 2, 0), 1.0, 0.0, M_PI / 2));
  auto* def = new AcDbAttributeDefinition(AcGePoint3d(1, 3, 0), "?", "NO", "Number");
  def->setHeight(0.5);
  appendTo(db, peg, def);
  // Mirrored in x, scaled, turned and placed far out, with an attribute of its own.
  const AcDbObjectId ref = insert(db, AcDbObjectId::kNull, peg, at(10, 20), 0.5, AcGeScale3d(-2, 2, 2));
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
  // This attribute belongs to the reference, not to the definition, and shares the tag NO with the
  // attribute definition. The explode must leave it out, so the class is checked below as well as
  // the count.
  auto* att = new AcDbAttribute;
  att->setTag("NO");
  att->setTextString("P-7");
  att->setPosition(at(11, 20));
  r->appendAttribute(att);
  att->close();

  AcDbVoidPtrArray pieces;
  ASSERT_EQ(r->explode(pieces), Acad::eOk);
  AcDbExtents fit;
  ASSERT_EQ(r->geomExtentsBestFit(fit), Acad::eOk);
  r->close();
  std::vector<std::unique_ptr<AcDbEntity>> owned;
  // Ownership passes to the vector before the first assertion that looks at the pieces, so a
  // failing one doesn't leak them.
  for (int i = 0; i < pieces.length(); ++i) owned.emplace_back(static_cast<AcDbEntity*>(pieces[i]));
  ASSERT_EQ(owned.size(), 3u) << "the line, the arc and the attribute definition; not the attribute";
  auto* line = AcDbLine::cast(owned[0].get());
  auto* arc = AcDbArc::cast(owned[1].get());
  auto* piece = AcDbAttributeDefinition::cast(owned[2].get());
  ASSERT_TRUE(line && arc && piece);
  // Exploded pieces are free-standing: they have no database until someone appends them.
  for (const auto& p : owned) {
    EXPECT_EQ(p->database(), nullptr);
    EXPECT_EQ(AcDbAttribute::cast(p.get()), nullptr);
  }
  EXPECT_STREQ(piece->tagConst(), "NO");
  // The best fit holds every piece, the attribute definition included.
  AcDbExtents all;
  for (const auto& p : owned) {
    AcDbExtents pe;
    ASSERT_EQ(p->getGeomExtents(pe), Acad::eOk);
    all.addExt(pe);
  }
  expectSameBox(fit, all, tol(), "best fit against the pieces");

  const std::string dir = quortest::FreshDir("blockref-explode");
  const std::string file = dir + "/peg.dxf";
  ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
  std::string out;
  // ezdxf applies the insert's matrix to copies of the block's entities, giving a second opinion
  // on the placement. Arc centres and text positions are stored in the entity's own coordinate
  // system, which a mirror can turn over, so they go through to_wcs before printing; line ends are
  // world points already.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ins = doc.modelspace().query("INSERT")[0]
m = ins.matrix44()
for e in doc.blocks.get(ins.dxf.name):
    c = e.copy()
    c.transform(m)
    if e.dxftype() == "LINE":
        print("LINE %.9f %.9f %.9f %.9f" % (c.dxf.start.x, c.dxf.start.y, c.dxf.end.x, c.dxf.end.y))
    elif e.dxftype() == "ARC":
        w = c.ocs().to_wcs(c.dxf.center)
        print("ARC %.9f %.9f %.9f" % (w.x, w.y, c.dxf.radius))
        for p in sorted([c.start_point, c.end_point]):
            print("END %.9f %.9f" % (p.x, p.y))
    elif e.dxftype() == "ATTDEF":
        w = c.ocs().to_wcs(c.dxf.insert)
        print("ATTDEF %s %.9f %.9f %.9f" % (c.dxf.tag, w.x, w.y, c.dxf.height))
)",
                                {file}, out),
            0)
      << out;
  std::istringstream in(out);
  std::string kind;
  int seen = 0;
  std::vector<AcGePoint3d> arcEnds;
  // Each printed line starts with a word that says how many values follow. A branch must read all
  // of its values, or the next word read would be a number and the rest would go unmatched.
  while (in >> kind) {
    if (kind == "LINE") {
      double x0, y0, x1, y1;
      in >> x0 >> y0 >> x1 >> y1;
      EXPECT_LE(line->startPoint().distanceTo(AcGePoint3d(x0, y0, 0)), tol());
      EXPECT_LE(line->endPoint().distanceTo(AcGePoint3d(x1, y1, 0)), tol());
      ++seen;
    } else if (kind == "ARC") {
      double x, y, radius;
      in >> x >> y >> radius;
      EXPECT_LE(arc->center().distanceTo(AcGePoint3d(x, y, 0)), tol());
      EXPECT_NEAR(arc->radius(), radius, 1e-9);
      ++seen;
    } else if (kind == "END") {
      double x, y;
      in >> x >> y;
      // The two ends are collected and compared after the loop, since which one is the start can't
      // be told from the sorted output. They don't count towards `seen`.
      arcEnds.emplace_back(x, y, 0);
    } else if (kind == "ATTDEF") {
      std::string tag;
      double x, y, height;
      in >> tag >> x >> y >> height;
      EXPECT_EQ(tag, "NO");
      EXPECT_LE(piece->position().distanceTo(AcGePoint3d(x, y, 0)), tol());
      EXPECT_NEAR(piece->height(), height, 1e-9);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 3) << out;
  ASSERT_EQ(arcEnds.size(), 2u) << out;
  AcGePoint3d s, e;
  ASSERT_EQ(arc->getStartPoint(s), Acad::eOk);
  ASSERT_EQ(arc->getEndPoint(e), Acad::eOk);
  // ezdxf's order of the ends follows its own sorting; the two ends are the same.
  const bool straight = s.distanceTo(arcEnds[0]) <= tol() && e.distanceTo(arcEnds[1]) <= tol();
  // Both pairings need both ends to match, so an arc running over the wrong part of the circle
  // fails even if one end is right.
  const bool swapped = s.distanceTo(arcEnds[1]) <= tol() && e.distanceTo(arcEnds[0]) <= tol();
  EXPECT_TRUE(straight || swapped) << out;
}

// ---- extents through nesting ----

TEST_P(BlockReferenceTest, NestedExtentsOfTurnedMirroredAndScaledReferencesAreEzdxfs) {
  AcDbDatabase db;
  const AcDbObjectId leaf = addBlock(db, "LEAF", AcGePoint3d(0.5, 0, 0));
  appendTo(db, leaf, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
  // This line leaves the plane, so the z range of the boxes is tested too.
  appendTo(db, leaf, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 1)));
  const AcDbObjectId mid = addBlock(db, "MID");
  appendTo(db, mid, new AcDbLine(AcGePoint3d(-1, -1, 0), AcGePoint3d(-1, 3, 0)));
  // Unequal factors combined with a turn, then turned again further out, give a skewed placement
  // that no single rotation and scale describes. The lines' ends still map exactly, which is why
  // the blocks hold only lines.
  insert(db, mid, leaf, AcGePoint3d(1, 1, 0), 0.7, AcGeScale3d(1.5, 0.5, 1));
  insert(db, mid, leaf, AcGePoint3d(2, -1, 0), 0, AcGeScale3d(-1, 1, 1));
  const AcDbObjectId top = addBlock(db, "TOP");
  insert(db, top, mid, AcGePoint3d(0, 0, 0));
  insert(db, top, mid, AcGePoint3d(5, 0, 0), M_PI / 2, AcGeScale3d(-2, 2, 2));
  // Under a turn of 0.4 the corners of an inner box aren't points of the drawing, so turning boxes
  // would give too large a result. The next reference turns by M_PI, which maps the axes onto
  // themselves.
  const AcDbObjectId turned = insert(db, AcDbObjectId::kNull, top, at(30, 40), 0.4, AcGeScale3d(3, 3, 3));
  const AcDbObjectId square = insert(db, AcDbObjectId::kNull, top, at(-30, 40), M_PI, AcGeScale3d(1, -2, 1));

  const std::string dir = quortest::FreshDir("blockref-extents");
  const std::string file = dir + "/nested.dxf";
  ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
  std::string out;
  // ezdxf multiplies matrices in the order they are applied, so `e.matrix44() * m` places the
  // inner insert first and then everything around it.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
# Each insert's own matrix from ezdxf, chained down the nesting, over the lines' ends.
def walk(name, m):
    for e in doc.blocks.get(name):
        if e.dxftype() == "LINE":
            yield m.transform(e.dxf.start)
            yield m.transform(e.dxf.end)
        elif e.dxftype() == "INSERT":
            yield from walk(e.dxf.name, e.matrix44() * m)
for ins in doc.modelspace().query("INSERT"):
    p = list(walk(ins.dxf.name, ins.matrix44()))
    lo = [min(q[i] for q in p) for i in range(3)]
    hi = [max(q[i] for q in p) for i in range(3)]
    print("%.9f %.9f %.9f %.9f %.9f %.9f" % tuple(lo + hi))
)",
                                {file}, out),
            0)
      << out;
  std::istringstream in(out);
  // The references are listed in the order they were appended to model space, the order in which
  // ezdxf prints its boxes. Swapping them here would compare each with the other's numbers.
  for (AcDbObjectId ref : {turned, square}) {
    double v[6];
    for (double& x : v) ASSERT_TRUE(in >> x) << out;
    const AcDbExtents want(AcGePoint3d(v[0], v[1], v[2]), AcGePoint3d(v[3], v[4], v[5]));
    expectSameBox(bestFit(ref), want, tol(), "against ezdxf");
  }
}

// An entity that counts how often its extents are asked for.
class CountedMark : public AcDbEntity {
 public:
  explicit CountedMark(const AcGePoint3d& p) : p_(p) {}
  // Static because the count is raised in a const method and is shared by all marks. It has to be
  // set back to 0 right before the call being measured.
  static long long calls;

 protected:
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override {
    ++calls;
    // The box is a single point, so a mark widens the extents only where it sticks out beyond the
    // lines.
    e = AcDbExtents(p_, p_);
    return Acad::eOk;
  }

 private:
  AcGePoint3d p_;
};
long long CountedMark::calls = 0;

// Forty definitions, each holding a unit line and two references to the next one above
// it, one a unit to the right of the other: expanded, level k shows k + 1 lines at
// height k, 2^k times over.
std::string fortyLevels(double e0, double n0) {
  std::ostringstream t;
  // 17 significant digits carry a double through text and back unchanged, so the file adds no
  // error of its own at survey coordinates.
  t.precision(17);
  t << "0\nSECTION\n2\nBLOCKS\n";
  for (int k = 0; k < 40; ++k) {
    t << "0\nBLOCK\n8\n0\n2\nL" << k << "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    t << "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    // The last level holds just its line, which ends the chain. The others name a block defined
    // later in the text, so the reader also has to cope with forward references.
    if (k < 39)
      for (int x = 0; x < 2; ++x) t << "0\nINSERT\n8\n0\n2\nL" << k + 1 << "\n10\n" << x << "\n20\n1\n30\n0\n";
    t << "0\nENDBLK\n8\n0\n";
  }
  t << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nL0\n10\n" << e0 << "\n20\n" << n0
    << "\n30\n0\n0\nENDSEC\n0\nEOF\n";
  return t.str();
}

TEST_P(BlockReferenceTest, FortyLevelsOfDoublingNestingOpenMeasureAndDrawBoundedAsTheSuitesReaderBoundsThem) {
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const std::string text = fortyLevels(at(0, 0).x, at(0, 0).y);
  // The text is small, yet expanding all of it would give 1 + 2 + 4 + ... + 2^39 = 2^40 - 1 lines.
  // The calls that follow finish only if the work doesn't grow with that number.
  EXPECT_LT(text.size(), 8000u);
  const std::string file = quortest::FreshDir("blockref-forty") + "/forty.dxf";
  quortest::WriteFile(file, text);
  ASSERT_EQ(db->readDxfFile(file.c_str()), Acad::eOk) << db->lastFileError();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(ms->entityIds().size(), 1u);
  const AcDbObjectId ref = ms->entityIds()[0];
  ms->close();

  // 32 definitions of the chain are expanded: the highest lines are those of level 31.
  expectSameBox(bestFit(ref), AcDbExtents(at(0, 0), at(32, 31)), tol(), "unturned");
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, ref, AcDb::kForRead), Acad::eOk);
  AcDbExtents ext;
  EXPECT_EQ(e->getGeomExtents(ext), Acad::eOk);
  e->close();
  // Level 31 lies at y = 31, and its 32 unit lines side by side run from x = 0 to x = 32, hence
  // the corner (32, 31). Both ways of asking for extents must stop at the same depth.
  expectSameBox(ext, AcDbExtents(at(0, 0), at(32, 31)), tol(), "the reference's extents");

  // Turned a quarter and a bit: the box holds every line of the levels drawn and is no
  // larger than the turned box of the unturned extents.
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
  r->setRotation(0.3);
  // Taken after the rotation is set, so it maps the block's coordinates to where the turned
  // reference now shows them.
  const AcGeMatrix3d toWorld = r->blockTransform();
  r->close();
  const AcDbExtents turned = bestFit(ref);
  AcDbExtents outer(AcGePoint3d(0, 0, 0), AcGePoint3d(32, 31, 0));
  outer.transformBy(toWorld);
  // The lines of level k join into one row from (0, k) to (k + 1, k). A box that holds both ends
  // holds the row, so two points a level are enough.
  for (int k = 0; k < 32; ++k)
    for (const AcGePoint3d& p : {AcGePoint3d(0, k, 0), AcGePoint3d(k + 1, k, 0)}) {
      const AcGePoint3d w = toWorld * p;
      EXPECT_TRUE(w.x >= turned.minPoint().x - tol() && w.x <= turned.maxPoint().x + tol() &&
                  w.y >= turned.minPoint().y - tol() && w.y <= turned.maxPoint().y + tol())
          << k;
    }
  // The outer box is a loose limit: the lines form a triangle that doesn't reach the corner (32,
  // 0). Measured from the insertion point, that corner turns to x = 32 cos 0.3, about 30.6, while
  // the furthest line end, (32, 31), only gets to about 21.4.
  EXPECT_GE(turned.minPoint().x, outer.minPoint().x - tol());
  EXPECT_GE(turned.minPoint().y, outer.minPoint().y - tol());
  EXPECT_LE(turned.maxPoint().x, outer.maxPoint().x + tol());
  EXPECT_LE(turned.maxPoint().y, outer.maxPoint().y + tol());

  // The window's zoom and drawing: each placement of a definition is drawn once.
  cadhost::DrawingDisplay view;
  view.SetDeviceSize(800, 600);
  ASSERT_TRUE(view.ZoomExtents(db));
  plat::CRecordDC dc;
  view.Draw(db, dc);
  const auto strokes = dc.OfKind(plat::DrawOp::Polyline);
  // Level k has k + 1 distinct lines, and 1 + 2 + ... + 32 = 528. The upper limit, 4224, is eight
  // times that, which leaves room for extra strokes but not for repeats that double with each
  // level.
  EXPECT_GE(strokes.size(), 32u * 33 / 2) << "every line of the 32 levels";
  EXPECT_LE(strokes.size(), 4u * 33 * 32) << "not 2^32 of them";
}

TEST(BlockExtentsKept, EachDefinitionIsMeasuredOnceUntilOneChanges) {
  AcDbDatabase db;
  std::vector<AcDbObjectId> blocks, lines;
  // All definitions are made first, because each one is given references to the next and needs its
  // id.
  for (int k = 0; k < 40; ++k) blocks.push_back(addBlock(db, ("N" + std::to_string(k)).c_str()));
  for (int k = 0; k < 40; ++k) {
    lines.push_back(appendTo(db, blocks[k], new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
    // Definition 0 gets no mark, so with 32 definitions expanded the marks asked are those of 1 to
    // 31.
    if (k > 0) appendTo(db, blocks[k], new CountedMark(AcGePoint3d(0.5, 0.5, 0)));
    if (k < 39)
      for (int x = 0; x < 2; ++x) insert(db, blocks[k], blocks[k + 1], AcGePoint3d(x, 1, 0));
  }
  const AcDbObjectId ref = insert(db, AcDbObjectId::kNull, blocks[0], AcGePoint3d(512000, 4012000, 0));
  const double tol = 1e-9 * 4.1e6;
  CountedMark::calls = 0;
  // The right edge is the end of level 31's last line, 31 + 1 = 32. The top is that level's mark,
  // 31 + 0.5, which shows that the marks count towards the box and are not merely called.
  expectSameBox(bestFit(ref), AcDbExtents(AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512032, 4012031.5, 0)), tol,
                "first: level 31's line and mark");
  EXPECT_EQ(CountedMark::calls, 31) << "once for each of the definitions 1 to 31";
  CountedMark::calls = 0;
  // Only the number of calls matters here; the box was checked above.
  bestFit(ref);
  EXPECT_EQ(CountedMark::calls, 0) << "nothing changed";

  // The line of level 20 grows to the right by 5: a change deep in the chain reaches the
  // outermost definition.
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, lines[20], AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(AcGePoint3d(6, 0, 0));
  l->close();
  CountedMark::calls = 0;
  // Level 20 now ends at 26, short of 32, so the box must stay the same although a definition
  // changed.
  expectSameBox(bestFit(ref), AcDbExtents(AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512032, 4012031.5, 0)), tol,
                "level 20 reaches x = 20 + 6 only");
  // An upper limit only: measuring every definition again is accepted, as is measuring just those
  // the change reaches.
  EXPECT_LE(CountedMark::calls, 31);
  ASSERT_EQ(acdbOpenObject(l, lines[30], AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(AcGePoint3d(9, 0, 0));
  l->close();
  // Now the box must grow: level 30's rightmost placement starts at x = 30. Extents kept from the
  // previous call would still end at 32.
  expectSameBox(bestFit(ref), AcDbExtents(AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512039, 4012031.5, 0)), tol,
                "level 30 reaches x = 30 + 9");
}

TEST_P(BlockReferenceTest, KeptExtentsFollowEveryChangeToTheDefinitionsAndTheirUndo) {
  AcDbDatabase db;
  const AcDbObjectId inner = addBlock(db, "INNER");
  const AcDbObjectId innerLine = appendTo(db, inner, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 1, 0)));
  const AcDbObjectId outer = addBlock(db, "OUTER");
  appendTo(db, outer, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.5));
  const AcDbObjectId nested = insert(db, outer, inner, AcGePoint3d(3, 0, 0));
  // One reference keeps the axes (its nested definition is placed by its box), the
  // other is turned (entity by entity).
  const AcDbObjectId plain = insert(db, AcDbObjectId::kNull, outer, at(0, 0), 0, AcGeScale3d(2, 2, 2));
  const AcDbObjectId turned = insert(db, AcDbObjectId::kNull, outer, at(0, 50), 0.5);
  // Compares the kept extents with a fresh expansion for both references. It also makes the host
  // measure again after each step, so the next step always starts from extents already kept.
  auto check = [&](const std::string& what) {
    for (AcDbObjectId ref : {plain, turned}) expectSameBox(bestFit(ref), expanded(ref), tol(), what);
  };
  check("at first");
  const AcDbExtents before = bestFit(plain);

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The object is closed before the caller measures, so the change is complete by then. ASSERT_EQ
  // returns from this lambda only; a failed open is reported and the step then changes nothing.
  auto write = [](AcDbObjectId id, const std::function<void(AcDbObject*)>& f) {
    AcDbObject* o = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(o, id, AcDb::kForWrite), Acad::eOk);
    f(o);
    o->close();
  };
  // The steps build on one another, and the line is erased last because the first step needs it.
  // The appended circle keeps the nested definition from being empty after that.
  const Step steps[] = {
      {"the nested definition's line moved",
       [&] { write(innerLine, [](AcDbObject* o) { AcDbLine::cast(o)->setEndPoint(AcGePoint3d(5, 4, 0)); }); }},
      {"the nested definition's base point moved",
       [&] { write(inner, [](AcDbObject* o) { AcDbBlockTableRecord::cast(o)->setOrigin(AcGePoint3d(-1, 2, 0)); }); }},
      {"an entity appended to the nested definition",
       [&] { appendTo(db, inner, new AcDbCircle(AcGePoint3d(10, -10, 0), AcGeVector3d::kZAxis, 1)); }},
      {"the nested reference moved",
       [&] { write(nested, [](AcDbObject* o) { AcDbBlockReference::cast(o)->setPosition(AcGePoint3d(-6, 2, 0)); }); }},
      {"the nested definition's line erased", [&] { write(innerLine, [](AcDbObject* o) { o->erase(); }); }},
  };
  std::vector<AcDbExtents> after;
  for (const Step& s : steps) {
    // One group for each step, so that one undoGroup call below takes back exactly one step.
    db.beginUndoGroup();
    s.change();
    db.endUndoGroup();
    check(s.what);
    after.push_back(bestFit(plain));
  }
  // The plain reference scales by 2, so the line's top goes from 2 · 1 = 2 to 2 · 4 = 8 above the
  // insertion point.
  EXPECT_GT(after[0].maxPoint().y, before.maxPoint().y + 1) << "the line's move shows";
  // A step that left the box alone would pass `check` even with stale extents, so each one has to
  // move the corners noticeably.
  for (std::size_t i = 1; i < after.size(); ++i)
    EXPECT_GT(after[i].minPoint().distanceTo(after[i - 1].minPoint()) +
                  after[i].maxPoint().distanceTo(after[i - 1].maxPoint()),
              0.5)
        << steps[i].what << " changed the extents";
  // Undone one by one, newest first: each undo brings back the extents before it.
  for (int i = static_cast<int>(std::size(steps)) - 1; i >= 0; --i) {
    ASSERT_TRUE(db.undoGroup()) << steps[i].what;
    check(std::string("undone: ") + steps[i].what);
    // Before step i the extents were those after step i - 1, or `before` for the first. This also
    // catches an undo that restores the wrong state, which `check` alone would accept as
    // consistent.
    expectSameBox(bestFit(plain), i == 0 ? before : after[i - 1], tol(), std::string("undone: ") + steps[i].what);
  }
}

// ---- sub-object iterators ----

TEST(SubObjectIterators, ResidentVerticesAndAttributesAreReachedByIdAndOthersByObject) {
  AcDbDatabase db;
  AcGePoint3dArray pts;
  for (int i = 0; i < 3; ++i) pts.append(AcGePoint3d(512000 + i * 5.0, 4012000, 0));
  auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts);
  {
    // The inner scope ends the iterator's life before the polyline is handed to the database
    // below.
    std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
    ASSERT_FALSE(it->done());
    EXPECT_TRUE(it->objectId().isNull());
    EXPECT_NE(AcDb2dVertex::cast(it->entity()), nullptr) << "a polyline in no database hands out its vertices";
  }
  const AcDbObjectId block = addBlock(db, "TAGGED");
  auto* ref = new AcDbBlockReference(AcGePoint3d(512000, 4012010, 0), block);
  auto* att = new AcDbAttribute;
  att->setTag("NO");
  att->setTextString("1");
  ASSERT_EQ(ref->appendAttribute(att), Acad::eOk);
  {
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    ASSERT_FALSE(it->done());
    // Outside a database the iterator gives the very object that was appended, not a copy.
    EXPECT_EQ(it->entity(), att);
  }
  // From here on the vertices and the attribute are resident along with their owners, and the same
  // iterators must answer with ids instead of pointers.
  const AcDbObjectId plId = appendTo(db, AcDbObjectId::kNull, pl);
  const AcDbObjectId refId = appendTo(db, AcDbObjectId::kNull, ref);

  struct Case {
    const char* what;
    AcDbObjectId owner;
  } cases[] = {{"vertices", plId}, {"attributes", refId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbEntity* owner = nullptr;
    ASSERT_EQ(acdbOpenObject(owner, c.owner, AcDb::kForRead), Acad::eOk);
    std::unique_ptr<AcDbObjectIterator> it(AcDbBlockReference::cast(owner)
                                               ? AcDbBlockReference::cast(owner)->attributeIterator()
                                               : AcDb2dPolyline::cast(owner)->vertexIterator());
    // The owner is closed before the first step, so the iterator has to work without it being
    // open.
    owner->close();
    int n = 0;
    for (; !it->done(); it->step()) {
      ++n;
      EXPECT_EQ(it->entity(), nullptr) << "a resident one is opened by its id";
      ASSERT_FALSE(it->objectId().isNull());
      // Opened by id it obeys the open rules and its change is undone.
      AcDbEntity* sub = nullptr;
      db.beginUndoGroup();
      ASSERT_EQ(acdbOpenObject(sub, it->objectId(), AcDb::kForWrite), Acad::eOk);
      AcDbEntity* again = nullptr;
      // The refused open leaves nothing to close. The check must come while `sub` is still open
      // for write.
      EXPECT_EQ(acdbOpenObject(again, it->objectId(), AcDb::kForRead), Acad::eWasOpenForWrite);
      sub->setColorIndex(3);
      sub->close();
      db.endUndoGroup();
      // The undo follows both the close and the end of the group, so the colour change is complete
      // and recorded when it is taken back.
      ASSERT_TRUE(db.undoGroup());
      ASSERT_EQ(acdbOpenObject(sub, it->objectId(), AcDb::kForRead), Acad::eOk);
      EXPECT_NE(sub->colorIndex(), 3) << "undone";
      sub->close();
    }
    // The count guards against an iterator that is done at once, with which the loop's checks
    // would never run.
    EXPECT_EQ(n, c.owner == plId ? 3 : 1);
  }
}

// Near 4000000 neighbouring doubles are about 5e-10 apart, so the second site shows up
// calculations that lose digits by working in world coordinates.
INSTANTIATE_TEST_SUITE_P(OriginAndSite, BlockReferenceTest, ::testing::Values(0.0, 500000.0));

}  // namespace blockreftest
