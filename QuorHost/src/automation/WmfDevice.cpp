/*
 * Turns drawing calls into 16-bit metafile records, collected as words in memory. Pen, brush and
 * font are plain state until a shape or text needs them; the Sync methods then compare them with
 * the last ones made and write object records only after a change. Everything recorded passes
 * through Record, which also tracks the largest record for the header. Close ends the list and
 * puts both headers in front, so it has to be the last call.
 */
#include "WmfDevice.h"

#include <algorithm>
#include <cmath>

namespace cadhost {

namespace {
constexpr std::uint16_t kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kSetBkMode = 0x0102,
                        kSetTextColor = 0x0209, kSetTextAlign = 0x012E, kSelectObject = 0x012D,
                        kDeleteObject = 0x01F0, kCreatePen = 0x02FA, kCreateBrush = 0x02FC,
                        kCreateFont = 0x02FB, kPolyline = 0x0325, kPolygon = 0x0324, kRectangle = 0x041B,
                        kEllipse = 0x0418, kTextOut = 0x0521;
// Split a 32-bit value into two words, passed low word first: 0x00FF8040 gives 0x8040 and 0x00FF.
std::int16_t Lo(std::uint32_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
std::int16_t Hi(std::uint32_t v) { return static_cast<std::int16_t>(v >> 16); }
}  // namespace

WmfDevice::WmfDevice(int width, int height, int unitsPerInch)
    : width_(std::clamp(width, 1, 32767)), height_(std::clamp(height, 1, 32767)), unitsPerInch_(unitsPerInch) {
  Record(kSetWindowOrg, {0, 0});
  // Metafile records hold their arguments last first, hence height before width. Both were clamped
  // to 32767 above so that they fit a signed word.
  Record(kSetWindowExt, {static_cast<std::int16_t>(height_), static_cast<std::int16_t>(width_)});
  Record(kSetBkMode, {static_cast<std::int16_t>(plat::BK_TRANSPARENT)});
}

// Infinite and NaN values become 0, as lround has no defined result for them. Others are rounded
// and held to the signed 16-bit range, so 70000 becomes 32767 instead of wrapping.
std::int16_t WmfDevice::Clamp(double v) const {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int16_t>(std::clamp(std::lround(v), -32767L, 32767L));
}

void WmfDevice::Record(std::uint16_t function, const std::vector<std::int16_t>& params) {
  // The size is counted in words and includes the three that precede the parameters: two for the
  // size itself and one for the function. Two parameters thus give 5.
  const std::uint32_t size = 3 + static_cast<std::uint32_t>(params.size());
  words_.push_back(static_cast<std::uint16_t>(size & 0xFFFF));
  words_.push_back(static_cast<std::uint16_t>(size >> 16));
  words_.push_back(function);
  for (std::int16_t p : params) words_.push_back(static_cast<std::uint16_t>(p));
  maxRecord_ = std::max(maxRecord_, size);
}

void WmfDevice::SyncPen() {
  if (penMade_ && madePen_ == pen_) return;
  if (penMade_) Record(kDeleteObject, {0});
  // The null style is written as 5; the other styles go out under their own enum value.
  const int style = pen_.style == plat::PenStyle::Null ? 5 : static_cast<int>(pen_.style);
  Record(kCreatePen, {static_cast<std::int16_t>(style), Clamp(pen_.width), 0, Lo(pen_.color), Hi(pen_.color)});
  Record(kSelectObject, {0});
  penMade_ = true;
  madePen_ = pen_;
}

void WmfDevice::SyncBrush() {
  if (brushMade_ && madeBrush_ == brush_) return;
  if (brushMade_) Record(kDeleteObject, {1});
  Record(kCreateBrush, {static_cast<std::int16_t>(brush_.hollow ? 1 : 0), Lo(brush_.color), Hi(brush_.color), 0});
  Record(kSelectObject, {1});
  brushMade_ = true;
  madeBrush_ = brush_;
}

void WmfDevice::SyncFont() {
  if (fontMade_ && madeFont_ == font_) return;
  if (fontMade_) Record(kDeleteObject, {2});
  std::vector<std::int16_t> p = {Clamp(font_.height), Clamp(font_.width), static_cast<std::int16_t>(font_.escapement),
                                 static_cast<std::int16_t>(font_.escapement), static_cast<std::int16_t>(font_.weight),
                                 static_cast<std::int16_t>(font_.italic ? 1 : 0), 0 /* charset 0, quality */, 0, 0};
  // Face name: 32 bytes, zero-padded.
  std::string face = font_.face.substr(0, 31);
  face.resize(32, '\0');
  for (std::size_t i = 0; i < face.size(); i += 2)
    p.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(face[i]) |
                                          (static_cast<unsigned char>(face[i + 1]) << 8)));
  Record(kCreateFont, p);
  Record(kSelectObject, {2});
  fontMade_ = true;
  madeFont_ = font_;
}

// Writes the point count and then x before y for each point, unlike the reversed order of other
// records. Lists under 2 or over 8000 points leave no record.
void WmfDevice::Points(std::uint16_t function, const std::vector<plat::DrawPoint>& pts) {
  if (pts.size() < 2 || pts.size() > 8000) return;
  std::vector<std::int16_t> p = {static_cast<std::int16_t>(pts.size())};
  for (const auto& q : pts) p.push_back(Clamp(q.x)), p.push_back(Clamp(q.y));
  Record(function, p);
}

