// The calls added for the plug-ins, on their failure paths and through the drawing file:
// sub-objects opened through their owner, saves in a drawing format with a backup, a
// dimension taking a style's data, and mirrored texts as a peer reader sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"

namespace ownedobjects {
namespace {

// Puts entities into drawing databases, reopens them by id and checks both the calls that succeed
// and what a refused call leaves untouched. An object has to be closed before it is opened in
// another mode, so the helpers close what they open and hand back ids. The later tests save to DXF
// and read the file with ezdxf and into a second database, which shows whether a value survived
// outside the objects that set it. Geometry is placed from kSite, whose large coordinates are the
// reason the tolerances scale with them.
const AcGePoint3d kSite(512345.5, 4012345.25, 0);

// Hands the entity to model space and closes it, so the caller must go on with the returned id and
// reopen before changing anything. The checks are EXPECT because gtest's ASSERT macros return
// without a value and need a void function.
AcDbObjectId Append(AcDbDatabase& db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  ms->close();
  e->close();
  return id;
}

// A reference with one attribute, at the site.
AcDbObjectId AddReference(AcDbDatabase& db, const char* text) {
  AcDbBlockTable* t = nullptr;
  EXPECT_EQ(db.getBlockTable(t, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId recId;
  // The block is defined on the first call for a database; a second call finds PEG and takes its
  // id, so both references share one definition.
  if (!t->has("PEG")) {
    auto* rec = new AcDbBlockTableRecord;
    rec->setName("PEG");
    EXPECT_EQ(t->add(recId, rec), Acad::eOk);
    rec->close();
  } else {
    t->getAt("PEG", recId);
  }
  t->close();
  auto* ref = new AcDbBlockReference(kSite, recId);
  const AcDbObjectId refId = Append(db, ref);
  // Append closed the reference, and appendAttribute changes it, so it is opened again for write.
  EXPECT_EQ(acdbOpenObject(ref, refId, AcDb::kForWrite), Acad::eOk);
  auto* att = new AcDbAttribute;
  att->setTag("ID");
  att->setTextString(text);
  EXPECT_EQ(ref->appendAttribute(att), Acad::eOk);
  att->close();
  ref->close();
  return refId;
}

// Returns the id with the reference closed again. A reference without attributes gives the null id
// instead of an index into an empty list. It opens for read, so it also works while a test holds
// the same reference open for read.
AcDbObjectId FirstAttribute(AcDbObjectId refId) {
  AcDbBlockReference* ref = nullptr;
  EXPECT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
  const AcDbObjectId id = ref->attributeIds().empty() ? AcDbObjectId::kNull : ref->attributeIds()[0];
  ref->close();
  return id;
}

TEST(OwnedObjectsTest, AReferenceOpensOnlyItsOwnAttributesAndLeavesOthersClosed) {
  AcDbDatabase db(true, true);
  const AcDbObjectId mine = AddReference(db, "P-1"), other = AddReference(db, "P-2");
  const AcDbObjectId otherAtt = FirstAttribute(other);
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, mine, AcDb::kForRead), Acad::eOk);
  AcDbAttribute* att = nullptr;
  ASSERT_EQ(ref->openAttribute(att, FirstAttribute(mine), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(att->setTextString("P-10"), Acad::eOk);
  att->close();
  // att still points to the attribute closed above, so the null check after this call shows that a
  // refusal clears the caller's pointer.
  EXPECT_EQ(ref->openAttribute(att, otherAtt, AcDb::kForRead), Acad::eInvalidInput);
  EXPECT_EQ(att, nullptr);
  EXPECT_EQ(ref->openAttribute(att, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  // The refused one was never opened: it opens for write at once.
  AcDbAttribute* direct = nullptr;
  ASSERT_EQ(acdbOpenObject(direct, otherAtt, AcDb::kForWrite), Acad::eOk);
  EXPECT_STREQ(direct->textStringConst(), "P-2");
  // Sets up the last part: the attribute stays in its reference's care but is now marked erased.
  ASSERT_EQ(direct->erase(), Acad::eOk);
  direct->close();
  ref->close();
  // Erased attributes open only when asked for.
  ASSERT_EQ(acdbOpenObject(ref, other, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->openAttribute(att, otherAtt, AcDb::kForRead), Acad::eWasErased);
  ASSERT_EQ(ref->openAttribute(att, otherAtt, AcDb::kForRead, true), Acad::eOk);
  att->close();
  ref->close();
  // Opened directly by id this time, to show that the text written through the owner reached the
  // stored object.
  ASSERT_EQ(acdbOpenObject(att, FirstAttribute(mine), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(att->textStringConst(), "P-10");
  att->close();
}

// Builds a 2D and a 3D polyline from the same three points, so a vertex can be told from the
// other's by its owner and kind but not by its place.
TEST(OwnedObjectsTest, APolylineOpensOnlyItsOwnVerticesInBothKinds) {
  AcDbDatabase db(true, true);
  AcGePoint3dArray pts;
  pts.append(kSite), pts.append(kSite + AcGeVector3d(10, 0, 0)), pts.append(kSite + AcGeVector3d(10, 10, 0));
  const AcDbObjectId flat = Append(db, new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
  const AcDbObjectId spatial = Append(db, new AcDb3dPolyline(AcDb::k3dSimplePoly, pts));
  AcDb2dPolyline* p2 = nullptr;
  AcDb3dPolyline* p3 = nullptr;
  ASSERT_EQ(acdbOpenObject(p2, flat, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(p3, spatial, AcDb::kForRead), Acad::eOk);
  // The caller owns the iterator that vertexIterator returns, hence the delete after each use.
  AcDbObjectIterator* it = p2->vertexIterator();
  int n = 0;
  for (it->start(); !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(p2->openVertex(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    // A 2D vertex's position is asked of its polyline, while the 3D vertex below gives its own.
    // The tolerance comes to about 0.004 at this northing.
    EXPECT_NEAR(p2->vertexPosition(*v).distanceTo(pts[n++]), 0, 1e-9 * kSite.y);
    v->close();
    AcDb3dPolylineVertex* wrong = nullptr;
    EXPECT_EQ(p3->openVertex(wrong, it->objectId(), AcDb::kForRead), Acad::eInvalidInput) << "not its vertex";
  }
  delete it;
  // Without this count a loop that found no vertices would pass unnoticed.
  EXPECT_EQ(n, 3);
  it = p3->vertexIterator();
  it->start();
  AcDb3dPolylineVertex* v3 = nullptr;
  ASSERT_EQ(p3->openVertex(v3, it->objectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(v3->position(), kSite);
  v3->close();
  AcDb2dVertex* wrong = nullptr;
  EXPECT_EQ(p2->openVertex(wrong, it->objectId(), AcDb::kForRead), Acad::eInvalidInput);
  delete it;
  p2->close();
  p3->close();
}

// Reads the file byte for byte, with no newline translation, so two saves can be compared exactly.
// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Follows the file through its states: first holds one line, second holds two, and the backup must
// be the state just before the save that asked for it.
TEST(DrawingFormatTest, SavesInAFormatKeepTheOldFileAsBackupOrRefuseAndWriteNothing) {
  const std::string dir = quortest::FreshDir("formats"), path = dir + "/road.dxf", bak = dir + "/road.bak";
  AcDbDatabase db(true, true);
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));
  ASSERT_EQ(db.saveAs(path.c_str(), true, AcDb::kDHL_CURRENT), Acad::eOk);
  EXPECT_FALSE(std::ifstream(bak).good()) << "nothing to keep the first time";
  const std::string first = Slurp(path);
  // The added line makes the next save differ from first, so that backup and new file cannot be
  // confused.
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(0, 1, 0)));
  ASSERT_EQ(db.saveAs(path.c_str(), true, AcDb::kDHL_1015), Acad::eOk);
  EXPECT_EQ(Slurp(bak), first) << "the drawing as it was, kept as the backup";
  EXPECT_NE(Slurp(path), first);
  const std::string second = Slurp(path);
  // Refused: a format older than the host writes, a password; the file stays.
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 1, 0)));
  EXPECT_EQ(db.saveAs(path.c_str(), true, AcDb::kDHL_1014), Acad::eInvalidDwgVersion);
  // The int merely supplies a non-null pointer for the password argument; the save is expected to
  // refuse it.
  int secret = 0;
  EXPECT_EQ(db.saveAs(path.c_str(), true, AcDb::kDHL_CURRENT, reinterpret_cast<const SecurityParams*>(&secret)),
            Acad::eNotApplicable);
  EXPECT_EQ(db.saveAs(nullptr, false, AcDb::kDHL_CURRENT), Acad::eInvalidInput);
  // The database now holds three lines and the file two, so a refused save that wrote anyway would
  // show here.
  EXPECT_EQ(Slurp(path), second);
  EXPECT_EQ(Slurp(bak), first);
  // Without a backup the old one is left alone.
  ASSERT_EQ(db.saveAs(path.c_str(), false, AcDb::kDHL_CURRENT), Acad::eOk);
  // The file has moved on to three lines, yet the backup still holds the one-line drawing, not the
  // two-line one just replaced.
  EXPECT_EQ(Slurp(bak), first);
  EXPECT_STREQ(db.filename(), path.c_str());
}

// The two-argument form keeps the old file as name.bak when asked, as the format form
// does, and leaves the backup alone when not; its default asks.
TEST(DrawingFormatTest, TheTwoArgumentSaveKeepsTheBackupItIsAskedFor) {
  // Each save adds one line, so first to fourth hold one to four lines and each backup can be
  // matched to exactly one earlier save.
  const std::string dir = quortest::FreshDir("saveas2"), path = dir + "/plan.dxf", bak = dir + "/plan.bak";
  AcDbDatabase db(true, true);
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));
  ASSERT_EQ(db.saveAs(path.c_str(), false), Acad::eOk);
  EXPECT_FALSE(std::ifstream(bak).good());
  const std::string first = Slurp(path);
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(0, 1, 0)));
  ASSERT_EQ(db.saveAs(path.c_str(), false), Acad::eOk);
  EXPECT_FALSE(std::ifstream(bak).good()) << "no backup asked";
  const std::string second = Slurp(path);
  EXPECT_NE(second, first);
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 1, 0)));
  ASSERT_EQ(db.saveAs(path.c_str(), true), Acad::eOk);
  EXPECT_EQ(Slurp(bak), second);
  const std::string third = Slurp(path);
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(2, 1, 0)));
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
  EXPECT_EQ(Slurp(bak), third) << "the default keeps a backup";
  // A backup that cannot be made stops the save: the drawing file stays as it was.
  const std::string fourth = Slurp(path);
  std::filesystem::remove(bak);
  // A directory with something in it takes the backup's name: a file cannot replace it, and a
  // plain remove fails on it too.
  std::filesystem::create_directories(bak + "/in-the-way");
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(3, 1, 0)));
  EXPECT_EQ(db.saveAs(path.c_str(), true), Acad::eFileAccessErr);
  EXPECT_EQ(Slurp(path), fourth);
  EXPECT_EQ(db.saveAs(nullptr, true), Acad::eInvalidInput);
}

