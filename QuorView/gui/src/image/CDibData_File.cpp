// BMP files: reading any header version from 40 to 124 bytes with the pixels where the
// file header puts them, run-length decoding and encoding, and writing.
#include <algorithm>
#include <new>

#include "DibLayout.h"
#include "QuorView/CDibData.h"
#include "platform/Folders.h"

using namespace quor::dib;

namespace {

// Decodes RLE8 (bits 8) or RLE4 (bits 4) data into bottom-up rows of bytesPerRow.
// Pixels outside the picture are dropped; the data may end early (the rest stays 0).
void DecodeRle(const std::uint8_t* data, std::size_t size, int bits, std::int64_t width,
               std::int64_t height, std::int64_t bytesPerRow, std::uint8_t* out) {
  std::int64_t x = 0, y = 0;
  std::size_t i = 0;
  auto put = [&](std::uint32_t v) {
    if (x >= 0 && x < width && y >= 0 && y < height) {
      std::uint8_t* row = out + y * bytesPerRow;
      if (bits == 8) {
        row[x] = static_cast<std::uint8_t>(v);
      } else if (x % 2 == 0) {
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0x0F) | ((v & 0x0F) << 4));
      } else {
        row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0xF0) | (v & 0x0F));
      }
    }
    // x moves on even for a dropped pixel, so a code running past the right edge does not shift
    // what follows. Only an end of line sets x back to 0.
    ++x;
  };
  while (i + 1 < size && y < height) {
    const std::uint8_t n = data[i], c = data[i + 1];
    i += 2;
    // A count above 0 is a run. In RLE4 the second byte holds two alternating colours: 05 12
    // paints 1 2 1 2 1. A count of 0 makes the second byte a command or, from 3 up, the length of
    // a literal stretch.
    if (n > 0) {
      for (int k = 0; k < n; ++k)
        put(bits == 8 ? c : ((k % 2 == 0) ? (c >> 4) : (c & 0x0F)));
      continue;
    }
    if (c == 0) {
      x = 0, ++y;
    } else if (c == 1) {
      break;
    } else if (c == 2) {
      if (i + 1 >= size) break;
      // A delta moves right and up in the picture; the pixels it skips keep what out already held.
      x += data[i], y += data[i + 1];
      i += 2;
    } else {
      // Literal pixels are padded to an even number of bytes: 5 RLE4 pixels take 3 bytes plus 1 of
      // padding. A stretch cut off by the end of the data is dropped whole.
      const std::size_t bytes = bits == 8 ? c : (c + 1u) / 2u;
      if (i + bytes > size) break;
      for (int k = 0; k < c; ++k)
        put(bits == 8 ? data[i + k] : ((k % 2 == 0) ? (data[i + k / 2] >> 4)
                                                    : (data[i + k / 2] & 0x0F)));
      i += bytes + (bytes & 1u);
    }
  }
}

}  // namespace

