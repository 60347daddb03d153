// The host's block and preview module: plug-ins load it by name (acrxLoadModule with
// "AcBlock.arx" or "AcBlock.crx") and look its functions up by their plain names.
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/DrawingPreview.h"

// Makes the drawing's preview picture and keeps it in the drawing, which writes it into
// its file's thumbnail section. The view argument is reserved (null: the drawing's
// extents). eInvalidInput for a null database.
extern "C" __attribute__((visibility("default"))) Acad::ErrorStatus acdbMakeDrawingPreview(AcDbDatabase* db,
                                                                                         const void* view) {
  (void)view;
  if (!db) return Acad::eInvalidInput;
  std::string dib = cadhost::DrawPreviewDib(db);
  if (dib.empty()) return Acad::eInvalidInput;
  db->setThumbnailDib(std::move(dib));
  return Acad::eOk;
}

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    // A service module: it may be unloaded, and it serves every drawing.
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
  }
  return AcRx::kRetOK;
}
