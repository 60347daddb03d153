// Fills, frames, lines and images with effects and shadows for the HTML drawer.
#include "QuorCtrl/html/CPPDrawManager.h"

#include <QLinearGradient>
#include <QPen>

#include <algorithm>

void CPPDrawManager::GetSizeOfBitmap(const QImage& bitmap, QSize* size) const {
  // A null image reports 0 by 0, and a null size pointer is ignored.
  if (size) *size = bitmap.isNull() ? QSize(0, 0) : bitmap.size();
}

void CPPDrawManager::GetSizeOfIcon(const QImage& icon, QSize* size) const {
  if (size) *size = icon.isNull() ? QSize(0, 0) : icon.size();
}

// Returns a recoloured copy with masked pixels made transparent. In ARGB32 each pixel is one QRgb
// with colour not multiplied by alpha, so the channels can be changed on their own. The first
// writable scanLine() detaches shared data, which leaves src unchanged.
QImage CPPDrawManager::Prepared(const QImage& src, bool useMask, COLORREF mask, unsigned effect, COLORREF mono) {
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  // A COLORREF has red in its low byte, a QRgb has blue there: 0x0000FF becomes 0xFF0000. Alpha is
  // cut off so that only colour is compared.
  const QRgb maskRgb = qRgb(int(mask & 0xFF), int((mask >> 8) & 0xFF), int((mask >> 16) & 0xFF)) & 0xFFFFFF;
  const QColor monoColor = ToColor(mono);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      QRgb p = line[x];
      // The test uses the source colour, before an effect can alter it, and ignores the pixel's
      // alpha.
      if (useMask && (p & 0xFFFFFF) == maskRgb) {
        line[x] = 0;
        continue;
      }
      int r = qRed(p), g = qGreen(p), b = qBlue(p);
      const int a = qAlpha(p);
      // Monochrome replaces the colour and bypasses the other effects; alpha stays, so the shape
      // is kept.
      if (effect & IMAGE_EFFECT_MONOCHROME) {
        r = monoColor.red();
        g = monoColor.green();
        b = monoColor.blue();
      } else {
        // The remaining effects add up in this order. A grey of 200 is darkened to 150, and
        // lightening then brings it to 150 + 52 = 202.
        if (effect & IMAGE_EFFECT_GRAYEN) r = g = b = qGray(r, g, b);
        if (effect & IMAGE_EFFECT_DARKEN) {
          r = r * 3 / 4;
          g = g * 3 / 4;
          b = b * 3 / 4;
        }
        if (effect & IMAGE_EFFECT_LIGHTEN) {
          r += (255 - r) / 2;
          g += (255 - g) / 2;
          b += (255 - b) / 2;
        }
      }
      line[x] = qRgba(r, g, b, a);
    }
  }
  return img;
}

// Scales the image if needed and draws it, with an optional shadow. With shadow set and a shadow
// effect chosen, a one-colour silhouette is drawn at the offset and the image stays at x, y. With
// shadow set but no such effect, the image itself moves by the offset.
void CPPDrawManager::DrawWithShadow(QPainter* dc, int x, int y, int width, int height, const QImage& img,
                                    unsigned effect, bool shadow, int shadowX, int shadowY, int depthX, int depthY,
                                    COLORREF shadowColor) {
  if (!dc || img.isNull() || width <= 0 || height <= 0) return;
  const QImage scaled =
      img.size() == QSize(width, height) ? img : img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (shadow) {
    if (effect & (IMAGE_EFFECT_SHADOW | IMAGE_EFFECT_GRADIENT_SHADOW)) {
      // The image's silhouette in the shadow colour; a gradient shadow is softer.
      QImage sil = scaled;
      const QColor c = ToColor(shadowColor);
      const bool gradient = effect & IMAGE_EFFECT_GRADIENT_SHADOW;
      for (int yy = 0; yy < sil.height(); ++yy) {
        // The writable scanLine() gives the silhouette its own pixels; until then it shares them
        // with scaled, which is still to be drawn.
        QRgb* line = reinterpret_cast<QRgb*>(sil.scanLine(yy));
        for (int xx = 0; xx < sil.width(); ++xx)
          if (qAlpha(line[xx])) line[xx] = qRgba(c.red(), c.green(), c.blue(), gradient ? 160 : 255);
      }
      (void)depthX;
      (void)depthY;
      // Drawn before the image, so the image covers the part of the shadow beneath it.
      dc->drawImage(QPoint(x + shadowX, y + shadowY), sil);
    } else {
      x += shadowX;  // the raised look of a hot image without a shadow
      y += shadowY;
    }
  }
  dc->drawImage(QPoint(x, y), scaled);
}

