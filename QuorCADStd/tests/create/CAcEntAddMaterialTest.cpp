/*
 * Checks how CAcEntAdd turns a JMaterial into a drawing's material: colour and factor, as the host
 * and ezdxf read them, and the texture file behind the diffuse map. As with images, a texture
 * stays in place for an unsaved drawing and is copied beside a saved one. AddMaterial answers 1 or
 * 0 and files the material under its name, where Filed finds it again for the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../CadStdTestUtil.h"
#include "CadStdImageFiles.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "QuorView/JMaterial.h"
#include "cadhost/AcDbDictionary.h"

namespace {

namespace fs = std::filesystem;
using cadstdtest::WorkingDrawing;

// The alpha of 0.8 comes back as the colour's factor. The green of 0.5 gives 0.5*255 = 127.5,
// which is cut to 127 and not rounded up.
JMaterial Orange() {
  JMaterial m;
  m.m_sName = "Orange";
  m.m_Diffuse = JGLColor(1, 0.5f, 0, 0.8f);
  return m;
}

// The material is returned open for reading and the caller has to close it; null means it is not
// filed or could not be opened.
AcDbMaterial* Filed(AcDbDatabase* db, const char* name) {
  AcDbDictionary* dict = nullptr;
  if (db->getMaterialDictionary(dict, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObject* obj = nullptr;
  dict->getAt(name, obj, AcDb::kForRead);
  dict->close();
  return obj ? AcDbMaterial::cast(obj) : nullptr;
}

TEST(CAcEntAddMaterial, DiffuseColourAndFactorAsThePeerReadsThem) {
  WorkingDrawing d;
  JMaterial orange = Orange();
  // The Create form files nothing, so the object belongs to the caller and is deleted after its
  // values have been read.
  AcDbMaterial* mem = CAcEntAdd::CreateMaterial(orange, d.db());
  ASSERT_NE(mem, nullptr);
  EXPECT_TRUE(mem->objectId().isNull());
  AcGiMaterialColor colour;
  AcGiMaterialMap map;
  mem->diffuse(colour, map);
  delete mem;
  EXPECT_EQ(colour.method(), AcGiMaterialColor::kOverride);
  EXPECT_NEAR(colour.factor(), 0.8, 1e-6);
  EXPECT_TRUE(colour.color().isByColor());
  EXPECT_EQ(colour.color().red(), 255);
  EXPECT_EQ(colour.color().green(), 127);
  EXPECT_EQ(colour.color().blue(), 0);
  EXPECT_TRUE(map == AcGiMaterialMap()) << "no image texture: the default map";

  ASSERT_EQ(CAcEntAdd::AddMaterial(orange, d.db()), 1);
  const std::string file = quortest::FreshDir("entadd_mat") + "/mat.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
m = doc.materials.get('Orange')
print(m.dxf.name, m.dxf.diffuse_color_method, '%.3f' % m.dxf.diffuse_color_factor, '%06X' % (m.dxf.diffuse_color_value & 0xFFFFFF))
)",
                                {file}, out),
            0)
      << out;
  // The mask in the script keeps the three colour bytes. FF7F00 is 255, 127 and 0, the same values
  // the host gave above.
  EXPECT_EQ(out, "Orange 1 0.800 FF7F00\n");
  // A null database is refused here and does not stand for the working drawing.
  EXPECT_EQ(CAcEntAdd::AddMaterial(orange, nullptr), 0) << "the database must be given";
}

TEST(CAcEntAddMaterial, TexturesOfAnUnsavedDrawingStayWhereTheyLie) {
  WorkingDrawing d;
  const std::string dir = quortest::FreshDir("entadd_tex");
  cadstdtest::WriteBmp(dir + "/wood.bmp", 4, 4, 3);
  JMaterial wood = Orange();
  // The texture in slot 1 is the one that must turn up in the diffuse map.
  ASSERT_EQ(wood.m_Texture[1].LoadImgFile(dir + "/wood.bmp"), 1);
  ASSERT_EQ(CAcEntAdd::AddMaterial(wood, d.db()), 1);
  AcDbMaterial* m = Filed(d.db(), "Orange");
  ASSERT_NE(m, nullptr);
  AcGiMaterialColor colour;
  AcGiMaterialMap map;
  m->diffuse(colour, map);
  m->close();
  EXPECT_EQ(map.source(), AcGiMaterialMap::kFile);
  EXPECT_EQ(std::string(map.sourceFileName()), dir + "/wood.bmp");
}

// A saved drawing gets the texture beside it and the map names the bare file; another
// texture of that name there stays as it is.
TEST(CAcEntAddMaterial, ASavedDrawingGetsItsTexturesBesideIt) {
  const std::string root = quortest::FreshDir("entadd_tex_doc");
  fs::create_directories(root + "/dwg");
  cadstdtest::WriteBmp(root + "/x/wood.bmp", 4, 4, 3);
  // Already beside the drawing under the same name but with other content, so the copy has to find
  // a new name.
  cadstdtest::WriteBmp(root + "/dwg/wood.bmp", 4, 4, 77);  // another drawing's texture
  const std::string other = quortest::ReadFile(root + "/dwg/wood.bmp");
  cadstdtest::SavedDocument doc(root + "/dwg/site.dxf");
  ASSERT_NE(doc.db(), nullptr);
  JMaterial wood = Orange();
  ASSERT_EQ(wood.m_Texture[1].LoadImgFile(root + "/x/wood.bmp"), 1);

  // A dictionary held elsewhere: nothing made, nothing copied.
  AcDbDictionary* held = nullptr;
  // Holding the dictionary for writing makes the filing fail. The copy may only be made once
  // filing is possible, or a stray wood1.bmp would be left behind.
  ASSERT_EQ(doc.db()->getMaterialDictionary(held, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(CAcEntAdd::AddMaterial(wood, doc.db()), 0);
  EXPECT_FALSE(fs::exists(root + "/dwg/wood1.bmp"));
  held->close();

  ASSERT_EQ(CAcEntAdd::AddMaterial(wood, doc.db()), 1);
  AcDbMaterial* m = Filed(doc.db(), "Orange");
  ASSERT_NE(m, nullptr);
  AcGiMaterialColor colour;
  AcGiMaterialMap map;
  m->diffuse(colour, map);
  m->close();
  // Only the name is stored, without a folder, so the drawing and its textures can be moved
  // together.
  EXPECT_EQ(std::string(map.sourceFileName()), "wood1.bmp");
  EXPECT_EQ(quortest::ReadFile(root + "/dwg/wood1.bmp"), quortest::ReadFile(root + "/x/wood.bmp"));
  EXPECT_EQ(quortest::ReadFile(root + "/dwg/wood.bmp"), other);
}

}  // namespace
