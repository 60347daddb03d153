// Arcs, light polylines and points: parameters, areas, splitting, transforms, extents,
// explode and intersections, at site coordinates.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "CurveFixture.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"

namespace curvetest {

namespace {
// A 20 x 10 outline at the site whose top side bulges out as a half circle.
std::unique_ptr<AcDbPolyline> plot() {
  // The tests rely on this vertex order: segment 0 is the bottom, 1 the right side, 2 the arc and
  // 3 the closing left side. A bulge is the tangent of a quarter of the arc's angle, so 1.0 means
  // 180 degrees, here with radius 10 about (10, 10).
  auto p = std::make_unique<AcDbPolyline>();
  p->addVertexAt(0, AcGePoint2d(kSite.x, kSite.y));
  p->addVertexAt(1, AcGePoint2d(kSite.x + 20, kSite.y));
  p->addVertexAt(2, AcGePoint2d(kSite.x + 20, kSite.y + 10), 1.0);  // half circle to the left end
  p->addVertexAt(3, AcGePoint2d(kSite.x, kSite.y + 10));
  p->setClosed(true);
  p->setElevation(kSite.z);
  return p;
}

// Distances are measured from the curve's start, so the one at the end parameter is the whole
// length, even where the start parameter is not zero.
double length(const AcDbCurve& c) {
  double end = 0, d = 0;
  c.getEndParam(end);
  c.getDistAtParam(end, d);
  return d;
}

// Samples of a curve, for comparing shapes.
std::vector<AcGePoint3d> samples(const AcDbCurve& c, int n = 24) {
  double s = 0, e = 0;
  c.getStartParam(s);
  c.getEndParam(e);
  std::vector<AcGePoint3d> out;
  // n steps give n + 1 points, both ends included, evenly spaced in parameter and not in distance.
  // Comparing two sample lists by index therefore also tests that parameters and direction were
  // kept. The check inside is an EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  for (int i = 0; i <= n; ++i) {
    AcGePoint3d p;
    EXPECT_EQ(c.getPointAtParam(s + (e - s) * i / n, p), Acad::eOk);
    out.push_back(p);
  }
  return out;
}
}  // namespace

TEST(Arc, ParametersLengthAndAreaOfATiltedArc) {
  AcGeVector3d n = AcGeVector3d(0.2, -0.3, 1).normal();
  AcDbArc arc(kSite, n, 12.5, M_PI / 6, 2 * M_PI / 3);  // a quarter turn
  EXPECT_NEAR(arc.sweep(), M_PI / 2, 1e-15);
  EXPECT_NEAR(length(arc), 12.5 * M_PI / 2, 1e-12);
  AcGePoint3d mid;
  ASSERT_EQ(arc.getPointAtParam(M_PI / 6 + M_PI / 4, mid), Acad::eOk);
  EXPECT_NEAR(mid.distanceTo(kSite), 12.5, 1e-9);
  EXPECT_NEAR((mid - kSite).dotProduct(n), 0, 1e-9);
  double t = 0;
  ASSERT_EQ(arc.getParamAtPoint(mid, t), Acad::eOk);
  EXPECT_NEAR(t, M_PI / 6 + M_PI / 4, 1e-9);
  // A point on the circle but off the arc, and one above the plane, are not on it.
  AcDbCircle circle(kSite, n, 12.5);
  AcGePoint3d off;
  circle.getPointAtParam(M_PI * 1.5, off);
  EXPECT_EQ(arc.getParamAtPoint(off, t), Acad::eNotOnCurve);
  EXPECT_EQ(arc.getParamAtPoint(mid + n * 0.01, t), Acad::eNotOnCurve);
  double area = 0;
  arc.getArea(area);
  // An open arc's area is taken between the arc and its chord: r^2 / 2 x (angle - sin angle), with
  // sin 90 degrees = 1, about 44.6.
  EXPECT_NEAR(area, 0.5 * 12.5 * 12.5 * (M_PI / 2 - 1), 1e-9);
  // Past its ends the closest point is an end point.
  AcGePoint3d start, closest;
  arc.getStartPoint(start);
  arc.getClosestPointTo(off, closest);
  AcGePoint3d end;
  arc.getEndPoint(end);
  EXPECT_TRUE(closest.isEqualTo(start) || closest.isEqualTo(end));
}

