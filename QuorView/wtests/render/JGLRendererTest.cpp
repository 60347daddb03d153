// Rendering through OpenGL in an off-screen Qt context (Mesa under Xvfb), read back
// as pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QGuiApplication>

#include <functional>
#include <memory>
#include <vector>

#include "QuorView/JGLRenderer.h"
#include "QuorGLTestApp.h"
#include "platform/QtOffscreenGL.h"

namespace {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

Pixel At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// A 64 × 64 target whose model view maps [-1, 1] onto the picture.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    if (!gl.Begin(64, 64)) GTEST_SKIP() << "no OpenGL context can be made here";
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
  }
  plat::CQtOffscreenGL gl;
};

void Triangle(JRenderer& r, double red, double green, double blue) {
  r.Color(red, green, blue, 1);
  r.Begin(JRenderer::Triangles);
  r.Vertex(-1, -1, 0);
  r.Vertex(1, -1, 0);
  r.Vertex(-1, 1, 0);
  r.End();
}

TEST_F(GLTest, CompiledListDrawsWhenCalledAndIsFreedWhenReplaced) {
  std::vector<std::uint8_t> rgba;
  {
    JGLRenderer r;
    int h = -1;
    ASSERT_TRUE(r.BeginList(h));
    Triangle(r, 1, 0, 0);
    r.EndList();
    // Nothing is drawn while compiling: only calling the list draws.
    r.CallList(h);
    glFinish();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const int first = h;
    ASSERT_TRUE(r.BeginList(h));  // the old list is freed before the new one is made
    Triangle(r, 0, 1, 0);
    r.EndList();
    EXPECT_FALSE(r.Owns(first));
    EXPECT_EQ(r.LiveListCount(), 1);

    JRenderer::ReleaseList(h);
    r.FlushReleased();
    EXPECT_EQ(r.LiveListCount(), 0);
    r.CallList(h);  // a freed handle draws nothing
    glFinish();
  }
  ASSERT_TRUE(gl.End(rgba));
  ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
  EXPECT_EQ(At(rgba, 64, 10, 53), (Pixel{255, 0, 0}));  // lower left: inside the triangle
  EXPECT_EQ(At(rgba, 64, 53, 10), (Pixel{0, 0, 0}));     // upper right: outside
}

TEST_F(GLTest, FreedListsAreGoneFromTheContext) {
  JGLRenderer r;
  int a = -1, b = -1;
  ASSERT_TRUE(r.BeginList(a));
  Triangle(r, 1, 1, 1);
  r.EndList();
  ASSERT_TRUE(r.BeginList(b));
  r.EndList();
  // The renderer's names are the only GL lists in this fresh context: 1 and 2.
  EXPECT_TRUE(glIsList(1));
  EXPECT_TRUE(glIsList(2));
  JRenderer::ReleaseList(a);
  r.FlushReleased();
  EXPECT_FALSE(glIsList(1));
  EXPECT_TRUE(glIsList(2));
  int again = b;
  ASSERT_TRUE(r.BeginList(again));
  r.EndList();
  EXPECT_FALSE(glIsList(2));
}

TEST_F(GLTest, RenderStateCallsReachOpenGL) {
  JGLRenderer r;
  r.Enable(JRenderer::Lighting, true);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  r.Enable(JRenderer::Lighting, false);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  r.Enable(JRenderer::DepthTest, true);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  r.SmoothShading(false);
  GLint shade = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_FLAT);

  // Translate then scale: a unit triangle moved into the upper right quarter.
  r.Enable(JRenderer::DepthTest, false);
  r.PushMatrix();
  r.Translate(0.5, 0.5, 0);
  r.Scale(0.4, 0.4, 1);
  Triangle(r, 0, 0, 1);
  r.PopMatrix();
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(gl.End(rgba));
  EXPECT_EQ(At(rgba, 64, 42, 24), (Pixel{0, 0, 255}));
  EXPECT_EQ(At(rgba, 64, 10, 53), (Pixel{0, 0, 0}));
}

