#pragma once
// The drawing device on a QPainter (a window, a QImage, a PDF writer, the SVG writer
// of SvgDC.h). It keeps the conventions of plat::CDC:
// - colours are 0x00BBGGRR;
// - arc angles run from the device's +x axis towards its +y axis, so under a Y-up
//   mapping an arc turns counter-clockwise as drawings expect, and on a plain Y-down
//   device the whole picture is simply mirrored (never the complementary arc);
// - text escapement turns counter-clockwise as seen, the reference point follows the
//   TA_* flags (left/centre/right, top/bottom/baseline), an opaque background fills
//   the text cell white (the device has no background colour of its own, and white is
//   the default of the devices the drawing code was written for);
// - a pen of width 0, or thinner than a device pixel under the painter's transform, is
//   one device pixel wide;
// - rings of a PolyPolygon are filled together by the fill mode.
#include <memory>
#include <string>

#include "platform/DrawDevice.h"

class QPainter;
class QFont;

namespace plat {

class PLATFORM_EXPORT CPainterDC : public CDC {
 public:
  // Draws onto painter, which must be active and outlive this device. dpiY 0 takes the
  // resolution of the painter's device.
  explicit CPainterDC(QPainter* painter, int dpiY = 0, bool metafile = false);
  ~CPainterDC() override;
  CPainterDC(const CPainterDC&) = delete;
  CPainterDC& operator=(const CPainterDC&) = delete;

  void LineTo(double x, double y) override;
  void Polyline(const std::vector<DrawPoint>& pts) override;
  void Polygon(const std::vector<DrawPoint>& pts) override;
  void Dot(double x, double y) override;
  void PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int fillMode) override;
  void Rectangle(double left, double top, double right, double bottom) override;
  void Ellipse(double left, double top, double right, double bottom) override;
  void Arc(double cx, double cy, double r, double start, double sweep) override;
  void TextOut(double x, double y, const std::string& text) override;
  DrawSize GetTextExtent(const std::string& text) override;
  void DrawImage(double left, double top, double right, double bottom, int width, int height,
                 const std::vector<std::uint8_t>& rgba) override;
  void FillSolidRect(double left, double top, double right, double bottom,
                     std::uint32_t color) override;
  void SetClipRect(double left, double top, double right, double bottom) override;
  void ResetClip() override;
  int DpiY() const override { return dpi_; }
  bool IsMetafile() const override { return metafile_; }

  QPainter* Painter() const { return painter_; }

 protected:
  CPainterDC();
  void Attach(QPainter* painter, int dpiY, bool metafile);

 private:
  void ApplyPen();
  void ApplyBrush();
  QFont MakeFont() const;

  QPainter* painter_ = nullptr;
  int dpi_ = 96;
  bool metafile_ = false;
};

}  // namespace plat