TEST(Arc, ExtentsAreExactAndTransformsKeepTheShape) {
  AcGeVector3d n = AcGeVector3d(0.5, 0.1, 1).normal();
  AcDbArc arc(kSite, n, 30, 5.5, 1.2);  // wraps past angle 0
  AcDbExtents ext;
  ASSERT_EQ(arc.getGeomExtents(ext), Acad::eOk);
  // Every point is inside, and dense samples reach each face of the box.
  AcDbExtents dense;
  // The end angle 1.2 is smaller than the start angle 5.5, so the loop steps by sweep(), about
  // 1.98, and lets the parameter run past 2 pi. Using end minus start would walk backwards over
  // the wrong part of the circle.
  for (int i = 0; i <= 20000; ++i) {
    AcGePoint3d p;
    arc.getPointAtParam(5.5 + arc.sweep() * i / 20000, p);
    dense.addPoint(p);
  }
  // The two tolerances do different jobs. The box must hold the samples to within rounding (1e-9),
  // and may not stand out from them by more than 1e-5, which rejects a loose box such as that of
  // the full circle. Sampling itself misses an extreme by less than 1e-7 at this step and radius.
  for (int k = 0; k < 3; ++k) {
    EXPECT_LE(ext.minPoint()[k], dense.minPoint()[k] + 1e-9);
    EXPECT_GE(ext.minPoint()[k], dense.minPoint()[k] - 1e-5);
    EXPECT_GE(ext.maxPoint()[k], dense.maxPoint()[k] - 1e-9);
    EXPECT_LE(ext.maxPoint()[k], dense.maxPoint()[k] + 1e-5);
  }
  // Rotation and mirror: the same points, in the same order.
  std::vector<AcGePoint3d> before = samples(arc);
  const AcGeMatrix3d moves[] = {
      AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal(), kSite) * AcGeMatrix3d::translation({10, -4, 2}),
      AcGeMatrix3d::mirroring(AcGePlane(kSite, AcGeVector3d(1, 1, 0).normal()))};
  for (const AcGeMatrix3d& m : moves) {
    auto* moved = AcDbArc::cast(arc.clone());
    ASSERT_EQ(moved->transformBy(m), Acad::eOk);
    std::vector<AcGePoint3d> after = samples(*moved);
    // Comparing by index demands the same direction of travel. An arc runs counter-clockwise about
    // its normal and a mirror reverses that sense, so the mirrored arc has to point its normal the
    // other way instead of swapping its ends.
    for (size_t i = 0; i < before.size(); ++i) expectNear(after[i], m * before[i]);
    delete moved;
  }
}

