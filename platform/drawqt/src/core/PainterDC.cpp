/*
 * Draws through a QPainter it does not own. Selected pens, brushes and fonts only change the
 * inherited state; each drawing method turns what it needs into Qt objects just before painting,
 * so the painter's own pen and brush need not be kept in step in between. Measuring and drawing
 * text build their font the same way and therefore agree. Without a painter the drawing calls do
 * nothing.
 */
#include "platform/PainterDC.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRawFont>
#include <QByteArray>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// The lowest byte is red, the reverse of Qt's usual order: 0x0000FF gives (255, 0, 0).
QColor ToQColor(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

QPolygonF ToPolygon(const std::vector<DrawPoint>& pts) {
  QPolygonF poly;
  poly.reserve(static_cast<qsizetype>(pts.size()));
  for (const DrawPoint& p : pts) poly << QPointF(p.x, p.y);
  return poly;
}

// A mapping with a flipped axis hands over swapped corners. Sorting them avoids rectangles of
// negative size: top 245 and bottom 235 give y 235 and height 10.
QRectF Normalised(double left, double top, double right, double bottom) {
  return QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                QPointF(std::max(left, right), std::max(top, bottom)));
}

constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;

// The face's stated average character width at the font's size, unrounded (the font
// engine's own answer is scaled by a whole-pixel em); the metrics' answer without one.
double FaceAverageWidth(const QFont& font, const QFontMetricsF& fm, double emPx) {
  const QRawFont raw = QRawFont::fromFont(font);
  if (raw.isValid() && raw.unitsPerEm() > 0) {
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 4) {
      // Font tables are big-endian and this field is a signed 16-bit number at offset 2, so the
      // bytes are joined high first and the cast restores the sign.
      const int avg = static_cast<std::int16_t>((static_cast<unsigned char>(os2[2]) << 8) |
                                                static_cast<unsigned char>(os2[3]));
      // Scales font units to pixels: an average of 1000 at 2000 units per em and an em of 16
      // pixels gives 8.
      if (avg > 0 && emPx > 0) return avg * emPx / raw.unitsPerEm();
    }
  }
  return fm.averageCharWidth();
}

}  // namespace

// Leaves the device without a painter until a derived class calls Attach.
CPainterDC::CPainterDC() = default;

CPainterDC::CPainterDC(QPainter* painter, int dpiY, bool metafile) {
  Attach(painter, dpiY, metafile);
}

CPainterDC::~CPainterDC() = default;

void CPainterDC::Attach(QPainter* painter, int dpiY, bool metafile) {
  painter_ = painter;
  metafile_ = metafile;
  dpi_ = dpiY;
  // The resolution comes from the caller if positive, else from the painter's device, else it is
  // 96.
  if (dpi_ <= 0) dpi_ = painter_ && painter_->device() ? painter_->device()->logicalDpiY() : 96;
  if (dpi_ <= 0) dpi_ = 96;
  if (painter_) painter_->setRenderHint(QPainter::Antialiasing, false);
}

