// Merging, breaking, smoothing and offsetting polylines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

using quortest::viewgeom::P;

JPolyLine* Poly(std::vector<JPoint3d> pts, std::vector<double> bulges = {}, int closed = 0) {
  auto* pl = new JPolyLine();
  for (const auto& p : pts) pl->m_Points.Add(p);
  pl->m_Bulges.assign(bulges.begin(), bulges.end());
  pl->m_bClosed = closed;
  return pl;
}

void ExpectPoints(const JPolyLine& pl, std::vector<JPoint3d> want, double tol = 1e-9) {
  ASSERT_EQ(pl.m_Points.GetSize(), static_cast<int>(want.size()));
  for (int i = 0; i < pl.m_Points.GetSize(); ++i) {
    EXPECT_NEAR(pl.m_Points[i].x, want[i].x, tol) << "vertex " << i;
    EXPECT_NEAR(pl.m_Points[i].y, want[i].y, tol) << "vertex " << i;
    EXPECT_NEAR(pl.m_Points[i].z, want[i].z, tol) << "vertex " << i;
  }
}

JPolyLine* PolyAt(JImageArray& list, int i) {
  auto* pl = dynamic_cast<JPolyLine*>(list[i]);
  EXPECT_NE(pl, nullptr) << "entry " << i << " is not a polyline";
  return pl;
}

double Dist(const JPoint3d& a, const JPoint3d& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// ---------------------------------------------------------------------------------
// MergePline

TEST(PolylineMerge, JoinsChainsWhateverTheDirectionOfEachPiece) {
  struct Case {
    const char* name;
    JPoint3d a1, a2, b1, b2;
  };
  const Case cases[] = {
      {"end to start", P(0, 0), P(10, 0), P(10, 0), P(10, 5)},
      {"end to end", P(0, 0), P(10, 0), P(10, 5), P(10, 0)},
      {"start to start", P(10, 0), P(0, 0), P(10, 0), P(10, 5)},
  };
  for (const Case& c : cases) {
    JImageArray list;
    list.Add(new JLine(c.a1, c.a2, ""));
    list.Add(new JLine(c.b1, c.b2, ""));
    JPolyLine::MergePline(list, 0.01, 0);
    ASSERT_EQ(list.GetSize(), 1) << c.name;
    JPolyLine* pl = PolyAt(list, 0);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->m_bClosed, 0) << c.name;
    // The chain runs from one free end to the other.
    ASSERT_EQ(pl->m_Points.GetSize(), 3) << c.name;
    EXPECT_TRUE(pl->m_Points[1] == P(10, 0)) << c.name;
    const bool forward = pl->m_Points[0] == P(0, 0) && pl->m_Points[2] == P(10, 5);
    const bool backward = pl->m_Points[0] == P(10, 5) && pl->m_Points[2] == P(0, 0);
    EXPECT_TRUE(forward || backward) << c.name;
  }
}

TEST(PolylineMerge, ClosesARingAndKeepsTheArcsOfCircles) {
  JImageArray list;
  list.Add(new JLine(P(0, 0), P(10, 0), ""));
  list.Add(new JLine(P(5, 8), P(0, 0), ""));
  list.Add(new JLine(P(10, 0), P(5, 8), ""));
  JPolyLine::MergePline(list, 0.01, 0);
  ASSERT_EQ(list.GetSize(), 1);
  JPolyLine* tri = PolyAt(list, 0);
  EXPECT_EQ(tri->m_bClosed, 1);
  EXPECT_EQ(tri->m_Points.GetSize(), 3);

  // Two half circles joined end to end make one closed ring of two arcs.
  JImageArray halves;
  halves.Add(Poly({P(0, 0), P(10, 0)}, {1.0}));
  halves.Add(Poly({P(10, 0), P(0, 0)}, {1.0}));
  JPolyLine::MergePline(halves, 1e-5, 0);
  ASSERT_EQ(halves.GetSize(), 1);
  JPolyLine* ring = PolyAt(halves, 0);
  EXPECT_EQ(ring->m_bClosed, 1);
  ASSERT_EQ(ring->m_Points.GetSize(), 2);
  // Whichever way round the ring runs, both halves bow the same way: one circle.
  EXPECT_DOUBLE_EQ(std::fabs(ring->getBulgeAt(0)), 1.0);
  EXPECT_DOUBLE_EQ(ring->getBulgeAt(1), ring->getBulgeAt(0));
  const JPoint3dArray pts = ring->GetSmoothPoint(24, 0);
  for (int i = 0; i < pts.GetSize(); ++i)
    EXPECT_NEAR(std::hypot(pts[i].x - 5, pts[i].y), 5, 1e-9);
}

