/*
 * Checks colours, materials and textures, alone and in their arrays, through construction, text
 * forms, archive records and image files. Colour tests come first because materials are compared
 * through colour equality. Archive cases store an object, load the bytes into another one and then
 * feed hand-built records with wrong versions or counts. The texture cases work in folders
 * obtained from FreshDir and compare both the returned paths and the bytes on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "QuorArchiveTest.h"
#include "QuorLocaleTest.h"
#include "QuorTestUtil.h"
#include "QuorView/JMaterial.h"

using quortest::Le32;

namespace {

// Copies the bit pattern with memcpy, since reading a float through an integer pointer is
// undefined. 1.0f becomes the word 0x3F800000.
std::string F32(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return Le32(static_cast<int32_t>(bits));
}

}  // namespace

// The constructor and SetValues limit each part to 0..1, so 1.5 becomes 1 and -0.2 becomes 0.
// SetDataByString and setVector store what they are given, so code that reads m_fRed and its
// siblings directly can meet values outside that range.
TEST(JGLColor, ConstructionClampsButTextAndVectorDoNot) {
  JGLColor c(1.5f, -0.2f, 0.5f, 2.0f);
  EXPECT_EQ(c, JGLColor(1, 0, 0.5f, 1));
  c.SetValues(-1, 0.25f, 3, 0.5f);
  EXPECT_EQ(c, JGLColor(0, 0.25f, 1, 0.5f));

  JGLColor t(0.1f, 0.2f, 0.3f, 0.4f);
  // Two parts set red and green only; blue and alpha keep 0.3 and 0.4.
  EXPECT_EQ(t.SetDataByString("1.5,-0.2", ""), 1);
  EXPECT_FLOAT_EQ(t.m_fRed, 1.5f);
  EXPECT_FLOAT_EQ(t.m_fGreen, -0.2f);
  EXPECT_FLOAT_EQ(t.m_fBlue, 0.3f);
  EXPECT_FLOAT_EQ(t.m_fAlpha, 0.4f);

  JGLColor v;
  v.setVector({2.0, 0.5});
  EXPECT_FLOAT_EQ(v.m_fRed, 2.0f);
  EXPECT_FLOAT_EQ(v.m_fGreen, 0.5f);
  EXPECT_FLOAT_EQ(v.m_fBlue, 1.0f);
  // The vector starts with five nines to show that getVector replaces the contents, size included,
  // rather than appending or filling in place. The tiny red of 1e-9 comes out as exactly 0.
  std::vector<double> out{9, 9, 9, 9, 9};
  JGLColor(1e-9f, 0.5f, 1, 1).getVector(out);
  EXPECT_EQ(out, (std::vector<double>{0.0, 0.5, 1.0, 1.0}));
}

TEST(JGLColor, TextFormsTrimZerosAndHonourTheSeparator) {
  // A last argument of 1 leaves alpha out of the text, and 0 writes all four parts.
  EXPECT_EQ(JGLColor().GetDataToString("", 1), "1,1,1");
  EXPECT_EQ(JGLColor(0.5f, 0.25f, 0, 1).GetDataToString(" ", 0), "0.5 0.25 0 1");
  JGLColor back("0.125,0.5,0.75,0.25");
  EXPECT_EQ(back, JGLColor(0.125f, 0.5f, 0.75f, 0.25f));

  JGLColorArray list;
  list.push_back(JGLColor(1, 0, 0, 1));
  list.push_back(JGLColor(0, 0.5f, 0, 0.5f));
  EXPECT_EQ(list.GetDataToString(";"), "1,0,0,1;0,0.5,0,0.5");
  JGLColorArray read;
  // The colour already in the list must vanish: reading replaces the list instead of adding to it.
  // The separator given here divides colours, while commas still divide the parts within one.
  read.push_back(JGLColor());
  read.SetDataByString("1,0,0,1;0,0.5,0,0.5", ";");
  EXPECT_EQ(read, list);
}

using ColourCommaLocale = quortest::CommaLocaleTest;

TEST_F(ColourCommaLocale, TextStaysWithADecimalPoint) {
  EXPECT_EQ(JGLColor(0.5f, 0.25f, 0, 1).GetDataToString(",", 0), "0.5,0.25,0,1");
  JGLColor c;
  c.SetDataByString("0.5,0.25,0.125,1", ",");
  EXPECT_FLOAT_EQ(c.m_fGreen, 0.25f);
}

TEST(JGLColor, ColorRefIsClampedAndConversionsArePure) {
  // Red sits in the low byte and fractions are cut, not rounded: 0.5 * 255 = 127.5 gives 0x7F, and
  // full green gives 0xFF in the next byte.
  EXPECT_EQ(JGLColor(0.5f, 1, 0, 1).GetColorRef(), 0x00FF7Fu);
  JGLColor over;
  over.SetDataByString("1.5,-0.5,2", ",");  // unclamped through the text form
  // Clamping happens during the conversion: 1.5 gives FF for red, -0.5 gives 00 for green and 2
  // gives FF for blue.
  EXPECT_EQ(over.GetColorRef(), 0xFF00FFu);
  // NaN passes through the text form, and comparisons with it are false, so it needs its own
  // handling to end up as 0.
  over.SetDataByString("nan,0,0", ",");
  EXPECT_EQ(over.GetColorRef(), 0u);

  const JGLColor c(0.5f, 0.2f, 1, 0.4f);
  const JGLColor big = c.to_255();
  // Only the colour parts are scaled; alpha stays in 0..1.
  EXPECT_FLOAT_EQ(big.m_fRed, 127.5f);
  EXPECT_FLOAT_EQ(big.m_fAlpha, 0.4f);
  EXPECT_EQ(c.to_255(), big);  // a second call gives the same, not 65025 times
  EXPECT_EQ(c, JGLColor(0.5f, 0.2f, 1, 0.4f));
  EXPECT_NEAR(big.to_1().m_fRed, 0.5f, 1e-6);
}

TEST(JGLColor, VersionZeroRecordKeepsAlphaAndListsRefuseHostileCounts) {
  JGLColor c(0.1f, 0.2f, 0.3f, 0.4f);
  // A version 0 record holds three floats and no alpha, so the object's earlier 0.4 must survive
  // the load.
  ASSERT_EQ(quortest::LoadRecord(c, Le32(0) + F32(1) + F32(0.5f) + F32(0)), 1);
  EXPECT_EQ(c, JGLColor(1, 0.5f, 0, 0.4f));
  EXPECT_EQ(quortest::LoadRecord(c, Le32(2) + F32(1) + F32(1) + F32(1)), 0);

  JGLColorArray colours;
  colours.push_back(JGLColor(0.25f, 0.5f, 0.75f, 1));
  colours.push_back(JGLColor(1, 0, 0, 0.5f));
  const std::string bytes = quortest::StoreRecord(colours);
  // Eight bytes of list version and count, then 20 per colour: a 4-byte version and four 4-byte
  // floats. Two colours make 48.
  EXPECT_EQ(bytes.size(), 8u + 2 * 20);
  JGLColorArray back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back, colours);
  // A count larger than the remaining bytes can hold ends in an exception, whereas an unknown list
  // version just returns 0. Callers have to handle both outcomes.
  EXPECT_THROW(quortest::LoadRecord(back, Le32(0) + Le32(1000000)), plat::CArchiveException);
  EXPECT_EQ(quortest::LoadRecord(back, Le32(1) + Le32(0)), 0);

  JTextureArray textures;
  textures.resize(1);
  textures[0].m_sFileName = "a.png";
  textures[0].m_aData = {1, 2, 3};
  JTextureArray tback;
  ASSERT_EQ(quortest::LoadRecord(tback, quortest::StoreRecord(textures)), 1);
  ASSERT_EQ(tback.size(), 1u);
  EXPECT_EQ(tback[0].m_aData, textures[0].m_aData);
  EXPECT_THROW(quortest::LoadRecord(tback, Le32(0) + Le32(0x7FFFFFFF)), plat::CArchiveException);
}

TEST(JMaterial, PresetsSetColoursCoefficientsAndShininess) {
  struct Case {
    int preset;
    const char* name;
    JGLColor ambient, specular;
    float k[3], shininess;
  };
  // Column k holds the ambient, diffuse and specular coefficients in that order. They are listed
  // apart from the colours because they can differ from alpha and exceed 1: brass has 0.3, 1.4 and
  // 1.9 beside colours of alpha 1. The last three rows use numbers that match no preset and fall
  // back to DEFAULT.
  const Case cases[] = {
      {JMaterial::ALUMINIUM, "ALUMINIUM", {0.3f, 0.3f, 0.3f, 1}, {0.7f, 0.7f, 0.8f, 1}, {1, 1, 1}, 11.52f},
      {JMaterial::BRASS, "BRASS", {1, 0.768627f, 0.317647f, 1}, {1, 0.98f, 0.78f, 1}, {0.3f, 1.4f, 1.9f}, 8},
      {JMaterial::STEEL, "STEEL", {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0.01f, 0.02f, 0.98f}, 7.68f},
      {JMaterial::EMERALD, "EMERALD", {0.0215f, 0.1745f, 0.0215f, 1}, {0.633f, 0.727811f, 0.633f, 1},
       {0.55f, 0.55f, 0.55f}, 76.8f},
      {JMaterial::RUBBER, "RUBBER", {0.02f, 0.02f, 0.02f, 1}, {0.4f, 0.4f, 0.4f, 1}, {1, 1, 1}, 10},
      {0, "DEFAULT", {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1}, 0},
      {22, "DEFAULT", {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1}, 0},
      {-3, "DEFAULT", {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    JMaterial m;
    // These fields are made dirty first, so the checks below can tell a value that Init resets
    // from one it never touches.
    m.m_nIllum = 7;
    m.m_Texture[1].m_aData = {1};
    m.m_Emission = JGLColor(1, 1, 1, 1);
    m.Init(c.preset);
    EXPECT_EQ(m.m_sName, c.name) << c.preset;
    EXPECT_EQ(m.m_Ambient, c.ambient) << c.name;
    EXPECT_EQ(m.m_Specular, c.specular) << c.name;
    EXPECT_FLOAT_EQ(m.GetAmbientCoeff(), c.k[0]) << c.name;
    EXPECT_FLOAT_EQ(m.GetDiffuseCoeff(), c.k[1]) << c.name;
    EXPECT_FLOAT_EQ(m.GetSpecularCoeff(), c.k[2]) << c.name;
    EXPECT_FLOAT_EQ(m.GetShininessCoeff(), c.shininess) << c.name;
    EXPECT_EQ(m.m_Emission, JGLColor(0, 0, 0, 1));
    EXPECT_FALSE(m.m_Texture[1].haveImgFile());
    EXPECT_EQ(m.m_nIllum, 7);  // Init leaves the optical values alone
  }
  EXPECT_EQ(JMaterial(JMaterial::RUBY).m_sName, "RUBY");
  EXPECT_EQ(JMaterial(), JMaterial(JMaterial::DEFAULT));
}

// The setters tie each coefficient to its colour's alpha in both directions: setting a colour
// takes the coefficient from alpha, and setting a coefficient writes alpha.
TEST(JMaterial, CoefficientsFollowColourAlphas) {
  JMaterial m;
  m.SetDiffuse(JGLColor(0.2f, 0.4f, 0.6f, 0.3f));
  EXPECT_FLOAT_EQ(m.GetDiffuseCoeff(), 0.3f);
  m.SetSpecularCoeff(0.7f);
  EXPECT_FLOAT_EQ(m.GetSpecular().m_fAlpha, 0.7f);
  m.SetEmissionCoeff(0.25f);
  EXPECT_FLOAT_EQ(m.GetEmission().m_fAlpha, 0.25f);
  m.SetAmbient(JGLColor(0, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(m.GetAmbientCoeff(), 0.5f);
}

TEST(JMaterial, TextFormRoundTripsAndShortTextsSetWhatTheyHold) {
  JMaterial m(JMaterial::JADE);
  const std::string text = m.GetDataToString("");
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(',', from)) != std::string::npos; from = at + 1)
    fields.push_back(text.substr(from, at - from));
  // The loop stores a field only when it finds a comma after it, so the last one is added here.
  // The 18 fields are the name, sixteen numbers and the shininess.
  fields.push_back(text.substr(from));
  EXPECT_EQ(fields.size(), 18u);
  EXPECT_EQ(fields.front(), "JADE");
  EXPECT_EQ(fields.back(), "12.8");

  JMaterial back;
  back.SetDataByString(text, ",");
  EXPECT_EQ(back.m_sName, "JADE");
  EXPECT_EQ(back.m_Diffuse, m.m_Diffuse);
  EXPECT_FLOAT_EQ(back.m_fShininess, 12.8f);

  JMaterial six;
  // Six fields mean name, four ambient parts and shininess, so the last field is 40 and not a
  // diffuse red. Here the blue of 2 ends up as 1, unlike in a colour's own text form, and diffuse
  // keeps its default.
  six.SetDataByString("Brick;0.5;0.25;2;0.5;40", ";");
  EXPECT_EQ(six.m_sName, "Brick");
  EXPECT_EQ(six.m_Ambient, JGLColor(0.5f, 0.25f, 1, 0.5f));
  EXPECT_FLOAT_EQ(six.GetAmbientCoeff(), 0.5f);
  EXPECT_EQ(six.m_Diffuse, JGLColor(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(six.m_fShininess, 40.0f);
}

// Names are the key and are matched with case. Find reports a miss as -1, while FindMate hands
// back a DEFAULT material, so its result alone does not tell whether the name was found.
TEST(JMaterialArray, FindAddAndReplaceByName) {
  JMaterialArray list;
  list.push_back(JMaterial(JMaterial::GOLD));
  list.push_back(JMaterial(JMaterial::SILVER));
  EXPECT_EQ(list.Find("SILVER"), 1);
  EXPECT_EQ(list.Find("silver"), -1);
  const JMaterial missing = list.FindMate("nothing");
  EXPECT_EQ(missing.m_sName, "DEFAULT");
  EXPECT_EQ(missing.m_Ambient, JGLColor(1, 1, 1, 1));
  EXPECT_EQ(missing.m_Diffuse, JGLColor(1, 1, 1, 1));

  // Same name, different shininess: the value read back shows whether the stored or the new
  // material won.
  JMaterial gold(JMaterial::GOLD);
  gold.m_fShininess = 1;
  EXPECT_EQ(list.AddByName(gold), 0);  // kept: the existing one stays
  EXPECT_FLOAT_EQ(list[0].m_fShininess, 27.8974f);
  EXPECT_EQ(list.SetByName(gold), 0);  // replaced in place
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FLOAT_EQ(list[0].m_fShininess, 1.0f);
  JMaterialArray more;
  more.push_back(JMaterial(JMaterial::RUBY));
  more.push_back(gold);
  // Only RUBY is new; GOLD is already present and gets skipped, so the size goes from 2 to 3.
  list.AddByName(more);
  EXPECT_EQ(list.size(), 3u);
  list.Reset();
  EXPECT_TRUE(list.empty());
}

TEST(JTexture, LoadsOnlyInsideTheFolderAndRecordsTheAttempt) {
  const std::string dir = quortest::FreshDir("texload");
  quortest::WriteFile(dir + "/model/wood.png", "PNGDATA");
  quortest::WriteFile(dir + "/model/maps/stone.jpg", "JPG");
  quortest::WriteFile(dir + "/secret.txt", "secret");

  JTexture t;
  ASSERT_EQ(t.LoadImgFile(dir + "/model/wood.png"), 1);
  EXPECT_EQ(t.m_sFileName, "wood.png");
  EXPECT_EQ(std::string(t.m_aData.begin(), t.m_aData.end()), "PNGDATA");
  ASSERT_EQ(t.LoadImgFile("maps/stone.jpg", dir + "/model/"), 1);
  EXPECT_EQ(t.m_sFileName, "stone.jpg");

  // The secret file exists, so refusing the climbing paths cannot be put down to a missing file.
  // "maps/../../secret.txt" goes down one level and up two, which lands outside model. The texture
  // still holds stone.jpg on the first pass, so haveImgFile also shows that a refused load drops
  // the old bytes.
  for (const char* bad : {"../secret.txt", "maps/../../secret.txt", "/etc/passwd", "C:\\x.png", ""}) {
    EXPECT_EQ(t.LoadImgFile(bad, dir + "/model/"), 0) << bad;
    EXPECT_FALSE(t.haveImgFile()) << bad;
  }
  EXPECT_EQ(t.LoadImgFile(dir + "/model/missing.png"), 0);
  EXPECT_FALSE(t.haveImgFile());
  // The full path is recorded even when the load fails.
  EXPECT_EQ(t.m_sFullPath, dir + "/model/missing.png");
}

TEST(JTexture, SavesUnderASafeBaseNameOnly) {
  const std::string dir = quortest::FreshDir("texsave");
  JTexture empty;
  empty.m_sFileName = "a.png";
  EXPECT_EQ(empty.SaveImgFile(dir, 0), "");

  JTexture t;
  t.m_aData = {0x89, 'P', 'N', 'G'};
  // Only the last path component of the stored name is used, so the file lands directly in the
  // given folder.
  t.m_sFileName = "../../evil.png";
  const std::string written = t.SaveImgFile(dir + "/out", 0);
  EXPECT_EQ(written, dir + "/out/evil.png");
  // The hex escape ends before P, which is not a hex digit, so the literal is the same four bytes
  // as m_aData.
  EXPECT_EQ(quortest::ReadFile(written), std::string("\x89PNG"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/evil.png"));

  t.m_sFileName = "..";
  EXPECT_EQ(t.SaveImgFile(dir, 0), "");
  t.m_sFileName = "砖墙.png";
  // With the flag at 1 the Chinese characters are written as pinyin; with 0 they stay as they are.
  EXPECT_EQ(t.SaveImgFile(dir, 1), dir + "/ZhuanQiang.png");
  const std::string temp = t.SaveImgFile("", 0);
  ASSERT_FALSE(temp.empty());
  EXPECT_NE(temp.find("砖墙"), std::string::npos);
  std::filesystem::remove(temp);

  JMaterial m;
  m.m_Texture[1] = t;
  m.m_Texture[1].m_sFileName = "a.png";
  // Two slots share a file name but hold different bytes. The later slot gets the suffix _1, so
  // neither image overwrites the other.
  m.m_Texture[4] = m.m_Texture[1];
  m.m_Texture[4].m_aData = {1, 2};
  std::vector<std::string> files;
  EXPECT_EQ(m.SaveImgFile(files, dir + "/m", 0), 2);
  EXPECT_EQ(files, (std::vector<std::string>{dir + "/m/a.png", dir + "/m/a_1.png"}));
}
