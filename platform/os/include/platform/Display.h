#pragma once
// Whether a program can open windows here, decided before the window system is touched
// (Qt aborts the process when its platform cannot start).
#include <string>

#include "platform/PlatformExport.h"

namespace plat {

// True when a window system a person sees can be reached; otherwise why not. The
// offscreen and minimal platforms draw nowhere a person sees (and OpenGL views need a
// real display); other platforms that need no window system are the toolkit's to judge.
PLATFORM_EXPORT bool DisplayAvailable(std::string& why);

}  // namespace plat