// A drawing of several megabytes is kept whole as its backup.
TEST(DrawingFormatTest, ALargeDrawingIsKeptWholeAsItsBackup) {
  const std::string dir = quortest::FreshDir("bigbackup"), path = dir + "/site.dxf", bak = dir + "/site.bak";
  AcDbDatabase db(true, true);
  // The lines are about 1.1 long and start 1.5 apart, so none repeats another; the last starts 1.5
  // * 19999 = 29998.5 east of the site.
  for (int i = 0; i < 20000; ++i)
    Append(db, new AcDbLine(kSite + AcGeVector3d(1.5 * i, 0, 0), kSite + AcGeVector3d(1.5 * i + 1, 0.5, 0)));
  ASSERT_EQ(db.saveAs(path.c_str(), false), Acad::eOk);
  const std::string first = Slurp(path);
  // Makes sure the file is really large: the floor is 2 * 1048576 = 2097152 bytes, about 105 for
  // each of the 20000 lines.
  ASSERT_GT(first.size(), size_t{2} << 20);
  Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(0, 1, 0)));
  ASSERT_EQ(db.saveAs(path.c_str(), true), Acad::eOk);
  // Compared as a whole: a failure's listing of two texts this long would not be read.
  const std::string kept = Slurp(bak);
  EXPECT_TRUE(kept == first) << kept.size() << " bytes kept of " << first.size();
  EXPECT_FALSE(Slurp(path) == first);
}

