#include "QuorView/ui/SharedOffscreenGL.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {

std::atomic<int> g_contextsMade{0};

struct Shared {
  std::unique_ptr<QOpenGLContext> context;
  std::unique_ptr<QOffscreenSurface> surface;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;
  bool taken = false;
  bool failed = false;  // no context can be made here: do not try on every picture
  GLuint firstTexture = 0;
};

Shared* g_shared = nullptr;

// Goes with the application: a context must not outlive the window system's connection.
void DropShared() {
  if (!g_shared) return;
  if (g_shared->context && g_shared->surface) g_shared->context->makeCurrent(g_shared->surface.get());
  g_shared->fbo.reset();
  if (g_shared->context) g_shared->context->doneCurrent();
  g_shared->context.reset();
  if (g_shared->surface) g_shared->surface->destroy();
  g_shared->surface.reset();
  delete g_shared;
  g_shared = nullptr;
}

Shared* TakeShared() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  if (!g_shared) {
    g_shared = new Shared;
    qAddPostRoutine(&DropShared);
  }
  if (g_shared->taken || g_shared->failed) return nullptr;
  if (!g_shared->context) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);  // fixed function, display lists
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    auto surface = std::make_unique<QOffscreenSurface>();
    if (!context->create()) {
      g_shared->failed = true;
      return nullptr;
    }
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid()) {
      g_shared->failed = true;
      return nullptr;
    }
    ++g_contextsMade;
    g_shared->context = std::move(context);
    g_shared->surface = std::move(surface);
  }
  if (!g_shared->context->makeCurrent(g_shared->surface.get())) return nullptr;
  g_shared->taken = true;
  return g_shared;
}

// Textures a picture uploaded go with it, as they went with its own context before.
// Names are handed out upwards, so the next free name bounds what the picture made; a
// driver that reuses lower names gets the old fixed window.
void DropTexturesFrom(GLuint first) {
  if (first == 0) return;
  GLuint next = 0;
  glGenTextures(1, &next);
  glDeleteTextures(1, &next);
  const GLuint end = next > first ? next : first + 4096;
  for (GLuint name = first; name < end; ++name)
    if (glIsTexture(name)) glDeleteTextures(1, &name);
}

}  // namespace

CSharedOffscreenGL::~CSharedOffscreenGL() {
  if (shared_) {
    std::vector<std::uint8_t> ignored;
    End(ignored);
  }
}

bool CSharedOffscreenGL::Begin(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (Shared* s = TakeShared()) {
    // The pictures of a menu share one size: the target of the last one serves again.
    if (!s->fbo || s->fbo->width() != width || s->fbo->height() != height)
      s->fbo = std::make_unique<QOpenGLFramebufferObject>(width, height,
                                                          QOpenGLFramebufferObject::CombinedDepthStencil);
    if (s->fbo->isValid() && s->fbo->bind()) {
      // The first free texture name: whatever the picture makes from here is its own.
      glGenTextures(1, &s->firstTexture);
      glDeleteTextures(1, &s->firstTexture);
      // Each picture starts from a fresh context's state, whatever the last one set
      // (lights, materials, switches): End puts it back.
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
      // A target used before holds the last picture.
      glClearColor(0, 0, 0, 0);
      glClearDepth(1);
      glClearStencil(0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      shared_ = true;
      return true;
    }
    s->fbo.reset();
    s->context->doneCurrent();
    s->taken = false;
  }
  own_ = private_.Begin(width, height);
  return own_;
}

bool CSharedOffscreenGL::End(std::vector<std::uint8_t>& rgba) {
  rgba.clear();
  if (own_) {
    own_ = false;
    return private_.End(rgba);
  }
  if (!shared_ || !g_shared || !g_shared->fbo) return false;
  shared_ = false;
  Shared& s = *g_shared;
  // Another picture may have made its own context current meanwhile.
  if (QOpenGLContext::currentContext() != s.context.get()) s.context->makeCurrent(s.surface.get());
  const QImage img = s.fbo->toImage().convertToFormat(QImage::Format_RGBA8888);
  const bool ok = !img.isNull();
  if (ok) {
    rgba.resize(static_cast<std::size_t>(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
      std::copy_n(img.constScanLine(y), static_cast<std::size_t>(img.width()) * 4,
                  rgba.data() + static_cast<std::size_t>(y) * img.width() * 4);
  }
  glPopClientAttrib();
  glPopAttrib();
  DropTexturesFrom(s.firstTexture);
  s.fbo->release();
  s.context->doneCurrent();
  s.taken = false;
  return ok;
}

int CSharedOffscreenGL::ContextsMade() { return g_contextsMade + plat::CQtOffscreenGL::ContextsMade(); }
