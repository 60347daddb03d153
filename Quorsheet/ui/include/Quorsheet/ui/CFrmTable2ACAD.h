#pragma once
// The frame library's table frame inside the CAD host: one frame per pointer a caller
// keeps, its draw command asks the host to draw, and closing it empties the plug-in's
// frame slot instead of the window registry (this frame is never registered there).
#include "QuorFrame/ui/CFrameTable.h"

class __attribute__((visibility("default"))) CFrmTable2ACAD : public CFrameTable {
 public:
  static constexpr const char* kDrawCommand = "QD_DRAW";

  CFrmTable2ACAD();
  ~CFrmTable2ACAD() override;

  // The frame pointed to is shown again; otherwise a new frame is made, kept in pFrame
  // and shown under pParent. A pointer to a frame that was closed meanwhile counts as
  // none. pFrame is null when no window can be made.
  static void CreateFrame(CFrmTable2ACAD*& pFrame, QWidget* pParent);

  // Closes every frame of this class: their code goes with the window module.
  static void CloseAll();

  void OnDrawimage() override;
  void OnEditimage() override {}
  bool HasImageCommand(int id) const override { return id == ID_IMAGE_DRAW; }
  void OnCloseFrame() override;
};
