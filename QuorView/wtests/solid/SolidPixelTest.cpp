// Solids rendered off-screen through OpenGL (Mesa under Xvfb) and read back: the
// diffuse texture with the solid's texture mapping, and database and preset
// materials with every colour, coefficient and the shininess.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JSolid.h"
#include "platform/QtOffscreenGL.h"

namespace {

constexpr int kSize = 64;

struct TargetPixel {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& os, const TargetPixel& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Within a few steps of 255: linear filtering (the samples sit 0.6 % off the texel
// centres) and float lighting round.
::testing::AssertionResult Near(const TargetPixel& got, const TargetPixel& want, int tol = 8) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// TargetPixel at (column, row), rows counted from the top.
TargetPixel TargetPixelAt(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// The target as it stands (RGBA, rows top down), read straight from OpenGL: the
// colour values themselves, whatever alpha the lighting left.
std::vector<std::uint8_t> ReadTarget() {
  glFinish();
  std::vector<std::uint8_t> up(static_cast<std::size_t>(kSize) * kSize * 4);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
  std::vector<std::uint8_t> down(up.size());
  const std::size_t row = static_cast<std::size_t>(kSize) * 4;
  for (int y = 0; y < kSize; ++y)
    std::copy_n(up.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                down.begin() + static_cast<std::ptrdiff_t>((kSize - 1 - y) * row));
  return down;
}

// A 64 × 64 picture whose view maps drawing units [-1, 1] (thousandths in OpenGL)
// onto the target, looking down the z axis.
class SolidGL : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    ASSERT_TRUE(gl.Begin(kSize, kSize)) << "no OpenGL context under this display";
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000, 1000, -1000, 1000, -10000, 10000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
  }
  // One white light straight from the viewer; no ambient light anywhere, so a face
  // towards the viewer shows emission + diffuse + specular of its material.
  static void LightFromViewer() {
    const GLfloat zero[4] = {0, 0, 0, 1}, one[4] = {1, 1, 1, 1}, dir[4] = {0, 0, 1, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightfv(GL_LIGHT0, GL_AMBIENT, zero);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, one);
    glLightfv(GL_LIGHT0, GL_SPECULAR, one);
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  plat::CQtOffscreenGL gl;
};

// A 2 × 2 PNG: top row blue, white; bottom row red, green.
std::vector<std::uint8_t> QuadrantPng() {
  QImage img(2, 2, QImage::Format_RGB32);
  img.setPixelColor(0, 0, QColor(0, 0, 255));
  img.setPixelColor(1, 0, QColor(255, 255, 255));
  img.setPixelColor(0, 1, QColor(255, 0, 0));
  img.setPixelColor(1, 1, QColor(0, 255, 0));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The square [-0.8, 0.8]² facing the viewer, texture coordinates 0..1 on it.
JSolid TexturedQuad() {
  JVertexArray v;
  const JPoint3d n(0, 0, 1);
  v.Add(JVertex(JPoint3d(-0.8, -0.8, 0), n, JPoint3d(0, 0, 0)));
  v.Add(JVertex(JPoint3d(0.8, -0.8, 0), n, JPoint3d(1, 0, 0)));
  v.Add(JVertex(JPoint3d(0.8, 0.8, 0), n, JPoint3d(1, 1, 0)));
  v.Add(JVertex(JPoint3d(-0.8, 0.8, 0), n, JPoint3d(0, 1, 0)));
  return JSolid(v);
}

// Quadrant centres of the quad: columns and rows 19 and 44.
struct Quadrants {
  TargetPixel bottomLeft, bottomRight, topLeft, topRight;
};
Quadrants Read(const std::vector<std::uint8_t>& rgba) {
  return {TargetPixelAt(rgba, 19, 44), TargetPixelAt(rgba, 44, 44), TargetPixelAt(rgba, 19, 19), TargetPixelAt(rgba, 44, 19)};
}

const TargetPixel kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST_F(SolidGL, TheDiffuseTextureIsDrawnThroughTheSolidsMapping) {
  JDatabase db;
  JMaterial m;
  m.m_sName = "tiles";
  m.m_Texture[1].m_sFileName = "tiles.png";
  m.m_Texture[1].m_aData = QuadrantPng();
  db.m_MaterialArray.push_back(m);

  std::vector<std::uint8_t> rgba;
  {
    JGLRenderer r;
    JRendererScope scope(&r);
    JSolid quad = TexturedQuad();
    quad.SetDatabase(&db);
    quad.m_sMaterial = "tiles";
    JBoundingBox box;
    quad.Render(JPoint3d(0, 0, 0), box, 0, 0);
    ASSERT_TRUE(r.Owns(quad.m_nDisplayList));
    // Uploaded once, before the list: the record keeps the name.
    EXPECT_EQ(db.m_MaterialArray[0].m_Texture[1].m_bUploaded, 1);
    EXPECT_GT(db.m_MaterialArray[0].m_Texture[1].m_nTexName, 0);
    r.CallList(quad.m_nDisplayList);
    // The list leaves texturing and colour material off.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    rgba = ReadTarget();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    quad.SetDatabase(nullptr);
  }
  gl.Discard();
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kSize) * kSize * 4);
  const Quadrants q = Read(rgba);
  EXPECT_TRUE(Near(q.bottomLeft, kRed));
  EXPECT_TRUE(Near(q.bottomRight, kGreen));
  EXPECT_TRUE(Near(q.topLeft, kBlue));
  EXPECT_TRUE(Near(q.topRight, kWhite));
  EXPECT_TRUE(Near(TargetPixelAt(rgba, 2, 2), TargetPixel{0, 0, 0}));  // outside the quad
}

TEST_F(SolidGL, TextureAngleAndRectangleTurnTheImage) {
  JDatabase db;
  JMaterial m;
  m.m_sName = "tiles";
  m.m_Texture[1].m_aData = QuadrantPng();
  db.m_MaterialArray.push_back(m);

  std::vector<std::uint8_t> rgba;
  {
    JGLRenderer r;
    JRendererScope scope(&r);
    JSolid quad = TexturedQuad();
    quad.SetDatabase(&db);
    quad.m_sMaterial = "tiles";
    // Coordinates turned a quarter left land in [-1, 0] × [0, 1]; that rectangle is
    // stretched onto the image, so the picture turns a quarter right on the face.
    ASSERT_EQ(quad.SetEnt("TEXANGLE", "1.5707963267948966"), 1);
    ASSERT_EQ(quad.SetEnt("TEXRECT", "-1,1,0,0"), 1);
    quad.m_nDisplayList = -100;  // drawn at once
    JBoundingBox box;
    quad.Render(JPoint3d(0, 0, 0), box, 0, 0);
    EXPECT_EQ(quad.m_nDisplayList, -100);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    rgba = ReadTarget();
    quad.SetDatabase(nullptr);
  }
  gl.Discard();
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kSize) * kSize * 4);
  const Quadrants q = Read(rgba);
  EXPECT_TRUE(Near(q.bottomLeft, kGreen));
  EXPECT_TRUE(Near(q.bottomRight, kWhite));
  EXPECT_TRUE(Near(q.topLeft, kRed));
  EXPECT_TRUE(Near(q.topRight, kBlue));
}

