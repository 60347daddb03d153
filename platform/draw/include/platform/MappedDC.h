#pragma once
// A mapping of logical coordinates onto a drawing device, as an isotropic window and
// viewport do: device = offset + scale × logical, with one scale for both axes and
// either axis possibly flipped (a negative viewport height turns Y up). Entities draw
// in logical units through it; the device receives device units. Pen widths and font
// sizes are logical and scaled with the coordinates; a pen width of 0 stays one pixel.
// Given two scales, each axis keeps its own: a font's height takes the vertical one,
// widths the horizontal one.
// A text runs in its logical direction, as lines and arcs do: a flipped axis mirrors
// its escapement (so a text turned like its drawing's lines stays on them under the
// Y-up mapping of drawings), while its glyphs stay upright and its alignment flags
// keep their meaning as seen.
#include <vector>

#include "platform/DrawDevice.h"
#include "platform/PlatformExport.h"

namespace plat {

class PLATFORM_EXPORT CMappedDC : public CDC {
 public:
  // The mapping starts in the target's selected pen, brush, font and text state.
  CMappedDC(CDC* target, double sx, double sy, double ox, double oy);

  double X(double x) const { return ox_ + sx_ * x; }
  double Y(double y) const { return oy_ + sy_ * y; }
  double Len(double d) const;

  DrawPen SelectPen(const DrawPen& pen) override;
  DrawBrush SelectBrush(const DrawBrush& brush) override;
  DrawFont SelectFont(const DrawFont& font) override;
  std::uint32_t SetTextColor(std::uint32_t c) override;
  int SetBkMode(int mode) override;
  unsigned SetTextAlign(unsigned flags) override;

  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Polyline(const std::vector<DrawPoint>& pts) override;
  void Polygon(const std::vector<DrawPoint>& pts) override;
  void Dot(double x, double y) override;
  void PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int fillMode) override;
  void Rectangle(double l, double t, double r, double b) override;
  void Ellipse(double l, double t, double r, double b) override;
  void Arc(double cx, double cy, double r, double start, double sweep) override;
  void TextOut(double x, double y, const std::string& text) override;
  void TextOutSpaced(double x, double y, const std::string& text,
                     const std::vector<double>& advances) override;
  DrawSize GetTextExtent(const std::string& text) override;
  void DrawImage(double l, double t, double r, double b, int w, int h,
                 const std::vector<std::uint8_t>& rgba) override;
  void FillSolidRect(double l, double t, double r, double b, std::uint32_t c) override;
  void SetClipRect(double l, double t, double r, double b) override;
  void ResetClip() override;
  int DpiY() const override;
  bool IsMetafile() const override;

  // The device escapement of a logical one. An escapement e (tenths of a degree) runs
  // along (cos e, −sin e) in the coordinates it is given in; the mapping turns that
  // direction into (±cos e, ∓sin e) on the device.
  int Escapement(int e) const;

 private:
  std::vector<DrawPoint> Map(const std::vector<DrawPoint>& pts) const;

  CDC* t_;
  double sx_, sy_, ox_, oy_;
};

}  // namespace plat
