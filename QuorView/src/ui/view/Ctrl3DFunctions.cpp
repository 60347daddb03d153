// The 3-D preview control's off-screen pictures, registered by name for the cores (the
// image menu's button pictures), and the off-screen OpenGL target of the cores' 3-D
// snapshots (the run's shaded bitmaps): they exist only where this library is loaded.
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JRect.h"
#include "QuorView/PreviewSnapshot.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "QuorView/ui/SharedOffscreenGL.h"

namespace {

void SavePreviewBitmap() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* item = static_cast<ImageSetup*>(g->GetObject());
  const int w = std::atoi(g->GetParameter(0).c_str());
  const int h = std::atoi(g->GetParameter(1).c_str());
  // The off-screen context needs the application object of a window session.
  if (!item || w <= 0 || h <= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    g->SetResult("0");
    return;
  }
  JRect rect(0, 0, w, h);
  g->SetResult(CQuor3DCtrl::SaveBitmap(*item, std::string(), rect, nullptr) ? "1" : "0");
}

// Only a window session's application can make an off-screen context.
std::unique_ptr<JOffscreenGL> MakeOffscreen() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  return std::make_unique<CSharedOffscreenGL>();
}

void RegisterCtrl3DFunctions() {
  STDGlobeInfo()->AddFunction(PreviewSnapshot::kFunction, &SavePreviewBitmap, 0);
  JGLRenderer::SetOffscreenFactory(&MakeOffscreen);
}

struct StartUp {
  StartUp() { STDAddStartUpStep(&RegisterCtrl3DFunctions); }
} g_startUp;

}  // namespace
