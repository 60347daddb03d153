#pragma once
// The one size bound every reader of outside pictures applies (BMP/DIB, the texture and
// material decoders, the image plug-ins), checked on the header before anything is
// decoded: a file of a few bytes may claim a picture of gigabytes.
#include <cstddef>
#include <cstdint>

#include "QuorView/QuorViewExport.h"

namespace quor::image {

inline constexpr int kMaxSide = 65535;
// 134 million pixels: a 48-megapixel photo opens, a header claiming more is refused.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 27;

// True when a picture of width × height may be read.
inline constexpr bool FitsReadLimit(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

// True when bytes are a picture within the bound that decodes whole (the suite's one
// image decoder; nothing else in the process carries its own).
QUORVIEW_EXPORT bool DecodesAsPicture(const std::uint8_t* bytes, std::size_t size);

}  // namespace quor::image
