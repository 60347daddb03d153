// The picture script functions: run by the gui library, loaded the first time a run
// calls one of them.
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/FrameGraphics.h"
#include "qctiles/PictureFunctions.h"

namespace {
std::atomic<PictureFunctions*> g_impl{nullptr};
}

PictureFunctions::~PictureFunctions() = default;

PictureFunctions& PictureFunctions::Get() {
  return quorframe::Graphics(g_impl, "the picture script functions");
}

void PictureFunctions::Register(PictureFunctions* impl) { g_impl.store(impl, std::memory_order_release); }

void CRunJImage::SaveBitmap() { PictureFunctions::Get().SaveBitmap(); }
void CRunJImage::SaveBitmap3D() { PictureFunctions::Get().SaveBitmap3D(); }
void CRunJImage::MergeBitmap() { PictureFunctions::Get().MergeBitmap(); }
void CRunJImage::OverlayBitmap() { PictureFunctions::Get().OverlayBitmap(); }
void CRunJImage::SpliteBitmap() { PictureFunctions::Get().SpliteBitmap(); }