TEST(PolylineMerge, ToleranceIsInclusive) {
  // Ends 0.02 apart; the comparison is on squared distances, at most the squared
  // tolerance.
  const struct {
    double tolerance;
    int pieces;
  } cases[] = {{0.01, 2}, {0.03, 1}, {0.02 + 1e-12, 1}};
  for (const auto& c : cases) {
    JImageArray list;
    list.Add(new JLine(P(0, 0), P(10, 0), ""));
    list.Add(new JLine(P(10.02, 0), P(20, 0), ""));
    JPolyLine::MergePline(list, c.tolerance, 0);
    EXPECT_EQ(list.GetSize(), c.pieces) << "tolerance " << c.tolerance;
  }
}

TEST(PolylineMerge, EntitiesThatAreNotCurvesStayInTheList) {
  JImageArray list;
  auto* solid = new JSolid(P(0, 0), P(1, 0), P(0, 1));
  solid->m_sLayer = "fill";
  list.Add(solid);
  list.Add(new JLine(P(0, 0), P(10, 0), ""));
  JPolyLine::MergePline(list, 0.01, 0);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0], solid);  // the same object, not deleted
  EXPECT_EQ(solid->m_sLayer, "fill");
  JPolyLine* pl = PolyAt(list, 1);
  ExpectPoints(*pl, {P(0, 0), P(10, 0)});
  EXPECT_EQ(pl->m_bClosed, 0);
}

TEST(PolylineMerge, KeepErasedReturnsTheJoinedPiecesMarkedAndEnds) {
  JImageArray list;
  list.Add(new JLine(P(0, 0), P(1, 0), ""));
  list.Add(new JLine(P(1, 0), P(2, 0), ""));
  list.Add(new JLine(P(2, 0), P(3, 0), ""));
  JPolyLine::MergePline(list, 0.01, 1);
  ASSERT_EQ(list.GetSize(), 3);
  int live = 0, erased = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (list[i]->m_bErase) {
      ++erased;
    } else {
      ++live;
      ExpectPoints(*PolyAt(list, i), {P(0, 0), P(1, 0), P(2, 0), P(3, 0)});
    }
  }
  EXPECT_EQ(live, 1);
  EXPECT_EQ(erased, 2);
}

TEST(PolylineMerge, ClosedPolylinesAreNotJoinedAtTheirStart) {
  JImageArray list;
  list.Add(Poly({P(0, 0), P(10, 0), P(10, 10)}, {}, 1));
  list.Add(new JLine(P(0, 0), P(-5, 0), ""));
  JPolyLine::MergePline(list, 0.01, 0);
  ASSERT_EQ(list.GetSize(), 2);
  for (int i = 0; i < 2; ++i) {
    JPolyLine* pl = PolyAt(list, i);
    if (pl->m_bClosed)
      EXPECT_EQ(pl->m_Points.GetSize(), 3);
    else
      EXPECT_EQ(pl->m_Points.GetSize(), 2);
  }
}

// ---------------------------------------------------------------------------------
// BreakPline

