// The image-menu window as the core opens it by name in a window session.
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

// Parameter 0: the menu file. An open window of the same file comes to the front.
void OpenImgMenu() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, g->GetParameter(0), 0);
  g->SetResult(dlg ? "1" : "0");
}

void RegisterImgMenu() { STDGlobeInfo()->AddFunction(FrameOpeners::kOpenMniMenu, &OpenImgMenu, 0); }

struct ImgMenuFunctionsStartUp {
  ImgMenuFunctionsStartUp() { STDAddStartUpStep(&RegisterImgMenu); }
} g_imgMenuFunctionsStartUp;

}  // namespace
