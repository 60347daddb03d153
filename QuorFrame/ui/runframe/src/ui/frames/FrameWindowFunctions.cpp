// The drawing windows that the core reaches by name: a window session registers them
// when the window library loads; a run without windows has none.
#include <string>

#include "QuorFrame/ui/CFrameImage.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "QuorView/JDatabase.h"

namespace {

// The file opener's drawing window. Parameter 0: the file, 1: the frame's title; the
// object: the drawing read (a JDatabase*). Result 0 "1" when a frame shows it.
constexpr const char* kOpenImageFrame = "QR_OPEN_IMAGE_FRAME";

void OpenImageFrame() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* db = static_cast<JDatabase*>(g->GetObject());
  CFrameImage* frame = nullptr;
  CFrameImage::CreateFrame(frame, nullptr, g->GetParameter(1));
  if (!frame) {
    g->SetResult("0");
    return;
  }
  frame->SetCurView(0);
  if (auto* view = dynamic_cast<CViewDrawBase*>(frame->GetView(0)); view && db)
    view->SetImages(*db, 1);
  g->SetResult("1");
}

void RegisterFrameWindows() { STDGlobeInfo()->AddFunction(kOpenImageFrame, &OpenImageFrame, 0); }

struct FrameWindowFunctionsStartUp {
  FrameWindowFunctionsStartUp() { STDAddStartUpStep(&RegisterFrameWindows); }
} g_frameWindowFunctionsStartUp;

}  // namespace
