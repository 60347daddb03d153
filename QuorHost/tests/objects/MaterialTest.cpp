// Materials in the material dictionary with their diffuse colour and image map.
#include <gtest/gtest.h>
#include <string>
#include "../dxf/DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcDbMaterial.h"

// Stores two materials, one with an image map and one without, saves the drawing and compares what
// the host and then ezdxf read from the file. The cases run in one dictionary that is closed
// before the save. The same mats, colour and map variables are used again for reading.
TEST(Material, DiffuseColourAndMapSurviveTheFile) {
  AcDbDatabase db;
  AcDbDictionary* mats = nullptr;
  ASSERT_EQ(db.getMaterialDictionary(mats, AcDb::kForWrite), Acad::eOk);
  struct Case {
    const char* name;
    double r, g, b, a;
    const char* map;
  };
  const Case cases[] = {{"Asphalt", 1, 0.5, 0, 0.8, "asphalt.jpg"}, {"Kerb", 0.25, 0.25, 0.3, 1, ""}};
  for (const Case& c : cases) {
    auto* m = new AcDbMaterial;
    // The refused empty name must not spoil the material, which takes its real name on the next
    // line.
    EXPECT_EQ(m->setName(""), Acad::eInvalidInput);
    ASSERT_EQ(m->setName(c.name), Acad::eOk);
    AcCmEntityColor colour;
    colour.setColorMethod(AcCmEntityColor::kByColor);
    // The cast cuts off the fraction: 0.5 * 255 = 127.5 becomes 127, the green value expected
    // after reading.
    colour.setRed(static_cast<uint8_t>(c.r * 255));
    colour.setGreen(static_cast<uint8_t>(c.g * 255));
    colour.setBlue(static_cast<uint8_t>(c.b * 255));
    AcGiMaterialColor diffuse;
    diffuse.setMethod(AcGiMaterialColor::kOverride);
    diffuse.setFactor(c.a);
    diffuse.setColor(colour);
    AcGiMaterialMap map;
    // Kerb leaves the map untouched, so a default map has to survive the file as a default map.
    if (*c.map) {
      map.setSource(AcGiMaterialMap::kFile);
      map.setSourceFileName(c.map);
    }
    ASSERT_EQ(m->setDiffuse(diffuse, map), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(mats->setAt(c.name, m, id), Acad::eOk);
    m->close();
  }
  mats->close();
  std::string dir = quortest::FreshDir("material");
  ASSERT_EQ(db.saveAs((dir + "/mat.dxf").c_str()), Acad::eOk) << db.lastFileError();

  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/mat.dxf").c_str()), Acad::eOk) << back.lastFileError();
  ASSERT_EQ(back.getMaterialDictionary(mats, AcDb::kForRead), Acad::eOk);
  AcDbObject* obj = nullptr;
  ASSERT_EQ(mats->getAt("Asphalt", obj, AcDb::kForRead), Acad::eOk);
  auto* asphalt = AcDbMaterial::cast(obj);
  ASSERT_NE(asphalt, nullptr);
  AcGiMaterialColor colour;
  AcGiMaterialMap map;
  asphalt->diffuse(colour, map);
  EXPECT_STREQ(asphalt->name(), "Asphalt");
  EXPECT_EQ(colour.method(), AcGiMaterialColor::kOverride);
  // The factor is compared on its own: 0.8 must come back beside the colour and not be multiplied
  // into it.
  EXPECT_DOUBLE_EQ(colour.factor(), 0.8);
  EXPECT_TRUE(colour.color().isByColor());
  EXPECT_EQ(colour.color().red(), 255);
  EXPECT_EQ(colour.color().green(), 127);
  EXPECT_EQ(colour.color().blue(), 0);
  EXPECT_EQ(map.source(), AcGiMaterialMap::kFile);
  EXPECT_STREQ(map.sourceFileName(), "asphalt.jpg");
  asphalt->close();
  ASSERT_EQ(mats->getAt("Kerb", obj, AcDb::kForRead), Acad::eOk);
  AcDbMaterial::cast(obj)->diffuse(colour, map);
  // map still held Asphalt's values before the call, so diffuse must overwrite every part of it,
  // the file name included.
  EXPECT_TRUE(map == AcGiMaterialMap());  // no texture: the map as made
  obj->close();
  mats->close();

  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
m = doc.materials.get("Asphalt")
rgb = m.dxf.diffuse_color_value & 0xFFFFFF
print("asphalt", m.dxf.diffuse_color_method, m.dxf.diffuse_color_factor, hex(rgb), m.dxf.diffuse_map_file_name)
)",
                                {dir + "/mat.dxf"}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  // The mask keeps the lower 24 bits, red 255, green 127 and blue 0, which print as 0xff7f00. The
  // leading 1 is the stored form of kOverride.
  EXPECT_NE(out.find("asphalt 1 0.8 0xff7f00 asphalt.jpg"), std::string::npos) << out;
}
