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

struct StoreFunctionsStartUp {
  StoreFunctionsStartUp() { STDAddStartUpStep(&RegisterStore); }
} g_storeFunctionsStartUp;

}  // namespace
