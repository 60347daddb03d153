// OpenGL helpers in an off-screen context: pixels and state read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "QuorGLTestApp.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JRect.h"
#include "QuorView/glInfo.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/QtOffscreenGL.h"

namespace {

// Gives each test its own 32 x 32 context with identity matrices, so coordinates from -1 to 1 span
// the picture. Lighting and depth test are off, so drawn colours arrive unchanged and later shapes
// cover earlier ones.
class GLHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    // A fatal failure in SetUp keeps googletest from running the test body, which would otherwise
    // call OpenGL without a context.
    ASSERT_TRUE(gl.Begin(32, 32)) << "no OpenGL context can be made here (Mesa under Xvfb)";
    glViewport(0, 0, 32, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
  }
  // Four bytes per pixel and 32 pixels per row, counted from the top: (2, 29) starts at byte 3720.
  // The caller keeps x and y within 0 to 31.
  std::array<int, 4> Read(const std::vector<std::uint8_t>& rgba, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 32 + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  plat::CQtOffscreenGL gl;
};

// Covers the whole picture under identity matrices; the corners -1 and 1 become texture
// coordinates 0 and 1.
void Quad(bool textured) {
  glBegin(GL_QUADS);
  const double c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& v : c) {
    if (textured) glTexCoord2d((v[0] + 1) / 2, (v[1] + 1) / 2);
    glVertex2d(v[0], v[1]);
  }
  glEnd();
}

TEST_F(GLHelp, DriverInformationAndItsReport) {
  glInfo info;
  // A report printed before getInfo must already be well formed, with zeros, an empty vendor and
  // no blank lines.
  const std::string empty = info.printSelf();
  EXPECT_NE(empty.find("Vendor: \n"), std::string::npos);
  EXPECT_NE(empty.find("Color Bits(R,G,B,A):(0,0,0,0)"), std::string::npos);
  EXPECT_NE(empty.find("Max Texture Size: 0x0"), std::string::npos);
  EXPECT_NE(empty.find("Total Number of Extensions: 0\n"), std::string::npos);
  EXPECT_EQ(empty.find("\n\n"), std::string::npos);

  info.getInfo(0);
  EXPECT_FALSE(info.m_sVendor.empty());
  EXPECT_FALSE(info.m_sVersion.empty());
  EXPECT_GT(info.m_nMaxTextureSize, 0);
  // OpenGL requires at least eight lights of every implementation.
  EXPECT_GE(info.m_nMaxLights, 8);
  ASSERT_FALSE(info.m_aExtensions.empty());
  const std::string first = info.m_aExtensions.front();
  EXPECT_TRUE(info.isExtensionSupported(first));
  std::string other = first;
  // The lower-cased name checks that the lookup respects case. The cast to unsigned char matters
  // because tolower is undefined for negative values.
  for (char& ch : other) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (other != first) {
    EXPECT_FALSE(info.isExtensionSupported(other));
  }
  const std::string report = info.printSelf();
  EXPECT_NE(report.find("Vendor: " + info.m_sVendor), std::string::npos);
  EXPECT_NE(report.find(plat::CFormat("Total Number of Extensions: %d",
                                      static_cast<int>(info.m_aExtensions.size()))),
            std::string::npos);
}

