#pragma once
// Thumbnails of the drawing library. A drawing's picture comes from the preview it
// carries (the preview section of a binary drawing, the thumbnail section of a text
// drawing) or from a picture of the same name beside it (".png", ".jpg", ".bmp", in lower or
// upper case). The
// thumbnails are kept in a cache folder of their own, checked against the drawing's
// size and time; a drawing file is only ever read.
#include <cstdint>
#include <string>

#include "QuorFrame/CDwgDib.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CDwgThumbnail {
 public:
  static constexpr int kWidth = 170;
  static constexpr int kHeight = 101;
  // Drawings larger than this are not searched for a text thumbnail section.
  static constexpr uint64_t kMaxTextScan = 64u << 20;

  // The picture the drawing carries or the picture beside it, at its own size. False,
  // with the reason, when there is none or it is damaged.
  static bool ReadPicture(const std::string& file, DwgPicture& out, std::string* err = nullptr);
  // The preview a binary drawing carries in its data.
  static bool ReadBinaryPreview(const std::string& data, DwgPicture& out, std::string* err);
  // The thumbnail section of a text drawing.
  static bool ReadTextPreview(const std::string& data, DwgPicture& out, std::string* err);
  // Decodes a PNG, JPEG or BMP file's bytes.
  static bool DecodeImage(const std::string& bytes, DwgPicture& out);
  // The picture scaled into kWidth × kHeight, centred on black, its proportions kept.
  static DwgPicture Fit(const DwgPicture& pic, int width = kWidth, int height = kHeight);
};

class QUORFRAME_EXPORT CDwgThumbCache {
 public:
  // The cache under the per-user data folder.
  static std::string DefaultDir();
  explicit CDwgThumbCache(std::string dir = DefaultDir());

  // The drawing's thumbnail (kWidth × kHeight): from the cache when it still matches the
  // drawing, else read and stored. False when the drawing has no picture; that answer is
  // cached too. fromCache tells which way it came.
  bool Get(const std::string& file, DwgPicture& out, bool* fromCache = nullptr);
  // The cache file of a drawing.
  std::string EntryPath(const std::string& file) const;
  const std::string& Dir() const { return m_sDir; }

 private:
  std::string Stamp(const std::string& file, const std::string& canon) const;
  std::string m_sDir;
};
