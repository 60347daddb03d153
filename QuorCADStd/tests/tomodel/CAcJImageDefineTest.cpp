// Blocks defined from selections and drawing files: the model entities go to the caller,
// the block to the target, and references show the entities where they were.
#include <gtest/gtest.h>

#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbXrecord.h"
#include "cadhost/adsdef.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

const AcGeVector3d kFar(512345.25, 4012345.75, 0);

// Both lines together span x 10 to 14 and y 20 to 25 before the shift by at, so their box is 4 by
// 5 with its lowest corner at (10, 20). The ids come back in the order of appending, and callers
// count on index 0 being the first line.
AcArray<AcDbObjectId> TwoLines(AcDbDatabase* db, AcGeVector3d at) {
  AcArray<AcDbObjectId> ids;
  ids.append(Append(db->modelSpaceId(), new AcDbLine(AcGePoint3d(10, 20, 0) + at, AcGePoint3d(14, 23, 0) + at)));
  ids.append(Append(db->modelSpaceId(), new AcDbLine(AcGePoint3d(12, 21, 0) + at, AcGePoint3d(11, 25, 0) + at)));
  return ids;
}

// The world ends of every line in the model space as the peer places them (references
// resolved), in the drawing saved to file.
std::string PeerLines(AcDbDatabase* db) {
  // The checks in this helper are EXPECT, not ASSERT, because a fatal gtest assertion can't be
  // used in a function that returns a value. After a failed save or run the caller still gets
  // whatever text there is.
  const std::string file = quortest::FreshDir("define") + "/d.dxf";
  EXPECT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  // walk calls itself on what a reference expands to, so nested references end up as world lines
  // too; kinds other than LINE and INSERT print nothing. The last line counts only references
  // standing directly in the model space and leaves out names starting with '*', such as the
  // layout blocks. At no offset the first line prints as "10.0000 20.0000 14.0000 23.0000".
  EXPECT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def walk(e):
    if e.dxftype() == 'INSERT':
        for v in e.virtual_entities(): walk(v)
    elif e.dxftype() == 'LINE':
        print('%.4f %.4f %.4f %.4f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
for e in doc.modelspace(): walk(e)
print('inserts', len(doc.modelspace().query('INSERT')), 'blocks', sorted(b.name for b in doc.blocks if not b.name.startswith('*')))
)",
                                {file}, out),
            0)
      << out;
  return out;
}

TEST(CAcJImageDefine, BlockFromSelectionTakesAFreeNameAndMayMoveToTheOrigin) {
  for (const AcGeVector3d at : {AcGeVector3d(0, 0, 0), kFar}) {
    WorkingDrawing d;
    const AcArray<AcDbObjectId> ids = TwoLines(d.db(), at);
    AcDbDatabase target(true, true);
    // Occupies the wanted name in the target, which forces the numbered one.
    AddBlock(&target, "Mark");
    AcDbObjectId block;
    JImageArray model;
    std::string name = "Mark";
    // name goes in as the wish and comes out as the name really used, so a caller must read it
    // again after the call.
    ASSERT_EQ(CAcJImage::getBlockId(block, model, name, &target, ids, d.db(), 1, 1, 0), 1);
    EXPECT_EQ(name, "Mark1");
    EXPECT_EQ(CAcBlockOpr::getBlockId("Mark1", &target), block);
    ASSERT_EQ(model.GetSize(), 2) << "the entities as read, where they lie";
    auto* first = dynamic_cast<JLine*>(model[0]);
    ASSERT_TRUE(first);
    // The tolerance grows with the coordinate: 1e-9 near the origin, about 5e-4 at x 512345.25.
    // The model line must keep its world place although the block's copy is shifted.
    EXPECT_NEAR(first->m_StartPoint.x, 10 + at.x, 1e-9 * (1 + at.x));
    // Moved to the origin inside the block: its lowest corner is (0, 0).
    const AcDbExtents ext = CAcEntOpr::GetGeomExtents(CAcBlockOpr::GetMembersInBlock(block));
    // The shift takes off the lowest corner of the whole selection, not of each line: (10, 20)
    // goes to (0, 0) and (14, 25) to (4, 5).
    cadstdtest::ExpectNear(ext.minPoint(), AcGePoint3d(0, 0, 0), "block's lowest corner");
    cadstdtest::ExpectNear(ext.maxPoint(), AcGePoint3d(4, 5, 0), "block's highest corner");

    // Nothing to read, or no drawing: no block.
    AcDbObjectId none;
    std::string other = "Other";
    // Three ways to fail: an empty selection, no target, and a block name the source drawing
    // lacks. Each returns 0.
    EXPECT_EQ(CAcJImage::getBlockId(none, model, other, &target, AcArray<AcDbObjectId>(), d.db(), 1, 0, 0), 0);
    EXPECT_EQ(CAcJImage::getBlockId(none, model, other, nullptr, ids, d.db(), 1, 0, 0), 0);
    EXPECT_EQ(CAcJImage::getBlockId(none, model, other, &target, "Missing", d.db(), 1, 0, 0), 0);
    EXPECT_TRUE(none.isNull());
    // A failed call must not leave an empty definition behind under the wanted name.
    EXPECT_TRUE(CAcBlockOpr::getBlockId("Other", &target).isNull());
  }
}

