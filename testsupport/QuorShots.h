#pragma once
// Pictures a window test takes of what a person would see: saved as PNG files only when
// QUOR_SHOTS_DIR names a folder, so test runs leave nothing in shared places.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdlib>

namespace quortest {

inline void SaveShot(const QImage& img, const QString& name) {
  const char* folder = std::getenv("QUOR_SHOTS_DIR");
  if (!folder || !*folder) return;
  img.save(QString::fromUtf8(folder) + "/" + name + ".png");
}
inline void SaveShot(const QPixmap& picture, const QString& name) { SaveShot(picture.toImage(), name); }

}  // namespace quortest
