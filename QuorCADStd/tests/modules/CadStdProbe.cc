// A plug-in that drives the library's document, export and blink operations from the
// command line, as the suite's own commands do, so tests reach them through the host.
#include <string>

#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acdbads.h"
#include "cadhost/acedads.h"

namespace {

std::string Ask(const char* prompt) {
  char text[1024] = {0};
  return acedGetString(1, prompt, text, sizeof text) == RTNORM ? text : "";
}

void Export() {
  const std::string path = Ask("\nPicture file: ");
  AcDbExtents window(AcGePoint3d(-1e9, -1e9, 0), AcGePoint3d(1e9, 1e9, 0));
  acutPrintf("\nexport %d", CAcOpr::ExportWMFFile(window, 0, path, "", 0, 1));
}

void Blink() {
  ads_name last;
  if (acdbEntLast(last) != RTNORM) return;
  acutPrintf("\nblink %d", CAcOpr::RadianceEnts(last, 0, 3, "", 0, 60000) > 0 ? 1 : 0);
}

void Close() { acutPrintf("\nclose %d", CAcOpr::CloseDwg(Ask("\nDrawing: "))); }

void Open() { acutPrintf("\nopen %d", CAcOpr::OpenDwg(Ask("\nDrawing: "))); }

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acedRegCmds->addCommand("QR_PROBE", "QR_PROBE_EXPORT", "QR_PROBE_EXPORT", ACRX_CMD_MODAL, Export);
      acedRegCmds->addCommand("QR_PROBE", "QR_PROBE_BLINK", "QR_PROBE_BLINK", ACRX_CMD_MODAL, Blink);
      acedRegCmds->addCommand("QR_PROBE", "QR_PROBE_CLOSE", "QR_PROBE_CLOSE", ACRX_CMD_MODAL, Close);
      acedRegCmds->addCommand("QR_PROBE", "QR_PROBE_OPEN", "QR_PROBE_OPEN", ACRX_CMD_MODAL, Open);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("QR_PROBE");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