TEST(Polyline, AreaLengthParametersOfAnOutlineWithAnArc) {
  auto p = plot();
  EXPECT_EQ(p->numSegments(), 4u);
  EXPECT_EQ(p->segType(2), AcDbPolyline::kArc);
  EXPECT_FALSE(p->isOnlyLines());
  double area = 0;
  ASSERT_EQ(p->getArea(area), Acad::eOk);
  // The half disc of radius 10 adds 50 pi to the rectangle's 200, about 357.1. Taking the arc as a
  // straight side would give just 200.
  EXPECT_NEAR(area, 20 * 10 + M_PI * 10 * 10 / 2, 1e-6);
  EXPECT_NEAR(length(*p), 20 + 10 + M_PI * 10 + 10, 1e-9);

  // Half way along the arc is its top.
  AcGePoint3d top;
  // The whole part of a parameter names the segment and the fraction the place along it, so 2.5 is
  // the middle of segment 2. Its distance is 20 + 10 along the straight sides plus a quarter
  // circle of 5 pi.
  ASSERT_EQ(p->getPointAtParam(2.5, top), Acad::eOk);
  expectNear(top, AcGePoint3d(kSite.x + 10, kSite.y + 20, kSite.z));
  double t = 0;
  ASSERT_EQ(p->getParamAtPoint(top, t), Acad::eOk);
  EXPECT_NEAR(t, 2.5, 1e-9);
  double d = 0;
  p->getDistAtParam(2.5, d);
  EXPECT_NEAR(d, 30 + M_PI * 5, 1e-9);
  double back = 0;
  p->getParamAtDist(d, back);
  EXPECT_NEAR(back, 2.5, 1e-9);
  EXPECT_EQ(p->getParamAtPoint(AcGePoint3d(kSite.x + 10, kSite.y + 5, kSite.z), t), Acad::eNotOnCurve);

  AcGeCircArc3d arc;
  ASSERT_EQ(p->getArcSegAt(2, arc), Acad::eOk);
  expectNear(arc.center(), AcGePoint3d(kSite.x + 10, kSite.y + 10, kSite.z));
  EXPECT_NEAR(arc.radius(), 10, 1e-9);
  expectNear(arc.startPoint(), AcGePoint3d(kSite.x + 20, kSite.y + 10, kSite.z));
  expectNear(arc.endPoint(), AcGePoint3d(kSite.x, kSite.y + 10, kSite.z));
  AcGeLineSeg3d seg;
  // Each accessor answers for its own kind of segment only. Segment 3 is the closing side, so its
  // end point is vertex 0 again.
  EXPECT_EQ(p->getLineSegAt(2, seg), Acad::eInvalidIndex);
  ASSERT_EQ(p->getLineSegAt(3, seg), Acad::eOk);
  expectNear(seg.endPoint(), AcGePoint3d(kSite.x, kSite.y, kSite.z));

  AcDbExtents ext;
  p->getGeomExtents(ext);
  expectNear(ext.minPoint(), kSite);
  expectNear(ext.maxPoint(), AcGePoint3d(kSite.x + 20, kSite.y + 20, kSite.z));
}

