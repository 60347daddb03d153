/*
 * Keeps the drawing state that devices share, and implements a device that paints nothing but
 * appends its drawing calls to a list. Select and Set calls swap one piece of state and return the
 * old one, so a caller restores it by selecting the returned value. The recorder copies the state
 * into each operation through Op, which keeps later selections from altering earlier entries.
 * LineTo starts at the point that MoveTo or the previous LineTo left.
 */
#include "platform/DrawDevice.h"

#include <cmath>
#include <utility>

#include "platform/Encoding.h"

namespace plat {

CDC::~CDC() = default;

DrawPen CDC::SelectPen(const DrawPen& pen) {
  DrawPen old = pen_;
  pen_ = pen;
  return old;
}
DrawBrush CDC::SelectBrush(const DrawBrush& brush) {
  DrawBrush old = brush_;
  brush_ = brush;
  return old;
}
DrawFont CDC::SelectFont(const DrawFont& font) {
  DrawFont old = font_;
  font_ = font;
  return old;
}
std::uint32_t CDC::SetTextColor(std::uint32_t color) {
  std::uint32_t old = textColor_;
  textColor_ = color;
  return old;
}
int CDC::SetBkMode(int mode) {
  int old = bkMode_;
  bkMode_ = mode;
  return old;
}
unsigned CDC::SetTextAlign(unsigned flags) {
  unsigned old = textAlign_;
  textAlign_ = flags;
  return old;
}
void CDC::MoveTo(double x, double y) { cur_ = {x, y}; }

// Fallback for a device without a point of its own: a line one unit long to the right. It goes
// through MoveTo and so changes the current point, which the recorder's Dot leaves alone.
void CDC::Dot(double x, double y) {
  MoveTo(x, y);
  LineTo(x + 1, y);
}

namespace {
// An op that carries only its points beyond the selected state.
DrawOp WithPoints(DrawOp op, std::vector<DrawPoint> pts) {
  op.pts = std::move(pts);
  return op;
}
}  // namespace

// Rings go out one by one as separate polygons, so the fill mode has no effect here. A device that
// fills rings jointly has to override this.
void CDC::PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int) {
  for (const auto& ring : rings) Polygon(ring);
}

void CDC::TextOutSpaced(double x, double y, const std::string& text,
                        const std::vector<double>& advances) {
  const std::u32string cps = Utf8ToUtf32(text);
  // Advances pair with code points, not bytes. When the counts differ there is no usable pairing,
  // and the text is drawn with the device's own spacing.
  if (cps.empty() || advances.size() != cps.size()) {
    TextOut(x, y, text);
    return;
  }
  double total = 0;
  for (double a : advances) total += a;
  const unsigned align = textAlign_;
  const unsigned h = align & TA_CENTER;
  // Offset of the first character from the reference point along the text. Advances 10, 20, 30
  // total 60: centred, the characters start at -30, -20 and 0; right-aligned, at -60, -50 and -30.
  double at = h == TA_CENTER ? -total / 2 : h == TA_RIGHT ? -total : 0;
  // Escapement turns counter-clockwise as seen on the Y-down device.
  const double turn = font_.escapement / 10.0 * 3.14159265358979323846 / 180.0;
  // Unit vector of the text's direction. An escapement of 900 gives (0, -1), which runs up a
  // Y-down device.
  const double ux = std::cos(turn), uy = -std::sin(turn);
  // Each character is placed by its left edge, since the alignment is already in the starting
  // offset; leaving the old flags on would shift every character again. The vertical flags stay,
  // and the caller's flags are put back after the loop.
  SetTextAlign((align & ~TA_CENTER) | TA_LEFT);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    TextOut(x + at * ux, y + at * uy, Utf32ToUtf8(std::u32string(1, cps[i])));
    at += advances[i];
  }
  SetTextAlign(align);
}

DrawOp CRecordDC::Op(DrawOp::Kind kind) const {
  DrawOp op;
  op.kind = kind;
  op.pen = pen_;
  op.brush = brush_;
  op.font = font_;
  op.color = textColor_;
  op.align = textAlign_;
  return op;
}