TEST_F(GLHelp, ColoursReachTheFrameBuffer) {
  JGLRenderer r;
  // The static JGLOpr calls take no renderer argument, so the scope has to be in place before the
  // first of them.
  JRendererScope scope(&r);
  JGLOpr::DrawColor(255, 0, 0, 1.0);
  glBegin(GL_TRIANGLES);
  // GL_Point scales by 1000: 0.001 reaches the edge of the picture. Unscaled, the triangle would
  // be too small to colour the pixel checked below.
  JGLOpr::GL_Point(JPoint3d(-0.001, -0.001, 0));
  JGLOpr::GL_Point(JPoint3d(0.001, -0.001, 0));
  JGLOpr::GL_Point(JPoint3d(-0.001, 0.001, 0));
  glEnd();
  JGLOpr::DrawColorIndex(3, 1.0, 0);  // green
  glBegin(GL_TRIANGLES);
  // DrawPoint takes its coordinates as they are, so this triangle fills the upper right corner.
  JGLOpr::DrawPoint(JPoint3d(1, 1, 0));
  JGLOpr::DrawPoint(JPoint3d(0.2, 1, 0));
  JGLOpr::DrawPoint(JPoint3d(1, 0.2, 0));
  glEnd();
  std::vector<std::uint8_t> rgba;
  // The pixels exist in rgba only after End, so all drawing must come before it.
  ASSERT_TRUE(gl.End(rgba));
  EXPECT_EQ(Read(rgba, 2, 29)[0], 255);  // bottom left, rows read top down
  EXPECT_EQ(Read(rgba, 30, 1)[1], 255);
  EXPECT_EQ(Read(rgba, 30, 1)[0], 0);

  // The lowest byte is red: 0x00FF8000 splits into red 0, green 128 and blue 255. Alpha comes from
  // the second argument and is clamped, 1.7 to 1 and -0.2 to 0.
  const JGLColor c = JGLOpr::J2GL(0x00FF8000ul, 0.5);
  EXPECT_FLOAT_EQ(c.GetRed(), 0);
  EXPECT_FLOAT_EQ(c.GetGreen(), 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.GetBlue(), 1);
  EXPECT_FLOAT_EQ(c.GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(JGLOpr::J2GL(0ul, 1.7).GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(JGLOpr::J2GL(0ul, -0.2).GetAlpha(), 0.0f);
}

TEST_F(GLHelp, MaterialGoesToFrontAndBack) {
  JMaterial m;
  m.m_Ambient = JGLColor(0.1f, 0.2f, 0.3f, 1);
  m.m_fAmbientCoeff = 0.4f;
  m.m_Emission = JGLColor(0.5f, 0.6f, 0.7f, 0.8f);
  m.m_fShininess = 12;
  JGLOpr::AddMaterial(m);
  GLfloat v[4];
  glGetMaterialfv(GL_BACK, GL_AMBIENT, v);
  EXPECT_FLOAT_EQ(v[2], 0.3f);
  // The ambient alpha is the coefficient 0.4, not the colour's own 1, whereas emission below keeps
  // its own alpha of 0.8.
  EXPECT_FLOAT_EQ(v[3], 0.4f);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, v);
  EXPECT_FLOAT_EQ(v[3], 0.8f);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
  EXPECT_FLOAT_EQ(v[0], 12);
  // Only state was queried, so the context is closed without reading pixels.
  gl.Discard();
}

TEST_F(GLHelp, TexturesFromFilesAndFromRecordBytesWithoutTemporaryFiles) {
  // A 3-pixel-wide RGB picture: rows not a multiple of four bytes.
  QImage img(3, 2, QImage::Format_RGB888);
  // Pure blue shows up a red and blue swap in the pixel checks at the end.
  img.fill(qRgb(0, 0, 255));
  const std::string path = plat::ProcessTempDir() + "/tex.png";
  ASSERT_TRUE(img.save(QString::fromStdString(path)));
  const int name = JGLOpr::LoadTexture(path);
  ASSERT_GT(name, 0);
  // A file that cannot be loaded gives 0, while a record without bytes gives -1 further down.
  EXPECT_EQ(JGLOpr::LoadTexture(plat::ProcessTempDir() + "/none.png"), 0);

  JTexture hostile;
  hostile.m_sFileName = "../../.bashrc";
  std::ifstream in(path, std::ios::binary);
  // The record holds the still encoded PNG bytes, so loading it has to decode from memory; its
  // file name points elsewhere and must play no part.
  hostile.m_aData.assign(std::istreambuf_iterator<char>(in), {});
  const auto before = std::distance(std::filesystem::directory_iterator(plat::ProcessTempDir()),
                                    std::filesystem::directory_iterator());
  const int fromBytes = JGLOpr::LoadTexture(hostile);
  EXPECT_GT(fromBytes, 0);
  EXPECT_EQ(hostile.m_bUploaded, 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(plat::ProcessTempDir()),
                          std::filesystem::directory_iterator()),
            before);  // nothing written anywhere
  EXPECT_EQ(JGLOpr::LoadTexture(hostile), fromBytes);  // cached

  JTexture nothing;
  EXPECT_EQ(JGLOpr::LoadTexture(nothing), -1);
  // The second call shows that a failure is repeatable and does not mark the record as uploaded.
  EXPECT_EQ(JGLOpr::LoadTexture(nothing), -1);
  EXPECT_EQ(nothing.m_bUploaded, 0);

  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
  // The default texture mode multiplies by the current colour; white lets the texture through
  // unchanged.
  glColor4d(1, 1, 1, 1);
  Quad(true);
  glDisable(GL_TEXTURE_2D);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(gl.End(rgba));
  EXPECT_EQ(Read(rgba, 16, 16)[2], 255);
  EXPECT_EQ(Read(rgba, 16, 16)[0], 0);
}

