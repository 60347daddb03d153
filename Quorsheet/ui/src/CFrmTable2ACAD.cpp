#include "Quorsheet/ui/CFrmTable2ACAD.h"

#include <set>
#include <string>

#include "Quorsheet/CQSGlobeInfo.h"
#include "cadhost/AcApDocManager.h"

namespace {
// The frames alive now: a caller's pointer is trusted only while it is one of them.
std::set<const CFrmTable2ACAD*>& LiveFrames() {
  static std::set<const CFrmTable2ACAD*> frames;
  return frames;
}
}  // namespace

CFrmTable2ACAD::CFrmTable2ACAD() { LiveFrames().insert(this); }

CFrmTable2ACAD::~CFrmTable2ACAD() { LiveFrames().erase(this); }

void CFrmTable2ACAD::CreateFrame(CFrmTable2ACAD*& pFrame, QWidget* pParent) {
  if (pFrame && LiveFrames().count(pFrame) && pFrame->HasWindow()) {
    pFrame->showNormal();
    pFrame->raise();
    pFrame->activateWindow();
    return;
  }
  auto* frame = new CFrmTable2ACAD;
  CFrameTable* base = frame;
  if (!LoadInitFrame(base, pParent)) {
    delete frame;
    pFrame = nullptr;
    return;
  }
  pFrame = frame;
}

void CFrmTable2ACAD::CloseAll() {
  const std::set<const CFrmTable2ACAD*> frames = LiveFrames();
  for (const CFrmTable2ACAD* f : frames)
    if (LiveFrames().count(f)) const_cast<CFrmTable2ACAD*>(f)->close();
}

void CFrmTable2ACAD::OnDrawimage() {
  // The draw command belongs to another plug-in; a name of our own, typed as is.
  if (acDocManager && acDocManager->curDocument())
    acDocManager->sendStringToExecute(acDocManager->curDocument(),
                                      (std::string(kDrawCommand) + "\n").c_str());
}

void CFrmTable2ACAD::OnCloseFrame() {
  if (QSGlobeInfo() && QSGlobeInfo()->Frame()) QSGlobeInfo()->ReleaseFrame();
}