TEST(PolylineBreak, StraightPiecesInOrderWhateverTheOrderOfThePoints) {
  std::unique_ptr<JPolyLine> pl(Poly({P(0, 0), P(10, 0), P(10, 10)}));
  pl->m_sLayer = "road";
  pl->m_nColor = 3;
  JPoint3dArray points;
  points.Add(P(10, 5));
  points.Add(P(5, 0));
  JImageArray out;
  EXPECT_EQ(pl->BreakPline(out, points), 1);
  ASSERT_EQ(out.GetSize(), 3);
  ExpectPoints(*PolyAt(out, 0), {P(0, 0), P(5, 0)});
  ExpectPoints(*PolyAt(out, 1), {P(5, 0), P(10, 0), P(10, 5)});
  ExpectPoints(*PolyAt(out, 2), {P(10, 5), P(10, 10)});
  EXPECT_TRUE(points[0] == P(5, 0));  // the caller's list comes back sorted
  for (int i = 0; i < out.GetSize(); ++i) {
    EXPECT_EQ(out[i]->m_sLayer, "road");
    EXPECT_EQ(out[i]->m_nColor, 3);
    EXPECT_NE(out[i]->m_sGUID, pl->m_sGUID);
  }
  ExpectPoints(*pl, {P(0, 0), P(10, 0), P(10, 10)});  // the polyline itself is unchanged
}

TEST(PolylineBreak, PointsAtTheStartRepeatedOrAbsentGiveNoExtraPiece) {
  std::unique_ptr<JPolyLine> pl(Poly({P(0, 0), P(10, 0), P(10, 10)}));
  const std::vector<std::vector<JPoint3d>> cases = {
      {}, {P(0, 0)}, {P(10, 10)}, {P(10, 0), P(10, 0)}};
  const int pieces[] = {1, 1, 1, 2};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    JPoint3dArray points;
    for (const auto& p : cases[c]) points.Add(p);
    JImageArray out;
    pl->BreakPline(out, points);
    EXPECT_EQ(out.GetSize(), pieces[c]) << "case " << c;
  }
  JPoint3dArray none;
  JImageArray copy;
  pl->BreakPline(copy, none);
  ExpectPoints(*PolyAt(copy, 0), {P(0, 0), P(10, 0), P(10, 10)});
}

