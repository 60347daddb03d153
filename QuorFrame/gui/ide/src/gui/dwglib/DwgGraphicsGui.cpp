// The drawing thumbnails' pictures through Qt's image classes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "dwglib/DwgGraphics.h"

namespace {

// Converts to ARGB32 first, so that each pixel is one 32-bit value, then packs the rows without
// gaps: pixel (x, y) lands at y * width + x. A null image gives a default DwgPicture.
DwgPicture FromImage(const QImage& src) {
  DwgPicture pic;
  if (src.isNull()) return pic;
  const QImage img = src.convertToFormat(QImage::Format_ARGB32);
  pic.width = img.width();
  pic.height = img.height();
  pic.argb.resize(static_cast<size_t>(pic.width) * pic.height);
  for (int y = 0; y < pic.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    std::copy(line, line + pic.width, pic.argb.begin() + static_cast<ptrdiff_t>(y) * pic.width);
  }
  return pic;
}

QImage ToImage(const DwgPicture& pic) {
  if (pic.IsNull()) return QImage();
  // This constructor only wraps the memory of pic.argb; copy() gives the result its own pixels, so
  // it may outlive pic.
  return QImage(reinterpret_cast<const uchar*>(pic.argb.data()), pic.width, pic.height,
                pic.width * 4, QImage::Format_ARGB32)
      .copy();
}

class Thumbnails final : public DwgGraphics {
 public:
  bool DecodeImage(const std::string& bytes, DwgPicture& out) override {
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
      return false;
    out = FromImage(img);
    return !out.IsNull();
  }

  DwgPicture Fit(const DwgPicture& pic, int width, int height) override {
    QImage canvas(width, height, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    // A null picture leaves the canvas plain black. Otherwise it is centred: 200 x 100 fitted into
    // 100 x 100 becomes 100 x 50, drawn at y = 25.
    const QImage src = ToImage(pic);
    if (!src.isNull()) {
      const QImage scaled = src.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      QPainter p(&canvas);
      p.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
    }
    return FromImage(canvas);
  }

  bool ReadEntry(const std::string& path, const std::string& stamp, DwgPicture& out,
                 bool& none) override {
    QImage cached;
    // A missing or unreadable entry and one with another stamp are all misses, and leave out and
    // none untouched.
    if (!cached.load(QString::fromStdString(path), "PNG") ||
        cached.text("stamp") != QString::fromStdString(stamp))
      return false;
    // A hit with none set means there is known to be no picture; out is then not filled.
    none = cached.text("none") == "1";
    if (!none) out = FromImage(cached);
    return true;
  }

  bool EncodeEntry(const DwgPicture* pic, const std::string& stamp, std::string& bytes) override {
    QImage store;
    if (pic) {
      store = ToImage(*pic);
    } else {
      // An image needs at least one pixel to be saved, so "no picture" is stored as a transparent
      // 1 x 1 image carrying the text that ReadEntry looks for.
      store = QImage(1, 1, QImage::Format_ARGB32);
      store.fill(Qt::transparent);
      store.setText("none", "1");
    }
    // The stamp is stored inside the PNG, so it cannot be separated from its pixels.
    store.setText("stamp", QString::fromStdString(stamp));
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    // Light compression: the entries are small and written often.
    if (!store.save(&buf, "PNG", 80)) return false;
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
  }
};

// Registered as the library loads; kept for the life of the process.
const bool registered = (DwgGraphics::Register(new Thumbnails), true);

}  // namespace
