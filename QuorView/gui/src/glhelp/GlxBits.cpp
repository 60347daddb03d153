/*
 * Asks GLX about the calling thread's current context and display; without a display the extension
 * string is empty.
 */
#include "GlxBits.h"

#include <GL/glx.h>

namespace quor::glx {

bool HaveCurrentContext() { return glXGetCurrentContext() != nullptr; }

std::string CurrentExtensions() {
  Display* display = glXGetCurrentDisplay();
  const char* s = display ? glXQueryExtensionsString(display, DefaultScreen(display)) : nullptr;
  return s ? std::string(s) : std::string();
}

}  // namespace quor::glx