// Requires a painter; the callers check for one first.
void CPainterDC::ApplyPen() {
  if (pen_.style == PenStyle::Null) {
    painter_->setPen(Qt::NoPen);
    return;
  }
  QPen pen(ToQColor(pen_.color));
  // A pen thinner than a device pixel (width 0 included) draws a one-pixel cosmetic
  // line, as the drawings expect; Qt would thin such a geometric pen away.
  double width = pen_.width > 0 && std::isfinite(pen_.width) ? pen_.width : 0.0;
  if (width > 0) {
    const QTransform& t = painter_->combinedTransform();
    // The square root of the determinant is the mean scale of both axes. Under a painter scale of
    // 0.1, a pen of width 5 covers half a pixel and becomes a hairline, while one of width 20
    // stays geometric at two pixels.
    double scale = std::sqrt(std::fabs(t.determinant()));
    // Written as a negated test so that a scale that is not a number also ends as a hairline.
    if (!(width * scale >= 1.0)) width = 0.0;
  }
  pen.setWidthF(width);
  // A cosmetic pen ignores the painter's transform and so stays one pixel wide at any zoom.
  pen.setCosmetic(width == 0.0);
  switch (pen_.style) {
    case PenStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: pen.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  // Wide lines of the drawings are geometric pens with flat ends.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_->setPen(pen);
}

void CPainterDC::ApplyBrush() {
  if (brush_.hollow)
    painter_->setBrush(Qt::NoBrush);
  else
    painter_->setBrush(ToQColor(brush_.color));
}

void CPainterDC::LineTo(double x, double y) {
  if (painter_) {
    ApplyPen();
    painter_->drawLine(QPointF(cur_.x, cur_.y), QPointF(x, y));
  }
  // The current point advances even without a painter, as later lines start from it.
  cur_ = {x, y};
}

void CPainterDC::Polyline(const std::vector<DrawPoint>& pts) {
  if (!painter_ || pts.size() < 2) return;
  ApplyPen();
  painter_->drawPolyline(ToPolygon(pts));
}

void CPainterDC::Dot(double x, double y) {
  if (!painter_) return;
  ApplyPen();
  // Qt draws the point of a flat-capped pen as a square of its width.
  painter_->drawPoint(QPointF(x, y));
}

void CPainterDC::Polygon(const std::vector<DrawPoint>& pts) {
  if (!painter_ || pts.size() < 2) return;
  ApplyPen();
  ApplyBrush();
  // Qt closes the ring itself, so the first point need not be repeated.
  painter_->drawPolygon(ToPolygon(pts), Qt::OddEvenFill);
}

void CPainterDC::PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int fillMode) {
  if (!painter_) return;
  // All rings go into one path so that they are filled together. With the odd-even rule, a square
  // inside another leaves a hole; with the winding rule, it is filled if both run the same way
  // round.
  QPainterPath path;
  path.setFillRule(fillMode == FILL_WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  for (const auto& ring : rings) {
    if (ring.size() < 2) continue;
    path.addPolygon(ToPolygon(ring));
    // Closing draws the outline's last side.
    path.closeSubpath();
  }
  if (path.isEmpty()) return;
  ApplyPen();
  ApplyBrush();
  painter_->drawPath(path);
}

void CPainterDC::Rectangle(double left, double top, double right, double bottom) {
  if (!painter_) return;
  ApplyPen();
  ApplyBrush();
  painter_->drawRect(Normalised(left, top, right, bottom));
}

void CPainterDC::Ellipse(double left, double top, double right, double bottom) {
  if (!painter_) return;
  ApplyPen();
  ApplyBrush();
  painter_->drawEllipse(Normalised(left, top, right, bottom));
}

void CPainterDC::Arc(double cx, double cy, double r, double start, double sweep) {
  // The negated test also turns away a radius that is not a number.
  if (!painter_ || !(r > 0) || !std::isfinite(start) || !std::isfinite(sweep)) return;
  ApplyPen();
  // Qt measures arc angles counter-clockwise as seen on its Y-down device; ours run
  // from +x towards +y, hence the change of sign.
  QRectF box(cx - r, cy - r, 2 * r, 2 * r);
  QPainterPath path;
  // Moving to the start first matters: arcTo would otherwise join the path's current position to
  // the arc by a line. Start 0.3 and sweep 1.9 radians become about -17.2 and -108.9 degrees.
  path.arcMoveTo(box, -start * kDegPerRad);
  path.arcTo(box, -start * kDegPerRad, -sweep * kDegPerRad);
  // Stroking alone keeps the selected brush from filling the arc.
  painter_->strokePath(path, painter_->pen());
}

// The order matters: size, weight and slant are set before the width, because the stretch is a
// percentage of the natural width measured with them. A height of 0 leaves Qt's default size.
QFont CPainterDC::MakeFont() const {
  QFont font;
  if (!font_.face.empty()) font.setFamily(QString::fromStdString(font_.face));
  double px = std::fabs(font_.height);
  if (px > 0) {
    // Point sizes keep fractions that pixel sizes would round away.
    font.setPointSizeF(std::max(0.01, px * 72.0 / (painter_ ? painter_->device()->logicalDpiY() : 96)));
    if (font_.height > 0) {
      // A positive height is the cell height (ascent + descent), not the em size.
      QFontMetricsF fm(font, painter_ ? painter_->device() : nullptr);
      // For a wanted cell of 20 pixels, a font measuring 25 is reduced to 0.8 of its size.
      if (fm.height() > 0) font.setPointSizeF(std::max(0.01, font.pointSizeF() * px / fm.height()));
    }
  }
  if (font_.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(font_.weight, 1, 1000)));
  font.setItalic(font_.italic);
  if (font_.width > 0) {
    QFontMetricsF fm(font, painter_ ? painter_->device() : nullptr);
    const int dpi = painter_ && painter_->device() ? painter_->device()->logicalDpiY() : 96;
    // A wanted average width of 4 against a natural 5 gives a stretch of 80 percent.
    double natural = FaceAverageWidth(font, fm, font.pointSizeF() * dpi / 72.0);
    if (natural > 0)
      font.setStretch(std::clamp(static_cast<int>(std::lround(font_.width / natural * 100.0)), 1, 4000));
  }
  // Without kerning, a character's advance does not depend on its neighbours.
  font.setKerning(false);
  return font;
}

