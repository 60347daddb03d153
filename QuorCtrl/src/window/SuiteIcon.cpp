/*
 * Turns the company icon's ARGB pixels into a QIcon, or returns an empty one if the icon is
 * missing or has too few pixels.
 */
#include "QuorCtrl/window/SuiteIcon.h"

#include <QImage>
#include <QPixmap>

#include "QuorStd/CSTDGlobeInfo.h"

QIcon SuiteIcon() {
  CStdIconPtr icon = STDGlobeInfo()->GetCompanyIcon(-1);
  if (!icon || icon->nSize <= 0 ||
      icon->aryArgb.size() < static_cast<size_t>(icon->nSize) * static_cast<size_t>(icon->nSize))
    return QIcon();
  QImage img(reinterpret_cast<const uchar*>(icon->aryArgb.data()), icon->nSize, icon->nSize,
             icon->nSize * 4, QImage::Format_ARGB32);
  // The QImage only borrows the icon's array; copy() gives it pixels of its own.
  return QIcon(QPixmap::fromImage(img.copy()));
}
