// stb's image reader and PNG writer, compiled here only and kept private to this file
// (static), so no other copy in the process can clash with it.
#include "GltfImages.h"

#include <climits>
#include <cstring>

#include "QuorView/ImageLimits.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace quor::gltf {

namespace {

bool StartsWith(const std::vector<std::uint8_t>& b, const char* magic, std::size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

}  // namespace

bool ImageInfo(const unsigned char* bytes, std::size_t size, int& width, int& height,
               int& channels) {
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
  return stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) != 0;
}

bool ImageForGltf(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& out,
                  std::string& mimeType) {
  out.clear();
  if (file.empty() || file.size() > static_cast<std::size_t>(INT_MAX)) return false;
  int w = 0, h = 0, c = 0;
  if (!ImageInfo(file.data(), file.size(), w, h, c) || !quor::image::FitsReadLimit(w, h)) return false;
  // Decoded once in full, so a damaged file is found here and not by a viewer.
  stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &c, 0);
  if (!pixels) return false;
  bool ok = true;
  if (StartsWith(file, "\x89PNG\r\n\x1a\n", 8)) {
    out = file;
    mimeType = "image/png";
  } else if (StartsWith(file, "\xFF\xD8\xFF", 3)) {
    out = file;
    mimeType = "image/jpeg";
  } else {
    // Formats glTF does not carry are converted without loss.
    ok = stbi_write_png_to_func(AppendBytes, &out, w, h, c, pixels, w * c) != 0;
    mimeType = "image/png";
  }
  stbi_image_free(pixels);
  if (!ok) out.clear();
  return ok && !out.empty();
}

}  // namespace quor::gltf
