#pragma once
// What the picture script functions need from the gui library (see QuorFrame/FrameGraphics.h):
// they draw, decode and encode pictures throughout, so their bodies live there whole.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class JImageArray;
class JRect;

class QUORFRAME_EXPORT PictureFunctions {
 public:
  virtual ~PictureFunctions();
  virtual void SaveBitmap() = 0;
  virtual void SaveBitmap3D() = 0;
  virtual void MergeBitmap() = 0;
  virtual void OverlayBitmap() = 0;
  virtual void SpliteBitmap() = 0;
  // The entity list as an enhanced metafile at path (empty: the clipboard); false when
  // nothing could be written.
  virtual bool SaveWmf(const std::string& path, JImageArray& list, const JRect& target) = 0;

  // The gui library's implementation, loaded on first use (throws when it cannot be).
  static PictureFunctions& Get();
  static void Register(PictureFunctions* impl);
};
