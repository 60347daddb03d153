// The enhanced-metafile writer of the drawing device.
#include "QuorView/CEmfDC.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "QuorView/TrueTypeFont.h"
#include "platform/Encoding.h"

namespace {

// Record type numbers as the EMF format defines them. They go into the output as they are, so a
// value here can't be renumbered.
enum : std::uint32_t {
  EMR_HEADER = 1,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYPOLYGON = 8,
  EMR_EOF = 14,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_LINETO = 54,
  EMR_MOVETOEX = 27,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
};
// Stock objects of the format: the high bit marks them, they need no create record and own no slot
// in handles_. Selecting one is how a shape is drawn without outline or without fill.
constexpr std::uint32_t kNullBrush = 0x80000005, kNullPen = 0x80000008;
// Bytes of the fixed header up to and including the device size in micrometres. The description
// follows at once, so this is also its offset.
constexpr std::uint32_t kHeaderSize = 108;

// Writes the low byte first whatever the host's byte order, as the format wants; 0x00010203
// becomes 03 02 01 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Device units to the 32-bit coordinates of the file; what cannot be held is clamped.
std::int32_t Coord(double v) {
  // NaN and infinities become 0. Most callers drop such input before they get here, but pen widths
  // and font sizes come straight through.
  if (!std::isfinite(v)) return 0;
  // Rounds to nearest with halves going up: 2.5 gives 3 and -2.5 gives -2. The range is tested on
  // the double, since casting a value outside the 32-bit range would be undefined.
  const double r = std::floor(v + 0.5);
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}
void PutPoint(std::vector<std::uint8_t>& out, double x, double y) {
  Put32(out, static_cast<std::uint32_t>(Coord(x)));
  Put32(out, static_cast<std::uint32_t>(Coord(y)));
}
// Corners in the file's order, left-top then right-bottom. They are not sorted, so callers that
// need a proper box must pass one.
void PutRect(std::vector<std::uint8_t>& out, double l, double t, double r, double b) {
  PutPoint(out, l, t);
  PutPoint(out, r, b);
}
// The defaults of 0 are finite, so the same test serves a single point and a full rectangle.
bool Finite(double a, double b, double c = 0, double d = 0) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

}  // namespace

CEmfDC::CEmfDC(const std::string& description) : description_(description) {}
CEmfDC::~CEmfDC() = default;

// Every record except the header passes through here, which keeps recordCount_ and records_ in
// step for Close. The stored size counts the 8 bytes of type and size and must be a multiple of 4:
// 5 bytes of parameters are padded to 8 and the record says 16.
void CEmfDC::Record(std::uint32_t type, const std::vector<std::uint8_t>& params) {
  Put32(records_, type);
  const std::size_t padded = (params.size() + 3) & ~std::size_t{3};
  Put32(records_, static_cast<std::uint32_t>(8 + padded));
  records_.insert(records_.end(), params.begin(), params.end());
  records_.resize(records_.size() + (padded - params.size()), 0);
  ++recordCount_;
}

// Hands out the lowest free slot from 1 up and lengthens the table only when none is free. Slot 0
// is never searched because the code uses handle 0 for "no object of our own". Since the table
// does not shrink, its size is the handle count the header needs.
std::uint32_t CEmfDC::NewHandle() {
  for (std::size_t i = 1; i < handles_.size(); ++i)
    if (!handles_[i]) {
      handles_[i] = true;
      return static_cast<std::uint32_t>(i);
    }
  handles_.push_back(true);
  return static_cast<std::uint32_t>(handles_.size() - 1);
}

// Extends the drawn box, in whole device units rounded down, which Close writes to the header and
// from which it can derive the frame. Drawing methods call it with the points or corners they have
// put into a record.
void CEmfDC::Grow(double x, double y) {
  if (!Finite(x, y)) return;
  const std::int64_t ix = static_cast<std::int64_t>(std::floor(x));
  const std::int64_t iy = static_cast<std::int64_t>(std::floor(y));
  // The first point has to seed all four sides; otherwise the box would also take in whatever the
  // fields held before any drawing.
  if (!haveDrawn_) {
    bl_ = br_ = ix;
    bt_ = bb_ = iy;
    haveDrawn_ = true;
  }
  bl_ = std::min(bl_, ix);
  bt_ = std::min(bt_, iy);
  br_ = std::max(br_, ix);
  bb_ = std::max(bb_, iy);
}

