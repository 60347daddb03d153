/*
 * Turns drawing calls into fixed-function OpenGL calls while keeping the pending translation out
 * of GL's matrix. The translation sits in doubles on top of shift_, a stack that moves in step
 * with the model-view stack, and is added to each vertex before GL sees it. Rotations, scalings
 * and matrix products first fold it into the GL matrix. Display lists therefore remember the shift
 * they were compiled under, and CallList makes up the difference when the current one is not the
 * same. GL calls act on whichever context is current.
 */
#include "QuorView/JGLRenderer.h"

#include <GL/gl.h>

#include <atomic>
#include <cmath>

namespace {

std::atomic<JGLRenderer::OffscreenFactory> g_offscreen{nullptr};

GLenum ToGL(JRenderer::Primitive p) {
  switch (p) {
    case JRenderer::Points: return GL_POINTS;
    case JRenderer::Lines: return GL_LINES;
    case JRenderer::LineStrip: return GL_LINE_STRIP;
    case JRenderer::LineLoop: return GL_LINE_LOOP;
    case JRenderer::Triangles: return GL_TRIANGLES;
    case JRenderer::TriangleStrip: return GL_TRIANGLE_STRIP;
    case JRenderer::TriangleFan: return GL_TRIANGLE_FAN;
    case JRenderer::Quads: return GL_QUADS;
    case JRenderer::Polygon: return GL_POLYGON;
  }
  return GL_POINTS;
}

GLenum ToGL(JRenderer::Capability c) {
  switch (c) {
    case JRenderer::Lighting: return GL_LIGHTING;
    case JRenderer::DepthTest: return GL_DEPTH_TEST;
    case JRenderer::LineSmooth: return GL_LINE_SMOOTH;
    case JRenderer::Normalize: return GL_NORMALIZE;
    case JRenderer::Blend: return GL_BLEND;
    case JRenderer::CullFace: return GL_CULL_FACE;
    case JRenderer::ColorMaterial: return GL_COLOR_MATERIAL;
    case JRenderer::Texture2D: return GL_TEXTURE_2D;
  }
  return GL_LIGHTING;
}

}  // namespace

JOffscreenGL::~JOffscreenGL() = default;

JGLRenderer::JGLRenderer() = default;

// The context that made the lists must still be current here, because glDeleteLists works on list
// numbers of the current context.
JGLRenderer::~JGLRenderer() {
  for (const auto& kv : native_) glDeleteLists(kv.second, 1);
  native_.clear();
}

// Replaces the whole stack by one entry and leaves the GL matrix alone, so it belongs outside any
// PushMatrix/PopMatrix pair. With origin x 5000000, a vertex at 5000250 reaches GL as 250.
void JGLRenderer::SetOrigin(double x, double y, double z) {
  origin_ = {x, y, z};
  shift_.assign(1, {-x, -y, -z});
}

// Rounds to the nearest whole step, halves away from zero: 2400000 gives 2000000 and -1500000
// gives -2000000. NaN and infinity give 0.
double JGLRenderer::OriginNear(double v) {
  constexpr double kStep = 1e6;  // a kilometre in thousandths
  if (!std::isfinite(v)) return 0;
  return std::round(v / kStep) * kStep;
}

void JGLRenderer::FlushShift() {
  auto& s = shift_.back();
  if (s[0] != 0 || s[1] != 0 || s[2] != 0) glTranslated(s[0], s[1], s[2]);
  // Cleared because the GL matrix now holds the translation; Vertex would otherwise add it a
  // second time.
  s = {0, 0, 0};
}

bool JGLRenderer::BeginList(int& handle) {
  DropHandle(handle);
  GLuint id = glGenLists(1);
  if (id == 0) return false;
  handle = RegisterHandle();
  native_[handle] = id;
  // Vertex bakes the current shift into the compiled coordinates, so CallList needs this value to
  // place the list later.
  listShift_[handle] = shift_.back();
  // Compiling runs nothing: the stack the list leaves behind is the one it found.
  compileStack_ = shift_;
  glNewList(id, GL_COMPILE);
  return true;
}

