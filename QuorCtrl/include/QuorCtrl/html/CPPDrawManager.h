#pragma once
// Drawing helpers of the HTML drawer: fill effects, framed rectangles, lines, and
// images drawn with effects (grey, darker, lighter, one colour) and drop shadows.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <cstdint>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CPPDrawManager {
 public:
  using COLORREF = std::uint32_t;  // 0x00BBGGRR, red in the low byte

  enum Effect : unsigned {
    IMAGE_EFFECT_NONE = 0,
    IMAGE_EFFECT_GRAYEN = 0x1,
    IMAGE_EFFECT_DARKEN = 0x2,
    IMAGE_EFFECT_LIGHTEN = 0x4,
    IMAGE_EFFECT_MONOCHROME = 0x8,
    IMAGE_EFFECT_SHADOW = 0x100,
    IMAGE_EFFECT_GRADIENT_SHADOW = 0x200,
  };

  static QColor ToColor(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
  static COLORREF FromColor(const QColor& c) {
    return COLORREF(c.red()) | (COLORREF(c.green()) << 8) | (COLORREF(c.blue()) << 16);
  }

  void GetSizeOfBitmap(const QImage& bitmap, QSize* size) const;
  void GetSizeOfIcon(const QImage& icon, QSize* size) const;

  void DrawBitmap(QPainter* dc, int x, int y, int width, int height, const QImage& bitmap, bool useMask,
                  COLORREF mask, unsigned effect, bool shadow, int shadowX, int shadowY, int depthX, int depthY,
                  COLORREF shadowColor);
  void DrawIcon(QPainter* dc, int x, int y, int width, int height, const QImage& icon, unsigned effect,
                bool shadow, int shadowX, int shadowY, int depthX, int depthY, COLORREF shadowColor);
  void DrawImageList(QPainter* dc, int x, int y, int width, int height, const QImage& strip, int index,
                     int frameWidth, int frameHeight, bool useMask, COLORREF mask, unsigned effect, bool shadow,
                     int shadowX, int shadowY, int depthX, int depthY, COLORREF shadowColor);

  // Fill effect codes: 0 solid, 1..4 two- and three-way gradients, 5/6 three-colour
  // gradients; the shades and bumps are drawn as the nearest gradient.
  void FillEffect(QPainter* dc, int effect, const QRect& rect, COLORREF first, COLORREF middle, COLORREF end,
                  int granularity = 5, int coloring = 0);
  // Left and top edges in the first colour, right and bottom in the second; style 0 or
  // width below 1 draws nothing, 6 is two outlines, the inner inset by twice the width.
  void DrawRectangle(QPainter* dc, const QRect& rect, COLORREF first, COLORREF second, int style, int width);
  void DrawLine(QPainter* dc, int x1, int y1, int x2, int y2, COLORREF color, int penStyle, int penWidth);
  // Tiles the source over the rectangle from its top-left corner.
  void MultipleCopy(QPainter* dc, int x, int y, int width, int height, const QImage& source);

 private:
  static QImage Prepared(const QImage& src, bool useMask, COLORREF mask, unsigned effect, COLORREF mono);
  void DrawWithShadow(QPainter* dc, int x, int y, int width, int height, const QImage& img, unsigned effect,
                      bool shadow, int shadowX, int shadowY, int depthX, int depthY, COLORREF shadowColor);
};
