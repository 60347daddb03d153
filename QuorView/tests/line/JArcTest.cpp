/*
 * Checks arcs by comparing angles, points, records and recorded drawing calls with values worked
 * out by hand. An arc is held as centre, radius, start and end angle and a reverse flag; the flag
 * decides which of the two ways round the circle is swept, and the measuring, box, transform,
 * drawing and intersection tests all depend on that choice. Text and binary forms are checked both
 * by round trip and against literal layouts. Tests that render put a recording renderer in place
 * first, then look up an arc's calls through the list handle stored in the arc.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "EntityRecordBytes.h"
#include "LineTestSupport.h"
#include "QuorArchiveTest.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "QuorView/Tessellation.h"
#include "QuorViewTestGeom.h"
#include "RenderRecord.h"
#include "platform/DrawDevice.h"

using linetest::Call;
using linetest::Dragged;
using linetest::ExpectPoint;
using linetest::InList;
using linetest::Primitives;

namespace {

using quortest::viewgeom::kPi;

// Gives the radius 2 arc between (2,0) and (0,2). Forward it covers pi/2 and is pi long; with
// reverse set it goes the other way round, covering 3pi/2 with length 3pi. Many expected numbers
// below follow from these.
JArc Quarter(int reverse = 0) { return JArc(JPoint3d(0, 0, 0), 2, 0.0, kPi / 2, reverse, "0"); }

}  // namespace

TEST(JArcAngles, ConstructorsNormaliseAndTheSweepFollowsTheReverseFlag) {
  JArc full(JPoint3d(0, 0, 0), 1, 0.0, 2 * kPi, 0, "0");
  // The given end of 2pi wraps to 0 and so equals the given start. The sweep must still come out
  // as a whole turn, while the arc built below from 1.0 twice must measure 0, so equal stored
  // angles alone do not settle the sweep.
  EXPECT_EQ(full.m_dEndAngle, 0);
  EXPECT_DOUBLE_EQ(full.GetArcAngle(), 2 * kPi);
  JPoint3dArray pts = full.GetSmoothPoint(24, 1.0);
  EXPECT_TRUE(pts[0] == pts[pts.GetSize() - 1]);

  JArc empty(JPoint3d(0, 0, 0), 1, 1.0, 1.0, 0, "0");
  EXPECT_DOUBLE_EQ(empty.GetArcAngle(), 0);

  JArc neg(JPoint3d(0, 0, 0), 1, -kPi / 2, 5 * kPi, 0, "0");
  // Whole turns are added or removed until the angle fits: -pi/2 + 2pi = 3pi/2, and 5pi - 4pi =
  // pi.
  EXPECT_NEAR(neg.m_dStartAngle, 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(neg.m_dEndAngle, kPi, 1e-12);

  // By points: the directions seen from the centre.
  JArc byPts(JPoint3d(1, 1, 0), 5, JPoint3d(1, 6, 0), JPoint3d(0, 1, 0), 0, "0");
  // From the centre (1,1), the point (1,6) lies straight up and (0,1) straight left. The second
  // point is 1 away although the radius is 5, so a point's distance has no effect on the angle.
  EXPECT_NEAR(byPts.m_dStartAngle, kPi / 2, 1e-12);
  EXPECT_NEAR(byPts.m_dEndAngle, kPi, 1e-12);

  JArc rev = Quarter(1);
  double a = 0, b = 0;
  EXPECT_EQ(rev.GetClockwiseAngle(a, b), 1);
  // For a reversed arc the two angles come back swapped, which turns it into a counter-clockwise
  // sweep from pi/2 round to 0. That is 3pi/2 long, so its middle lies at pi/2 + 3pi/4 = 1.25pi.
  EXPECT_DOUBLE_EQ(a, kPi / 2);
  EXPECT_DOUBLE_EQ(b, 0);
  EXPECT_DOUBLE_EQ(rev.GetArcAngle(), 1.5 * kPi);
  ExpectPoint(rev.GetPointArcCenter(), 2 * std::cos(1.25 * kPi), 2 * std::sin(1.25 * kPi), 0);
  ExpectPoint(rev.getPointStart(), 2, 0, 0);  // still the stored start angle
}

TEST(JArcBox, SpansEndsAndTheQuadrantsTheSweepPasses) {
  JArc q = Quarter();
  JBoundingBox box = q.GetBox();
  // The limit 0 comes from the end point (0,2). A box taken from the whole circle would reach -2
  // here.
  EXPECT_NEAR(box.XMin(), 0, 1e-4);
  EXPECT_NEAR(box.XMax(), 2, 1e-4);
  EXPECT_NEAR(box.YMax(), 2, 1e-4);

  // From 3pi/2 over angle 0 to pi/2: reaches x = r at angle 0.
  JArc right(JPoint3d(10, 0, 3), 1, 1.5 * kPi, kPi / 2, 0, "0");
  box = right.GetBox();
  EXPECT_NEAR(box.XMax(), 11, 1e-4);
  EXPECT_NEAR(box.XMin(), 10, 1e-4);
  EXPECT_NEAR(box.YMin(), -1, 1e-4);
  // The box takes its height from the centre's z of 3.
  EXPECT_NEAR(box.ZMin(), 3, 1e-4);
  JRect rect = right.GetRect();
  EXPECT_NEAR(rect.right, 11, 1e-4);

  // Reversed, the same angles sweep the left side.
  JArc left(JPoint3d(10, 0, 0), 1, 1.5 * kPi, kPi / 2, 1, "0");
  box = left.GetBox();
  // The sweep now passes pi, so x reaches 10 - 1 = 9. The right limit is 10 because both ends, at
  // pi/2 and 3pi/2, lie straight above and below the centre.
  EXPECT_NEAR(box.XMin(), 9, 1e-4);
  EXPECT_NEAR(box.XMax(), 10, 1e-4);
}

TEST(JArcSmooth, PiecesLabelsAndTheCap) {
  JArc arc(JPoint3d(0, 0, 0), 10, 0.0, kPi / 2, 0, "0");
  arc.m_ptCenter.SetFormulaY("centre");
  JPoint3dArray pts = arc.GetSmoothPoint(24, 1.0);
  // The arc is 10 * pi/2 = 15.7 long. Pieces of length 1 need 16, more than the 6 that 24 a turn
  // would give, and 16 pieces have 17 points.
  ASSERT_EQ(pts.GetSize(), 17);
  // The two end points take over the centre's label, while the points between are numbered. Code
  // that looks for "-ARC" therefore does not find the ends.
  EXPECT_EQ(pts[0].sFormulaY(), "centre");
  EXPECT_EQ(pts[1].sFormulaY(), "1-ARC");
  EXPECT_EQ(pts[15].sFormulaY(), "15-ARC");
  EXPECT_EQ(pts[16].sFormulaY(), "centre");
  ExpectPoint(pts[16], 0, 10, 0);
  // One unit of length on radius 10 is a step of 0.1. Fifteen steps reach 1.5, and the last point
  // is put at pi/2 itself, so the last piece is shorter.
  ExpectPoint(pts[1], 10 * std::cos(0.1), 10 * std::sin(0.1), 0);

  // A script's tiny smoothing length cannot ask for millions of points.
  JArc huge(JPoint3d(0, 0, 0), 1e6, 0.0, 2 * kPi, 0, "0");
  // Without the cap, 2pi * 1e6 / 2e-5 would ask for about 3e11 pieces.
  pts = huge.GetSmoothPoint(24, 2e-5);
  EXPECT_EQ(pts.GetSize(), quorview::kMaxCurveSegments + 1);
  // With the count capped, the last point must still close the turn at angle 0.
  ExpectPoint(pts[pts.GetSize() - 1], 1e6, 0, 0, 1e-6);
}

TEST(JArcMeasure, DistancesRunFromTheStartInTheArcsOwnDirection) {
  for (int reverse : {0, 1}) {
    SCOPED_TRACE(reverse);
    JArc arc = Quarter(reverse);
    const double length = arc.getEndDist(1);
    EXPECT_DOUBLE_EQ(length, reverse ? 3 * kPi : kPi);
    JPoint3d p;
    // A distance outside the arc returns 0 but still fills in the nearer end: the start for -1,
    // the end for length + 1. Callers can't take a written point as a sign of success.
    EXPECT_EQ(arc.getPointAtDist(-1, p, 1), 0);
    ExpectPoint(p, 2, 0, 0);
    EXPECT_EQ(arc.getPointAtDist(length + 1, p, 1), 0);
    ExpectPoint(p, 0, 2, 0);

    // A quarter turn's length from the start: counter-clockwise, or clockwise when reversed.
    EXPECT_EQ(arc.getPointAtDist(kPi / 2, p, 1), 1);
    // A length of pi/2 on radius 2 is an angle of pi/4, counted down from 0 when reversed. That
    // gives about (1.41, 1.41) forward and (1.41, -1.41) reversed.
    ExpectPoint(p, 2 * std::cos(reverse ? -kPi / 4 : kPi / 4),
                2 * std::sin(reverse ? -kPi / 4 : kPi / 4), 0);
    // ... and measuring that point gives the distance back.
    double d = -1;
    // Starting d at -1 shows that the call really writes it.
    EXPECT_EQ(arc.getDistAtPoint(p, d, 1), 1);
    EXPECT_NEAR(d, kPi / 2, 1e-9);
    EXPECT_EQ(arc.getDistAtPoint(arc.getPointEnd(), d, 1), 1);
    EXPECT_NEAR(d, length, 1e-9);
  }

  // A point on the missing part of the circle.
  JArc arc = Quarter();
  double d = 5;
  // The point lies just past angle pi, outside 0..pi/2. The 5 set beforehand shows that a miss
  // resets the distance to 0 instead of leaving it alone.
  EXPECT_EQ(arc.getDistAtPoint(JPoint3d(-2, -0.1, 0), d, 1), 0);
  EXPECT_EQ(d, 0);
  // Passing angle 0: the point at angle 0 lies inside.
  JArc over(JPoint3d(0, 0, 0), 3, 1.5 * kPi, kPi / 2, 0, "0");
  // The start angle is numerically larger than the end, so a plain start <= angle <= end test
  // would turn angle 0 away. The distance is a quarter turn times radius 3, about 4.71.
  EXPECT_EQ(over.getDistAtPoint(JPoint3d(3, 0, 0), d, 1), 1);
  EXPECT_NEAR(d, kPi / 2 * 3, 1e-9);
  // An arc that ends at angle 0 holds its end point.
  JArc toZero(JPoint3d(0, 0, 0), 1, kPi / 2, 0.0, 0, "0");
  // Angle 0 has to count here as the far end of the sweep, 2pi - pi/2 = 1.5pi from the start, and
  // not as a place before the start.
  EXPECT_EQ(toZero.getDistAtPoint(JPoint3d(1, 0, 0), d, 1), 1);
  EXPECT_NEAR(d, 1.5 * kPi, 1e-9);

  JArc dot(JPoint3d(4, 4, 0), 1e-12, 0.0, 1.0, 0, "0");
  JPoint3d p;
  // With a radius this close to zero, a distance can't be turned into a usable angle. The call
  // returns 0 and gives the centre, even for distance 0.
  EXPECT_EQ(dot.getPointAtDist(0, p, 1), 0);
  ExpectPoint(p, 4, 4, 0);

  JPoint3d nearest;
  EXPECT_EQ(arc.getClosestPoint(JPoint3d(5, 0, 0), nearest, 1), 0);  // the start counts as outside
  ExpectPoint(nearest, 2, 0, 0);
  // The point is moved along its ray from the centre onto the circle: (1,1) lies 1.41 out and is
  // pushed to 2, giving (1.41, 1.41).
  EXPECT_EQ(arc.getClosestPoint(JPoint3d(1, 1, 0), nearest, 1), 1);
  ExpectPoint(nearest, std::sqrt(2.0), std::sqrt(2.0), 0);
}

TEST(JArcTransform, MovesTurnsAndMirrorsKeepTheSweep) {
  JArc arc = Quarter();
  JMatrix move;
  move.Translation(5, 0, 0);
  // transformBy returns 0 although the move is carried out, so its result must not be read like
  // the 1 that the reading and setting methods return on success.
  EXPECT_EQ(arc.transformBy(move), 0);
  ExpectPoint(arc.m_ptCenter, 5, 0, 0);
  EXPECT_NEAR(arc.m_dRadius, 2, 1e-12);
  EXPECT_NEAR(arc.m_dStartAngle, 0, 1e-12);
  EXPECT_NEAR(arc.m_dEndAngle, kPi / 2, 1e-12);

  JArc turned = Quarter();
  JMatrix ccw;
  ccw.Rotating(JPoint3d(0, 0, 0), -kPi / 2);  // Rotating turns clockwise for positive angles
  turned.transformBy(ccw);
  EXPECT_NEAR(turned.m_dStartAngle, kPi / 2, 1e-9);
  EXPECT_NEAR(turned.m_dEndAngle, kPi, 1e-9);

  // Mirrored about the y axis the quarter arc stays a quarter arc, from the image of its
  // start to the image of its end, through the image of its middle.
  for (int reverse : {0, 1}) {
    SCOPED_TRACE(reverse);
    JArc m = Quarter(reverse);
    // Sweep and middle are taken before the mirroring because transformBy changes the arc in
    // place.
    const double sweep = m.GetArcAngle();
    JPoint3d mid = m.GetPointArcCenter();
    JMatrix mirror;
    mirror.Mirroring(JPoint3d(0, 0, 0), JPoint3d(0, 1, 0));
    m.transformBy(mirror);
    // Mirroring turns the sense of rotation round. The images of the ends lie at pi and pi/2; with
    // the direction left as it was, going from one to the other would cover 3pi/2 instead of pi/2.
    EXPECT_NEAR(m.GetArcAngle(), sweep, 1e-9);
    ExpectPoint(m.getPointStart(), -2, 0, 0);
    ExpectPoint(m.getPointEnd(), 0, 2, 0);
    ExpectPoint(m.GetPointArcCenter(), -mid.x, mid.y, 0);
  }
}

TEST(JArcText, NineItemsWithTheReverseFlagLast) {
  JArc arc(JPoint3d(10, 20, 0), 5, 0.0, kPi / 2, 0, "0");
  // The order is type, centre, radius, start, end, layer, colour, normal, reverse. The pi/2 is cut
  // to six decimals, and 256 is the colour of an arc that was given none.
  EXPECT_EQ(arc.GetDataToString(), "ARC=|=10,20,0=|=5=|=0=|=1.570796=|=0=|=256=|=0,0,1=|=0");

  // The numbers fit in six decimals, 2e-6 being the text 0.000002, so they can be compared exactly
  // after the round trip. Clockwise from 0.3 to 2e-6 is a short sweep of 0.299998, which would
  // become nearly a whole turn if the flag were lost.
  JArc rev(JPoint3d(1, 2, 3), 0.1, 0.3, 2e-6, 1, "L1");
  rev.m_nColor = 3;
  JArc back;
  ASSERT_EQ(back.SetDataByString(rev.GetDataToString()), 1);
  EXPECT_EQ(back.m_nReverse, 1);
  EXPECT_EQ(back.m_dStartAngle, 0.3);
  EXPECT_EQ(back.m_dEndAngle, 2e-6);
  EXPECT_EQ(back.m_dRadius, 0.1);
  EXPECT_EQ(back.m_sLayer, "L1");
  EXPECT_EQ(back.m_nColor, 3);
  EXPECT_DOUBLE_EQ(back.GetArcAngle(), rev.GetArcAngle());

  // A text written before the flag was carried reads as a forward arc.
  JArc old;
  ASSERT_EQ(old.SetDataByString("ARC=|=0,0,0=|=5=|=0=|=1=|=0=|=256=|=0,0,1"), 1);
  EXPECT_EQ(old.m_nReverse, 0);

  // Angles given as points, other fields left as they were.
  JArc pts = rev;
  // The fourth and fifth items hold commas, so they are read as points and turned into angles
  // around the centre. The text stops there, which leaves the layer and the reverse flag copied
  // from rev.
  ASSERT_EQ(pts.SetDataByString("ARC=|=0,0,0=|=5=|=5,0,0=|=0,5,0"), 1);
  EXPECT_NEAR(pts.m_dStartAngle, 0, 1e-12);
  EXPECT_NEAR(pts.m_dEndAngle, kPi / 2, 1e-12);
  EXPECT_EQ(pts.m_sLayer, "L1");
  EXPECT_EQ(pts.m_nReverse, 1);
  EXPECT_EQ(pts.SetDataByString(""), 0);
}

TEST(JArcProperties, KeysReadAndWriteAndRebuildTheList) {
  JArc arc = Quarter();
  EXPECT_EQ(arc.SetEnt("", "1"), 0);
  EXPECT_EQ(arc.GetEnt("50"), "0");
  // Characteristic points: centre, start, end.
  EXPECT_EQ(arc.GetEnt("POINT"), "0,0,0:2,0,0:0,2,0=|=");
  EXPECT_EQ(arc.GetEnt("51"), "1.570796");
  // Text that is not a number is accepted and stored as 0, and below "2" is stored as 1, so the
  // flag keeps to 0 or 1. The return value tells that the key was taken, not that the value made
  // sense. The key is matched whatever its case.
  EXPECT_EQ(arc.SetEnt("reverse", "abc"), 1);
  EXPECT_EQ(arc.m_nReverse, 0);
  EXPECT_EQ(arc.SetEnt("REVERSE", "2"), 1);
  EXPECT_EQ(arc.m_nReverse, 1);
  EXPECT_EQ(arc.GetEnt("Reverse"), "1");
  EXPECT_EQ(arc.SetEnt("Normal", "0,0,-1"), 1);
  EXPECT_EQ(arc.GetEnt("normal"), "0,0,-1");
  EXPECT_EQ(arc.SetEnt("40", "7.25"), 1);
  EXPECT_EQ(arc.GetEnt("40"), "7.25");
  EXPECT_EQ(arc.SetEnt("10", "1,2,3"), 1);
  EXPECT_EQ(arc.GetEnt("10"), "1,2,3");
  EXPECT_EQ(arc.SetEnt("230", "1"), 1);
  EXPECT_EQ(arc.GetEnt("230"), "1");
  EXPECT_EQ(arc.SetEnt("LAYER", "x"), 1);
  EXPECT_EQ(arc.m_sLayer, "x");

  JRecordRenderer r;
  // Declared after the renderer, the scope is destroyed before it, so it does not outlive the
  // object it points to.
  JRendererScope scope(&r);
  JBoundingBox box;
  arc.Render(JPoint3d(), box, 0, 0);
  ASSERT_GT(arc.m_nDisplayList, 0);
  arc.SetEnt("40", "3");  // a new shape needs a new list
  EXPECT_EQ(arc.m_nDisplayList, -1);
}

TEST(JArcRecord, VersionTwoCarriesNormalAndReverse) {
  JArc arc(JPoint3d(1, 2, 3), 4, 0.5, 1.5, 1, "A");
  arc.m_Normal = JPoint3d(0, 1, 0);
  arc.m_sExtra2 = "x";
  JImage base;
  // Assigning to a JImage copies just the base part of the arc. Storing that copy gives the bytes
  // in front of the arc's own fields, so head.size() is the offset at which those begin.
  base = arc;
  const std::string head = quortest::StoreRecord(base);
  const std::string bytes = quortest::StoreRecord(arc);
  // The length is asserted first because substr throws when its start lies past the end of the
  // string.
  ASSERT_GT(bytes.size(), head.size() + 28 + 4);
  // Centre, then the version word.
  EXPECT_EQ(bytes.substr(head.size() + 28, 4), quortest::Le32(2));
  // The reverse flag is the last field, a four-byte integer with the low byte first.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), quortest::Le32(1));

  JArc back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.m_nReverse, 1);
  EXPECT_EQ(back.m_dStartAngle, 0.5);
  EXPECT_EQ(back.m_sExtra2, "x");
  ExpectPoint(back.m_Normal, 0, 1, 0);

  std::string v3 = bytes;
  // Just the version word is swapped and the rest stays a complete version 2 record, so a refusal
  // can have no cause but the version.
  v3.replace(head.size() + 28, 4, quortest::Le32(3));
  JArc refused;
  EXPECT_EQ(quortest::LoadRecord(refused, v3), 0);

  // Version 0: no normal and no flag; the normal becomes +Z.
  plat::CMemFile file;
  {
    // The inner block closes and destroys the archive before the file's bytes are read below.
    plat::CArchive ar(&file, plat::CArchive::store);
    JImage plain;
    plain.ESerialize(ar);
    JPoint3d c(1, 1, 0);
    c.ESerialize(ar);
    ar << int32_t(0) << 2.0 << 0.0 << 1.0;
    quorview::WriteArchiveText(ar, "a");
    quorview::WriteArchiveText(ar, "b");
    quorview::WriteArchiveText(ar, "c");
    ar.Close();
  }
  JArc v0;
  // A normal other than +Z is set first, to show that loading an old record overwrites it and does
  // not merely leave a default in place.
  v0.m_Normal = JPoint3d(1, 0, 0);
  ASSERT_EQ(quortest::LoadRecord(v0, file.ToString()), 1);
  ExpectPoint(v0.m_Normal, 0, 0, 1);
  EXPECT_EQ(v0.m_sExtra3, "c");
  EXPECT_EQ(v0.m_dRadius, 2);
}

TEST(JArcRecord, LaidOutByHandForEveryVersion) {
  using namespace quortest;
  // Writing: after the entity record, the centre, version 2, radius, start and end
  // angles, the three extra texts, the normal and the reverse flag.
  JArc arc(JPoint3d(1, 2, 3), 4, 0.5, 1.5, 1, "A");
  arc.m_Normal = JPoint3d(0, 1, 0);
  arc.m_sExtra1 = "e1";
  arc.m_sExtra2 = "e2";
  arc.m_sExtra3 = "e3";
  JImage base;
  base = arc;
  // Comparing the whole record with one put together by hand catches a field that is moved,
  // resized or added even when storing and loading still agree with each other. A round trip alone
  // would miss that.
  EXPECT_EQ(StoreRecord(arc), StoreRecord(base) + PointRecord(1, 2, 3) + Le32(2) + F64(4) +
                                  F64(0.5) + F64(1.5) + Wide("e1") + Wide("e2") + Wide("e3") +
                                  PointRecord(0, 1, 0) + Le32(1));

  // Reading: versions 0 to 2, each adding a field; -1 and 3 are refused.
  for (int version = -1; version <= 3; ++version) {
    SCOPED_TRACE(version);
    // The texts are narrow here, while the writer above produces wide ones, so reading has to
    // handle both forms.
    std::string bytes = BaseRecordV0("L", 2) + PointRecord(7, 8, 9) + Le32(version) + F64(3) +
                        F64(0.25) + F64(2.5) + Narrow("a") + Narrow("b") + Narrow("c");
    if (version >= 1) bytes += PointRecord(1, 0, 0);
    if (version >= 2) bytes += Le32(1);
    JArc back;
    // This preset differs from the stored (1,0,0) and from the +Z of version 0, so neither result
    // can be left over from before the load.
    back.m_Normal = JPoint3d(0, 1, 0);
    ASSERT_EQ(LoadRecord(back, bytes), version >= 0 && version <= 2 ? 1 : 0);
    if (version < 0 || version > 2) continue;
    EXPECT_EQ(back.m_sLayer, "L");
    ExpectPoint(back.m_ptCenter, 7, 8, 9);
    EXPECT_EQ(back.m_dRadius, 3);
    EXPECT_EQ(back.m_dStartAngle, 0.25);
    EXPECT_EQ(back.m_dEndAngle, 2.5);
    EXPECT_EQ(back.m_sExtra1, "a");
    EXPECT_EQ(back.m_sExtra2, "b");
    EXPECT_EQ(back.m_sExtra3, "c");
    if (version >= 1)
      ExpectPoint(back.m_Normal, 1, 0, 0);
    else
      ExpectPoint(back.m_Normal, 0, 0, 1);
    EXPECT_EQ(back.m_nReverse, version >= 2 ? 1 : 0);
  }
}

TEST(JArcDraw, OneDeviceArcTinyArcsNothingWholeTurnsDrawn) {
  JArc arc(JPoint3d(10, 10, 0), 5, 0.0, kPi / 2, 0, "0");
  arc.m_nColor = 5;
  arc.m_dWidth = 0.75;
  plat::CRecordDC dc;
  EXPECT_EQ(arc.Draw(&dc, JPoint3d(0, 0, 0), 2.0, 0), 1);
  auto arcs = dc.OfKind(plat::DrawOp::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  // Device numbers are the drawing's times the scale of 2: centre 10 becomes 20 and radius 5
  // becomes 10.
  EXPECT_EQ(arcs[0]->cx, 20);
  EXPECT_EQ(arcs[0]->cy, 20);
  EXPECT_EQ(arcs[0]->r, 10);
  EXPECT_NEAR(arcs[0]->start, 0, 1e-12);
  EXPECT_NEAR(arcs[0]->sweep, kPi / 2, 1e-12);
  EXPECT_EQ(arcs[0]->pen.width, 1);  // trunc(0.75 * 2)
  // The device context began with its default pen, so this shows that Draw puts the earlier pen
  // back.
  EXPECT_EQ(dc.GetPen(), plat::DrawPen{});

  // Reversed: the device sweep is the counter-clockwise one from the end angle.
  JArc rev(JPoint3d(0, 0, 0), 5, 0.0, kPi / 2, 1, "0");
  // Recorded operations pile up, so they are cleared before the next drawing is counted.
  dc.Clear();
  rev.Draw(&dc, JPoint3d(), 1, 0);
  arcs = dc.OfKind(plat::DrawOp::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->start, kPi / 2, 1e-12);
  EXPECT_NEAR(arcs[0]->sweep, 1.5 * kPi, 1e-12);

  dc.Clear();
  JArc tiny(JPoint3d(0, 0, 0), 0.01, 0.0, 0.5, 0, "0");
  EXPECT_EQ(tiny.Draw(&dc, JPoint3d(), 1, 0), 0);
  EXPECT_TRUE(dc.ops.empty());

  // The end is stored as 0, equal to the start. Were that taken as an empty sweep, the arc would
  // be dropped like the tiny one above.
  JArc whole(JPoint3d(0, 0, 0), 3, 0.0, 2 * kPi, 0, "0");
  EXPECT_EQ(whole.Draw(&dc, JPoint3d(), 1, 0), 1);
  ASSERT_EQ(dc.OfKind(plat::DrawOp::Arc).size(), 1u);
  EXPECT_NEAR(dc.OfKind(plat::DrawOp::Arc)[0]->sweep, 2 * kPi, 1e-12);
  EXPECT_EQ(arc.Draw(nullptr, JPoint3d(), 1, 0), 0);
}

TEST(JArcRender, SegmentsAreCappedAndWideArcsAreBands) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  JBoundingBox box;

  JArc arc(JPoint3d(1, 1, 0), 1, 0.0, kPi / 2, 0, "0");
  arc.Render(JPoint3d(1, 1, 0), box, 0, 0);
  auto v = InList(r, arc.m_nDisplayList, Call::Vertex);
  ASSERT_EQ(v.size(), 12u);  // 6 pieces of a quarter turn at 24 a turn
  // Vertices are stored relative to the given origin and times 1000: the start (2,1) less (1,1)
  // gives x = 1000. The pieces are separate pairs, hence two vertices each.
  EXPECT_NEAR(v[0]->v[0], 1000, 1e-9);
  EXPECT_NEAR(v[11]->v[1], 1000, 1e-9);

  JArc huge(JPoint3d(0, 0, 0), 1e6, 0.0, 2 * kPi, 0, "0");
  huge.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(InList(r, huge.m_nDisplayList, Call::Vertex).size(), 2u * quorview::kMaxCurveSegments);

  JArc wide(JPoint3d(0, 0, 0), 1, 0.0, kPi / 2, 0, "0");
  wide.m_dWidth = 0.2;
  wide.Render(JPoint3d(), box, 0, 0);
  // A width above zero turns each of the 6 pieces into a four-cornered polygon, 24 vertices in
  // all. They lie at radii 1 - 0.1 and 1 + 0.1, times 1000.
  EXPECT_EQ(Primitives(r, wide.m_nDisplayList, JRenderer::Polygon), 6);
  v = InList(r, wide.m_nDisplayList, Call::Vertex);
  ASSERT_EQ(v.size(), 24u);
  EXPECT_NEAR(v[0]->v[0], 900, 1e-6);   // half the width toward the centre
  EXPECT_NEAR(v[1]->v[0], 1100, 1e-6);  // and away from it

  // The previous list is freed when the arc is rendered again.
  const int first = wide.m_nDisplayList;
  wide.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(r.ListCalls(first), nullptr);
  // The three live lists belong to arc, huge and the second rendering of wide.
  EXPECT_EQ(r.LiveLists().size(), 3u);
}

TEST(JArcSelect, WindowAndCrossing) {
  JArc arc(JPoint3d(0, 0, 0), 10, 0.0, kPi / 2, 0, "0");
  EXPECT_EQ(arc.Intersects(JRect(-1, 11, 11, -1)), 1);
  // The arc's middle, near (7.07, 7.07), is in this window but its ends are not, so a window
  // selection fails. The same area dragged from right to left succeeds on the next line.
  EXPECT_EQ(arc.Intersects(JRect(5, 11, 11, 5)), 0);
  EXPECT_EQ(arc.Intersects(Dragged(11, 11, 5, 5)), 1);
  // A crossing window over the missing part of the circle.
  EXPECT_EQ(arc.Intersects(Dragged(-5, -5, -11, -11)), 0);
}

TEST(JArcInter, CirclesAndArcsInEitherOrder) {
  JArc arc(JPoint3d(0, 0, 0), 1, 0.0, kPi, 0, "0");
  JCircle circle(JPoint3d(1, 0, 0), 1, "0");
  JPoint3dArray a = arc.Inter(&circle, 0);
  JPoint3dArray b = circle.Inter(&arc, 0);
  // The circles cross at (0.5, 0.87) and (0.5, -0.87), and the arc covers the upper half.
  ASSERT_EQ(a.GetSize(), 1);  // the lower crossing is off the arc
  ASSERT_EQ(b.GetSize(), 1);
  ExpectPoint(a[0], 0.5, std::sqrt(0.75), 0);
  EXPECT_TRUE(a[0] == b[0]);

  // This is the left half of the second circle and holds both crossings. The lower one is still
  // dropped because it is off the first arc: a point has to lie on both.
  JArc other(JPoint3d(1, 0, 0), 1, kPi / 2, 1.5 * kPi, 0, "0");
  a = arc.Inter(&other, 0);
  ASSERT_EQ(a.GetSize(), 1);
  ExpectPoint(a[0], 0.5, std::sqrt(0.75), 0);
}

TEST(JArcEdit, GripsMoveEndsRadiusAndCentreAndHandTheListBack) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  JBoundingBox box;
  JArc arc(JPoint3d(0, 0, 0), 2, 0.0, kPi / 2, 0, "0");
  // Grip 0 is the centre, 1 the start, 2 the end and 3 the middle of the sweep.
  ASSERT_EQ(arc.GetHandleCount(), 4);
  ExpectPoint(arc.GetHandle(0), 0, 0, 0);
  ExpectPoint(arc.GetHandle(2), 0, 2, 0);
  ExpectPoint(arc.GetHandle(3), std::sqrt(2.0), std::sqrt(2.0), 0);

  arc.MoveHandleTo(2, JPoint3d(-5, 0, 0));  // the end angle follows the point, the radius stays
  EXPECT_NEAR(arc.m_dEndAngle, kPi, 1e-12);
  EXPECT_DOUBLE_EQ(arc.m_dRadius, 2);
  // The new radius is the distance in space from the centre, with z included: 3 and 4 give 5.
  arc.MoveHandleTo(3, JPoint3d(0, 3, 4));
  EXPECT_DOUBLE_EQ(arc.m_dRadius, 5);
  arc.MoveHandleTo(0, JPoint3d(1, 1, 1));
  ExpectPoint(arc.m_ptCenter, 1, 1, 1);
  // The rectangle stands for a shift from its first point to its second, here (1,2). The height
  // stays at 1.
  arc.MoveTo(JRect(JPoint3d(0, 0, 0), JPoint3d(1, 2, 0)));
  ExpectPoint(arc.m_ptCenter, 2, 3, 1);

  arc.Render(JPoint3d(), box, 0, 0);
  const int list = arc.m_nDisplayList;
  ASSERT_GT(list, 0);
  arc.MoveHandleTo(1, JPoint3d(10, 3, 1));
  // The arc forgets its handle at once, but the list itself goes at the renderer's next flush. The
  // handle is therefore copied before the edit.
  EXPECT_EQ(arc.m_nDisplayList, -1);
  r.FlushReleased();
  EXPECT_EQ(r.ListCalls(list), nullptr);
  EXPECT_NEAR(arc.m_dStartAngle, 0, 1e-12);
}