// One reference added, and through it the entities stand where they stood.
TEST(CAcJImageDefine, DrawnBlockShowsTheEntitiesInPlace) {
  for (const AcGeVector3d at : {AcGeVector3d(0, 0, 0), kFar}) {
    WorkingDrawing d;
    const AcArray<AcDbObjectId> ids = TwoLines(d.db(), at);
    AcDbDatabase target(true, true);
    AcDbObjectId ref;
    JImageArray model;
    std::string name = "Copy";
    ASSERT_EQ(CAcJImage::getDrawId(ref, model, name, &target, ids, d.db()), 1);
    // The two lines live in the block, so the target's own entities are just the reference.
    EXPECT_EQ(CAcEntOpr::GetAllEntId(&target).length(), 1);
    char want[200];
    // The world coordinates come out right only if the reference's placement makes up for any
    // shift of the block's contents. The longest text, at the far site, has 126 characters and
    // fits the buffer.
    std::snprintf(want, sizeof want, "%.4f %.4f %.4f %.4f\n%.4f %.4f %.4f %.4f\ninserts 1 blocks ['Copy']\n", 10 + at.x,
                  20 + at.y, 14 + at.x, 23 + at.y, 12 + at.x, 21 + at.y, 11 + at.x, 25 + at.y);
    EXPECT_EQ(PeerLines(&target), want);
  }
}

// Reading for a preview leaves the drawing as it was.
TEST(CAcJImageDefine, PreviewReadsWithoutChangingTheDrawing) {
  WorkingDrawing d;
  const AcArray<AcDbObjectId> ids = TwoLines(d.db(), kFar);
  // The text holds the block names as well as the lines, so a helper block left over from the
  // preview would show up too.
  const std::string before = PeerLines(d.db());
  AcArray<AcDbObjectId> copy = ids;
  JImageArray model;
  ASSERT_EQ(CAcJImage::getIdArrayPreview(model, copy, nullptr, 0), 1);
  EXPECT_EQ(model.GetSize(), 2);
  EXPECT_EQ(PeerLines(d.db()), before);
}