TEST(Polyline, SplitReverseAndExplodeKeepTheGeometry) {
  auto p = plot();
  double total = length(*p);
  // Two cuts: one on the bottom side, one inside the arc; a closed outline gives two pieces.
  AcGePoint3d onArc, onBottom(kSite.x + 5, kSite.y, kSite.z);
  p->getPointAtParam(2.25, onArc);
  AcGePoint3dArray cuts;
  // The cuts are added against their order along the curve (2.25, then 0.25). The pieces must
  // still come out in curve order, the first one running from the bottom cut to the arc cut.
  cuts.append(onArc);
  cuts.append(onBottom);
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(p->getSplitCurves(cuts, pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 2);
  double sum = 0;
  for (void* v : pieces) {
    auto* piece = static_cast<AcDbPolyline*>(v);
    sum += length(*piece);
    EXPECT_FALSE(piece->isClosed());
  }
  EXPECT_NEAR(sum, total, 1e-9);
  auto* first = static_cast<AcDbPolyline*>(pieces[0]);
  AcGePoint3d s, e;
  first->getStartPoint(s);
  first->getEndPoint(e);
  expectNear(s, onBottom);
  expectNear(e, onArc);
  // The piece's arc part is the first quarter of the half circle.
  AcGePoint3d mid;
  // The first piece has three segments: the rest of the bottom, the right side and 45 degrees of
  // the arc. The middle of its last segment, parameter 2.5, is 2.125 on the outline. This fails if
  // the cut arc keeps bulge 1 instead of getting tan(45 / 4 degrees), about 0.199.
  first->getPointAtParam(first->numSegments() - 0.5, mid);
  AcGePoint3d expected;
  p->getPointAtParam(2.125, expected);
  expectNear(mid, expected);
  for (void* v : pieces) delete static_cast<AcDbPolyline*>(v);

  // Reversed, the same points are met the other way round.
  auto r = plot();
  // The start vertex stays first, so the order becomes left side, arc, right side, bottom. The
  // bulge has to change sign with the direction; otherwise the arc would dent the outline and the
  // area would be 200 - 50 pi.
  ASSERT_EQ(r->reverseCurve(), Acad::eOk);
  double area = 0;
  r->getArea(area);
  EXPECT_NEAR(area, 200 + M_PI * 50, 1e-6);
  AcGePoint3d top;
  ASSERT_EQ(r->getPointAtParam(1.5, top), Acad::eOk);  // now the arc is segment 1
  expectNear(top, AcGePoint3d(kSite.x + 10, kSite.y + 20, kSite.z));

  // Exploded: three lines and one arc of the same total length.
  AcDbVoidPtrArray parts;
  ASSERT_EQ(p->explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 4);
  double exploded = 0;
  int arcs = 0;
  for (void* v : parts) {
    auto* c = static_cast<AcDbCurve*>(v);
    exploded += length(*c);
    if (AcDbArc::cast(c)) {
      ++arcs;
      AcGePoint3d m;
      // An arc's parameter is its angle, not a 0 to 1 fraction. This one runs from 0 to pi about
      // (10, 10), so pi / 2 is the top.
      c->getPointAtParam(M_PI / 2, m);
      expectNear(m, AcGePoint3d(kSite.x + 10, kSite.y + 20, kSite.z));
    }
    delete c;
  }
  EXPECT_EQ(arcs, 1);
  EXPECT_NEAR(exploded, total, 1e-9);
}

TEST(Polyline, TransformsMoveEveryPointAndKeepArcs) {
  const AcGeMatrix3d moves[] = {
      AcGeMatrix3d::rotation(0.9, AcGeVector3d(0.3, -1, 0.4).normal(), kSite) * AcGeMatrix3d::translation({3, 4, 5}),
      AcGeMatrix3d::mirroring(AcGePlane(kSite, AcGeVector3d(1, 0, 0))),
      AcGeMatrix3d::scaling(2.5, kSite)};
  for (const AcGeMatrix3d& m : moves) {
    // transformBy changes the outline in place, so each map needs a fresh one. Forty steps over
    // four segments sample every 0.1, which covers the vertices as well as the inside of the arc.
    auto p = plot();
    std::vector<AcGePoint3d> before = samples(*p, 40);
    ASSERT_EQ(p->transformBy(m), Acad::eOk);
    std::vector<AcGePoint3d> after = samples(*p, 40);
    for (size_t i = 0; i < before.size(); ++i) expectNear(after[i], m * before[i]);
  }
  // A non-uniform scale would make the arc an ellipse: refused, nothing changed.
  auto p = plot();
  // The matrix starts as the identity, so this doubles x alone, measured from the world origin.
  // Had it been applied even in part, vertex 1 would have moved from x = 512020 to 1024040.
  AcGeMatrix3d squash;
  squash(0, 0) = 2;
  EXPECT_NE(p->transformBy(squash), Acad::eOk);
  AcGePoint3d v;
  p->getPointAt(1, v);
  expectNear(v, AcGePoint3d(kSite.x + 20, kSite.y, kSite.z));
}

TEST(Intersect, CurvePairsMeetOnlyWhereTheyTouchInSpace) {
  auto p = plot();
  AcDbLine across(AcGePoint3d(kSite.x + 10, kSite.y - 5, kSite.z), AcGePoint3d(kSite.x + 10, kSite.y + 30, kSite.z));
  AcDbLine above(AcGePoint3d(kSite.x + 10, kSite.y - 5, kSite.z + 1), AcGePoint3d(kSite.x + 10, kSite.y + 30, kSite.z + 1));
  // This is the left half of a circle of radius 5 centred on the right side. It lies inside the
  // outline and touches it at its two ends, (20, 10) and (20, 0), both of them corners.
  AcDbArc arc(AcGePoint3d(kSite.x + 20, kSite.y + 5, kSite.z), AcGeVector3d::kZAxis, 5, M_PI / 2, 3 * M_PI / 2);
  // The centres are 10 apart with radii 5 and 8, so the full circles cross at 20 + (100 + 25 - 64)
  // / 20 = 23.05 in x. That is right of the arc's centre, on the half the arc leaves out, so they
  // meet only once the arc is extended.
  AcDbCircle circle(AcGePoint3d(kSite.x + 30, kSite.y + 5, kSite.z), AcGeVector3d::kZAxis, 8);
  AcDbLine shortLine(AcGePoint3d(kSite.x + 10, kSite.y - 5, kSite.z), AcGePoint3d(kSite.x + 10, kSite.y - 1, kSite.z));
  struct Case {
    const char* name;
    const AcDbEntity* a;
    const AcDbEntity* b;
    AcDb::Intersect type;
    std::vector<AcGePoint3d> expected;
  } cases[] = {
      {"line through the outline and its arc", &across, p.get(), AcDb::kOnBothOperands,
       {AcGePoint3d(kSite.x + 10, kSite.y, kSite.z), AcGePoint3d(kSite.x + 10, kSite.y + 20, kSite.z)}},
      {"the same line one metre higher", &above, p.get(), AcDb::kOnBothOperands, {}},
      {"outline and arc", p.get(), &arc, AcDb::kOnBothOperands,
       {AcGePoint3d(kSite.x + 20, kSite.y + 10, kSite.z), AcGePoint3d(kSite.x + 20, kSite.y, kSite.z)}},
      {"arc and circle", &arc, &circle, AcDb::kOnBothOperands, {}},
      {"arc extended to its circle meets the circle", &arc, &circle, AcDb::kExtendThis,
       {AcGePoint3d(kSite.x + 23.05, kSite.y + 5 + std::sqrt(25 - 3.05 * 3.05), kSite.z),
        AcGePoint3d(kSite.x + 23.05, kSite.y + 5 - std::sqrt(25 - 3.05 * 3.05), kSite.z)}},
      {"short line stops before the outline", &shortLine, p.get(), AcDb::kOnBothOperands, {}},
      {"short line extended", &shortLine, p.get(), AcDb::kExtendThis,
       {AcGePoint3d(kSite.x + 10, kSite.y, kSite.z), AcGePoint3d(kSite.x + 10, kSite.y + 20, kSite.z)}},
  };
  for (const Case& c : cases) {
    AcGePoint3dArray pts;
    ASSERT_EQ(c.a->intersectWith(c.b, c.type, pts), Acad::eOk) << c.name;
    // The count must match exactly, so a corner reported once for each of its two segments fails.
    // The search below then accepts the points in any order.
    ASSERT_EQ(pts.length(), static_cast<int>(c.expected.size())) << c.name;
    for (const AcGePoint3d& e : c.expected) {
      bool found = false;
      for (const AcGePoint3d& q : pts) found = found || q.distanceTo(e) <= kTol;
      EXPECT_TRUE(found) << c.name << ": (" << e.x << ", " << e.y << ")";
    }
  }
  // Projected onto the ground plane, the higher line meets the outline too.
  AcGePoint3dArray pts;
  // The overload with a plane compares the curves as projected, so the height difference of 1 that
  // gave no points in the table no longer matters.
  ASSERT_EQ(above.intersectWith(p.get(), AcDb::kOnBothOperands, AcGePlane(kSite, AcGeVector3d::kZAxis), pts), Acad::eOk);
  EXPECT_EQ(pts.length(), 2);
}

TEST(Point, KeepsItsPlaceThroughTransforms) {
  AcDbPoint pt(kSite + AcGeVector3d(1, 2, 3));
  AcGeMatrix3d m = AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis, kSite);
  ASSERT_EQ(pt.transformBy(m), Acad::eOk);
  // A quarter turn takes (x, y) to (-y, x), so (1, 2) becomes (-2, 1) and the height of 3 stays.
  expectNear(pt.position(), kSite + AcGeVector3d(-2, 1, 3));
  AcDbExtents e;
  ASSERT_EQ(pt.getGeomExtents(e), Acad::eOk);
  expectNear(e.minPoint(), pt.position());
}