void ExpectMaterial(const JMaterial& m) {
  GLfloat v[4] = {};
  auto same = [&](GLenum what, const JGLColor& c, float fourth) {
    glGetMaterialfv(GL_FRONT, what, v);
    EXPECT_FLOAT_EQ(v[0], c.m_fRed) << what;
    EXPECT_FLOAT_EQ(v[1], c.m_fGreen) << what;
    EXPECT_FLOAT_EQ(v[2], c.m_fBlue) << what;
    EXPECT_FLOAT_EQ(v[3], fourth) << what;
  };
  same(GL_AMBIENT, m.m_Ambient, m.m_fAmbientCoeff);
  same(GL_DIFFUSE, m.m_Diffuse, m.m_fDiffuseCoeff);
  same(GL_SPECULAR, m.m_Specular, m.m_fSpecularCoeff);
  same(GL_EMISSION, m.m_Emission, m.m_Emission.m_fAlpha);
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, v);
  EXPECT_FLOAT_EQ(v[0], m.m_Diffuse.m_fRed);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
  EXPECT_FLOAT_EQ(v[0], m.m_fShininess);
}

TEST_F(SolidGL, ABoxTakesItsDatabaseMaterial) {
  LightFromViewer();
  JDatabase db;
  JMaterial paint;
  paint.m_sName = "paint";
  paint.SetAmbient(JGLColor(0.9f, 0.9f, 0.9f, 0.7f));
  paint.SetDiffuse(JGLColor(0.6f, 0.2f, 0.1f, 1));
  paint.SetSpecular(JGLColor(0.2f, 0.3f, 0, 1));
  paint.SetEmission(JGLColor(0, 0, 0.4f, 1));
  paint.SetShininessCoeff(5);
  db.m_MaterialArray.push_back(paint);

  std::vector<std::uint8_t> rgba;
  {
    JGLRenderer r;
    JRendererScope scope(&r);
    JSolid box;
    ASSERT_EQ(box.CreateBox(1.2, 1.2, 0.5), 1);
    box.SetDatabase(&db);
    box.m_sMaterial = "paint";
    box.m_nColor = 3;  // a colour the material must win over
    JBoundingBox extent;
    box.Render(JPoint3d(0, 0, 0), extent, 0, 0);
    r.CallList(box.m_nDisplayList);
    ExpectMaterial(paint);
    rgba = ReadTarget();
    box.SetDatabase(nullptr);
  }
  gl.Discard();
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kSize) * kSize * 4);
  // Top face towards the light: emission + diffuse + specular (the half vector is the
  // normal, so the shininess exponent leaves the specular whole).
  EXPECT_TRUE(Near(TargetPixelAt(rgba, 32, 32), TargetPixel{204, 128, 128}));
  EXPECT_TRUE(Near(TargetPixelAt(rgba, 2, 2), TargetPixel{0, 0, 0}));
}

