/*
 * Checks the way of an image into a drawing: a definition is filed under a free key in the image
 * dictionary, its file is copied beside a saved drawing or left in place for an unsaved one, and
 * an entity then shows it in a rectangle. The definition has to exist first, because
 * AddRasterImage takes its id. Failures must leave the dictionary empty and tell the user why
 * through the host's output. The last test sets clip boundaries on block references, which are
 * stored in block coordinates but given in the world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../CadStdTestUtil.h"
#include "CadStdImageFiles.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSpatialFilter.h"
#include "cadhost/CadHost.h"

namespace {

namespace fs = std::filesystem;
using cadstdtest::WorkingDrawing;

// The key of the definition in the image dictionary, "" when it is not filed there.
std::string KeyOf(AcDbDatabase* db, AcDbObjectId def) {
  // Only the keys these tests can produce are tried, so a definition filed under any other name
  // also gives an empty string.
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, AcDbRasterImageDef::imageDictionary(db), AcDb::kForRead) != Acad::eOk)
    return "";
  std::string key;
  for (const char* k : {"Plan", "Plan1", "Plan2", "Plan3"}) {
    AcDbObjectId id;
    if (dict->getAt(k, id) == Acad::eOk && id == def) key = k;
  }
  dict->close();
  return key;
}

// Gives 0 both for an empty dictionary and for one that is missing or cannot be opened; a drawing
// without images may have none at all.
int ImageCount(AcDbDatabase* db) {
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, AcDbRasterImageDef::imageDictionary(db), AcDb::kForRead) != Acad::eOk)
    return 0;
  const int n = static_cast<int>(dict->numEntries());
  dict->close();
  return n;
}

// The path as the definition stores it, which shows whether the original or a copy is in use. An
// id that cannot be opened gives an empty string.
std::string SourceOf(AcDbObjectId def) {
  AcDbRasterImageDef* d = nullptr;
  if (acdbOpenObject(d, def, AcDb::kForRead) != Acad::eOk) return "";
  const std::string s = d->sourceFileName();
  d->close();
  return s;
}

TEST(CAcEntAddImage, DefinitionsTakeFreeKeysAndAnUnsavedDrawingUsesTheImageWhereItLies) {
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("entadd_img");
  cadstdtest::WriteBmp(dir + "/a.bmp", 4, 2, 1);
  AcDbObjectId ids[3];
  // The same key is asked for three times. A taken key is not an error and does not lead to the
  // existing definition: a number is added, giving Plan, Plan1 and Plan2.
  for (AcDbObjectId& id : ids)
    ASSERT_EQ(CAcEntAdd::createAcDbRasterImageDef(id, "Plan", dir + "/a.bmp", nullptr), Acad::eOk);
  EXPECT_EQ(KeyOf(d.db(), ids[0]), "Plan");
  EXPECT_EQ(KeyOf(d.db(), ids[1]), "Plan1");
  EXPECT_EQ(KeyOf(d.db(), ids[2]), "Plan2");
  EXPECT_NE(ids[0], ids[1]);
  // Backslashes are separators too.
  AcDbObjectId back;
  // The file name is split by a backslash here, yet the stored path must come out with a forward
  // slash, the same as for the first definition.
  ASSERT_EQ(CAcEntAdd::createAcDbRasterImageDef(back, "Plan", dir + "\\a.bmp", d.db()), Acad::eOk);
  EXPECT_EQ(KeyOf(d.db(), back), "Plan3");
  for (AcDbObjectId id : {ids[0], back}) EXPECT_EQ(SourceOf(id), dir + "/a.bmp");
  EXPECT_EQ(fs::directory_iterator(dir)->path().filename(), "a.bmp") << "nothing copied";
}

TEST(CAcEntAddImage, FilesThatCannotBeUsedAreSaidAndFileNothing) {
  // The host collects what is written to the command line, so the messages can be compared word
  // for word.
  cadhost::Host host;
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("entadd_img_bad");
  // Starts like a PNG but holds no picture, so a check of the extension or the first bytes alone
  // would let it pass.
  quortest::WriteFile(dir + "/damaged.png", "\x89PNG not really a picture");
  struct Case {
    std::string file, message;
  } cases[] = {
      {"", "Error: Could not find the image file.\n"},
      {dir + "/damaged.png", "Error: Could not open the image file.\n"},
      {dir + "/missing.bmp", "Error: Could not open the image file.\n"},
  };
  for (const Case& c : cases) {
    // Cleared in each round, so that the comparison sees the message of this one call.
    host.ClearOutput();
    AcDbObjectId id;
    EXPECT_NE(CAcEntAdd::createAcDbRasterImageDef(id, "Plan", c.file, nullptr), Acad::eOk)
        << c.file;
    // The output id must stay null on failure, since a caller may look at it instead of the
    // status.
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(host.Output(), c.message) << c.file;
    EXPECT_EQ(ImageCount(d.db()), 0);
  }
  // A good image, but the drawing's dictionaries are held elsewhere: the status, no entry.
  cadstdtest::WriteBmp(dir + "/a.bmp", 2, 2, 5);
  // While the dictionary is open for writing here, the call cannot open it itself. The image is
  // good, so the failure comes from the filing step alone.
  AcDbDictionary* held = nullptr;
  ASSERT_EQ(d.db()->getNamedObjectsDictionary(held, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_NE(CAcEntAdd::createAcDbRasterImageDef(id, "Plan", dir + "/a.bmp", nullptr), Acad::eOk);
  EXPECT_TRUE(id.isNull());
  // Released before counting: ImageCount also answers 0 when it cannot open the dictionary, so a
  // count taken earlier would prove nothing.
  held->close();
  EXPECT_EQ(ImageCount(d.db()), 0);
}

// A saved drawing gets the image beside it; another image of that name there is never
// overwritten, and an image already there is used as it is (not copied onto itself).
TEST(CAcEntAddImage, ASavedDrawingKeepsItsImagesBesideIt) {
  const std::string root = quortest::FreshDir("entadd_img_doc");
  fs::create_directories(root + "/dwg");
  fs::create_directories(root + "/x");
  fs::create_directories(root + "/y");
  // Two files share the name a.bmp but differ in content, which is what forces a second name
  // beside the drawing.
  cadstdtest::WriteBmp(root + "/x/a.bmp", 4, 2, 1);
  cadstdtest::WriteBmp(root + "/y/a.bmp", 4, 2, 99);
  cadstdtest::SavedDocument doc(root + "/dwg/plan.dxf");
  ASSERT_NE(doc.db(), nullptr);
  // The bytes are kept before the first call, so that later comparisons would notice a changed
  // original as well as a bad copy.
  const std::string x = quortest::ReadFile(root + "/x/a.bmp"),
                    y = quortest::ReadFile(root + "/y/a.bmp");

  AcDbObjectId first, second, again, beside;
  ASSERT_EQ(CAcEntAdd::createAcDbRasterImageDef(first, "Plan", root + "/x/a.bmp", doc.db()),
            Acad::eOk);
  EXPECT_EQ(SourceOf(first), root + "/dwg/a.bmp");
  EXPECT_EQ(quortest::ReadFile(root + "/dwg/a.bmp"), x);
  // The name a.bmp is taken by other content, so the copy becomes a1.bmp and the definition must
  // point to that name.
  ASSERT_EQ(CAcEntAdd::createAcDbRasterImageDef(second, "Plan", root + "/y/a.bmp", doc.db()),
            Acad::eOk);
  EXPECT_EQ(SourceOf(second), root + "/dwg/a1.bmp");
  EXPECT_EQ(quortest::ReadFile(root + "/dwg/a1.bmp"), y);
  EXPECT_EQ(quortest::ReadFile(root + "/dwg/a.bmp"), x) << "the first image stays";
  // The file beside the drawing already has the same bytes as the source, so it is reused and no
  // a2.bmp appears.
  ASSERT_EQ(CAcEntAdd::createAcDbRasterImageDef(again, "Plan", root + "/x/a.bmp", doc.db()),
            Acad::eOk);
  EXPECT_EQ(SourceOf(again), root + "/dwg/a.bmp") << "the equal copy serves";
  // Source and destination are the same file here. Opening it for writing would empty it before it
  // was read, hence the check of its bytes below.
  ASSERT_EQ(CAcEntAdd::createAcDbRasterImageDef(beside, "Plan", root + "/dwg/a.bmp", doc.db()),
            Acad::eOk);
  EXPECT_EQ(SourceOf(beside), root + "/dwg/a.bmp");
  EXPECT_EQ(quortest::ReadFile(root + "/dwg/a.bmp"), x) << "not emptied by a copy onto itself";
  int files = 0;
  for (const auto& e : fs::directory_iterator(root + "/dwg"))
    files += e.path().extension() == ".bmp";
  // Four definitions, but two files: a.bmp serves three of them and a1.bmp one.
  EXPECT_EQ(files, 2);
}

TEST(CAcEntAddImage, ImagesFillTheRectangleAsThePeerReadsThem) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const std::string dir = quortest::FreshDir("entadd_img_place");
    cadstdtest::WriteBmp(dir + "/a.bmp", 4, 2, 1);
    AcDbObjectId def;
    ASSERT_EQ(CAcEntAdd::createAcDbRasterImageDef(def, "Plan", dir + "/a.bmp", nullptr), Acad::eOk);
    // The corners in any order: the image takes their bounding rectangle.
    AcArray<AcGePoint2d> pts;
    // The points span x from 0 to 40 and y from 0 to 10, and the first one is not the lower left
    // corner. The third lies inside and must not matter.
    pts.append(AcGePoint2d(40 + site.x, 0 + site.y));
    pts.append(AcGePoint2d(0 + site.x, 10 + site.y));
    pts.append(AcGePoint2d(20 + site.x, 5 + site.y));
    const AcDbObjectId image =
        CAcEntAdd::AddRasterImage(def, pts, AcDbObjectId::kNull, nullptr, nullptr);
    ASSERT_FALSE(image.isNull());

    // One point spans no rectangle, so both the Add and the Create form have to refuse it.
    AcArray<AcGePoint2d> one;
    one.append(AcGePoint2d(0, 0));
    EXPECT_TRUE(
        CAcEntAdd::AddRasterImage(def, one, AcDbObjectId::kNull, nullptr, nullptr).isNull());
    // Without a definition there is nothing to show, even if the rectangle is good.
    EXPECT_TRUE(
        CAcEntAdd::AddRasterImage(AcDbObjectId::kNull, pts, AcDbObjectId::kNull, nullptr, nullptr)
            .isNull());
    EXPECT_EQ(CAcEntAdd::CreateRasterImage(def, one, AcDbObjectId::kNull, nullptr), nullptr);

    const std::string file = dir + "/img.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
    std::string out;
    // DXF stores the vectors of a single pixel, so they are multiplied by the image size to get
    // the edges of the whole picture. For the rectangle above these are (40,0) and (0,10),
    // starting at (0,0).
    ASSERT_EQ(quortest::RunPython(
                  R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ox, oy = float(sys.argv[2]), float(sys.argv[3])
for e in doc.modelspace().query('IMAGE'):
    w, h = e.dxf.image_size.x, e.dxf.image_size.y
    u, v = e.dxf.u_pixel * w, e.dxf.v_pixel * h
    print('%.4f %.4f' % (e.dxf.insert.x - ox, e.dxf.insert.y - oy), '%.4f %.4f %.4f %.4f' % (u.x, u.y, v.x, v.y),
          doc.entitydb[e.dxf.image_def_handle].dxf.filename == sys.argv[4])
)",
                  {file, std::to_string(site.x), std::to_string(site.y), dir + "/a.bmp"}, out),
              0)
        << out;
    EXPECT_EQ(out, "0.0000 0.0000 40.0000 0.0000 0.0000 10.0000 True\n");
  }
}

// The clip boundary lies on the polygon given in the world, whatever the reference's
// placement; what is no block reference is left alone.
TEST(CAcEntAddImage, ClipBoundsFollowTheWorldPolygon) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcDbObjectId block = cadstdtest::AddBlock(d.db(), "B");
    cadstdtest::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)));
    // Offset, rotation and uneven scales are all set, so a boundary stored without undoing any one
    // of them would land in the wrong place.
    auto* ref = new AcDbBlockReference(AcGePoint3d(3, 4, 0) + site, block);
    ref->setRotation(0.5);
    ref->setScaleFactors(AcGeScale3d(2, 3, 2));
    const AcDbObjectId refId = cadstdtest::Append(d.db()->modelSpaceId(), ref);
    AcArray<AcGePoint3d> polygon;
    for (const auto& [x, y] : {std::pair{1.0, 1.0}, {9.0, 2.0}, {8.0, 12.0}, {0.0, 7.0}})
      polygon.append(AcGePoint3d(x, y, 0) + site);
    CAcEntAdd::AddClipBound(refId, polygon);

    ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
    AcDbFilter* filter = nullptr;
    ASSERT_EQ(
        AcDbIndexFilterManager::getFilter(ref, AcDbSpatialFilter::desc(), AcDb::kForRead, filter),
        Acad::eOk);
    // Taken while the reference is still open; the comparison further down needs it after the
    // close.
    const AcGeMatrix3d toWorld = ref->blockTransform();
    ref->close();
    AcGePoint2dArray pts;
    AcGeVector3d normal;
    double elevation = 0, front = 0, back = 0;
    bool enabled = false;
    ASSERT_EQ(AcDbSpatialFilter::cast(filter)->getDefinition(pts, normal, elevation, front, back,
                                                             enabled),
              Acad::eOk);
    filter->close();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(normal, AcGeVector3d::kZAxis);
    // Front and back planes this far out cut nothing off in depth: the clip works in the plane
    // alone.
    EXPECT_GT(front, 1e299);
    EXPECT_LT(back, -1e299);
    ASSERT_EQ(pts.length(), polygon.length());
    // The stored corners go through the reference's transform and must meet the polygon again, in
    // the same order.
    for (int i = 0; i < pts.length(); ++i)
      cadstdtest::ExpectNear(toWorld * AcGePoint3d(pts[i].x, pts[i].y, 0), polygon[i],
                             "clip corner");

    const AcDbObjectId line =
        cadstdtest::Append(d.db()->modelSpaceId(),
                           new AcDbLine(AcGePoint3d(0, 0, 0) + site, AcGePoint3d(1, 1, 0) + site));
    CAcEntAdd::AddClipBound(line, polygon);  // no reference: nothing happens
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForRead), Acad::eOk);
    // A filter hangs on the extension dictionary of its entity, so its absence shows that nothing
    // was attached to the line.
    EXPECT_TRUE(e->extensionDictionary().isNull());
    e->close();
  }
}

}  // namespace
