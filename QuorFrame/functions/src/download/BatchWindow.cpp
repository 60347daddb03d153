/*
 * Looks up the batch progress window afresh on each call and, when asked, has it created through a
 * hook called by name, so this code needs no link to the window library.
 */
#include "download/BatchWindow.h"

#include "QuorStd/CSTDGlobeInfo.h"
#include "runstate/FrameApplication.h"

namespace qcdownload {

namespace {

// The window library registers this to create the batch progress window.
const char* const kProgressHook = "QR_BUILD_PROGRESS_DLG";

bool OnUiThread() {
  // Without an application object, every thread passes as the window thread.
  FrameApplication* app = FrameApplication::Get();
  return !app || app->OnItsThread();
}

}  // namespace

CBatchProgressWnd* BatchWindow() { return OnUiThread() ? FindBatchProgressWnd() : nullptr; }

CBatchProgressWnd* BatchWindow(bool create) {
  if (!OnUiThread()) return nullptr;
  CBatchProgressWnd* w = FindBatchProgressWnd();
  if (!w && create && STDGlobeInfo()->HasFunction(kProgressHook)) {
    STDGlobeInfo()->RunFunction(kProgressHook, "1");
    w = FindBatchProgressWnd();
  }
  return w;
}

}  // namespace qcdownload
