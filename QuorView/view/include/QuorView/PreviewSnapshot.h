#pragma once
// The 3-D preview control's off-screen picture of a preview item, as the cores reach it:
// by name, registered by the view library's window session. A run without a window has
// none, and callers then draw their pictures in plan.
#include "QuorView/QuorViewExport.h"

class ImageSetup;

class QUORVIEW_EXPORT PreviewSnapshot {
 public:
  // Object: the ImageSetup; parameters 0 and 1: width and height in pixels. Result 0:
  // "1" when the picture was made.
  static constexpr const char* kFunction = "QR_3DCTRL_SAVE_BITMAP";

  // True when a window session registered the renderer.
  static bool Available();
  // Renders the item at width × height with its colour and background flags: its image
  // bytes get a BMP file's bytes and its image rectangle the size. 1 on success, 0 when
  // there is no renderer or nothing could be drawn.
  static int Render(ImageSetup& item, int width, int height);
};
