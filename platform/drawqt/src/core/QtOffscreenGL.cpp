/*
 * Renders OpenGL without a window and returns the pixels as RGBA bytes. Begin builds the context,
 * surface and framebuffer in that order and leaves them current for the caller's drawing. End
 * reads the framebuffer back and releases everything, so each picture needs a new Begin.
 */
#include "platform/QtOffscreenGL.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <algorithm>
#include <atomic>

namespace plat {

namespace {
// Counts contexts created across the process; it stays raised even if a later step of Begin fails.
std::atomic<int> g_made{0};
}  // namespace

int CQtOffscreenGL::ContextsMade() { return g_made; }

CQtOffscreenGL::CQtOffscreenGL() = default;

CQtOffscreenGL::~CQtOffscreenGL() { Discard(); }

bool CQtOffscreenGL::Begin(int width, int height) {
  Discard();
  if (width <= 0 || height <= 0 || !QGuiApplication::instance()) return false;
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);  // fixed function, display lists
  format.setVersion(2, 1);
  format.setDepthBufferSize(24);
  context_ = std::make_unique<QOpenGLContext>();
  context_->setFormat(format);
  if (!context_->create()) {
    Discard();
    return false;
  }
  ++g_made;
  surface_ = std::make_unique<QOffscreenSurface>();
  // Uses the format the context actually got, which may differ from the one requested, so the two
  // match in makeCurrent.
  surface_->setFormat(context_->format());
  surface_->create();
  if (!surface_->isValid() || !context_->makeCurrent(surface_.get())) {
    Discard();
    return false;
  }
  fbo_ = std::make_unique<QOpenGLFramebufferObject>(
      width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
  if (!fbo_->isValid() || !fbo_->bind()) {
    Discard();
    return false;
  }
  return true;
}

bool CQtOffscreenGL::End(std::vector<std::uint8_t>& rgba) {
  rgba.clear();
  if (!fbo_ || !context_) return false;
  QImage img = fbo_->toImage().convertToFormat(QImage::Format_RGBA8888);
  bool ok = !img.isNull();
  if (ok) {
    // Four bytes a pixel, top row first: 200 × 100 gives 80000 bytes.
    rgba.resize(static_cast<std::size_t>(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
      std::copy_n(img.constScanLine(y), static_cast<std::size_t>(img.width()) * 4,
                  rgba.data() + static_cast<std::size_t>(y) * img.width() * 4);
  }
  Discard();
  return ok;
}

void CQtOffscreenGL::Discard() {
  // Another context may have become current since Begin. The surface goes last because making the
  // context current needs it.
  if (context_ && surface_ && QOpenGLContext::currentContext() != context_.get())
    context_->makeCurrent(surface_.get());
  fbo_.reset();  // needs its context current
  if (context_) context_->doneCurrent();
  context_.reset();
  if (surface_) surface_->destroy();
  surface_.reset();
}

}  // namespace plat
