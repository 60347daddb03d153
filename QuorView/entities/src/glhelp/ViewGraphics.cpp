/*
 * Holds one process-wide graphics implementation: Register publishes it, Loaded returns it or
 * null, and Get obtains it through plat::SuiteLibraryPart.
 */
#include "QuorView/ViewGraphics.h"

#include <atomic>

#include "platform/Modules.h"

namespace {

std::atomic<ViewGraphics*> g_graphics{nullptr};

}  // namespace

ViewGraphics::~ViewGraphics() = default;

ViewGraphics* ViewGraphics::Loaded() { return g_graphics.load(std::memory_order_acquire); }

void ViewGraphics::Register(ViewGraphics* graphics) {
  // Pairs with the acquire load, so a thread seeing the pointer also sees the object's
  // construction.
  g_graphics.store(graphics, std::memory_order_release);
}

ViewGraphics& ViewGraphics::Get() {
  return plat::SuiteLibraryPart(g_graphics, "QuorViewGui", reinterpret_cast<const void*>(&ViewGraphics::Get),
                                "the view's pictures and OpenGL");
}
