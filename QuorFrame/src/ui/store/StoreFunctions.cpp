// The store window as the core opens it by name in a window session.
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/ui/CDlgScriptStore.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

void OpenStore() {
  STDGlobeInfo()->SetResult(CDlgScriptStore::OpenDlgNoModal(nullptr) ? "1" : "0");
}

void RegisterStore() { STDGlobeInfo()->AddFunction(FrameOpeners::kOpenQcStore, &OpenStore, 0); }

struct StartUp {
  StartUp() { STDAddStartUpStep(&RegisterStore); }
} g_startUp;

}  // namespace