// A picture of 64 × 64 whose model view holds the step from the render origin to the
// target (tx, ty): the target lands in the middle, one unit reaches the edge.
std::vector<std::uint8_t> PictureAbout(double tx, double ty, double ox, double oy,
                                       const std::function<void(JGLRenderer&)>& draw) {
  plat::CQtOffscreenGL target;
  std::vector<std::uint8_t> rgba;
  if (!target.Begin(64, 64)) return rgba;
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(ox - tx, oy - ty, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  {
    JGLRenderer r;
    r.SetOrigin(ox, oy, 0);
    draw(r);
    glFinish();
  }
  target.End(rgba);
  return rgba;
}

// Positions, placements and lists at survey coordinates (in thousandths, as the
// views send them) draw the picture they draw at the origin: float alone would put
// every corner of a unit triangle there on one spot.
TEST_F(GLTest, SurveyCoordinatesDrawThroughTheRenderOriginAsAtTheOrigin) {
  std::vector<std::uint8_t> none;
  ASSERT_TRUE(gl.End(none));
  const double far[2] = {5e8, 4e9};
  auto triangleAt = [](JRenderer& r, double x, double y) {
    r.Color(1, 0, 0, 1);
    r.Begin(JRenderer::Triangles);
    r.Vertex(x - 1, y - 1, 0);
    r.Vertex(x + 1, y - 1, 0);
    r.Vertex(x - 1, y + 1, 0);
    r.End();
  };
  const std::vector<std::uint8_t> reference =
      PictureAbout(0, 0, 0, 0, [&](JGLRenderer& r) { triangleAt(r, 0, 0); });
  ASSERT_EQ(reference.size(), 64u * 64u * 4u);
  ASSERT_EQ(At(reference, 64, 10, 53), (Pixel{255, 0, 0}));
  ASSERT_EQ(At(reference, 64, 53, 10), (Pixel{0, 0, 0}));

  struct Case {
    const char* name;
    double ox, oy;  // the render origin
    std::function<void(JGLRenderer&)> draw;
  };
  const double ox = JGLRenderer::OriginNear(far[0]) + 3e5, oy = JGLRenderer::OriginNear(far[1]) - 2e5;
  const std::vector<Case> cases = {
      {"vertices", ox, oy, [&](JGLRenderer& r) { triangleAt(r, far[0], far[1]); }},
      {"a placement translated, turned by nothing", ox, oy,
       [&](JGLRenderer& r) {
         r.PushMatrix();
         r.Translate(far[0] - 7e5, far[1] + 2e5, 0);
         r.Rotate(0, 0, 0, 1);
         r.Scale(1, 1, 1);
         r.Translate(7e5, -2e5, 0);
         triangleAt(r, 0, 0);
         r.PopMatrix();
       }},
      {"a placement as a matrix, then scaled back", ox, oy,
       [&](JGLRenderer& r) {
         const double m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, far[0], far[1], 0, 1};
         r.PushMatrix();
         r.MultMatrix(m);
         r.Scale(0.5, 0.5, 1);
         triangleAt(r, 0, 0);
         r.PopMatrix();
       }},
      {"a list compiled under another origin", ox, oy,
       [&](JGLRenderer& r) {
         int h = -1;
         r.SetOrigin(ox - 2e6, oy + 1e6, 0);
         ASSERT_TRUE(r.BeginList(h));
         triangleAt(r, far[0], far[1]);
         r.EndList();
         r.SetOrigin(ox, oy, 0);
         r.CallList(h);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> got = PictureAbout(far[0], far[1], c.ox, c.oy, c.draw);
    ASSERT_EQ(got.size(), reference.size());
    int differ = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) differ += !(At(got, 64, x, y) == At(reference, 64, x, y));
    EXPECT_LE(differ, 64) << "pixels that differ from the picture at the origin";
  }

  // A turn after a far placement turns about the placed point.
  const std::vector<std::uint8_t> turned = PictureAbout(far[0], far[1], ox, oy, [&](JGLRenderer& r) {
    r.PushMatrix();
    r.Translate(far[0], far[1], 0);
    r.Rotate(90, 0, 0, 1);
    triangleAt(r, 0, 0);
    r.PopMatrix();
  });
  ASSERT_EQ(turned.size(), reference.size());
  EXPECT_EQ(At(turned, 64, 53, 53), (Pixel{255, 0, 0}));  // lower right now
  EXPECT_EQ(At(turned, 64, 10, 30), (Pixel{0, 0, 0}));
  EXPECT_EQ(At(reference, 64, 10, 30), (Pixel{255, 0, 0}));
}

}  // namespace
