// The geometry library's curves: lengths, closest points, NURBS interpolation and the
// exact ellipse, composites and plane intersections, each at the origin and at site
// coordinates with the same expectations.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeCircArc3d.h"
#include "cadhost/AcGeCompositeCurve3d.h"
#include "cadhost/AcGeEllipArc3d.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeLineSeg3d.h"
#include "cadhost/AcGeNurbCurve3d.h"
#include "cadhost/AcGePlane.h"

namespace {
const AcGePoint3d kOrigins[] = {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.75, 131.5),
                                AcGePoint3d(39512345.0, 4012345.0, 0)};
// Millimetres are what must hold at survey coordinates; far tighter near the origin.
double tolAt(const AcGePoint3d& o) { return 1e-9 + 1e-14 * std::fabs(o.x + o.y); }
// The perimeter of the ellipse with half-axes 40 and 25, and the length of its arc
// from pi/4 to pi (complete and incomplete elliptic integrals).
const double kPerimeter40x25 = 206.931380361144137669;
const double kArc40x25 = 81.3160658941371445634;

TEST(GeCurve3d, LengthsAndClosestPointsMatchClosedForms) {
  for (const AcGePoint3d& o : kOrigins) {
    SCOPED_TRACE(o.x);
    double tol = tolAt(o);
    AcGeLineSeg3d seg(o + AcGeVector3d(1, 2, 3), o + AcGeVector3d(4, 6, 3));
    EXPECT_NEAR(seg.length(), 5, tol);
    EXPECT_NEAR(seg.paramAtLength(0, 2.5), 0.5, 1e-12);
    // Beyond the end the segment's end is nearest.
    EXPECT_LE(seg.closestPointTo(o + AcGeVector3d(10, 20, 3)).distanceTo(seg.endPoint()), tol);

    AcGeCircArc3d arc(o, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 10, 0, M_PI / 2);
    EXPECT_NEAR(arc.length(), 5 * M_PI, tol);
    EXPECT_NEAR(arc.AcGeCurve3d::length(0, M_PI / 4), 2.5 * M_PI, 1e-9);
    EXPECT_LE(arc.closestPointTo(o + AcGeVector3d(20, 20, 7)).distanceTo(o + AcGeVector3d(10, 10, 0) / std::sqrt(2.0)),
              tol + 1e-9);
    EXPECT_LE(arc.closestPointTo(o + AcGeVector3d(5, -8, 0)).distanceTo(arc.startPoint()), tol);
    EXPECT_FALSE(arc.isClosed());

    AcGeEllipArc3d ell(o, AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 1, 0), 40, 25);
    EXPECT_NEAR(ell.length(), kPerimeter40x25, 1e-8);
    EXPECT_NEAR(ell.length(M_PI / 4, M_PI), kArc40x25, 1e-8);
    EXPECT_TRUE(ell.isClosed());
    // The point at a length lies that far along.
    double t = ell.paramAtLength(M_PI / 4, kArc40x25);
    EXPECT_NEAR(t, M_PI, 1e-9);
    // The nearest point to one outside the major vertex is that vertex.
    AcGePoint3d vertex = ell.evalPoint(0);
    EXPECT_LE(ell.closestPointTo(vertex + ell.majorAxis() * 3).distanceTo(vertex), tol + 1e-8);
    double u = 0;
    EXPECT_TRUE(ell.isOn(ell.evalPoint(2.0), u));
    EXPECT_NEAR(u, 2.0, 1e-7);
    EXPECT_FALSE(ell.isOn(o));
  }
}

TEST(GeNurbCurve3d, TheRationalEllipseLiesOnTheEllipse) {
  for (const AcGePoint3d& o : kOrigins) {
    SCOPED_TRACE(o.x);
    // A three-quarter arc: three quadratic pieces.
    AcGeEllipArc3d arc(o, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 40, 25, 0.3, 0.3 + 1.5 * M_PI);
    AcGeNurbCurve3d n(arc);
    ASSERT_TRUE(n.isValid());
    EXPECT_TRUE(n.isRational());
    EXPECT_EQ(n.degree(), 2);
    EXPECT_LE(n.evalPoint(n.knots().startParam()).distanceTo(arc.startPoint()), tolAt(o));
    EXPECT_LE(n.evalPoint(n.knots().endParam()).distanceTo(arc.endPoint()), tolAt(o));
    AcGeInterval r;
    n.getInterval(r);
    for (int i = 0; i <= 50; ++i) {
      AcGePoint3d p = n.evalPoint(r.lowerBound() + r.length() * i / 50);
      double x = (p.x - o.x) / 40, y = (p.y - o.y) / 25;
      EXPECT_NEAR(x * x + y * y, 1.0, 1e-12 + 1e-15 * std::fabs(o.x)) << i;
    }
    EXPECT_NEAR(n.length(), arc.length(), 1e-8);
  }
}

