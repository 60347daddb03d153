/*
 * Runs short scripts that call qc('AcadMaterial', ...) and checks the materials they leave in the
 * run's output database. Run puts the printed text in lines and the materials in out, so Find is
 * called only after a run. The tests cover colour scaling and defaults, repeated names, and the
 * loading of texture files.
 */
#include <filesystem>
#include <string>

#include "ModelRun.h"
#include "QuorTestUtil.h"
#include "QuorView/JMaterial.h"

namespace {

using qcmodeltest::ModelRun;

// A 1x1 RGBA picture.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The length is passed because the bytes contain zeros: built from the pointer alone, the string
// would end after the 8-byte signature.
std::string PngBytes() { return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng); }

class Material : public ModelRun {
 protected:
  // Gives a pointer into the array held by out, or null when the name is absent, so each test
  // asserts it before reading fields.
  const JMaterial* Find(const std::string& name) {
    const int at = out.m_db.m_MaterialArray.FindByName(name);
    return at < 0 ? nullptr : &out.m_db.m_MaterialArray[static_cast<std::size_t>(at)];
  }
};

TEST_F(Material, ColoursScaleToOneAndMissingComponentsDefault) {
  // The arguments are name, ambient, diffuse, specular, emission and shininess; texture files
  // follow.
  ASSERT_EQ(Run({"print(qc('AcadMaterial', 'm', '255,128,0', '10,20,30,0.5', '', '51', '12.5'))",
                 "print(qc('AcadMaterial', 'bare'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"m", "bare"}));
  const JMaterial* m = Find("m");
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->m_Ambient.m_fRed, 1.0f);
  EXPECT_NEAR(m->m_Ambient.m_fGreen, 128.0 / 255, 1e-6);
  EXPECT_FLOAT_EQ(m->m_Ambient.m_fBlue, 0.0f);
  EXPECT_FLOAT_EQ(m->m_fAmbientCoeff, 1.0f);
  EXPECT_NEAR(m->m_Diffuse.m_fBlue, 30.0 / 255, 1e-6);
  // The fourth component is the coefficient and is not divided by 255: 0.5 stays 0.5.
  EXPECT_FLOAT_EQ(m->m_fDiffuseCoeff, 0.5f);
  // Empty colour: the default white, not 1/255.
  EXPECT_FLOAT_EQ(m->m_Specular.m_fRed, 1.0f);
  EXPECT_FLOAT_EQ(m->m_Specular.m_fGreen, 1.0f);
  EXPECT_FLOAT_EQ(m->m_fSpecularCoeff, 1.0f);
  // Green and blue missing: 1 after the scaling of red.
  EXPECT_NEAR(m->m_Emission.m_fRed, 0.2, 1e-6);
  EXPECT_FLOAT_EQ(m->m_Emission.m_fGreen, 1.0f);
  EXPECT_FLOAT_EQ(m->m_Emission.m_fBlue, 1.0f);
  EXPECT_FLOAT_EQ(m->m_fShininess, 12.5f);
  const JMaterial* bare = Find("bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_FLOAT_EQ(bare->m_fShininess, 0.0f);
  EXPECT_FLOAT_EQ(bare->m_Diffuse.m_fRed, 1.0f);
  for (const JTexture& t : bare->m_Texture) EXPECT_FALSE(t.haveImgFile());
}

TEST_F(Material, SecondCallOfTheSameNameReplacesTheFirst) {
  // Names are case-sensitive: 'M' gets its own entry, so three calls leave two materials.
  ASSERT_EQ(Run({"qc('AcadMaterial', 'm', '255,0,0')", "qc('AcadMaterial', 'M', '0,0,255')",
                 "qc('AcadMaterial', 'm', '0,255,0', '', '', '', '3')"}),
            1)
      << out.m_sError;
  ASSERT_EQ(out.m_db.m_MaterialArray.size(), 2u);
  const JMaterial* m = Find("m");
  ASSERT_NE(m, nullptr);
  // Nothing of the first call's 255,0,0 remains; the third call's 0,255,0 gives red 0 and green 1.
  EXPECT_FLOAT_EQ(m->m_Ambient.m_fRed, 0.0f);
  EXPECT_FLOAT_EQ(m->m_Ambient.m_fGreen, 1.0f);
  EXPECT_FLOAT_EQ(m->m_fShininess, 3.0f);
}

// Texture files are found beside the script, whatever the current folder, and only
// pictures that decode become texture bytes.
TEST_F(Material, TexturesResolveAgainstTheScriptAndMustBePictures) {
  const std::string dir = quortest::FreshDir("qcmodel_tex");
  const std::string elsewhere = quortest::FreshDir("qcmodel_cwd");
  quortest::WriteFile(dir + "/maps/wood.png", PngBytes());
  quortest::WriteFile(dir + "/secret.txt", "password=1\n");
  // A PNG header announcing 65536 x 65536 pixels.
  std::string huge = PngBytes();
  // Width is bytes 16-19 and height bytes 20-23, high byte first, so 00 01 00 00 reads as 65536.
  huge[17] = 1, huge[19] = 0, huge[21] = 1, huge[23] = 0;
  quortest::WriteFile(dir + "/huge.png", huge);
  // The same name in the current folder must not be the one read.
  quortest::WriteFile(elsewhere + "/maps/wood.png", "not a picture");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere);
  // The result is kept, not asserted here: a failing ASSERT returns at once and would leave the
  // whole process in the other folder for later tests.
  const int ok = Run({"qc('AcadMaterial', 't', '', '', '', '', '', 'maps/wood.png', 'secret.txt', "
                      "'missing.png', 'huge.png', '" +
                      dir + "/maps/wood.png')"},
                     dir + "/run.qcf");
  std::filesystem::current_path(cwd);
  ASSERT_EQ(ok, 1) << out.m_sError;
  const JMaterial* m = Find("t");
  ASSERT_NE(m, nullptr);
  const JTexture& ambient = m->m_Texture[0];
  // The slot holds the file's bytes unchanged, not decoded pixels.
  EXPECT_EQ(std::string(ambient.m_aData.begin(), ambient.m_aData.end()), PngBytes());
  EXPECT_EQ(ambient.m_sFileName, "wood.png");
  // Comparing as paths lets either separator match on Windows.
  EXPECT_EQ(std::filesystem::path(ambient.m_sFullPath),
            std::filesystem::path(dir + "/maps/wood.png"));
  EXPECT_FALSE(m->m_Texture[1].haveImgFile());  // a text file
  // A refused file still leaves its name in the slot, so the name alone does not prove that a
  // picture was loaded.
  EXPECT_EQ(m->m_Texture[1].m_sFileName, "secret.txt");
  EXPECT_FALSE(m->m_Texture[2].haveImgFile());  // missing
  EXPECT_FALSE(m->m_Texture[3].haveImgFile());  // too many pixels
  EXPECT_TRUE(m->m_Texture[4].haveImgFile());   // absolute path
  // The call gave five textures, slots 0 to 4; the rest must stay empty.
  for (int i = 5; i < JMaterial::kTextureSlots; ++i) EXPECT_FALSE(m->m_Texture[i].haveImgFile());
}

}  // namespace