void CPainterDC::TextOut(double x, double y, const std::string& text) {
  if (!painter_ || text.empty()) return;
  QFont font = MakeFont();
  QFontMetricsF fm(font, painter_->device());
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  double w = fm.horizontalAdvance(s);
  double ascent = fm.ascent(), descent = fm.descent();

  double dx = 0;
  unsigned h = textAlign_ & TA_CENTER;
  if (h == TA_CENTER)
    dx = -w / 2;
  else if (h == TA_RIGHT)
    dx = -w;
  double baseline = 0;  // of the reference point's vertical position
  // TA_BASELINE doubles as the mask for the vertical flags. With ascent 12 and descent 3, the
  // baseline lies 12 below the reference point for top alignment and 3 above it for bottom
  // alignment.
  unsigned v = textAlign_ & TA_BASELINE;
  if (v == TA_BASELINE)
    baseline = 0;
  else if (v == TA_BOTTOM)
    baseline = -descent;
  else
    baseline = ascent;

  // The shift, rotation, font and pen set below apply to this text alone; restore undoes them.
  painter_->save();
  painter_->translate(x, y);
  // Qt's positive angles turn clockwise on a Y-down device, hence the minus: 900 becomes -90
  // degrees. Rotating after the shift makes the text turn about its reference point.
  if (font_.escapement != 0) painter_->rotate(-font_.escapement / 10.0);
  if (bkMode_ == BK_OPAQUE)
    painter_->fillRect(QRectF(dx, baseline - ascent, w, ascent + descent), Qt::white);
  painter_->setFont(font);
  painter_->setPen(ToQColor(textColor_));
  painter_->drawText(QPointF(dx, baseline), s);
  painter_->restore();
}

DrawSize CPainterDC::GetTextExtent(const std::string& text) {
  if (!painter_) return {};
  QFont font = MakeFont();
  QFontMetricsF fm(font, painter_->device());
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The extent ignores the escapement, and the height is that of the font, so an empty text still
  // has one.
  return {fm.horizontalAdvance(s), fm.height()};
}

void CPainterDC::DrawImage(double left, double top, double right, double bottom, int width,
                           int height, const std::vector<std::uint8_t>& rgba) {
  if (!painter_ || width <= 0 || height <= 0) return;
  // Dividing the buffer size avoids a product that could overflow. A 2 × 3 image needs 24 bytes;
  // with 20 the division gives 2 rows, fewer than 3, and nothing is drawn.
  if (rgba.size() / 4 / static_cast<std::size_t>(width) < static_cast<std::size_t>(height)) return;
  // The QImage refers to the caller's pixels without copying them, so it must not outlive this
  // call. Because the target rectangle is sorted, a flipped axis does not mirror the picture.
  QImage img(rgba.data(), width, height, width * 4, QImage::Format_RGBA8888);
  painter_->drawImage(Normalised(left, top, right, bottom), img);
}

void CPainterDC::FillSolidRect(double left, double top, double right, double bottom,
                               std::uint32_t color) {
  if (!painter_) return;
  // Uses the given colour directly, leaving the selected brush out and drawing no outline.
  painter_->fillRect(Normalised(left, top, right, bottom), ToQColor(color));
}

void CPainterDC::SetClipRect(double left, double top, double right, double bottom) {
  if (!painter_) return;
  // A new clip replaces the previous one rather than intersecting with it.
  painter_->setClipRect(Normalised(left, top, right, bottom), Qt::ReplaceClip);
}

void CPainterDC::ResetClip() {
  // Only switches clipping off; the next SetClipRect switches it on again.
  if (painter_) painter_->setClipping(false);
}

}  // namespace plat