void CRecordDC::LineTo(double x, double y) {
  DrawOp op = Op(DrawOp::Line);
  // Both ends are stored, so a recorded line can be read without the entries before it.
  op.pts = {cur_, {x, y}};
  ops.push_back(std::move(op));
  cur_ = {x, y};
}
void CRecordDC::Polyline(const std::vector<DrawPoint>& pts) {
  ops.push_back(WithPoints(Op(DrawOp::Polyline), pts));
}
void CRecordDC::Polygon(const std::vector<DrawPoint>& pts) {
  ops.push_back(WithPoints(Op(DrawOp::Polygon), pts));
}
void CRecordDC::Dot(double x, double y) { ops.push_back(WithPoints(Op(DrawOp::Dot), {{x, y}})); }
void CRecordDC::TextOutSpaced(double x, double y, const std::string& text,
                              const std::vector<double>& advances) {
  TextOut(x, y, text);
  // TextOut has just appended the entry, so the advances are attached to it afterwards. They are
  // kept as given, without comparing their count with the text.
  if (!ops.empty() && ops.back().kind == DrawOp::Text) ops.back().advances = advances;
}
void CRecordDC::PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int fillMode) {
  DrawOp op = Op(DrawOp::PolyPolygon);
  op.rings = rings;
  op.fillMode = fillMode;
  // The points are also laid end to end in pts, so a reader that ignores ring borders still finds
  // them all.
  for (const auto& ring : rings) op.pts.insert(op.pts.end(), ring.begin(), ring.end());
  ops.push_back(std::move(op));
}
void CRecordDC::Rectangle(double left, double top, double right, double bottom) {
  ops.push_back(WithPoints(Op(DrawOp::Rectangle), {{left, top}, {right, bottom}}));
}
void CRecordDC::Ellipse(double left, double top, double right, double bottom) {
  ops.push_back(WithPoints(Op(DrawOp::Ellipse), {{left, top}, {right, bottom}}));
}
void CRecordDC::Arc(double cx, double cy, double r, double start, double sweep) {
  DrawOp op = Op(DrawOp::Arc);
  op.cx = cx;
  op.cy = cy;
  op.r = r;
  op.start = start;
  op.sweep = sweep;
  ops.push_back(std::move(op));
}
void CRecordDC::TextOut(double x, double y, const std::string& text) {
  DrawOp op = Op(DrawOp::Text);
  op.pts = {{x, y}};
  op.text = text;
  ops.push_back(std::move(op));
}

DrawSize CRecordDC::GetTextExtent(const std::string& text) {
  // Counts UTF-8 lead bytes: continuation bytes have the form 10xxxxxx and are skipped, so a
  // character of three bytes counts once.
  std::size_t points = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++points;
  double h = std::fabs(font_.height);
  // Without an explicit width a character is taken as half the height. A height of -10 makes "ab"
  // 10 wide and 10 high, independent of installed fonts.
  double w = font_.width > 0 ? font_.width : h * 0.5;
  return {w * static_cast<double>(points), h};
}

void CRecordDC::DrawImage(double left, double top, double right, double bottom, int width,
                          int height, const std::vector<std::uint8_t>&) {
  DrawOp op = Op(DrawOp::Image);
  op.pts = {{left, top}, {right, bottom}};
  // An image entry reuses cx and cy for its size in pixels; the pixels themselves are not kept.
  op.cx = width;
  op.cy = height;
  ops.push_back(std::move(op));
}
void CRecordDC::FillSolidRect(double left, double top, double right, double bottom,
                              std::uint32_t color) {
  DrawOp op = Op(DrawOp::Fill);
  op.pts = {{left, top}, {right, bottom}};
  // Replaces the text colour that Op filled in.
  op.color = color;
  ops.push_back(std::move(op));
}
void CRecordDC::SetClipRect(double left, double top, double right, double bottom) {
  ops.push_back(WithPoints(Op(DrawOp::Clip), {{left, top}, {right, bottom}}));
}
void CRecordDC::ResetClip() { ops.push_back(Op(DrawOp::Unclip)); }

std::vector<const DrawOp*> CRecordDC::OfKind(DrawOp::Kind kind) const {
  // The pointers lead into ops itself, in drawing order, so they are good only while ops stays
  // unchanged.
  std::vector<const DrawOp*> out;
  for (const DrawOp& op : ops)
    if (op.kind == kind) out.push_back(&op);
  return out;
}

}  // namespace plat