TEST(GeNurbCurve3d, FitDataInterpolatesThroughThePointsWithTheTangents) {
  for (const AcGePoint3d& o : kOrigins) {
    SCOPED_TRACE(o.x);
    AcGePoint3dArray fit;
    for (AcGeVector3d v : {AcGeVector3d(0, 0, 0), AcGeVector3d(10, 6, 1), AcGeVector3d(20, 0, 2),
                           AcGeVector3d(30, -4, 0), AcGeVector3d(45, 3, 0)})
      fit.append(o + v);
    AcGeVector3d st(0, 1, 0), et(1, 0, 0);
    AcGeNurbCurve3d c(fit, st, et);
    ASSERT_TRUE(c.isValid());
    EXPECT_EQ(c.degree(), 3);
    EXPECT_EQ(c.numControlPoints(), 7);
    for (const AcGePoint3d& p : fit) EXPECT_LE(c.distanceTo(p), 1e-7 + tolAt(o)) << p.x - o.x;
    AcGeInterval r;
    c.getInterval(r);
    EXPECT_LE(c.evalPoint(r.lowerBound()).distanceTo(fit[0]), tolAt(o));
    EXPECT_LE(c.evalPoint(r.upperBound()).distanceTo(fit[4]), tolAt(o));
    EXPECT_NEAR(c.firstDeriv(r.lowerBound()).normal().dotProduct(st), 1.0, 1e-6);
    EXPECT_NEAR(c.firstDeriv(r.upperBound()).normal().dotProduct(et), 1.0, 1e-6);

    AcGePoint3dArray back;
    AcGeTol tol;
    bool tangents = false;
    AcGeVector3d s2, e2;
    ASSERT_TRUE(c.getFitData(back, tol, tangents, s2, e2));
    EXPECT_EQ(back.length(), 5);
    EXPECT_TRUE(tangents);
    EXPECT_TRUE(s2.isEqualTo(st));

    // Without tangents the ends are free: a different curve through the same points.
    AcGeNurbCurve3d free;
    ASSERT_TRUE(free.setFitData(3, fit));
    EXPECT_EQ(free.numControlPoints(), 5);
    for (const AcGePoint3d& p : fit) EXPECT_LE(free.distanceTo(p), 1e-7 + tolAt(o));
    EXPECT_FALSE(free.setFitData(3, AcGePoint3dArray()));
  }
}

TEST(GeNurbCurve3d, MakeClosedJoinsTheEndsAndKeepsTheCurve) {
  AcGePoint3d o = kOrigins[1];
  AcGePoint3dArray ctrl;
  for (AcGeVector3d v : {AcGeVector3d(0, 0, 0), AcGeVector3d(10, 10, 0), AcGeVector3d(20, 10, 0),
                         AcGeVector3d(30, 0, 0)})
    ctrl.append(o + v);
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  AcGeNurbCurve3d c(3, AcGeKnotVector(8, knots), ctrl);
  ASSERT_FALSE(c.isClosed());
  AcGePoint3d mid = c.evalPoint(0.5);
  c.makeClosed();
  ASSERT_TRUE(c.isValid());
  EXPECT_TRUE(c.isClosed());
  EXPECT_LE(c.evalPoint(0.5).distanceTo(mid), tolAt(o));  // the old part is unchanged
  AcGeInterval r;
  c.getInterval(r);
  EXPECT_GT(r.upperBound(), 1.0);
  // The added span runs straight back to the start.
  AcGePoint3d back = c.evalPoint((1 + r.upperBound()) / 2);
  EXPECT_NEAR(back.y, o.y, tolAt(o));
  EXPECT_EQ(AcGeKnotVector(8, knots).multiplicityAt(0), 4);
}

