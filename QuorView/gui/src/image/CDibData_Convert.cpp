// DIBs from and to pictures, and conversion between depths.
#include <memory>
#include <new>
#include <unordered_map>

#include "DibLayout.h"
#include "QuorView/CDibData.h"
#include "QuorView/CQuantizer.h"

using namespace quor::dib;

namespace {

// Turns pictures into packed DIB blocks and back, and changes the depth of a DIB. CreateDIB builds
// a block with NewBlock and hands it to Attach; SetDIBits reads the pixels back into a QImage for
// CreateDIBitmap. GetConvertedDIB makes its target with CreateEmptyDIB, settles the palette, and
// only then writes pixels, because the indices depend on the colours and the pixels lie behind the
// colour table. The pixel methods count rows from the top, while CreateDIB stores them bottom row
// first.
const DibRgbQuad kSixteen[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0},   {128, 128, 0, 0},   {128, 128, 128, 0},
    {192, 192, 192, 0}, {0, 0, 255, 0},     {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
};

DibRgbQuad Grey(int v) {
  const auto b = static_cast<std::uint8_t>(v);
  return DibRgbQuad{b, b, b, 0};
}

// A packed DIB of the given depth with room for a full colour table (bottom-up).
std::vector<std::uint8_t> NewBlock(std::int64_t width, std::int64_t height, int bits,
                                   std::uint32_t compression, std::uint32_t coloursUsed,
                                   const std::uint32_t* masks) {
  // Layout is read twice: the first pass, with an image size of 0, gives the row length for the
  // size field, and the second sees the finished header. The positive height makes the rows
  // bottom-up.
  std::uint8_t h[40] = {};
  Put32(h, 40);
  Put32(h + 4, static_cast<std::uint32_t>(width));
  Put32(h + 8, static_cast<std::uint32_t>(height));
  Put16(h + 12, 1);
  Put16(h + 14, static_cast<std::uint16_t>(bits));
  Put32(h + 16, compression);
  Put32(h + 32, coloursUsed);
  Layout l(h);
  Put32(h + 20, static_cast<std::uint32_t>(l.bytesPerRow * l.absHeight));
  l = Layout(h);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(l.largestSize), 0);
  std::memcpy(block.data(), h, 40);
  if (compression == 3 && masks)
    for (int i = 0; i < 3; ++i) Put32(block.data() + 40 + 4 * i, masks[i]);
  return block;
}

}  // namespace

// The header is copied first, so the new DIB keeps the size, the sign of the height and the
// resolution of this one. The caller owns the result and must delete it; null comes back when this
// object is empty, memory runs out or Attach refuses.
CDibData* CDibData::CreateEmptyDIB(int bits) const {
  if (block_.empty()) return nullptr;
  const int depth = NormaliseBits(bits);
  std::uint8_t h[40];
  std::memcpy(h, block_.data(), 40);
  Put16(h + 12, 1);
  Put16(h + 14, static_cast<std::uint16_t>(depth));
  const std::uint32_t compression = (depth == 16 || depth == 32) ? 3 : 0;
  Put32(h + 16, compression);
  Put32(h + 20, 0);
  // The old colour count belongs to the old depth. With 0 here the Layout works out the count for
  // the new depth, which is written back before the second Layout.
  Put32(h + 32, 0);
  Layout l(h);
  Put32(h + 20, static_cast<std::uint32_t>(l.bytesPerRow * l.absHeight));
  Put32(h + 32, static_cast<std::uint32_t>(l.coloursUsed));
  l = Layout(h);
  std::vector<std::uint8_t> block;
  try {
    block.assign(static_cast<std::size_t>(l.largestSize), 0);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrorOutOfMemory);
    return nullptr;
  }
  std::memcpy(block.data(), h, 40);
  auto* dib = new (std::nothrow) CDibData;
  if (!dib) {
    SetLastError(kErrorOutOfMemory);
    return nullptr;
  }
  // Masks 0: Attach writes the defaults of the depth into the block.
  if (!dib->Attach(std::move(block))) {
    delete dib;
    return nullptr;
  }
  return dib;
}

