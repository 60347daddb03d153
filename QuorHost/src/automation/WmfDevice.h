#pragma once
// A drawing device that writes a placeable Windows metafile (16-bit records, device
// units as logical units): pens, solid brushes, polylines, polygons, ellipses, texts.
// Arcs become polylines and pictures are left out.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DrawDevice.h"

namespace cadhost {

class WmfDevice : public plat::CDC {
 public:
  // The picture's size in device units and how many of them make an inch.
  WmfDevice(int width, int height, int unitsPerInch);

  void LineTo(double x, double y) override;
  void Polyline(const std::vector<plat::DrawPoint>& pts) override;
  void Polygon(const std::vector<plat::DrawPoint>& pts) override;
  void Rectangle(double left, double top, double right, double bottom) override;
  void Ellipse(double left, double top, double right, double bottom) override;
  void Arc(double cx, double cy, double r, double start, double sweep) override;
  void TextOut(double x, double y, const std::string& text) override;
  plat::DrawSize GetTextExtent(const std::string& text) override;
  void DrawImage(double, double, double, double, int, int, const std::vector<std::uint8_t>&) override {}
  void FillSolidRect(double left, double top, double right, double bottom, std::uint32_t color) override;
  void SetClipRect(double, double, double, double) override {}
  void ResetClip() override {}
  bool IsMetafile() const override { return true; }

  // The whole file: placeable header, metafile header, records, end record.
  std::vector<std::uint8_t> Close();

 private:
  void Record(std::uint16_t function, const std::vector<std::int16_t>& params);
  void Points(std::uint16_t function, const std::vector<plat::DrawPoint>& pts);
  void SyncPen();
  void SyncBrush();
  void SyncFont();
  std::int16_t Clamp(double v) const;

  int width_, height_, unitsPerInch_;
  std::vector<std::uint16_t> words_;
  std::uint32_t maxRecord_ = 0;
  // Object slots: 0 the pen, 1 the brush, 2 the font, each replaced when it changes.
  bool penMade_ = false, brushMade_ = false, fontMade_ = false;
  plat::DrawPen madePen_;
  plat::DrawBrush madeBrush_;
  plat::DrawFont madeFont_;
};

}  // namespace cadhost