// Selects an object into the file's context and frees the one it replaces.
void CEmfDC::SelectReplacing(std::uint32_t selected, std::uint32_t old) {
  // Select comes before delete because an object that is still selected must not be deleted. The
  // caller has already taken the new handle while the old one was still marked as used, so the two
  // can't be the same number.
  std::vector<std::uint8_t> p;
  Put32(p, selected);
  Record(EMR_SELECTOBJECT, p);
  // An old handle of 0 means a stock object or nothing was selected, so there is nothing to
  // delete.
  if (old) {
    p.clear();
    Put32(p, old);
    Record(EMR_DELETEOBJECT, p);
    handles_[old] = false;
  }
}

// Pen changes are written lazily: setting pen_ costs nothing, and the create and select records
// appear only when a shape needs a pen that differs from the last one written. Each shape that
// draws an outline must call this before its own record, since a reader plays records in order.
void CEmfDC::SyncPen() {
  if (penWritten_ && pen_ == writtenPen_) return;
  const std::uint32_t old = penHandle_;
  // A null pen keeps this stock handle and penHandle_ stays 0, so the next change has nothing to
  // delete.
  std::uint32_t sel = kNullPen;
  penHandle_ = 0;
  if (pen_.style != plat::PenStyle::Null) {
    penHandle_ = NewHandle();
    std::vector<std::uint8_t> p;
    Put32(p, penHandle_);
    Put32(p, static_cast<std::uint32_t>(pen_.style));
    // The width is stored as a point of which only x counts, hence the 0 after it. Negative widths
    // become 0.
    Put32(p, static_cast<std::uint32_t>(std::max(0, Coord(pen_.width))));
    Put32(p, 0);
    Put32(p, pen_.color & 0xFFFFFF);
    Record(EMR_CREATEPEN, p);
    sel = penHandle_;
  }
  SelectReplacing(sel, old);
  writtenPen_ = pen_;
  penWritten_ = true;
}

// Works like SyncPen, with a hollow brush mapped to the stock null brush. It must run before a
// filled shape's record; lines don't need it.
void CEmfDC::SyncBrush() {
  if (brushWritten_ && brush_ == writtenBrush_) return;
  const std::uint32_t old = brushHandle_;
  std::uint32_t sel = kNullBrush;
  brushHandle_ = 0;
  if (!brush_.hollow) {
    brushHandle_ = NewHandle();
    std::vector<std::uint8_t> p;
    Put32(p, brushHandle_);
    Put32(p, 0);  // BS_SOLID
    Put32(p, brush_.color & 0xFFFFFF);
    Put32(p, 0);
    Record(EMR_CREATEBRUSHINDIRECT, p);
    sel = brushHandle_;
  }
  SelectReplacing(sel, old);
  writtenBrush_ = brush_;
  brushWritten_ = true;
}

// Works like SyncPen, but there is no stock case: each change creates a font object of its own.
void CEmfDC::SyncFont() {
  if (fontWritten_ && font_ == writtenFont_) return;
  const std::uint32_t old = fontHandle_;
  fontHandle_ = NewHandle();
  std::vector<std::uint8_t> p;
  Put32(p, fontHandle_);
  // The sign is kept, because a negative height means the em and a positive one the cell; Advances
  // makes the same distinction when it measures.
  Put32(p, static_cast<std::uint32_t>(Coord(font_.height)));
  Put32(p, static_cast<std::uint32_t>(Coord(font_.width)));
  Put32(p, static_cast<std::uint32_t>(font_.escapement));
  Put32(p, static_cast<std::uint32_t>(font_.escapement));  // orientation follows
  Put32(p, static_cast<std::uint32_t>(font_.weight));
  p.push_back(font_.italic ? 1 : 0);
  p.push_back(0);  // underline
  p.push_back(0);  // strike-out
  p.push_back(1);  // DEFAULT_CHARSET
  // Output precision, clipping precision, quality and pitch-and-family, all left at their
  // defaults.
  p.push_back(0);
  p.push_back(0);
  p.push_back(0);
  p.push_back(0);
  std::u16string face = plat::Utf8ToUtf16(font_.face);
  // The face name field is 32 UTF-16 units including its null. resize both cuts long names to 31
  // and fills short ones with zeros, so the last unit written is always the terminator.
  face.resize(31);
  for (std::size_t i = 0; i < 32; ++i) Put16(p, i < face.size() ? face[i] : 0);
  Record(EMR_EXTCREATEFONTINDIRECTW, p);
  SelectReplacing(fontHandle_, old);
  writtenFont_ = font_;
  fontWritten_ = true;
}

