// A variable's picture file decoded through Qt's image readers.
#include <QImage>
#include <algorithm>

#include "variable/VariableGraphics.h"

namespace {

class Decoder final : public VariableGraphics {
 public:
  JVariable::Bitmap DecodeBitmap(const std::vector<std::uint8_t>& bytes) override {
    JVariable::Bitmap bitmap;
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return bitmap;
    image = image.convertToFormat(QImage::Format_RGBA8888);
    bitmap.width = image.width();
    bitmap.height = image.height();
    bitmap.rgba.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    for (int y = 0; y < bitmap.height; ++y) {
      const uchar* line = image.constScanLine(y);
      std::copy(line, line + static_cast<std::size_t>(bitmap.width) * 4,
                bitmap.rgba.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width * 4);
    }
    return bitmap;
  }
};

// Registered as the library loads; kept for the life of the process.
const bool registered = (VariableGraphics::Register(new Decoder), true);

}  // namespace