// The table must have room for maxColours entries. ProcessImage has to come before the count and
// the colours are asked for, and the count is compared with maxColours before anything is written
// to the table. A result of 0 means failure.
unsigned CDibData::GetOptimalColors(DibRgbQuad* table, unsigned maxColours,
                                    unsigned colourBits) const {
  if (block_.empty()) {
    SetLastError(kErrorInvalidHandle);
    return 0;
  }
  if (!table || !maxColours || !colourBits) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  CDibQuantizer q(maxColours, colourBits);
  if (!q.ProcessImage(*this)) return 0;
  const unsigned count = q.GetColorCount();
  if (count > maxColours) return 0;
  q.GetColorTable(table);
  return count;
}

// Null has two meanings: the DIB already has this depth uncompressed, or the conversion could not
// be done. CExBitmap::SaveDIB goes on with the unconverted DIB in both cases. Otherwise the caller
// owns the result, and this object is unchanged.
CDibData* CDibData::GetConvertedDIB(int bits, bool optimise) const {
  if (block_.empty() || rows_.empty()) return nullptr;
  const int s = bits_;
  const int t = NormaliseBits(bits);
  if (s == t && GetCompression() == 0) return nullptr;
  std::unique_ptr<CDibData> target(CreateEmptyDIB(bits));
  if (!target) return nullptr;
  const int w = GetWidth();
  const int h = static_cast<int>(rows_.size());
  auto copyValues = [&] {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) target->CopyPixelValue(x, y, *this, x, y);
  };
  auto copyColours = [&] {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) target->CopyPixel(x, y, *this, x, y);
  };
  // Going up within the palette depths loses nothing: every index fits the deeper pixel, so the
  // indices are copied without a colour search.
  if (s < t && t <= 8) {
    for (unsigned i = 0; i < usedColours_ && i < target->usedColours_; ++i)
      target->colours_[i] = colours_[i];
    std::uint32_t used = static_cast<std::uint32_t>(GetClrUsed());
    const std::uint32_t important = static_cast<std::uint32_t>(GetClrImportant());
    // A count of 0 stands for a full table, which is larger at the new depth. From 4 to 8 bits
    // with a full table, 16 is written instead of 0, so the table keeps 16 entries rather than
    // growing to 256.
    if (used == 0 && important == 0) used = usedColours_;
    target->SetField32(32, static_cast<std::int32_t>(used));
    target->SetField32(36, static_cast<std::int32_t>(important));
    target->FixImageData();
    copyValues();
    return target.release();
  }
  if (t >= 16) {
    copyColours();
    return target.release();
  }
  if (s >= 16 && t == 8) {
    DibRgbQuad table[256] = {};
    unsigned n = GetOptimalColors(table, 256, 8);
    // Fewer than 256 colours, all grey, are replaced by the full ramp, so grey 77 has an exact
    // match at index 77 whatever the quantizer chose. A table of exactly 256 colours is kept
    // without this test.
    bool allGrey = n < 256;
    for (unsigned i = 0; i < n && allGrey; ++i)
      allGrey = table[i].rgbRed == table[i].rgbGreen && table[i].rgbGreen == table[i].rgbBlue;
    if (allGrey) {
      for (int i = 0; i < 256; ++i) table[i] = Grey(i);
      n = 256;
    }
    if (n == 0) return nullptr;
    target->SetPaletteEntries(0, n, table);
    // The lower count takes the unused zero entries out of the table. That moves the pixels, hence
    // FixImageData before the first pixel is written.
    if (n < 256) {
      target->SetField32(32, static_cast<std::int32_t>(n));
      target->FixImageData();
    }
  } else if (t == 1) {
    // Depths 1 and 2 get fixed greys whatever the picture holds, and each pixel goes to the
    // nearest one without dithering.
    const DibRgbQuad bw[2] = {Grey(0), Grey(255)};
    target->SetPaletteEntries(0, 2, bw);
  } else if (t == 2) {
    const DibRgbQuad greys[4] = {Grey(0), Grey(128), Grey(192), Grey(255)};
    target->SetPaletteEntries(0, 4, greys);
  } else if (t == 4 && s >= 8) {
    DibRgbQuad table[16];
    for (int i = 0; i < 16; ++i) table[i] = kSixteen[i];
    unsigned n = 16;
    if (optimise) {
      DibRgbQuad best[16] = {};
      const unsigned got = GetOptimalColors(best, 16, 4);
      for (unsigned i = 0; i < got; ++i) table[i] = best[i];
      // If 5 colours are found, entries 5 to 15 still hold the fixed ones, and the count of 5 cuts
      // them off below. With 0 found the fixed sixteen stay in use.
      if (got > 0 && got < 16) n = got;
    }
    target->SetPaletteEntries(0, 16, table);
    if (n < 16) {
      target->SetField32(32, static_cast<std::int32_t>(n));
      target->FixImageData();
    }
  } else {
    return nullptr;
  }
  // Pictures repeat their colours: each distinct one is searched in the palette once.
  std::unordered_map<std::uint32_t, std::uint32_t> nearest;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = GetPixel(x, y);
      auto it = nearest.find(c);
      if (it == nearest.end()) it = nearest.emplace(c, target->GetNearestPaletteIndex(c)).first;
      target->SetPixelValue(x, y, it->second);
    }
  return target.release();
}

