/*
 * Carries out the renderer's drawing calls in fixed-function OpenGL, mostly one GL call per
 * method. Display lists are the exception: callers hold integer handles, and native_ maps them to
 * GL list names. SetupPlanView prepares a frame seen straight down the z axis, calling SceneLights
 * on the way, and FinishPicture closes it. The drawing methods act on whichever context is
 * current, so one must be current first. Off-screen contexts come from a factory kept in a
 * process-wide atomic.
 */
#include "QuorView/JGLRenderer.h"

#include <GL/gl.h>

#include <atomic>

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
  // Reached just for a value outside the enumeration, since the cases above return.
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

// GL lists belong to a context, so the one they were made in, or one sharing lists with it, must
// be current here.
JGLRenderer::~JGLRenderer() {
  for (const auto& kv : native_) glDeleteLists(kv.second, 1);
  native_.clear();
}

// Records a new list under a new handle, after handing the incoming one to DropHandle. On false no
// list has been opened, so EndList must not follow.
bool JGLRenderer::BeginList(int& handle) {
  DropHandle(handle);
  GLuint id = glGenLists(1);
  if (id == 0) return false;
  handle = RegisterHandle();
  native_[handle] = id;
  // GL_COMPILE records without drawing; the content appears when CallList replays it.
  glNewList(id, GL_COMPILE);
  return true;
}

void JGLRenderer::EndList() { glEndList(); }

void JGLRenderer::CallList(int handle) {
  auto it = native_.find(handle);
  if (it != native_.end()) glCallList(it->second);
}

// An unknown handle returns early, so a second delete does nothing. The GL name is read through
// the iterator before erase invalidates it.
void JGLRenderer::DeleteList(int handle) {
  auto it = native_.find(handle);
  if (it == native_.end()) return;
  glDeleteLists(it->second, 1);
  native_.erase(it);
  UnregisterHandle(handle);
}

void JGLRenderer::Color(double r, double g, double b, double a) { glColor4d(r, g, b, a); }
// Until End, GL accepts vertex data such as Color, Normal, TexCoord and Vertex; state changes such
// as LineWidth or Enable raise an error there.
void JGLRenderer::Begin(Primitive mode) { glBegin(ToGL(mode)); }
void JGLRenderer::Vertex(double x, double y, double z) { glVertex3d(x, y, z); }
void JGLRenderer::Normal(double x, double y, double z) { glNormal3d(x, y, z); }
void JGLRenderer::TexCoord(double u, double v) { glTexCoord2d(u, v); }
void JGLRenderer::End() { glEnd(); }
void JGLRenderer::LineWidth(double width) { glLineWidth(static_cast<GLfloat>(width)); }
void JGLRenderer::PointSize(double size) { glPointSize(static_cast<GLfloat>(size)); }
void JGLRenderer::PushMatrix() { glPushMatrix(); }
void JGLRenderer::PopMatrix() { glPopMatrix(); }
void JGLRenderer::MultMatrix(const double m[16]) { glMultMatrixd(m); }

void JGLRenderer::Enable(Capability cap, bool on) {
  if (on)
    glEnable(ToGL(cap));
  else
    glDisable(ToGL(cap));
}
void JGLRenderer::SmoothShading(bool on) { glShadeModel(on ? GL_SMOOTH : GL_FLAT); }
void JGLRenderer::Translate(double x, double y, double z) { glTranslated(x, y, z); }
void JGLRenderer::Rotate(double degrees, double x, double y, double z) {
  glRotated(degrees, x, y, z);
}
void JGLRenderer::Scale(double x, double y, double z) { glScaled(x, y, z); }
void JGLRenderer::InitNames() { glInitNames(); }
// Names matter in selection mode. LoadName replaces the top of the stack, so after InitNames a
// PushName must come first.
void JGLRenderer::PushName(unsigned name) { glPushName(name); }
void JGLRenderer::LoadName(unsigned name) { glLoadName(name); }
void JGLRenderer::PopName() { glPopName(); }

// Puts back OpenGL's initial material values, including shininess 0 in place of the 10 that
// SetupPlanView sets, and turns texturing off.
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

// s is half the visible extent along the shorter window side, in scene units, and target is the
// point placed at the centre. The sizes are divisors and s spans the depth range, so all three
// must be positive.
void JGLRenderer::SetupPlanView(int width, int height, double s, const double target[3],
                                const float clear[3], bool smooth) {
  glClearColor(clear[0], clear[1], clear[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (smooth) {
    // Smoothed lines carry their edge coverage in alpha, so they need blending to look smooth.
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
    b = -s * (height + 1) / width;
    t = s * (height + 1) / width;
  } else {
    // The longer side is widened to keep proportions: 400 by 200 with s = 10 gives x from -20.05
    // to 20.05 and y from -10 to 10. The arithmetic is in double because s comes first.
    l = -s * (width + 1) / height;
    r = s * (width + 1) / height;
    b = -s;
    t = s;
  }
  // The range is symmetric, so geometry above and below the target is kept: s = 10 reaches 50000
  // units each way.
  const double zNear = -5000 * s, zFar = 5000 * s;
  glOrtho(l, r, b, t, zNear, zFar);

  // Model-view stays the selected matrix mode, so later Translate, Rotate, Scale and PushMatrix
  // calls act on it.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(-target[0], -target[1], -target[2]);

  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  // Rescales normals to unit length, without which Scale would alter the brightness of lit faces.
  glEnable(GL_NORMALIZE);
  const GLfloat shininess = 10.0f;
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  // GL transforms light positions by the model-view matrix current at this moment. It holds just a
  // move here, which leaves directional lights unchanged; a rotation would turn them.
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
  // The fourth component 0 makes each entry a direction towards the light, not a position. A face
  // pointing straight up gets about 0.25 + 0.48 + 0.09 = 0.82 of its colour when that colour sets
  // both ambient and diffuse.
  const GLfloat dir[2][4] = {{-0.35f, -0.5f, 0.8f, 0.0f}, {0.5f, 0.6f, 0.4f, 0.0f}};
  const GLfloat diffuse[2][4] = {{0.6f, 0.6f, 0.6f, 1}, {0.2f, 0.2f, 0.2f, 1}};
  for (int i = 0; i < 8; ++i) {
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
    // Lights 2 to 7 are switched off so that none left on elsewhere adds to the scene; the
    // continue also keeps i inside the two-row tables.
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
  // Back faces are lit with reversed normals, which matters because SetupPlanView leaves culling
  // off.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
}

// With lighting off, whatever is drawn next takes its plain glColor. glFlush submits the commands
// but does not wait for them to finish.
void JGLRenderer::FinishPicture() {
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glFlush();
}

// Returns the factory that was set before, so a caller can put it back later; null removes the
// current one.
JGLRenderer::OffscreenFactory JGLRenderer::SetOffscreenFactory(OffscreenFactory factory) {
  return g_offscreen.exchange(factory);
}

std::unique_ptr<JOffscreenGL> JGLRenderer::CreateOffscreen() {
  // One load into a local makes the null test and the call use the same pointer, even if another
  // thread swaps the factory in between.
  OffscreenFactory f = g_offscreen.load();
  return f ? f() : nullptr;
}
