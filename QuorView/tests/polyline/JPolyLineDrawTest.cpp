// Polyline drawing into the recording device, rendering into the recording renderer,
// and the extent of wide polylines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "PolyLineFixtures.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JRecordRenderer.h"
#include "platform/DrawDevice.h"

using polytest::Make;
using polytest::P;

namespace {

// Turns device points into pairs of doubles, which gtest can compare with == and print when they
// differ. The comparison is exact, so a point that is off by a fraction of a pixel fails.
std::vector<std::pair<double, double>> Xy(const std::vector<plat::DrawPoint>& pts) {
  std::vector<std::pair<double, double>> out;
  for (const auto& p : pts) out.emplace_back(p.x, p.y);
  return out;
}

using Pairs = std::vector<std::pair<double, double>>;

}  // namespace

// A single vertex gives the result 1 with nothing recorded, while a missing device gives 0 even
// for a polyline that has a segment.
TEST(JPolyLineDraw, NothingToDrawWithOneVertexOrNoDevice) {
  plat::CRecordDC dc;
  JPolyLine one = Make({P(1, 1)});
  EXPECT_EQ(one.Draw(&dc, P(0, 0), 1, 0), 1);
  EXPECT_TRUE(dc.ops.empty());
  JPolyLine two = Make({P(0, 0), P(1, 1)});
  EXPECT_EQ(two.Draw(nullptr, P(0, 0), 1, 0), 0);
}

TEST(JPolyLineDraw, SolidFillIsOnePolygonWithTruncatedDevicePoints) {
  for (const char* hatch : {"Solid", "SOLID", "solid", ""}) {
    SCOPED_TRACE(hatch);
    // The bulge of 0.5 and the width of 3 must leave no trace: the polygon has just the three
    // vertices, with a chord in place of the arc, and its pen is 1 wide.
    JPolyLine pl = Make({P(0, 0), P(1.27, 0), P(1.27, 1.99)}, {0.5});
    pl.m_bFill = 1;
    pl.m_sHatch = hatch;
    pl.m_nColor = 1;
    pl.m_dWidth = 3;
    plat::CRecordDC dc;
    // The pen found here has to be in place again after Draw, whatever pen the polygon was drawn
    // with.
    const plat::DrawPen before = dc.GetPen();
    EXPECT_EQ(pl.Draw(&dc, P(0.05, 0), 10, 1), 1);
    ASSERT_EQ(dc.ops.size(), 1u);
    const plat::DrawOp& op = dc.ops[0];
    EXPECT_EQ(op.kind, plat::DrawOp::Polygon);
    // Truncated toward zero: -0.5 becomes 0, 12.2 becomes 12.
    EXPECT_EQ(Xy(op.pts), (Pairs{{0, 0}, {12, 0}, {12, 19}}));
    // The last argument of Draw matches the second one of the colour lookup: both are 1 here, and
    // both are 0 in the test of the tapered segment.
    const auto colour = static_cast<std::uint32_t>(GetRGBByIndex(1, 1));
    EXPECT_EQ(op.pen.color, colour);
    EXPECT_EQ(op.pen.width, 1.0);
    EXPECT_FALSE(op.brush.hollow);
    EXPECT_EQ(op.brush.color, colour);
    EXPECT_EQ(dc.GetPen(), before);
  }
}

// A fill closes the outline, so the three vertices of this open polyline give three lines, the
// last one from (10, 10) back to (0, 0). Bulges and the start width are passed over: neither an
// arc nor a quadrilateral is recorded.
TEST(JPolyLineDraw, HatchedFillShowsItsOutlineWithChordsForArcs) {
  JPolyLine pl = Make({P(0, 0), P(10, 0), P(10, 10)}, {1.0, 0, 0.5});
  pl.m_bFill = 1;
  pl.m_sHatch = "ANSI31";
  pl.m_StartWidths = CDoubleArray{3};
  plat::CRecordDC dc;
  EXPECT_EQ(pl.Draw(&dc, P(0, 0), 1, 0), 1);
  ASSERT_EQ(dc.ops.size(), 3u);
  for (const auto& op : dc.ops) EXPECT_EQ(op.kind, plat::DrawOp::Line);
  EXPECT_EQ(Xy(dc.ops[0].pts), (Pairs{{0, 0}, {10, 0}}));
  EXPECT_EQ(Xy(dc.ops[2].pts), (Pairs{{10, 10}, {0, 0}}));
}