void JGLRenderer::EndList() {
  glEndList();
  if (!compileStack_.empty()) shift_ = std::move(compileStack_);
  compileStack_.clear();
}

// An unknown handle draws nothing. A list compiled at shift x -2000000 and called at -3000000 is
// moved by -1000000, inside its own matrix push so that later drawing is unaffected.
void JGLRenderer::CallList(int handle) {
  auto it = native_.find(handle);
  if (it == native_.end()) return;
  const auto at = listShift_.find(handle);
  const auto& s = shift_.back();
  if (at == listShift_.end() || at->second == s) {
    glCallList(it->second);
    return;
  }
  // Compiled under another shift: moved by the difference, which is small (a placement
  // changed) or a whole number of kilometres (the origin moved), both exact in float.
  glPushMatrix();
  glTranslated(s[0] - at->second[0], s[1] - at->second[1], s[2] - at->second[2]);
  glCallList(it->second);
  glPopMatrix();
}

void JGLRenderer::DeleteList(int handle) {
  auto it = native_.find(handle);
  if (it == native_.end()) return;
  glDeleteLists(it->second, 1);
  native_.erase(it);
  listShift_.erase(handle);
  UnregisterHandle(handle);
}

void JGLRenderer::Color(double r, double g, double b, double a) { glColor4d(r, g, b, a); }
void JGLRenderer::Begin(Primitive mode) { glBegin(ToGL(mode)); }
// The sum is made in double, so large coordinates cancel before GL can reduce them to float.
void JGLRenderer::Vertex(double x, double y, double z) {
  const auto& s = shift_.back();
  glVertex3d(x + s[0], y + s[1], z + s[2]);
}
void JGLRenderer::Normal(double x, double y, double z) { glNormal3d(x, y, z); }
void JGLRenderer::TexCoord(double u, double v) { glTexCoord2d(u, v); }
void JGLRenderer::End() { glEnd(); }
void JGLRenderer::LineWidth(double width) { glLineWidth(static_cast<GLfloat>(width)); }
void JGLRenderer::PointSize(double size) { glPointSize(static_cast<GLfloat>(size)); }
void JGLRenderer::PushMatrix() {
  glPushMatrix();
  // The new level starts with a copy of the pending shift. A flush inside it clears only that
  // copy, and the outer level gets its own shift back together with its GL matrix.
  shift_.push_back(shift_.back());
}
void JGLRenderer::PopMatrix() {
  glPopMatrix();
  // The last entry stays, since the other methods read shift_.back() without a check.
  if (shift_.size() > 1) shift_.pop_back();
}
void JGLRenderer::MultMatrix(const double m[16]) {
  // T(shift) · m in double: a placement near the origin keeps a small translation.
  const auto s = shift_.back();
  double moved[16];
  for (int c = 0; c < 4; ++c) {
    // In column-major order the fourth element of a column is 1 for the translation and 0 for the
    // axes of an affine matrix, so only the translation takes the shift: -2000000 with m[12] =
    // 2000300 gives 300.
    for (int i = 0; i < 3; ++i) moved[c * 4 + i] = m[c * 4 + i] + s[static_cast<std::size_t>(i)] * m[c * 4 + 3];
    moved[c * 4 + 3] = m[c * 4 + 3];
  }
  shift_.back() = {0, 0, 0};
  glMultMatrixd(moved);
}

void JGLRenderer::Enable(Capability cap, bool on) {
  if (on)
    glEnable(ToGL(cap));
  else
    glDisable(ToGL(cap));
}
void JGLRenderer::SmoothShading(bool on) { glShadeModel(on ? GL_SMOOTH : GL_FLAT); }
// Makes no GL call; the move is only added to the pending shift, which applies after whatever the
// GL matrix already holds.
void JGLRenderer::Translate(double x, double y, double z) {
  auto& s = shift_.back();
  s = {s[0] + x, s[1] + y, s[2] + z};
}
void JGLRenderer::Rotate(double degrees, double x, double y, double z) {
  if (degrees == 0) return;  // placements turn by nothing mostly: keep the shift folded
  FlushShift();
  glRotated(degrees, x, y, z);
}
void JGLRenderer::Scale(double x, double y, double z) {
  // Scaling by one returns before the flush, so a large shift stays in double.
  if (x == 1 && y == 1 && z == 1) return;
  FlushShift();
  glScaled(x, y, z);
}
void JGLRenderer::InitNames() { glInitNames(); }
void JGLRenderer::PushName(unsigned name) { glPushName(name); }
void JGLRenderer::LoadName(unsigned name) { glLoadName(name); }
void JGLRenderer::PopName() { glPopName(); }

