// The DIB block: attaching, fields, masks and pixel access.
#include "QuorView/CDibData.h"

#include <bit>
#include <cstdlib>

#include "DibLayout.h"

using namespace quor::dib;

namespace {
// One code per thread, so a failure on one thread does not overwrite another's. Success does not
// reset it.
thread_local unsigned long t_lastError = 0;
}  // namespace

unsigned long CDibData::GetLastError() { return t_lastError; }
void CDibData::SetLastError(unsigned long code) { t_lastError = code; }

CDibData::CDibData() = default;

// The copy goes through Attach so that its row, palette and image pointers refer to its own block
// and not to the one in other.
CDibData::CDibData(const CDibData& other) {
  if (other.block_.empty()) return;
  std::vector<std::uint8_t> copy(other.block_);
  Attach(std::move(copy));
}

CDibData::~CDibData() { DeleteObject(); }

// The offset counts bytes from the start of the 40-byte header. An empty object answers 0 for each
// field.
int CDibData::Field32(int offset) const {
  if (block_.size() < 40) return 0;
  return static_cast<std::int32_t>(Get32(block_.data() + offset));
}
int CDibData::Field16(int offset) const {
  if (block_.size() < 40) return 0;
  return Get16(block_.data() + offset);
}
void CDibData::SetField32(int offset, std::int32_t value) {
  if (block_.size() >= 40) Put32(block_.data() + offset, static_cast<std::uint32_t>(value));
}

// 4 bits give 16 and 8 bits give 256; deeper pictures hold colours directly and give 0.
unsigned CDibData::GetMaxColors() const {
  const int bits = GetBitsPerPixel();
  return bits > 0 && bits <= 8 ? 1u << bits : 0u;
}
unsigned CDibData::GetUsedColors() const {
  if (block_.empty() || GetBitsPerPixel() > 8) return 0;
  // A count of zero in the header stands for a full table, so an 8-bit picture with 0 there has
  // 256 colours.
  return GetClrUsed() ? static_cast<unsigned>(GetClrUsed()) : GetMaxColors();
}
std::int64_t CDibData::GetByteWidth() const {
  return block_.empty() ? 0 : Layout(block_.data()).bytesPerRow;
}
std::int64_t CDibData::GetMaxImageSize() const {
  if (block_.empty()) return 0;
  const Layout l(block_.data());
  return l.bytesPerRow * l.absHeight;
}
const std::uint8_t* CDibData::GetBitFeildsPtr() const {
  return GetSizeOfBitFields() ? block_.data() + GetHeaderSize() : nullptr;
}
std::int64_t CDibData::GetDibSize() const {
  if (block_.empty()) return 0;
  // The size stored in the header wins when it is set. It is read as unsigned so that a size above
  // 2 GB does not turn negative.
  const std::int64_t image = GetSizeImage() ? static_cast<std::uint32_t>(GetSizeImage())
                                            : GetMaxImageSize();
  return GetImageOffset() + image;
}

// For 16 bits this is five bits a channel: a full channel of 31 widened by 3 becomes 248. Depths
// of 8 or less leave the masks as they are.
void CDibData::SetDefaultBitfields(int bits) {
  if (bits == 16) {
    masks_[0] = 0x7C00, masks_[1] = 0x03E0, masks_[2] = 0x001F;
    positions_[0] = 10, positions_[1] = 5, positions_[2] = 0;
    widening_[0] = widening_[1] = widening_[2] = 3;
  } else if (bits == 24 || bits == 32) {
    masks_[0] = 0xFF0000, masks_[1] = 0x00FF00, masks_[2] = 0x0000FF;
    positions_[0] = 16, positions_[1] = 8, positions_[2] = 0;
    widening_[0] = widening_[1] = widening_[2] = 0;
  }
}

// Position is the count of zero bits below the mask, and widening is what the channel lacks to 8
// bits. For 0x07E0 that gives position 5, width 6 and widening 2. An empty mask is skipped.
void CDibData::DeriveMasks() {
  for (int i = 0; i < 3; ++i) {
    if (!masks_[i]) continue;
    positions_[i] = static_cast<std::uint16_t>(std::countr_zero(masks_[i]));
    const int width = std::popcount(masks_[i]);
    // A mask wider than a byte narrows instead of widening.
    widening_[i] = static_cast<std::uint16_t>(width <= 8 ? 8 - width : 0);
  }
}

