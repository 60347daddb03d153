/*
 * Supplies the address that Graphics() passes to the loader.
 */
#include "QuorFrame/FrameGraphics.h"

namespace quorframe {

// Defined here, not inline in the header, so the address is this library's.
const void* FrameLibraryAnchor() { return reinterpret_cast<const void*>(&FrameLibraryAnchor); }

}  // namespace quorframe
