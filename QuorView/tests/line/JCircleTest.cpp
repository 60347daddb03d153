/*
 * Checks circles, and the routine that divides curves into pieces, against numbers worked out by
 * hand. A circle is a centre, a radius and a normal, and the smoothing, box and transform tests
 * check that the normal keeps the shape in its plane. Stored records and texts are compared with
 * literal layouts as well as read back. The render test installs a recording renderer before it
 * draws, and finds the circle's vertices through the list handle kept in the circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "EntityRecordBytes.h"
#include "LineTestSupport.h"
#include "QuorArchiveTest.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JCircle.h"
#include "QuorView/Tessellation.h"
#include "QuorViewTestGeom.h"
#include "RenderRecord.h"
#include "platform/DrawDevice.h"

using linetest::Call;
using linetest::Dragged;
using linetest::ExpectPoint;
using linetest::InList;

namespace {

using quortest::viewgeom::kPi;

}  // namespace

TEST(CurveSmoothing, CountsStepsAndTheOneCap) {
  // Two wishes compete, pieces per turn and longest piece, and the larger count wins. For radius
  // 10 a quarter turn is 15.7 long and gives 16; for radius 100 a turn is 628.3 long and gives
  // 628, so the count is rounded to the nearest whole number. There 627 steps of 0.01 reach 6.27,
  // and the last piece covers the remaining 0.013, slightly more than the asked length.
  struct Case {
    double radius, a0, a1, perTurn, longest;
    int n;
    double step;
  } cases[] = {
      {1, 0, kPi / 2, 24, 1.0, 6, kPi / 12},          // count-driven
      {10, 0, kPi / 2, 24, 1.0, 16, 0.1},             // length-driven: the last piece is shorter
      {100, 0, 2 * kPi, 24, 1.0, 628, 0.01},          //
      {100, 0, 2 * kPi, 24, 1e-5, 24, 2 * kPi / 24},  // a length of 1e-5 or less is ignored
      {-10, 0, kPi / 2, 24, 1.0, 16, 0.1},            // a negative radius measures as its size
      {1, 1.0, 1.0, 24, 1.0, 1, 0},                   // an empty sweep is one piece
  };
  for (const auto& c : cases) {
    // Set to -1 so that a step left unwritten is noticed, also for the empty sweep whose step is
    // 0.
    double step = -1;
    EXPECT_EQ(JCircle::GetSmoothPreAng(step, c.radius, c.a0, c.a1, c.perTurn, c.longest), c.n)
        << c.radius << " " << c.a1 << " " << c.longest;
    EXPECT_NEAR(step, c.step, 1e-12);
  }

  // Whatever a script asks, the count stays within 1..kMaxCurveSegments.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The cases cover huge counts from a large radius or a tiny length, and inputs from which no
  // sensible count follows: NaN, infinity, zero and negative pieces per turn. Converting such a
  // value to an integer without a range check would be undefined in C++.
  struct Bad {
    double radius, perTurn, longest;
  } bad[] = {{1e7, 24, 1.0}, {1, 1e12, 1.0}, {1e9, 24, 1.1e-5}, {1, nan, 1.0},
             {1, -24, 1.0},  {1, 0, 1.0},    {inf, 24, 1.0},    {1, inf, 1.0}};
  for (const auto& b : bad) {
    double step = 0;
    const int n = quorview::CurveSegmentCount(step, b.radius, 0, 2 * kPi, b.perTurn, b.longest);
    EXPECT_GE(n, 1) << b.radius << " " << b.perTurn << " " << b.longest;
    EXPECT_LE(n, quorview::kMaxCurveSegments);
    EXPECT_TRUE(std::isfinite(step));
    // The pieces still cover the whole turn (the last point is put at the end).
    EXPECT_LE(step * (n - 1), 2 * kPi + 1e-9);
  }
}

TEST(JCircleSmooth, PointsAroundTheCircleAllLabelled) {
  JCircle c(JPoint3d(1, 2, 3), 1, "0");
  JPoint3dArray pts = c.GetSmoothPoint(24, 1.0);
  // 24 pieces need 25 points, the last repeating the first. Unlike an arc's ends, these two carry
  // numbered labels as well.
  ASSERT_EQ(pts.GetSize(), 25);
  EXPECT_EQ(pts[0].sFormulaY(), "0-CIRCLE");
  EXPECT_EQ(pts[24].sFormulaY(), "24-CIRCLE");
  EXPECT_TRUE(pts[0] == pts[24]);
  // Six steps of 15 degrees make a quarter turn, so the point lies one radius above the centre, at
  // y = 2 + 1.
  ExpectPoint(pts[6], 1, 3, 3);

  JCircle big(JPoint3d(0, 0, 0), 100, "0");
  EXPECT_EQ(big.GetSmoothPoint(24, 1.0).GetSize(), 629);

  // A tilted circle stays in its plane.
  JCircle tilted(JPoint3d(0, 0, 0), 2, "0");
  tilted.m_ptCircleNormal = JPoint3d(1, 0, 0);
  // A length of 0 falls under the ignored limit, leaving the 8 a turn to set the count. The checks
  // look at plane and distance, so they do not depend on where in that plane the first point lies.
  pts = tilted.GetSmoothPoint(8, 0);
  for (int i = 0; i < pts.GetSize(); ++i) {
    EXPECT_NEAR(pts[i].x, 0, 1e-9);
    EXPECT_NEAR(std::hypot(pts[i].y, pts[i].z), 2, 1e-9);
  }
}

TEST(JCircleBox, AtTheCentresHeightAndInTheCirclesPlane) {
  // The radius is negative on purpose. The box must use its size, 5 - 2 to 5 + 2, and not come out
  // with left and right exchanged.
  JCircle c(JPoint3d(5, 5, 10), -2, "0");
  const JRect rect = c.GetRect();
  EXPECT_DOUBLE_EQ(rect.left, 3);
  EXPECT_DOUBLE_EQ(rect.right, 7);
  EXPECT_DOUBLE_EQ(rect.top, 7);
  JBoundingBox box = c.GetBox();
  EXPECT_NEAR(box.XMin(), 3, 1e-4);
  EXPECT_NEAR(box.YMax(), 7, 1e-4);
  EXPECT_NEAR(box.ZMin(), 10, 1e-4);
  EXPECT_NEAR(box.ZMax(), 10, 1e-4);

  // Standing upright in the XZ plane: no depth along y, height 2r.
  c.m_ptCircleNormal = JPoint3d(0, 3, 0);
  box = c.GetBox();
  EXPECT_NEAR(box.XMin(), 3, 1e-4);
  EXPECT_NEAR(box.ZMin(), 8, 1e-4);
  EXPECT_NEAR(box.ZMax(), 12, 1e-4);
  EXPECT_NEAR(box.YMax() - box.YMin(), 0, 1e-4);
}

TEST(JCircleTransform, ScalesTheRadiusAndKeepsAUnitNormal) {
  JCircle c(JPoint3d(1, 0, 0), 3, "0");
  c.m_ptCircleNormal = JPoint3d(0, 0, 1);
  JMatrix scale;
  scale.Scaling(2, 2, 2);
  EXPECT_EQ(c.transformBy(scale), 0);
  ExpectPoint(c.m_ptCenter, 2, 0, 0);
  EXPECT_DOUBLE_EQ(c.m_dRadius, 6);
  // Scaled like a point, the normal would become (0,0,2); it has to be brought back to length 1.
  ExpectPoint(c.m_ptCircleNormal, 0, 0, 1);

  JMatrix move;
  move.Translation(0, 0, 7);
  c.transformBy(move);
  // Treated as a point, the normal would have been shifted to (0,0,8).
  ExpectPoint(c.m_ptCircleNormal, 0, 0, 1);  // a move does not touch the direction
  ExpectPoint(c.m_ptCenter, 2, 0, 7);
}

TEST(JCircleEdit, GripsAtTheCentresHeight) {
  JCircle c(JPoint3d(0, 0, 10), 2, "0");
  // Grip 0 is the centre and 1 to 4 lie on the circle, 1 toward +x, 2 toward +y and 4 toward -y.
  // They take the centre's z of 10.
  ExpectPoint(c.GetHandle(1), 2, 0, 10);
  ExpectPoint(c.GetHandle(4), 0, -2, 10);
  // Dragging a quadrant grip in the circle's plane sets that radius.
  c.MoveHandleTo(2, JPoint3d(0, 5, 10));
  EXPECT_DOUBLE_EQ(c.m_dRadius, 5);
  c.MoveHandleTo(0, JPoint3d(1, 1, 1));
  ExpectPoint(c.m_ptCenter, 1, 1, 1);
  // The rectangle gives a shift of (2,3) in the plane; z keeps its 1.
  c.MoveTo(JRect(JPoint3d(0, 0, 0), JPoint3d(2, 3, 0)));
  ExpectPoint(c.m_ptCenter, 3, 4, 1);
  EXPECT_EQ(c.GetHandleCount(), 5);
}

TEST(JCircleSelect, WindowAndCrossing) {
  JCircle c(JPoint3d(0, 0, 0), 10, "0");
  EXPECT_EQ(c.Intersects(JRect(-11, 11, 11, -11)), 1);
  // The window lies inside the circle, so it does not contain the circle and selects nothing.
  EXPECT_EQ(c.Intersects(JRect(-5, 5, 5, -5)), 0);
  // The small box around x = 8 to 12 is cut by the edge at (10,0), which is enough when dragging
  // from right to left.
  EXPECT_EQ(c.Intersects(Dragged(12, 1, 8, -1)), 1);
  // Wholly inside the circle: no edge meets it.
  EXPECT_EQ(c.Intersects(Dragged(5, 1, -5, -1)), 0);
}

TEST(JCircleText, SixItemsWithSixDecimals) {
  JCircle c(JPoint3d(0, 0, 0), 2.5, "0");
  c.m_nColor = 1;
  // The order is type, centre, radius, layer, colour, normal.
  EXPECT_EQ(c.GetDataToString(), "CIRCLE=|=0,0,0=|=2.5=|=0=|=1=|=0,0,1");

  JCircle fine(JPoint3d(1e-7, 2, 3), 1.0 / 3, "L");
  fine.m_ptCircleNormal = JPoint3d(0, 0.6, 0.8);
  // 1e-7 rounds to a plain 0 and 1/3 to 0.333333. Reading the text back gives these rounded
  // values, so saving as text loses what lies below six decimals.
  EXPECT_EQ(fine.GetDataToString(), "CIRCLE=|=0,2,3=|=0.333333=|=L=|=256=|=0,0.6,0.8");
  JCircle back;
  ASSERT_EQ(back.SetDataByString(fine.GetDataToString()), 1);
  EXPECT_EQ(back.m_dRadius, 0.333333);
  EXPECT_EQ(back.m_ptCenter.x, 0);
  EXPECT_EQ(back.m_ptCircleNormal.y, 0.6);
  EXPECT_EQ(back.m_sLayer, "L");

  JCircle partial(JPoint3d(1, 1, 1), 4, "keep");
  // The type word is not checked, and the text holds just a centre, so radius and layer stay.
  ASSERT_EQ(partial.SetDataByString("X=|=2,2,2"), 1);
  EXPECT_EQ(partial.m_dRadius, 4);
  EXPECT_EQ(partial.m_sLayer, "keep");
  // The cached extent has to follow the new centre: 2 - 4 = -2. A stale one would still say -3.
  EXPECT_DOUBLE_EQ(partial.m_Rect.left, -2);
  EXPECT_EQ(partial.SetDataByString(""), 0);

  EXPECT_EQ(c.SetEnt("", "1"), 0);
  EXPECT_EQ(c.SetEnt("40", "9.5"), 1);
  EXPECT_EQ(c.GetEnt("40"), "9.5");
  EXPECT_EQ(c.SetEnt("220", "-1"), 1);
  EXPECT_EQ(c.GetEnt("220"), "-1");
  EXPECT_EQ(c.SetEnt("10", "4,5,6"), 1);
  EXPECT_EQ(c.GetEnt("10"), "4,5,6");
  EXPECT_EQ(c.GetEnt("Point"), "4,5,6=|=");
  JImage plain;
  plain.m_nColor = 1;
  // The circle must answer this key as its base class does, so it is compared with a plain JImage
  // of the same colour and not with a fixed text.
  EXPECT_EQ(c.GetEnt("COLOR"), plain.GetEnt("COLOR"));
}

TEST(JCircleRecord, VersionOneAndTheOldForm) {
  JCircle c(JPoint3d(1, 2, 3), 4, "C");
  c.m_sExtra = "extra";
  c.m_ptCircleNormal = JPoint3d(1, 0, 0);
  JCircle back;
  ASSERT_EQ(quortest::LoadRecord(back, quortest::StoreRecord(c)), 1);
  EXPECT_EQ(back.m_dRadius, 4);
  EXPECT_EQ(back.m_sExtra, "extra");
  ExpectPoint(back.m_ptCircleNormal, 1, 0, 0);

  // Builds a record by hand with any version word but without a normal, the form of version 0. A
  // version 1 record would need the normal added at the end.
  auto record = [](int version) {
    plat::CMemFile file;
    plat::CArchive ar(&file, plat::CArchive::store);
    JImage plain;
    plain.ESerialize(ar);
    JPoint3d centre(7, 8, 9);
    centre.ESerialize(ar);
    ar << int32_t(version) << 2.0;
    quorview::WriteArchiveText(ar, "v");
    // The archive is still alive when the bytes are read on the next line, so it has to be closed
    // explicitly first.
    ar.Close();
    return file.ToString();
  };
  JCircle v0;
  // Set to something other than +Z, to show that loading version 0 replaces the normal.
  v0.m_ptCircleNormal = JPoint3d(0, 1, 0);
  ASSERT_EQ(quortest::LoadRecord(v0, record(0)), 1);
  ExpectPoint(v0.m_ptCircleNormal, 0, 0, 1);
  ExpectPoint(v0.m_ptCenter, 7, 8, 9);
  JCircle v2;
  EXPECT_EQ(quortest::LoadRecord(v2, record(2)), 0);
  JCircle vneg;
  EXPECT_EQ(quortest::LoadRecord(vneg, record(-1)), 0);
}

TEST(JCircleRecord, LaidOutByHandForEveryVersion) {
  using namespace quortest;
  // Writing: after the entity record, the centre, version 1, the radius, the extra
  // text and the normal.
  JCircle c(JPoint3d(1, 2, 3), 4, "C");
  c.m_sExtra = "extra";
  c.m_ptCircleNormal = JPoint3d(1, 0, 0);
  JImage base;
  base = c;
  // Holds the writer to an exact layout; a change made alike in storing and loading would still
  // pass a round trip but fail here.
  EXPECT_EQ(StoreRecord(c), StoreRecord(base) + PointRecord(1, 2, 3) + Le32(1) + F64(4) +
                                Wide("extra") + PointRecord(1, 0, 0));

  // Reading: versions 0 and 1 (which adds the normal); -1 and 2 are refused.
  for (int version = -1; version <= 2; ++version) {
    SCOPED_TRACE(version);
    std::string bytes =
        BaseRecordV0("L", 2) + PointRecord(7, 8, 9) + Le32(version) + F64(2.5) + Narrow("x");
    if (version >= 1) bytes += PointRecord(0, 1, 0);
    JCircle back;
    // Differs from the stored (0,1,0) and from the +Z default, so either result must come from the
    // load.
    back.m_ptCircleNormal = JPoint3d(1, 0, 0);
    ASSERT_EQ(LoadRecord(back, bytes), version == 0 || version == 1 ? 1 : 0);
    if (version != 0 && version != 1) continue;
    EXPECT_EQ(back.m_nColor, 2);
    ExpectPoint(back.m_ptCenter, 7, 8, 9);
    EXPECT_EQ(back.m_dRadius, 2.5);
    EXPECT_EQ(back.m_sExtra, "x");
    if (version == 1)
      ExpectPoint(back.m_ptCircleNormal, 0, 1, 0);
    else
      ExpectPoint(back.m_ptCircleNormal, 0, 0, 1);
  }
}

TEST(JCircleDraw, AFullDeviceCircleWithAOnePixelPen) {
  JCircle c(JPoint3d(3.7, -1.2, 0), 2, "0");
  c.m_dWidth = 5;
  plat::CRecordDC dc;
  EXPECT_EQ(c.Draw(&dc, JPoint3d(0, 0, 0), 10, 1), 1);
  const auto arcs = dc.OfKind(plat::DrawOp::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  // 3.7 * 10 = 37, -1.2 * 10 = -12 and the radius 2 * 10 = 20.
  EXPECT_EQ(arcs[0]->cx, 37);
  EXPECT_EQ(arcs[0]->cy, -12);
  EXPECT_EQ(arcs[0]->r, 20);
  EXPECT_DOUBLE_EQ(arcs[0]->sweep, 2 * kPi);
  // The circle's width of 5 is not used here, whereas an arc's width is scaled into its pen.
  EXPECT_EQ(arcs[0]->pen.width, 0);
  EXPECT_EQ(arcs[0]->pen.color, 0u);  // by layer on white: black
  EXPECT_EQ(c.Draw(nullptr, JPoint3d(), 1, 0), 0);
}

TEST(JCircleRender, CappedAndInItsOwnList) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  JBoundingBox box;
  JCircle small(JPoint3d(0, 0, 0), 1, "0");
  small.Render(JPoint3d(), box, 0, 0);
  // 24 pieces with two vertices each.
  EXPECT_EQ(InList(r, small.m_nDisplayList, Call::Vertex).size(), 48u);
  EXPECT_TRUE(r.calls.empty());  // everything went into the list

  JCircle huge(JPoint3d(0, 0, 0), 1e7, "0");
  huge.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(InList(r, huge.m_nDisplayList, Call::Vertex).size(), 2u * quorview::kMaxCurveSegments);

  // Rendering again overwrites the handle, so the old one is kept to ask whether its list was
  // freed. Two lists then remain, the new one and that of huge.
  const int first = small.m_nDisplayList;
  small.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(r.ListCalls(first), nullptr);
  EXPECT_EQ(r.LiveLists().size(), 2u);
}
