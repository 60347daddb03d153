/*
 * Checks a line's record, text form, keys, measuring, editing, selection, crossings and drawing
 * against values worked out by hand. A line is two end points on top of the shared entity data,
 * and it also keeps a cached extent and a display list handle that must follow changes to the
 * points. Several tests therefore change the line one way and then look at the extent, the
 * selection or the handle. The render test needs its recording renderer installed before the first
 * call, and its steps build on one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EntityRecordBytes.h"
#include "LineTestSupport.h"
#include "QuorArchiveTest.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "RenderRecord.h"
#include "platform/DrawDevice.h"

using linetest::Call;
using linetest::Dragged;
using linetest::ExpectPoint;
using linetest::InList;
using linetest::Primitives;

namespace {

using quortest::F64;
using quortest::PointRecord;

}  // namespace

TEST(JLineRecord, WritesBaseThenVersionZeroAndBothPoints) {
  JLine line(JPoint3d(1, 2, 3), JPoint3d(-4.5, 0, 1e-7), "walls");
  line.m_nColor = 3;
  JImage base;
  // Copies just the base part of the line, so that storing it gives the bytes in front of the
  // line's own fields.
  base = line;
  const std::string bytes = quortest::StoreRecord(line);
  // The version word comes before both points here, while arcs and circles write their centre
  // first. The end's 1e-7 is kept in full, which the text form can't do.
  EXPECT_EQ(bytes, quortest::StoreRecord(base) + quortest::Le32(0) + PointRecord(1, 2, 3) +
                       PointRecord(-4.5, 0, 1e-7));

  JLine back;
  EXPECT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.m_sLayer, "walls");
  EXPECT_EQ(back.m_nColor, 3);
  ExpectPoint(back.m_StartPoint, 1, 2, 3);
  EXPECT_EQ(back.m_EndPoint.z, 1e-7);

  // Another version word, on either side of 0, ends the read.
  for (int version : {-1, 1}) {
    std::string other = bytes;
    other.replace(quortest::StoreRecord(base).size(), 4, quortest::Le32(version));
    JLine refused;
    EXPECT_EQ(quortest::LoadRecord(refused, other), 0) << version;
    // The version is looked at before the points are read, so a refused line still has its initial
    // start.
    ExpectPoint(refused.m_StartPoint, 0, 0, 0);
  }
}

TEST(JLineText, WritesFiveFieldsWithSixDecimals) {
  JLine line(JPoint3d(0, 0, 0), JPoint3d(10.5, 2, 0), "0");
  line.m_nColor = 7;
  EXPECT_EQ(line.GetDataToString(), "LINE=|=0,0,0=|=10.5,2,0=|=0=|=7");

  // Six decimals, rounded; what lies below them is gone.
  JLine fine(JPoint3d(4e-7, 0.1 + 0.2, -3), JPoint3d(1.0 / 3, -2e-9, 123456.789012345), "L");
  // 0.1 + 0.2 is slightly more than 0.3 in binary and is written as 0.3. The tiny negative -2e-9
  // must become "0", not "-0".
  EXPECT_EQ(fine.GetDataToString(), "LINE=|=0,0.3,-3=|=0.333333,0,123456.789012=|=L=|=256");
  JLine back;
  ASSERT_EQ(back.SetDataByString(fine.GetDataToString()), 1);
  EXPECT_EQ(back.m_StartPoint.x, 0);
  EXPECT_EQ(back.m_StartPoint.y, 0.3);
  EXPECT_EQ(back.m_EndPoint.x, 0.333333);
  EXPECT_EQ(back.m_EndPoint.z, 123456.789012);
  EXPECT_EQ(back.m_sLayer, "L");
}

TEST(JLineText, ReadsOnlyTheFieldsPresentWhateverTheTypeWord) {
  JLine line(JPoint3d(1, 1, 1), JPoint3d(2, 2, 2), "keep");
  line.m_nColor = 5;
  ASSERT_EQ(line.SetDataByString("ARC=|=7,8,9"), 1);
  ExpectPoint(line.m_StartPoint, 7, 8, 9);
  ExpectPoint(line.m_EndPoint, 2, 2, 2);
  EXPECT_EQ(line.m_sLayer, "keep");
  EXPECT_EQ(line.m_nColor, 5);
  // The cached extent follows the text.
  EXPECT_NEAR(line.m_Rect.left, 2, 1e-4);
  EXPECT_NEAR(line.m_Rect.right, 7, 1e-4);

  ASSERT_EQ(line.SetDataByString("LINE=|=0,0,0=|=1,0,0=|=x=|=7.5"), 1);
  // The colour is a whole number; the fraction of 7.5 is dropped, not rounded up.
  EXPECT_EQ(line.m_nColor, 7);
  EXPECT_EQ(line.SetDataByString(""), 0);
}

TEST(JLineProperties, EndPointKeysAndTheBaseKeys) {
  JLine line(JPoint3d(1, 2, 3), JPoint3d(0, 0, 0), "0");
  EXPECT_EQ(line.GetEnt("10"), "1,2,3");
  EXPECT_EQ(line.SetEnt("11", "4,5.5,-6"), 1);
  EXPECT_EQ(line.GetEnt("11"), "4,5.5,-6");
  // Both points are joined by a colon and closed with the field separator, start first. The key's
  // case does not matter.
  EXPECT_EQ(line.GetEnt("point"), "1,2,3:4,5.5,-6=|=");
  EXPECT_EQ(line.SetEnt("", "1"), 0);
  EXPECT_EQ(line.SetEnt("LAYER", "roads"), 1);
  EXPECT_EQ(line.m_sLayer, "roads");
  JImage plain;
  plain.m_sLayer = "roads";
  // Comparing with a plain JImage checks that this key is answered by the base class, whatever
  // form its answer has.
  EXPECT_EQ(line.GetEnt("LAYER"), plain.GetEnt("LAYER"));
}

TEST(JLineMeasure, DistancesPointsAndFeet) {
  const JLine line(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), "0");
  double len = 0;
  EXPECT_EQ(line.getEndDist(len, 1), 1);
  EXPECT_DOUBLE_EQ(len, 10);

  struct Case {
    double dist;
    double x;
  } cases[] = {{-5, 0}, {0, 0}, {4, 4}, {10, 10}, {11, 10}};
  for (const auto& c : cases) {
    JPoint3d p;
    // Distances outside 0..10 are moved to the nearer end and still return 1. An arc returns 0 in
    // that case, so code that handles both can't rely on the result to detect the overrun.
    EXPECT_EQ(line.getPointAtDist(c.dist, p, 1), 1) << c.dist;
    ExpectPoint(p, c.x, 0, 0);
  }

  double d = -1;
  EXPECT_EQ(line.getDistAtPoint(JPoint3d(3, 5, 0), d, 1), 1);
  // The distance is measured to the foot of the perpendicular: (3,5) drops to (3,0).
  EXPECT_DOUBLE_EQ(d, 3);
  EXPECT_EQ(line.getDistAtPoint(JPoint3d(-2, 1, 0), d, 1), 1);
  // The foot is at x = -2 and the sign is lost, so the result 2 could also mean a point 2 along
  // the line.
  EXPECT_DOUBLE_EQ(d, 2);  // before the start: still a positive distance

  JPoint3d foot;
  EXPECT_EQ(line.getClosestPoint(JPoint3d(12, 3, 0), foot, 1), 0);
  // The foot is not pulled back to the end at 10. The return value 0 is what tells the caller that
  // it lies off the line.
  ExpectPoint(foot, 12, 0, 0);
  EXPECT_EQ(line.getClosestPoint(JPoint3d(5, -3, 0), foot, 1), 1);
  ExpectPoint(foot, 5, 0, 0);

  JLine copy(line);
  JPoint3dArray pts = copy.GetSmoothPoint(1e9, 1e-9);
  // A line needs no smoothing, so even these extreme requests give just its two ends.
  ASSERT_EQ(pts.GetSize(), 2);
  ExpectPoint(pts[1], 10, 0, 0);
}

TEST(JLineEdit, HandlesMovesAndTransforms) {
  JLine line(JPoint3d(0, 0, 5), JPoint3d(2, 0, 9), "0");
  ExpectPoint(line.GetHandle(0), 1, 0, 7);
  line.MoveHandleTo(0, JPoint3d(11, 10, 0));
  // Grip 0 is the middle, (1,0), and dragging it to (11,10) shifts both ends by (10,10). The
  // heights 5 and 9 stay although the target's z is 0.
  ExpectPoint(line.m_StartPoint, 10, 10, 5);
  ExpectPoint(line.m_EndPoint, 12, 10, 9);
  line.MoveHandleTo(2, JPoint3d(20, 20, 20));
  // An end grip, unlike the middle one, takes over all three coordinates.
  ExpectPoint(line.m_EndPoint, 20, 20, 20);

  line.MoveTo(JRect(JPoint3d(1, 1, 0), JPoint3d(4, 5, 0)));
  // The rectangle means a shift of (4 - 1, 5 - 1) = (3,4), applied to x and y.
  ExpectPoint(line.m_StartPoint, 13, 14, 5);

  JMatrix move;
  move.Translation(1, 2, 3);
  line.m_nDisplayList = -1;
  EXPECT_EQ(line.transformBy(move), 0);
  ExpectPoint(line.m_StartPoint, 14, 16, 8);
  EXPECT_NEAR(line.m_Rect.left, 14, 1e-4);  // the extent follows
}

TEST(JLineSelect, WindowNeedsTheWholeLineCrossingNeedsAnEdge) {
  JLine line(JPoint3d(-100, 5, 0), JPoint3d(100, 5, 0), "0");
  EXPECT_EQ(line.Intersects(JRect(0, 10, 10, 0)), 0);  // left to right
  EXPECT_EQ(line.Intersects(Dragged(10, 10, 0, 0)), 1);  // right to left
  EXPECT_EQ(line.Intersects(JRect(-200, 10, 200, 0)), 1);

  // A point moved through a key is selected where it now is.
  line.SetEnt("10", "1,5,0");
  line.SetEnt("11", "2,5,0");
  // The line now runs from x = 1 to 2, inside the window. With the extent from before the keys
  // were set, -100 to 100, this would fail.
  EXPECT_EQ(line.Intersects(JRect(0, 10, 10, 0)), 1);
}

TEST(JLineInter, LinesCirclesAndArcs) {
  JLine a(JPoint3d(0, 0, 0), JPoint3d(10, 10, 0), "0");
  JLine b(JPoint3d(0, 10, 0), JPoint3d(10, 0, 0), "0");
  JPoint3dArray x = a.Inter(&b, 0);
  ASSERT_EQ(x.GetSize(), 1);
  ExpectPoint(x[0], 5, 5, 0);

  JLine parallel(JPoint3d(0, 1, 0), JPoint3d(10, 11, 0), "0");
  // Mode 1 extends the lines, but parallel ones still have no crossing.
  EXPECT_EQ(a.Inter(&parallel, 1).GetSize(), 0);

  // Would cross beyond this line's end: nothing with mode 0, one marked point with 1.
  JLine shortLine(JPoint3d(0, 0, 0), JPoint3d(2, 2, 0), "0");
  JLine far(JPoint3d(0, 10, 0), JPoint3d(10, 0, 0), "0");
  EXPECT_EQ(shortLine.Inter(&far, 0).GetSize(), 0);
  x = shortLine.Inter(&far, 1);
  ASSERT_EQ(x.GetSize(), 1);
  // The lines y = x and x + y = 10 meet at (5,5), beyond the short line's end at (2,2).
  ExpectPoint(x[0], 5, 5, 0);
  EXPECT_EQ(x[0].sFormulaX(), "1");

  // Both crossings of a full circle, the one at angle 0 included.
  JCircle circle(JPoint3d(0, 0, 2), 1, "0");
  JLine through(JPoint3d(-2, 0, 2), JPoint3d(2, 0, 2), "0");
  x = through.Inter(&circle, 0);
  ASSERT_EQ(x.GetSize(), 2);
  // The order of the two points is left open: each x has size 1 and the sum is 0, so they are -1
  // and 1.
  EXPECT_NEAR(std::fabs(x[0].x), 1, 1e-12);
  EXPECT_NEAR(x[0].x + x[1].x, 0, 1e-12);
  EXPECT_EQ(circle.Inter(&through, 0).GetSize(), 2);  // asked the other way round

  // Boxes apart: nothing.
  JLine away(JPoint3d(50, 50, 0), JPoint3d(60, 60, 0), "0");
  EXPECT_EQ(away.Inter(&circle, 0).GetSize(), 0);
  // Mode 1 reaches the circle along the extension and marks the points.
  JLine towards(JPoint3d(-5, 0, 2), JPoint3d(-3, 0, 2), "0");
  x = towards.Inter(&circle, 1);
  // The line stops at x = -3. Extended, it passes through the whole circle, so both crossings are
  // reported.
  ASSERT_EQ(x.GetSize(), 2);
  EXPECT_EQ(x[0].sFormulaX(), "1");

  // Upper half arc: only the crossing on the arc.
  JArc arc(JPoint3d(0, 0, 0), 1, 0.0, M_PI, 0, "0");
  JLine vertical(JPoint3d(0.5, -2, 0), JPoint3d(0.5, 2, 0), "0");
  x = vertical.Inter(&arc, 0);
  ASSERT_EQ(x.GetSize(), 1);
  // At x = 0.5 the circle has y = 0.87 and -0.87, and the arc holds the upper one.
  ExpectPoint(x[0], 0.5, std::sqrt(0.75), 0);
  EXPECT_EQ(arc.Inter(&vertical, 0).GetSize(), 1);
}

TEST(JLineDraw, OneSegmentInTheEntityColourWithThePenRestored) {
  JLine line(JPoint3d(1.9, -2.9, 0), JPoint3d(10, 20, 0), "0");
  line.m_nColor = 1;  // red
  plat::CRecordDC dc;
  const plat::DrawPen before = dc.GetPen();
  EXPECT_EQ(line.Draw(&dc, JPoint3d(1, 1, 0), 2.0, 0), 1);
  const auto lines = dc.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  // (1.9-1)*2 = 1.8 -> 1, (-2.9-1)*2 = -7.8 -> -7: truncated toward zero.
  EXPECT_EQ(lines[0]->pts[0].x, 1);
  EXPECT_EQ(lines[0]->pts[0].y, -7);
  // (10 - 1) * 2 = 18 and (20 - 1) * 2 = 38: the origin is taken off before scaling.
  EXPECT_EQ(lines[0]->pts[1].x, 18);
  EXPECT_EQ(lines[0]->pts[1].y, 38);
  EXPECT_EQ(lines[0]->pen.color, 0x0000FFu);
  EXPECT_EQ(dc.GetPen(), before);
  EXPECT_EQ(line.Draw(nullptr, JPoint3d(), 1, 0), 0);
}

TEST(JLineRender, CompilesOneListAndFreesTheOldOne) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  r.FlushReleased();  // handles other tests' entities gave back
  JLine line(JPoint3d(1, 2, 3), JPoint3d(4, 5, 6), "0");
  line.m_nColor = 1;
  JBoundingBox box;
  line.Render(JPoint3d(1, 1, 1), box, 0, 0);
  const int first = line.m_nDisplayList;
  ASSERT_GT(first, 0);
  EXPECT_EQ(Primitives(r, first, JRenderer::Lines), 1);
  const auto colours = InList(r, first, Call::Color);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0]->v, (std::vector<double>{1, 0, 0, 1}));
  const auto v = InList(r, first, Call::Vertex);
  ASSERT_EQ(v.size(), 2u);
  // Vertices are relative to the origin (1,1,1) and times 1000, so z = 3 becomes 2000.
  EXPECT_EQ(v[0]->v, (std::vector<double>{0, 1000, 2000}));
  EXPECT_EQ(v[1]->v, (std::vector<double>{3000, 4000, 5000}));

  // Rendering again replaces the list and frees the old one.
  line.Render(JPoint3d(), box, 0, 0);
  EXPECT_NE(line.m_nDisplayList, first);
  EXPECT_EQ(r.ListCalls(first), nullptr);
  EXPECT_EQ(r.LiveLists().size(), 1u);

  // A transform hands the list back; the renderer frees it at its next flush.
  const int second = line.m_nDisplayList;
  JMatrix m;
  m.Translation(1, 0, 0);
  line.transformBy(m);
  EXPECT_EQ(line.m_nDisplayList, -1);
  r.FlushReleased();
  EXPECT_EQ(r.ListCalls(second), nullptr);
  EXPECT_TRUE(r.LiveLists().empty());

  // Inside an owner's list: no list of its own.
  line.m_nDisplayList = -100;
  line.Render(JPoint3d(), box, 0, 0);
  EXPECT_TRUE(r.LiveLists().empty());
  EXPECT_EQ(r.OfKind(Call::Vertex).size(), 2u);
  EXPECT_EQ(line.m_nDisplayList, -100);

  // No list to be had: nothing drawn.
  r.Clear();
  r.maxLists = 1;
  // Takes the one list that the renderer may now give out.
  JLine other(JPoint3d(), JPoint3d(1, 1, 1), "0");
  other.Render(JPoint3d(), box, 0, 0);
  // The mark must go back to -1; with -100 the line would draw directly and not ask for a list at
  // all.
  line.m_nDisplayList = -1;
  line.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(line.m_nDisplayList, -1);
  EXPECT_TRUE(r.OfKind(Call::Vertex).empty());
}
