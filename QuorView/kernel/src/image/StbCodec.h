#pragma once
// Decoding and encoding of image files in memory (stb), with the dimensions of outside
// files capped before anything is decoded. Exported for the graphics library, which
// decodes into pictures.
#include <cstdint>
#include <vector>

#include "QuorView/ImageLimits.h"
#include "QuorView/QuorViewExport.h"

namespace quor::image {

struct Pixels {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> data;  // rows top down, channels interleaved
};

// The header's dimensions and channel count, without decoding.
QUORVIEW_EXPORT bool Info(const std::uint8_t* bytes, std::size_t size, int& width, int& height, int& channels);

// wantChannels 0 keeps the file's own channel count.
QUORVIEW_EXPORT bool Decode(const std::uint8_t* bytes, std::size_t size, int wantChannels, Pixels& out);

enum class Format { Jpeg, Png, Bmp };
QUORVIEW_EXPORT bool Encode(const Pixels& px, Format format, int quality, std::vector<std::uint8_t>& out);

}  // namespace quor::image
