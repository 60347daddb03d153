// Image definitions in the image dictionary and images placed over a rectangle at
// site coordinates, through the drawing file and ezdxf.
#include <gtest/gtest.h>
#include <string>
#include "../dxf/DxfFixture.h"
#include "QuorImageFiles.h"
#include "QuorPython.h"
#include "cadhost/AcDbRasterImage.h"

using dxftest::kSite;

namespace {
// Turns the byte vector into a string of the same length, zero bytes included, so a binary picture
// goes through the same helper as plain text.
void writeBytes(const std::string& path, const std::vector<uint8_t>& b) {
  quortest::WriteFile(path, std::string(b.begin(), b.end()));
}

// Files a definition the caller made with new, making the image dictionary first if there is none.
// Once setAt has given it an id the database owns it, so it is closed here and not deleted;
// callers go on with the returned id. The checks are EXPECT because ASSERT needs a void function.
AcDbObjectId fileDefinition(AcDbDatabase& db, const char* key, AcDbRasterImageDef* def) {
  AcDbObjectId dictId;
  EXPECT_EQ(AcDbRasterImageDef::createImageDictionary(&db, dictId), Acad::eOk);
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(dict->setAt(key, def, id), Acad::eOk);
  def->close();
  dict->close();
  return id;
}
}  // namespace

TEST(RasterImage, DefinitionFindsAndReadsItsPicture) {
  std::string dir = quortest::FreshDir("rasterdef");
  writeBytes(dir + "/plan.bmp", quortest::MakeBmp(40, 10, 200, 30, 30));
  quortest::WriteFile(dir + "/notes.bmp", "not a picture at all");
  AcDbDatabase db;
  // A new drawing has no image dictionary, and looking for it does not make one. Making it twice
  // must give the same id, or definitions filed earlier would be lost from view.
  EXPECT_TRUE(AcDbRasterImageDef::imageDictionary(&db).isNull());
  AcDbObjectId dictId, again;
  ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(&db, dictId), Acad::eOk);
  ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(&db, again), Acad::eOk);
  EXPECT_EQ(dictId, again);
  EXPECT_EQ(AcDbRasterImageDef::imageDictionary(&db), dictId);

  struct Case {
    const char* file;
    Acad::ErrorStatus set, load;
  };
  // Setting the name judges only its text: an empty name and one with a line break are refused
  // there. Whether the file exists and is a picture comes out in load(), so missing.bmp and
  // notes.bmp are set without complaint and fail afterwards with different codes.
  const Case cases[] = {
      {"", Acad::eInvalidInput, Acad::eInvalidInput},
      {"line\nbreak.bmp", Acad::eInvalidInput, Acad::eInvalidInput},
      {"missing.bmp", Acad::eOk, Acad::eFileNotFound},
      {"notes.bmp", Acad::eOk, Acad::eInvalidInput},
      {"plan.bmp", Acad::eOk, Acad::eOk},
  };
  for (const Case& c : cases) {
    AcDbRasterImageDef def;
    // The empty case has to stay empty. Joined to the folder it would become a path ending in a
    // slash, and the empty name would go untested.
    std::string path = *c.file ? dir + "/" + c.file : std::string();
    EXPECT_EQ(def.setSourceFileName(path.c_str()), c.set) << c.file;
    EXPECT_EQ(def.load(), c.load) << c.file;
    EXPECT_EQ(def.isLoaded(), c.load == Acad::eOk) << c.file;
    if (c.load == Acad::eOk) {
      // The pixel size is read from the picture itself: MakeBmp was asked for 40 by 10.
      EXPECT_EQ(def.size().x, 40);
      EXPECT_EQ(def.size().y, 10);
      EXPECT_EQ(std::string(def.activeFileName()), path);
    }
  }

  // A source named where it no longer is is found beside the saved drawing.
  ASSERT_EQ(db.saveAs((dir + "/site.dxf").c_str()), Acad::eOk);
  auto* moved = new AcDbRasterImageDef;
  // Only the last part, plan.bmp, matches a file in the test's folder. The drawing has to be saved
  // there first, since its own folder is where the search ends up.
  ASSERT_EQ(moved->setSourceFileName("C:\\survey\\scans\\plan.bmp"), Acad::eOk);
  AcDbObjectId movedId = fileDefinition(db, "PLAN", moved);
  AcDbRasterImageDef* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, movedId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(d->load(), Acad::eOk);
  // Finding the picture elsewhere changes the active name only. The source name stays as it was
  // set, backslashes included.
  EXPECT_EQ(std::string(d->activeFileName()), dir + "/plan.bmp");
  EXPECT_STREQ(d->sourceFileName(), "C:\\survey\\scans\\plan.bmp");
  d->close();
}