bool CDibData::CreateDIB(const QImage& bitmap, bool compress) {
  if (!block_.empty()) {
    SetLastError(kErrorAlreadyInitialized);
    return false;
  }
  if (bitmap.isNull()) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  const std::int64_t w = bitmap.width(), h = bitmap.height();
  std::vector<std::uint8_t> block;
  QImage src = bitmap;
  try {
    switch (bitmap.format()) {
      case QImage::Format_Mono:
      case QImage::Format_MonoLSB:
      case QImage::Format_Indexed8: {
        const bool mono = bitmap.format() != QImage::Format_Indexed8;
        const int bits = mono ? 1 : 8;
        const auto table = bitmap.colorTable();
        // An 8-bit picture without a colour table gets 256 entries. Entries the table lacks become
        // black for index 0 and white for the others.
        const std::uint32_t used = mono ? 2u : static_cast<std::uint32_t>(table.size() ? table.size() : 256);
        block = NewBlock(w, h, bits, 0, used, nullptr);
        const Layout l(block.data());
        for (std::uint32_t i = 0; i < used; ++i) {
          const QRgb c = i < static_cast<std::uint32_t>(table.size()) ? table[static_cast<int>(i)]
                                                                     : qRgb(i ? 255 : 0, i ? 255 : 0, i ? 255 : 0);
          std::uint8_t* q = block.data() + l.colourTableOffset + 4 * i;
          q[0] = static_cast<std::uint8_t>(qBlue(c));
          q[1] = static_cast<std::uint8_t>(qGreen(c));
          q[2] = static_cast<std::uint8_t>(qRed(c));
        }
        for (std::int64_t y = 0; y < h; ++y) {
          // QImage counts rows from the top, the block from the bottom: with 10 rows, row 0 goes
          // to stored row 9.
          std::uint8_t* row = block.data() + l.pixelOffset + (h - 1 - y) * l.bytesPerRow;
          for (std::int64_t x = 0; x < w; ++x) {
            // pixelIndex hides the bit order in which Mono and MonoLSB differ. The DIB wants the
            // leftmost pixel in the top bit: x = 9 lands in byte 1, bit 6.
            const int v = bitmap.pixelIndex(static_cast<int>(x), static_cast<int>(y));
            if (mono)
              row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | ((v & 1) << (7 - x % 8)));
            else
              row[x] = static_cast<std::uint8_t>(v);
          }
        }
        break;
      }
      case QImage::Format_RGB888: {
        block = NewBlock(w, h, 24, 0, 0, nullptr);
        const Layout l(block.data());
        for (std::int64_t y = 0; y < h; ++y) {
          const std::uint8_t* in = bitmap.constScanLine(static_cast<int>(y));
          std::uint8_t* row = block.data() + l.pixelOffset + (h - 1 - y) * l.bytesPerRow;
          for (std::int64_t x = 0; x < w; ++x) {
            row[3 * x] = in[3 * x + 2];
            row[3 * x + 1] = in[3 * x + 1];
            row[3 * x + 2] = in[3 * x];
          }
        }
        break;
      }
      case QImage::Format_RGB555:
      case QImage::Format_RGB16: {
        const bool is565 = bitmap.format() == QImage::Format_RGB16;
        // The pixel words are copied unchanged, so the masks must name their layout: five bits for
        // each colour, or six for green in RGB16.
        const std::uint32_t masks[3] = {is565 ? 0xF800u : 0x7C00u, is565 ? 0x07E0u : 0x03E0u,
                                        0x001Fu};
        block = NewBlock(w, h, 16, 3, 0, masks);
        const Layout l(block.data());
        for (std::int64_t y = 0; y < h; ++y)
          std::memcpy(block.data() + l.pixelOffset + (h - 1 - y) * l.bytesPerRow,
                      bitmap.constScanLine(static_cast<int>(y)), static_cast<std::size_t>(2 * w));
        break;
      }
      default: {
        // The remaining formats pass through RGB32. The top byte is masked off, so opaque red
        // 0xFFFF0000 is stored as 0x00FF0000.
        src = bitmap.convertToFormat(QImage::Format_RGB32);
        const std::uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        block = NewBlock(w, h, 32, 3, 0, masks);
        const Layout l(block.data());
        for (std::int64_t y = 0; y < h; ++y) {
          const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(y)));
          std::uint8_t* row = block.data() + l.pixelOffset + (h - 1 - y) * l.bytesPerRow;
          for (std::int64_t x = 0; x < w; ++x) Put32(row + 4 * x, in[x] & 0xFFFFFF);
        }
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    SetLastError(kErrorOutOfMemory);
    return false;
  }
  // The block was sized for a full colour table; keep only what the layout uses.
  block.resize(static_cast<std::size_t>(Layout(block.data()).dibSize));
  if (!Attach(std::move(block))) return false;
  // CompressRle reads through the attached object, so packing comes after Attach. The plain block
  // is dropped only once packing has succeeded; otherwise it stays.
  if (compress && (bits_ == 4 || bits_ == 8)) {
    std::vector<std::uint8_t> packed;
    if (CompressRle(*this, packed)) {
      DeleteObject();
      return Attach(std::move(packed));
    }
  }
  return true;
}

