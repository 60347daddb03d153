/*
 * Brings blocks in from drawing files and checks when a file is read, what the new record is
 * called and when an earlier reading serves again. DrawingFile and LineFile write small DXF files
 * into the test's directory, with lengths chosen so that the result tells which content was used;
 * Members and LineLength read the record back. The caching test depends on its order of steps:
 * content, file time and file existence are changed one after another, each followed by a new
 * insertion. The last two tests cover external reference paths and the preview image.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbLine.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// A drawing file whose model space holds a line and which has a block "Peg".
std::string DrawingFile(const std::string& dir, const std::string& name) {
  // The line in model space runs 5 along x and the one in "Peg" 7 along y, so the geometry tells
  // which of them became a block. The database ends with the function and just the file remains.
  AcDbDatabase db(true, true);
  Append(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  const AcDbObjectId peg = AddBlock(&db, "Peg");
  Append(peg, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 7, 0)));
  const std::string file = dir + "/" + name;
  EXPECT_EQ(db.saveAs(file.c_str()), Acad::eOk) << db.lastFileError();
  return file;
}

int Members(AcDbObjectId record) { return CAcBlockOpr::GetMembersInBlock(record).length(); }

TEST(CAcBlockOprFiles, InsertBlockReadsTheFileOnlyWhenTheDrawingLacksTheBlock) {
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("dwgblocks");
  const AcGePoint3d at(512345.25, 4012345.75, 0);
  AddBlock(d.db(), "Known");
  // The path leads nowhere, so a result can come only from the block already in the drawing.
  AcArray<AcDbObjectId> r = CAcBlockOpr::InsertBlock("Known", dir + "/missing.dxf", at, 0, 1, 1, 1, 0);
  ASSERT_EQ(r.length(), 1) << "the file is not read at all";
  EXPECT_EQ(CAcBlockOpr::GetBlockName(r[0]), "Known");

  const std::string file = DrawingFile(dir, "parts.dxf");
  r = CAcBlockOpr::InsertBlock("Whole", file, at, 0, 1, 1, 1, 0);
  // The file has no block called "Whole", so its model space becomes the definition under that
  // name.
  ASSERT_EQ(r.length(), 1);
  EXPECT_EQ(Members(CAcBlockOpr::getBlockId("Whole", d.db())), 1) << "the file's model space";
  // Here the name does exist in the file and its block is taken. With the last argument 1 the
  // returned ids are the pieces: the line of length 7 at scale 2 ends 14 above the insertion
  // point.
  r = CAcBlockOpr::InsertBlock("Peg", file, at, 0, 2, 2, 2, 1);
  ASSERT_EQ(r.length(), 1) << "exploded: the pieces";
  AcDbLine* piece = nullptr;
  ASSERT_EQ(acdbOpenObject(piece, r[0], AcDb::kForRead), Acad::eOk);
  cadstdtest::ExpectNear(piece->endPoint(), at + AcGeVector3d(0, 14, 0), "piece placed and scaled");
  piece->close();
  EXPECT_EQ(CAcBlockOpr::GetAllBlkRef("Peg", "*Model_Space", d.db()).length(), 0) << "no reference left";
  EXPECT_EQ(CAcBlockOpr::InsertBlock("Other", dir + "/missing.dxf", at, 0, 1, 1, 1, 0).length(), 0);
}

TEST(CAcBlockOprFiles, DefinitionsAreNamedAfterTheFileAndReloadedUnderANewName) {
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("dwgblocks");
  const std::string file = DrawingFile(dir, "Door-90.dxf");
  // An empty name is replaced by the file's name without directory and extension. Null stands for
  // the working drawing in this form, while the form with five arguments refuses it, as the end of
  // this test shows.
  const AcDbObjectId door = CAcBlockOpr::InsertBlockByDwgFile(file, "", nullptr, 0);
  ASSERT_FALSE(door.isNull());
  EXPECT_EQ(CAcBlockOpr::GetBlkRecName(door), "Door-90");
  // With the file gone, the next call can succeed only by finding the block in the drawing, and
  // the reload after it has to fail.
  ASSERT_EQ(std::remove(file.c_str()), 0);
  EXPECT_EQ(CAcBlockOpr::InsertBlockByDwgFile(file, "", nullptr, 0), door) << "present: the file is not read";
  EXPECT_TRUE(CAcBlockOpr::InsertBlockByDwgFile(file, "", nullptr, 1).isNull()) << "reload needs the file";
  DrawingFile(dir, "Door-90.dxf");
  const AcDbObjectId again = CAcBlockOpr::InsertBlockByDwgFile(file, "", nullptr, 1);
  // Reloading does not touch the existing record: the new one gets the digit 1 appended straight
  // to the name, "Door-90" to "Door-901", and the old one keeps its single member.
  EXPECT_EQ(CAcBlockOpr::GetBlkRecName(again), "Door-901");
  EXPECT_EQ(Members(door), 1);

  const AcDbObjectId peg = CAcBlockOpr::InsertBlockByDwgFile(file, "Peg", "", d.db(), 0);
  ASSERT_FALSE(peg.isNull());
  // The empty target name again falls back to the file's name and not to "Peg", and a block of
  // that name is already present.
  EXPECT_EQ(CAcBlockOpr::GetBlkRecName(peg), "Door-90") << "the existing one";
  const AcDbObjectId own = CAcBlockOpr::InsertBlockByDwgFile(file, "Peg", "MyPeg", d.db(), 0);
  ASSERT_FALSE(own.isNull());
  ASSERT_EQ(Members(own), 1);
  EXPECT_TRUE(CAcBlockOpr::InsertBlockByDwgFile(file, "NoSuchBlock", "X", d.db(), 0).isNull());
  EXPECT_TRUE(CAcBlockOpr::InsertBlockByDwgFile(file, "Peg", "Y", nullptr, 0).isNull()) << "this form needs its drawing";
}

// A drawing file whose model space holds one line from the origin to (length, 0).
std::string LineFile(const std::string& file, double length) {
  // Returns the bytes of the saved file, so that a test can later put the same content under
  // another path.
  AcDbDatabase db(true, true);
  Append(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0)));
  EXPECT_EQ(db.saveAs(file.c_str()), Acad::eOk) << db.lastFileError();
  return quortest::ReadFile(file);
}

// Gives the x of the line's end, which is its length because these lines start at the origin and
// run along x. The result is -1 when the record does not hold exactly one member or that member is
// not a line, a value no written length can match.
double LineLength(AcDbObjectId record) {
  AcArray<AcDbObjectId> members = CAcBlockOpr::GetMembersInBlock(record);
  if (members.length() != 1) return -1;
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, members[0], AcDb::kForRead) != Acad::eOk) return -1;
  const double x = line->endPoint().x;
  line->close();
  return x;
}

// A file used as a block again is parsed once while its path, time and size stay; a
// file changed in time or size is read again, and a file gone fails as before.
TEST(CAcBlockOprFiles, AFileUsedAgainIsReadOnceWhileItStaysTheSame) {
  namespace fs = std::filesystem;
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("keptdrawings");
  const std::string file = dir + "/Gate.dxf";
  const std::string five = LineFile(file, 5), six = LineFile(dir + "/six.dxf", 6);
  // The rest of the test depends on this: with different sizes the file would be read again for
  // that reason alone.
  ASSERT_EQ(five.size(), six.size()) << "the two drawings differ in content only";
  quortest::WriteFile(file, five);
  // Kept so that the time can be put back after the content has been exchanged.
  const fs::file_time_type stamp = fs::last_write_time(file);

  const AcDbObjectId first = CAcBlockOpr::InsertBlockByDwgFile(file, "Gate", d.db(), 1);
  EXPECT_EQ(LineLength(first), 5);
  // Other content, same size and time: the kept reading serves, unaltered by its use.
  quortest::WriteFile(file, six);
  // Writing the file changed its time; without putting it back the next call would read the new
  // content and give 6.
  fs::last_write_time(file, stamp);
  for (int i = 0; i < 3; ++i) {
    const AcDbObjectId again = CAcBlockOpr::InsertBlockByDwgFile(file, "Gate", d.db(), 1);
    // The reload flag makes a new record on each round, named Gate1, Gate2 and Gate3. Three rounds
    // show that copying from the kept drawing does not use it up.
    EXPECT_EQ(CAcBlockOpr::GetBlkRecName(again), "Gate" + std::to_string(i + 1));
    EXPECT_EQ(LineLength(again), 5) << i;
  }
  // InsertBlock draws on the same kept reading: the file on disk now holds the line of length 6,
  // yet "Post" gets 5.
  AcArray<AcDbObjectId> placed = CAcBlockOpr::InsertBlock("Post", file, AcGePoint3d(500000, 4000000, 0), 0, 1, 1, 1, 0);
  ASSERT_EQ(placed.length(), 1);
  EXPECT_EQ(LineLength(CAcBlockOpr::getBlockId("Post", d.db())), 5);
  // A new time: read again.
  fs::last_write_time(file, stamp + std::chrono::seconds(2));
  // The content has been the longer line for some time; the changed time alone brings it in.
  EXPECT_EQ(LineLength(CAcBlockOpr::InsertBlockByDwgFile(file, "Gate", d.db(), 1)), 6);
  // The test never wrote a Gate.DWG, so the call has to find the DXF file of the same name beside
  // it.
  EXPECT_EQ(LineLength(CAcBlockOpr::InsertBlockByDwgFile(dir + "/Gate.DWG", "Gate", d.db(), 1)), 6)
      << "the .dwg name of the same file";
  // Gone: nothing.
  ASSERT_TRUE(fs::remove(file));
  // A kept reading does not stand in for a missing file, neither here nor in InsertBlock below.
  EXPECT_TRUE(CAcBlockOpr::InsertBlockByDwgFile(file, "Gate", d.db(), 1).isNull());
  EXPECT_EQ(CAcBlockOpr::InsertBlock("Latch", file, AcGePoint3d(0, 0, 0), 0, 1, 1, 1, 0).length(), 0);
}

TEST(CAcBlockOprFiles, ExternalReferencePathsAreMadeAbsoluteAgainstTheDrawing) {
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("xref") + "/job/plans";
  quortest::WriteFile(dir + "/.keep", "");
  const AcDbObjectId site = AddBlock(d.db(), "Site");
  const AcDbObjectId plain = AddBlock(d.db(), "Plain");
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, site, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->setPathName("../base/site.dwg"), Acad::eOk);
  rec->close();
  // Saving gives the drawing its place on disk, against which the relative path is resolved, so it
  // has to come before GetXrefFilePath. From job/plans, "../base/site.dwg" leads to
  // job/base/site.dwg.
  ASSERT_EQ(d.db()->saveAs((dir + "/plan.dxf").c_str()), Acad::eOk) << d.db()->lastFileError();
  const AcDbObjectId ref = CAcBlockOpr::InsertBlockReference(site, AcGePoint3d(0, 0, 0), 0, 1, 1, 1);
  const std::string path = CAcBlockOpr::GetXrefFilePath(ref);
  // Only the tail is compared, as the front depends on where the test directory lies; the checks
  // below add that no ".." remains and that the path starts at the root.
  EXPECT_EQ(path.substr(path.size() - std::string("job/base/site.dwg").size()), "job/base/site.dwg") << path;
  EXPECT_EQ(path.find(".."), std::string::npos) << path;
  EXPECT_EQ(path[0], '/');

  ASSERT_EQ(acdbOpenObject(rec, site, AcDb::kForWrite), Acad::eOk);
  // A path with a drive letter already counts as absolute, so neither the drawing's directory nor
  // forward slashes are put in.
  ASSERT_EQ(rec->setPathName("D:\\job\\base\\site.dwg"), Acad::eOk);
  rec->close();
  EXPECT_EQ(CAcBlockOpr::GetXrefFilePath(ref), "D:\\job\\base\\site.dwg") << "a drive: as stored";
  // A block without a stored path gives an empty text, as does a null id.
  EXPECT_EQ(CAcBlockOpr::GetXrefFilePath(CAcBlockOpr::InsertBlockReference(plain, AcGePoint3d(0, 0, 0), 0, 1, 1, 1)), "");
  EXPECT_EQ(CAcBlockOpr::GetXrefFilePath(AcDbObjectId::kNull), "");
}

TEST(CAcBlockOprFiles, ThePreviewIsMadeByTheHostsModule) {
  WorkingDrawing d;
  EXPECT_EQ(CAcBlockOpr::MakeThumbnail(nullptr), Acad::eInvalidInput);
  Append(d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)));
  // Shows that adding an entity makes no preview by itself, so the one found below comes from the
  // call.
  EXPECT_TRUE(d.db()->thumbnailDib().empty());
  ASSERT_EQ(CAcBlockOpr::MakeThumbnail(d.db()), Acad::eOk);
  // Checks for the size of a bitmap header at least; the picture itself is not compared.
  EXPECT_GE(d.db()->thumbnailDib().size(), 40u) << "a bitmap with its header";
}

}  // namespace