// Writes only those text settings that differ from what the file already has, so a run of texts in
// one style adds no state records between them.
void CEmfDC::SyncText() {
  auto one = [this](std::uint32_t type, std::uint32_t v) {
    std::vector<std::uint8_t> p;
    Put32(p, v);
    Record(type, p);
  };
  if (textColor_ != writtenTextColor_) one(EMR_SETTEXTCOLOR, textColor_ & 0xFFFFFF);
  if (bkMode_ != writtenBkMode_) one(EMR_SETBKMODE, static_cast<std::uint32_t>(bkMode_));
  if (textAlign_ != writtenAlign_) one(EMR_SETTEXTALIGN, textAlign_);
  writtenTextColor_ = textColor_;
  writtenBkMode_ = bkMode_;
  writtenAlign_ = textAlign_;
}

void CEmfDC::LineTo(double x, double y) {
  // A segment with a non-finite end is left out, yet the position still moves to it. The following
  // segment then starts from a bad point and is dropped too, and drawing resumes once both ends
  // are finite.
  if (Finite(cur_.x, cur_.y, x, y)) {
    SyncPen();
    // The start point is written for every segment, so the line does not depend on where earlier
    // records left the reader's current position.
    std::vector<std::uint8_t> p;
    PutPoint(p, cur_.x, cur_.y);
    Record(EMR_MOVETOEX, p);
    p.clear();
    PutPoint(p, x, y);
    Record(EMR_LINETO, p);
    Grow(cur_.x, cur_.y);
    Grow(x, y);
  }
  cur_ = {x, y};
}

// Common path of Polyline, Polygon and Arc. Non-finite points are dropped and their neighbours
// joined; if fewer than 3 points remain for a polygon, or 2 for a line, nothing is written, not
// even a pen change.
void CEmfDC::PolyRecord(std::uint32_t type, const std::vector<plat::DrawPoint>& pts) {
  std::vector<plat::DrawPoint> good;
  good.reserve(pts.size());
  for (const plat::DrawPoint& q : pts)
    if (Finite(q.x, q.y)) good.push_back(q);
  if (good.size() < (type == EMR_POLYGON ? 3u : 2u)) return;
  SyncPen();
  if (type == EMR_POLYGON) {
    SyncBrush();
    // A single polygon fills alternately, whatever shape came before it.
    if (writtenFillMode_ != plat::FILL_ALTERNATE) {
      std::vector<std::uint8_t> m;
      Put32(m, plat::FILL_ALTERNATE);
      Record(EMR_SETPOLYFILLMODE, m);
      writtenFillMode_ = plat::FILL_ALTERNATE;
    }
  }
  // The record carries its own box, so it is gathered here from the kept points, while Grow adds
  // the same points to the box of the whole drawing.
  double l = good[0].x, t = good[0].y, r = l, b = t;
  for (const plat::DrawPoint& q : good) {
    l = std::min(l, q.x);
    t = std::min(t, q.y);
    r = std::max(r, q.x);
    b = std::max(b, q.y);
    Grow(q.x, q.y);
  }
  std::vector<std::uint8_t> p;
  p.reserve(20 + good.size() * 8);
  PutRect(p, l, t, r, b);
  Put32(p, static_cast<std::uint32_t>(good.size()));
  for (const plat::DrawPoint& q : good) PutPoint(p, q.x, q.y);
  Record(type, p);
}

