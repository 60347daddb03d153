// stb's image reader and writers, compiled here only and kept private (static) to this
// file, so no other copy in the process can clash with it.
#include "StbCodec.h"

#include <climits>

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

namespace quor::image {

namespace {
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

bool Info(const std::uint8_t* bytes, std::size_t size, int& width, int& height, int& channels) {
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
  return stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) != 0;
}

bool DecodesAsPicture(const std::uint8_t* bytes, std::size_t size) {
  Pixels px;
  return Decode(bytes, size, 0, px);
}

bool Decode(const std::uint8_t* bytes, std::size_t size, int wantChannels, Pixels& out) {
  out = Pixels();
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) return false;
  // Dimensions from outside: refuse what could not be held before decoding it.
  if (!FitsReadLimit(w, h)) return false;
  stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, wantChannels);
  if (!data) return false;
  out.width = w, out.height = h;
  out.channels = wantChannels ? wantChannels : n;
  out.data.assign(data, data + static_cast<std::size_t>(w) * h * out.channels);
  stbi_image_free(data);
  return true;
}

bool Encode(const Pixels& px, Format format, int quality, std::vector<std::uint8_t>& out) {
  out.clear();
  if (px.width < 1 || px.height < 1 || px.channels < 1 || px.channels > 4) return false;
  int ok = 0;
  switch (format) {
    case Format::Jpeg:
      ok = stbi_write_jpg_to_func(Append, &out, px.width, px.height, px.channels, px.data.data(),
                                  quality);
      break;
    case Format::Png:
      ok = stbi_write_png_to_func(Append, &out, px.width, px.height, px.channels, px.data.data(),
                                  px.width * px.channels);
      break;
    case Format::Bmp:
      ok = stbi_write_bmp_to_func(Append, &out, px.width, px.height, px.channels, px.data.data());
      break;
  }
  return ok != 0 && !out.empty();
}

}  // namespace quor::image