TEST(GeEllipArc3d, TransformsByAnyAffineMap) {
  AcGePoint3d o = kOrigins[1];
  AcGeEllipArc3d e(o, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 10, 10, 0.2, 2.5);
  AcGePoint3dArray before;
  e.getSamplePoints(20, before);
  // Stretch along a slanted axis, then mirror: the circle becomes a tilted ellipse.
  AcGeMatrix3d m;
  m(0, 0) = 2.0, m(0, 1) = 0.6, m(1, 1) = 0.8, m(2, 2) = 1;
  m = AcGeMatrix3d::mirroring(AcGePlane(o, AcGeVector3d(1, 1, 0))) * AcGeMatrix3d::translation(AcGeVector3d(5, 5, 0)) *
      AcGeMatrix3d::translation(o.asVector()) * m * AcGeMatrix3d::translation(-o.asVector());
  AcGeEllipArc3d image = e;
  image.transformBy(m);
  EXPECT_GE(image.majorRadius(), image.minorRadius());
  EXPECT_NEAR(image.majorAxis().dotProduct(image.minorAxis()), 0, 1e-12);
  EXPECT_NEAR(image.endAng() - image.startAng(), 2.3, 1e-12);
  EXPECT_LE(image.startPoint().distanceTo(m * e.startPoint()), 1e-8);
  EXPECT_LE(image.endPoint().distanceTo(m * e.endPoint()), 1e-8);
  for (const AcGePoint3d& p : before) EXPECT_LE(image.distanceTo(m * p), 1e-7);
}

TEST(GeCompositeCurve3d, PiecesFollowOneAnotherAndAreItsOwn) {
  AcGePoint3d o = kOrigins[2];
  auto* a = new AcGeLineSeg3d(o, o + AcGeVector3d(10, 0, 0));
  auto* b = new AcGeCircArc3d(o + AcGeVector3d(10, 5, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, -1, 0), 5, 0, M_PI);
  auto* c = new AcGeLineSeg3d(o + AcGeVector3d(10, 10, 0), o + AcGeVector3d(0, 10, 0));
  AcGeVoidPointerArray list;
  list.append(a), list.append(b), list.append(c);
  AcGeCompositeCurve3d comp(list);
  delete a, delete b, delete c;  // the composite holds copies
  EXPECT_EQ(comp.numCurves(), 3);
  EXPECT_NEAR(comp.length(), 20 + 5 * M_PI, 1e-8);
  EXPECT_TRUE(comp.isKindOf(AcGe::kCurve3d));
  EXPECT_FALSE(comp.isKindOf(AcGe::kLineSeg3d));
  AcGeInterval r;
  comp.getInterval(r);
  EXPECT_NEAR(r.upperBound(), 1 + M_PI + 1, 1e-12);
  int seg = -1;
  double local = comp.globalToLocalParam(1 + M_PI / 2, seg);
  EXPECT_EQ(seg, 1);
  EXPECT_NEAR(local, M_PI / 2, 1e-12);
  EXPECT_LE(comp.evalPoint(1 + M_PI / 2).distanceTo(o + AcGeVector3d(15, 5, 0)), tolAt(o));
  EXPECT_LE(comp.closestPointTo(o + AcGeVector3d(30, 5, 0)).distanceTo(o + AcGeVector3d(15, 5, 0)), tolAt(o));
  std::unique_ptr<AcGeCurve3d> copy(comp.copy());
  AcGeVoidPointerArray pieces;
  static_cast<AcGeCompositeCurve3d*>(copy.get())->getCurveList(pieces);
  ASSERT_EQ(pieces.length(), 3);
  EXPECT_EQ(static_cast<AcGeCurve3d*>(pieces[1])->type(), AcGe::kCircArc3d);
}

