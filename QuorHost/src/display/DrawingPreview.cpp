// A small raster device for preview pictures, so that previews need no window system.
// Lines are one pixel wide (or the pen's width); texts show as a bar along their
// baseline, as nothing more is legible at this size.
#include "cadhost/DrawingPreview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cadhost/DrawingDisplay.h"

namespace cadhost {
namespace {

class RasterDC : public plat::CDC {
 public:
  // The picture starts out white. ResetClip has to run here because the clip members default to an
  // empty area, in which Put would drop every pixel.
  RasterDC(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 3, 0xFF) { ResetClip(); }
  const std::vector<std::uint8_t>& Pixels() const { return px_; }

  void LineTo(double x, double y) override {
    Segment(cur_.x, cur_.y, x, y, pen_);
    cur_ = {x, y};
  }
  void Polyline(const std::vector<plat::DrawPoint>& pts) override {
    for (std::size_t i = 1; i < pts.size(); ++i) Segment(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, pen_);
    // A lone point has no segment to draw, so it is drawn as one of zero length, which leaves a
    // dot as wide as the pen.
    if (pts.size() == 1) Segment(pts[0].x, pts[0].y, pts[0].x, pts[0].y, pen_);
  }
  void Polygon(const std::vector<plat::DrawPoint>& pts) override { PolyPolygon({pts}, plat::FILL_ALTERNATE); }
  // The fill goes down first so that the outline stays visible on top of it. Polyline leaves a
  // ring open, hence the extra segment from its last point back to its first.
  void PolyPolygon(const std::vector<std::vector<plat::DrawPoint>>& rings, int fillMode) override {
    if (!brush_.hollow) Fill(rings, fillMode, brush_.color);
    for (const auto& r : rings) {
      if (r.empty()) continue;
      Polyline(r);
      Segment(r.back().x, r.back().y, r.front().x, r.front().y, pen_);
    }
  }
  void Rectangle(double l, double t, double r, double b) override {
    Polygon({{l, t}, {r, t}, {r, b}, {l, b}});
  }
  void Ellipse(double l, double t, double r, double b) override {
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
    std::vector<plat::DrawPoint> pts;
    for (int i = 0; i < 64; ++i) {
      const double a = 2 * M_PI * i / 64;
      pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    Polygon(pts);
  }
  void Arc(double cx, double cy, double r, double start, double sweep) override {
    // Arc angles run towards +y as seen under the drawings' Y-up mapping, so towards -y
    // of the device.
    const int n = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) * std::max(r, 1.0) / 2)) + 1);
    std::vector<plat::DrawPoint> pts;
    for (int i = 0; i <= std::min(n, 720); ++i) {
      const double a = start + sweep * i / std::min(n, 720);
      pts.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
    }
    Polyline(pts);
  }
  void TextOut(double x, double y, const std::string& text) override {
    const plat::DrawSize s = GetTextExtent(text);
    // The escapement counts tenths of a degree: 900 gives pi/2, and the minus sign on the sine
    // below then runs the bar straight up the device.
    const double a = font_.escapement * M_PI / 1800;
    plat::DrawPen p = pen_;
    p.color = textColor_;
    p.width = std::max(1.0, s.cy / 3);
    Segment(x, y, x + s.cx * std::cos(a), y - s.cx * std::sin(a), p);
  }
  plat::DrawSize GetTextExtent(const std::string& text) override {
    std::size_t chars = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter
    // counts once. Each character is taken as 0.6 of the height: five at height 10 measure 30 by
    // 10.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    const double h = std::abs(font_.height);
    return {0.6 * h * static_cast<double>(chars), h};
  }
  void DrawImage(double l, double t, double r, double b, int w, int h, const std::vector<std::uint8_t>& rgba) override {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return;
    const int x0 = static_cast<int>(std::floor(std::min(l, r))), x1 = static_cast<int>(std::ceil(std::max(l, r)));
    const int y0 = static_cast<int>(std::floor(std::min(t, b))), y1 = static_cast<int>(std::ceil(std::max(t, b)));
    for (int y = std::max(y0, cy0_); y < std::min(y1, cy1_); ++y)
      for (int x = std::max(x0, cx0_); x < std::min(x1, cx1_); ++x) {
        // Nearest-pixel scaling: an image 4 wide shown over 8 columns takes source column 2 for x
        // - x0 = 5, as 5 * 4 / 8 = 2.5 is cut down. The clamp keeps the index within the source
        // row.
        const int sx = std::clamp(static_cast<int>((x - x0) * static_cast<double>(w) / std::max(1, x1 - x0)), 0, w - 1);
        const int sy = std::clamp(static_cast<int>((y - y0) * static_cast<double>(h) / std::max(1, y1 - y0)), 0, h - 1);
        const std::uint8_t* s = &rgba[(static_cast<std::size_t>(sy) * w + sx) * 4];
        // Alpha is only a threshold, with no blending: 127 leaves the pixel as it was, 128 paints
        // it fully. Red goes into the low byte, the order Put unpacks.
        if (s[3] >= 128) Put(x, y, static_cast<std::uint32_t>(s[0] | (s[1] << 8) | (s[2] << 16)));
      }
  }
  void FillSolidRect(double l, double t, double r, double b, std::uint32_t color) override {
    // Rounding outwards includes partly covered pixels: an extent from 1.2 to 2.1 fills columns 1
    // and 2. Starting from the clip edges avoids stepping through far-off areas.
    for (int y = std::max(static_cast<int>(std::floor(std::min(t, b))), cy0_);
         y < std::min(static_cast<int>(std::ceil(std::max(t, b))), cy1_); ++y)
      for (int x = std::max(static_cast<int>(std::floor(std::min(l, r))), cx0_);
           x < std::min(static_cast<int>(std::ceil(std::max(l, r))), cx1_); ++x)
        Put(x, y, color);
  }
  void SetClipRect(double l, double t, double r, double b) override {
    // The clip is half-open (cx1_ and cy1_ lie just outside) and is clamped to the picture. Put
    // relies on that clamp, since the clip test is its only bounds check before it indexes px_.
    cx0_ = std::clamp(static_cast<int>(std::floor(std::min(l, r))), 0, w_);
    cx1_ = std::clamp(static_cast<int>(std::ceil(std::max(l, r))), 0, w_);
    cy0_ = std::clamp(static_cast<int>(std::floor(std::min(t, b))), 0, h_);
    cy1_ = std::clamp(static_cast<int>(std::ceil(std::max(t, b))), 0, h_);
  }
  void ResetClip() override {
    cx0_ = 0, cy0_ = 0, cx1_ = w_, cy1_ = h_;
  }

 private:
  void Put(int x, int y, std::uint32_t color) {
    if (x < cx0_ || x >= cx1_ || y < cy0_ || y >= cy1_) return;
    std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
    p[0] = color & 0xFF;
    p[1] = (color >> 8) & 0xFF;
    p[2] = (color >> 16) & 0xFF;
  }
  void Dot(double x, double y, int size, std::uint32_t color) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // Centres the square on the point; even sizes reach one pixel further right and down. Size 3
    // covers -1 to 1, size 2 covers 0 to 1 and size 4 covers -1 to 2.
    const int lo = -(size - 1) / 2;
    for (int dy = lo; dy < lo + size; ++dy)
      for (int dx = lo; dx < lo + size; ++dx) Put(ix + dx, iy + dy, color);
  }
  void Segment(double x0, double y0, double x1, double y1, const plat::DrawPen& pen) {
    if (pen.style == plat::PenStyle::Null) return;
    // NaN or infinite ends would defeat the range tests below and cannot be converted to a pixel
    // index.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // Only the part that can reach the picture is stepped through.
    const double m = 2.0 * (w_ + h_);
    if (std::max(x0, x1) < -m || std::min(x0, x1) > w_ + m || std::max(y0, y1) < -m || std::min(y0, y1) > h_ + m) {
      if (!ClipToBox(x0, y0, x1, y1, -m, -m, w_ + m, h_ + m)) return;
    } else if (std::abs(x1 - x0) + std::abs(y1 - y0) > 8 * m && !ClipToBox(x0, y0, x1, y1, -m, -m, w_ + m, h_ + m)) {
      return;
    }
    const int size = std::max(1, static_cast<int>(std::lround(pen.width)));
    // Stepping by the longer axis leaves no gaps: (0,0) to (10,4) takes 10 steps of 1 in x and 0.4
    // in y. Both ends are drawn, and a zero-length segment still gets one step, which avoids
    // dividing by zero.
    const double len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(std::ceil(len)));
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      Dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, size, pen.color);
    }
  }
  // Liang-Barsky: the segment cut to the box; false when none of it is inside.
  static bool ClipToBox(double& x0, double& y0, double& x1, double& y1, double bx0, double by0, double bx1,
                        double by1) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    // Each p/q pair stands for one box side; negative p means the segment enters across it,
    // positive that it leaves. For x from -10 to 30 and a box of 0 to 20, t0 = -10/-40 = 0.25 and
    // t1 = 30/40 = 0.75, so the ends become 0 and 20.
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x0 - bx0, bx1 - x0, y0 - by0, by1 - y0};
    for (int i = 0; i < 4; ++i) {
      // Parallel to this side: the segment is either wholly beyond it or not limited by it.
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double r = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
      if (t0 > t1) return false;
    }
    const double ox = x0, oy = y0;
    x0 = ox + t0 * dx, y0 = oy + t0 * dy;
    x1 = ox + t1 * dx, y1 = oy + t1 * dy;
    return true;
  }
  // Scanline fill at pixel centres.
  void Fill(const std::vector<std::vector<plat::DrawPoint>>& rings, int fillMode, std::uint32_t color) {
    for (int y = cy0_; y < cy1_; ++y) {
      const double sy = y + 0.5;
      std::vector<std::pair<double, int>> xs;
      for (const auto& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
          const plat::DrawPoint a = r[i], b = r[(i + 1) % r.size()];
          // Counting an end on the scanline as above it makes a vertex shared by two edges count
          // correctly. Horizontal edges are always skipped here, so the division below never has a
          // zero divisor.
          if ((a.y <= sy) == (b.y <= sy)) continue;
          xs.push_back({a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1});
        }
      std::sort(xs.begin(), xs.end());
      int wind = 0;
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].second;
        // For nested rings crossing at 0, 2, 8 and 10, the alternate mode fills 0-2 and 8-10 and
        // leaves a hole. Winding fills 0-10 if both rings run the same way, as the sum goes 1, 2,
        // 1.
        const bool inside = fillMode == plat::FILL_WINDING ? wind != 0 : (i % 2) == 0;
        if (!inside) continue;
        // Takes pixels whose centre lies at or after the left crossing and before the right one:
        // 1.5 to 4.2 gives columns 1 to 3. Shapes sharing an edge thus neither overlap nor leave a
        // gap.
        for (int x = std::max(cx0_, static_cast<int>(std::ceil(xs[i].first - 0.5)));
             x < std::min(cx1_, static_cast<int>(std::ceil(xs[i + 1].first - 0.5))); ++x)
          Put(x, y, color);
      }
    }
  }

  int w_, h_;
  std::vector<std::uint8_t> px_;  // RGB rows from the top
  int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
};