// Goes through the refusals first, then the accepted style, then the same style refused because of
// the dimension's open mode and finally because the style is erased.
TEST(DimensionStyleDataTest, ADimensionTakesALiveStyleOfItsDrawingAndRefusesTheRest) {
  AcDbDatabase db(true, true), other(true, true);
  AcDbDimStyleTable* t = nullptr;
  ASSERT_EQ(db.getDimStyleTable(t, AcDb::kForWrite), Acad::eOk);
  auto* big = new AcDbDimStyleTableRecord;
  big->setName("SITE-500");
  // Height times scale gives text of 3.5 * 500 = 1750 units, far more than the 100 by 20 the
  // dimension itself spans, so the change must show in the extents.
  big->setDimtxt(3.5);
  big->setDimscale(500);
  AcDbObjectId bigId;
  ASSERT_EQ(t->add(bigId, big), Acad::eOk);
  big->close();
  t->close();
  auto* dim = new AcDbRotatedDimension(0, kSite, kSite + AcGeVector3d(100, 0, 0), kSite + AcGeVector3d(0, -20, 0));
  dim->setDatabaseDefaults(&db);
  const AcDbObjectId dimId = Append(db, dim);
  ASSERT_EQ(acdbOpenObject(dim, dimId, AcDb::kForWrite), Acad::eOk);
  const AcDbObjectId before = dim->dimensionStyle();
  // Three ids that must be refused for different reasons: null, a layer instead of a dimension
  // style, and a genuine style that lives in another database.
  EXPECT_EQ(dim->setDimstyleData(AcDbObjectId::kNull), Acad::eNullObjectId);
  EXPECT_EQ(dim->setDimstyleData(db.clayer()), Acad::eWrongObjectType);
  EXPECT_EQ(dim->setDimstyleData(other.dimstyle()), Acad::eWrongDatabase);
  EXPECT_EQ(dim->dimensionStyle(), before) << "refused styles leave the dimension as it was";
  AcDbExtents small, large;
  // Measured before the style is applied, as the base for the comparison below.
  dim->getGeomExtents(small);
  ASSERT_EQ(dim->setDimstyleData(bigId), Acad::eOk);
  EXPECT_EQ(dim->dimensionStyle(), bigId);
  dim->getGeomExtents(large);
  EXPECT_GT(large.maxPoint().y - large.minPoint().y, small.maxPoint().y - small.minPoint().y)
      << "the text drawn at the style's height and scale";
  dim->close();
  ASSERT_EQ(acdbOpenObject(dim, dimId, AcDb::kForRead), Acad::eOk);
  // The style is still live and was accepted a moment ago, so the refusal can come only from the
  // dimension being open for read.
  EXPECT_EQ(dim->setDimstyleData(bigId), Acad::eNotOpenForWrite);
  dim->close();
  AcDbDimStyleTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, bigId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->erase(), Acad::eOk);
  rec->close();
  ASSERT_EQ(acdbOpenObject(dim, dimId, AcDb::kForWrite), Acad::eOk);
  // The dimension already uses this style, but erasing it must still stop it from being applied
  // again.
  EXPECT_EQ(dim->setDimstyleData(bigId), Acad::eWasErased);
  dim->close();
}

