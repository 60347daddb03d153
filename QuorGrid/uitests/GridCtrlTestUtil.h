/*
 * Turns a grid window into an image and counts the pixels of one colour in an area, for tests of
 * painting.
 */
#pragma once
// What the grid window shows, as pixels to count.
#include <QImage>
#include <QRect>

#include <algorithm>

#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"

namespace gridctrltest {

inline QImage Grab(CGridCtrl& grid) {
  quortest::Settle(20);
  return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The area is clipped to the image, and the mask drops the alpha byte, so only red, green and blue
// decide.
inline int Count(const QImage& img, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = std::max(0, area.top()); y <= area.bottom() && y < img.height(); ++y)
    for (int x = std::max(0, area.left()); x <= area.right() && x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

}  // namespace gridctrltest
