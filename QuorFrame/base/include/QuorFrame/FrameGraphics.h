#pragma once
// What draws, decodes or encodes pictures lives in libQuorFrameGui.so, beside this library:
// a run without a window maps Qt Gui only once it first needs a picture. A part that needs
// one declares an interface of what it needs done and calls it through Graphics(), which
// loads the gui library on first use; the gui library registers its implementations as it
// loads. A window program links the gui library, so they are registered at start.
#include <atomic>

#include "QuorFrame/QuorFrameExport.h"

namespace quorframe {

// Loads libQuorFrameGui.so once per process; throws std::runtime_error naming the library,
// what needed it and the loader's reason when it cannot be loaded.
QUORFRAME_EXPORT void LoadFrameGraphics(const char* what);
// Throws: the gui library loaded without registering what was asked for.
[[noreturn]] QUORFRAME_EXPORT void NoFrameGraphics(const char* what);

// The implementation registered in slot, the gui library loaded first when none is.
template <class T>
T& Graphics(std::atomic<T*>& slot, const char* what) {
  T* impl = slot.load(std::memory_order_acquire);
  if (!impl) {
    LoadFrameGraphics(what);
    impl = slot.load(std::memory_order_acquire);
    if (!impl) NoFrameGraphics(what);
  }
  return *impl;
}

}  // namespace quorframe