// Runs the four combinations of the two flags, checks the extents in memory, then the flags in the
// saved file. The file's flag is a sum: 2 for backwards and 4 for upside down, so both together
// give 6.
TEST(MirroredTextTest, BackwardsAndUpsideDownTextsFlipTheirInkAndReachThePeerReader) {
  struct Case {
    bool x, y;
    int flag;
  } cases[] = {{false, false, 0}, {true, false, 2}, {false, true, 4}, {true, true, 6}};
  const std::string dir = quortest::FreshDir("mirrored"), path = dir + "/texts.dxf";
  AcDbDatabase db(true, true);
  for (const Case& c : cases) {
    // Spacing by flag puts the texts 0, 40, 80 and 120 above the site, well clear of each other at
    // a height of 2.5.
    auto* t = new AcDbText(kSite + AcGeVector3d(0, 20.0 * c.flag, 0), "ROAD", AcDbObjectId::kNull, 2.5);
    ASSERT_EQ(t->setMirroredInX(c.x), Acad::eOk);
    ASSERT_EQ(t->setMirroredInY(c.y), Acad::eOk);
    EXPECT_EQ(t->isMirroredInX(), c.x);
    EXPECT_EQ(t->isMirroredInY(), c.y);
    AcDbExtents e, straight;
    ASSERT_EQ(t->getGeomExtents(e), Acad::eOk);
    const AcGePoint3d at = t->position();
    // A plain twin at the same position gives the extents to compare with. It lives on the stack
    // and is never added to the database.
    AcDbText unmirrored(at, "ROAD", AcDbObjectId::kNull, 2.5);
    ASSERT_EQ(unmirrored.getGeomExtents(straight), Acad::eOk);
    const double tol = 1e-9 * at.y;
    // The ink is mirrored about the position: to its left when backwards, below it when
    // upside down.
    if (c.x) {
      // Mirroring swaps the ends: if the plain ink ran from 0.1 to 8 right of the position, the
      // mirrored ink would run from 8 to 0.1 left of it, so each maximum is checked against the
      // other's minimum.
      EXPECT_NEAR(e.maxPoint().x - at.x, at.x - straight.minPoint().x, tol);
      EXPECT_NEAR(e.minPoint().x - at.x, at.x - straight.maxPoint().x, tol);
    } else {
      EXPECT_NEAR(e.minPoint().x, straight.minPoint().x, tol);
    }
    if (c.y) {
      EXPECT_NEAR(e.minPoint().y - at.y, at.y - straight.maxPoint().y, tol);
    } else {
      EXPECT_NEAR(e.maxPoint().y, straight.maxPoint().y, tol);
    }
    // Append closes the text, so the checks that use t have to come before it.
    Append(db, t);
  }
  // Turning a flag off again, and a text that is only read refuses the change.
  AcDbText plain(kSite, "X");
  plain.setMirroredInX(true);
  plain.setMirroredInX(false);
  EXPECT_FALSE(plain.isMirroredInX());
  ASSERT_EQ(db.saveAs(path.c_str(), false, AcDb::kDHL_CURRENT), Acad::eOk);
  std::string out;
  // ezdxf is a reader independent of the host, so a flag that the host writes and reads wrongly in
  // the same way would still be noticed. Sorting makes the result independent of the order in the
  // file.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(sorted(t.dxf.text_generation_flag for t in doc.modelspace().query('TEXT')))
)",
                                {path}, out),
            0)
      << out;
  EXPECT_EQ(out, "[0, 2, 4, 6]\n");
  // Created without a default drawing, because readDxfFile supplies the contents.
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  int both = 0;
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbText* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
    // Adds 1 only for a text with both flags set, which is one of the four.
    both += t->isMirroredInX() && t->isMirroredInY();
    EXPECT_EQ(t->setMirroredInX(false), Acad::eNotOpenForWrite);
    t->close();
  }
  ms->close();
  EXPECT_EQ(both, 1);
}