// Writes the low byte first whatever the machine's own byte order, as the bitmap header requires.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// Does no range check: the caller must make sure that four bytes exist from that offset.
std::uint32_t Get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

std::string DrawPreviewDib(AcDbDatabase* db, int width, int height) {
  if (!db || width < 1 || height < 1 || width > 4096 || height > 4096) return std::string();
  DrawingDisplay display;
  display.SetDeviceSize(width, height);
  display.ZoomExtents(db);
  RasterDC dc(width, height);
  display.Draw(db, dc);

  // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as
  // 16.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::string dib;
  dib.reserve(40 + row * height);
  Put32(dib, 40);
  Put32(dib, static_cast<std::uint32_t>(width));
  Put32(dib, static_cast<std::uint32_t>(height));  // positive: rows from the bottom
  Put16(dib, 1);
  Put16(dib, 24);
  Put32(dib, 0);  // no compression
  Put32(dib, static_cast<std::uint32_t>(row * height));
  Put32(dib, 0), Put32(dib, 0), Put32(dib, 0), Put32(dib, 0);
  const std::vector<std::uint8_t>& px = dc.Pixels();
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* p = &px[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dib += static_cast<char>(p[x * 3 + 2]);  // blue, green, red
      dib += static_cast<char>(p[x * 3 + 1]);
      dib += static_cast<char>(p[x * 3]);
    }
    // The padding computed above, zero to three bytes.
    dib.append(row - static_cast<std::size_t>(width) * 3, '\0');
  }
  return dib;
}