TEST(JPolyLineDraw, ConstantWidthSetsTheDevicePenWidth) {
  struct Case {
    double width, scale, pen;
  };
  // The pen is the width times the scale as a whole number: 0.5 * 10 gives 5, and 0.5 * 1 ends as
  // 0. A width of zero or nearly zero counts as no width and gives a pen of 1, so 0.000001 * 10
  // does not end as 0.
  for (const Case& c : {Case{0.5, 10, 5}, Case{0.5, 1, 0}, Case{0, 10, 1}, Case{0.000001, 10, 1}}) {
    SCOPED_TRACE(c.scale);
    JPolyLine pl = Make({P(0, 0), P(1, 0), P(1, 1)}, {}, 1);
    pl.m_dWidth = c.width;
    plat::CRecordDC dc;
    pl.Draw(&dc, P(0, 0), c.scale, 0);
    ASSERT_EQ(dc.ops.size(), 3u);  // closed: three segments
    for (const auto& op : dc.ops) {
      EXPECT_EQ(op.kind, plat::DrawOp::Line);
      EXPECT_EQ(op.pen.width, c.pen);
    }
  }
}

// Half of the width lies on either side of the segment: 2 at the start gives (0, 1) and (0, -1),
// and 0 at the end puts both other corners on (10, 0). The width arrays have one entry each, so
// the second segment has no width and stays a line.
TEST(JPolyLineDraw, TaperedSegmentIsAFilledQuadrilateral) {
  JPolyLine pl = Make({P(0, 0), P(10, 0), P(20, 0)});
  pl.m_StartWidths = CDoubleArray{2};
  pl.m_EndWidths = CDoubleArray{0};
  pl.m_nColor = 3;
  plat::CRecordDC dc;
  EXPECT_EQ(pl.Draw(&dc, P(0, 0), 1, 0), 1);
  ASSERT_EQ(dc.ops.size(), 2u);
  EXPECT_EQ(dc.ops[0].kind, plat::DrawOp::Polygon);
  EXPECT_EQ(Xy(dc.ops[0].pts), (Pairs{{0, 1}, {0, -1}, {10, 0}, {10, 0}}));
  EXPECT_EQ(dc.ops[0].brush.color, static_cast<std::uint32_t>(GetRGBByIndex(3, 0)));
  EXPECT_EQ(dc.ops[1].kind, plat::DrawOp::Line);
  EXPECT_EQ(Xy(dc.ops[1].pts), (Pairs{{10, 0}, {20, 0}}));
}

// A bulge of 1 is a half circle, so the chord of 10 gives radius 5 around (5, 0) and a sweep of
// pi. The test leaves the sign of the sweep open.
TEST(JPolyLineDraw, ArcSegmentIsDrawnAsAnArcOfTheNarrowerWidth) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)}, {1.0});
  pl.m_StartWidths = CDoubleArray{2};
  pl.m_EndWidths = CDoubleArray{4};
  plat::CRecordDC dc;
  EXPECT_EQ(pl.Draw(&dc, P(0, 0), 1, 0), 1);
  const auto arcs = dc.OfKind(plat::DrawOp::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->pen.width, 2.0);
  EXPECT_NEAR(arcs[0]->r, 5, 1e-9);
  EXPECT_NEAR(arcs[0]->cx, 5, 1e-9);
  EXPECT_NEAR(std::fabs(arcs[0]->sweep), M_PI, 1e-9);
}

