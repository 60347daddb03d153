#pragma once
// What draws, decodes or encodes pictures lives in libQuorFrameGui.so, beside this library:
// a run without a window maps Qt Gui only once it first needs a picture. A part that needs
// one declares an interface of what it needs done and calls it through Graphics(), which
// loads the gui library on first use; the gui library registers its implementations as it
// loads. A window program links the gui library, so they are registered at start.
#include <atomic>

#include "QuorFrame/QuorFrameExport.h"
#include "platform/Modules.h"

namespace quorframe {

// An address inside this library: the gui library is loaded from its folder.
QUORFRAME_EXPORT const void* FrameLibraryAnchor();

// The implementation registered in slot, the gui library loaded first when none is;
// throws std::runtime_error naming the library, what needed it and the loader's reason
// when it cannot be loaded.
template <class T>
T& Graphics(std::atomic<T*>& slot, const char* what) {
  return plat::SuiteLibraryPart(slot, "QuorFrameGui", FrameLibraryAnchor(), what);
}

}  // namespace quorframe
