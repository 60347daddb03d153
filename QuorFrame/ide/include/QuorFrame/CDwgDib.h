#pragma once
// Pictures of the drawing library: packed device-independent bitmaps (a header, its
// colour table and the pixel rows) turned into 32-bit pictures, with every size taken
// from the header checked against the bytes given first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

// A picture of 0xAARRGGBB pixels, top row first.
struct QUORFRAME_EXPORT DwgPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
  bool IsNull() const { return width <= 0 || height <= 0; }
  uint32_t Pixel(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

class QUORFRAME_EXPORT CDwgDib {
 public:
  // Larger pictures are refused: no thumbnail needs them, and a forged header asks for more.
  static constexpr int kMaxSide = 16384;

  // Any uncompressed bitmap of 1, 4, 8, 24 or 32 bits a pixel; indexes use the colour
  // table (of biClrUsed entries when given). False, with the reason, on a header that
  // does not fit the data.
  static bool DibToPicture(const uint8_t* data, size_t size, DwgPicture& out,
                           std::string* err = nullptr);
  // The thumbnail form of an 8-bit indexed bitmap: index 0 black, index 255 white,
  // every other index its table colour; fully opaque.
  static bool IndexedToPicture(const uint8_t* data, size_t size, DwgPicture& out,
                               std::string* err = nullptr);
  // Bytes in one stored row: rows are padded to 4 bytes.
  static size_t RowStride(int width, int bitCount);

 private:
  static bool Convert(const uint8_t* data, size_t size, DwgPicture& out, std::string* err,
                      bool thumbnailColours);
};