// The outputs are written only after every check has passed, so a false result leaves them as they
// were.
bool ReadPreviewDib(const std::string& dib, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  if (dib.size() < 40 || Get32(dib, 0) != 40) return false;
  // Height is read as signed because a negative one marks rows stored from the top.
  const std::int32_t w = static_cast<std::int32_t>(Get32(dib, 4)), h = static_cast<std::int32_t>(Get32(dib, 8));
  // Two 16-bit fields share this word, planes low and bit depth high: 0x00180001 >> 16 gives 24.
  const std::uint32_t bits = Get32(dib, 12) >> 16, compression = Get32(dib, 16);
  if (w <= 0 || h == 0 || w > 4096 || std::abs(h) > 4096 || bits != 24 || compression != 0) return false;
  const std::size_t rows = static_cast<std::size_t>(std::abs(h));
  const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
  if (dib.size() < 40 + row * rows) return false;
  width = w;
  height = static_cast<int>(rows);
  rgb.assign(static_cast<std::size_t>(w) * rows * 3, 0);
  for (std::size_t y = 0; y < rows; ++y) {
    // With three rows stored from the bottom, output row 0 is read from stored row 2. The result
    // runs from the top in either case.
    const std::size_t src = 40 + row * (h > 0 ? rows - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      rgb[(y * w + x) * 3] = static_cast<std::uint8_t>(dib[src + x * 3 + 2]);
      rgb[(y * w + x) * 3 + 1] = static_cast<std::uint8_t>(dib[src + x * 3 + 1]);
      rgb[(y * w + x) * 3 + 2] = static_cast<std::uint8_t>(dib[src + x * 3]);
    }
  }
  return true;
}

}  // namespace cadhost