namespace quor::dib {

// Returns false and leaves out untouched when the DIB is empty, already compressed, of another
// depth or stored top row first, which run-length DIBs do not allow, and also when packing gains
// nothing. On success out is a complete packed DIB.
bool CompressRle(const CDibData& dib, std::vector<std::uint8_t>& out) {
  const int bits = dib.GetNormalisedBits();
  if (dib.IsEmpty() || dib.GetCompression() != 0 || (bits != 8 && bits != 4) ||
      dib.GetHeight() < 0)
    return false;
  const std::int64_t w = dib.GetWidth(), h = dib.GetHeight();
  std::vector<std::uint8_t> data;
  for (std::int64_t row = h - 1; row >= 0; --row) {  // bottom row first
    const int y = static_cast<int>(row);
    std::int64_t x = 0;
    if (bits == 8) {
      while (x < w) {
        std::int64_t run = 1;
        const std::uint32_t v = dib.GetPixelValue(static_cast<int>(x), y);
        while (x + run < w && run < 255 && dib.GetPixelValue(static_cast<int>(x + run), y) == v)
          ++run;
        if (run >= 2) {
          data.push_back(static_cast<std::uint8_t>(run));
          data.push_back(static_cast<std::uint8_t>(v));
          x += run;
          continue;
        }
        // Absolute mode for a stretch without repeats (at least three pixels).
        std::int64_t len = 1;
        // The stretch stops before a pixel equal to its right neighbour, leaving the repeat to a
        // run. The row 1 2 4 3 3 becomes 00 03 01 02 04 00, then 02 03.
        while (x + len < w && len < 255 &&
               !(x + len + 1 < w && dib.GetPixelValue(static_cast<int>(x + len), y) ==
                                        dib.GetPixelValue(static_cast<int>(x + len + 1), y)))
          ++len;
        // After a 0 byte the values 0, 1 and 2 mean end of line, end of bitmap and delta, so
        // shorter stretches go out as runs of one pixel.
        if (len >= 3) {
          data.push_back(0);
          data.push_back(static_cast<std::uint8_t>(len));
          for (std::int64_t k = 0; k < len; ++k)
            data.push_back(static_cast<std::uint8_t>(dib.GetPixelValue(static_cast<int>(x + k), y)));
          if (len & 1) data.push_back(0);
          x += len;
        } else {
          data.push_back(1);
          data.push_back(static_cast<std::uint8_t>(v));
          ++x;
        }
      }
    } else {
      // Pairs of pixels: a run of one repeated pair, or one pair of two colours.
      while (x < w) {
        const std::uint32_t a = dib.GetPixelValue(static_cast<int>(x), y);
        // The row 1 2 1 2 1 7 gives 05 12 and then 01 70: a run may end on an odd pixel, and a
        // lone last pixel gets 0 as its partner.
        const std::uint32_t b = x + 1 < w ? dib.GetPixelValue(static_cast<int>(x + 1), y) : 0;
        std::int64_t run = x + 1 < w ? 2 : 1;
        while (x + run < w && run < 255 &&
               dib.GetPixelValue(static_cast<int>(x + run), y) == (run % 2 == 0 ? a : b))
          ++run;
        data.push_back(static_cast<std::uint8_t>(run));
        data.push_back(static_cast<std::uint8_t>((a << 4) | (b & 0x0F)));
        x += run;
      }
    }
    data.push_back(0);
    data.push_back(0);  // end of line
  }
  data.push_back(0);
  data.push_back(1);  // end of bitmap
  if (static_cast<std::int64_t>(data.size()) >= dib.GetMaxImageSize()) return false;
  const std::int64_t offset = dib.GetImageOffset();
  // Header and colour table are taken over as they are; the compression field, 1 for RLE8 or 2 for
  // RLE4, and the image size are then rewritten.
  out.assign(dib.Block().begin(), dib.Block().begin() + offset);
  Put32(out.data() + 16, bits == 8 ? 1u : 2u);
  Put32(out.data() + 20, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return true;
}

}  // namespace quor::dib

// Checks the numbers in the data, then builds a packed block with a 40-byte header and plain
// pixels, whatever header version or run-length form came in. On success the object holds that
// block besides returning the picture, and 2-bit data ends up held as 4 bits when CreateDIBitmap
// can convert it.
QImage CDibData::LoadDIBFromBytes(const std::uint8_t* p, std::size_t size) {
  if (!block_.empty()) {
    SetLastError(kErrorAlreadyInitialized);
    return QImage();
  }
  auto refuse = [] {
    SetLastError(kErrorInvalidParameter);
    return QImage();
  };
  if (!p || size < 14 + 40 || p[0] != 'B' || p[1] != 'M') return refuse();
  const std::uint32_t offBits = Get32(p + 10);
  const std::uint8_t* info = p + 14;
  const std::uint32_t headerSize = Get32(info);
  // 40 (information), 52/56 (with masks), 108 (V4), 124 (V5); the fields after the
  // first 40 bytes that matter here are the masks.
  if (headerSize < 40 || headerSize > 124 || std::uint64_t{14} + headerSize > size)
    return refuse();
  std::uint8_t h[40];
  std::memcpy(h, info, 40);
  Put32(h, 40);
  const std::uint32_t compression = Get32(h + 16);
  if (compression > 3) return refuse();
  const int rawBits = Get16(h + 12) * Get16(h + 14);
  if (rawBits != 1 && rawBits != 2 && rawBits != 4 && rawBits != 8 && rawBits != 16 &&
      rawBits != 24 && rawBits != 32)
    return refuse();
  std::uint64_t cursor = 14 + std::uint64_t{headerSize};
  std::uint32_t masks[3] = {0, 0, 0};
  if (compression == 3) {
    // Headers of 52 bytes or more hold the masks at bytes 40 to 51. With a shorter one they follow
    // it, so cursor steps over 12 more bytes to reach the colour table.
    if (headerSize >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = Get32(info + 40 + 4 * i);
    } else {
      if (cursor + 12 > size) return refuse();
      for (int i = 0; i < 3; ++i) masks[i] = Get32(p + cursor + 4 * i);
      cursor += 12;
    }
  }
  // Only 8 bits or fewer keep a colour table; a table of a deeper picture is a hint.
  if (rawBits > 8) Put32(h + 32, 0);
  Put32(h + 20, 0);
  const bool rle = compression == 1 || compression == 2;
  // The block will hold decoded pixels, so its header must say uncompressed before Layout measures
  // it; rle and compression remember the form of the input.
  if (rle) Put32(h + 16, 0);
  const Layout l(h);
  // The sides are tested before their product is formed, and the colour count is bounded before
  // the table size is worked out from it.
  if (l.width < 1 || l.absHeight < 1 || l.width > kMaxSide || l.absHeight > kMaxSide ||
      l.width * l.absHeight > kMaxPixels || l.coloursUsed > l.maxColours ||
      (rle && (l.height < 0 || (compression == 1 && rawBits != 8) ||
               (compression == 2 && rawBits != 4))) ||
      (compression == 3 && rawBits != 16 && rawBits != 32))
    return refuse();
  const std::uint64_t tableBytes = static_cast<std::uint64_t>(l.coloursUsed) * 4;
  if (cursor + tableBytes > size) return refuse();
  // The pixels start where the file header says; an offset inside the headers or past
  // the end is taken as "right after the colour table".
  std::uint64_t pixels = cursor + tableBytes;
  // With 256 colours and a 40-byte header the table ends at 14 + 40 + 1024 = 1078. An offset of 0
  // therefore gives 1078, and one of 2000 is used if the data is longer than that.
  if (offBits >= pixels && offBits < size) pixels = offBits;
  const std::uint64_t available = size - pixels;
  const std::uint64_t imageBytes = static_cast<std::uint64_t>(l.bytesPerRow * l.absHeight);
  // Plain pixels must be complete. Run-length data may be shorter, as whatever it does not paint
  // stays 0 in the block.
  if (!rle && available < imageBytes) return refuse();
  // Run-length data makes at most 255 pixels of a two-byte code; ends of line and
  // deltas leave pixels unset for less. A picture far larger than its codes could
  // paint is a lie about its size, refused before its pixels are allocated.
  if (rle) {
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(l.width * l.absHeight);
    if (pixelCount > kRleFreePixels && pixelCount / kRlePixelsPerByte > available)
      return refuse();
  }
  std::vector<std::uint8_t> block;
  try {
    block.assign(static_cast<std::size_t>(l.pixelOffset + static_cast<std::int64_t>(imageBytes)), 0);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrorOutOfMemory);
    return QImage();
  }
  std::memcpy(block.data(), h, 40);
  Put32(block.data() + 20, static_cast<std::uint32_t>(imageBytes));
  if (compression == 3)
    for (int i = 0; i < 3; ++i) Put32(block.data() + 40 + 4 * i, masks[i]);
  std::memcpy(block.data() + l.colourTableOffset, p + cursor, static_cast<std::size_t>(tableBytes));
  if (rle) {
    // The stated size can shorten the data but not stretch it past the end of the input; 0 counts
    // as not stated.
    std::uint64_t rleBytes = available;
    const std::uint32_t stated = Get32(info + 20);
    if (stated && stated < rleBytes) rleBytes = stated;
    DecodeRle(p + pixels, static_cast<std::size_t>(rleBytes), rawBits, l.width, l.absHeight,
              l.bytesPerRow, block.data() + l.pixelOffset);
  } else {
    std::memcpy(block.data() + l.pixelOffset, p + pixels, static_cast<std::size_t>(imageBytes));
  }
  if (!Attach(std::move(block))) return QImage();
  QImage image = CreateDIBitmap();
  // Without a picture the block is dropped too, so the object does not stay half loaded and can be
  // used for another load.
  if (image.isNull()) {
    DeleteObject();
    SetLastError(kErrorNoPicture);
  }
  return image;
}

