#pragma once
// The off-screen OpenGL target of the session's pictures. Making a context costs far
// more than drawing a small picture (an image menu draws hundreds when it first opens),
// so the pictures of the GUI thread share one context, made at the first and kept until
// the application goes; each picture gets a frame buffer of its own size. A picture
// begun while the shared context is taken, or off the GUI thread, gets a context of its
// own as before.
#include <cstdint>
#include <vector>

#include "QuorView/JGLRenderer.h"
#include "QuorView/ui/QuorViewUiExport.h"
#include "platform/QtOffscreenGL.h"

class QUORVIEWUI_EXPORT CSharedOffscreenGL : public JOffscreenGL {
 public:
  CSharedOffscreenGL() = default;
  ~CSharedOffscreenGL() override;
  CSharedOffscreenGL(const CSharedOffscreenGL&) = delete;
  CSharedOffscreenGL& operator=(const CSharedOffscreenGL&) = delete;

  bool Begin(int width, int height) override;
  bool End(std::vector<std::uint8_t>& rgba) override;

  // Off-screen contexts made in this process, the shared one and every private one.
  static int ContextsMade();

 private:
  bool shared_ = false;  // this picture holds the shared context
  bool own_ = false;     // this picture has a context of its own
  plat::CQtOffscreenGL private_;
};