TEST_F(GLHelp, TextGlyphsAndTheirBox) {
  glMatrixMode(GL_PROJECTION);
  // Multiplies onto the identity from SetUp, making one unit one pixel with the origin at the
  // bottom left.
  glOrtho(0, 32, 0, 32, -1, 1);
  JRect box;
  JPoint3d at;
  // A long text: the decoded form grows with it, no fixed buffer.
  const std::string longText(5000, 'W');
  JGLOpr::DrawTextW(JPoint3d(1, 10, 0), longText, 0, 12, 1, 0, 2, 2, &box, &at);
  EXPECT_GT(box.Width(), 1000);
  JRect small;
  // The null last argument shows that the position output is optional.
  JGLOpr::DrawTextW(JPoint3d(1, 10, 0), "Hi", 0, 12, 1, 0, 2, 2, &small, nullptr);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(gl.End(rgba));
  int lit = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) lit += Read(rgba, x, y)[0] > 128 ? 1 : 0;
  // Yellow has a full red channel, which is what the count tests. The low limit leaves room for
  // different fonts.
  EXPECT_GT(lit, 5);  // yellow glyphs (colour index 2)
  // A box that already holds a rectangle keeps its right edge, unlike the default-constructed one
  // above, which is filled in.
  JRect valid(0, 5, 5, 0);
  JGLOpr::DrawTextW(JPoint3d(1, 10, 0), "Hi", 0, 12, 1, 0, 2, 2, &valid, nullptr);
  EXPECT_EQ(valid.right, 5);
}

// Needs no OpenGL context, hence TEST without the fixture.
TEST(GLHelpBox, CentredTextBoxSitsOnThePoint) {
  JRect r;
  JPoint3d at;
  const double cx = 20, cy = 10;  // h = 8, d = 1.7
  JGLOpr::TextBox(JPoint3d(100, 50, 0), 0, cx, cy, 1, 1, &r, &at);
  EXPECT_DOUBLE_EQ(r.left, 90);
  EXPECT_DOUBLE_EQ(r.right, 110);
  // The height of 8 is centred on y = 50 and lowered by half of d, giving 53.15 and 45.15. Taking
  // max and min keeps the check independent of which edge is called top.
  EXPECT_NEAR(std::max(r.top, r.bottom), 50 + 4 - 0.85, 1e-9);
  EXPECT_NEAR(std::min(r.top, r.bottom), 50 - 4 - 0.85, 1e-9);
  EXPECT_NEAR(at.x, 90, 1e-9);
  // The text position is the left edge at half the height below the point, 50 - 4, without the
  // shift by d that the box has.
  EXPECT_NEAR(at.y, 46, 1e-9);
}

}  // namespace
