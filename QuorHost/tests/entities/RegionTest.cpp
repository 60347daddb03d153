// Regions: loops and holes, booleans in their plane, area properties, explode.
#include "BodyFixture.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"

namespace bodytest {

namespace {
// Area of the regular n-gon a region makes of a circle.
double ngonArea(double r, int n) { return 0.5 * n * r * r * std::sin(2 * M_PI / n); }
}  // namespace

TEST(Region, SubtractingAnInnerRegionLeavesAHoleWithItsOwnLoop) {
  auto plot = regionOf(rectangle(0, 0, 30, 20));
  auto pond = regionOf(rectangle(10, 5, 20, 10));
  ASSERT_TRUE(plot && pond);
  ASSERT_EQ(plot->booleanOper(AcDb::kBoolSubtract, pond.get()), Acad::eOk);
  EXPECT_TRUE(pond->isNull());
  EXPECT_NEAR(area(*plot), 550, 1e-6);
  ASSERT_EQ(plot->loops().size(), 2u);
  double perimeter = 0;
  plot->getPerimeter(perimeter);
  EXPECT_NEAR(perimeter, 100 + 30, 1e-6);
  AcGeVector3d n;
  ASSERT_EQ(plot->getNormal(n), Acad::eOk);
  // The outer loop runs counter-clockwise about the normal, the hole the other way.
  auto signedArea = [&](const std::vector<AcGePoint3d>& loop) {
    AcGeVector3d s;
    for (size_t i = 0; i < loop.size(); ++i) s += (loop[i] - loop[0]).crossProduct(loop[(i + 1) % loop.size()] - loop[0]);
    return 0.5 * s.dotProduct(n);
  };
  EXPECT_NEAR(signedArea(plot->loops()[0]), 600, 1e-6);
  EXPECT_NEAR(signedArea(plot->loops()[1]), -50, 1e-6);

  // Exploded: the eight straight edges, whatever vertices the cut left on them.
  AcDbVoidPtrArray parts;
  ASSERT_EQ(plot->explode(parts), Acad::eOk);
  double length = 0;
  for (void* p : parts) {
    auto* line = AcDbLine::cast(static_cast<AcRxObject*>(p));
    ASSERT_NE(line, nullptr);
    length += line->startPoint().distanceTo(line->endPoint());
    delete line;
  }
  EXPECT_EQ(parts.length(), 8);
  EXPECT_NEAR(length, 130, 1e-6);

  // A hole extrudes into a shaft through the solid.
  AcDb3dSolid slab;
  ASSERT_EQ(slab.extrude(plot.get(), 2), Acad::eOk);
  EXPECT_TRUE(closedMesh(slab));
  EXPECT_NEAR(volume(slab), 1100, 1e-6);
}

TEST(Region, BooleansInThePlaneGiveTheClosedFormAreas) {
  struct Case {
    AcDb::BoolOperType op;
    double x0, y0, x1, y1;  // the tool, against the 10 x 10 square at the site
    double area;
  };
  for (const Case& c : {Case{AcDb::kBoolUnite, 5, 5, 15, 15, 175}, Case{AcDb::kBoolIntersect, 5, 5, 15, 15, 25},
                        Case{AcDb::kBoolSubtract, 5, 5, 15, 15, 75}, Case{AcDb::kBoolSubtract, 20, 0, 30, 10, 100},
                        Case{AcDb::kBoolUnite, 10, 0, 20, 10, 200}}) {
    auto a = regionOf(rectangle(0, 0, 10, 10));
    auto b = regionOf(rectangle(c.x0, c.y0, c.x1, c.y1));
    ASSERT_EQ(a->booleanOper(c.op, b.get()), Acad::eOk) << c.op << " " << c.x0;
    EXPECT_NEAR(area(*a), c.area, 1e-6) << c.op << " " << c.x0;
    EXPECT_TRUE(b->isNull());
  }
  // A tool facing the other way (mirrored in its own plane) cuts the same.
  auto a = regionOf(rectangle(0, 0, 10, 10));
  auto b = regionOf(rectangle(5, 5, 15, 15));
  b->transformBy(AcGeMatrix3d::mirroring(AcGePlane(kSite, AcGeVector3d::kZAxis)));
  AcGeVector3d nb;
  b->getNormal(nb);
  EXPECT_NEAR(nb.z, -1, 1e-12);
  ASSERT_EQ(a->booleanOper(AcDb::kBoolSubtract, b.get()), Acad::eOk);
  EXPECT_NEAR(area(*a), 75, 1e-6);

  // Regions in other planes do not combine; both stay as they were.
  auto flat = regionOf(rectangle(0, 0, 10, 10));
  auto raised = regionOf(rectangle(0, 0, 10, 10, kSite.z + 1));
  EXPECT_EQ(flat->booleanOper(AcDb::kBoolUnite, raised.get()), Acad::eNotApplicable);
  EXPECT_NEAR(area(*flat), 100, 1e-9);
  EXPECT_NEAR(area(*raised), 100, 1e-9);
}

// Text outlines are cut into letters this way: a region that changes the area of one
// found before is its hole, one that does not is a letter of its own.
TEST(Region, AContourInsideAnotherCutsAHoleAndAContourBesideItDoesNot) {
  auto ring = regionOf(new AcDbCircle(kSite, AcGeVector3d::kZAxis, 5));
  auto counter = regionOf(new AcDbCircle(kSite, AcGeVector3d::kZAxis, 3));
  auto beside = regionOf(new AcDbCircle(kSite + AcGeVector3d(20, 0, 0), AcGeVector3d::kZAxis, 3));
  double before = area(*ring);
  EXPECT_NEAR(before, ngonArea(5, 128), 1e-6);
  std::unique_ptr<AcDbRegion> copy(AcDbRegion::cast(beside->clone()));
  ASSERT_EQ(ring->booleanOper(AcDb::kBoolSubtract, copy.get()), Acad::eOk);
  EXPECT_NEAR(area(*ring), before, 1e-5);
  copy.reset(AcDbRegion::cast(counter->clone()));
  ASSERT_EQ(ring->booleanOper(AcDb::kBoolSubtract, copy.get()), Acad::eOk);
  EXPECT_NEAR(area(*ring), ngonArea(5, 128) - ngonArea(3, 128), 1e-6);
  EXPECT_EQ(ring->loops().size(), 2u);
}

TEST(Region, AreaPropertiesAboutTheGivenAxes) {
  // A 30 x 20 rectangle with its corner at the site: centroid (15, 10), second moments
  // about the axes through the corner b h^3 / 3 and h b^3 / 3.
  auto r = regionOf(rectangle(0, 0, 30, 20));
  double perimeter = 0, a = 0, mom[2], prod = 0, prin[2], gyr[2];
  AcGePoint2d centroid, lo, hi;
  AcGeVector2d axes[2];
  ASSERT_EQ(r->getAreaProp(kSite, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, perimeter, a, centroid, mom, prod, prin,
                           axes, gyr, lo, hi),
            Acad::eOk);
  EXPECT_NEAR(perimeter, 100, 1e-9);
  EXPECT_NEAR(a, 600, 1e-6);
  EXPECT_NEAR(centroid.x, 15, 1e-9);
  EXPECT_NEAR(centroid.y, 10, 1e-9);
  EXPECT_NEAR(mom[0], 30.0 * 8000 / 3, 1e-4);
  EXPECT_NEAR(mom[1], 20.0 * 27000 / 3, 1e-4);
  EXPECT_NEAR(prod, 600 * 15 * 10, 1e-4);
  EXPECT_NEAR(prin[0], 30.0 * 8000 / 12, 1e-4);  // about the centroid, the short way
  EXPECT_NEAR(prin[1], 20.0 * 27000 / 12, 1e-4);
  EXPECT_NEAR(std::fabs(axes[0].x), 1, 1e-9);
  EXPECT_NEAR(hi.x - lo.x, 30, 1e-9);
  // Axes out of the region's plane are refused.
  EXPECT_EQ(r->getAreaProp(kSite, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, perimeter, a, centroid, mom, prod, prin,
                           axes, gyr, lo, hi),
            Acad::eInvalidInput);
}

namespace {
// A closed curve that offers only its parameters, as a curve class of another
// library may: an ellipse with semi-axes 6 and 3.
class ParamEllipse : public AcDbCurve {
 public:
  bool isClosed() const override { return true; }
  Acad::ErrorStatus getStartParam(double& p) const override { return p = 0, Acad::eOk; }
  Acad::ErrorStatus getEndParam(double& p) const override { return p = 2 * M_PI, Acad::eOk; }
  Acad::ErrorStatus getPointAtParam(double t, AcGePoint3d& p) const override {
    p = kSite + AcGeVector3d(6 * std::cos(t), 3 * std::sin(t), 0);
    return Acad::eOk;
  }
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override { return getPointAtParam(0, p); }
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override { return getPointAtParam(2 * M_PI, p); }
};
}  // namespace

TEST(Region, FromACurveKnownOnlyByItsParameters) {
  auto r = regionOf(new ParamEllipse);
  ASSERT_NE(r, nullptr);
  // The inscribed 128-gon of the ellipse has the circle's n-gon area scaled by 6 * 3.
  EXPECT_NEAR(area(*r), ngonArea(1, 128) * 18, 1e-6);
  AcDb3dSolid post;
  ASSERT_EQ(post.extrude(r.get(), 4), Acad::eOk);
  EXPECT_NEAR(volume(post), ngonArea(1, 128) * 72, 1e-6);
}

}  // namespace bodytest
