#pragma once
// The layout of a packed DIB computed from its 40-byte information header, in 64-bit
// arithmetic so that no width, height or depth read from a file can wrap a size.
#include <cstdint>
#include <cstring>
#include <vector>

class CDibData;

namespace quor::dib {

// A run-length compressed copy (RLE8 or RLE4) of an uncompressed 8- or 4-bit DIB;
// false when the DIB is not one or the compressed form would not be smaller.
bool CompressRle(const CDibData& dib, std::vector<std::uint8_t>& out);

inline std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline int NormaliseBits(std::int64_t bits) {
  if (bits < 2) return 1;
  if (bits == 2) return 2;
  if (bits <= 4) return 4;
  if (bits <= 8) return 8;
  if (bits <= 16) return 16;
  if (bits <= 24) return 24;
  return 32;
}

struct Layout {
  std::int64_t width = 0, height = 0, absHeight = 0;
  std::int64_t rawBits = 0;
  int bits = 0;  // normalised
  std::int64_t bytesPerRow = 0;
  std::int64_t imageSize = 0;
  std::int64_t maskSize = 0;
  std::int64_t maxColours = 0;
  std::int64_t coloursUsed = 0;
  std::int64_t colourTableOffset = 0;
  std::int64_t pixelOffset = 0;
  std::int64_t dibSize = 0;
  std::int64_t largestSize = 0;
  std::uint32_t compression = 0;

  // From a 40-byte header at h.
  explicit Layout(const std::uint8_t* h) {
    width = static_cast<std::int32_t>(Get32(h + 4));
    height = static_cast<std::int32_t>(Get32(h + 8));
    absHeight = height < 0 ? -height : height;
    rawBits = std::int64_t{Get16(h + 12)} * Get16(h + 14);
    bits = NormaliseBits(rawBits);
    compression = Get32(h + 16);
    bytesPerRow = ((rawBits * width + 31) / 32) * 4;
    if (bytesPerRow < 0) bytesPerRow = 0;
    imageSize = bytesPerRow * absHeight;
    if (Get32(h + 20) != 0) imageSize = Get32(h + 20);
    const std::int64_t headerSize = Get32(h);
    maskSize = compression == 3 ? 12 : 0;
    colourTableOffset = headerSize + maskSize;
    if (bits <= 8) {
      maxColours = std::int64_t{1} << bits;
      coloursUsed = Get32(h + 32) ? std::int64_t{Get32(h + 32)} : maxColours;
    }
    pixelOffset = colourTableOffset + coloursUsed * 4;
    dibSize = pixelOffset + imageSize;
    largestSize = headerSize + maskSize + maxColours * 4 + bytesPerRow * absHeight;
  }
};

}  // namespace quor::dib
