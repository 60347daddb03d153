#include "variable/VariableGraphics.h"

#include "QuorFrame/FrameGraphics.h"

namespace {
std::atomic<VariableGraphics*> g_impl{nullptr};
}

VariableGraphics::~VariableGraphics() = default;

VariableGraphics& VariableGraphics::Get() {
  return quorframe::Graphics(g_impl, "decoding a variable's picture");
}

void VariableGraphics::Register(VariableGraphics* impl) { g_impl.store(impl, std::memory_order_release); }