void CEmfDC::Polyline(const std::vector<plat::DrawPoint>& pts) { PolyRecord(EMR_POLYLINE, pts); }
void CEmfDC::Polygon(const std::vector<plat::DrawPoint>& pts) { PolyRecord(EMR_POLYGON, pts); }

// Writes all rings as one record so that the fill mode acts across them, which is what lets an
// inner ring cut a hole. Rings with fewer than 3 finite points are dropped, and if none is left
// nothing is written.
void CEmfDC::PolyPolygon(const std::vector<std::vector<plat::DrawPoint>>& rings, int fillMode) {
  std::vector<std::vector<plat::DrawPoint>> good;
  for (const auto& ring : rings) {
    std::vector<plat::DrawPoint> kept;
    for (const plat::DrawPoint& q : ring)
      if (Finite(q.x, q.y)) kept.push_back(q);
    if (kept.size() >= 3) good.push_back(std::move(kept));
  }
  if (good.empty()) return;
  SyncPen();
  SyncBrush();
  // Any value other than winding is taken as alternate. writtenFillMode_ is shared with
  // PolyRecord, so both must update it whenever they write a mode.
  const int mode = fillMode == plat::FILL_WINDING ? plat::FILL_WINDING : plat::FILL_ALTERNATE;
  if (mode != writtenFillMode_) {
    std::vector<std::uint8_t> m;
    Put32(m, static_cast<std::uint32_t>(mode));
    Record(EMR_SETPOLYFILLMODE, m);
    writtenFillMode_ = mode;
  }
  double l = good[0][0].x, t = good[0][0].y, r = l, b = t;
  std::size_t total = 0;
  for (const auto& ring : good)
    for (const plat::DrawPoint& q : ring) {
      l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
      Grow(q.x, q.y);
      ++total;
    }
  std::vector<std::uint8_t> p;
  PutRect(p, l, t, r, b);
  // Layout after the box: ring count, total points, the size of each ring, then all points in the
  // same ring order. A square with a square hole gives 2, 8, 4, 4 and then 8 points.
  Put32(p, static_cast<std::uint32_t>(good.size()));
  Put32(p, static_cast<std::uint32_t>(total));
  for (const auto& ring : good) Put32(p, static_cast<std::uint32_t>(ring.size()));
  for (const auto& ring : good)
    for (const plat::DrawPoint& q : ring) PutPoint(p, q.x, q.y);
  Record(EMR_POLYPOLYGON, p);
}

void CEmfDC::Rectangle(double left, double top, double right, double bottom) {
  if (!Finite(left, top, right, bottom)) return;
  SyncPen();
  SyncBrush();
  std::vector<std::uint8_t> p;
  PutRect(p, left, top, right, bottom);
  Record(EMR_RECTANGLE, p);
  Grow(left, top);
  Grow(right, bottom);
}

void CEmfDC::Ellipse(double left, double top, double right, double bottom) {
  if (!Finite(left, top, right, bottom)) return;
  SyncPen();
  SyncBrush();
  std::vector<std::uint8_t> p;
  PutRect(p, left, top, right, bottom);
  Record(EMR_ELLIPSE, p);
  Grow(left, top);
  Grow(right, bottom);
}

void CEmfDC::Arc(double cx, double cy, double r, double start, double sweep) {
  if (!Finite(cx, cy, r, start) || !std::isfinite(sweep) || r <= 0) return;
  // GDI's arc direction depends on the mapping; a polyline draws the same everywhere.
  const double turn = std::min(std::fabs(sweep), 2 * 3.14159265358979323846);
  // 128 steps for a full turn and in proportion for less, but at least 4: a quarter turn gets 32.
  // Sweeps beyond one turn were cut to a full circle above, and the sign of the sweep returns in
  // step.
  const int n = std::max(4, static_cast<int>(turn / (2 * 3.14159265358979323846) * 128));
  const double step = (sweep < 0 ? -turn : turn) / n;
  std::vector<plat::DrawPoint> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  // Runs to n inclusive, because n segments need n + 1 points.
  for (int i = 0; i <= n; ++i)
    pts.push_back({cx + r * std::cos(start + step * i), cy + r * std::sin(start + step * i)});
  PolyRecord(EMR_POLYLINE, pts);
}