TEST(Polyline, OffsetOutlinesAndConversionFromA2dPolyline) {
  // A counter-clockwise 20 x 10 rectangle offset by 2 outwards and inwards.
  AcDbPolyline rect;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 10.0}, {0.0, 10.0}})
    rect.addVertexAt(rect.numVerts(), AcGePoint2d(kSite.x + x, kSite.y + y));
  rect.setClosed(true);
  // A positive distance goes to the right of travel, which is outwards on a counter-clockwise
  // outline. Each side moves by 2, so 20 x 10 becomes 24 x 14 or 16 x 6, and the first corner
  // moves diagonally by (-d, -d).
  for (auto [d, area] : {std::pair{2.0, 24.0 * 14}, {-2.0, 16.0 * 6}}) {
    AcDbVoidPtrArray out;
    ASSERT_EQ(rect.getOffsetCurves(d, out), Acad::eOk);
    ASSERT_EQ(out.length(), 1);
    auto* o = static_cast<AcDbPolyline*>(out[0]);
    double a = 0;
    o->getArea(a);
    EXPECT_NEAR(a, area, 1e-6) << d;
    AcGePoint2d first;
    o->getPointAt(0, first);
    EXPECT_NEAR(first.x, kSite.x - d, 1e-6);
    EXPECT_NEAR(first.y, kSite.y - d, 1e-6);
    delete o;
  }
  // The outline with a half-circle top: its arc grows with the offset.
  auto p = plot();
  AcDbVoidPtrArray out;
  ASSERT_EQ(p->getOffsetCurves(1.0, out), Acad::eOk);
  auto* o = static_cast<AcDbPolyline*>(out[0]);
  double a = 0;
  o->getArea(a);
  // The sides and the bottom move out by 1 and the arc keeps its centre at height 10, so the
  // straight part is 22 x 11 and the radius becomes 11, about 432.1 in all.
  EXPECT_NEAR(a, 22 * 11 + M_PI * 11 * 11 / 2, 1e-6);
  delete o;
  AcDbVoidPtrArray none;
  EXPECT_EQ(p->getOffsetCurves(-10.5, none), Acad::eInvalidInput);  // the arc would vanish

  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(kSite.x, kSite.y, 0));
  pts.append(AcGePoint3d(kSite.x + 10, kSite.y, 0));
  pts.append(AcGePoint3d(kSite.x + 10, kSite.y + 10, 0));
  AcGeDoubleArray bulges;
  bulges.append(0);
  bulges.append(0.5);
  // The points carry z = 0 and the height is passed separately, so the elevation check below shows
  // that the conversion takes it from the polyline and not from its points.
  AcDb2dPolyline heavy(AcDb::k2dSimplePoly, pts, kSite.z, true, 0.3, 0.3, &bulges);
  AcDbEntity* src = &heavy;
  AcDbPolyline light;
  ASSERT_EQ(light.convertFrom(src, false), Acad::eOk);
  EXPECT_EQ(light.numVerts(), 3u);
  EXPECT_TRUE(light.isClosed());
  double b = 0, w = 0;
  light.getBulgeAt(1, b);
  light.getConstantWidth(w);
  EXPECT_DOUBLE_EQ(b, 0.5);
  EXPECT_DOUBLE_EQ(w, 0.3);
  EXPECT_DOUBLE_EQ(light.elevation(), kSite.z);
  AcDbLine notAPolyline;
  AcDbEntity* wrong = &notAPolyline;
  EXPECT_EQ(light.convertFrom(wrong, false), Acad::eIllegalEntityType);
}

}  // namespace curvetest
