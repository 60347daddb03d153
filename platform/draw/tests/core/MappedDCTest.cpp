#include <gtest/gtest.h>

#include <cmath>

#include "platform/MappedDC.h"

using plat::CMappedDC;
using plat::CRecordDC;
using plat::DrawOp;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Mapping {
  double sx, sy, ox, oy;
};

// Y up about a client centre (the plan view's grips), a drawing's window at the origin
// and at survey coordinates, each axis flipped alone and both.
const Mapping kMappings[] = {
    {1, -1, 320, 240},    {0.002, -0.002, -1000, 8000}, {0.002, -0.002, -1000, 8000.5},
    {-3, 3, 10, 20},      {-0.5, -0.5, 0, 0},           {4, 4, -2.0e6, -1.6e7},
};
const plat::DrawPoint kOrigins[] = {{0, 0}, {5.0e5, 4.0e6}};

TEST(MappedDC, PointsArcsAndTextDirectionsFollowTheMapping) {
  for (const Mapping& m : kMappings)
    for (const plat::DrawPoint& o : kOrigins) {
      CRecordDC dev;
      CMappedDC dc(&dev, m.sx, m.sy, m.ox - m.sx * o.x, m.oy - m.sy * o.y);
      const auto X = [&](double x) { return m.ox + m.sx * (x - o.x); };
      const auto Y = [&](double y) { return m.oy + m.sy * (y - o.y); };
      const double size = 1.0 / std::fabs(m.sx);  // one device unit, in logical units
      // What the offsets' rounding allows, relative to their size.
      const double tol = 1e-14 * (std::fabs(m.ox) + std::fabs(m.oy) + std::fabs(m.sx * o.x) +
                                  std::fabs(m.sy * o.y)) + 1e-9;

      dc.MoveTo(o.x + 1, o.y + 2);
      dc.LineTo(o.x + 30, o.y - 7);
      dc.Rectangle(o.x - 5, o.y + 5, o.x + 5, o.y - 5);
      const auto lines = dev.OfKind(DrawOp::Line);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NEAR(lines[0]->pts[0].x, X(o.x + 1), tol);
      EXPECT_NEAR(lines[0]->pts[0].y, Y(o.y + 2), tol);
      EXPECT_NEAR(lines[0]->pts[1].x, X(o.x + 30), tol);
      EXPECT_NEAR(lines[0]->pts[1].y, Y(o.y - 7), tol);
      const auto rects = dev.OfKind(DrawOp::Rectangle);
      ASSERT_EQ(rects.size(), 1u);
      EXPECT_NEAR(std::fabs(rects[0]->pts[1].x - rects[0]->pts[0].x), 10 / size, tol);
      EXPECT_NEAR(std::fabs(rects[0]->pts[1].y - rects[0]->pts[0].y), 10 * std::fabs(m.sy), tol);

      // An arc's ends on the device are the mapped ends of the logical arc.
      const double cx = o.x + 40 * size, cy = o.y - 25 * size, r = 12 * size;
      const double start = 0.3, sweep = 1.9;
      dc.Arc(cx, cy, r, start, sweep);
      const auto arcs = dev.OfKind(DrawOp::Arc);
      ASSERT_EQ(arcs.size(), 1u);
      const DrawOp& a = *arcs[0];
      EXPECT_NEAR(a.r, 12, 1e-9);
      for (const double t : {start, start + sweep}) {
        const double dt = t == start ? a.start : a.start + a.sweep;
        EXPECT_NEAR(a.cx + a.r * std::cos(dt), X(cx + r * std::cos(t)), tol);
        EXPECT_NEAR(a.cy + a.r * std::sin(dt), Y(cy + r * std::sin(t)), tol);
      }

      // A text turned by e runs along (cos e, -sin e); on the device it runs along the
      // mapped direction. Its size and the pen width scale, a hairline stays one.
      for (const int e : {0, 300, 900, 2250, 3599, -450}) {
        plat::DrawFont f;
        f.height = -10;
        f.escapement = e;
        dc.SelectFont(f);
        const double le = e / 10.0 * kPi / 180.0;
        const double dx = m.sx * std::cos(le), dy = m.sy * -std::sin(le);
        const double de = dev.GetFont().escapement / 10.0 * kPi / 180.0;
        const double len = std::hypot(dx, dy);
        EXPECT_NEAR(std::cos(de), dx / len, 1e-9) << e;
        EXPECT_NEAR(-std::sin(de), dy / len, 1e-9) << e;
        EXPECT_NEAR(dev.GetFont().height, -10 * std::fabs(m.sy), 1e-9);
        EXPECT_EQ(dc.GetFont().escapement, e);  // the logical state stays as selected
      }
      plat::DrawPen pen;
      pen.width = 3;
      dc.SelectPen(pen);
      EXPECT_NEAR(dev.GetPen().width, 3 * std::fabs(m.sx), 1e-12);
      pen.width = 0;
      dc.SelectPen(pen);
      EXPECT_EQ(dev.GetPen().width, 0);
    }
}

TEST(MappedDC, StartsInTheTargetsStateAndPutsItBack) {
  CRecordDC dev;
  plat::DrawPen red{0x0000FF, 2, plat::PenStyle::Dash};
  dev.SelectPen(red);
  dev.SetTextAlign(plat::TA_CENTER);
  CMappedDC dc(&dev, 1, -1, 50, 50);
  EXPECT_EQ(dc.GetTextAlign(), static_cast<unsigned>(plat::TA_CENTER));
  const plat::DrawPen old = dc.SelectPen(plat::DrawPen{});
  EXPECT_EQ(old, red);
  dc.SelectPen(old);
  EXPECT_EQ(dev.GetPen(), red);
  // What a text measures on the device comes back in logical units.
  CMappedDC half(&dev, 0.5, 0.5, 0, 0);
  plat::DrawFont f;
  f.height = -10;
  half.SelectFont(f);
  EXPECT_DOUBLE_EQ(half.GetTextExtent("ab").cx, dev.GetTextExtent("ab").cx * 2);
}

}  // namespace