// Each call records its own line of two points and then moves the current position. Polyline
// leaves that position alone.
void WmfDevice::LineTo(double x, double y) {
  SyncPen();
  Points(kPolyline, {cur_, {x, y}});
  cur_ = {x, y};
}

void WmfDevice::Polyline(const std::vector<plat::DrawPoint>& pts) {
  SyncPen();
  Points(kPolyline, pts);
}

void WmfDevice::Polygon(const std::vector<plat::DrawPoint>& pts) {
  SyncPen();
  SyncBrush();
  Points(kPolygon, pts);
}

void WmfDevice::Rectangle(double l, double t, double r, double b) {
  SyncPen();
  SyncBrush();
  // The corners go in reversed: bottom, right, top, left.
  Record(kRectangle, {Clamp(b), Clamp(r), Clamp(t), Clamp(l)});
}

void WmfDevice::Ellipse(double l, double t, double r, double b) {
  SyncPen();
  SyncBrush();
  Record(kEllipse, {Clamp(b), Clamp(r), Clamp(t), Clamp(l)});
}

void WmfDevice::Arc(double cx, double cy, double r, double start, double sweep) {
  // Device y runs down while arc angles run from +x towards +y of the drawing.
  const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (3.14159265358979 / 36))) + 1);
  std::vector<plat::DrawPoint> pts;
  for (int i = 0; i < n; ++i) {
    const double a = start + sweep * i / (n - 1);
    pts.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  Polyline(pts);
}

// The count stays the true byte length, while an odd text gets a zero byte to fill its last word:
// "Abc" is written as 3, 0x6241, 0x0063. The position follows, y before x. Colour and alignment
// are recorded anew for each text.
void WmfDevice::TextOut(double x, double y, const std::string& text) {
  if (text.empty() || text.size() > 2000) return;
  SyncFont();
  Record(kSetTextColor, {Lo(textColor_), Hi(textColor_)});
  Record(kSetTextAlign, {static_cast<std::int16_t>(textAlign_)});
  std::vector<std::int16_t> p = {static_cast<std::int16_t>(text.size())};
  std::string bytes = text;
  if (bytes.size() % 2) bytes += '\0';
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    p.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  p.push_back(Clamp(y));
  p.push_back(Clamp(x));
  Record(kTextOut, p);
}

// An estimate without font metrics: 0.6 of the height per byte. Four bytes at height -10 give 24
// by 10; a height of 0 counts as 12.
plat::DrawSize WmfDevice::GetTextExtent(const std::string& text) {
  const double h = std::fabs(font_.height) > 0 ? std::fabs(font_.height) : 12;
  return {0.6 * h * static_cast<double>(text.size()), h};
}

void WmfDevice::FillSolidRect(double l, double t, double r, double b, std::uint32_t color) {
  const plat::DrawPen pen = pen_;
  const plat::DrawBrush brush = brush_;
  pen_ = {color, 0, plat::PenStyle::Null};
  brush_ = {color, false};
  // The far edges move out by one, so a fill up to 1999 is recorded as 2000. Pen and brush are put
  // back afterwards, and the next shape's Sync calls notice the change.
  Rectangle(l, t, r + 1, b + 1);
  pen_ = pen;
  brush_ = brush;
}

// Appends the end record to the stored words, so a second call would add another one.
std::vector<std::uint8_t> WmfDevice::Close() {
  Record(0x0000, {});
  std::vector<std::uint16_t> head;
  // Placeable header: key, handle, bounds, units per inch, reserved, checksum.
  head = {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_),
          static_cast<std::uint16_t>(unitsPerInch_), 0, 0};
  std::uint16_t sum = 0;
  // The checksum is the exclusive or of the ten header words before it.
  for (std::uint16_t w : head) sum ^= w;
  head.push_back(sum);
  // Metafile header: in memory, 9 words, version 3.0, total size, objects, largest record.
  const std::uint32_t total = 9 + static_cast<std::uint32_t>(words_.size());
  // The total covers this header and the records, but not the placeable header. An empty picture
  // has records of 5, 5, 4 and 3 words, so the total is 26 and the largest record 5.
  const std::uint16_t meta[9] = {1, 9, 0x0300, static_cast<std::uint16_t>(total & 0xFFFF),
                                 static_cast<std::uint16_t>(total >> 16), 3,
                                 static_cast<std::uint16_t>(maxRecord_ & 0xFFFF),
                                 static_cast<std::uint16_t>(maxRecord_ >> 16), 0};
  head.insert(head.end(), meta, meta + 9);
  head.insert(head.end(), words_.begin(), words_.end());
  std::vector<std::uint8_t> out;
  out.reserve(head.size() * 2);
  // Words go out low byte first on any machine.
  for (std::uint16_t w : head) out.push_back(static_cast<std::uint8_t>(w & 0xFF)), out.push_back(static_cast<std::uint8_t>(w >> 8));
  return out;
}

}  // namespace cadhost
