// stb's image reader and writers, compiled here only and kept private (static) to this
// file, so no other copy in the process can clash with it.
#include "StbCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

std::uint64_t Le16(const std::uint8_t* p) { return p[0] | (std::uint64_t{p[1]} << 8); }
std::uint64_t Le32(const std::uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
std::uint64_t Be16(const std::uint8_t* p) { return (std::uint64_t{p[0]} << 8) | p[1]; }
std::uint64_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
bool Starts(const std::uint8_t* b, std::size_t size, const char* magic) {
  const std::size_t n = std::strlen(magic);
  return size >= n && std::memcmp(b, magic, n) == 0;
}

// Run-length codes with no tighter rule of their own paint at most this many pixels a
// byte past the first million, as the DIB reader holds them.
constexpr std::uint64_t kFreePixels = std::uint64_t{1} << 20;
constexpr std::uint64_t kPixelsPerByte = 1024;

// Whether the file's bytes can hold the pixels its header claims. The decoder reads
// zeros past the end of its input, so a header of a few bytes claiming a picture of a
// gigabyte would otherwise be decoded in full. Raw pixels need their bytes; run-length
// pixels the bytes of the shortest codes that paint them. Compressed formats (PNG,
// JPEG, GIF) are bounded by the picture limit alone.
bool HoldsItsPixels(const std::uint8_t* b, std::size_t size, std::uint64_t w, std::uint64_t h) {
  const std::uint64_t pixels = w * h;
  if (Starts(b, size, "\x89PNG") || Starts(b, size, "\xFF\xD8") || Starts(b, size, "GIF8"))
    return true;
  if (Starts(b, size, "BM")) {
    // The decoder reads no run-length bitmap: rows of bits per pixel, padded to four
    // bytes, from the pixel offset on (the last row's padding may be missing).
    if (size < 30) return false;
    const bool core = Le32(b + 14) == 12;
    const std::uint64_t bits = Le16(b + (core ? 24 : 28));
    const std::uint64_t offset = Le32(b + 10);
    const std::uint64_t row = (w * bits + 7) / 8, padded = (w * bits + 31) / 32 * 4;
    const std::uint64_t need = padded * (h - 1) + row;
    return offset < size && size - offset >= need;
  }
  if (Starts(b, size, "8BPS")) {
    // Sections of stated lengths, then the compression word and the channel planes.
    if (size < 26) return false;
    const std::uint64_t channels = std::min<std::uint64_t>(Be16(b + 12), 4);
    const std::uint64_t depth = Be16(b + 22) / 8;
    std::uint64_t at = 26;
    for (int section = 0; section < 3; ++section) {
      if (at + 4 > size) return false;
      at += 4 + Be32(b + at);
    }
    if (at + 2 > size) return false;
    const std::uint64_t left = size - at - 2;
    if (Be16(b + at) == 0) return left >= pixels * channels * (depth ? depth : 1);
    // A count per row and plane, then at least two bytes for each 128 of a row.
    return left >= h * channels * (2 + 2 * ((w + 127) / 128));
  }
  if (Starts(b, size, "P5") || Starts(b, size, "P6")) {
    // The header takes bytes too; its maximum value decides one or two bytes a sample.
    const std::uint64_t samples = pixels * (b[1] == '6' ? 3 : 1);
    return size >= samples;
  }
  if (Starts(b, size, "#?RADIANCE") || Starts(b, size, "#?RGBE")) {
    // Scan lines of 8 to 32767 pixels are run-length coded: a four-byte head, then per
    // component runs of at most 127 in two bytes. Other widths are flat, four bytes a pixel.
    if (w < 8 || w >= 32768) return size >= pixels * 4;
    return size >= h * (4 + 4 * 2 * ((w + 126) / 127));
  }
  if (size >= 4 && Be32(b) == 0x5380F634) {
    // Mixed runs paint up to 65535 pixels each: the general bound.
    return pixels <= kFreePixels || pixels / kPixelsPerByte <= size;
  }
  // What the decoder takes for a TGA (it has no signature): 18 header bytes, the
  // identifier and the colour map, then pixels raw or in packets of up to 128.
  if (size < 18) return false;
  const bool runs = b[2] & 8;
  std::uint64_t at = 18 + b[0];
  if (b[1] == 1) at += Le16(b + 5) * ((b[7] + 7) / 8);
  const std::uint64_t bytesPerPixel = (b[16] + 7) / 8;  // a colour map index as well
  if (at > size) return false;
  const std::uint64_t left = size - at;
  const std::uint64_t per = bytesPerPixel ? bytesPerPixel : 1;
  if (!runs) return left >= pixels * per;
  return left >= (pixels + 127) / 128 * (1 + per);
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
  if (!HoldsItsPixels(bytes, size, static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)))
    return false;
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