TEST(JPolyLineDraw, RenderCompilesOneListHoldingOutlineAndFill) {
  JRecordRenderer renderer;
  JRendererScope scope(&renderer);
  JBoundingBox box;

  JPolyLine one = Make({P(1, 1)});
  one.Render(P(0, 0), box, 0, 0);
  // A display list number of -1 stands for no list; a polyline without a segment must not use one
  // up.
  EXPECT_EQ(one.m_nDisplayList, -1);
  EXPECT_TRUE(renderer.LiveLists().empty());
  EXPECT_TRUE(renderer.calls.empty());

  JPolyLine wide = Make({P(0, 0), P(10, 0)});
  wide.m_dWidth = 2;
  wide.m_dAlpha = 0.5;
  wide.Render(P(0, 0), box, 0, 0);
  ASSERT_GT(wide.m_nDisplayList, 0);
  // The pieces render inside the polyline's list, not into lists of their own.
  EXPECT_EQ(renderer.LiveLists(), std::vector<int>{wide.m_nDisplayList});
  const auto* calls = renderer.ListCalls(wide.m_nDisplayList);
  ASSERT_NE(calls, nullptr);
  int vertices = 0;
  bool alpha = false;
  for (const auto& c : *calls) {
    if (c.kind == JRecordRenderer::Call::Vertex) ++vertices;
    // The fourth component is the alpha. The exact comparison holds because 0.5 has an exact
    // binary form, in float as well as in double.
    if (c.kind == JRecordRenderer::Call::Color && c.v.size() == 4 && c.v[3] == 0.5) alpha = true;
  }
  EXPECT_GE(vertices, 3 + 4);  // a triangle of the fill and the outline at least
  EXPECT_TRUE(alpha);
  EXPECT_TRUE(renderer.calls.empty());
}

TEST(JPolyLineDraw, RenderInsideTheOwnersListOrNotAtAll) {
  JRecordRenderer renderer;
  JBoundingBox box;
  JPolyLine pl = Make({P(0, 0), P(10, 0)});
  {
    JRendererScope scope(&renderer);
    // With -100 the polyline makes no list of its own: its vertices go straight to the renderer,
    // and the mark stays as it was.
    pl.m_nDisplayList = -100;
    pl.Render(P(0, 0), box, 0, 0);
    EXPECT_EQ(pl.m_nDisplayList, -100);
    EXPECT_TRUE(renderer.LiveLists().empty());
    EXPECT_FALSE(renderer.OfKind(JRecordRenderer::Call::Vertex).empty());

    renderer.Clear();
    // Only one list may exist from here on, and the other polyline takes it.
    renderer.maxLists = 1;
    JPolyLine other = Make({P(0, 0), P(1, 0)});
    other.Render(P(0, 0), box, 0, 0);
    // Back from -100 to -1, so that Render has to ask for a list; with the mark still set it would
    // draw without one.
    pl.m_nDisplayList = -1;
    pl.Render(P(0, 0), box, 0, 0);
    // No list could be made: nothing was drawn.
    EXPECT_EQ(pl.m_nDisplayList, -1);
    EXPECT_TRUE(renderer.calls.empty());
  }
  // Without a current renderer nothing happens.
  pl.Render(P(0, 0), box, 0, 0);
  EXPECT_EQ(pl.m_nDisplayList, -1);
}

TEST(JPolyLineDraw, ExtentCoversTheWidth) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)});
  pl.m_dWidth = 2;
  // Half of the width goes to each side, so y runs from -1 to 1. The ends are cut flush with the
  // end points, so x stays within 0 and 10.
  const JRect r = pl.GetRect();
  EXPECT_NEAR(r.bottom, -1, 1e-9);
  EXPECT_NEAR(r.top, 1, 1e-9);
  EXPECT_NEAR(r.left, 0, 1e-9);
  EXPECT_NEAR(r.right, 10, 1e-9);
  const JBoundingBox b = pl.GetBox();
  EXPECT_TRUE(b.isValid(0.0));
  EXPECT_NEAR(b.GetRect().top, 1, 1e-9);
}

