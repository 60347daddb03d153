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
      // A dot reaches the device as a point at its mapped place, not as a line.
      dc.Dot(o.x - 3, o.y + 4);
      const auto dots = dev.OfKind(DrawOp::Dot);
      ASSERT_EQ(dots.size(), 1u);
      ASSERT_EQ(dots[0]->pts.size(), 1u);
      EXPECT_NEAR(dots[0]->pts[0].x, X(o.x - 3), tol);
      EXPECT_NEAR(dots[0]->pts[0].y, Y(o.y + 4), tol);
      EXPECT_EQ(dev.OfKind(DrawOp::Line).size(), 1u);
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

// Scales that differ (pixels that are not square, a window stretched to its viewport):
// each axis keeps its own, a text's height the vertical one; lines drawn one after the
// other run on from where the last one ended, and a move starts a new run.
TEST(MappedDC, EachAxisKeepsItsScaleAndLinesRunOnFromTheLastPoint) {
  const Mapping uneven[] = {{2, -0.5, 100, 900}, {-0.25, 4, 0, 0}, {0.002, -0.003, -1000, 12000.5}};
  for (const Mapping& m : uneven)
    for (const plat::DrawPoint& o : kOrigins) {
      SCOPED_TRACE(testing::Message() << m.sx << " " << m.sy << " at " << o.x);
      CRecordDC dev;
      CMappedDC dc(&dev, m.sx, m.sy, m.ox - m.sx * o.x, m.oy - m.sy * o.y);
      const auto X = [&](double x) { return m.ox + m.sx * (x - o.x); };
      const auto Y = [&](double y) { return m.oy + m.sy * (y - o.y); };
      const double tol = 1e-14 * (std::fabs(m.ox) + std::fabs(m.oy) + std::fabs(m.sx * o.x) +
                                  std::fabs(m.sy * o.y)) + 1e-9;

      plat::DrawFont f;
      f.height = -10;
      f.width = 4;
      dc.SelectFont(f);
      EXPECT_NEAR(dev.GetFont().height, -10 * std::fabs(m.sy), 1e-12);
      EXPECT_NEAR(dev.GetFont().width, 4 * std::fabs(m.sx), 1e-12);

      // A run of three segments, a move, and one more.
      const plat::DrawPoint path[] = {{0, 0}, {10, 0}, {10, 5}, {3, 8}};
      dc.MoveTo(o.x + path[0].x, o.y + path[0].y);
      for (int i = 1; i < 4; ++i) dc.LineTo(o.x + path[i].x, o.y + path[i].y);
      dc.MoveTo(o.x - 2, o.y - 2);
      dc.LineTo(o.x + 1, o.y + 1);
      const auto lines = dev.OfKind(DrawOp::Line);
      ASSERT_EQ(lines.size(), 4u);
      const plat::DrawPoint ends[4][2] = {{path[0], path[1]}, {path[1], path[2]}, {path[2], path[3]},
                                          {{-2, -2}, {1, 1}}};
      for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 2; ++k) {
          EXPECT_NEAR(lines[i]->pts[k].x, X(o.x + ends[i][k].x), tol) << "line " << i << " end " << k;
          EXPECT_NEAR(lines[i]->pts[k].y, Y(o.y + ends[i][k].y), tol) << "line " << i << " end " << k;
        }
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