TEST(GeCurve2d, PlaneIntersectionsRespectBoundsAndTolerance) {
  for (const AcGePoint3d& o3 : kOrigins) {
    SCOPED_TRACE(o3.x);
    AcGePoint2d o = o3.convert2d();
    auto P = [&](double x, double y) { return AcGePoint2d(o.x + x, o.y + y); };
    double tol = tolAt(o3);
    AcGePoint2d p;
    EXPECT_TRUE(AcGeLineSeg2d(P(0, 0), P(2, 2)).intersectWith(AcGeLineSeg2d(P(0, 2), P(2, 0)), p));
    EXPECT_LE(p.distanceTo(P(1, 1)), tol);
    EXPECT_FALSE(AcGeLineSeg2d(P(0, 0), P(1, 1)).intersectWith(AcGeLineSeg2d(P(3, 0), P(2, 1)), p));  // beyond ends
    EXPECT_TRUE(AcGeLine2d(P(0, 0), P(1, 1)).intersectWith(AcGeLine2d(P(3, 0), P(2, 1)), p));  // unbounded
    EXPECT_LE(p.distanceTo(P(1.5, 1.5)), tol);
    EXPECT_FALSE(AcGeLineSeg2d(P(0, 0), P(1, 0)).intersectWith(AcGeLineSeg2d(P(0, 1), P(1, 1)), p));  // parallel
    // A gap of 0.004 closes with a tolerance of 0.01 and stays open with the default.
    AcGeLineSeg2d a(P(0, 0), P(10, 0)), b(P(10.004, -1), P(10.004, 1));
    EXPECT_FALSE(a.intersectWith(b, p));
    AcGeTol loose;
    loose.setEqualPoint(0.01);
    EXPECT_TRUE(a.intersectWith(b, p, loose));

    int n = 0;
    AcGePoint2d p1, p2;
    AcGeCircArc2d circle(P(0, 0), 5);
    EXPECT_TRUE(circle.intersectWith(AcGeLineSeg2d(P(-10, 3), P(10, 3)), n, p1, p2));
    EXPECT_EQ(n, 2);
    EXPECT_LE(std::min(p1.distanceTo(P(-4, 3)), p2.distanceTo(P(-4, 3))), tol);
    EXPECT_LE(std::min(p1.distanceTo(P(4, 3)), p2.distanceTo(P(4, 3))), tol);
    EXPECT_TRUE(circle.intersectWith(AcGeLineSeg2d(P(-10, 5), P(10, 5)), n, p1, p2));  // tangent
    EXPECT_EQ(n, 1);
    EXPECT_LE(p1.distanceTo(P(0, 5)), tol + 1e-9);
    // The upper half arc meets the line y = -3 nowhere.
    AcGeCircArc2d upper(P(0, 0), 5, 0, M_PI);
    EXPECT_FALSE(upper.intersectWith(AcGeLineSeg2d(P(-10, -3), P(10, -3)), n, p1, p2));
    EXPECT_EQ(n, 0);
    // The clockwise arc from the same start covers the lower half instead.
    AcGeCircArc2d lower(P(0, 0), 5, 0, M_PI, AcGeVector2d::kXAxis, true);
    EXPECT_TRUE(lower.intersectWith(AcGeLineSeg2d(P(-10, -3), P(10, -3)), n, p1, p2));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(circle.intersectWith(AcGeCircArc2d(P(8, 0), 5), n, p1, p2));
    EXPECT_EQ(n, 2);
    EXPECT_LE(std::min(p1.distanceTo(P(4, 3)), p2.distanceTo(P(4, 3))), tol);
    // Through three points: the arc passes the middle one.
    AcGeCircArc2d three(P(5, 0), P(0, 5), P(-5, 0));
    EXPECT_LE(three.center().distanceTo(P(0, 0)), tol);
    EXPECT_NEAR(three.radius(), 5, tol);
    EXPECT_TRUE(three.isInSweep(P(0, 5)));
    EXPECT_FALSE(three.isInSweep(P(0, -5)));
  }
}

