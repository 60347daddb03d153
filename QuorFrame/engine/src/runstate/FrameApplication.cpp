#include "runstate/FrameApplication.h"


#include <atomic>

#include "QuorFrame/FrameGraphics.h"
#include "platform/Modules.h"

namespace {

std::atomic<FrameApplication*> g_application{nullptr};

}  // namespace

FrameApplication::~FrameApplication() = default;

FrameApplication* FrameApplication::Get() {
  if (FrameApplication* impl = g_application.load(std::memory_order_acquire)) return impl;
  if (!plat::QtApplicationExists()) return nullptr;
  return &quorframe::Graphics(g_application, "the Qt application's events");
}

void FrameApplication::Register(FrameApplication* impl) { g_application.store(impl, std::memory_order_release); }
