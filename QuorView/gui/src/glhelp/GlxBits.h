#pragma once
// The window-system side of OpenGL (GLX), kept in one file: X11's headers define
// macros (Status, Bool, None) that clash with Qt and the suite's own names.
#include <string>

namespace quor::glx {
// True when an OpenGL context is current on this thread.
bool HaveCurrentContext();
// The GLX extension string of the current display ("" without one).
std::string CurrentExtensions();
}  // namespace quor::glx
