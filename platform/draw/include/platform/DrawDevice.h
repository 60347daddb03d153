#pragma once
// The 2-D drawing device that entities, tables and previews draw into, in place of a
// Windows device context. Coordinates are device units as doubles; callers that must
// truncate (grips, text cells) do so themselves. Colours are 0x00BBGGRR (red in the
// lowest byte), as GetRGBByIndex gives them. Angles are radians and run from +x towards
// +y of the device (counter-clockwise as seen under the Y-up mapping of drawings). Backends: QPainter and SVG (platform/drawqt) and the recorder
// below, which tests read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

struct DrawPoint {
  double x = 0, y = 0;
};

enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, Null = 5 };

struct DrawPen {
  std::uint32_t color = 0;
  double width = 0;  // 0: one device pixel
  PenStyle style = PenStyle::Solid;
  bool operator==(const DrawPen&) const = default;
};

struct DrawBrush {
  std::uint32_t color = 0xFFFFFF;
  bool hollow = true;  // a hollow brush fills nothing
  bool operator==(const DrawBrush&) const = default;
};

// A font as the Windows logical font describes it: height < 0 is the character height,
// > 0 the cell height, in device units; width 0 lets the face choose; escapement in
// tenths of a degree counter-clockwise as seen on the device (from +x towards −y, the
// other way round from arc angles).
struct DrawFont {
  std::string face;
  double height = 0;
  double width = 0;
  int escapement = 0;
  int weight = 0;
  bool italic = false;
  bool operator==(const DrawFont&) const = default;
};

// Text alignment flags keep the Windows values the drawing code combines.
enum : unsigned {
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
enum : int { BK_TRANSPARENT = 1, BK_OPAQUE = 2 };
// How overlapping rings of one shape are filled: alternately (a ring inside another is
// a hole) or by the winding number.
enum : int { FILL_ALTERNATE = 1, FILL_WINDING = 2 };

struct DrawSize {
  double cx = 0, cy = 0;
};

class PLATFORM_EXPORT CDC {
 public:
  virtual ~CDC();

  // State; each setter returns the previous value.
  virtual DrawPen SelectPen(const DrawPen& pen);
  virtual DrawBrush SelectBrush(const DrawBrush& brush);
  virtual DrawFont SelectFont(const DrawFont& font);
  virtual std::uint32_t SetTextColor(std::uint32_t color);
  virtual int SetBkMode(int mode);
  virtual unsigned SetTextAlign(unsigned flags);
  const DrawPen& GetPen() const { return pen_; }
  const DrawBrush& GetBrush() const { return brush_; }
  const DrawFont& GetFont() const { return font_; }
  std::uint32_t GetTextColor() const { return textColor_; }
  unsigned GetTextAlign() const { return textAlign_; }
  int GetBkMode() const { return bkMode_; }
  DrawPoint GetCurrentPosition() const { return cur_; }

  // Primitives, drawn with the selected pen (and brush for closed shapes).
  virtual void MoveTo(double x, double y);
  virtual void LineTo(double x, double y) = 0;
  virtual void Polyline(const std::vector<DrawPoint>& pts) = 0;
  virtual void Polygon(const std::vector<DrawPoint>& pts) = 0;
  // A point as wide as the pen (one pixel for width 0): the dots of line types. The
  // base, for devices without points, strokes one device unit.
  virtual void Dot(double x, double y);
  // Closed rings filled together by fillMode (FILL_*), each outlined with the pen. The
  // base draws each ring on its own, for devices that cannot do better.
  virtual void PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int fillMode);
  virtual void Rectangle(double left, double top, double right, double bottom) = 0;
  virtual void Ellipse(double left, double top, double right, double bottom) = 0;
  // Arc of the circle (cx, cy, r) from start over sweep (negative: clockwise).
  virtual void Arc(double cx, double cy, double r, double start, double sweep) = 0;
  // Text (UTF-8) at (x, y) placed by the alignment flags, in the selected font,
  // text colour and background mode.
  virtual void TextOut(double x, double y, const std::string& text) = 0;
  virtual DrawSize GetTextExtent(const std::string& text) = 0;
  // A text whose code points stand advances[i] apart along the baseline (device units,
  // one per code point), placed by the alignment flags as a whole. The base writes the
  // characters one by one; a count that does not match writes the text plainly.
  virtual void TextOutSpaced(double x, double y, const std::string& text,
                             const std::vector<double>& advances);
  // An RGBA picture (4 bytes a pixel, rows top down) stretched into the rectangle.
  virtual void DrawImage(double left, double top, double right, double bottom, int width,
                         int height, const std::vector<std::uint8_t>& rgba) = 0;
  virtual void FillSolidRect(double left, double top, double right, double bottom,
                             std::uint32_t color) = 0;
  virtual void SetClipRect(double left, double top, double right, double bottom) = 0;
  virtual void ResetClip() = 0;

