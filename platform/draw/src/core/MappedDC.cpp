/*
 * Forwards drawing calls to another device after converting coordinates, lengths and angles. State
 * is held twice: the inherited members keep the logical values that callers selected, while the
 * target gets the converted ones. The current point is likewise kept in logical units and
 * converted when a line is drawn. The target is borrowed and must outlive the mapping.
 */
#include "platform/MappedDC.h"

#include <cmath>

namespace plat {

CMappedDC::CMappedDC(CDC* target, double sx, double sy, double ox, double oy)
    : t_(target), sx_(sx), sy_(sy), ox_(ox), oy_(oy) {
  pen_ = t_->GetPen();
  brush_ = t_->GetBrush();
  font_ = t_->GetFont();
  textColor_ = t_->GetTextColor();
  bkMode_ = t_->GetBkMode();
  textAlign_ = t_->GetTextAlign();
}

// The absolute value keeps lengths positive when the X axis is flipped.
double CMappedDC::Len(double d) const { return d * std::fabs(sx_); }

DrawPen CMappedDC::SelectPen(const DrawPen& pen) {
  DrawPen dev = pen;
  dev.width = Len(pen.width);
  t_->SelectPen(dev);
  // Returns the logical pen, not the scaled one, so selecting it again does not apply the scale
  // twice.
  return CDC::SelectPen(pen);
}
DrawBrush CMappedDC::SelectBrush(const DrawBrush& brush) {
  t_->SelectBrush(brush);
  return CDC::SelectBrush(brush);
}
DrawFont CMappedDC::SelectFont(const DrawFont& font) {
  DrawFont dev = font;
  // Only the magnitude of the scale is applied, so the sign of the height survives; CPainterDC
  // reads a positive height as cell height and a negative one as em size. A height of -10 at a
  // vertical scale of -0.5 becomes -5.
  dev.height = font.height * std::fabs(sy_);
  dev.width = Len(font.width);
  dev.escapement = Escapement(font.escapement);
  t_->SelectFont(dev);
  return CDC::SelectFont(font);
}
std::uint32_t CMappedDC::SetTextColor(std::uint32_t c) {
  t_->SetTextColor(c);
  return CDC::SetTextColor(c);
}
int CMappedDC::SetBkMode(int mode) {
  t_->SetBkMode(mode);
  return CDC::SetBkMode(mode);
}
unsigned CMappedDC::SetTextAlign(unsigned flags) {
  t_->SetTextAlign(flags);
  return CDC::SetTextAlign(flags);
}

void CMappedDC::MoveTo(double x, double y) {
  CDC::MoveTo(x, y);
  t_->MoveTo(X(x), Y(y));
}
void CMappedDC::LineTo(double x, double y) {
  // The start is sent again for each line because the target's current point may have moved since,
  // for instance through a Dot drawn as a short line.
  t_->MoveTo(X(cur_.x), Y(cur_.y));
  t_->LineTo(X(x), Y(y));
  cur_ = {x, y};
}
void CMappedDC::Polyline(const std::vector<DrawPoint>& pts) { t_->Polyline(Map(pts)); }
void CMappedDC::Polygon(const std::vector<DrawPoint>& pts) { t_->Polygon(Map(pts)); }
void CMappedDC::Dot(double x, double y) { t_->Dot(X(x), Y(y)); }
void CMappedDC::PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int fillMode) {
  std::vector<std::vector<DrawPoint>> mapped;
  mapped.reserve(rings.size());
  for (const auto& ring : rings) mapped.push_back(Map(ring));
  t_->PolyPolygon(mapped, fillMode);
}
void CMappedDC::Rectangle(double l, double t, double r, double b) {
  // Under a flipped axis the corners arrive in swapped order: with Y = 240 - y, top 5 and bottom
  // -5 become 235 and 245. The target must accept either order.
  t_->Rectangle(X(l), Y(t), X(r), Y(b));
}
void CMappedDC::Ellipse(double l, double t, double r, double b) {
  t_->Ellipse(X(l), Y(t), X(r), Y(b));
}
void CMappedDC::Arc(double cx, double cy, double r, double start, double sweep) {
  // Angles run from +x towards +y; a flipped axis mirrors them.
  if (sx_ < 0) start = 3.14159265358979323846 - start, sweep = -sweep;
  // Applied after the X flip, so both can act: start 0.3 and sweep 1.9 become -0.3 and -1.9 with Y
  // flipped, and 0.3 - π and 1.9 with both.
  if (sy_ < 0) start = -start, sweep = -sweep;
  t_->Arc(X(cx), Y(cy), Len(r), start, sweep);
}
void CMappedDC::TextOut(double x, double y, const std::string& text) {
  t_->TextOut(X(x), Y(y), text);
}
void CMappedDC::TextOutSpaced(double x, double y, const std::string& text,
                              const std::vector<double>& advances) {
  std::vector<double> scaled(advances.size());
  // Advances stay positive; the direction they run in comes from the escapement already converted
  // by SelectFont.
  for (std::size_t i = 0; i < advances.size(); ++i) scaled[i] = Len(advances[i]);
  t_->TextOutSpaced(X(x), Y(y), text, scaled);
}
DrawSize CMappedDC::GetTextExtent(const std::string& text) {
  DrawSize s = t_->GetTextExtent(text);
  // A horizontal scale of zero would divide by zero, so the device's measure is then returned
  // unchanged. At scale 0.5, a device width of 5 comes back as 10.
  const double k = std::fabs(sx_) > 0 ? std::fabs(sx_) : 1.0;
  return {s.cx / k, s.cy / k};
}
void CMappedDC::DrawImage(double l, double t, double r, double b, int w, int h,
                          const std::vector<std::uint8_t>& rgba) {
  t_->DrawImage(X(l), Y(t), X(r), Y(b), w, h, rgba);
}
void CMappedDC::FillSolidRect(double l, double t, double r, double b, std::uint32_t c) {
  t_->FillSolidRect(X(l), Y(t), X(r), Y(b), c);
}
void CMappedDC::SetClipRect(double l, double t, double r, double b) {
  t_->SetClipRect(X(l), Y(t), X(r), Y(b));
}
void CMappedDC::ResetClip() { t_->ResetClip(); }
int CMappedDC::DpiY() const { return t_->DpiY(); }
bool CMappedDC::IsMetafile() const { return t_->IsMetafile(); }

int CMappedDC::Escapement(int e) const {
  if (sx_ >= 0 && sy_ >= 0) return e;
  const long long v = e;  // any int, negated or shifted without overflow
  // For e = 300, a flipped Y gives -300, a flipped X 1500 and both 2100.
  long long d;
  if (sx_ >= 0)
    d = -v;  // Y flipped
  else if (sy_ >= 0)
    d = 1800 - v;  // X flipped
  else
    d = v + 1800;  // both: a half turn
  // The remainder of a negative number is negative in C++, hence the added turn: -300 ends as
  // 3300. Results here lie in 0 to 3599, whereas the unflipped case above returns e untouched.
  return static_cast<int>(((d % 3600) + 3600) % 3600);
}

std::vector<DrawPoint> CMappedDC::Map(const std::vector<DrawPoint>& pts) const {
  std::vector<DrawPoint> out;
  out.reserve(pts.size());
  for (const DrawPoint& p : pts) out.push_back({X(p.x), Y(p.y)});
  return out;
}

}  // namespace plat
