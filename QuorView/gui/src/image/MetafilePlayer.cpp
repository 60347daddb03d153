// The metafile player: a reader of WMF and EMF records that keeps the state GDI would
// (objects, pen, brush, font, colours, window and viewport, clipping, saved states) and
// sends what the records draw to a drawing device, mapped into the target rectangle.
#include "QuorView/MetafilePlayer.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "QuorView/CDibData.h"
#include "core/AngleConst.h"
#include "platform/DrawDevice.h"
#include "platform/Encoding.h"

namespace quor {
namespace {

using quorview::kPi;
// Limits for what a file can ask for: the object table is sized from a count in the header, and
// each saved state is a full copy of DcState.
constexpr std::size_t kMaxObjects = 65535;
constexpr std::size_t kMaxSavedStates = 1024;
constexpr double kMaxGlyph = 4096;

// Puts a little-endian value together byte by byte, so neither the alignment of p nor the byte
// order of the host matters. The bytes 2C 01 00 00 give 300. There is no range check: the caller
// must know that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// The cast brings the sign back: the bytes FF FF read as 65535 and become -1.
std::int16_t I16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }
// The bits are copied with memcpy because reading them through a float pointer would break the
// aliasing and alignment rules.
float F32(const std::uint8_t* p) {
  const std::uint32_t bits = U32(p);
  float f;
  static_assert(sizeof f == 4);
  std::memcpy(&f, &bits, 4);
  return f;
}

// The parameters of one record, read with bounds checks: a read past the end gives 0
// and marks the record short, so callers test ok() once after reading.
class Params {
 public:
  // Keeps a pointer into the file's bytes and copies nothing, so the buffer must outlive the
  // object. Offsets count from the first parameter, after the record's own size and type fields.
  Params(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  std::size_t size() const { return n_; }
  // Written as a subtraction because off + len could wrap around. With n_ = 10, off = 8 and len =
  // 4 the second test is 4 <= 2, which fails. A failed Has() does not mark the record short.
  bool Has(std::size_t off, std::size_t len) const { return off <= n_ && len <= n_ - off; }
  std::uint32_t u32(std::size_t off) { return Has(off, 4) ? U32(p_ + off) : Short(); }
  std::int32_t i32(std::size_t off) { return Has(off, 4) ? I32(p_ + off) : int(Short()); }
  std::uint16_t u16(std::size_t off) {
    return Has(off, 2) ? U16(p_ + off) : std::uint16_t(Short());
  }
  std::int16_t i16(std::size_t off) { return Has(off, 2) ? I16(p_ + off) : std::int16_t(Short()); }
  std::uint8_t u8(std::size_t off) { return Has(off, 1) ? p_[off] : std::uint8_t(Short()); }
  float f32(std::size_t off) { return Has(off, 4) ? F32(p_ + off) : float(Short()); }
  // Unlike the readers above this does no check, so the range has to be tested before the pointer
  // is used.
  const std::uint8_t* at(std::size_t off) const { return p_ + off; }
  bool ok() const { return ok_; }

 private:
  // Once ok_ is false it stays false, so a single test after a run of reads covers them all. The 0
  // alone proves nothing, since a field may really hold 0.
  std::uint32_t Short() {
    ok_ = false;
    return 0;
  }
  const std::uint8_t* p_;
  std::size_t n_;
  bool ok_ = true;
};

// None marks a free slot, which is what Create() looks for. Other fills a slot with something that
// cannot be selected, so that later objects still get the numbers the file expects.
enum class ObjKind { None, Pen, Brush, Font, Other };
struct Obj {
  ObjKind kind = ObjKind::None;
  plat::DrawPen pen;
  plat::DrawBrush brush;
  plat::DrawFont font;  // height in logical units
};

// Everything a saved state brings back. Save() and Restore() copy the whole struct, so a field
// added here is saved and restored without further code.
struct DcState {
  plat::DrawPen pen;  // width in logical units
  plat::DrawBrush brush{0xFFFFFF, false};
  plat::DrawFont font;  // height in logical units
  std::uint32_t textColor = 0;
  int bkMode = plat::BK_OPAQUE;
  unsigned textAlign = 0;
  int polyFillMode = plat::FILL_ALTERNATE;
  double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
  double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
  int mapMode = 1;  // MM_TEXT
  bool clipped = false;
  // Kept in target units, so a later change of window or viewport does not move a clip that is
  // already set.
  MetaRect clip;  // target units
  // The current point, in logical units: it is mapped when a line is drawn from it, not when it is
  // set.
  double curX = 0, curY = 0;
};

// Cuts the text at the first NUL, because fixed-size fields such as face names are padded after
// it, then converts it to UTF-8. The caller must have checked that n bytes are there.
std::string AnsiText(const std::uint8_t* p, std::size_t n) {
  std::string s(reinterpret_cast<const char*>(p), n);
  const std::size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return plat::MultibyteToUtf8(s);
}

// Needs 2 * chars readable bytes. Surrogates are collected as separate units and left for the
// conversion to join, so chars counts UTF-16 units and not characters.
std::string WideText(const std::uint8_t* p, std::size_t chars) {
  std::u16string w;
  w.reserve(chars);
  for (std::size_t i = 0; i < chars; ++i) {
    const char16_t c = static_cast<char16_t>(U16(p + 2 * i));
    if (c == 0) break;
    w.push_back(c);
  }
  return plat::Utf16ToUtf8(w);
}

// A spacing array (one entry per UTF-16 unit, or per byte of an ANSI text, whose
// non-ASCII characters take two) summed per code point; empty when it does not fit.
std::vector<double> PerCharacter(const std::string& text, const std::vector<double>& units, bool wide) {
  std::vector<double> out;
  std::size_t u = 0;
  for (char32_t cp : plat::Utf8ToUtf32(text)) {
    // A code point above 0xFFFF is a surrogate pair and owns two entries. A wide text of "A" and
    // U+1F600 with the units 10, 7, 5 gives 10 and 12.
    const std::size_t take = wide ? (cp > 0xFFFF ? 2 : 1) : (cp < 0x80 ? 1 : 2);
    // Too few entries give an empty result, which SpacedText() takes as a request for normal
    // spacing. Entries left over at the end are ignored.
    if (u + take > units.size()) return {};
    double a = 0;
    for (std::size_t k = 0; k < take; ++k) a += units[u + k];
    u += take;
    out.push_back(a);
  }
  return out;
}

// Only the low four bits hold the line style; the higher ones carry the pen type, caps and joins.
// 0x00010201 gives 1, a dashed line. Dash-dot-dot (4) is drawn as dash-dot, and values without a
// case of their own become solid.
plat::PenStyle PenStyleOf(std::uint32_t style) {
  switch (style & 0xF) {
    case 1:
      return plat::PenStyle::Dash;
    case 2:
      return plat::PenStyle::Dot;
    case 3:
    case 4:
      return plat::PenStyle::DashDot;
    case 5:
      return plat::PenStyle::Null;
    default:
      return plat::PenStyle::Solid;
  }
}

// The mask drops the top byte, so that a colour is always a plain 24-bit value.
plat::DrawBrush BrushOf(std::uint32_t style, std::uint32_t colour) {
  plat::DrawBrush b;
  b.color = colour & 0xFFFFFF;
  b.hollow = style == 1;  // BS_NULL; hatches and patterns fill solid in their colour
  return b;
}

// The point list of an elliptic arc in logical units, counter-clockwise as seen from
// start to end on a y-down device, as GDI draws arcs by default.
std::vector<plat::DrawPoint> ArcPoints(double l, double t, double r, double b, double sx, double sy,
                                       double ex, double ey) {
  const double cx = (l + r) / 2, cy = (t + b) / 2;
  const double rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
  std::vector<plat::DrawPoint> pts;
  // A box without width or height has no arc. The empty list tells ArcShape() to draw nothing, and
  // the divisions by rx and ry below stay defined.
  if (rx <= 0 || ry <= 0) return pts;
  // Dividing by the radii turns the ellipse into a unit circle first. The start and end points
  // therefore only give directions from the centre and need not lie on the curve.
  const double a0 = std::atan2((sy - cy) / ry, (sx - cx) / rx);
  const double a1 = std::atan2((ey - cy) / ry, (ex - cx) / rx);
  // On a y-down device atan2 grows clockwise, so a counter-clockwise arc runs from a0 towards
  // smaller angles. From the right (0) to the top (-pi/2) the sweep is pi/2. Equal start and end
  // directions give 0, which the loops turn into a full ellipse.
  double sweep = a0 - a1;
  while (sweep <= 0) sweep += 2 * kPi;
  while (sweep > 2 * kPi) sweep -= 2 * kPi;
  // A full turn gets 96 steps and a quarter 24. The minimum of 8 keeps very short arcs from
  // falling to zero steps, which would divide by zero below.
  const int n = std::max(8, static_cast<int>(sweep / (2 * kPi) * 96));
  for (int i = 0; i <= n; ++i) {
    const double a = a0 - sweep * i / n;
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return pts;
}

// Appends 16 points of the curve but not p0, which the caller must already have in the list.
// Curves joined end to end thus do not repeat the shared point, and the last step (t = 1) lands on
// p3.
void BezierPoints(std::vector<plat::DrawPoint>& out, plat::DrawPoint p0, plat::DrawPoint p1,
                  plat::DrawPoint p2, plat::DrawPoint p3) {
  constexpr int n = 16;
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    out.push_back(
        {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
         u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
  }
}

// The state machine both formats share; the formats differ in their mapping only.
class Player {
 public:
  // frame is the source rectangle: the window of a WMF in logical units, or the bounds of an EMF
  // in device units. target is where it ends up on the device. dc may be null; the state is then
  // still tracked but nothing is drawn.
  Player(plat::CDC* dc, bool emf, const MetaRect& frame, const MetaRect& target)
      : dc_(dc), emf_(emf), frame_(frame), target_(target) {
    // A WMF starts with the caller's window, so a file without window records is mapped as well.
    // Window records met while playing replace these values.
    if (!emf_) {
      st_.winOrgX = frame.left;
      st_.winOrgY = frame.top;
      st_.winExtX = frame.Width();
      st_.winExtY = frame.Height();
    }
    Apply();
  }
  ~Player() {
    // The device outlives the player, so a clip left over from the last record must not affect
    // what is drawn on it next.
    if (dc_ && st_.clipped) dc_->ResetClip();
  }

  // Has to run before records are played: the table starts empty, and Store(), Create() and
  // Select() do nothing for slots that do not exist.
  void SetObjectCount(std::size_t n) { objects_.assign(std::min(n, kMaxObjects), Obj()); }
  DcState& st() { return st_; }

  // Logical point to target point.
  plat::DrawPoint Map(double x, double y) const {
    double dx, dy;
    if (!emf_) {
      // A WMF goes straight from its window to the target. With origin 0, extent 1000 and a target
      // 200 wide, x = 250 lands 50 from the left. A negative extent mirrors the axis. An extent
      // must never be zero, so the record handlers refuse zero extents.
      dx = x - st_.winOrgX;
      dy = y - st_.winOrgY;
      return {target_.left + dx * target_.Width() / st_.winExtX,
              target_.top + dy * target_.Height() / st_.winExtY};
    }
    // An EMF takes two steps, from logical to device units here and then to the target. With a
    // window extent of 3000 and a viewport extent of 300, x = 500 becomes 50 device units when
    // both origins are 0.
    if (st_.mapMode == 8 || st_.mapMode == 7) {  // anisotropic, isotropic
      dx = st_.vpOrgX + (x - st_.winOrgX) * st_.vpExtX / st_.winExtX;
      dy = st_.vpOrgY + (y - st_.winOrgY) * st_.vpExtY / st_.winExtY;
    } else {
      // The remaining map modes shift by the two origins and leave the extents out of account.
      dx = x - st_.winOrgX + st_.vpOrgX;
      dy = y - st_.winOrgY + st_.vpOrgY;
    }
    return DeviceToTarget(dx, dy);
  }
  // Also used directly for clip regions, which an EMF records in device units. With a frame 400
  // wide from 0 and a target 100 wide from 0, dx = 200 gives 50. An empty frame counts as one
  // unit, to avoid dividing by zero.
  plat::DrawPoint DeviceToTarget(double dx, double dy) const {
    const double fw = frame_.Width() != 0 ? frame_.Width() : 1;
    const double fh = frame_.Height() != 0 ? frame_.Height() : 1;
    return {target_.left + (dx - frame_.left) * target_.Width() / fw,
            target_.top + (dy - frame_.top) * target_.Height() / fh};
  }
  // Logical lengths to target lengths along x and y.
  double ScaleX() const {
    // Mapping two points one unit apart cancels the origins and leaves the scale. hypot makes it
    // positive, so mirrored axes do not give negative pen widths.
    const plat::DrawPoint a = Map(0, 0), b = Map(1, 0);
    return std::hypot(b.x - a.x, b.y - a.y);
  }
  double ScaleY() const {
    const plat::DrawPoint a = Map(0, 0), b = Map(0, 1);
    return std::hypot(b.x - a.x, b.y - a.y);
  }
  // The sign of the cross product of the mapped axes: negative when exactly one axis is mirrored.
  // With both mirrored the picture is only turned by 180 degrees, and the result is false.
  bool Flipped() const {
    const plat::DrawPoint o = Map(0, 0), a = Map(1, 0), b = Map(0, 1);
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x) < 0;
  }

  // Sends the state to the device after a change of objects or of the mapping.
  void Apply() {
    if (!dc_) return;
    // A pen wider than the picture paints all of it anyway, and a glyph larger than
    // kMaxGlyph only costs time: a damaged file must not ask for either.
    const double side = std::max({1.0, std::fabs(target_.Width()), std::fabs(target_.Height())});
    // The pen and font in st_ keep their logical sizes and only copies are scaled. Scaling st_
    // itself would multiply the sizes again at the next call.
    plat::DrawPen pen = st_.pen;
    // Width 0 is passed on as 0 and not scaled; the stock pens and the cosmetic pens of EMF files
    // use it.
    pen.width = pen.width > 0 ? std::min(pen.width * ScaleX(), side) : 0;
    dc_->SelectPen(pen);
    dc_->SelectBrush(st_.brush);
    plat::DrawFont font = st_.font;
    // The sign of a font height has a meaning in GDI (cell height or character height), so the
    // clamp works on both sides and keeps it.
    font.height = std::clamp(font.height * ScaleY(), -kMaxGlyph, kMaxGlyph);
    font.width = std::min(font.width * ScaleX(), kMaxGlyph);
    // A mirrored axis turns angles the other way round, so rotated text needs the opposite
    // escapement to follow the drawing.
    if (Flipped()) font.escapement = -font.escapement;
    dc_->SelectFont(font);
    dc_->SetTextColor(st_.textColor);
    dc_->SetBkMode(st_.bkMode);
    dc_->SetTextAlign(st_.textAlign & ~1u);  // TA_UPDATECP: texts go where the record says
  }

  void MapChanged() { Apply(); }

  // Objects.
  void Store(std::size_t index, const Obj& o) {
    if (index < objects_.size()) objects_[index] = o;
  }
  // WMF objects take the lowest free slot.
  void Create(const Obj& o) {
    // The order of creation decides the number, because a WMF never states it. If slots 0 to 2 are
    // taken and 1 is deleted, the next object becomes 1. With a full table the object is dropped.
    for (Obj& slot : objects_)
      if (slot.kind == ObjKind::None) {
        slot = o;
        return;
      }
  }
  void Select(std::size_t index) {
    if (index >= objects_.size()) return;
    // The object's values are copied into the state, so deleting or replacing the slot afterwards
    // does not change the pen, brush or font in use.
    const Obj& o = objects_[index];
    if (o.kind == ObjKind::Pen)
      st_.pen = o.pen;
    else if (o.kind == ObjKind::Brush)
      st_.brush = o.brush;
    else if (o.kind == ObjKind::Font)
      st_.font = o.font;
    else
      return;
    Apply();
  }
  void SelectStock(std::uint32_t index) {
    // The top bit only marks a stock object and is removed. Cases 0 to 5 are the brushes from
    // white to black and the empty one, 6 to 8 the white, black and empty pens. Other indexes, the
    // stock fonts among them, select the default font.
    switch (index & 0x7FFFFFFF) {
      case 0:
        st_.brush = {0xFFFFFF, false};
        break;
      case 1:
        st_.brush = {0xC0C0C0, false};
        break;
      case 2:
        st_.brush = {0x808080, false};
        break;
      case 3:
        st_.brush = {0x404040, false};
        break;
      case 4:
        st_.brush = {0x000000, false};
        break;
      case 5:
        st_.brush = {0xFFFFFF, true};
        break;
      case 6:
        st_.pen = {0xFFFFFF, 0, plat::PenStyle::Solid};
        break;
      case 7:
        st_.pen = {0x000000, 0, plat::PenStyle::Solid};
        break;
      case 8:
        st_.pen = {0, 0, plat::PenStyle::Null};
        break;
      default:
        st_.font = plat::DrawFont();
        break;
    }
    Apply();
  }
  // The slot goes back to None, which makes it free for the next Create().
  void Delete(std::size_t index) {
    if (index < objects_.size()) objects_[index] = Obj();
  }

  // Saved states: a negative index counts back from the newest, a positive one is the
  // absolute depth.
  void Save() {
    if (saved_.size() < kMaxSavedStates) saved_.push_back(st_);
  }
  void Restore(std::int32_t which) {
    std::size_t keep;
    if (which < 0) {
      // The value is widened before the sign is changed, because the smallest 32-bit integer has
      // no positive counterpart. With three saved states, -1 gives keep = 2, the newest, and so
      // does 3; 1 goes back to the first.
      const std::size_t back = static_cast<std::size_t>(-std::int64_t{which});
      if (back > saved_.size()) return;
      keep = saved_.size() - back;
    } else {
      if (which == 0 || std::size_t(which) > saved_.size()) return;
      keep = std::size_t(which) - 1;
    }
    // Must be read before st_ is overwritten: ApplyClip() needs it to see that the device still
    // has a clip which the restored state does not have.
    const bool wasClipped = st_.clipped;
    st_ = saved_[keep];
    // The restored state and those saved after it are dropped, so each can be restored once.
    saved_.resize(keep);
    ApplyClip(wasClipped);
    // ApplyClip() covers the clip alone; pen, brush, font and text settings need this call as
    // well.
    Apply();
  }

  // Clipping, in target units.
  void IntersectClip(const MetaRect& r) {
    MetaRect c = r;
    // The corners come from mapped points, and a mirrored axis swaps them. Without sorting, the
    // max and min below would give a wrong rectangle.
    if (c.left > c.right) std::swap(c.left, c.right);
    if (c.top > c.bottom) std::swap(c.top, c.bottom);
    if (st_.clipped) {
      c.left = std::max(c.left, st_.clip.left);
      c.top = std::max(c.top, st_.clip.top);
      c.right = std::min(c.right, st_.clip.right);
      c.bottom = std::min(c.bottom, st_.clip.bottom);
      // Rectangles that do not overlap give an empty clip. Left inverted, it could be sorted back
      // into a real area by a later step.
      if (c.right < c.left) c.right = c.left;
      if (c.bottom < c.top) c.bottom = c.top;
    }
    st_.clipped = true;
    st_.clip = c;
    ApplyClip(true);
  }
  void ResetClip() {
    const bool was = st_.clipped;
    st_.clipped = false;
    ApplyClip(was);
  }

  // Drawing, logical coordinates.
  void MoveTo(double x, double y) {
    // Nothing goes to the device here; LineTo() sends both ends of its line itself.
    st_.curX = x;
    st_.curY = y;
  }
  void LineTo(double x, double y) {
    if (dc_) {
      const plat::DrawPoint a = Map(st_.curX, st_.curY), b = Map(x, y);
      dc_->MoveTo(a.x, a.y);
      dc_->LineTo(b.x, b.y);
    }
    // The current point moves on even without a device, so the state stays right for the records
    // that follow.
    MoveTo(x, y);
  }
  void Poly(std::vector<plat::DrawPoint> pts, bool closed) {
    // Fewer than three points enclose no area and fewer than two make no line, so such shapes are
    // skipped.
    if (!dc_ || pts.size() < (closed ? 3u : 2u)) return;
    for (plat::DrawPoint& p : pts) p = Map(p.x, p.y);
    // Polygon() takes no fill mode, so a winding fill is sent as a PolyPolygon with a single ring.
    if (closed && st_.polyFillMode == plat::FILL_WINDING)
      dc_->PolyPolygon({pts}, plat::FILL_WINDING);
    else if (closed)
      dc_->Polygon(pts);
    else
      dc_->Polyline(pts);
  }
  // The rings of one shape, filled together by the polygon fill mode: a courtyard stays
  // open under the alternate mode.
  void Rings(std::vector<std::vector<plat::DrawPoint>> rings) {
    if (!dc_) return;
    std::vector<std::vector<plat::DrawPoint>> kept;
    for (auto& ring : rings) {
      // A ring with fewer than three points is left out and the others are still drawn.
      if (ring.size() < 3) continue;
      for (plat::DrawPoint& p : ring) p = Map(p.x, p.y);
      kept.push_back(std::move(ring));
    }
    if (!kept.empty()) dc_->PolyPolygon(kept, st_.polyFillMode);
  }
  // 2 is GDI's winding mode; any other value counts as alternate, which is also the starting
  // state.
  void FillMode(std::uint32_t mode) {
    st_.polyFillMode = mode == 2 ? plat::FILL_WINDING : plat::FILL_ALTERNATE;
  }
  void Box(double l, double t, double r, double b, bool ellipse) {
    if (!dc_) return;
    // Just the two corners are mapped. On a mirrored axis the first may lie to the right of or
    // below the second, and they are passed on in that order.
    const plat::DrawPoint a = Map(l, t), c = Map(r, b);
    if (ellipse)
      dc_->Ellipse(a.x, a.y, c.x, c.y);
    else
      dc_->Rectangle(a.x, a.y, c.x, c.y);
  }
  // kind 0 arc, 1 chord, 2 pie.
  void ArcShape(int kind, double l, double t, double r, double b, double sx, double sy, double ex,
                double ey) {
    std::vector<plat::DrawPoint> pts = ArcPoints(l, t, r, b, sx, sy, ex, ey);
    if (pts.empty()) return;
    // A pie gets the centre as its last point, and closing the polygon draws both straight sides.
    // A chord is closed directly from end to start, and an arc stays open.
    if (kind == 2) pts.push_back({(l + r) / 2, (t + b) / 2});
    Poly(std::move(pts), kind != 0);
  }
  void Text(double x, double y, const std::string& text) {
    if (!dc_ || text.empty()) return;
    const plat::DrawPoint p = Map(x, y);
    dc_->TextOut(p.x, p.y, text);
  }
  // A text whose characters stand where its spacing array puts them: advances holds the
  // logical distance from each code point to the next.
  void SpacedText(double x, double y, const std::string& text, const std::vector<double>& advances) {
    if (!dc_ || text.empty()) return;
    if (advances.empty()) {
      Text(x, y, text);
      return;
    }
    // The escapement is in tenths of a degree, so 900 is 90 degrees.
    const double turn = st_.font.escapement / 10.0 * 3.14159265358979323846 / 180.0;
    // (ux, uy) is one logical unit along the baseline. Where y grows downwards a rising text needs
    // a negative y step; on a mirrored mapping the sign is the other way round.
    const double ux = std::cos(turn), uy = Flipped() ? std::sin(turn) : -std::sin(turn);
    const plat::DrawPoint o = Map(0, 0), u = Map(ux, uy);
    // The scale along the text, which matters when x and y are scaled differently: an escapement
    // of 0 gives ScaleX(), and 900 gives ScaleY().
    const double k = std::hypot(u.x - o.x, u.y - o.y);
    std::vector<double> device(advances.size());
    for (std::size_t i = 0; i < advances.size(); ++i) device[i] = advances[i] * k;
    const plat::DrawPoint p = Map(x, y);
    dc_->TextOutSpaced(p.x, p.y, text, device);
  }
  // A packed DIB (no file header) drawn into a logical rectangle.
  void Picture(const std::uint8_t* dib, std::size_t size, double x, double y, double w, double h,
               double sx, double sy, double sw, double sh) {
    // 40 bytes is the size of a BITMAPINFOHEADER, and the fixed offsets read below lie within it.
    if (!dc_ || size < 40 || size > MetafilePlayer::kMaxBytes) return;
    // The DIB reader expects a whole BMP file, so the 14-byte file header that metafiles leave out
    // is put in front. Its reserved bytes stay zero.
    std::vector<std::uint8_t> file(14 + size);
    const std::uint32_t headerSize = U32(dib);
    const std::uint32_t bits = U16(dib + 14);
    const std::uint32_t compression = U32(dib + 16);
    std::uint64_t colours = U32(dib + 32);
    // A colour count of 0 means the full table at 8 bits and below, so 8 bits give 256 entries.
    if (colours == 0 && bits <= 8) colours = std::uint64_t{1} << bits;
    // With BI_BITFIELDS (3) and a plain 40-byte header, three 4-byte colour masks lie between the
    // header and the pixels.
    const std::uint64_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    // An 8-bit picture with a 40-byte header and a full table has its pixels at 14 + 40 + 0 + 1024
    // = 1078. The sum is done in 64 bits because header size and colour count come from the file.
    const std::uint64_t offBits = 14 + std::uint64_t{headerSize} + masks + colours * 4;
    file[0] = 'B';
    file[1] = 'M';
    const std::uint32_t total = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) file[2 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    for (int i = 0; i < 4; ++i)
      file[10 + i] = static_cast<std::uint8_t>(std::min<std::uint64_t>(offBits, total) >> (8 * i));
    std::copy(dib, dib + size, file.begin() + 14);
    CDibData reader;
    QImage img = reader.LoadDIBFromBytes(file.data(), file.size());
    if (img.isNull()) return;
    img = img.convertToFormat(QImage::Format_RGBA8888);
    // The source rectangle, clipped to the picture (DIB rows may run bottom up).
    int ix = static_cast<int>(sx), iw = static_cast<int>(sw), ih = static_cast<int>(sh);
    int iy = static_cast<int>(sy);
    // A positive height means rows stored bottom up, with the source y counted from the lowest
    // row, while QImage counts from the top. For a picture 100 high, sy = 10 and 20 rows give iy =
    // 70.
    if (reader.GetHeight() > 0) iy = img.height() - iy - ih;
    const QRect src = QRect(ix, iy, iw, ih).intersected(img.rect());
    if (src.isEmpty()) return;
    img = img.copy(src);
    std::vector<std::uint8_t> rgba(std::size_t(img.width()) * img.height() * 4);
    // Copying row by row leaves out any padding between scan lines, so the device gets tightly
    // packed RGBA.
    for (int row = 0; row < img.height(); ++row)
      std::memcpy(rgba.data() + std::size_t(row) * img.width() * 4, img.constScanLine(row),
                  std::size_t(img.width()) * 4);
    const plat::DrawPoint a = Map(x, y), b = Map(x + w, y + h);
    dc_->DrawImage(a.x, a.y, b.x, b.y, img.width(), img.height(), rgba);
  }

 private:
  // Brings the device in line with st_. The flag tells whether a clip may still be set there;
  // without a clip before or now, the device is left alone.
  void ApplyClip(bool wasClipped) {
    if (!dc_) return;
    if (st_.clipped)
      dc_->SetClipRect(st_.clip.left, st_.clip.top, st_.clip.right, st_.clip.bottom);
    else if (wasClipped)
      dc_->ResetClip();
  }

  plat::CDC* dc_;
  bool emf_;
  MetaRect frame_, target_;
  DcState st_;
  std::vector<Obj> objects_;
  std::vector<DcState> saved_;
};

// ---------------------------------------------------------------- WMF

struct WmfRecord {
  // One record as handed to the callback. params points into the file data and is valid only as
  // long as that data is.
  std::uint16_t function;
  Params params;
};

// Calls f for each record after the 18-byte header; stops at EOF or at a record that
// does not fit. False when the header is not a WMF header.
template <class F>
bool ForEachWmfRecord(const std::uint8_t* data, std::size_t size, F&& f,
                      std::uint16_t* objects = nullptr) {
  if (!data || size < 18) return false;
  const std::uint16_t type = U16(data);
  const std::uint16_t headerWords = U16(data + 2);
  // Type 1 is a metafile in memory and 2 one on disk. The header size is counted in 16-bit words,
  // so the usual 9 stands for 18 bytes.
  if ((type != 1 && type != 2) || headerWords < 9) return false;
  if (objects) *objects = U16(data + 10);
  std::size_t pos = std::size_t{headerWords} * 2;
  while (pos + 6 <= size) {
    // A record's size is in 16-bit words and includes its own six bytes of size and function. 5
    // words are 10 bytes, which leaves 4 for the parameters. The 64-bit type keeps words * 2 from
    // overflowing.
    const std::uint64_t words = U32(data + pos);
    const std::uint16_t function = U16(data + pos + 4);
    if (function == 0) break;  // META_EOF
    // Below 3 words the parameter size would wrap around, and a size of 0 would keep the loop on
    // the same record for ever.
    if (words < 3 || words * 2 > size - pos) break;
    Params params(data + pos + 6, static_cast<std::size_t>(words * 2 - 6));
    if (!f(WmfRecord{function, params})) break;
    pos += static_cast<std::size_t>(words * 2);
  }
  return true;
}

// Reads a LOGFONT with 16-bit numbers. Whether the record was long enough is left for the caller
// to test with ok().
Obj WmfFont(Params& p) {
  Obj o;
  o.kind = ObjKind::Font;
  o.font.height = p.i16(0);
  o.font.width = std::abs(p.i16(2));
  o.font.escapement = p.i16(4);
  o.font.weight = p.i16(8);
  o.font.italic = p.u8(10) != 0;
  // The face name may be shorter than its full 32 bytes, so what is there is taken and a missing
  // name is no error.
  if (p.size() > 18) o.font.face = AnsiText(p.at(18), std::min<std::size_t>(32, p.size() - 18));
  return o;
}

// WMF stores the arguments of a call in reverse order, so y comes before x and bottom before left.
// A record too short for its fields is skipped or takes a placeholder slot, and an unknown
// function is ignored.
void PlayWmfRecord(Player& pl, WmfRecord& r) {
  Params& p = r.params;
  DcState& st = pl.st();
  switch (r.function) {
    case 0x020B:  // SETWINDOWORG
      if (p.Has(0, 4)) {
        st.winOrgY = p.i16(0);
        st.winOrgX = p.i16(2);
        pl.MapChanged();
      }
      break;
    case 0x020C:  // SETWINDOWEXT
      // A zero extent is refused because Map() divides by it; the extent set before stays in
      // force.
      if (p.Has(0, 4) && p.i16(0) != 0 && p.i16(2) != 0) {
        st.winExtY = p.i16(0);
        st.winExtX = p.i16(2);
        pl.MapChanged();
      }
      break;
    case 0x0102:
      if (p.Has(0, 2)) {
        st.bkMode = p.u16(0) == 1 ? plat::BK_TRANSPARENT : plat::BK_OPAQUE;
        pl.Apply();
      }
      break;
    case 0x0209:
      if (p.Has(0, 4)) {
        st.textColor = p.u32(0) & 0xFFFFFF;
        pl.Apply();
      }
      break;
    case 0x012E:
      if (p.Has(0, 2)) {
        st.textAlign = p.u16(0);
        pl.Apply();
      }
      break;
    case 0x02FA: {  // CREATEPENINDIRECT
      Obj o;
      o.kind = ObjKind::Pen;
      o.pen.style = PenStyleOf(p.u16(0));
      o.pen.width = std::abs(p.i16(2));
      o.pen.color = p.u32(6) & 0xFFFFFF;
      // A damaged record still takes a slot. If it were skipped, the objects created after it
      // would move down by one and later selections would pick the wrong ones.
      if (p.ok())
        pl.Create(o);
      else
        pl.Create(Obj{ObjKind::Other, {}, {}, {}});
      break;
    }
    case 0x02FC: {  // CREATEBRUSHINDIRECT
      Obj o;
      o.kind = ObjKind::Brush;
      o.brush = BrushOf(p.u16(0), p.u32(2));
      if (!p.ok()) o.kind = ObjKind::Other;
      pl.Create(o);
      break;
    }
    case 0x02FB: {  // CREATEFONTINDIRECT
      Obj o = WmfFont(p);
      if (!p.ok()) o.kind = ObjKind::Other;
      pl.Create(o);
      break;
    }
    // Objects this player does not draw with still take their slot.
    case 0x00F7:
    case 0x01F9:
    case 0x0142:
    case 0x06FF:
      pl.Create(Obj{ObjKind::Other, {}, {}, {}});
      break;
    case 0x012D:
      if (p.Has(0, 2)) pl.Select(p.u16(0));
      break;
    case 0x01F0:
      if (p.Has(0, 2)) pl.Delete(p.u16(0));
      break;
    case 0x001E:
      pl.Save();
      break;
    case 0x0127:
      // Read as signed: -1 restores the newest state, a positive number an absolute depth.
      if (p.Has(0, 2)) pl.Restore(p.i16(0));
      break;
    case 0x0214:
      if (p.Has(0, 4)) pl.MoveTo(p.i16(2), p.i16(0));
      break;
    case 0x0213:
      if (p.Has(0, 4)) pl.LineTo(p.i16(2), p.i16(0));
      break;
    case 0x041B:  // RECTANGLE
    case 0x0418:  // ELLIPSE
      if (p.Has(0, 8)) pl.Box(p.i16(6), p.i16(4), p.i16(2), p.i16(0), r.function == 0x0418);
      break;
    case 0x061C:  // ROUNDRECT: corner sizes first
      // The two corner sizes in front shift the rectangle by four bytes compared with RECTANGLE.
      // The corners are drawn square.
      if (p.Has(0, 12)) pl.Box(p.i16(10), p.i16(8), p.i16(6), p.i16(4), false);
      break;
    case 0x0817:
    case 0x0830:
    case 0x081A:  // ARC, CHORD, PIE
      // From the end of the record backwards: left, top, right, bottom, then the start point and
      // the end point.
      if (p.Has(0, 16))
        pl.ArcShape(r.function == 0x0817   ? 0
                    : r.function == 0x0830 ? 1
                                           : 2,
                    p.i16(14), p.i16(12), p.i16(10), p.i16(8), p.i16(6), p.i16(4), p.i16(2),
                    p.i16(0));
      break;
    case 0x0324:    // POLYGON
    case 0x0325: {  // POLYLINE
      const std::size_t n = p.u16(0);
      // The count is checked against the record before memory is taken for it. Point lists are
      // stored as x, then y, unlike the single arguments.
      if (!p.Has(2, n * 4)) break;
      std::vector<plat::DrawPoint> pts(n);
      for (std::size_t i = 0; i < n; ++i)
        pts[i] = {double(p.i16(2 + 4 * i)), double(p.i16(4 + 4 * i))};
      pl.Poly(std::move(pts), r.function == 0x0324);
      break;
    }
    case 0x0538: {  // POLYPOLYGON
      const std::size_t polys = p.u16(0);
      if (!p.Has(2, polys * 2)) break;
      // The point counts of the rings come first, then the points of all rings in one run, so pos
      // moves on by four bytes per point.
      std::size_t pos = 2 + polys * 2;
      std::vector<std::vector<plat::DrawPoint>> rings;
      for (std::size_t k = 0; k < polys; ++k) {
        const std::size_t n = p.u16(2 + 2 * k);
        // A ring that runs past the record ends the reading; the complete rings before it are
        // still drawn.
        if (!p.Has(pos, n * 4)) break;
        std::vector<plat::DrawPoint> pts(n);
        for (std::size_t i = 0; i < n; ++i)
          pts[i] = {double(p.i16(pos + 4 * i)), double(p.i16(pos + 2 + 4 * i))};
        pos += n * 4;
        rings.push_back(std::move(pts));
      }
      pl.Rings(std::move(rings));
      break;
    }
    case 0x0106: {  // SETPOLYFILLMODE
      if (p.Has(0, 2)) pl.FillMode(p.u16(0));
      break;
    }
    case 0x0521: {  // TEXTOUT: count, text (even length), y, x
      const std::size_t n = p.u16(0);
      // The text is padded to an even length and the position follows it. With n = 5 the text
      // takes 6 bytes, y is at offset 8 and x at 10.
      const std::size_t padded = (n + 1) & ~std::size_t{1};
      if (!p.Has(2, padded + 4)) break;
      pl.Text(p.i16(4 + padded), p.i16(2 + padded), AnsiText(p.at(2), n));
      break;
    }
    case 0x0A32: {  // EXTTEXTOUT: y, x, count, options, [rect], text
      const double y = p.i16(0), x = p.i16(2);
      const std::size_t n = p.u16(4);
      const std::uint16_t options = p.u16(6);
      std::size_t pos = 8;
      // The opaque (2) and clipped (4) options both mean that an 8-byte rectangle stands before
      // the text. It is stepped over and not used.
      if (options & 0x0006) pos += 8;
      if (!p.ok() || !p.Has(pos, n)) break;
      const std::string text = AnsiText(p.at(pos), n);
      const std::size_t dxAt = pos + ((n + 1) & ~std::size_t{1});
      // The spacing array is optional and has one 16-bit entry per byte of text. With text at 8
      // and n = 3 it starts at 12, after the padding byte.
      if (n > 0 && p.Has(dxAt, n * 2)) {
        std::vector<double> units(n);
        for (std::size_t i = 0; i < n; ++i) units[i] = p.i16(dxAt + 2 * i);
        pl.SpacedText(x, y, text, PerCharacter(text, units, false));
      } else {
        pl.Text(x, y, text);
      }
      break;
    }
    case 0x0416:  // INTERSECTCLIPRECT: bottom, right, top, left
      if (p.Has(0, 8)) {
        // The corners are mapped with the window in force now, because the clip is kept in target
        // units.
        const plat::DrawPoint a = pl.Map(p.i16(6), p.i16(4)), b = pl.Map(p.i16(2), p.i16(0));
        pl.IntersectClip({a.x, a.y, b.x, b.y});
      }
      break;
    case 0x0F43:  // STRETCHDIB: rop, usage, src h, w, y, x, dest h, w, y, x, DIB
      if (p.Has(0, 22))
        pl.Picture(p.at(22), p.size() - 22, p.i16(20), p.i16(18), p.i16(16), p.i16(14), p.i16(12),
                   p.i16(10), p.i16(8), p.i16(6));
      break;
    case 0x0B41:  // DIBSTRETCHBLT: rop, src h, w, y, x, dest h, w, y, x, DIB
      // The form without a picture has a spare word and is exactly 22 bytes long, so the size
      // tells the two forms apart.
      if (p.Has(0, 20) && p.size() > 22)
        pl.Picture(p.at(20), p.size() - 20, p.i16(18), p.i16(16), p.i16(14), p.i16(12), p.i16(10),
                   p.i16(8), p.i16(6), p.i16(4));
      break;
    case 0x0940:  // DIBBITBLT: rop, y src, x src, h, w, y, x, DIB
      // The form without a picture is 18 bytes long. This record does not scale, so its one width
      // and height serve as both the source and the target size.
      if (p.Has(0, 16) && p.size() > 18)
        pl.Picture(p.at(16), p.size() - 16, p.i16(14), p.i16(12), p.i16(10), p.i16(8), p.i16(6),
                   p.i16(4), p.i16(10), p.i16(8));
      break;
    default:
      break;
  }
}

// A device that only gathers the extent of what is drawn.
class BoundsDC : public plat::CDC {
 public:
  void Add(double x, double y) {
    // The first point starts the box. Starting from zeros would pull the origin into the extent
    // even when nothing is drawn there.
    if (!any) box = {x, y, x, y};
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x);
    box.bottom = std::max(box.bottom, y);
    any = true;
  }
  void LineTo(double x, double y) override {
    // The start counts only once a line is drawn from it; a move alone adds nothing to the extent.
    Add(cur_.x, cur_.y);
    Add(x, y);
  }
  void MoveTo(double x, double y) override { cur_ = {x, y}; }
  void Polyline(const std::vector<plat::DrawPoint>& pts) override {
    for (const auto& p : pts) Add(p.x, p.y);
  }
  void Polygon(const std::vector<plat::DrawPoint>& pts) override { Polyline(pts); }
  void Rectangle(double l, double t, double r, double b) override {
    Add(l, t);
    Add(r, b);
  }
  void Ellipse(double l, double t, double r, double b) override { Rectangle(l, t, r, b); }
  // Takes the full circle whatever the angles are, so the box may be larger than the arc.
  void Arc(double cx, double cy, double r, double, double) override {
    Rectangle(cx - r, cy - r, cx + r, cy + r);
  }
  // Only the reference point counts, as this device has no font to measure the text with.
  void TextOut(double x, double y, const std::string&) override { Add(x, y); }
  plat::DrawSize GetTextExtent(const std::string&) override { return {}; }
  void DrawImage(double l, double t, double r, double b, int, int,
                 const std::vector<std::uint8_t>&) override {
    Rectangle(l, t, r, b);
  }
  void FillSolidRect(double l, double t, double r, double b, std::uint32_t) override {
    Rectangle(l, t, r, b);
  }
  // Clipping is ignored, so parts that a clip would hide are included in the extent.
  void SetClipRect(double, double, double, double) override {}
  void ResetClip() override {}
  MetaRect box;
  // box has a meaning only once this is true.
  bool any = false;
};

// ---------------------------------------------------------------- EMF

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"

// The handle takes the first four bytes and the LOGFONTW follows, so its fields sit four bytes
// later than in the struct. The face name at 28 is found at 32: 32 UTF-16 units, or 64 bytes.
Obj EmfFont(Params& p) {
  // EXTCREATEFONTINDIRECTW: ihFont, then LOGFONTW.
  Obj o;
  o.kind = ObjKind::Font;
  o.font.height = p.i32(4);
  o.font.width = std::fabs(double(p.i32(8)));
  o.font.escapement = p.i32(12);
  o.font.weight = p.i32(20);
  o.font.italic = p.u8(24) != 0;
  if (p.Has(32, 64)) o.font.face = WideText(p.at(32), 32);
  return o;
}

// Reads n points as 16-bit or 32-bit pairs. The result is empty both when n is 0 and when the
// points do not fit, so callers treat either as nothing to draw.
std::vector<plat::DrawPoint> EmfPoints(Params& p, std::size_t off, std::size_t n, bool small) {
  std::vector<plat::DrawPoint> pts;
  if (!p.Has(off, n * (small ? 4 : 8))) return pts;
  pts.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    pts[i] = small ? plat::DrawPoint{double(p.i16(off + 4 * i)), double(p.i16(off + 4 * i + 2))}
                   : plat::DrawPoint{double(p.i32(off + 8 * i)), double(p.i32(off + 8 * i + 4))};
  return pts;
}

// Offsets count from after the 8 bytes of type and size. Arguments are 32 bits wide and in natural
// order, x before y, unlike in a WMF. Record types without a case are ignored.
void PlayEmfRecord(Player& pl, std::uint32_t type, Params& p) {
  DcState& st = pl.st();
  switch (type) {
    case 9:   // SETWINDOWEXTEX
    case 11:  // SETVIEWPORTEXTEX
      // Zero extents are refused for window and viewport alike: the first would make Map() divide
      // by zero, the second would flatten the drawing.
      if (p.Has(0, 8) && p.i32(0) != 0 && p.i32(4) != 0) {
        (type == 9 ? st.winExtX : st.vpExtX) = p.i32(0);
        (type == 9 ? st.winExtY : st.vpExtY) = p.i32(4);
        pl.MapChanged();
      }
      break;
    case 10:  // SETWINDOWORGEX
    case 12:  // SETVIEWPORTORGEX
      if (p.Has(0, 8)) {
        (type == 10 ? st.winOrgX : st.vpOrgX) = p.i32(0);
        (type == 10 ? st.winOrgY : st.vpOrgY) = p.i32(4);
        pl.MapChanged();
      }
      break;
    case 17:
      if (p.Has(0, 4)) {
        st.mapMode = p.i32(0);
        pl.MapChanged();
      }
      break;
    case 18:
      if (p.Has(0, 4)) {
        st.bkMode = p.u32(0) == 1 ? plat::BK_TRANSPARENT : plat::BK_OPAQUE;
        pl.Apply();
      }
      break;
    case 22:
      if (p.Has(0, 4)) {
        st.textAlign = p.u32(0);
        pl.Apply();
      }
      break;
    case 24:
      if (p.Has(0, 4)) {
        st.textColor = p.u32(0) & 0xFFFFFF;
        pl.Apply();
      }
      break;
    case 33:
      pl.Save();
      break;
    case 34:
      if (p.Has(0, 4)) pl.Restore(p.i32(0));
      break;
    case 37: {  // SELECTOBJECT
      const std::uint32_t ih = p.u32(0);
      if (!p.ok()) break;
      // The top bit marks a stock object, which has no slot in the table.
      if (ih & 0x80000000u)
        pl.SelectStock(ih);
      else
        pl.Select(ih);
      break;
    }
    case 38: {  // CREATEPEN: ih, style, width (x, y), colour
      Obj o;
      o.kind = ObjKind::Pen;
      o.pen.style = PenStyleOf(p.u32(4));
      // The width is stored as a point of which only x counts, so the colour follows at 16 and not
      // at 12.
      o.pen.width = std::fabs(double(p.i32(8)));
      o.pen.color = p.u32(16) & 0xFFFFFF;
      // The slot number stands in the record, so a short record can be left out without shifting
      // other objects, as it would in a WMF.
      if (p.ok()) pl.Store(p.u32(0), o);
      break;
    }
    case 95: {  // EXTCREATEPEN: ih, bitmap offsets, LOGPEN_EX
      Obj o;
      o.kind = ObjKind::Pen;
      o.pen.style = PenStyleOf(p.u32(20));
      // A pen that is not geometric is a cosmetic one and gets width 0, which Apply() does not
      // scale.
      o.pen.width = (p.u32(20) & 0x00010000) ? double(p.u32(24)) : 0;  // PS_GEOMETRIC
      o.pen.color = p.u32(32) & 0xFFFFFF;
      if (p.ok()) pl.Store(p.u32(0), o);
      break;
    }
    case 39: {  // CREATEBRUSHINDIRECT: ih, style, colour, hatch
      Obj o;
      o.kind = ObjKind::Brush;
      o.brush = BrushOf(p.u32(4), p.u32(8));
      if (p.ok()) pl.Store(p.u32(0), o);
      break;
    }
    case 82: {
      Obj o = EmfFont(p);
      if (p.ok()) pl.Store(p.u32(0), o);
      break;
    }
    case 40:
      if (p.Has(0, 4)) pl.Delete(p.u32(0));
      break;
    case 27:
      if (p.Has(0, 8)) pl.MoveTo(p.i32(0), p.i32(4));
      break;
    case 54:
      if (p.Has(0, 8)) pl.LineTo(p.i32(0), p.i32(4));
      break;
    case 42:  // ELLIPSE
    case 43:  // RECTANGLE
    case 44:  // ROUNDRECT
      if (p.Has(0, 16)) pl.Box(p.i32(0), p.i32(4), p.i32(8), p.i32(12), type == 42);
      break;
    case 45:
    case 46:
    case 47:  // ARC, CHORD, PIE
      if (p.Has(0, 32))
        pl.ArcShape(type - 45, p.i32(0), p.i32(4), p.i32(8), p.i32(12), p.i32(16), p.i32(20),
                    p.i32(24), p.i32(28));
      break;
    case 3:
    case 4:
    case 86:
    case 87:  // POLYGON, POLYLINE and their 16-bit forms
    case 6:
    case 89: {  // POLYLINETO, POLYLINETO16
      const bool small = type >= 86;
      // A 16-byte bounding rectangle comes first, then the count at 16 and the points at 20.
      std::vector<plat::DrawPoint> pts = EmfPoints(p, 20, p.u32(16), small);
      if (pts.empty()) break;
      if (type == 6 || type == 89) {
        // The current point becomes the first point of the line. It has to be read before MoveTo()
        // changes it to the last one.
        pts.insert(pts.begin(), plat::DrawPoint{st.curX, st.curY});
        pl.MoveTo(pts.back().x, pts.back().y);
      }
      pl.Poly(std::move(pts), type == 3 || type == 86);
      break;
    }
    case 2:
    case 85:
    case 5:
    case 88: {  // POLYBEZIER(TO) and the 16-bit forms
      const bool small = type >= 85;
      const bool to = type == 5 || type == 88;
      std::vector<plat::DrawPoint> ctl = EmfPoints(p, 20, p.u32(16), small);
      if (ctl.empty()) break;
      if (to) ctl.insert(ctl.begin(), plat::DrawPoint{st.curX, st.curY});
      // The curve starts with the first control point and each further three add one piece. 7
      // points give two pieces and 1 + 2 * 16 = 33 points; one or two left over are ignored.
      std::vector<plat::DrawPoint> pts{ctl[0]};
      for (std::size_t i = 0; i + 3 < ctl.size(); i += 3)
        BezierPoints(pts, ctl[i], ctl[i + 1], ctl[i + 2], ctl[i + 3]);
      if (to) pl.MoveTo(pts.back().x, pts.back().y);
      pl.Poly(std::move(pts), false);
      break;
    }
    case 7:
    case 8:
    case 90:
    case 91: {  // POLYPOLYLINE, POLYPOLYGON and 16-bit forms
      const bool small = type >= 90;
      // The number of lists is at 16 and the total of points at 20, which is not used. The list
      // lengths start at 24, so with two lists the points begin at 32.
      const std::size_t polys = p.u32(16);
      if (!p.ok() || !p.Has(24, polys * 4)) break;
      std::size_t pos = 24 + polys * 4;
      const bool closed = type == 8 || type == 91;
      std::vector<std::vector<plat::DrawPoint>> rings;
      for (std::size_t k = 0; k < polys; ++k) {
        const std::size_t n = p.u32(24 + 4 * k);
        std::vector<plat::DrawPoint> pts = EmfPoints(p, pos, n, small);
        if (pts.empty()) break;
        pos += n * (small ? 4 : 8);
        // Closed rings are collected, because the fill mode works on them together. Open lines do
        // not affect one another and are drawn as they are read.
        if (closed)
          rings.push_back(std::move(pts));
        else
          pl.Poly(std::move(pts), false);
      }
      if (closed) pl.Rings(std::move(rings));
      break;
    }
    case 19:  // SETPOLYFILLMODE
      if (p.Has(0, 4)) pl.FillMode(p.u32(0));
      break;
    case 83:    // EXTTEXTOUTA
    case 84: {  // EXTTEXTOUTW: bounds, mode, scales, then EMRTEXT
      const double x = p.i32(28), y = p.i32(32);
      const std::size_t n = p.u32(36);
      const std::size_t off = p.u32(40);  // from the record's start
      // Offsets in a text record count from the record's start, but Params begins 8 bytes later. A
      // smaller value would wrap around in the subtraction below; 76 becomes 68.
      if (!p.ok() || off < 8) break;
      const std::size_t at = off - 8;
      const std::size_t bytes = type == 84 ? n * 2 : n;
      if (!p.Has(at, bytes)) break;
      const std::string text = type == 84 ? WideText(p.at(at), n) : AnsiText(p.at(at), n);
      const std::size_t offDx = p.u32(64);
      // Spacing entries are 32 bits wide, one per unit of text. If the array is missing or does
      // not fit, the text is still drawn with normal spacing.
      if (n > 0 && p.ok() && offDx >= 8 && p.Has(offDx - 8, n * 4)) {
        std::vector<double> units(n);
        for (std::size_t i = 0; i < n; ++i) units[i] = p.i32(offDx - 8 + 4 * i);
        pl.SpacedText(x, y, text, PerCharacter(text, units, type == 84));
      } else {
        pl.Text(x, y, text);
      }
      break;
    }
    case 30: {  // INTERSECTCLIPRECT
      if (!p.Has(0, 16)) break;
      const plat::DrawPoint a = pl.Map(p.i32(0), p.i32(4)), b = pl.Map(p.i32(8), p.i32(12));
      pl.IntersectClip({a.x, a.y, b.x, b.y});
      break;
    }
    case 75: {  // EXTSELECTCLIPRGN: size, mode, region (device units)
      const std::uint32_t cb = p.u32(0), mode = p.u32(4);
      if (!p.ok()) break;
      // Mode 5 is RGN_COPY; without region data it removes the clip.
      if (cb == 0 && mode == 5) {
        pl.ResetClip();
      } else if (cb >= 32 && p.Has(8, 32)) {
        // The region data starts at 8 with a 32-byte header whose bounding rectangle is at 16,
        // hence offset 24. Just this rectangle is used, so a region of several parts clips to the
        // box around them.
        const plat::DrawPoint a = pl.DeviceToTarget(p.i32(24), p.i32(28));
        const plat::DrawPoint b = pl.DeviceToTarget(p.i32(32), p.i32(36));
        // Copy replaces the old clip, so that has to go first; otherwise the new rectangle would
        // be cut down to the old one. Other modes with region data are treated as an intersection.
        if (mode == 5) pl.ResetClip();
        pl.IntersectClip({a.x, a.y, b.x, b.y});
      }
      break;
    }
    case 81: {  // STRETCHDIBITS
      if (!p.Has(0, 72)) break;
      const double xd = p.i32(16), yd = p.i32(20), xs = p.i32(24), ys = p.i32(28);
      const double cxs = p.i32(32), cys = p.i32(36);
      // Held in 64 bits so that the sums of offsets and sizes below cannot overflow.
      const std::uint64_t offBmi = p.u32(40), cbBmi = p.u32(44), offBits = p.u32(48),
                          cbBits = p.u32(52);
      const double cxd = p.i32(64), cyd = p.i32(68);
      // The header and the bits must lie in the record, the bits right after the header
      // as every writer puts them.
      if (offBmi < 8 || cbBmi < 40 || offBits != offBmi + cbBmi) break;
      // As the bits directly follow the header, one check covers both, and Picture() gets them as
      // one packed DIB.
      if (!p.Has(offBmi - 8, cbBmi + cbBits)) break;
      pl.Picture(p.at(offBmi - 8), cbBmi + cbBits, xd, yd, cxd, cyd, xs, ys, cxs, cys);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Finds the logical rectangle a WMF covers, for use as the window in PlayWmf(). The first origin
// and the first non-zero extent win, and later ones are ignored. fromRecords tells the caller
// whether the file stated the window or it was measured.
bool MetafilePlayer::WmfWindow(const std::uint8_t* data, std::size_t size, MetaRect& window,
                               bool* fromRecords) {
  if (fromRecords) *fromRecords = false;
  bool haveOrg = false, haveExt = false;
  double ox = 0, oy = 0, ex = 0, ey = 0;
  const bool ok = ForEachWmfRecord(data, size, [&](const WmfRecord& r) {
    // A copy, because the readers change ok_ and the record is const here.
    Params p = r.params;
    if (r.function == 0x020B && !haveOrg && p.Has(0, 4)) {
      oy = p.i16(0);
      ox = p.i16(2);
      haveOrg = true;
    } else if (r.function == 0x020C && !haveExt && p.Has(0, 4) && p.i16(0) != 0 && p.i16(2) != 0) {
      ey = p.i16(0);
      ex = p.i16(2);
      haveExt = true;
    }
    return true;
  });
  if (!ok) return false;
  // An extent alone is enough; without an origin record the window starts at 0, 0.
  if (haveExt) {
    window = {ox, oy, ox + ex, oy + ey};
    if (fromRecords) *fromRecords = true;
    return true;
  }
  // No window: the logical units are the device's; take what is drawn.
  BoundsDC bounds;
  // The unit window onto a unit target makes Map() the identity, so the box comes out in logical
  // units. No object table is set up, since pens and fonts do not affect what BoundsDC gathers.
  Player pl(&bounds, false, MetaRect{0, 0, 1, 1}, MetaRect{0, 0, 1, 1});
  std::uint16_t objects = 0;
  ForEachWmfRecord(
      data, size,
      [&](WmfRecord r) {
        // Window records are left out so that the mapping stays the identity for the whole run; an
        // origin without an extent would otherwise shift the box.
        if (r.function != 0x020B && r.function != 0x020C) PlayWmfRecord(pl, r);
        return true;
      },
      &objects);
  if (!bounds.any) {
    window = {0, 0, 1, 1};
    return true;
  }
  window = bounds.box;
  // A single horizontal or vertical line has no height or width. One unit is added because
  // PlayWmf() refuses an empty window.
  if (window.Width() == 0) window.right = window.left + 1;
  if (window.Height() == 0) window.bottom = window.top + 1;
  return true;
}

bool MetafilePlayer::PlayWmf(const std::uint8_t* data, std::size_t size, plat::CDC* dc,
                             const MetaRect& window, const MetaRect& target) {
  // The window's size is the divisor in Map(), so it must not be zero.
  if (window.Width() == 0 || window.Height() == 0) return false;
  std::uint16_t objects = 0;
  if (!data || size < 18) return false;
  objects = U16(data + 10);
  Player pl(dc, false, window, target);
  // The count comes from the header and has to be set before the first record, or Create() would
  // find no slot to fill.
  pl.SetObjectCount(objects);
  return ForEachWmfRecord(data, size, [&](WmfRecord r) {
    PlayWmfRecord(pl, r);
    return true;
  });
}

// Checks the header and hands out the two rectangles the caller asks for; either pointer may be
// null. Bounds are in device units, the frame in hundredths of a millimetre.
bool MetafilePlayer::EmfHeader(const std::uint8_t* data, std::size_t size, MetaRect* bounds,
                               MetaRect* frame) {
  if (!data || size < 88 || size > kMaxBytes) return false;
  // The first record must be of type 1, the header, and carry the EMF signature at offset 40.
  if (U32(data) != 1 || U32(data + 40) != kEmfSignature) return false;
  const std::uint32_t headerSize = U32(data + 4);
  // The header's size is where the records begin, so it has to lie within the data and keep their
  // four-byte steps.
  if (headerSize < 88 || headerSize > size || headerSize % 4 != 0) return false;
  // The stated file size must not promise more than there is.
  if (U32(data + 48) > size) return false;
  if (bounds)
    *bounds = {double(I32(data + 8)), double(I32(data + 12)), double(I32(data + 16)),
               double(I32(data + 20))};
  if (frame)
    *frame = {double(I32(data + 24)), double(I32(data + 28)), double(I32(data + 32)),
              double(I32(data + 36))};
  return true;
}

bool MetafilePlayer::PlayEmf(const std::uint8_t* data, std::size_t size, plat::CDC* dc,
                             const MetaRect& target) {
  MetaRect bounds;
  if (!EmfHeader(data, size, &bounds)) return false;
  // Bounds are inclusive: the last pixel belongs to the picture.
  MetaRect frame{bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1};
  // The frame is one unit larger than the stated bounds on the right and at the bottom: bounds
  // from 0 to 99 make a frame 100 wide, which then fills the target exactly.
  Player pl(dc, true, frame, target);
  pl.SetObjectCount(U16(data + 56));
  // Bytes after the stated file size do not belong to the metafile and are not read as records.
  const std::size_t end = std::min<std::size_t>(size, U32(data + 48));
  std::size_t pos = U32(data + 4);
  while (pos + 8 <= end) {
    const std::uint32_t type = U32(data + pos);
    const std::uint64_t recSize = U32(data + pos + 4);
    // A size below 8 could not even hold the record's own header, and 0 would never move on. A bad
    // size ends the playing, and what was drawn up to there stays.
    if (recSize < 8 || recSize % 4 != 0 || recSize > end - pos) break;
    if (type == 14) break;  // EOF
    Params p(data + pos + 8, static_cast<std::size_t>(recSize - 8));
    PlayEmfRecord(pl, type, p);
    pos += static_cast<std::size_t>(recSize);
  }
  // True means that the header was valid; it is also returned when the records stop early.
  return true;
}

}  // namespace quor
