#include "dwglib/DwgGraphics.h"

#include "QuorFrame/FrameGraphics.h"

namespace {
std::atomic<DwgGraphics*> g_impl{nullptr};
}

DwgGraphics::~DwgGraphics() = default;

DwgGraphics& DwgGraphics::Get() { return quorframe::Graphics(g_impl, "the drawing thumbnails"); }

void DwgGraphics::Register(DwgGraphics* impl) { g_impl.store(impl, std::memory_order_release); }
