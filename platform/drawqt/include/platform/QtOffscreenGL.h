#pragma once
// An OpenGL context without a window, on Qt (Mesa under Xvfb or a display): a
// compatibility-profile context current on a hidden surface, drawing into a frame
// buffer of a given size whose pixels can be read back. A QGuiApplication must exist.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/PlatformExport.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace plat {

class PLATFORM_EXPORT CQtOffscreenGL {
 public:
  CQtOffscreenGL();
  ~CQtOffscreenGL();
  CQtOffscreenGL(const CQtOffscreenGL&) = delete;
  CQtOffscreenGL& operator=(const CQtOffscreenGL&) = delete;

  // Makes the context current with a width × height colour and depth target bound.
  // False when no OpenGL context can be made here.
  bool Begin(int width, int height);
  // Reads the target (RGBA, rows top down), releases the context and frees it.
  bool End(std::vector<std::uint8_t>& rgba);
  // Releases everything without reading.
  void Discard();
  // Contexts Begin made in this process.
  static int ContextsMade();

 private:
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
};

}  // namespace plat
