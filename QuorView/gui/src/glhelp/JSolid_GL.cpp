// OpenGL state calls of the solid's render; compiled into the list being built when
// one is open, as the material calls are.
#include <GL/gl.h>

#include <QOpenGLContext>

#include "glhelp/GlxBits.h"
#include "glhelp/GraphicsParts.h"

namespace quorgl {

bool HaveContext() {
  return QOpenGLContext::currentContext() != nullptr || quor::glx::HaveCurrentContext();
}

void BindTexture(int name) {
  if (!HaveContext()) return;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
  // Texture coordinates beyond 0..1 tile the image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void UnbindTexture() {
  if (HaveContext()) glBindTexture(GL_TEXTURE_2D, 0);
}

void FillBothFaces() {
  if (HaveContext()) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace quorgl