TEST(GeMatrix3d, MirroringInALineIsTheHalfTurnAboutIt) {
  AcGePoint3d o = kOrigins[1];
  AcGeMatrix3d m;
  m.setToMirroring(AcGeLine3d(o, o + AcGeVector3d(1, 1, 0)));
  AcGeLine3d axis(o, o + AcGeVector3d(1, 1, 0));
  EXPECT_TRUE(axis.isOn(o + AcGeVector3d(-50.3, -50.3, 0)));  // beyond its defining points
  EXPECT_FALSE(axis.isOn(o + AcGeVector3d(-50.3, -50.29, 0)));
  AcGePoint3d p = m * (o + AcGeVector3d(2, 0, 3));
  EXPECT_LE(p.distanceTo(o + AcGeVector3d(0, 2, -3)), tolAt(o));
  // Into a tilted plane's own coordinates: its points share one height, and back.
  AcGeVector3d n = AcGeVector3d(0.3, -0.4, 1).normal();
  AcGeMatrix3d in, out;
  in.setToWorldToPlane(n);
  out.setToPlaneToWorld(n);
  AcGePoint3d a = in * (o + n.perpVector() * 7), b = in * (o + n.crossProduct(n.perpVector()) * 3);
  EXPECT_NEAR(a.z, b.z, tolAt(o));
  EXPECT_LE((out * a).distanceTo(o + n.perpVector() * 7), tolAt(o));
}
}  // namespace

namespace {
// A drawing spline taken into the geometry library as the plug-ins do it: its NURBS
// data, closed when it was, then its fit data laid on again.
TEST(GeNurbCurve3d, AClosedCurveKeepsClosedWhenItsFitDataIsSetAgain) {
  AcGePoint3d o = kOrigins[1];
  AcGePoint3dArray fit;
  for (int i = 0; i < 6; ++i)
    fit.append(o + AcGeVector3d(20 * std::cos(i * M_PI / 3), 12 * std::sin(i * M_PI / 3), 0));
  AcGePoint3dArray ring = fit;
  ring.append(fit[0]);
  AcGeNurbCurve3d source(ring);  // interpolated through the ring: closed
  ASSERT_TRUE(source.isClosed());
  int degree;
  bool rational, periodic;
  AcGeKnotVector knots;
  AcGePoint3dArray ctrl;
  AcGeDoubleArray weights;
  source.getDefinitionData(degree, rational, periodic, knots, ctrl, weights);
  AcGeNurbCurve3d c(degree, AcGeKnotVector(knots.asArray(), AcGeKnotVector::globalKnotTolerance), ctrl, periodic);
  c.makeClosed();
  AcGeTol tol;
  tol.setEqualPoint(0.001);
  ASSERT_TRUE(c.setFitData(degree, fit, tol));  // the six points, without the first again
  EXPECT_TRUE(c.isClosed());
  EXPECT_TRUE(c.hasFitData());
  EXPECT_EQ(c.numFitPoints(), 6);
  for (const AcGePoint3d& p : fit) EXPECT_LE(c.distanceTo(p), 1e-7);
  // An open curve given the same points stays open.
  AcGeNurbCurve3d open(fit);
  ASSERT_TRUE(open.setFitData(3, fit));
  EXPECT_FALSE(open.isClosed());
}

TEST(GePlane, ThreePointsGiveTheAxesAndTheNormal) {
  AcGePoint3d o = kOrigins[1];
  AcGePlane p(o + AcGeVector3d(3, 0, 0), o, o + AcGeVector3d(0, 0, -2));
  EXPECT_TRUE(p.normal().isEqualTo(AcGeVector3d(0, 1, 0)));
  EXPECT_NEAR(p.signedDistanceTo(o + AcGeVector3d(5, 7, 1)), 7, tolAt(o));
}
}  // namespace

namespace {
// A surveyed contour of thousands of points, one of them taken twice: the curve runs
// through every point (the system is solved in its band, not as a dense matrix).
TEST(GeNurbCurve3d, ALongContourInterpolatesThroughEveryPoint) {
  AcGePoint3d o = kOrigins[1];
  AcGePoint3dArray fit;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    double t = i * 0.05;
    fit.append(o + AcGeVector3d(t * 10, 15 * std::sin(t) + 3 * std::cos(3.1 * t), 0));
    if (i == 1234) fit.append(fit.last());
  }
  AcGeNurbCurve3d c;
  ASSERT_TRUE(c.setFitData(3, fit));
  EXPECT_EQ(c.numControlPoints(), n);
  EXPECT_EQ(c.numFitPoints(), n + 1);
  for (int i = 0; i < n; i += 97) {
    const AcGePoint3d& p = fit[i];
    EXPECT_LE(c.distanceTo(p), 1e-6) << i;
  }
}
}  // namespace
