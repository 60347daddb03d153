#pragma once
// What the drawing thumbnails need from the gui library (see QuorFrame/FrameGraphics.h):
// decoding, scaling, and the cache entries, which are PNG files carrying their stamp.
#include <string>

#include "QuorFrame/CDwgDib.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT DwgGraphics {
 public:
  virtual ~DwgGraphics();
  virtual bool DecodeImage(const std::string& bytes, DwgPicture& out) = 0;
  virtual DwgPicture Fit(const DwgPicture& pic, int width, int height) = 0;
  // The cache entry at path when it carries stamp: its picture, or none set when the
  // entry records a drawing without one. False when absent, unreadable or stale.
  virtual bool ReadEntry(const std::string& path, const std::string& stamp, DwgPicture& out,
                         bool& none) = 0;
  // The bytes of an entry for pic (null: the drawing has none) under stamp.
  virtual bool EncodeEntry(const DwgPicture* pic, const std::string& stamp, std::string& bytes) = 0;

  // The gui library's implementation, loaded on first use (throws when it cannot be).
  static DwgGraphics& Get();
  static void Register(DwgGraphics* impl);
};