// Returns one advance per UTF-16 unit, in device units, measured from the font files rather than
// from a device. GetTextExtent sums them and WriteText stores them, so measured and written widths
// agree.
std::vector<double> CEmfDC::Advances(const std::u16string& text) const {
  std::vector<double> out(text.size(), 0.0);
  const double h = std::fabs(font_.height);
  const std::shared_ptr<const TrueTypeFont> face = TrueTypeFontCache::Find(font_.face);
  const TrueTypeFont::VMetrics vm = face ? face->GetVMetrics() : TrueTypeFont::VMetrics{};
  const double em = face ? face->UnitsPerEm() : 0;
  // The descent is subtracted, so it counts as negative below the baseline: an ascent of 1900 and
  // a descent of -500 make a cell of 2400.
  const double cell = static_cast<double>(vm.ascent) - vm.descent;
  // Without a usable face every character gets the font's width, or half its height if no width is
  // set. The low half of a surrogate pair keeps 0, so a pair is counted once.
  if (!face || !(em > 0) || !(cell > 0)) {
    const double w = font_.width > 0 ? font_.width : h * 0.5;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0)) out[i] = w;
    return out;
  }
  // A negative height is the em, a positive one the cell; a width stretches the face's
  // average character to it.
  const double k = h / (font_.height < 0 ? em : cell);
  double stretch = 1.0;
  if (font_.width > 0 && face->AverageCharWidth() > 0) stretch = font_.width / (face->AverageCharWidth() * k);
  // A character the face lacks is drawn by the reader's fallback face; the default
  // (CJK) face stands for it here, at the same em.
  std::shared_ptr<const TrueTypeFont> fallback;
  auto advance = [&](char32_t cp) {
    const int g = face->GlyphIndex(cp);
    // Glyph 0 means the face lacks the character. ASCII doesn't go to the fallback and takes the
    // advance of glyph 0.
    if (g == 0 && cp > 0x7F) {
      if (!fallback) fallback = TrueTypeFontCache::Find(TrueTypeFontCache::kDefaultFace);
      if (fallback && fallback != face && fallback->UnitsPerEm() > 0) {
        const int fg = fallback->GlyphIndex(cp);
        // k * em is the em size in device units, which is then divided by the fallback's own
        // units. If that em is 20 and the fallback has 1000 units, an advance of 1000 comes out as
        // 20, whatever the units of the main face.
        if (fg != 0) return fallback->GetHMetrics(fg).advance * (k * em / fallback->UnitsPerEm()) * stretch;
      }
    }
    return face->GetHMetrics(g).advance * k * stretch;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins the two halves into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. A half without its partner fails the test above and is measured as it stands.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      out[i] = advance(cp);
      ++i;  // the low half advances nothing
      continue;
    }
    out[i] = advance(cp);
  }
  return out;
}

// Only measures and writes no records. The height is the font's nominal height, the same figure
// WriteText uses for its box.
plat::DrawSize CEmfDC::GetTextExtent(const std::string& text) {
  double width = 0;
  for (double a : Advances(plat::Utf8ToUtf16(text))) width += a;
  return {width, std::fabs(font_.height)};
}

void CEmfDC::TextOut(double x, double y, const std::string& text) {
  if (!Finite(x, y) || text.empty()) return;
  const std::u16string w = plat::Utf8ToUtf16(text);
  WriteText(x, y, w, Advances(w));
}