// These are OpenGL's initial material values, which also undo the shininess set by SetupPlanView.
void JGLRenderer::DefaultMaterial() {
  const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
  const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
  const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
  glDisable(GL_TEXTURE_2D);
}

// s is half the visible extent along the shorter side, and target lands in the middle of the
// picture. Width and height must be positive, as each serves as a divisor.
void JGLRenderer::SetupPlanView(int width, int height, double s, const double target[3],
                                const float clear[3], bool smooth) {
  glClearColor(clear[0], clear[1], clear[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (smooth) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Culling is the solids' own: see-through ones turn it on for their faces.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    glDisable(GL_CULL_FACE);
  }

  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  double l, r, b, t;
  if (width <= height) {
    l = -s;
    r = s;
    // For a 400 by 799 view with s = 10 this gives 10 * 800 / 400 = 20, so the view spans 20 up
    // and down but 10 sideways.
    b = -s * (height + 1) / width;
    t = s * (height + 1) / width;
  } else {
    l = -s * (width + 1) / height;
    r = s * (width + 1) / height;
    b = -s;
    t = s;
  }
  // The range reaches equally far to both sides of the target, so geometry above and below it is
  // kept.
  const double zNear = -5000 * s, zFar = 5000 * s;
  glOrtho(l, r, b, t, zNear, zFar);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  SetOrigin(target[0], target[1], target[2]);

  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_NORMALIZE);
  const GLfloat shininess = 10.0f;
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  // Light positions are transformed by the model-view matrix of the moment; set while it is
  // identity, they stay fixed to the view.
  SceneLights();
  const GLfloat matDiffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, matDiffuse);
}

void JGLRenderer::SceneLights() {
  // Key light from the south-west, high; a weak fill from the opposite side. At most
  // about 0.85 of a surface's colour is reached, on the slope facing the key light.
  const GLfloat global[] = {0.25f, 0.25f, 0.25f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global);
  const GLfloat none[] = {0, 0, 0, 1};
  // A fourth component of 0 makes each a direction, not a place.
  const GLfloat dir[2][4] = {{-0.35f, -0.5f, 0.8f, 0.0f}, {0.5f, 0.6f, 0.4f, 0.0f}};
  const GLfloat diffuse[2][4] = {{0.6f, 0.6f, 0.6f, 1}, {0.2f, 0.2f, 0.2f, 1}};
  for (int i = 0; i < 8; ++i) {
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
    if (i >= 2) {
      glDisable(light);
      continue;
    }
    glLightfv(light, GL_POSITION, dir[i]);
    glLightfv(light, GL_AMBIENT, none);
    glLightfv(light, GL_DIFFUSE, diffuse[i]);
    glLightfv(light, GL_SPECULAR, none);
    glEnable(light);
  }
  // Back faces are lit with the reversed normal, so winding does not leave a face dark.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
}

void JGLRenderer::FinishPicture() {
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glFlush();
}

// Hands back the previous factory so that a caller can reinstall it.
JGLRenderer::OffscreenFactory JGLRenderer::SetOffscreenFactory(OffscreenFactory factory) {
  return g_offscreen.exchange(factory);
}

std::unique_ptr<JOffscreenGL> JGLRenderer::CreateOffscreen() {
  // Loaded once, so the pointer tested is the one called even if another thread swaps the factory.
  OffscreenFactory f = g_offscreen.load();
  return f ? f() : nullptr;
}
