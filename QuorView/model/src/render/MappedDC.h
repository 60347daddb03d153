#pragma once
// A mapping of logical coordinates onto a drawing device, as an isotropic window and
// viewport do: device = offset + scale × logical, with one scale for both axes and
// either axis possibly flipped (a negative viewport height turns Y up). Entities draw
// in logical units through it; the device receives device units. Pen widths and font
// sizes are logical and scaled with the coordinates; a pen width of 0 stays one pixel.
// A text runs in its logical direction, as lines and arcs do: a flipped axis mirrors
// its escapement (so a text turned like its drawing's lines stays on them under the
// Y-up mapping of drawings), while its glyphs stay upright and its alignment flags
// keep their meaning as seen.
#include <cmath>
#include <vector>

#include "platform/DrawDevice.h"

namespace quorrender {

class CMappedDC : public plat::CDC {
 public:
  CMappedDC(plat::CDC* target, double sx, double sy, double ox, double oy)
      : t_(target), sx_(sx), sy_(sy), ox_(ox), oy_(oy) {
    pen_ = t_->GetPen();
    brush_ = t_->GetBrush();
    font_ = t_->GetFont();
    textColor_ = t_->GetTextColor();
    bkMode_ = t_->GetBkMode();
    textAlign_ = t_->GetTextAlign();
  }

  double X(double x) const { return ox_ + sx_ * x; }
  double Y(double y) const { return oy_ + sy_ * y; }
  double Len(double d) const { return d * std::fabs(sx_); }

  plat::DrawPen SelectPen(const plat::DrawPen& pen) override {
    plat::DrawPen dev = pen;
    dev.width = Len(pen.width);
    t_->SelectPen(dev);
    return CDC::SelectPen(pen);
  }
  plat::DrawBrush SelectBrush(const plat::DrawBrush& brush) override {
    t_->SelectBrush(brush);
    return CDC::SelectBrush(brush);
  }
  plat::DrawFont SelectFont(const plat::DrawFont& font) override {
    plat::DrawFont dev = font;
    dev.height = font.height * std::fabs(sy_);
    dev.width = Len(font.width);
    dev.escapement = Escapement(font.escapement);
    t_->SelectFont(dev);
    return CDC::SelectFont(font);
  }
  std::uint32_t SetTextColor(std::uint32_t c) override {
    t_->SetTextColor(c);
    return CDC::SetTextColor(c);
  }
  int SetBkMode(int mode) override {
    t_->SetBkMode(mode);
    return CDC::SetBkMode(mode);
  }
  unsigned SetTextAlign(unsigned flags) override {
    t_->SetTextAlign(flags);
    return CDC::SetTextAlign(flags);
  }

  void MoveTo(double x, double y) override {
    CDC::MoveTo(x, y);
    t_->MoveTo(X(x), Y(y));
  }
  void LineTo(double x, double y) override {
    t_->MoveTo(X(cur_.x), Y(cur_.y));
    t_->LineTo(X(x), Y(y));
    cur_ = {x, y};
  }
  void Polyline(const std::vector<plat::DrawPoint>& pts) override { t_->Polyline(Map(pts)); }
  void Polygon(const std::vector<plat::DrawPoint>& pts) override { t_->Polygon(Map(pts)); }
  void PolyPolygon(const std::vector<std::vector<plat::DrawPoint>>& rings, int fillMode) override {
    std::vector<std::vector<plat::DrawPoint>> mapped;
    mapped.reserve(rings.size());
    for (const auto& ring : rings) mapped.push_back(Map(ring));
    t_->PolyPolygon(mapped, fillMode);
  }
  void Rectangle(double l, double t, double r, double b) override {
    t_->Rectangle(X(l), Y(t), X(r), Y(b));
  }
  void Ellipse(double l, double t, double r, double b) override {
    t_->Ellipse(X(l), Y(t), X(r), Y(b));
  }
  void Arc(double cx, double cy, double r, double start, double sweep) override {
    // Angles run from +x towards +y; a flipped axis mirrors them.
    if (sx_ < 0) start = M_PI - start, sweep = -sweep;
    if (sy_ < 0) start = -start, sweep = -sweep;
    t_->Arc(X(cx), Y(cy), Len(r), start, sweep);
  }
  void TextOut(double x, double y, const std::string& text) override {
    t_->TextOut(X(x), Y(y), text);
  }
  void TextOutSpaced(double x, double y, const std::string& text,
                     const std::vector<double>& advances) override {
    std::vector<double> scaled(advances.size());
    for (std::size_t i = 0; i < advances.size(); ++i) scaled[i] = Len(advances[i]);
    t_->TextOutSpaced(X(x), Y(y), text, scaled);
  }
  plat::DrawSize GetTextExtent(const std::string& text) override {
    plat::DrawSize s = t_->GetTextExtent(text);
    const double k = std::fabs(sx_) > 0 ? std::fabs(sx_) : 1.0;
    return {s.cx / k, s.cy / k};
  }
  void DrawImage(double l, double t, double r, double b, int w, int h,
                 const std::vector<std::uint8_t>& rgba) override {
    t_->DrawImage(X(l), Y(t), X(r), Y(b), w, h, rgba);
  }
  void FillSolidRect(double l, double t, double r, double b, std::uint32_t c) override {
    t_->FillSolidRect(X(l), Y(t), X(r), Y(b), c);
  }
  void SetClipRect(double l, double t, double r, double b) override {
    t_->SetClipRect(X(l), Y(t), X(r), Y(b));
  }
  void ResetClip() override { t_->ResetClip(); }
  int DpiY() const override { return t_->DpiY(); }
  bool IsMetafile() const override { return t_->IsMetafile(); }

  // The device escapement of a logical one. An escapement e (tenths of a degree) runs
  // along (cos e, −sin e) in the coordinates it is given in; the mapping turns that
  // direction into (±cos e, ∓sin e) on the device.
  int Escapement(int e) const {
    if (sx_ >= 0 && sy_ >= 0) return e;
    const long long v = e;  // any int, negated or shifted without overflow
    long long d;
    if (sx_ >= 0)
      d = -v;  // Y flipped
    else if (sy_ >= 0)
      d = 1800 - v;  // X flipped
    else
      d = v + 1800;  // both: a half turn
    return static_cast<int>(((d % 3600) + 3600) % 3600);
  }

 private:
  std::vector<plat::DrawPoint> Map(const std::vector<plat::DrawPoint>& pts) const {
    std::vector<plat::DrawPoint> out;
    out.reserve(pts.size());
    for (const plat::DrawPoint& p : pts) out.push_back({X(p.x), Y(p.y)});
    return out;
  }

  plat::CDC* t_;
  double sx_, sy_, ox_, oy_;
};

}  // namespace quorrender