// More than a read: a 2-bit object is replaced by its 4-bit conversion, so its depth has changed
// after the call. Indices and colours carry over. If the conversion fails, the 2-bit block is used
// as it is.
QImage CDibData::CreateDIBitmap() {
  if (block_.empty() || rows_.empty()) return QImage();
  if (bits_ == 2) {
    std::unique_ptr<CDibData> four(GetConvertedDIB(4, false));
    if (four) {
      std::vector<std::uint8_t> b = four->Detach();
      DeleteObject();
      Attach(std::move(b));
    }
  }
  QImage out;
  SetDIBits(out);
  return out;
}

bool CDibData::SetDIBits(QImage& bitmap) const {
  if (block_.empty() || rows_.empty()) return false;
  const int w = GetWidth();
  const int h = static_cast<int>(rows_.size());
  QImage img;
  if (bits_ <= 8) {
    img = QImage(w, h, QImage::Format_Indexed8);
    if (img.isNull()) return false;
    QList<QRgb> table;
    for (unsigned i = 0; i < usedColours_; ++i)
      table.push_back(qRgb(colours_[i].rgbRed, colours_[i].rgbGreen, colours_[i].rgbBlue));
    if (table.isEmpty()) table.push_back(qRgb(0, 0, 0));
    img.setColorTable(table);
    for (int y = 0; y < h; ++y) {
      std::uint8_t* line = img.scanLine(y);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t v = GetPixelValue(x, y);
        line[x] = static_cast<std::uint8_t>(v < static_cast<std::uint32_t>(table.size()) ? v : 0);
      }
    }
  } else {
    img = QImage(w, h, QImage::Format_RGB32);
    if (img.isNull()) return false;
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const std::uint32_t c = GetPixel(x, y);
        // GetPixel gives red in the low byte: 0x336699 becomes red 0x99, green 0x66 and blue 0x33.
        line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
      }
    }
  }
  if (bitmap.isNull()) {
    bitmap = img;
    return true;
  }
  // An existing picture keeps its size and format; the rows both have are copied.
  const QImage conv = img.convertToFormat(bitmap.format(), bitmap.colorTable());
  const int rows = std::min(h, bitmap.height());
  const int bytes = std::min(conv.bytesPerLine(), bitmap.bytesPerLine());
  if (w != bitmap.width()) {
    // The copy brings the rows to the target's width. When the target is wider, QImage fills the
    // extra columns with 0, so a 60-pixel picture in a 100-pixel target overwrites columns 60 to
    // 99 too. Rows below the picture keep their content.
    const QImage part = conv.copy(0, 0, bitmap.width(), rows);
    for (int y = 0; y < rows; ++y)
      std::memcpy(bitmap.scanLine(y), part.constScanLine(y),
                  static_cast<std::size_t>(std::min(part.bytesPerLine(), bitmap.bytesPerLine())));
  } else {
    for (int y = 0; y < rows; ++y)
      std::memcpy(bitmap.scanLine(y), conv.constScanLine(y), static_cast<std::size_t>(bytes));
  }
  return rows > 0;
}
