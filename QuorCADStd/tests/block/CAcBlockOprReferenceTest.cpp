/*
 * Inserts a small block by point and scales or by matrix, and compares the attributes, points and
 * query results that come back with positions worked out by hand. Marker builds the shared
 * definition in a fresh drawing, and AttributesOf copies a reference's attributes into plain Att
 * values, so the checks run with no attribute left open. One test also saves the drawing as DXF
 * and lets ezdxf work out the attribute positions independently. The drawing has to exist before
 * Marker runs, because the definition goes into its block table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

using cadstdtest::kPi;

// A block with a line, a point, a preset attribute definition at (2,1,0), an empty one
// and a constant one.
AcDbObjectId Marker(AcDbDatabase* db) {
  const AcDbObjectId rec = AddBlock(db, "Marker");
  Append(rec, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  Append(rec, new AcDbPoint(AcGePoint3d(1, 2, 0)));
  auto* preset = new AcDbAttributeDefinition(AcGePoint3d(2, 1, 0), "12", "NO", "Number?");
  // The preset flag decides the text of the inserted attribute: this one arrives as 12, while
  // NAME, which is not preset, arrives empty in spite of its default.
  preset->setPreset(true);
  preset->setHeight(2.5);
  preset->setWidthFactor(0.9);
  Append(rec, preset);
  Append(rec, new AcDbAttributeDefinition(AcGePoint3d(0, -1, 0), "default", "NAME", "Name?"));
  auto* fixed = new AcDbAttributeDefinition(AcGePoint3d(0, -2, 0), "fixed", "KIND", "");
  fixed->setConstant(true);
  // The order of these appends is the order in which the attributes come back (NO, NAME, KIND),
  // and the tests index them by it.
  Append(rec, fixed);
  return rec;
}

// Values copied out of an attribute, so they stay usable after it is closed.
struct Att {
  std::string tag, text;
  AcGePoint3d position;
  double height, width, rotation;
};

// Reads through a reference that is already open and leaves it open for the caller. An attribute
// that cannot be opened is skipped, so a short list can also mean a failed open.
std::vector<Att> AttributesOf(AcDbBlockReference* ref) {
  std::vector<Att> out;
  for (AcDbObjectId id : ref->attributeIds()) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, id, AcDb::kForRead) != Acad::eOk) continue;
    out.push_back({a->tagConst(), a->textStringConst(), a->position(), a->height(), a->widthFactor(), a->rotation()});
    a->close();
  }
  return out;
}

// Opens the reference just for the copy. A failed open is recorded as a test failure without
// stopping the test, hence the null checks and the empty list.
std::vector<Att> AttributesOf(AcDbObjectId id) {
  AcDbBlockReference* ref = nullptr;
  EXPECT_EQ(acdbOpenObject(ref, id, AcDb::kForRead), Acad::eOk);
  std::vector<Att> out = ref ? AttributesOf(ref) : std::vector<Att>{};
  if (ref) ref->close();
  return out;
}

TEST(CAcBlockOprReference, ScalesBelowTheLimitMakeNoReference) {
  WorkingDrawing d;
  const AcDbObjectId rec = Marker(d.db());
  struct Case {
    double sx, sy, sz;
    bool made;
  };
  // The limit of 1e-6 applies to x and y and is itself accepted, while 1e-7, zero and negative
  // values are refused. The z scale is not held to it: 0 still makes a reference.
  const Case cases[] = {{0, 1, 1, false}, {1, -1, 1, false}, {1, 1e-7, 1, false}, {1e-6, 1, 1, true}, {1, 1, 0, true}};
  for (const Case& c : cases) {
    AcDbBlockReference* ref = CAcBlockOpr::NewBlockReference(rec, AcGePoint3d(0, 0, 0), 0, c.sx, c.sy, c.sz);
    EXPECT_EQ(ref != nullptr, c.made) << c.sx << " " << c.sy << " " << c.sz;
    // The new reference was never added to a drawing, so the test owns it. For the refused cases
    // this deletes a null pointer, which does nothing.
    delete ref;
  }
  EXPECT_EQ(CAcBlockOpr::NewBlockReference(AcDbObjectId::kNull, AcGePoint3d(0, 0, 0), 0, 1, 1, 1), nullptr);
}

TEST(CAcBlockOprReference, AttributesArePlacedScaledAndTurnedWithTheReference) {
  WorkingDrawing d;
  const AcDbObjectId rec = Marker(d.db());
  const AcDbObjectId straight = CAcBlockOpr::InsertBlockReference(rec, AcGePoint3d(100, 50, 0), 0, 2, 3, 1);
  ASSERT_FALSE(straight.isNull());
  std::vector<Att> atts = AttributesOf(straight);
  ASSERT_EQ(atts.size(), 3u) << "one per definition, the constant one too";
  EXPECT_EQ(atts[0].tag, "NO");
  EXPECT_EQ(atts[0].text, "12") << "preset: the default text";
  EXPECT_EQ(atts[1].text, "") << "not preset: empty";
  EXPECT_EQ(atts[2].tag, "KIND");
  // The definition at (2,1) is scaled to (4,3) and then moved by the insertion point (100,50),
  // giving (104,53).
  cadstdtest::ExpectNear(atts[0].position, AcGePoint3d(104, 53, 0), "position");
  // Height follows the y scale, 2.5 * 3 = 7.5. The width factor is relative to height, so it takes
  // x over y: 0.9 * 2 / 3 = 0.6.
  EXPECT_DOUBLE_EQ(atts[0].height, 7.5);
  EXPECT_DOUBLE_EQ(atts[0].width, 0.9 * 2 / 3);

  // The name form finds Marker without regard to case.
  const AcDbObjectId turned = CAcBlockOpr::InsertBlockReference("marker", AcGePoint3d(100, 50, 0), kPi / 2, 2, 3, 1, d.db());
  ASSERT_FALSE(turned.isNull());
  atts = AttributesOf(turned);
  // Scaling comes before turning: (2,1) becomes (4,3), a quarter turn makes it (-3,4), and the
  // insertion point brings it to (97,54).
  cadstdtest::ExpectNear(atts[0].position, AcGePoint3d(97, 54, 0), "turned position");
  EXPECT_DOUBLE_EQ(atts[0].rotation, kPi / 2);
  EXPECT_TRUE(CAcBlockOpr::InsertBlockReference("Missing", AcGePoint3d(0, 0, 0), 0, 1, 1, 1, d.db()).isNull());
  // For a reference, GetBlockId gives the space record that holds it, while GetBlockName gives the
  // name of the definition it shows.
  EXPECT_EQ(CAcBlockOpr::GetBlockId(straight), d.db()->modelSpaceId());
  EXPECT_EQ(CAcBlockOpr::GetBlockName(straight), "Marker");
}

// The matrix form leaves constant definitions out; both forms agree with the format's
// peer on where a reference at survey coordinates puts its attributes.
TEST(CAcBlockOprReference, MatrixFormAndThePeersTransformAgree) {
  WorkingDrawing d;
  const AcDbObjectId rec = Marker(d.db());
  const AcGePoint3d site(512345.25, 4012345.75, 0);
  AcGeMatrix3d m;
  m.setToTranslation(site.asVector());
  const AcDbObjectId byMatrix = CAcBlockOpr::InsertBlockReference(rec, m);
  ASSERT_FALSE(byMatrix.isNull());
  std::vector<Att> atts = AttributesOf(byMatrix);
  ASSERT_EQ(atts.size(), 2u);
  EXPECT_EQ(atts[0].tag, "NO");
  EXPECT_EQ(atts[1].tag, "NAME");
  EXPECT_TRUE(CAcBlockOpr::InsertBlockReference("Missing", m, d.db()).isNull());

  // The point form keeps the constant KIND attribute, so this reference carries three attributes
  // against the two of the matrix form. Its turn and unequal scales give ezdxf more than a plain
  // shift to confirm.
  const AcDbObjectId byPoint = CAcBlockOpr::InsertBlockReference(rec, site, 0.7, 2, 3, 1);
  const std::string file = quortest::FreshDir("refs") + "/refs.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk) << d.db()->lastFileError();
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
defs = {a.dxf.tag: a.dxf.insert for a in doc.blocks.get('Marker').query('ATTDEF')}
for ins in doc.modelspace().query('INSERT'):
    m = ins.matrix44()
    for att in ins.attribs:
        want = m.transform(defs[att.dxf.tag])
        print(ins.dxf.handle, att.dxf.tag, repr(want.x), repr(want.y), repr(att.dxf.insert.x), repr(att.dxf.insert.y))
)",
                                {file}, out),
            0)
      << out;
  std::istringstream in(out);
  std::string handle, tag;
  double wx, wy, gx, gy;
  int n = 0;
  // The handle is read as text because DXF handles are hexadecimal. The four numbers are the
  // wanted x and y, then the x and y found in the file.
  while (in >> handle >> tag >> wx >> wy >> gx >> gy) {
    ++n;
    // The tolerance grows with the coordinate: about 0.0005 in x and 0.004 in y at this site.
    EXPECT_NEAR(gx, wx, 1e-9 * site.x) << handle << " " << tag;
    EXPECT_NEAR(gy, wy, 1e-9 * site.y) << handle << " " << tag;
  }
  // Two attributes from the matrix form and three from the point form. Without this count, a
  // script that printed nothing would pass the loop unnoticed.
  EXPECT_EQ(n, 5) << out;
  EXPECT_NEAR(CAcBlockOpr::GetBlkRefRotation(byPoint), 0.7, 1e-15);
}

TEST(CAcBlockOprReference, QueriesOfPositionPointsAndReferencesInASpace) {
  WorkingDrawing d;
  const AcDbObjectId rec = Marker(d.db());
  const AcDbObjectId other = AddBlock(d.db(), "Other");
  const AcDbObjectId a = CAcBlockOpr::InsertBlockReference(rec, AcGePoint3d(10, 20, 0), kPi / 2, 1, 1, 1);
  CAcBlockOpr::InsertBlockReference(other, AcGePoint3d(0, 0, 0), 0, 1, 1, 1);
  const AcDbObjectId b = CAcBlockOpr::InsertBlockReference(rec, AcGePoint3d(-5, 0, 0), 0, 1, 1, 1);
  const AcDbObjectId line = Append(d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));

  // Just the two Marker references count, in the order they were inserted; the one to Other,
  // placed between them, is left out.
  const AcArray<AcDbObjectId> refs = CAcBlockOpr::GetAllBlkRef("MARKER", "*Model_Space", d.db());
  ASSERT_EQ(refs.length(), 2);
  EXPECT_EQ(refs[0], a);
  EXPECT_EQ(refs[1], b);
  EXPECT_EQ(CAcBlockOpr::GetAllBlkRef("", d.db()->modelSpaceId()).length(), 0);
  EXPECT_EQ(CAcBlockOpr::GetAllBlkRef("Marker", "*Paper_Space", d.db()).length(), 0);

  const AcArray<AcGePoint3d> points = CAcBlockOpr::GetBlockPoints(a);
  ASSERT_EQ(points.length(), 1);
  // The block's point (1,2) turns to (-2,1) and lands at (8,21). The line in the same block adds
  // no point.
  cadstdtest::ExpectNear(points[0], AcGePoint3d(8, 21, 0), "point turned with the reference");
  EXPECT_EQ(CAcBlockOpr::GetBlockPoints(line).length(), 0);
  // A definition whose origin is not (0,0,0): its origin lands on the insertion point.
  const AcDbObjectId shifted = AddBlock(d.db(), "Shifted", AcGePoint3d(1, 0, 0));
  Append(shifted, new AcDbPoint(AcGePoint3d(1, 2, 0)));
  const AcArray<AcGePoint3d> moved =
      CAcBlockOpr::GetBlockPoints(CAcBlockOpr::InsertBlockReference(shifted, AcGePoint3d(10, 20, 0), kPi / 2, 1, 1, 1));
  ASSERT_EQ(moved.length(), 1);
  // The origin (1,0) is subtracted first, so (1,2) becomes (0,2), turns to (-2,0) and lands at
  // (8,20). Subtracting it twice would give (8,19).
  cadstdtest::ExpectNear(moved[0], AcGePoint3d(8, 20, 0), "origin taken once");

  EXPECT_EQ(CAcBlockOpr::GetBlkRefPosition(a), AcGePoint3d(10, 20, 0));
  EXPECT_EQ(CAcBlockOpr::SetBlkRefPosition(a, AcGePoint3d(512345.25, 4012345.75, 0)), 1);
  cadstdtest::ExpectNear(CAcBlockOpr::GetBlkRefPosition(a), AcGePoint3d(512345.25, 4012345.75, 0), "moved");
  // The attribute offset (2,1) is (-1,2) after the quarter turn, and it has to stay that way at
  // the new position.
  cadstdtest::ExpectNear(AttributesOf(a)[0].position, AcGePoint3d(512345.25 - 1, 4012345.75 + 2, 0),
                         "attributes move along");
  // An id of another kind of entity is answered with a fixed value: 0 here, then -1.0, the origin,
  // an empty name and a null id.
  EXPECT_EQ(CAcBlockOpr::SetBlkRefPosition(line, AcGePoint3d(1, 2, 3)), 0) << "no reference, nothing moved";
  EXPECT_EQ(CAcBlockOpr::GetBlkRefRotation(line), -1.0);
  EXPECT_EQ(CAcBlockOpr::GetBlkRefPosition(line), AcGePoint3d::kOrigin);
  EXPECT_EQ(CAcBlockOpr::GetBlockName(line), "");
  EXPECT_TRUE(CAcBlockOpr::GetBlockId(line).isNull());
  EXPECT_EQ(CAcBlockOpr::GetBlockName(static_cast<AcDbBlockReference*>(nullptr)), "");
}

}  // namespace