// The extent of bends and widths, worked out by hand, at the origin and at survey
// coordinates; it is also what the exploded outline covers.
TEST(JPolyLineDraw, ExtentOfBendsAndWidthsAtAnyPlace) {
  struct Case {
    const char* name;
    std::vector<JPoint3d> pts;
    std::vector<double> bulges;
    int closed;
    double width;
    std::vector<double> starts, ends;
    double x0, x1, y0, y1;  // expected plan extent, relative to the first point's place
  };
  // The tapered case ends 4 wide, which gives 2 to each side at x = 10. The wide half circle has
  // its centre at (1, 0), so x runs from 1 - 1.25 = -0.25 to 1 + 1.25 = 2.25.
  const std::vector<Case> cases = {
      // Half circle below the chord: centre (1, 0), radius 1.
      {"thin half circle", {P(0, 0), P(2, 0)}, {1, 0}, 0, 0, {}, {}, 0, 2, -1, 0},
      {"straight width", {P(0, 0), P(10, 0)}, {}, 0, 2, {}, {}, 0, 10, -1, 1},
      {"tapered", {P(0, 0), P(10, 0)}, {}, 0, 0, {0, 0}, {4, 0}, 0, 10, -2, 2},
      // Ring from radius 0.75 to 1.25; the ends are cut square across the tangent.
      {"wide half circle", {P(0, 0), P(2, 0)}, {1, 0}, 0, 0.5, {}, {}, -0.25, 2.25, -1.25, 0},
      {"wide closed square", {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, {}, 1, 2, {}, {},
       -1, 11, -1, 11},
  };
  for (const JPoint3d& origin : {P(0, 0, 0), P(512000, 4231000, 112)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (origin.x > 0 ? " at survey coordinates" : ""));
      JPolyLine pl;
      for (const JPoint3d& p : c.pts) pl.m_Points.Add(P(p.x + origin.x, p.y + origin.y, origin.z));
      std::vector<double> bulges = c.bulges;
      // One bulge per vertex: an empty list for two points becomes {0, 0}.
      bulges.resize(c.pts.size(), 0.0);
      pl.m_Bulges.clear();
      for (double v : bulges) pl.m_Bulges.push_back(v);
      pl.m_bClosed = c.closed;
      pl.m_dWidth = c.width;
      if (!c.starts.empty()) {
        for (double v : c.starts) pl.m_StartWidths.push_back(v);
        for (double v : c.ends) pl.m_EndWidths.push_back(v);
      }
      // Copied before an extent is asked for, so the outline is worked out apart from anything
      // GetBox may leave in pl.
      JPolyLine exploded(pl);
      // Near 4231000 neighbouring doubles are about 9.3e-10 apart, so 1e-9 would leave room for a
      // single rounding step; 1e-8 allows about ten.
      const double tol = 1e-9 * 10;
      const JBoundingBox b = pl.GetBox();
      ASSERT_TRUE(b.isValid(0.0));
      EXPECT_NEAR(b.ptMin.x - origin.x, c.x0, tol);
      EXPECT_NEAR(b.ptMax.x - origin.x, c.x1, tol);
      EXPECT_NEAR(b.ptMin.y - origin.y, c.y0, tol);
      EXPECT_NEAR(b.ptMax.y - origin.y, c.y1, tol);
      EXPECT_NEAR(b.ptMin.z, origin.z, tol);
      const JRect r = pl.GetRect();
      EXPECT_DOUBLE_EQ(r.left, b.ptMin.x);
      EXPECT_DOUBLE_EQ(r.top, b.ptMax.y);

      JDatabase db;
      exploded.explodeWidth(db, 0);
      const JBoundingBox outline = db.m_ImageArray.GetBox();
      // Compared exactly, not within a tolerance: the extent and the outline have to arrive at the
      // same doubles, even at survey coordinates.
      EXPECT_EQ(outline.ptMin.x, b.ptMin.x);
      EXPECT_EQ(outline.ptMin.y, b.ptMin.y);
      EXPECT_EQ(outline.ptMax.x, b.ptMax.x);
      EXPECT_EQ(outline.ptMax.y, b.ptMax.y);
      EXPECT_EQ(outline.ptMax.z, b.ptMax.z);
    }
  }
}