TEST_F(SolidGL, PresetsAreAppliedWholeAndOnlyWhenTheyChange) {
  LightFromViewer();
  JDatabase db;
  JMaterial paint;
  paint.m_sName = "paint";
  paint.SetDiffuse(JGLColor(0, 0, 1, 1));
  db.m_MaterialArray.push_back(paint);
  const JMaterial ruby(JMaterial::RUBY);

  std::vector<std::uint8_t> rgba;
  {
    JGLRenderer r;
    JRendererScope scope(&r);
    JBoundingBox extent;
    auto makeBox = [&](int preset, const char* name) {
      auto s = std::make_unique<JSolid>();
      EXPECT_EQ(s->CreateBox(1.2, 1.2, 0.5), 1);
      s->SetDatabase(&db);
      s->m_nMaterial = preset;
      s->m_sMaterial = name;
      s->m_nDisplayList = -100;
      return s;
    };
    auto first = makeBox(JMaterial::RUBY, "");
    first->Render(JPoint3d(0, 0, 0), extent, 0, 0);
    ExpectMaterial(ruby);

    // The next ruby solid finds ruby remembered and sets nothing.
    const GLfloat marker[4] = {0, 1, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, marker);
    auto second = makeBox(JMaterial::RUBY, "");
    second->Render(JPoint3d(0, 0, 0), extent, 0, 0);
    GLfloat v[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(v[1], 1.0f);

    // A named material in between overwrites it, so ruby is applied again after it.
    auto named = makeBox(0, "paint");
    named->Render(JPoint3d(0, 0, 0), extent, 0, 0);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(v[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    auto third = makeBox(JMaterial::RUBY, "");
    third->Render(JPoint3d(0, 0, 0), extent, 0, 0);
    ExpectMaterial(ruby);
    rgba = ReadTarget();
    for (auto* s : {first.get(), second.get(), named.get(), third.get()}) s->SetDatabase(nullptr);
  }
  gl.Discard();
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kSize) * kSize * 4);
  // Ruby lit head-on: diffuse + specular, red saturated.
  const double g = (0.04136 + 0.626959) * 255;
  EXPECT_TRUE(Near(TargetPixelAt(rgba, 32, 32), TargetPixel{255, static_cast<int>(std::lround(g)),
                                           static_cast<int>(std::lround(g))}));
}

TEST_F(SolidGL, PlainColourSolidsUseTheirColourIndex) {
  std::vector<std::uint8_t> rgba;
  {
    JGLRenderer r;
    JRendererScope scope(&r);
    JSolid quad = TexturedQuad();
    quad.m_nColor = 5;  // blue
    JBoundingBox box;
    quad.Render(JPoint3d(0, 0, 0), box, 0, 0);
    r.CallList(quad.m_nDisplayList);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    rgba = ReadTarget();
  }
  gl.Discard();
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kSize) * kSize * 4);
  EXPECT_TRUE(Near(TargetPixelAt(rgba, 32, 32), kBlue));
}

}  // namespace
