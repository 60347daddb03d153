// Image files decoded into 32-bit pictures, as a DIB holds them.
#include <cstdint>
#include <string>
#include <vector>

#include "glhelp/GraphicsParts.h"
#include "image/StbCodec.h"
#include "platform/Folders.h"

namespace {

QImage ToPicture(const quor::image::Pixels& px, int flip) {
  QImage out(px.width, px.height, QImage::Format_ARGB32);
  if (out.isNull()) return out;
  for (int y = 0; y < px.height; ++y) {
    // A DIB is bottom-up: without flip the decoded top row lands at the bottom.
    const int row = flip ? y : px.height - 1 - y;
    const std::uint8_t* in = px.data.data() + static_cast<std::size_t>(y) * px.width * px.channels;
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
    for (int x = 0; x < px.width; ++x, in += px.channels) {
      switch (px.channels) {
        case 1: line[x] = qRgba(in[0], in[0], in[0], 255); break;
        case 2: line[x] = qRgba(in[0], in[0], in[0], in[1]); break;  // grey with alpha
        case 3: line[x] = qRgba(in[0], in[1], in[2], 255); break;
        default: line[x] = qRgba(in[0], in[1], in[2], in[3]); break;
      }
    }
  }
  return out;
}

}  // namespace

namespace quorgl {

QImage LoadImageFile(const std::vector<std::uint8_t>& bytes, int flip) {
  quor::image::Pixels px;
  if (!quor::image::Decode(bytes.data(), bytes.size(), 0, px)) return QImage();
  return ToPicture(px, flip);
}

QImage LoadImageFile(const std::string& path, int flip) {
  std::string bytes;
  if (path.empty() || !plat::ReadWholeFile(path, bytes)) return QImage();
  quor::image::Pixels px;
  if (!quor::image::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0,
                           px))
    return QImage();
  return ToPicture(px, flip);
}

}  // namespace quorgl
