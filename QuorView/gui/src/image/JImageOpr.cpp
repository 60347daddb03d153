// Pictures into files: BMP writing, conversion by extension, items drawn off screen.
#include "QuorView/JImageOpr.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <memory>

#include "DibLayout.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CDibData.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JImageArray.h"
#include "image/StbCodec.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/PainterDC.h"
#include "platform/UiHooks.h"

using namespace quor::dib;

namespace {

// Changes ASCII letters only, so the bytes of a UTF-8 name pass through untouched and the result
// does not depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// Builds the BMP byte by byte in memory and writes it in one call at the end. Returns 1 on success
// and 0 for a null picture, an empty path, a failed conversion or a failed write.
int JImageOpr::SaveBitmapToFile(const QImage& bitmap, const std::string& path, int deviceBits) {
  if (bitmap.isNull() || path.empty()) return 0;
  // Rounds the depth up to one this writer can store: 2 becomes 4, 5 becomes 8, and 16 or 32
  // becomes 24.
  const int bits = deviceBits <= 1 ? 1 : deviceBits <= 4 ? 4 : deviceBits <= 8 ? 8 : 24;
  CDibData full;
  if (!full.CreateDIB(bitmap.convertToFormat(QImage::Format_RGB32))) return 0;
  std::unique_ptr<CDibData> dib(full.GetConvertedDIB(bits, true));
  if (!dib) return 0;
  const std::int64_t w = dib->GetWidth(), h = dib->GetHeight();
  // BMP rows are padded to a multiple of four bytes. Five pixels at 24 bits need 15 bytes: (120 +
  // 31) / 32 = 4 units, so the row takes 16.
  const std::int64_t rowBytes = ((w * bits + 31) / 32) * 4;
  const std::int64_t tableBytes = bits <= 8 ? 4 * (std::int64_t{1} << bits) : 0;
  const std::int64_t pixelBytes = rowBytes * h;
  std::vector<std::uint8_t> file;
  Append16(file, 0x4D42);
  // 54 is the 14-byte file header plus the 40-byte info header; the pixels start after them and
  // the colour table.
  Append32(file, static_cast<std::uint32_t>(54 + tableBytes + pixelBytes));
  Append32(file, 0);
  Append32(file, static_cast<std::uint32_t>(54 + tableBytes));
  Append32(file, 40);
  Append32(file, static_cast<std::uint32_t>(w));
  Append32(file, static_cast<std::uint32_t>(h));
  Append16(file, 1);
  Append16(file, static_cast<std::uint16_t>(bits));
  // Compression, image size, the two resolutions and the two colour counts. A used-colour count of
  // zero tells readers to expect the full table for this depth, so the loop below has to write all
  // of it.
  for (int i = 0; i < 6; ++i) Append32(file, 0);
  // The full colour table (1 << bits entries); entries past the palette stay zero.
  for (std::int64_t i = 0; i < tableBytes / 4; ++i) {
    const DibRgbQuad* t = dib->GetColorTablePtr();
    const bool have = t && i < static_cast<std::int64_t>(dib->GetUsedColors());
    file.push_back(have ? t[i].rgbBlue : 0);
    file.push_back(have ? t[i].rgbGreen : 0);
    file.push_back(have ? t[i].rgbRed : 0);
    file.push_back(0);
  }
  const std::size_t start = file.size();
  // The zero fill matters: the 1 and 4 bit cases below OR their bits into the row, and the padding
  // bytes are never written again.
  file.resize(start + static_cast<std::size_t>(pixelBytes), 0);
  for (std::int64_t y = 0; y < h; ++y) {
    // Rows are stored bottom up, so y = 0 lands in the last row of the file.
    std::uint8_t* row = file.data() + start + (h - 1 - y) * rowBytes;
    for (std::int64_t x = 0; x < w; ++x) {
      // At 24 bits v is a colour with blue in bits 16 to 23; at the lower depths it is an index
      // into the colour table.
      const std::uint32_t v = bits == 24 ? dib->GetPixel(static_cast<int>(x), static_cast<int>(y))
                                         : dib->GetPixelValue(static_cast<int>(x), static_cast<int>(y));
      switch (bits) {
        // The leftmost pixel takes the highest bit: x = 9 goes to byte 1, bit 6. At 4 bits an even
        // x takes the high half of the byte.
        case 1: row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | ((v & 1) << (7 - x % 8))); break;
        case 4: row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | ((v & 0xF) << (x % 2 ? 0 : 4))); break;
        case 8: row[x] = static_cast<std::uint8_t>(v); break;
        default:
          row[3 * x] = static_cast<std::uint8_t>(v >> 16);
          row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          row[3 * x + 2] = static_cast<std::uint8_t>(v);
      }
    }
  }
  return plat::WriteFileAtomic(path, std::string(file.begin(), file.end())) ? 1 : 0;
}