// The caller gives one advance per code point, not per byte or UTF-16 unit. If the counts differ
// the advances can't be matched to characters, and the text is written with measured ones instead.
void CEmfDC::TextOutSpaced(double x, double y, const std::string& text,
                           const std::vector<double>& advances) {
  if (!Finite(x, y) || text.empty()) return;
  const std::u32string cps = plat::Utf8ToUtf32(text);
  if (advances.size() != cps.size()) {
    TextOut(x, y, text);
    return;
  }
  // One entry per UTF-16 unit: the second half of a pair advances nothing.
  std::u16string w;
  std::vector<double> dx;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // Converting each code point by itself shows whether it takes one unit or two. The first unit
    // gets the advance and the second 0; a non-finite advance also becomes 0.
    const std::u16string unit = plat::Utf8ToUtf16(plat::Utf32ToUtf8(std::u32string(1, cps[i])));
    for (std::size_t k = 0; k < unit.size(); ++k) {
      w.push_back(unit[k]);
      dx.push_back(k == 0 && std::isfinite(advances[i]) ? advances[i] : 0.0);
    }
  }
  WriteText(x, y, w, dx);
}

// Expects w and dx to have the same length, since the record stores one distance for each UTF-16
// unit. Font and text state are brought up to date first because they apply to the records that
// follow them.
void CEmfDC::WriteText(double x, double y, const std::u16string& w, const std::vector<double>& dx) {
  SyncFont();
  SyncText();
  double width = 0;
  for (double a : dx) width += a;
  const plat::DrawSize ext{width, std::fabs(font_.height)};
  const std::uint32_t n = static_cast<std::uint32_t>(w.size());
  // The text is padded to 4 bytes so that the distances after it are aligned: 3 units take 6 bytes
  // and are stored as 8.
  const std::uint32_t textBytes = (n * 2 + 3) & ~3u;
  std::vector<std::uint8_t> p;
  PutRect(p, x, y, x + ext.cx, y + ext.cy);  // an estimate; readers recompute it
  Put32(p, 1);                               // GM_COMPATIBLE
  Put32(p, 0);
  Put32(p, 0);
  PutPoint(p, x, y);
  Put32(p, n);
  // Counted from the start of the record: 8 bytes of type and size plus 68 of fixed fields. A
  // field added or removed above or below changes this offset and the one for the distances.
  Put32(p, 76);  // the text follows the fixed part
  Put32(p, 0);
  PutRect(p, 0, 0, 0, 0);
  Put32(p, 76 + textBytes);
  for (char16_t c : w) Put16(p, static_cast<std::uint16_t>(c));
  p.resize(p.size() + (textBytes - n * 2), 0);
  // Whole units that add up to the rounded running advance, so no error piles up.
  double run = 0;
  std::int32_t placed = 0;
  for (double a : dx) {
    // With three advances of 3.4 the running sum is 3.4, 6.8 and 10.2, which rounds to 3, 7 and
    // 10, so 3, 4 and 3 are written. Rounding each alone would give 9 in total.
    run += a;
    const std::int32_t to = Coord(run);
    Put32(p, static_cast<std::uint32_t>(to - placed));
    placed = to;
  }
  Record(EMR_EXTTEXTOUTW, p);
  Grow(x, y);
  Grow(x + ext.cx, y + ext.cy);
}

