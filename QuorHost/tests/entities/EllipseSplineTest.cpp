// Ellipses, splines and the curve operations every curve kind answers (offsets,
// projections, intersections of any two curves), at site coordinates.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "CurveFixture.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcGeNurbCurve3d.h"

namespace curvetest {

namespace {
// Half-axes 40 and 25: perimeter and the arc from parameter pi/4 to pi (elliptic
// integrals).
const double kPerimeter = 206.931380361144137669;
const double kArc = 81.3160658941371445634;

AcGePoint3d at(double x, double y, double z = 0) { return kSite + AcGeVector3d(x, y, z); }

// The 40 x 25 ellipse at the site, its major axis turned by 30 degrees.
std::unique_ptr<AcDbEllipse> ellipse(double a0 = 0, double a1 = 2 * M_PI) {
  AcGeVector3d major(40 * std::cos(M_PI / 6), 40 * std::sin(M_PI / 6), 0);
  return std::make_unique<AcDbEllipse>(kSite, AcGeVector3d::kZAxis, major, 25.0 / 40, a0, a1);
}
}  // namespace

TEST(Ellipse, ParametersAnglesLengthAndArea) {
  auto e = ellipse();
  EXPECT_TRUE(e->isClosed());
  EXPECT_NEAR(e->minorRadius(), 25, 1e-12);
  EXPECT_TRUE(e->minorAxis().isEqualTo(AcGeVector3d(-25 * std::sin(M_PI / 6), 25 * std::cos(M_PI / 6), 0)));
  double s = 0, end = 0, d = 0, area = 0;
  e->getStartParam(s);
  e->getEndParam(end);
  EXPECT_EQ(s, 0);
  EXPECT_NEAR(end, 2 * M_PI, 1e-15);
  ASSERT_EQ(e->getDistAtParam(end, d), Acad::eOk);
  EXPECT_NEAR(d, kPerimeter, 1e-7);
  ASSERT_EQ(e->getDistAtParam(M_PI, d), Acad::eOk);
  double d0 = 0;
  e->getDistAtParam(M_PI / 4, d0);
  EXPECT_NEAR(d - d0, kArc, 1e-7);
  e->getArea(area);
  EXPECT_NEAR(area, M_PI * 40 * 25, 1e-9);

  // Angles are geometric, parameters are not: at the angle 45 degrees from the major
  // axis the point seen from the centre makes 45 degrees.
  auto arc = ellipse(M_PI / 4, M_PI);
  EXPECT_FALSE(arc->isClosed());
  EXPECT_NEAR(arc->startAngle(), M_PI / 4, 1e-14);
  EXPECT_NEAR(arc->startParam(), std::atan(40.0 / 25.0), 1e-14);
  AcGePoint3d p;
  arc->getStartPoint(p);
  EXPECT_NEAR((p - kSite).angleTo(arc->majorAxis()), M_PI / 4, 1e-9);
  // A half ellipse cut along the major axis holds half the area.
  auto half = ellipse(0, M_PI);
  half->getArea(area);
  EXPECT_NEAR(area, M_PI * 40 * 25 / 2, 1e-9);

  // Point at a distance and back.
  double t = 0;
  ASSERT_EQ(e->getParamAtDist(kPerimeter / 2, t), Acad::eOk);
  EXPECT_NEAR(t, M_PI, 1e-8);
  ASSERT_EQ(e->getPointAtDist(kPerimeter / 4, p), Acad::eOk);
  ASSERT_EQ(e->getParamAtPoint(p, t), Acad::eOk);
  EXPECT_NEAR(t, M_PI / 2, 1e-7);  // symmetry: a quarter of the way round is the minor vertex
  expectNear(p, kSite + e->minorAxis(), 1e-6);
  EXPECT_EQ(e->getParamAtPoint(kSite, t), Acad::eNotOnCurve);
  EXPECT_EQ(arc->getParamAtPoint(kSite - e->minorAxis(), t), Acad::eNotOnCurve);  // on the ellipse, off the arc
  EXPECT_EQ(e->getPointAtParam(7.0, p), Acad::eInvalidInput);
  EXPECT_EQ(e->getParamAtDist(kPerimeter + 1, t), Acad::eInvalidInput);
}

TEST(Ellipse, ClosestPointsExtentsAndSplitting) {
  auto e = ellipse();
  AcGePoint3d c;
  // Outside the major vertex, and above the plane: the vertex.
  ASSERT_EQ(e->getClosestPointTo(kSite + e->majorAxis() * 1.5 + AcGeVector3d(0, 0, 7), c), Acad::eOk);
  expectNear(c, kSite + e->majorAxis(), 1e-7);
  // An arc that stops short of the point gives its nearer end unless extended.
  auto arc = ellipse(M_PI / 2, M_PI);
  AcGePoint3d start;
  arc->getStartPoint(start);
  arc->getClosestPointTo(kSite + e->majorAxis() * 1.5, c);
  expectNear(c, start, 1e-7);
  arc->getClosestPointTo(kSite + e->majorAxis() * 1.5, c, true);
  expectNear(c, kSite + e->majorAxis(), 1e-7);

  // Extents of the turned ellipse: half-widths sqrt(a^2 cos^2 + b^2 sin^2).
  AcDbExtents ext;
  ASSERT_EQ(e->getGeomExtents(ext), Acad::eOk);
  double hx = std::sqrt(1600 * 0.75 + 625 * 0.25), hy = std::sqrt(1600 * 0.25 + 625 * 0.75);
  expectNear(ext.minPoint(), at(-hx, -hy), 1e-7);
  expectNear(ext.maxPoint(), at(hx, hy), 1e-7);

  // Cut at two points: the pieces run on round the ellipse and add up to it.
  AcGeDoubleArray params;
  params.append(2.0), params.append(0.5);
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(e->getSplitCurves(params, pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 2);
  double sum = 0;
  for (void* v : pieces) {
    auto* piece = AcDbEllipse::cast(static_cast<AcDbObject*>(v));
    ASSERT_NE(piece, nullptr);
    double end = 0, d = 0;
    piece->getEndParam(end);
    piece->getDistAtParam(end, d);
    sum += d;
  }
  AcGePoint3d s0, e0, s1, e1;
  static_cast<AcDbCurve*>(pieces[0])->getStartPoint(s0);
  static_cast<AcDbCurve*>(pieces[0])->getEndPoint(e0);
  static_cast<AcDbCurve*>(pieces[1])->getStartPoint(s1);
  static_cast<AcDbCurve*>(pieces[1])->getEndPoint(e1);
  expectNear(e0, s1);
  expectNear(e1, s0);
  for (void* v : pieces) delete static_cast<AcDbObject*>(v);
  EXPECT_NEAR(sum, kPerimeter, 1e-6);
}

TEST(Ellipse, TransformsKeepEveryPoint) {
  auto e = ellipse(0.4, 4.0);
  AcGeMatrix3d stretch;  // twice as wide, then turned out of the plane and mirrored
  stretch(0, 0) = 2.0;
  const AcGeMatrix3d moves[] = {
      AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal(), kSite) * AcGeMatrix3d::translation({10, -4, 2}),
      AcGeMatrix3d::mirroring(AcGePlane(kSite, AcGeVector3d(1, 1, 0).normal())),
      AcGeMatrix3d::translation(kSite.asVector()) * stretch * AcGeMatrix3d::translation(-kSite.asVector()),
      AcGeMatrix3d::scaling(0.5, kSite)};
  for (const AcGeMatrix3d& m : moves) {
    std::unique_ptr<AcDbEllipse> moved(AcDbEllipse::cast(e->clone()));
    ASSERT_EQ(moved->transformBy(m), Acad::eOk);
    EXPECT_LE(moved->radiusRatio(), 1.0);
    AcGePoint3d a, b;
    e->getStartPoint(a), moved->getStartPoint(b);
    expectNear(b, m * a, 1e-7);
    e->getEndPoint(a), moved->getEndPoint(b);
    expectNear(b, m * a, 1e-7);
    double s0 = 0, s1 = 0;
    e->getStartParam(s0), e->getEndParam(s1);
    for (int i = 0; i <= 16; ++i) {
      AcGePoint3d p, q;
      ASSERT_EQ(e->getPointAtParam(s0 + (s1 - s0) * i / 16, p), Acad::eOk);
      moved->getClosestPointTo(m * p, q);
      expectNear(q, m * p, 1e-6);
    }
  }
  // A map that flattens it to a line is refused and leaves it as it was.
  AcGeMatrix3d flat;
  flat(1, 1) = 0;
  flat(0, 0) = 0;
  std::unique_ptr<AcDbEllipse> moved(AcDbEllipse::cast(e->clone()));
  EXPECT_NE(moved->transformBy(flat), Acad::eOk);
  EXPECT_TRUE(moved->center().isEqualTo(kSite));
}

TEST(Ellipse, IntersectionsWithLinesAndCirclesAtTheirHeights) {
  // Axis-aligned: the line y = 15 meets x^2/1600 + y^2/625 = 1 at x = +-32.
  AcDbEllipse e(kSite, AcGeVector3d::kZAxis, AcGeVector3d(40, 0, 0), 25.0 / 40);
  AcDbLine line(at(-50, 15), at(50, 15));
  AcGePoint3dArray pts;
  ASSERT_EQ(e.intersectWith(&line, AcDb::kOnBothOperands, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 2);
  for (const AcGePoint3d& p : pts) EXPECT_NEAR(std::fabs(p.x - kSite.x), 32, 1e-6);
  // The same line at another height passes over it.
  AcDbLine high(at(-50, 15, 3), at(50, 15, 3));
  pts.setLogicalLength(0);
  line.intersectWith(&e, AcDb::kOnBothOperands, pts);
  EXPECT_EQ(pts.length(), 2);
  pts.setLogicalLength(0);
  e.intersectWith(&high, AcDb::kOnBothOperands, pts);
  EXPECT_EQ(pts.length(), 0);
  // The circle of radius 30: x^2 (1/625 - 1/1600) = 900/625 - 1 gives four points.
  AcDbCircle circle(kSite, AcGeVector3d::kZAxis, 30);
  pts.setLogicalLength(0);
  e.intersectWith(&circle, AcDb::kOnBothOperands, pts);
  ASSERT_EQ(pts.length(), 4);
  double x = std::sqrt((900.0 / 625 - 1) / (1.0 / 625 - 1.0 / 1600));
  for (const AcGePoint3d& p : pts) {
    EXPECT_NEAR(std::fabs(p.x - kSite.x), x, 1e-6);
    EXPECT_NEAR((p - kSite).length(), 30, 1e-6);
  }
  // The lower half of the ellipse never reaches the line y = 15.
  AcDbEllipse lower(kSite, AcGeVector3d::kZAxis, AcGeVector3d(40, 0, 0), 25.0 / 40, M_PI, 2 * M_PI);
  pts.setLogicalLength(0);
  lower.intersectWith(&line, AcDb::kOnBothOperands, pts);
  EXPECT_EQ(pts.length(), 0);
}

TEST(Spline, FitDataMakesTheCurveThroughItsPoints) {
  AcDbSpline s;
  EXPECT_TRUE(s.isNull());
  AcGePoint3dArray fit;
  for (AcGeVector3d v : {AcGeVector3d(0, 0, 0), AcGeVector3d(12, 7, 1), AcGeVector3d(25, 0, 2),
                         AcGeVector3d(37, -5, 2), AcGeVector3d(50, 2, 0)})
    fit.append(kSite + v);
  ASSERT_EQ(s.setFitData(fit, 3, 0.0, AcGeVector3d(1, 1, 0), AcGeVector3d(1, 0, 0)), Acad::eOk);
  EXPECT_FALSE(s.isNull());
  EXPECT_TRUE(s.hasFitData());
  EXPECT_EQ(s.numControlPoints(), 7);
  for (const AcGePoint3d& p : fit) {
    double t = 0;
    EXPECT_EQ(s.getParamAtPoint(p, t), Acad::eOk) << p.x - kSite.x;
  }
  AcGeVector3d d;
  double t0 = 0;
  s.getStartParam(t0);
  ASSERT_EQ(s.getFirstDeriv(t0, d), Acad::eOk);
  EXPECT_NEAR(d.normal().dotProduct(AcGeVector3d(1, 1, 0).normal()), 1, 1e-6);
  AcGePoint3dArray back;
  int degree = 0;
  double tol = -1;
  bool tangents = false;
  AcGeVector3d st, et;
  ASSERT_EQ(s.getFitData(back, degree, tol, tangents, st, et), Acad::eOk);
  EXPECT_EQ(back.length(), 5);
  EXPECT_EQ(degree, 3);
  EXPECT_TRUE(tangents);
  EXPECT_TRUE(et.isEqualTo(AcGeVector3d(1, 0, 0)));
  ASSERT_EQ(s.purgeFitData(), Acad::eOk);
  EXPECT_FALSE(s.hasFitData());
  EXPECT_EQ(s.getFitData(back, degree, tol, tangents, st, et), Acad::eNotApplicable);
  EXPECT_EQ(s.setFitData(AcGePoint3dArray(), 3, 0, st, et), Acad::eInvalidInput);
}

TEST(Spline, MeetsALineWhereTheClosedFormSays) {
  // The quadratic Bezier (0,0) (1,2) (2,0) scaled by 10: y = x (20 - x) / 10.
  AcGePoint3dArray ctrl;
  ctrl.append(at(0, 0)), ctrl.append(at(10, 20)), ctrl.append(at(20, 0));
  AcDbSpline s(2, false, false, false, ctrl, AcGeDoubleArray(), AcGeDoubleArray());
  AcDbLine line(at(-5, 7.5), at(25, 7.5));
  AcGePoint3dArray pts;
  ASSERT_EQ(s.intersectWith(&line, AcDb::kOnBothOperands, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 2);
  double xs[2] = {pts[0].x - kSite.x, pts[1].x - kSite.x};
  if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
  EXPECT_NEAR(xs[0], 5, 1e-6);  // x (20 - x) = 75
  EXPECT_NEAR(xs[1], 15, 1e-6);
  // The apex touches y = 10 once.
  AcDbLine top(at(-5, 10), at(25, 10));
  pts.setLogicalLength(0);
  top.intersectWith(&s, AcDb::kOnBothOperands, pts);
  ASSERT_EQ(pts.length(), 1);
  expectNear(pts[0], at(10, 10), 1e-4);
}

TEST(Curve, OffsetsGoToTheRightOfTheDirectionOfTravel) {
  AcDbLine line(at(0, 0), at(10, 0));
  AcDbVoidPtrArray out;
  ASSERT_EQ(line.getOffsetCurves(2.0, out), Acad::eOk);
  ASSERT_EQ(out.length(), 1);
  std::unique_ptr<AcDbLine> off(AcDbLine::cast(static_cast<AcDbObject*>(out[0])));
  expectNear(off->startPoint(), at(0, -2));
  expectNear(off->endPoint(), at(10, -2));
  out.setLogicalLength(0);
  AcDbCircle circle(kSite, AcGeVector3d::kZAxis, 5);
  ASSERT_EQ(circle.getOffsetCurves(-1.5, out), Acad::eOk);
  std::unique_ptr<AcDbCircle> in(AcDbCircle::cast(static_cast<AcDbObject*>(out[0])));
  EXPECT_NEAR(in->radius(), 3.5, 1e-12);
  out.setLogicalLength(0);
  EXPECT_EQ(circle.getOffsetCurves(-5, out), Acad::eInvalidInput);
  EXPECT_EQ(ellipse()->getOffsetCurves(1, out), Acad::eNotApplicable);
  EXPECT_EQ(out.length(), 0);
}

TEST(Curve, ProjectionsOntoThePlanPlane) {
  // A 3-D polyline rising from z = 0 to z = 50 and a line at z = 20 cross in plan only.
  AcGePoint3dArray v;
  v.append(at(0, 0, -kSite.z)), v.append(at(20, 20, 50 - kSite.z));
  AcDb3dPolyline rising(AcDb::k3dSimplePoly, v);
  AcDbLine flat(at(0, 20, 20 - kSite.z), at(20, 0, 20 - kSite.z));
  AcGePoint3dArray pts;
  rising.intersectWith(&flat, AcDb::kOnBothOperands, pts);
  EXPECT_EQ(pts.length(), 0);
  AcDbCurve *pa = nullptr, *pb = nullptr;
  ASSERT_EQ(rising.getProjectedCurve(AcGePlane::kXYPlane, AcGeVector3d::kZAxis, pa), Acad::eOk);
  ASSERT_EQ(flat.getProjectedCurve(AcGePlane::kXYPlane, AcGeVector3d::kZAxis, pb), Acad::eOk);
  std::unique_ptr<AcDbCurve> ka(pa), kb(pb);
  EXPECT_TRUE(AcDb3dPolyline::cast(pa));
  ASSERT_EQ(pa->intersectWith(pb, AcDb::kOnBothOperands, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 1);
  expectNear(pts[0], AcGePoint3d(kSite.x + 10, kSite.y + 10, 0));

  // A circle in a plane tilted by 60 degrees looks like an ellipse of ratio 1/2 from
  // above; seen square on it stays a circle.
  AcGeVector3d n(0, std::sin(M_PI / 3), std::cos(M_PI / 3));
  AcDbCircle tilted(kSite, n, 10);
  AcDbCurve* proj = nullptr;
  ASSERT_EQ(tilted.getOrthoProjectedCurve(AcGePlane::kXYPlane, proj), Acad::eOk);
  std::unique_ptr<AcDbCurve> kp(proj);
  auto* el = AcDbEllipse::cast(proj);
  ASSERT_NE(el, nullptr);
  EXPECT_NEAR(el->radiusRatio(), 0.5, 1e-12);
  EXPECT_NEAR(el->majorRadius(), 10, 1e-9);
  expectNear(el->center(), AcGePoint3d(kSite.x, kSite.y, 0));
  AcDbCircle level(kSite, AcGeVector3d::kZAxis, 10);
  ASSERT_EQ(level.getOrthoProjectedCurve(AcGePlane(at(0, 0, -100), AcGeVector3d::kZAxis), proj), Acad::eOk);
  std::unique_ptr<AcDbCurve> kl(proj);
  ASSERT_TRUE(AcDbCircle::cast(proj));
  expectNear(AcDbCircle::cast(proj)->center(), at(0, 0, -100));
  // Along a direction within the plane there is no projection.
  EXPECT_EQ(level.getProjectedCurve(AcGePlane::kXYPlane, AcGeVector3d::kXAxis, proj), Acad::eInvalidInput);
}

TEST(Polyline, PlaneSegmentsForThePlaneIntersections) {
  AcDbPolyline p;
  p.addVertexAt(0, AcGePoint2d(kSite.x, kSite.y));
  p.addVertexAt(1, AcGePoint2d(kSite.x + 10, kSite.y), -1.0);  // clockwise half circle
  p.addVertexAt(2, AcGePoint2d(kSite.x + 20, kSite.y));
  AcGeLineSeg2d seg;
  AcGeCircArc2d arc;
  ASSERT_EQ(p.getLineSegAt(0, seg), Acad::eOk);
  EXPECT_EQ(p.getArcSegAt(0, arc), Acad::eInvalidIndex);
  ASSERT_EQ(p.getArcSegAt(1, arc), Acad::eOk);
  EXPECT_TRUE(arc.isClockWise());
  EXPECT_NEAR(arc.radius(), 5, 1e-9);
  EXPECT_LE(arc.startPoint().distanceTo(AcGePoint2d(kSite.x + 10, kSite.y)), kTol);
  EXPECT_LE(arc.endPoint().distanceTo(AcGePoint2d(kSite.x + 20, kSite.y)), kTol);
  // The clockwise arc from left to right bulges upwards: the vertical line x = 15 meets
  // it at y = +5 only.
  int n = 0;
  AcGePoint2d p1, p2;
  ASSERT_TRUE(arc.intersectWith(AcGeLineSeg2d(AcGePoint2d(kSite.x + 15, kSite.y - 10),
                                              AcGePoint2d(kSite.x + 15, kSite.y + 10)),
                                n, p1, p2));
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(p1.y - kSite.y, 5, 1e-6);
  AcGePoint3d mid;
  p.getPointAtParam(1.5, mid);
  EXPECT_NEAR(mid.y - kSite.y, 5, 1e-6);  // the entity agrees
}

TEST(Spline, LengthsOfAnExactEllipseAndDistancesAlongIt) {
  // The 40 x 25 ellipse as a rational spline: its length is the ellipse's perimeter.
  AcGeNurbCurve3d exact(AcGeEllipArc3d(kSite, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 40, 25));
  int degree;
  bool rational, periodic;
  AcGeKnotVector kv;
  AcGePoint3dArray ctrl;
  AcGeDoubleArray weights;
  exact.getDefinitionData(degree, rational, periodic, kv, ctrl, weights);
  AcDbSpline s(degree, rational, true, periodic, ctrl, kv.asArray(), weights);
  double end = 0, len = 0, t = 0;
  s.getEndParam(end);
  ASSERT_EQ(s.getDistAtParam(end, len), Acad::eOk);
  EXPECT_NEAR(len, kPerimeter, 1e-7);
  // Halfway round is the opposite major vertex; a quarter is the minor vertex.
  AcGePoint3d p;
  ASSERT_EQ(s.getPointAtDist(kPerimeter / 2, p), Acad::eOk);
  expectNear(p, at(-40, 0), 1e-6);
  ASSERT_EQ(s.getPointAtDist(kPerimeter / 4, p), Acad::eOk);
  expectNear(p, at(0, 25), 1e-6);
  ASSERT_EQ(s.getParamAtDist(kPerimeter / 8, t), Acad::eOk);
  double back = 0;
  s.getDistAtParam(t, back);
  EXPECT_NEAR(back, kPerimeter / 8, 1e-8);
  EXPECT_EQ(s.getParamAtDist(kPerimeter * 1.01, t), Acad::eInvalidInput);
  // After a change the lengths follow the new curve.
  ASSERT_EQ(s.transformBy(AcGeMatrix3d::scaling(2, kSite)), Acad::eOk);
  s.getDistAtParam(end, len);
  EXPECT_NEAR(len, 2 * kPerimeter, 2e-7);
}

TEST(Ellipse, CirclesAndArcsStretchedUnevenlyBecomeEllipses) {
  AcGeMatrix3d stretch;  // twice as wide about the site, as a block inserted at x scale 2
  stretch(0, 0) = 2.0;
  stretch = AcGeMatrix3d::translation(kSite.asVector()) * stretch * AcGeMatrix3d::translation(-kSite.asVector());
  AcDbCircle circle(at(10, 0), AcGeVector3d::kZAxis, 5);
  AcDbEntity* copy = nullptr;
  ASSERT_EQ(circle.getTransformedCopy(stretch, copy), Acad::eOk);
  std::unique_ptr<AcDbEntity> keep(copy);
  auto* e = AcDbEllipse::cast(copy);
  ASSERT_NE(e, nullptr);
  expectNear(e->center(), at(20, 0));
  EXPECT_NEAR(e->majorRadius(), 10, 1e-9);
  EXPECT_NEAR(e->minorRadius(), 5, 1e-9);
  EXPECT_TRUE(e->isClosed());
  AcDbArc arc(at(0, 0), AcGeVector3d::kZAxis, 5, 0.3, 2.0);
  ASSERT_EQ(arc.getTransformedCopy(stretch, copy), Acad::eOk);
  std::unique_ptr<AcDbEntity> keep2(copy);
  auto* ea = AcDbEllipse::cast(copy);
  ASSERT_NE(ea, nullptr);
  AcGePoint3d a, b;
  arc.getStartPoint(a), ea->getStartPoint(b);
  expectNear(b, stretch * a, 1e-8);
  arc.getEndPoint(a), ea->getEndPoint(b);
  expectNear(b, stretch * a, 1e-8);
  // A uniform scale keeps the circle a circle.
  ASSERT_EQ(circle.getTransformedCopy(AcGeMatrix3d::scaling(3, kSite), copy), Acad::eOk);
  std::unique_ptr<AcDbEntity> keep3(copy);
  ASSERT_TRUE(AcDbCircle::cast(copy));
  EXPECT_NEAR(AcDbCircle::cast(copy)->radius(), 15, 1e-12);
}

}  // namespace curvetest
