/*
 * Turns an uncompressed device-independent bitmap held in memory into a picture of opaque ARGB
 * pixels, top row first. Both entry points run through Convert and differ in a flag that demands
 * 8-bit data and fixes two of its colours. Convert checks the header, the colour table and the
 * pixel data against the buffer size, in that order, and the pixel loops rely on it: they do no
 * bounds checks on the source.
 */
#include "QuorFrame/CDwgDib.h"

#include <cstring>

#include "dwglib/DwgFail.h"

namespace {

// Put together byte by byte, so neither the alignment of the data nor the byte order of the
// machine matters.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes.
size_t CDwgDib::RowStride(int width, int bitCount) {
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

bool CDwgDib::DibToPicture(const uint8_t* data, size_t size, DwgPicture& out, std::string* err) {
  return Convert(data, size, out, err, false);
}

bool CDwgDib::IndexedToPicture(const uint8_t* data, size_t size, DwgPicture& out,
                               std::string* err) {
  return Convert(data, size, out, err, true);
}

bool CDwgDib::Convert(const uint8_t* data, size_t size, DwgPicture& out, std::string* err,
                      bool thumbnailColours) {
  // Cleared before the first check, and filled after the last one, so a failure leaves an empty
  // picture.
  out = DwgPicture();
  if (!data || size < 40) return dwglib::Fail(err, "bitmap header truncated");
  const uint32_t headerSize = U32(data);
  if (headerSize < 40 || headerSize > size) return dwglib::Fail(err, "bitmap header size out of range");
  const int32_t width = static_cast<int32_t>(U32(data + 4));
  const int32_t rawHeight = static_cast<int32_t>(U32(data + 8));
  const uint16_t planes = U16(data + 12);
  const uint16_t bits = U16(data + 14);
  const uint32_t compression = U32(data + 16);
  const uint32_t clrUsed = U32(data + 32);
  if (planes != 1) return dwglib::Fail(err, "bitmap plane count not 1");
  // INT32_MIN must be refused before the sign is turned, since its negation overflows.
  if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight == INT32_MIN ||
      (rawHeight < 0 ? -rawHeight : rawHeight) > kMaxSide)
    return dwglib::Fail(err, "bitmap size out of range");
  if (compression != 0) return dwglib::Fail(err, "compressed bitmaps are not supported");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return dwglib::Fail(err, "bitmap depth not supported");
  if (thumbnailColours && bits != 8) return dwglib::Fail(err, "bitmap is not 8-bit indexed");
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;

  size_t tableEntries = 0;
  if (bits <= 8) {
    const size_t maxEntries = size_t(1) << bits;
    if (clrUsed > maxEntries) return dwglib::Fail(err, "colour table larger than the depth allows");
    // A count of 0 stands for a full table: 16 entries at 4 bits, 256 at 8.
    tableEntries = clrUsed ? clrUsed : maxEntries;
  } else if (clrUsed > 256) {
    return dwglib::Fail(err, "colour table too large");
  } else {
    tableEntries = clrUsed;  // an optional table that direct colours skip
  }
  const size_t tableOffset = headerSize;
  // The header was checked to fit, so the subtraction cannot wrap. Passing this test also keeps
  // pixelOffset within size for the pixel check.
  if (tableEntries * 4 > size - tableOffset) return dwglib::Fail(err, "colour table truncated");
  const size_t pixelOffset = tableOffset + tableEntries * 4;
  const size_t stride = RowStride(width, bits);
  if (stride * static_cast<size_t>(height) > size - pixelOffset)
    return dwglib::Fail(err, "bitmap pixels truncated");

  const uint8_t* table = data + tableOffset;
  auto tableColour = [&](unsigned index) -> uint32_t {
    // For thumbnails index 0 is black and 255 is white, whatever the table holds.
    if (thumbnailColours) {
      if (index == 0) return 0xFF000000u;
      if (index == 255) return 0xFFFFFFFFu;
    }
    // An index past the table has no colour: black.
    if (index >= tableEntries) return 0xFF000000u;
    const uint8_t* q = table + index * 4;  // blue, green, red, reserved
    return 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
  };

  out.width = width;
  out.height = height;
  out.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // A positive height means the last row is stored first: with 3 rows, y = 0 reads stored row 2.
    const int srcRow = bottomUp ? height - 1 - y : y;
    const uint8_t* row = data + pixelOffset + stride * static_cast<size_t>(srcRow);
    uint32_t* dst = out.argb.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        case 1: dst[x] = tableColour((row[x >> 3] >> (7 - (x & 7))) & 1); break;
        // Two pixels share a byte, the even x in its upper half.
        case 4: dst[x] = tableColour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
        case 8: dst[x] = tableColour(row[x]); break;
        case 24: {
          const uint8_t* q = row + x * 3;
          dst[x] = 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
          break;
        }
        // The fourth byte of a 32-bit pixel is ignored, so the result is opaque here too.
        default: {
          const uint8_t* q = row + x * 4;
          dst[x] = 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
          break;
        }
      }
    }
  }
  return true;
}