void CPPDrawManager::DrawBitmap(QPainter* dc, int x, int y, int width, int height, const QImage& bitmap, bool useMask,
                                COLORREF mask, unsigned effect, bool shadow, int shadowX, int shadowY, int depthX,
                                int depthY, COLORREF shadowColor) {
  // Masking comes before scaling: smooth scaling blends edge pixels, which would then no longer
  // match the mask colour exactly. The shadow colour also serves as the monochrome colour.
  DrawWithShadow(dc, x, y, width, height, Prepared(bitmap, useMask, mask, effect, shadowColor), effect, shadow,
                 shadowX, shadowY, depthX, depthY, shadowColor);
}

void CPPDrawManager::DrawIcon(QPainter* dc, int x, int y, int width, int height, const QImage& icon, unsigned effect,
                              bool shadow, int shadowX, int shadowY, int depthX, int depthY, COLORREF shadowColor) {
  // Icons are drawn without a mask colour; their transparency comes from the alpha channel alone.
  DrawWithShadow(dc, x, y, width, height, Prepared(icon, false, 0, effect, shadowColor), effect, shadow, shadowX,
                 shadowY, depthX, depthY, shadowColor);
}

// Cuts one frame out of the strip and draws it like any bitmap. Frames count left to right, then
// down: in a strip 64 wide with frames 16 wide, index 6 is column 2 of row 1.
void CPPDrawManager::DrawImageList(QPainter* dc, int x, int y, int width, int height, const QImage& strip, int index,
                                   int frameWidth, int frameHeight, bool useMask, COLORREF mask, unsigned effect,
                                   bool shadow, int shadowX, int shadowY, int depthX, int depthY,
                                   COLORREF shadowColor) {
  if (frameWidth <= 0 || frameHeight <= 0 || index < 0) return;
  const int columns = strip.width() / frameWidth;
  // Catches a null strip or one narrower than a frame, before the division by columns below.
  if (columns <= 0) return;
  const int col = index % columns, row = index / columns;
  // A frame whose row does not fit wholly inside the strip is not drawn.
  if ((row + 1) * frameHeight > strip.height()) return;
  const QImage frame = strip.copy(col * frameWidth, row * frameHeight, frameWidth, frameHeight);
  DrawBitmap(dc, x, y, width, height, frame, useMask, mask, effect, shadow, shadowX, shadowY, depthX, depthY,
             shadowColor);
}

// Fills the rectangle with a gradient chosen by number; the two unnamed arguments have no
// influence. An unlisted number, such as 0 or 7, gives a plain fill in the first colour.
void CPPDrawManager::FillEffect(QPainter* dc, int effect, const QRect& rect, COLORREF first, COLORREF middle,
                                COLORREF end, int, int) {
  if (!dc || rect.isEmpty()) return;
  const QColor a = ToColor(first), m = ToColor(middle), e = ToColor(end);
  // These effects run left to right; the other gradients run top to bottom.
  const bool horizontal = effect == 1 || effect == 3 || effect == 5 || effect == 9 || effect == 11;
  QLinearGradient g(rect.topLeft(), horizontal ? rect.topRight() : rect.bottomLeft());
  switch (effect) {
    case 1:
    case 2:
      g.setColorAt(0, a);
      g.setColorAt(1, e);
      break;
    case 3:
    case 4:
      // Runs from the first colour to the end colour at the centre and back; the middle colour
      // counts only for effects 5 and 6.
      g.setColorAt(0, a);
      g.setColorAt(0.5, e);
      g.setColorAt(1, a);
      break;
    case 5:
    case 6:
      g.setColorAt(0, a);
      g.setColorAt(0.5, m);
      g.setColorAt(1, e);
      break;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      g.setColorAt(0, a);
      g.setColorAt(1, e);
      break;
    default:  // solid and noise
      dc->fillRect(rect, a);
      return;
  }
  dc->fillRect(rect, g);
}