TEST(RasterImage, ImagePlacementChecksAndSurvivesTheFile) {
  std::string dir = quortest::FreshDir("rasterimage");
  writeBytes(dir + "/ortho.bmp", quortest::MakeBmp(64, 16, 10, 120, 10));
  AcDbDatabase db;
  auto* def = new AcDbRasterImageDef;
  ASSERT_EQ(def->setSourceFileName((dir + "/ortho.bmp").c_str()), Acad::eOk);
  // Loaded before it is filed, so the definition knows its 64 by 16 pixels when the drawing is
  // saved.
  ASSERT_EQ(def->load(), Acad::eOk);
  AcDbObjectId defId = fileDefinition(db, "ORTHO", def);
  // The line is here only to supply a valid id of the wrong class.
  AcDbObjectId lineId = dxftest::append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));

  auto* image = new AcDbRasterImage;
  EXPECT_EQ(image->setImageDefId(AcDbObjectId::kNull), Acad::eNullObjectId);
  EXPECT_EQ(image->setImageDefId(lineId), Acad::eNotThatKindOfClass);
  ASSERT_EQ(image->setImageDefId(defId), Acad::eOk);
  const AcGePoint3d corner(kSite.x, kSite.y, 0);
  // The two vectors are whole edges of the picture in drawing units, not the step of one pixel. 40
  // units over 64 pixels and 10 over 16 both give 0.625 a pixel.
  const AcGeVector3d u(40, 0, 0), v(0, 10, 0);
  // Two rectangles without area are refused: one with a zero edge, and one whose second edge,
  // (100, 0, 0), runs along the first.
  EXPECT_EQ(image->setOrientation(corner, AcGeVector3d(0, 0, 0), v), Acad::eInvalidInput);
  EXPECT_EQ(image->setOrientation(corner, u, u * 2.5), Acad::eInvalidInput);
  ASSERT_EQ(image->setOrientation(corner, u, v), Acad::eOk);
  AcDbExtents ext;
  ASSERT_EQ(image->getGeomExtents(ext), Acad::eOk);
  // The box runs from the corner to the corner plus both edges, 40 by 10 units, before the image
  // is in any database.
  EXPECT_EQ(ext.minPoint(), corner);
  EXPECT_EQ(ext.maxPoint(), corner + u + v);
  AcDbObjectId imageId = dxftest::append(db, image);
  ASSERT_EQ(db.saveAs((dir + "/site.dxf").c_str()), Acad::eOk) << db.lastFileError();

  // Built without the default drawing, since reading the file fills it.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/site.dxf").c_str()), Acad::eOk) << back.lastFileError();
  AcDbObjectId backImage;
  // The handle is what carries over between the two databases; the object id belongs to the first
  // one. The false asks for an existing object and makes none.
  ASSERT_EQ(back.getAcDbObjectId(backImage, false, imageId.handle()), Acad::eOk);
  AcDbRasterImage* img = nullptr;
  ASSERT_EQ(acdbOpenObject(img, backImage, AcDb::kForRead), Acad::eOk);
  AcGePoint3d o;
  AcGeVector3d bu, bv;
  img->getOrientation(o, bu, bv);
  AcDbObjectId backDef = img->imageDefId();
  img->close();
  EXPECT_EQ(o, corner);
  // The file holds the edges per pixel, so they are divided and multiplied again on the way. The
  // tolerance follows the edge's length: 4e-11 for the 40 unit edge.
  EXPECT_NEAR((bu - u).length(), 0, 1e-12 * u.length());
  EXPECT_NEAR((bv - v).length(), 0, 1e-12 * v.length());
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, AcDbRasterImageDef::imageDictionary(&back), AcDb::kForRead), Acad::eOk);
  AcDbObjectId keyed;
  EXPECT_EQ(dict->getAt("ORTHO", keyed), Acad::eOk);
  dict->close();
  // The dictionary entry and the image's own link must lead to one definition, not to two alike.
  EXPECT_EQ(keyed, backDef);
  AcDbRasterImageDef* bd = nullptr;
  ASSERT_EQ(acdbOpenObject(bd, backDef, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::string(bd->sourceFileName()), dir + "/ortho.bmp");
  // Nothing calls load() on the definition read back, so this width comes from the drawing file.
  EXPECT_EQ(bd->size().x, 64);
  bd->close();

  std::string out;
  // ezdxf reads the same file as a second opinion, so a mistake shared by the host's writer and
  // reader still shows. The script prints one line for each fact checked below.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
img = doc.modelspace().query("IMAGE")[0]
d = img.image_def
print("def", d.dxf.filename.endswith("ortho.bmp"), tuple(d.dxf.image_size))
print("size", tuple(img.dxf.image_size))
print("u", round(img.dxf.u_pixel.x * img.dxf.image_size.x, 9), "v", round(img.dxf.v_pixel.y * img.dxf.image_size.y, 9))
print("at", round(img.dxf.insert.x, 3), round(img.dxf.insert.y, 3))
print("keyed", "ORTHO" in doc.rootdict["ACAD_IMAGE_DICT"])
)",
                                {dir + "/site.dxf"}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  EXPECT_NE(out.find("def True (64.0, 16.0, 0.0)"), std::string::npos) << out;
  // Pixel step times pixel count gives the edges back: 0.625 * 64 = 40 and 0.625 * 16 = 10.
  EXPECT_NE(out.find("u 40.0 v 10.0"), std::string::npos) << out;
  EXPECT_NE(out.find("at 512345.25 4012345.75"), std::string::npos) << out;
  EXPECT_NE(out.find("keyed True"), std::string::npos) << out;
}
