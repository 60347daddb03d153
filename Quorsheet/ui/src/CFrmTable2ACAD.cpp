#include "Quorsheet/ui/CFrmTable2ACAD.h"

#include <set>
#include <string>

#include "QuorCADStd/CAcOpr.h"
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
  // Esc first: what the user half typed or a waiting prompt must not swallow the command.
  if (acDocManager && acDocManager->curDocument()) CAcOpr::ExecuteCommand(kDrawCommand);
}

void CFrmTable2ACAD::OnCloseFrame() {
  if (QSGlobeInfo() && QSGlobeInfo()->Frame()) QSGlobeInfo()->ReleaseFrame();
}