void CPPDrawManager::DrawRectangle(QPainter* dc, const QRect& rect, COLORREF first, COLORREF second, int style,
                                   int width) {
  if (!dc || style == 0 || width < 1 || rect.width() <= 0 || rect.height() <= 0) return;
  const QColor c1 = ToColor(first), c2 = ToColor(second);
  // Draws one frame: left and top in the first colour, right and bottom in the second.
  auto outline = [&](const QRect& r) {
    if (r.width() <= 0 || r.height() <= 0) return;
    // The border is no thicker than the rectangle: width 5 on a rectangle 3 high gives 3.
    const int w = std::min({width, r.width(), r.height()});
    if (style == 2 || style == 3) {
      // Dashed and dotted frames are one pixel wide whatever width says.
      QPen pen(c1, 1, style == 2 ? Qt::DashLine : Qt::DotLine);
      dc->save();
      dc->setPen(pen);
      dc->drawLine(r.left(), r.top(), r.right(), r.top());
      dc->drawLine(r.left(), r.top(), r.left(), r.bottom());
      pen.setColor(c2);
      dc->setPen(pen);
      dc->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      dc->drawLine(r.right(), r.top(), r.right(), r.bottom());
      dc->restore();
      return;
    }
    dc->fillRect(QRect(r.left(), r.top(), r.width(), w), c1);
    dc->fillRect(QRect(r.left(), r.top(), w, r.height()), c1);
    // QRect's bottom() is the last row inside, hence the + 1: for top 0, height 10 and w 2 it is
    // 9, and the band covers rows 8 and 9. Drawn after the first colour, the second one wins at
    // the shared corners.
    dc->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c2);
    dc->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c2);
  };
  outline(rect);
  // The double style adds an inner frame. At width 1 the outer line is on pixel 0, pixel 1 stays
  // free and the inner line is on pixel 2. If no room is left, outline() draws nothing.
  if (style == 6) outline(rect.adjusted(2 * width, 2 * width, -2 * width, -2 * width));
}

// Style 0 draws nothing, 2 is dashed, 3 is dotted, and other values give a solid line.
void CPPDrawManager::DrawLine(QPainter* dc, int x1, int y1, int x2, int y2, COLORREF color, int penStyle,
                              int penWidth) {
  if (!dc || penWidth < 1 || penStyle == 0) return;
  Qt::PenStyle ps = Qt::SolidLine;
  if (penStyle == 2) ps = Qt::DashLine;
  else if (penStyle == 3) ps = Qt::DotLine;
  // A flat cap ends the line at its end points; Qt's default square cap would lengthen it by half
  // the pen width at each end.
  QPen pen(ToColor(color), penWidth, ps, Qt::FlatCap);
  dc->save();
  dc->setPen(pen);
  dc->drawLine(x1, y1, x2, y2);
  dc->restore();
}

void CPPDrawManager::MultipleCopy(QPainter* dc, int x, int y, int width, int height, const QImage& source) {
  // Besides skipping useless work, the null check keeps the loops below from stepping by 0 and
  // never ending.
  if (!dc || source.isNull() || width <= 0 || height <= 0) return;
  dc->save();
  // Tiles are drawn whole and cut at the edge: a 20-pixel image over a width of 50 starts at 0, 20
  // and 40, and the last tile shows 10 pixels. Intersecting keeps a clip the caller has already
  // set.
  dc->setClipRect(QRect(x, y, width, height), Qt::IntersectClip);
  for (int yy = y; yy < y + height; yy += source.height())
    for (int xx = x; xx < x + width; xx += source.width()) dc->drawImage(QPoint(xx, yy), source);
  dc->restore();
}
