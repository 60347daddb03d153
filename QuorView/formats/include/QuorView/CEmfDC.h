#pragma once
// The drawing device that writes an enhanced metafile: every call becomes EMF records
// in logical units equal to device units (the default mapping), so the picture plays
// back the same on any reader. Arcs are written as polylines, pictures as 32-bit DIBs.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"
#include "platform/DrawDevice.h"

class QUORVIEW_EXPORT CEmfDC : public plat::CDC {
 public:
  // description: the application text of the header (empty: none).
  explicit CEmfDC(const std::string& description = std::string());
  ~CEmfDC() override;

  void LineTo(double x, double y) override;
  void Polyline(const std::vector<plat::DrawPoint>& pts) override;
  void Polygon(const std::vector<plat::DrawPoint>& pts) override;
  void PolyPolygon(const std::vector<std::vector<plat::DrawPoint>>& rings, int fillMode) override;
  void Rectangle(double left, double top, double right, double bottom) override;
  void Ellipse(double left, double top, double right, double bottom) override;
  void Arc(double cx, double cy, double r, double start, double sweep) override;
  void TextOut(double x, double y, const std::string& text) override;
  void TextOutSpaced(double x, double y, const std::string& text,
                     const std::vector<double>& advances) override;
  plat::DrawSize GetTextExtent(const std::string& text) override;
  void DrawImage(double left, double top, double right, double bottom, int width, int height,
                 const std::vector<std::uint8_t>& rgba) override;
  void FillSolidRect(double left, double top, double right, double bottom,
                     std::uint32_t color) override;
  void SetClipRect(double left, double top, double right, double bottom) override;
  void ResetClip() override;
  bool IsMetafile() const override { return true; }

  // Fixes the picture's bounds (device units, inclusive) and its frame in 0.01 mm;
  // without it the bounds are what was drawn and the frame follows at 96 dpi.
  void SetBounds(int left, int top, int right, int bottom);
  void SetFrame(int left, int top, int right, int bottom);
  // Ends the picture: the whole EMF (header, records, EOF). The device is spent.
  std::vector<std::uint8_t> Close();

 private:
  // The advance of each UTF-16 unit of text in the selected font (the second unit of a
  // pair advances 0), from the face's own metrics; without the face, half the height.
  std::vector<double> Advances(const std::u16string& text) const;
  void WriteText(double x, double y, const std::u16string& text, const std::vector<double>& dx);
  void Record(std::uint32_t type, const std::vector<std::uint8_t>& params);
  std::uint32_t NewHandle();
  void SelectReplacing(std::uint32_t selected, std::uint32_t old);
  void SyncPen();
  void SyncBrush();
  void SyncFont();
  void SyncText();
  void Grow(double x, double y);
  void PolyRecord(std::uint32_t type, const std::vector<plat::DrawPoint>& pts);

  std::string description_;
  std::vector<std::uint8_t> records_;
  std::uint32_t recordCount_ = 0;
  std::vector<bool> handles_{true};  // slot 0 is the metafile itself
  std::uint32_t penHandle_ = 0, brushHandle_ = 0, fontHandle_ = 0;
  plat::DrawPen writtenPen_;
  plat::DrawBrush writtenBrush_;
  plat::DrawFont writtenFont_;
  bool penWritten_ = false, brushWritten_ = false, fontWritten_ = false;
  std::uint32_t writtenTextColor_ = 0;
  int writtenBkMode_ = plat::BK_OPAQUE;
  unsigned writtenAlign_ = 0;
  int writtenFillMode_ = plat::FILL_ALTERNATE;
  bool haveDrawn_ = false, fixedBounds_ = false, fixedFrame_ = false;
  std::int64_t bl_ = 0, bt_ = 0, br_ = 0, bb_ = 0;
  std::int64_t fl_ = 0, ft_ = 0, fr_ = 0, fb_ = 0;
};
