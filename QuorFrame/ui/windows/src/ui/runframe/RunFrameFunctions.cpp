// The run frame as the core opens it by name in a window session.
#include <QWidget>

#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CFrameParamWnd.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

// Object: a FrameParamOpenRequest (optional); parameter 0 the script file.
void OpenRunFrame() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* req = static_cast<FrameParamOpenRequest*>(g->GetObject());
  const std::string file = req ? req->sFile : g->GetParameter(0);
  CFrameParamWnd* frame = nullptr;
  // A script handed over in memory (its action chosen by the caller) is bound as it is;
  // otherwise the frame reads the file.
  CFrameParamWnd::CreateFrame(frame, nullptr, req && req->pScript ? std::string() : file);
  if (!frame) {
    g->SetResult("0");
    return;
  }
  if (req && req->pScript) {
    JScript copy = *req->pScript;
    frame->LoadFile(copy, file);
    frame->SetTitle(file);
  }
  if (req) req->bOpened = 1;
  // Opened for this script: when its own window stands in, the frame goes with it.
  QWidget* front = frame;
  if (QWidget* own = frame->StandInWindow()) {
    frame->SetClosesWithStandIn(true);
    front = own;
  }
  front->raise();
  front->activateWindow();
  g->SetResult("1");
}

void RegisterRunFrame() { STDGlobeInfo()->AddFunction(FrameOpeners::kOpenParam, &OpenRunFrame, 0); }

struct RunFrameFunctionsStartUp {
  RunFrameFunctionsStartUp() { STDAddStartUpStep(&RegisterRunFrame); }
} g_runFrameFunctionsStartUp;

}  // namespace