QImage CDibData::LoadDIB(const std::string& path) {
  if (path.empty()) {
    SetLastError(kErrorInvalidParameter);
    return QImage();
  }
  if (!block_.empty()) {
    SetLastError(kErrorAlreadyInitialized);
    return QImage();
  }
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return QImage();
  return LoadDIBFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CDibData::SaveDIB(const std::string& path, const QImage* bitmap, bool compress) {
  if (path.empty()) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  CDibData fromBitmap;
  const CDibData* source = this;
  if (bitmap) {
    if (!fromBitmap.CreateDIB(*bitmap, compress)) return false;
    source = &fromBitmap;
  } else if (block_.empty()) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  std::vector<std::uint8_t> packed;
  const std::vector<std::uint8_t>* block = &source->block_;
  // A given bitmap went through CreateDIB, which has already tried to pack it if asked, so packing
  // here is for this object's own block. If it fails, the plain block is written.
  if (!bitmap && compress && CompressRle(*source, packed)) block = &packed;
  const Layout l(block->data());
  const std::int64_t dibSize = std::min<std::int64_t>(l.dibSize, static_cast<std::int64_t>(block->size()));
  std::string file;
  file.reserve(static_cast<std::size_t>(dibSize) + 14);
  std::vector<std::uint8_t> head;
  // The 14-byte file header holds the letters BM, the file size, a reserved 0 and the offset of
  // the pixels. For 256 colours that offset is 40 + 1024 + 14 = 1078.
  Append16(head, 0x4D42);
  Append32(head, static_cast<std::uint32_t>(dibSize + 14));
  Append32(head, 0);
  Append32(head, static_cast<std::uint32_t>(l.pixelOffset + 14));
  file.append(reinterpret_cast<const char*>(head.data()), head.size());
  file.append(reinterpret_cast<const char*>(block->data()), static_cast<std::size_t>(dibSize));
  return plat::WriteFileAtomic(path, file);
}
