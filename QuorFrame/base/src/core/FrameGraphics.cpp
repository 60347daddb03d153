#include "QuorFrame/FrameGraphics.h"

#include <stdexcept>
#include <string>

#include "platform/Modules.h"

namespace quorframe {

void LoadFrameGraphics(const char* what) {
  std::string why;
  if (!plat::LoadSuiteLibrary("QuorFrameGui", reinterpret_cast<const void*>(&LoadFrameGraphics), &why))
    throw std::runtime_error(std::string("libQuorFrameGui.so, needed for ") + what +
                             ", cannot be loaded: " + why);
}

void NoFrameGraphics(const char* what) {
  throw std::runtime_error(std::string("libQuorFrameGui.so was loaded but registered nothing for ") + what);
}

}  // namespace quorframe