  // Vertical resolution in dots per inch (the device's LOGPIXELSY).
  virtual int DpiY() const { return 96; }
  // True for a metafile device (texts are measured and sized as on a 96-dpi device).
  virtual bool IsMetafile() const { return false; }

 protected:
  DrawPen pen_;
  DrawBrush brush_;
  DrawFont font_;
  std::uint32_t textColor_ = 0;
  int bkMode_ = BK_OPAQUE;
  unsigned textAlign_ = TA_LEFT | TA_TOP;
  DrawPoint cur_;
};

// One recorded call, with the state it was drawn in.
struct DrawOp {
  enum Kind { Line, Polyline, Polygon, Rectangle, Ellipse, Arc, Text, Image, Fill, Clip, Unclip, PolyPolygon, Dot };
  Kind kind = Line;
  std::vector<DrawPoint> pts;  // Line: from, to; Rectangle/Ellipse/Image/Fill/Clip: the two corners; Dot: where
  std::vector<std::vector<DrawPoint>> rings;  // PolyPolygon, with its fill mode
  std::vector<double> advances;               // Text written with a spacing array
  int fillMode = 0;
  double cx = 0, cy = 0, r = 0, start = 0, sweep = 0;  // Arc
  std::string text;
  DrawPen pen;
  DrawBrush brush;
  DrawFont font;
  std::uint32_t color = 0;  // text colour of Text, fill colour of Fill
  unsigned align = 0;
};

// Records every call instead of drawing. Text extents are those of a fixed-pitch face:
// every code point is |height| × 0.5 wide (width × 1 when a width is set), the cell
// |height| high.
class PLATFORM_EXPORT CRecordDC : public CDC {
 public:
  explicit CRecordDC(int dpiY = 96, bool metafile = false) : dpi_(dpiY), metafile_(metafile) {}
  void LineTo(double x, double y) override;
  void Polyline(const std::vector<DrawPoint>& pts) override;
  void Polygon(const std::vector<DrawPoint>& pts) override;
  void Dot(double x, double y) override;
  void PolyPolygon(const std::vector<std::vector<DrawPoint>>& rings, int fillMode) override;
  void Rectangle(double left, double top, double right, double bottom) override;
  void Ellipse(double left, double top, double right, double bottom) override;
  void Arc(double cx, double cy, double r, double start, double sweep) override;
  void TextOut(double x, double y, const std::string& text) override;
  void TextOutSpaced(double x, double y, const std::string& text,
                     const std::vector<double>& advances) override;
  DrawSize GetTextExtent(const std::string& text) override;
  void DrawImage(double left, double top, double right, double bottom, int width, int height,
                 const std::vector<std::uint8_t>& rgba) override;
  void FillSolidRect(double left, double top, double right, double bottom,
                     std::uint32_t color) override;
  void SetClipRect(double left, double top, double right, double bottom) override;
  void ResetClip() override;
  int DpiY() const override { return dpi_; }
  bool IsMetafile() const override { return metafile_; }

  std::vector<DrawOp> ops;
  // The recorded operations of one kind.
  std::vector<const DrawOp*> OfKind(DrawOp::Kind kind) const;
  void Clear() { ops.clear(); }

 private:
  DrawOp Op(DrawOp::Kind kind) const;
  int dpi_;
  bool metafile_;
};

}  // namespace plat
