// Pictures for glTF through the suite's one image codec.
#include "GltfImages.h"

#include <cstring>

#include "image/StbCodec.h"
#include "QuorView/ImageLimits.h"

namespace quor::gltf {

namespace {

bool StartsWith(const std::vector<std::uint8_t>& b, const char* magic, std::size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

}  // namespace

bool ImageInfo(const unsigned char* bytes, std::size_t size, int& width, int& height,
               int& channels) {
  return quor::image::Info(bytes, size, width, height, channels);
}

bool ImageForGltf(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& out,
                  std::string& mimeType) {
  out.clear();
  // Decoded once in full (within the picture bound), so a damaged file is found here
  // and not by a viewer.
  quor::image::Pixels px;
  if (!quor::image::Decode(file.data(), file.size(), 0, px)) return false;
  bool ok = true;
  if (StartsWith(file, "\x89PNG\r\n\x1a\n", 8)) {
    out = file;
    mimeType = "image/png";
  } else if (StartsWith(file, "\xFF\xD8\xFF", 3)) {
    out = file;
    mimeType = "image/jpeg";
  } else {
    // Formats glTF does not carry are converted without loss.
    ok = quor::image::Encode(px, quor::image::Format::Png, 0, out);
    mimeType = "image/png";
  }
  if (!ok) out.clear();
  return ok && !out.empty();
}

}  // namespace quor::gltf
