#include "ui/start/OpenImageMenuWindow.h"

#include <cstdio>

namespace quorscript {

QWidget* OpenImageMenuWindow(const std::string& path) {
  // The image-menu window comes with the image-menu library, not yet part of this build.
  std::fprintf(stderr, "QuorScript: %s: the image-menu window is not in this build\n",
               path.c_str());
  return nullptr;
}

}  // namespace quorscript