// Sets a length of 12 on one attribute and looks for it in a clone, in the file as ezdxf reads it,
// and in a database loaded from that file.
TEST(AttributeFieldLengthTest, TheFieldLengthGoesThroughCopiesAndTheDrawingFile) {
  const std::string dir = quortest::FreshDir("fieldlength"), path = dir + "/pegs.dxf";
  AcDbDatabase db(true, true);
  const AcDbObjectId refId = AddReference(db, "P-1");
  AcDbAttribute* att = nullptr;
  ASSERT_EQ(acdbOpenObject(att, FirstAttribute(refId), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(att->fieldLength(), 0);
  ASSERT_EQ(att->setFieldLength(12), Acad::eOk);
  // The clone belongs to no database, so the test deletes it itself. The original is closed before
  // the null check, since a failed ASSERT would leave the test at once.
  auto* copy = AcDbAttribute::cast(att->clone());
  att->close();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->fieldLength(), 12);
  delete copy;
  ASSERT_EQ(acdbOpenObject(att, FirstAttribute(refId), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(att->setFieldLength(3), Acad::eNotOpenForWrite);
  att->close();
  ASSERT_EQ(db.saveAs(path.c_str(), false, AcDb::kDHL_CURRENT), Acad::eOk);
  std::string out;
  // The script prints 0 for a field length or vertical alignment missing from the file, so the
  // expected 12 must really have been written.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ref in doc.modelspace().query('INSERT'):
    for a in ref.attribs:
        print(a.dxf.tag, a.dxf.text, a.dxf.get('field_length', 0), a.dxf.get('valign', 0))
)",
                                {path}, out),
            0)
      << out;
  EXPECT_EQ(out, "ID P-1 12 0\n");
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // The reference is the one entity added to model space, so the first id is the right one.
  const AcDbObjectId backRef = ms->entityIds()[0];
  ms->close();
  ASSERT_EQ(acdbOpenObject(att, FirstAttribute(backRef), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(att->fieldLength(), 12);
  // DXF keeps a text's vertical alignment in the group code that an attribute uses for its field
  // length, so a reader that treated both alike would take the 12 for an alignment.
  EXPECT_EQ(att->verticalMode(), AcDb::kTextBase) << "the field length is not the vertical alignment";
  att->close();
}

}  // namespace
}  // namespace ownedobjects