// A drawing file as one reference of a new block named after "Quorvid", or as loose
// entities whose block is erased again.
TEST(CAcJImageDefine, DrawingFileAsReferenceOrLooseEntities) {
  const std::string file = quortest::FreshDir("dwgfile") + "/part.dxf";
  {
    // The source drawing is gone at the end of this scope, so later reads depend on the saved file
    // alone.
    AcDbDatabase source(true, true);
    TwoLines(&source, kFar);
    ASSERT_EQ(source.saveAs(file.c_str()), Acad::eOk);
  }
  char lines[200];
  std::snprintf(lines, sizeof lines, "%.4f %.4f %.4f %.4f\n%.4f %.4f %.4f %.4f\n", 10 + kFar.x, 20 + kFar.y,
                14 + kFar.x, 23 + kFar.y, 12 + kFar.x, 21 + kFar.y, 11 + kFar.x, 25 + kFar.y);
  {
    WorkingDrawing d;
    AddBlock(d.db(), "Quorvid");
    const AcArray<AcDbObjectId> added = CAcBlockOpr::InsertBlockByDwgFile(file, "", 0, d.db(), 0);
    ASSERT_EQ(added.length(), 1);
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, added[0], AcDb::kForRead), Acad::eOk);
    // With the reference at the origin, the lines can only show at the far site if the block keeps
    // them at their file coordinates, unlike the block moved to the origin in the first test.
    EXPECT_EQ(ref->position(), AcGePoint3d::kOrigin);
    ref->close();
    EXPECT_EQ(PeerLines(d.db()), std::string(lines) + "inserts 1 blocks ['Quorvid', 'Quorvid1']\n");
  }
  {
    WorkingDrawing d;
    // Here the two ids are the lines themselves, and the empty block list in the text below shows
    // that the definition they came through is gone.
    const AcArray<AcDbObjectId> added = CAcBlockOpr::InsertBlockByDwgFile(file, "", 1, d.db(), 1);
    EXPECT_EQ(added.length(), 2);
    EXPECT_EQ(PeerLines(d.db()), std::string(lines) + "inserts 0 blocks []\n");
  }
  WorkingDrawing d;
  // A missing file and a missing block in a good file both give an empty array, and the last check
  // shows that neither adds an entity.
  EXPECT_EQ(CAcBlockOpr::InsertBlockByDwgFile(file + ".missing", "", 0, d.db(), 0).length(), 0);
  EXPECT_EQ(CAcBlockOpr::InsertBlockByDwgFile(file, "NoSuchBlock", 0, d.db(), 0).length(), 0);
  EXPECT_EQ(CAcEntOpr::GetAllEntId(d.db()).length(), 0);
}

}  // namespace

namespace {

// Collecting a block's ids only reads the drawing; a block made from them still carries
// the data its entities keep in their extension dictionaries.
TEST(CAcJImageDefine, CollectingIdsChangesNothingAndCopiesKeepTheirDictionaries) {
  WorkingDrawing d;
  const AcArray<AcDbObjectId> lines = TwoLines(d.db(), kFar);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lines[0], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(line->createExtensionDictionary(), Acad::eOk);
  const AcDbObjectId dictId = line->extensionDictionary();
  // Closed before its dictionary is opened, so that no write access is left open when the ids are
  // collected below.
  line->close();
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbXrecord;
  resbuf* chain = acutBuildList(1, "kept", 0);
  rec->setFromRbChain(*chain);
  // The record keeps its own copy of the chain, so the chain is still the caller's to free.
  acutRelRb(chain);
  AcDbObjectId recId;
  // From here the dictionary owns the record, which is why it is closed and not deleted.
  ASSERT_EQ(dict->setAt("QR_DATA", rec, recId), Acad::eOk);
  rec->close();
  dict->close();

  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  ASSERT_EQ(CAcJImage::getBlockIdArray(ids, base, "", d.db()), 1);
  EXPECT_EQ(ids.length(), 2);
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForRead), Acad::eOk);
  // This flag decides whether the elements go along when the owner is copied to another drawing.
  // Turning it on in the source would be an easy way to get the records copied, but it would
  // change the user's data.
  EXPECT_FALSE(dict->isTreatElementsAsHard()) << "the user's dictionary is left as it was";
  dict->close();

  AcDbDatabase target(true, true);
  AcDbObjectId block;
  JImageArray model;
  std::string name = "Kept";
  ASSERT_EQ(CAcJImage::getBlockId(block, model, name, &target, ids, d.db(), 0, 0, 0), 1);
  const AcArray<AcDbObjectId> members = CAcBlockOpr::GetMembersInBlock(block);
  // Only the first line was given a dictionary, so the check of members[0] also relies on the
  // block keeping the order of ids.
  ASSERT_EQ(members.length(), 2);
  AcDbEntity* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, members[0], AcDb::kForRead), Acad::eOk);
  const AcDbObjectId copiedDict = copy->extensionDictionary();
  copy->close();
  ASSERT_FALSE(copiedDict.isNull());
  ASSERT_EQ(acdbOpenObject(dict, copiedDict, AcDb::kForRead), Acad::eOk);
  AcDbObjectId copiedRec;
  // Finding the key in the copy's own dictionary shows that the entry came along, not just an
  // empty dictionary.
  EXPECT_EQ(dict->getAt("QR_DATA", copiedRec), Acad::eOk);
  dict->close();
}

}  // namespace
