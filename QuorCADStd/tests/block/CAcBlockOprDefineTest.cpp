/*
 * Makes and fills block definitions in the ways CAcBlockOpr offers: appending one entity, copying
 * entities from a space, and building a record from entities, from another drawing or from a file.
 * AddLine supplies the content and LinesOf reads the finished record back, so the tests judge
 * geometry as well as returned ids. Failure shows as a null id, an empty list or 0, and several
 * cases go on to check that the list, the record or the file was left as it was. The last test has
 * a Python reader open the written DXF.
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

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// Holds copies of the points, so they can be compared after the line itself has been closed.
struct LineEnds {
  AcGePoint3d start, end;
};

// Lists the lines in the order of the record's members, which the tests rely on when they index
// the result. Members that are not lines, or that do not open, are skipped, so the size counts
// readable lines and not members.
std::vector<LineEnds> LinesOf(AcDbObjectId record) {
  std::vector<LineEnds> out;
  for (const AcDbObjectId& id : CAcBlockOpr::GetMembersInBlock(record)) {
    AcDbLine* l = nullptr;
    if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) continue;
    out.push_back({l->startPoint(), l->endPoint()});
    l->close();
  }
  return out;
}

AcDbObjectId AddLine(AcDbObjectId record, AcGePoint3d a, AcGePoint3d b) { return Append(record, new AcDbLine(a, b)); }

TEST(CAcBlockOprDefine, AppendsOneEntityAndLeavesItToTheCallerOnFailure) {
  WorkingDrawing d;
  const AcDbObjectId peg = AddBlock(d.db(), "Peg");
  auto* stray = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_TRUE(CAcBlockOpr::AddToBlock(stray, AcDbObjectId::kNull, 1).isNull());
  EXPECT_TRUE(CAcBlockOpr::AddToBlock(stray, "Missing", d.db(), 1).isNull());
  // A null id shows that neither failed call put the line into a database, so deleting it here
  // frees it exactly once.
  EXPECT_TRUE(stray->objectId().isNull());
  delete stray;  // still the caller's

  auto* closed = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // The last argument decides who closes the entity: with 1 the call does, with 0 the caller keeps
  // it open. Opening it for write tells the two apart, as that succeeds here and is refused for
  // the second line below.
  const AcDbObjectId a = CAcBlockOpr::AddToBlock(closed, peg, 1);
  ASSERT_FALSE(a.isNull());
  AcDbLine* reopened = nullptr;
  EXPECT_EQ(acdbOpenObject(reopened, a, AcDb::kForWrite), Acad::eOk) << "closed by the call";
  reopened->close();

  auto* open = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  const AcDbObjectId b = CAcBlockOpr::AddToBlock(open, "Peg", d.db(), 0);
  ASSERT_FALSE(b.isNull());
  EXPECT_NE(acdbOpenObject(reopened, b, AcDb::kForWrite), Acad::eOk) << "left open for the caller";
  // Has to come before LinesOf, which would pass over a line it cannot open and report 1 instead
  // of 2.
  EXPECT_EQ(open->close(), Acad::eOk);
  EXPECT_EQ(LinesOf(peg).size(), 2u);
}

TEST(CAcBlockOprDefine, CopiesEntitiesOfOneOwnerAndFiltersTheList) {
  WorkingDrawing d;
  const AcDbObjectId peg = AddBlock(d.db(), "Peg");
  const AcDbObjectId ms = d.db()->modelSpaceId();
  AcArray<AcDbObjectId> ids;
  for (int i = 0; i < 3; ++i) ids.append(AddLine(ms, AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
  // Erases the middle line, at x = 1, while its id stays in the list.
  ASSERT_EQ(CAcEntOpr::ClearEntity(ids[1]), Acad::eOk);
  const AcArray<AcDbObjectId> copies = CAcBlockOpr::CopyObjToBlockRecord(ids, peg);
  EXPECT_EQ(copies.length(), 2);
  // The caller's own list is filtered too: the erased id is gone and 3 entries have become 2. The
  // second copy starting at x = 2 shows that the remaining lines kept their order.
  ASSERT_EQ(ids.length(), 2);
  EXPECT_EQ(LinesOf(peg).size(), 2u);
  EXPECT_EQ(LinesOf(peg)[1].start, AcGePoint3d(2, 0, 0));

  // Entities of two spaces have no common owner.
  AcArray<AcDbObjectId> mixed;
  // One id from model space and one from paper space; the call copies neither, not even the part
  // that shares an owner.
  mixed.append(ids[0]);
  mixed.append(AddLine(d.db()->paperSpaceId(), AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  EXPECT_EQ(CAcBlockOpr::CopyObjToBlockRecord(mixed, peg).length(), 0);
  EXPECT_EQ(CAcBlockOpr::CopyObjToBlockRecord(mixed, "Missing", d.db()).length(), 0);
  EXPECT_EQ(mixed.length(), 2) << "a missing record leaves the list alone";

  // Into another drawing: the copies live there.
  AcDbDatabase other(true, true);
  const AcDbObjectId there = AddBlock(&other, "There");
  const AcDbObjectId one = CAcBlockOpr::CopyObjToBlockRecord(ids[0], there);
  ASSERT_FALSE(one.isNull());
  // The database of the returned id tells where the copy lives, which a non-null id alone would
  // not.
  EXPECT_EQ(one.database(), &other);
  EXPECT_FALSE(CAcBlockOpr::CopyObjToBlockRecord(ids[0], "There", &other).isNull());
  EXPECT_TRUE(CAcBlockOpr::CopyObjToBlockRecord(ids[0], "Missing", &other).isNull());
}

TEST(CAcBlockOprDefine, GetsOrMakesAnEmptyRecord) {
  WorkingDrawing d;
  // The last argument 0 only looks the name up, 1 also makes the record. Once the record exists
  // both return the same id, so a repeated call adds no second one.
  EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord("Frame", d.db(), 0).isNull());
  EXPECT_EQ(CAcBlockOpr::hasBlockName("Frame", d.db()), 0);
  const AcDbObjectId made = CAcBlockOpr::CreateBlockRecord("Frame", d.db(), 1);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(CAcBlockOpr::CreateBlockRecord("Frame", d.db(), 1), made);
  EXPECT_EQ(CAcBlockOpr::CreateBlockRecord("Frame", d.db(), 0), made);
  EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord("", d.db(), 1).isNull());
  EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord("Frame", nullptr, 1).isNull());
  // The vertical bar is not allowed in a symbol name, so no record is made even though creating
  // was asked for.
  EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord("bad|name", d.db(), 1).isNull());
}

// The copies keep their place relative to the base point, at the origin and at survey
// coordinates; replace keeps or renews the record.
TEST(CAcBlockOprDefine, DefinitionFromEntitiesAroundABasePoint) {
  // Runs the same steps at the origin and far from it. ExpectNear scales its tolerance by the
  // wanted value, which is block-local here (0, 10 or 20), so the far site is held to the same
  // 1e-9 to 2e-8 as the origin.
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcDbObjectId ms = d.db()->modelSpaceId();
    const AcGePoint3d base = AcGePoint3d(10, 10, 0) + site;
    AcArray<AcDbObjectId> ids;
    ids.append(AddLine(ms, base, AcGePoint3d(20, 10, 0) + site));
    ids.append(AddLine(ms, base, AcGePoint3d(10, 30, 0) + site));
    // The copies are moved by minus the base point while the record's origin stays at zero. With
    // base (10,10), the end (20,10) becomes (10,0) and the end (10,30) becomes (0,20).
    const AcDbObjectId rec = CAcBlockOpr::CreateBlockRecord(ids, "Mark", base, d.db(), 0);
    ASSERT_FALSE(rec.isNull());
    EXPECT_EQ(CAcBlockOpr::GetBlkRecOrigin(rec), AcGePoint3d::kOrigin);
    const std::vector<LineEnds> lines = LinesOf(rec);
    ASSERT_EQ(lines.size(), 2u);
    cadstdtest::ExpectNear(lines[0].start, AcGePoint3d(0, 0, 0), "x line start");
    cadstdtest::ExpectNear(lines[0].end, AcGePoint3d(10, 0, 0), "x line end");
    cadstdtest::ExpectNear(lines[1].end, AcGePoint3d(0, 20, 0), "y line end");
    EXPECT_EQ(LinesOf(ms).size(), 2u) << "the originals stay";

    AcArray<AcDbObjectId> other;
    other.append(AddLine(ms, base, base + AcGeVector3d(1, 1, 0)));
    // With replace 0 an existing name wins: the id comes back and the entities in the list are
    // ignored.
    EXPECT_EQ(CAcBlockOpr::CreateBlockRecord(other, "Mark", base, d.db(), 0), rec);
    EXPECT_EQ(LinesOf(rec).size(), 2u) << "kept unchanged";
    // Replacing redefines the record in place, so references to it keep showing it.
    const AcDbObjectId ref = CAcBlockOpr::InsertBlockReference(rec, base, 0, 1, 1, 1);
    // With replace 1 the two old lines give way to the one in the list, whose end at base + (1,1)
    // is stored as (1,1). The id must stay the same, since the reference inserted above points to
    // it.
    const AcDbObjectId renewed = CAcBlockOpr::CreateBlockRecord(other, "Mark", base, d.db(), 1);
    ASSERT_EQ(renewed, rec);
    EXPECT_EQ(CAcEntOpr::IsErasedEntity(rec), 0);
    ASSERT_EQ(LinesOf(renewed).size(), 1u);
    cadstdtest::ExpectNear(LinesOf(renewed)[0].end, AcGePoint3d(1, 1, 0), "the new content");
    EXPECT_EQ(CAcBlockOpr::GetBlockName(ref), "Mark");
    AcArray<AcDbObjectId> none;
    // An empty list makes no record, even with replace set.
    EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord(none, "Empty", base, d.db(), 1).isNull());
  }
}

TEST(CAcBlockOprDefine, CopiesDefinitionsBetweenDrawingsAndFromFiles) {
  WorkingDrawing d;
  AcDbDatabase source(true, true);
  const AcDbObjectId peg = AddBlock(&source, "Peg");
  AddLine(peg, AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));

  // An empty target name takes over the name from the source, here "Peg".
  const AcDbObjectId byName = CAcBlockOpr::CreateBlockRecord(&source, "Peg", "", d.db(), 0);
  ASSERT_FALSE(byName.isNull());
  EXPECT_EQ(CAcBlockOpr::GetBlkRecName(byName), "Peg");
  ASSERT_EQ(LinesOf(byName).size(), 1u);
  EXPECT_EQ(LinesOf(byName)[0].end, AcGePoint3d(3, 4, 0));
  EXPECT_EQ(CAcBlockOpr::CreateBlockRecord(&source, "Peg", "Peg", d.db(), 0), byName) << "present: not copied";
  EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord(&source, "Missing", "X", d.db(), 0).isNull());

  // This form takes the record's id in place of a database and a name; the drawing given is the
  // one copied into.
  const AcDbObjectId byRecord = CAcBlockOpr::CreateBlockRecord(peg, d.db(), "Peg2", 0);
  ASSERT_FALSE(byRecord.isNull());
  EXPECT_EQ(CAcBlockOpr::GetBlkRecOrigin(byRecord), AcGePoint3d::kOrigin);
  EXPECT_EQ(LinesOf(byRecord).size(), 1u);
  EXPECT_EQ(CAcBlockOpr::CreateBlockRecord(peg, d.db(), "Peg2", 0), byRecord);

  const std::string file = quortest::FreshDir("blocks") + "/source.dxf";
  ASSERT_EQ(source.saveAs(file.c_str()), Acad::eOk) << source.lastFileError();
  // The same copy by way of a file: the path takes the place of the source database.
  const AcDbObjectId fromFile = CAcBlockOpr::CreateBlockRecord(file, "Peg", "FromFile", d.db(), 0);
  ASSERT_FALSE(fromFile.isNull());
  ASSERT_EQ(LinesOf(fromFile).size(), 1u);
  EXPECT_EQ(LinesOf(fromFile)[0].end, AcGePoint3d(3, 4, 0));
  EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord(file + ".missing", "Peg", "Other", d.db(), 0).isNull());
  EXPECT_TRUE(CAcBlockOpr::CreateBlockRecord(file, "Missing", "Other", d.db(), 0).isNull());
  // Neither of the two failed calls may leave an empty record named "Other" behind.
  EXPECT_EQ(CAcBlockOpr::hasBlockName("Other", d.db()), 0);
}

// The block stored into a drawing file is what the format's peer reader sees there; a
// file that cannot be read stays as it was.
TEST(CAcBlockOprDefine, StoresADefinitionIntoADrawingFile) {
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("blocks");
  const std::string file = dir + "/target.dxf";
  {
    // The inner scope destroys this database after saving, so what the call below changes is the
    // file alone.
    AcDbDatabase target(true, true);
    ASSERT_EQ(target.saveAs(file.c_str()), Acad::eOk);
  }
  const AcGePoint3d base(512345.25, 4012345.75, 0);
  AcArray<AcDbObjectId> ids;
  ids.append(AddLine(d.db()->modelSpaceId(), base, base + AcGeVector3d(10, 0, 0)));
  // The line runs from the base point to 10 units right of it, so the stored block should hold
  // (0,0) to (10,0).
  ASSERT_EQ(CAcBlockOpr::CreateBlockRecord(ids, file, "Stored", base, 0), 1);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.blocks.get('Stored'):
    print(e.dxftype(), repr(e.dxf.start.x), repr(e.dxf.start.y), repr(e.dxf.end.x), repr(e.dxf.end.y))
)",
                                {file}, out),
            0)
      << out;
  // repr prints a double in full, so any rounding left over from the large coordinates would show
  // here. The values ending in .25 and .75 are exact in binary, and subtracting the base gives
  // exactly 0.0 and 10.0.
  EXPECT_EQ(out, "LINE 0.0 0.0 10.0 0.0\n");

  const std::string damaged = dir + "/damaged.dxf";
  // The section is opened but never closed and the end-of-file mark is missing. The text is
  // compared whole afterwards, so even a partial rewrite would be noticed.
  quortest::WriteFile(damaged, "  0\nSECTION\n  2\nENTITIES\n");
  EXPECT_EQ(CAcBlockOpr::CreateBlockRecord(ids, damaged, "Stored", base, 0), 0);
  EXPECT_EQ(quortest::ReadFile(damaged), "  0\nSECTION\n  2\nENTITIES\n");
}

}  // namespace