// Expects rgba as tightly packed rows of 4 bytes per pixel, top row first. An image whose data is
// too short or larger than 1 GiB is skipped without a record.
void CEmfDC::DrawImage(double left, double top, double right, double bottom, int width, int height,
                       const std::vector<std::uint8_t>& rgba) {
  if (!Finite(left, top, right, bottom) || width < 1 || height < 1) return;
  // Computed in 64 bits so that large sizes can't wrap before the check; the limit also keeps the
  // byte count within the 32-bit fields below.
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
  if (bytes > rgba.size() || bytes > (std::uint64_t{1} << 30)) return;
  std::vector<std::uint8_t> p;
  p.reserve(72 + 40 + bytes);
  PutRect(p, left, top, right, bottom);
  PutPoint(p, left, top);
  Put32(p, 0);
  Put32(p, 0);
  Put32(p, static_cast<std::uint32_t>(width));
  Put32(p, static_cast<std::uint32_t>(height));
  // Offsets count from the start of the record: 8 + 72 bytes of fixed fields make 80, and the
  // 40-byte bitmap header puts the pixels at 120.
  Put32(p, 80);  // BITMAPINFOHEADER right after the fixed part
  Put32(p, 40);
  Put32(p, 120);
  Put32(p, static_cast<std::uint32_t>(bytes));
  Put32(p, 0);           // DIB_RGB_COLORS
  Put32(p, 0x00CC0020);  // SRCCOPY
  Put32(p, static_cast<std::uint32_t>(Coord(right - left)));
  Put32(p, static_cast<std::uint32_t>(Coord(bottom - top)));
  Put32(p, 40);
  Put32(p, static_cast<std::uint32_t>(width));
  Put32(p, static_cast<std::uint32_t>(height));  // rows bottom up
  Put16(p, 1);
  Put16(p, 32);
  Put32(p, 0);
  Put32(p, static_cast<std::uint32_t>(bytes));
  for (int i = 0; i < 4; ++i) Put32(p, 0);
  // A positive height in the bitmap header means the last row comes first, so rows are written in
  // reverse. Without this the picture would be upside down.
  for (int row = height - 1; row >= 0; --row) {
    const std::uint8_t* s = rgba.data() + std::size_t(row) * std::size_t(width) * 4;
    for (int x = 0; x < width; ++x, s += 4) {
      // The bitmap stores blue, green, red and then the fourth byte, so red and blue change
      // places. At 32 bits a pixel the rows need no padding.
      p.push_back(s[2]);
      p.push_back(s[1]);
      p.push_back(s[0]);
      p.push_back(s[3]);
    }
  }
  Record(EMR_STRETCHDIBITS, p);
  Grow(left, top);
  Grow(right, bottom);
}

void CEmfDC::FillSolidRect(double left, double top, double right, double bottom,
                           std::uint32_t color) {
  if (!Finite(left, top, right, bottom)) return;
  // A brush of its own inside a saved state, so the selected objects come back as they were.
  Record(EMR_SAVEDC, {});
  // The handle comes from the same table as the pen, brush and font, so it can't clash with one
  // that is still alive.
  const std::uint32_t h = NewHandle();
  std::vector<std::uint8_t> p;
  Put32(p, h);
  Put32(p, 0);
  Put32(p, color & 0xFFFFFF);
  Put32(p, 0);
  Record(EMR_CREATEBRUSHINDIRECT, p);
  auto select = [this](std::uint32_t v) {
    std::vector<std::uint8_t> q;
    Put32(q, v);
    Record(EMR_SELECTOBJECT, q);
  };
  select(h);
  select(kNullPen);
  p.clear();
  // A rectangle without a pen leaves out its right and bottom edge.
  PutRect(p, left, top, right + 1, bottom + 1);
  Record(EMR_RECTANGLE, p);
  p.clear();
  // -1 restores the most recent save. The reader then has the earlier pen and brush again, so
  // writtenPen_ and writtenBrush_ stay true without being touched.
  Put32(p, static_cast<std::uint32_t>(-1));
  Record(EMR_RESTOREDC, p);
  p.clear();
  // Deleted only after the restore, when the brush is no longer selected; the slot is free for
  // reuse from then on.
  Put32(p, h);
  Record(EMR_DELETEOBJECT, p);
  handles_[h] = false;
  Grow(left, top);
  Grow(right, bottom);
}

void CEmfDC::SetClipRect(double left, double top, double right, double bottom) {
  // The intersect record can only narrow the current clip, so the old one is lifted first. With
  // non-finite corners the method stops here and leaves drawing unclipped.
  ResetClip();
  if (!Finite(left, top, right, bottom)) return;
  std::vector<std::uint8_t> p;
  PutRect(p, left, top, right, bottom);
  Record(EMR_INTERSECTCLIPRECT, p);
}

void CEmfDC::ResetClip() {
  std::vector<std::uint8_t> p;
  // The size of the region data, 0 because none follows.
  Put32(p, 0);
  Put32(p, 5);  // RGN_COPY with no region: no clipping
  Record(EMR_EXTSELECTCLIPRGN, p);
}

void CEmfDC::SetBounds(int left, int top, int right, int bottom) {
  bl_ = left;
  bt_ = top;
  br_ = right;
  bb_ = bottom;
  fixedBounds_ = true;
}

