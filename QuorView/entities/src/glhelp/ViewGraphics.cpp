#include "QuorView/ViewGraphics.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/Modules.h"

namespace {

std::atomic<ViewGraphics*> g_graphics{nullptr};

}  // namespace

ViewGraphics::~ViewGraphics() = default;

ViewGraphics* ViewGraphics::Loaded() { return g_graphics.load(std::memory_order_acquire); }

void ViewGraphics::Register(ViewGraphics* graphics) {
  g_graphics.store(graphics, std::memory_order_release);
}

ViewGraphics& ViewGraphics::Get() {
  if (ViewGraphics* g = Loaded()) return *g;
  // The loader loads once per process and serialises the callers; the library
  // registers from its static initialisers before dlopen returns.
  std::string why;
  if (!plat::LoadSuiteLibrary("QuorViewGui", reinterpret_cast<const void*>(&ViewGraphics::Get),
                              &why))
    throw std::runtime_error("The graphics library libQuorViewGui.so could not be loaded: " + why);
  if (ViewGraphics* g = Loaded()) return *g;
  throw std::runtime_error("The graphics library libQuorViewGui.so registered no graphics");
}
