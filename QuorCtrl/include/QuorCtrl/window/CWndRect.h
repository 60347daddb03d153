#pragma once
// A window rectangle as the suite's settings files and placement records hold it:
// right and bottom lie one past the last pixel, so width = right - left.
#include <QRect>

#include <cstdint>

struct CWndRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  CWndRect() = default;
  CWndRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  static CWndRect FromQRect(const QRect& r) {
    return CWndRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
  }
  QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const CWndRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CWndRect& o) const { return !(*this == o); }
};