// The target's extension chooses the format, whatever the method's name says. An empty target
// means the source file is rewritten in place.
int JImageOpr::Bitmap2Jpg(const std::string& source, const std::string& targetIn) {
  const std::string target = targetIn.empty() ? source : targetIn;
  const std::string ext = Lower(CStringOpr::getExt(target));
  if (ext == ".bmp" && Lower(CStringOpr::getExt(source)) == ext) {
    if (target == source) return 1;
  }
  std::string bytes;
  // The source is held in memory in full before anything is written, which is what allows source
  // and target to be the same file.
  if (!plat::ReadWholeFile(source, bytes)) return 0;
  quor::image::Pixels px;
  std::vector<std::uint8_t> encoded;
  const bool decoded = quor::image::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size(), 3, px);
  if (decoded && (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe")) {
    if (!quor::image::Encode(px, quor::image::Format::Jpeg, 75, encoded)) return 0;
  } else if (decoded && ext == ".png") {
    if (!quor::image::Encode(px, quor::image::Format::Png, 0, encoded)) return 0;
  } else if (decoded && ext == ".bmp") {
    if (!quor::image::Encode(px, quor::image::Format::Bmp, 0, encoded)) return 0;
  } else {
    // Other formats (and sources stb cannot read) through Qt's image plug-ins.
    QByteArray source = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The byte array shares the memory of bytes instead of copying it, so bytes must stay alive
    // and unchanged until the reader is done.
    QBuffer input(&source);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // The size is asked for before the pixels are decoded, so that an oversized picture is refused
    // before memory is spent on it.
    const QSize size = reader.size();
    if (!quor::image::FitsReadLimit(size.width(), size.height())) return 0;
    QImage img;
    if (!reader.read(&img)) return 0;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(ext.empty() ? "" : ext.substr(1)));
    if (!writer.write(img)) return 0;
    encoded.assign(out.begin(), out.end());
  }
  return plat::WriteFileAtomic(target, std::string(encoded.begin(), encoded.end())) ? 1 : 0;
}

// Writes a BMP under the final name first, then converts that file in place. For a .bmp path the
// second step returns 1 at once.
int JImageOpr::Bitmap2Jpg(const QImage& bitmap, const std::string& path, int deviceBits) {
  if (!SaveBitmapToFile(bitmap, path, deviceBits)) return 0;
  if (Bitmap2Jpg(path, std::string())) return 1;
  // BMP bytes must not stay behind under another format's name.
  if (Lower(CStringOpr::getExt(path)) != ".bmp") std::remove(path.c_str());
  return 0;
}

// Gives the Qt format name for a path: "a.JPEG" gives "jpg", and a path without an extension gives
// "bmp". An empty result means that Qt has no writer for it.
std::string JImageOpr::WriterFormatFor(const std::string& path) {
  std::string ext = Lower(CStringOpr::getExt(path));
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext.empty()) return "bmp";
  if (ext == "jpeg") ext = "jpg";
  const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
  return formats.contains(QByteArray::fromStdString(ext)) ? ext : std::string();
}

int JImageOpr::SaveImageByName(const QImage& picture, const std::string& path) {
  if (picture.isNull() || path.empty()) return 0;
  const std::string format = WriterFormatFor(path);
  if (format.empty()) {
    plat::Ui().Diagnostic("No image writer for " + path + ": the picture was not saved");
    return 0;
  }
  // Encoding goes to memory first, so a failure in the writer leaves a file already at path as it
  // was.
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray::fromStdString(format));
  if (!writer.write(picture)) return 0;
  return plat::WriteFileAtomic(path, out.toStdString()) ? 1 : 0;
}

int JImageOpr::SaveBitmapToFile(ImageSetup& item, const std::string& path, int width, int height) {
  if (width < 1 || height < 1 || width > quor::image::kMaxSide || height > quor::image::kMaxSide)
    return 0;
  QImage picture(width, height, QImage::Format_RGB32);
  if (picture.isNull()) return 0;
  picture.fill(Qt::black);
  {
    // The painter lives in its own block because it must have finished with the picture before the
    // pixels are read for saving.
    QPainter painter(&picture);
    plat::CPainterDC dc(&painter, 96);
    const JRect device(0, height, width, 0);
    const JRect world = item.GetViewRect();
    const double zoom = JImageArray::ZoomScale(device, world);
    const int state = static_cast<int>(plat::CAtof(item.m_sLayer.c_str()));
    // The test also guards the division by zoom in the call. Without a positive zoom nothing is
    // drawn and the black picture is saved.
    if (zoom > 0)
      item.Database().m_ImageArray.Draw(&dc, device, world, item.m_bColor, item.m_bBlack,
                                        item.m_dScale, 1000.0 / zoom, state, nullptr);
  }
  return SaveBitmapToFile(picture, path);
}