TEST(PolylineBreak, ClosedSquareBrokenOnceRunsRoundWithoutARepeatedVertex) {
  std::unique_ptr<JPolyLine> pl(Poly({P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, {}, 1));
  JPoint3dArray points;
  points.Add(P(10, 5));
  JImageArray out;
  pl->BreakPline(out, points);
  ASSERT_EQ(out.GetSize(), 1);
  JPolyLine* piece = PolyAt(out, 0);
  ExpectPoints(*piece, {P(10, 5), P(10, 10), P(0, 10), P(0, 0), P(10, 0), P(10, 5)});
  EXPECT_EQ(piece->m_bClosed, 0);
}

// Every smoothed point of each piece lies on the circle (centre, radius).
void ExpectOnCircle(JImageArray& out, const JPoint3d& centre, double radius) {
  for (int i = 0; i < out.GetSize(); ++i) {
    const JPoint3dArray pts = PolyAt(out, i)->GetSmoothPoint(72.0, 0.0);
    ASSERT_GE(pts.GetSize(), 3);
    for (int k = 0; k < pts.GetSize(); ++k)
      EXPECT_NEAR(Dist(pts[k], centre), radius, 1e-9) << "piece " << i << " point " << k;
  }
}

TEST(PolylineBreak, CutArcsKeepTheirCircle) {
  // A half circle (bulge 1) from (0,0) to (10,0) bowing through (5,-5), cut at its
  // middle: two quarter arcs, each with the bulge of a quarter turn.
  std::unique_ptr<JPolyLine> half(Poly({P(0, 0), P(10, 0)}, {1.0}));
  JPoint3dArray points;
  points.Add(P(5, -5));
  JImageArray out;
  half->BreakPline(out, points);
  ASSERT_EQ(out.GetSize(), 2);
  const double quarter = std::tan(kPi / 8);
  ExpectPoints(*PolyAt(out, 0), {P(0, 0), P(5, -5)}, 1e-9);
  ExpectPoints(*PolyAt(out, 1), {P(5, -5), P(10, 0)}, 1e-9);
  EXPECT_NEAR(PolyAt(out, 0)->getBulgeAt(0), quarter, 1e-12);
  EXPECT_NEAR(PolyAt(out, 1)->getBulgeAt(0), quarter, 1e-12);
  ExpectOnCircle(out, P(5, 0), 5);

  // Two cuts inside one arc: three pieces of 60 degrees each.
  JPoint3dArray two;
  two.Add(JPoint3d(5 - 5 * std::cos(kPi / 3), -5 * std::sin(kPi / 3), 0));
  two.Add(JPoint3d(5 + 5 * std::cos(kPi / 3), -5 * std::sin(kPi / 3), 0));
  JImageArray thirds;
  half->BreakPline(thirds, two);
  ASSERT_EQ(thirds.GetSize(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(PolyAt(thirds, i)->getBulgeAt(0), std::tan(kPi / 12), 1e-12) << i;
  ExpectOnCircle(thirds, P(5, 0), 5);
}

TEST(PolylineBreak, BulgedClosingSegmentIsCutLikeAnyOther) {
  // A circle of two half-circle bulges, the second on the closing segment.
  std::unique_ptr<JPolyLine> circle(Poly({P(0, 0), P(10, 0)}, {1.0, 1.0}, 1));
  JPoint3dArray points;
  points.Add(P(5, 5));
  points.Add(P(5, -5));
  JImageArray out;
  circle->BreakPline(out, points);
  ASSERT_EQ(out.GetSize(), 2);
  ExpectPoints(*PolyAt(out, 0), {P(5, -5), P(10, 0), P(5, 5)}, 1e-9);
  ExpectPoints(*PolyAt(out, 1), {P(5, 5), P(0, 0), P(5, -5)}, 1e-9);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(PolyAt(out, i)->getBulgeAt(0), std::tan(kPi / 8), 1e-12);
    EXPECT_NEAR(PolyAt(out, i)->getBulgeAt(1), std::tan(kPi / 8), 1e-12);
  }
  ExpectOnCircle(out, P(5, 0), 5);
}

// ---------------------------------------------------------------------------------
// Smoothing

TEST(PolylineSmooth, StraightVerticesComeBackNamedByTheirSegment) {
  std::unique_ptr<JPolyLine> open(Poly({P(0, 0), P(10, 0), P(10, 10)}));
  JPoint3dArray pts = open->GetSmoothPoint(24, 1);
  ASSERT_EQ(pts.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pts[i].sID(), std::to_string(i));

  // Closed: the first vertex again at the end.
  std::unique_ptr<JPolyLine> closed(Poly({P(0, 0), P(10, 0), P(10, 10)}, {}, 1));
  pts = closed->GetSmoothPoint(24, 1);
  ASSERT_EQ(pts.GetSize(), 4);
  EXPECT_TRUE(pts[3] == P(0, 0));
}

TEST(PolylineSmooth, ArcsAreDividedOnTheirCircleInTravelOrder) {
  // Quarter arcs of radius 10 about (0,0): 24 a turn and pieces of at most 1 give 16
  // pieces (17 points), counter-clockwise and clockwise alike.
  const double b = std::tan(kPi / 8);
  const struct {
    JPoint3d from, to;
    double bulge;
  } cases[] = {{P(10, 0), P(0, 10), b}, {P(0, 10), P(10, 0), -b}};
  for (const auto& c : cases) {
    std::unique_ptr<JPolyLine> pl(Poly({c.from, c.to}, {c.bulge}));
    const JPoint3dArray pts = pl->GetSmoothPoint(24, 1.0);
    ASSERT_EQ(pts.GetSize(), 17);
    EXPECT_TRUE(pts[0] == c.from);
    EXPECT_TRUE(pts[16] == c.to);
    double prevAngle = std::atan2(pts[0].y, pts[0].x);
    for (int i = 0; i < pts.GetSize(); ++i) {
      EXPECT_NEAR(Dist(pts[i], P(0, 0)), 10, 1e-9);
      EXPECT_EQ(pts[i].sID(), "0");
      const double a = std::atan2(pts[i].y, pts[i].x);
      if (i > 0) {
        EXPECT_GT((a - prevAngle) * (c.bulge > 0 ? 1 : -1), 0) << i;
      }
      prevAngle = a;
    }
  }
}

TEST(PolylineSmooth, TinyPieceLengthIsCapped) {
  // A script can set a piece length just above 1e-5 on a huge arc.
  std::unique_ptr<JPolyLine> pl(Poly({P(0, 0), P(2e6, 0)}, {1.0}));
  const JPoint3dArray pts = pl->GetSmoothPoint(24, 2e-5);
  EXPECT_LE(pts.GetSize(), 50001);
  EXPECT_GT(pts.GetSize(), 1000);
}

TEST(PolylineSmooth, ArcsOfATiltedPolylineStayInItsPlane) {
  // Normal +X: the polyline's plane is x = 3 (arcs are built in the plane whose normal
  // is the curve normal).
  std::unique_ptr<JPolyLine> pl(Poly({P(3, 0, 0), P(3, 10, 0)}, {1.0}));
  pl->m_Normal = P(1, 0, 0);
  const JPoint3dArray pts = pl->GetSmoothPoint(24, 1.0);
  ASSERT_GT(pts.GetSize(), 3);
  for (int i = 0; i < pts.GetSize(); ++i) {
    EXPECT_NEAR(pts[i].x, 3, 1e-9);
    EXPECT_NEAR(Dist(pts[i], P(3, 5, 0)), 5, 1e-9);
  }
}

TEST(PolylineSmooth, SmoothReplacesArcsByPoints) {
  std::unique_ptr<JPolyLine> pl(Poly({P(0, 0), P(10, 0), P(20, 0)}, {1.0, 0.0}));
  const JPoint3dArray expected = pl->GetSmoothPoint(24, 1.0);
  pl->Smooth(24, 1.0);
  EXPECT_TRUE(pl->m_Bulges.empty());
  EXPECT_EQ(pl->m_Points.GetSize(), expected.GetSize());
  EXPECT_TRUE(pl->m_Points == expected);
}

TEST(PolylineSmooth, MergeSmoothPointThinsStraightRunsOnly) {
  std::vector<JPoint3d> line;
  for (int x = 0; x <= 10; ++x) line.push_back(P(x, 0));
  std::unique_ptr<JPolyLine> pl(Poly(line));
  pl->MergeSmoothPoint(5.0);
  ExpectPoints(*pl, {P(0, 0), P(6, 0), P(10, 0)});

  // Both ends of an arc stay, or the arc would stretch over the straight run after it.
  std::unique_ptr<JPolyLine> arc(Poly({P(0, 0), P(1, 0), P(2, 0), P(3, 0)}, {0.5, 0, 0, 0}));
  arc->MergeSmoothPoint(5.0);
  ExpectPoints(*arc, {P(0, 0), P(1, 0), P(3, 0)});
  EXPECT_DOUBLE_EQ(arc->getBulgeAt(0), 0.5);
  EXPECT_DOUBLE_EQ(arc->getBulgeAt(1), 0.0);
}

// ---------------------------------------------------------------------------------
// Offset

TEST(PolylineOffset, ConstantOffsetMovesEverySegmentToItsLeft) {
  std::unique_ptr<JPolyLine> open(Poly({P(0, 0), P(10, 0), P(10, 10)}));
  EXPECT_EQ(open->Offset(1.0), 1);
  ExpectPoints(*open, {P(0, 1), P(9, 1), P(9, 10)});

  // A counter-clockwise square shrinks, and stays closed without a repeated vertex.
  std::unique_ptr<JPolyLine> square(Poly({P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, {}, 1));
  EXPECT_EQ(square->Offset(1.0), 1);
  ExpectPoints(*square, {P(1, 1), P(9, 1), P(9, 9), P(1, 9)});
  EXPECT_EQ(square->m_bClosed, 1);
}

TEST(PolylineOffset, ArcsChangeRadiusOnTheSideOfTravel) {
  // Counter-clockwise half circle about (5,0): its left is the centre side.
  std::unique_ptr<JPolyLine> ccw(Poly({P(0, 0), P(10, 0)}, {1.0}));
  ccw->Offset(1.0);
  ExpectPoints(*ccw, {P(1, 0), P(9, 0)});
  EXPECT_NEAR(ccw->getBulgeAt(0), 1.0, 1e-12);

  std::unique_ptr<JPolyLine> cw(Poly({P(0, 0), P(10, 0)}, {-1.0}));
  cw->Offset(1.0);
  ExpectPoints(*cw, {P(-1, 0), P(11, 0)});
  EXPECT_NEAR(cw->getBulgeAt(0), -1.0, 1e-12);
}

TEST(PolylineOffset, AnArcOffsetPastItsCentreDropsOut) {
  // A small arc between two lines on one axis; offsetting by more than its radius
  // leaves the two moved lines, joined straight.
  std::unique_ptr<JPolyLine> pl(Poly({P(-10, 0), P(0, 0), P(2, 0), P(12, 0)}, {0, 1.0, 0}));
  EXPECT_EQ(pl->Offset(3.0), 1);
  for (int i = 0; i < pl->m_Points.GetSize(); ++i) {
    EXPECT_NEAR(pl->m_Points[i].y, 3, 1e-9) << i;
    EXPECT_NEAR(pl->getBulgeAt(i), 0, 1e-12) << i;
  }
  EXPECT_NEAR(pl->m_Points[0].x, -10, 1e-9);
  EXPECT_NEAR(pl->m_Points.last().x, 12, 1e-9);

  // An offset that leaves nothing fails and keeps the polyline.
  std::unique_ptr<JPolyLine> lone(Poly({P(0, 0), P(10, 0)}, {1.0}));
  EXPECT_EQ(lone->Offset(6.0), 0);
  ExpectPoints(*lone, {P(0, 0), P(10, 0)});
  EXPECT_DOUBLE_EQ(lone->getBulgeAt(0), 1.0);
}

TEST(PolylineOffset, PerSegmentDistancesBelongToSegmentsNotToPieces) {
  // Segment 0 has no length; its entries must not slide onto segments 1 and 2.
  std::unique_ptr<JPolyLine> pl(Poly({P(0, 0), P(0, 0), P(10, 0), P(10, 10)}));
  CDoubleArray starts{5, 1, 2}, ends{5, 1, 2};
  EXPECT_EQ(pl->Offset(starts, ends, 1.0, 0.0), 1);
  ExpectPoints(*pl, {P(0, 1), P(8, 1), P(8, 10)});
}

TEST(PolylineOffset, PerSegmentTaperAlongLinesAndArcs) {
  std::unique_ptr<JPolyLine> line(Poly({P(0, 0), P(10, 0)}));
  CDoubleArray s{1}, e{3};
  line->Offset(s, e, 1.0, 0.0);
  ExpectPoints(*line, {P(0, 1), P(10, 3)});

  // A clockwise half circle of radius 5 about (5,0) (its left is away from the
  // centre): the distance from the arc grows linearly with the angle from 1 to 3.
  std::unique_ptr<JPolyLine> arc(Poly({P(0, 0), P(10, 0)}, {-1.0}));
  arc->Offset(s, e, 1.0, 0.0);
  ASSERT_GT(arc->m_Points.GetSize(), 10);
  for (int i = 0; i < arc->m_Points.GetSize(); ++i) {
    const JPoint3d& p = arc->m_Points[i];
    const double travelled = (kPi - std::atan2(p.y, p.x - 5)) / kPi;  // 0 at (0,0) side
    EXPECT_NEAR(Dist(p, P(5, 0)) - 5, 1 + 2 * travelled, 1e-6) << i;
    EXPECT_NEAR(arc->getBulgeAt(i), 0, 1e-12);
  }
  // Counter-clockwise, the left is the centre side, as for a constant offset: the two
  // sides of a tapered wide arc must not land on one side.
  std::unique_ptr<JPolyLine> ccw(Poly({P(0, 0), P(10, 0)}, {1.0}));
  ccw->Offset(s, e, 1.0, 0.0);
  ASSERT_GT(ccw->m_Points.GetSize(), 10);
  for (int i = 0; i < ccw->m_Points.GetSize(); ++i) {
    const JPoint3d& p = ccw->m_Points[i];
    const double rho = Dist(p, P(5, 0));
    const double travelled = std::acos(std::clamp(-(p.x - 5) / rho, -1.0, 1.0)) / kPi;
    EXPECT_LE(p.y, 1e-9) << i;  // still below the chord, as the arc bows
    EXPECT_NEAR(5 - rho, 1 + 2 * travelled, 1e-6) << i;
  }
  // The factor with the constant width where no entry exists.
  std::unique_ptr<JPolyLine> wide(Poly({P(0, 0), P(10, 0)}));
  CDoubleArray none;
  wide->Offset(none, none, -0.5, 4.0);
  ExpectPoints(*wide, {P(0, -2), P(10, -2)});
}

TEST(PolylineOffset, TiltedPolylinesStayInTheirPlane) {
  // In the plane x = 3 with normal +X; left of travel along +Y is +Z there.
  for (int perSegment = 0; perSegment < 2; ++perSegment) {
    std::unique_ptr<JPolyLine> pl(Poly({P(3, 0, 0), P(3, 10, 0), P(3, 10, 10)}));
    pl->m_Normal = P(1, 0, 0);
    CDoubleArray d{1, 1};
    if (perSegment)
      pl->Offset(d, d, 1.0, 0.0);
    else
      pl->Offset(1.0);
    ExpectPoints(*pl, {P(3, 0, 1), P(3, 9, 1), P(3, 9, 10)}, 1e-9);
  }
}

TEST(PolylineOffset, LinkCurveMeetsAtTheCrossingOrInsertsALine) {
  JPolyLine host;
  JImageArray pieces;
  auto* a = new JLine(P(0, 0), P(5, 0), "");
  auto* b = new JLine(P(6, 1), P(6, 5), "");
  pieces.Add(a);
  pieces.Add(b);
  CDoubleArray none;
  EXPECT_EQ(host.LinkCurve(pieces, none, none), 1);
  ASSERT_EQ(pieces.GetSize(), 2);
  EXPECT_TRUE(a->endPoint() == P(6, 0));
  EXPECT_TRUE(b->startPoint() == P(6, 0));

  JImageArray stepped;
  stepped.Add(new JLine(P(0, 0), P(5, 0), ""));
  stepped.Add(new JLine(P(5, 1), P(10, 1), ""));
  CDoubleArray starts{0, 2}, ends{1, 0};
  host.LinkCurve(stepped, starts, ends);
  ASSERT_EQ(stepped.GetSize(), 3);
  auto* link = dynamic_cast<JLine*>(stepped[1]);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->startPoint() == P(5, 0));
  EXPECT_TRUE(link->endPoint() == P(5, 1));
}

}  // namespace
