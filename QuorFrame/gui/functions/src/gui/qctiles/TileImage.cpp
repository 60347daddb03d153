/*
 * Encodes, loads and tests pictures for the tile functions and finds the window they report into.
 * A picture is encoded completely in memory before the disk is touched, so a failing encoder
 * leaves the target file alone.
 */
#include "gui/qctiles/TileImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JImageOpr.h"
#include "platform/Folders.h"

namespace qctiles {

std::string FormatFor(const std::string& path) { return JImageOpr::WriterFormatFor(path); }

bool SaveAtomic(const QImage& picture, const std::string& path, const std::string& format) {
  if (picture.isNull() || path.empty() || format.empty()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&buffer, QByteArray::fromStdString(format));
  // The comparison expects lower-case names; other formats keep the writer's default quality.
  if (format == "jpg" || format == "jpeg") writer.setQuality(80);
  if (!writer.write(picture)) return false;
  return plat::WriteFileAtomic(path, bytes.toStdString());
}

bool IsBlank(const QImage& picture) {
  // An unreadable picture is not blank, so a damaged parent tile is not copied to its children.
  if (picture.isNull()) return false;
  const QImage argb = picture.format() == QImage::Format_ARGB32
                          ? picture
                          : picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = line[x];
      // Colour is ignored where alpha is 0: 0x00123456 passes, and so does half-transparent white,
      // but 0xFFFFFFFE ends the test.
      if (qAlpha(p) != 0 && (p & 0xFFFFFFu) != 0xFFFFFFu) return false;
    }
  }
  return true;
}

QImage LoadPicture(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(false);
  return reader.read();
}

CBatchProgressWnd* ProgressWindow(bool create) {
  // The window library registers this hook to open the batch progress window.
  static const char* const kHook = "QR_BUILD_PROGRESS_DLG";
  CBatchProgressWnd* wnd = FindBatchProgressWnd();
  if (!wnd && create && IsWindowSession() && STDGlobeInfo()->HasFunction(kHook)) {
    STDGlobeInfo()->RunFunction(kHook, "1", "");
    // Looked up again because the hook's own result is not used; it can still be null.
    wnd = FindBatchProgressWnd();
  }
  return wnd;
}

std::string Slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace qctiles