// Takes units of 0.01 mm, not device units. Once set, Close writes this frame and no longer
// derives one from the drawn box.
void CEmfDC::SetFrame(int left, int top, int right, int bottom) {
  fl_ = left;
  ft_ = top;
  fr_ = right;
  fb_ = bottom;
  fixedFrame_ = true;
}

// Ends the record stream and builds the file: header, description, then the collected records. The
// header comes last in time because it holds the total size, the record count, the handle count
// and the box, which are known only after all drawing.
std::vector<std::uint8_t> CEmfDC::Close() {
  std::vector<std::uint8_t> eof;
  Put32(eof, 0);
  Put32(eof, 16);
  // The last field repeats the size of this record, 8 + 12 bytes, so that the end record can be
  // found from the end of the file.
  Put32(eof, 20);
  Record(EMR_EOF, eof);

  if (!fixedBounds_ && !haveDrawn_) bl_ = bt_ = br_ = bb_ = 0;
  if (!fixedFrame_) {
    // 96 dots an inch, in 0.01 mm.
    fl_ = bl_ * 2540 / 96;
    ft_ = bt_ * 2540 / 96;
    // The far side is inclusive in the box, so 1 is added: units 0 to 95 are 96 wide and give
    // 2540, which is 25.4 mm or one inch. The multiplication comes first to keep the fraction
    // until the division.
    fr_ = (br_ + 1) * 2540 / 96;
    fb_ = (bb_ + 1) * 2540 / 96;
  }
  auto clamp32 = [](std::int64_t v) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  };
  // The description: one application text and two terminating nulls.
  std::u16string desc;
  if (!description_.empty()) {
    desc = plat::Utf8ToUtf16(description_);
    desc.push_back(0);
    desc.push_back(0);
  }
  const std::uint32_t descBytes =
      static_cast<std::uint32_t>((desc.size() * 2 + 3) & ~std::size_t{3});
  // The description is padded to 4 bytes, as every record must be. A one-letter text has 3 units
  // with its nulls, 6 bytes stored as 8, so the header record is 116 bytes long.
  const std::uint32_t headerBytes = kHeaderSize + descBytes;
  std::vector<std::uint8_t> out;
  out.reserve(headerBytes + records_.size());
  Put32(out, EMR_HEADER);
  Put32(out, headerBytes);
  for (std::int64_t v : {bl_, bt_, br_, bb_, fl_, ft_, fr_, fb_}) Put32(out, clamp32(v));
  Put32(out, 0x464D4520);
  Put32(out, 0x10000);
  Put32(out, static_cast<std::uint32_t>(headerBytes + records_.size()));
  // The end record was counted by Record; the 1 is for the header, which is written directly.
  Put32(out, recordCount_ + 1);
  // The field has 16 bits. The count includes slot 0, which the format reserves.
  Put16(out, static_cast<std::uint16_t>(std::min<std::size_t>(handles_.size(), 0xFFFF)));
  Put16(out, 0);
  // Counted in UTF-16 units with both nulls, not in bytes. An empty description gives 0 here and 0
  // as its offset.
  Put32(out, static_cast<std::uint32_t>(desc.size()));
  Put32(out, desc.empty() ? 0 : kHeaderSize);
  Put32(out, 0);     // palette entries
  Put32(out, 1024);  // reference device: 1024 × 768 pixels at 96 dpi
  Put32(out, 768);
  // The device size in whole millimetres: 1024 / 96 * 25.4 is 270.933, rounded to 271. The two
  // values at the end of the header give the same size in micrometres.
  Put32(out, 271);
  Put32(out, 203);
  Put32(out, 0);  // no pixel format
  Put32(out, 0);
  Put32(out, 0);  // no OpenGL records
  Put32(out, 270933);
  Put32(out, 203200);
  for (char16_t c : desc) Put16(out, static_cast<std::uint16_t>(c));
  out.resize(headerBytes, 0);
  out.insert(out.end(), records_.begin(), records_.end());
  records_.clear();
  recordCount_ = 0;
  return out;
}