// Takes the block over only when every check passes. The move comes after them, so on failure the
// caller still has its data.
bool CDibData::Attach(std::vector<std::uint8_t>&& block) {
  if (block.empty()) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  // A block already held is not replaced: the caller must first call Detach or DeleteObject. The
  // error code stays unchanged here.
  if (!block_.empty()) return false;
  if (block.size() < 40 || Get32(block.data()) != 40) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  const Layout l(block.data());
  // Run-length rows vary in length, so for them no minimum image size is asked and no row table is
  // built, which leaves the pixel calls answering failure.
  const bool rle = l.compression == 1 || l.compression == 2;
  const bool knownCompression = l.compression == 0 || (l.compression == 1 && l.bits == 8) ||
                                (l.compression == 2 && l.bits == 4) ||
                                (l.compression == 3 && (l.bits == 16 || l.bits == 32));
  // Outside data: the sizes must be sane before any of them is trusted.
  if (!knownCompression || l.width < 1 || l.absHeight < 1 || l.width > kMaxSide ||
      l.absHeight > kMaxSide || l.width * l.absHeight > kMaxPixels ||
      (rle && l.height < 0) || l.coloursUsed > l.maxColours ||
      l.dibSize > static_cast<std::int64_t>(block.size()) ||
      (!rle && l.imageSize < l.bytesPerRow * l.absHeight)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  block_ = std::move(block);
  bits_ = l.bits;
  usedColours_ = static_cast<unsigned>(l.coloursUsed);
  // Taken from block_ and not from the parameter, which has just been moved from. The pointers set
  // below stay good while block_ keeps this buffer.
  std::uint8_t* base = block_.data();
  if (l.compression == 3) {
    // The three masks follow the header directly, at bytes 40, 44 and 48.
    for (int i = 0; i < 3; ++i) masks_[i] = Get32(base + 40 + 4 * i);
    if (masks_[0] == 0 && masks_[1] == 0) {
      SetDefaultBitfields(bits_);
      // The defaults are written back into the block too, so that the stored masks and masks_
      // agree, also after a Detach.
      for (int i = 0; i < 3; ++i) Put32(base + 40 + 4 * i, masks_[i]);
    } else {
      DeriveMasks();
    }
  } else {
    SetDefaultBitfields(bits_);
  }
  colours_ = l.coloursUsed ? reinterpret_cast<DibRgbQuad*>(base + l.colourTableOffset) : nullptr;
  image_ = base + l.pixelOffset;
  rows_.clear();
  if (!rle) {
    rows_.resize(static_cast<std::size_t>(l.absHeight));
    // Row 0 is the top of the picture in both orders. With a height of 3 stored bottom-up, row 0
    // starts 2 rows into the image; with a height of -3 it starts at the image itself.
    for (std::int64_t i = 0; i < l.absHeight; ++i)
      rows_[static_cast<std::size_t>(i)] =
          image_ + (l.height < 0 ? i : l.absHeight - 1 - i) * l.bytesPerRow;
  }
  return true;
}

std::vector<std::uint8_t> CDibData::Detach() {
  // The block is moved out before DeleteObject clears the rest, so the bytes survive and the
  // object can be attached to again.
  std::vector<std::uint8_t> out = std::move(block_);
  DeleteObject();
  return out;
}

bool CDibData::DeleteObject() {
  block_.clear();
  // clear alone keeps the capacity; this asks for the memory to be given back.
  block_.shrink_to_fit();
  rows_.clear();
  image_ = nullptr;
  colours_ = nullptr;
  bits_ = 0;
  usedColours_ = 0;
  for (int i = 0; i < 3; ++i) masks_[i] = 0, positions_[i] = 0, widening_[i] = 0;
  return true;
}

// Works out the palette, image and row pointers again from the header, for use after a header
// field that shifts them has changed. Depth and masks are not read again.
void CDibData::FixImageData() {
  if (block_.empty()) return;
  const Layout l(block_.data());
  usedColours_ = static_cast<unsigned>(l.coloursUsed);
  colours_ = l.coloursUsed ? reinterpret_cast<DibRgbQuad*>(block_.data() + l.colourTableOffset)
                           : nullptr;
  image_ = block_.data() + l.pixelOffset;
  // Run-length blocks have no row table and stop here.
  if (rows_.size() != static_cast<std::size_t>(l.absHeight)) return;
  for (std::int64_t i = 0; i < l.absHeight; ++i)
    rows_[static_cast<std::size_t>(i)] =
        image_ + (l.height < 0 ? i : l.absHeight - 1 - i) * l.bytesPerRow;
}

std::uint32_t CDibData::GetPixelValue(int x, int y) const {
  if (rows_.empty() || x < 0 || y < 0 || x >= GetWidth() || y >= static_cast<int>(rows_.size()))
    return kInvalid;
  // The product is the bit offset in the row, in 64 bits so that it cannot overflow. At 4 bits, x
  // = 5 gives 20 / 8 = byte 2.
  const std::uint8_t* p = rows_[static_cast<std::size_t>(y)] + (std::int64_t{bits_} * x) / 8;
  switch (bits_) {
    // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is in byte 1, shifted down by
    // 7 - 2 = 5.
    case 1: return (*p >> (7 - (x % 8))) & 1u;
    case 2: return (*p >> (2 * (3 - (x % 4)))) & 3u;
    case 4: return (x % 2 == 0) ? (*p >> 4) : (*p & 0x0F);
    case 8: return *p;
    case 16: return Get16(p);
    case 24: return p[0] + p[1] * 256u + p[2] * 65536u;
    default: return Get32(p);
  }
}

bool CDibData::SetPixelValue(int x, int y, std::uint32_t value) {
  if (rows_.empty() || x < 0 || y < 0 || x >= GetWidth() || y >= static_cast<int>(rows_.size()))
    return false;
  std::uint8_t* p = rows_[static_cast<std::size_t>(y)] + (std::int64_t{bits_} * x) / 8;
  switch (bits_) {
    case 1: {
      // The pixel's bits are cleared before the new ones go in, and the value is cut to its width,
      // so the neighbours in the byte stay as they were.
      const int s = 7 - (x % 8);
      *p = static_cast<std::uint8_t>((*p & ~(1u << s)) | ((value & 1u) << s));
      break;
    }
    case 2: {
      const int s = 2 * (3 - (x % 4));
      *p = static_cast<std::uint8_t>((*p & ~(3u << s)) | ((value & 3u) << s));
      break;
    }
    case 4:
      if (x % 2 == 0)
        *p = static_cast<std::uint8_t>((*p & 0x0F) | ((value & 0x0F) << 4));
      else
        *p = static_cast<std::uint8_t>((*p & 0xF0) | (value & 0x0F));
      break;
    case 8: *p = static_cast<std::uint8_t>(value); break;
    case 16: Put16(p, static_cast<std::uint16_t>(value)); break;
    case 24:
      p[0] = static_cast<std::uint8_t>(value);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      p[2] = static_cast<std::uint8_t>(value >> 16);
      break;
    default: Put32(p, value); break;
  }
  return true;
}

// Answers red in the low byte, the reverse of the stored order: a 24-bit pixel of 0xFF0000 comes
// back as 0x0000FF.
std::uint32_t CDibData::GetPixel(int x, int y) const {
  const std::uint32_t v = GetPixelValue(x, y);
  if (v == kInvalid) return kInvalid;
  if (bits_ <= 8) {
    // The palette may be shorter than the depth allows: with 10 colours at 4 bits, index 12 has no
    // colour.
    if (!colours_ || v >= usedColours_) return kInvalid;
    const DibRgbQuad& q = colours_[v];
    return q.rgbRed + q.rgbGreen * 256u + q.rgbBlue * 65536u;
  }
  std::uint32_t r, g, b;
  if (bits_ == 24 || (bits_ == 32 && GetCompression() != 3)) {
    b = v & 0xFF, g = (v >> 8) & 0xFF, r = (v >> 16) & 0xFF;
  } else {
    auto comp = [&](int i) {
      const std::uint32_t c = (v & masks_[i]) >> positions_[i];
      const int width = std::popcount(masks_[i]);
      // A 10-bit channel drops its 2 low bits, so 1023 becomes 255; a 5-bit one moves up by 3, so
      // 31 becomes 248.
      return width > 8 ? (c >> (width - 8)) : ((c << widening_[i]) & 0xFF);
    };
    r = comp(0), g = comp(1), b = comp(2);
  }
  return r + g * 256u + b * 65536u;
}

bool CDibData::SetPixel(int x, int y, std::uint32_t colour) {
  if (colour == kInvalid) return false;
  // An empty object has depth 0 and takes this branch too, where the missing palette makes it
  // fail.
  if (bits_ <= 8) {
    const std::uint32_t index = GetNearestPaletteIndex(colour);
    if (index == kInvalid) return false;
    return SetPixelValue(x, y, index);
  }
  const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  if (bits_ == 24) return SetPixelValue(x, y, b | g << 8 | r << 16);
  if (bits_ == 32 && GetCompression() != 3) return SetPixelValue(x, y, b | g << 8 | r << 16);
  // The reverse of the step in GetPixel. With default 16-bit masks, red 0xFF becomes 31 and then
  // 0x7C00; the low 3 bits are lost.
  auto comp = [&](std::uint32_t c, int i) {
    const int width = std::popcount(masks_[i]);
    const std::uint32_t narrowed = width > 8 ? (c << (width - 8)) : (c >> widening_[i]);
    return (narrowed << positions_[i]) & masks_[i];
  };
  return SetPixelValue(x, y, comp(r, 0) | comp(g, 1) | comp(b, 2));
}

// Copies the raw value without conversion, so the colour is kept only when both pictures share
// depth, masks and palette.
bool CDibData::CopyPixelValue(int x, int y, const CDibData& source, int sx, int sy) {
  const std::uint32_t v = source.GetPixelValue(sx, sy);
  return v != kInvalid && SetPixelValue(x, y, v);
}

// Goes through the colour, so depths may differ. An unreadable source pixel gives kInvalid, which
// SetPixel refuses.
bool CDibData::CopyPixel(int x, int y, const CDibData& source, int sx, int sy) {
  return SetPixel(x, y, source.GetPixel(sx, sy));
}

std::uint32_t CDibData::GetNearestPaletteIndex(DibRgbQuad c) const {
  if (!colours_) return kInvalid;
  unsigned n = GetClrUsed() ? static_cast<unsigned>(GetClrUsed()) : usedColours_;
  // Keeps the search inside the table known since Attach or FixImageData, even if the header's
  // count has grown.
  if (n > usedColours_) n = usedColours_;
  std::uint32_t best = kInvalid;
  // Above the largest possible distance, 3 × 255 = 765, so the first entry is always taken. On a
  // tie the lower index stays.
  int bestDistance = 1 << 30;
  for (unsigned i = 0; i < n; ++i) {
    const DibRgbQuad& q = colours_[i];
    const int d = std::abs(q.rgbRed - c.rgbRed) + std::abs(q.rgbGreen - c.rgbGreen) +
                  std::abs(q.rgbBlue - c.rgbBlue);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

std::uint32_t CDibData::GetNearestPaletteIndex(std::uint32_t colour) const {
  DibRgbQuad q;
  q.rgbRed = static_cast<std::uint8_t>(colour);
  q.rgbGreen = static_cast<std::uint8_t>(colour >> 8);
  q.rgbBlue = static_cast<std::uint8_t>(colour >> 16);
  return GetNearestPaletteIndex(q);
}

unsigned CDibData::GetPaletteEntries(unsigned first, unsigned count, DibRgbQuad* table) const {
  if (block_.empty()) {
    SetLastError(kErrorInvalidHandle);
    return 0;
  }
  if (!count || !table) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  // All or nothing: a range that runs past the table copies no entry. The sum is made in 64 bits
  // because a large first would wrap in 32 and pass the test.
  if (!colours_ || std::uint64_t{first} + count > usedColours_) return 0;
  for (unsigned i = 0; i < count; ++i) table[i] = colours_[first + i];
  return count;
}

unsigned CDibData::SetPaletteEntries(unsigned first, unsigned count, const DibRgbQuad* table) {
  if (block_.empty()) {
    SetLastError(kErrorInvalidHandle);
    return 0;
  }
  if (!count || !table) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  if (!colours_ || std::uint64_t{first} + count > usedColours_) return 0;
  // This writes into the block itself, so pixels using these indices change colour without being
  // touched.
  for (unsigned i = 0; i < count; ++i) colours_[first + i] = table[i];
  return count;
}
