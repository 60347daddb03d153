// Faces, 2-D solids, paragraph text, splines and dimensions.
#include <gtest/gtest.h>
#include <cmath>
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbText.h"

namespace {
// Checks entities built at one distant survey point against values worked out by hand: geometry,
// shown text and error codes. A test constructs its entity, queries it, and where it applies
// transforms or explodes it and queries again, so a result that loses its place or precision far
// from the origin shows up. Expected points are written as offsets from the shared site constant.
// The tests share no mutable state, and the objects that explode and clone hand out are deleted by
// the test that asked for them.
const AcGePoint3d kShapeSite(3912345.0, 4012345.0, 210.0);  // zone-prefixed easting
// The factor 5.6e6 is roughly the site's distance from the origin in plan, so the tolerance comes
// to 0.0056 units. Neighbouring doubles near 4e6 are about 4.7e-10 apart, which leaves the 1e-9
// checks on single coordinates only about two steps of room.
const double kShapeTol = 1e-9 * 5.6e6;
}  // namespace

TEST(Face, CornersEdgesAndExplodedVisibleEdges) {
  // With three corners given, the flags apply to edges 0, 1 and 2, so edge 1 is the hidden one.
  AcDbFace tri(kShapeSite, kShapeSite + AcGeVector3d(10, 0, 1), kShapeSite + AcGeVector3d(0, 10, 2), true, false, true);
  EXPECT_TRUE(tri.isTriangle());
  bool visible = true;
  tri.isEdgeVisibleAt(1, visible);
  EXPECT_FALSE(visible);
  AcDbVoidPtrArray lines;
  ASSERT_EQ(tri.explode(lines), Acad::eOk);
  EXPECT_EQ(lines.length(), 2);  // the hidden edge is left out
  // The array holds untyped pointers, and deleting a void* is undefined, so each is cast back to
  // its type first.
  for (void* l : lines) delete static_cast<AcDbLine*>(l);
  AcGePoint3d p;
  // Corner indexes run from 0 to 3, which makes 4 the first one refused.
  EXPECT_EQ(tri.getVertexAt(4, p), Acad::eInvalidIndex);
  ASSERT_EQ(tri.transformBy(AcGeMatrix3d::translation({1, 1, 1})), Acad::eOk);
  tri.getVertexAt(2, p);
  EXPECT_LE(p.distanceTo(kShapeSite + AcGeVector3d(1, 11, 3)), kShapeTol);
}

TEST(Solid, TiltedCornersKeepTheirPlaceThroughTransforms) {
  // A unit vector square to both edge directions: (0, 3, 2.25) gives 3 * -0.6 + 2.25 * 0.8 = 0, so
  // the four corners really lie in the plane set below.
  AcGeVector3d n = AcGeVector3d(0, -0.6, 0.8);
  AcDbSolid s(kShapeSite, kShapeSite + AcGeVector3d(4, 0, 0), kShapeSite + AcGeVector3d(0, 3, 2.25),
              kShapeSite + AcGeVector3d(4, 3, 2.25));
  s.setNormal(n);
  s.setThickness(0.5);
  AcDbExtents e;
  ASSERT_EQ(s.getGeomExtents(e), Acad::eOk);
  // Thickness runs along the normal, not along z: 0.5 * 0.8 adds 0.4 to the highest corner's 2.25.
  EXPECT_NEAR(e.maxPoint().z, kShapeSite.z + 2.25 + 0.4, 1e-9);
  AcGeMatrix3d m = AcGeMatrix3d::rotation(M_PI / 3, AcGeVector3d::kZAxis, kShapeSite);
  ASSERT_EQ(s.transformBy(m), Acad::eOk);
  AcGePoint3d p;
  s.getPointAt(3, p);
  EXPECT_LE(p.distanceTo(m * (kShapeSite + AcGeVector3d(4, 3, 2.25))), kShapeTol);
  AcGeVector3d rotated = n;
  rotated.transformBy(m);
  EXPECT_LE((s.normal() - rotated).length(), 1e-12);
}

TEST(MText, PlainTextLayoutAndExplode) {
  AcDbMText t;
  t.setLocation(kShapeSite);
  t.setTextHeight(2.0);
  // Covers a braced font change, a paragraph break, a colour code, a hard space and a stacked
  // fraction. The formatting codes vanish from the plain text, \P becomes a newline and 1^2 reads
  // as 1/2.
  t.setContents("{\\fArial|b1;Flurstück} 12\\P\\C1;Gemarkung\\~Nord\\PA\\S1^2;");
  EXPECT_EQ(t.text(), "Flurstück 12\nGemarkung Nord\nA1/2");
  t.setAttachment(AcDbMText::kMiddleCenter);
  AcDbExtents e;
  ASSERT_EQ(t.getGeomExtents(e), Acad::eOk);
  // The box is centred on the location.
  AcGePoint3d mid = e.minPoint() + (e.maxPoint() - e.minPoint()) * 0.5;
  EXPECT_LE(mid.distanceTo(kShapeSite), kShapeTol);
  EXPECT_NEAR(e.maxPoint().y - e.minPoint().y, t.actualHeight(), 1e-9);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(t.explode(parts), Acad::eOk);
  // One text entity per laid-out line, in reading order; the next checks rely on that order.
  ASSERT_EQ(parts.length(), 3);
  auto* second = static_cast<AcDbText*>(parts[1]);
  EXPECT_STREQ(second->textStringConst(), "Gemarkung Nord");
  EXPECT_LT(second->position().y, static_cast<AcDbText*>(parts[0])->position().y);
  for (void* p : parts) delete static_cast<AcDbText*>(p);
  EXPECT_EQ(t.setAttachment(static_cast<AcDbMText::AttachmentPoint>(10)), Acad::eInvalidInput);
}

TEST(Spline, RationalQuadraticIsAnExactQuarterCircle) {
  // The weights (1, sqrt(2)/2, 1) make the quadratic an arc of radius 50.
  AcGePoint3dArray ctrl;
  ctrl.append(kShapeSite + AcGeVector3d(50, 0, 0));
  ctrl.append(kShapeSite + AcGeVector3d(50, 50, 0));
  ctrl.append(kShapeSite + AcGeVector3d(0, 50, 0));
  AcGeDoubleArray knots, weights;
  // A clamped quadratic needs 3 + 2 + 1 = 6 knots; the tripled ends make the curve start and end
  // on the outer control points.
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
  for (double w : {1.0, std::sqrt(0.5), 1.0}) weights.append(w);
  AcDbSpline s(2, true, false, false, ctrl, knots, weights);
  for (int i = 0; i <= 10; ++i) {
    AcGePoint3d p;
    ASSERT_EQ(s.getPointAtParam(i / 10.0, p), Acad::eOk);
    EXPECT_NEAR(p.distanceTo(kShapeSite), 50, 1e-7);  // exact to the coordinates' own rounding
  }
  double end = 0, len = 0;
  s.getEndParam(end);
  s.getDistAtParam(end, len);
  // A quarter of the circumference: 2 * pi * 50 / 4 = 25 * pi.
  EXPECT_NEAR(len, 25 * M_PI, 1e-6);
  AcGePoint3d onCurve = kShapeSite + AcGeVector3d(50 * std::cos(0.3), 50 * std::sin(0.3), 0), closest;
  // The query point sits 3 outside the arc on the same ray, at radius 53, so its nearest point
  // must be onCurve.
  ASSERT_EQ(s.getClosestPointTo(onCurve + AcGeVector3d(3 * std::cos(0.3), 3 * std::sin(0.3), 0), closest), Acad::eOk);
  EXPECT_LE(closest.distanceTo(onCurve), 1e-6);
  double t = 0;
  EXPECT_EQ(s.getParamAtPoint(onCurve, t), Acad::eOk);
  // The centre is 50 away from every point of the arc.
  EXPECT_EQ(s.getParamAtPoint(kShapeSite, t), Acad::eNotOnCurve);
  // The knots span 0 to 1, and a parameter beyond them is refused rather than clamped.
  EXPECT_EQ(s.getPointAtParam(1.5, closest), Acad::eInvalidInput);
  // Bad data is refused whole.
  AcGeDoubleArray shortKnots;
  shortKnots.append(0);
  EXPECT_EQ(s.setNurbsData(2, true, false, false, ctrl, shortKnots, weights), Acad::eInvalidInput);
  EXPECT_EQ(s.numControlPoints(), 3);
}

TEST(Dimension, MeasurementsAndShownTextOfEachKind) {
  AcGePoint3d a = kShapeSite, b = kShapeSite + AcGeVector3d(30, 40, 0);
  // The points are (30, 40) apart: the aligned dimension measures 50, the one at rotation 0 takes
  // the x part, 30, and the one at pi/2 the y part, 40.
  AcDbAlignedDimension aligned(a, b, kShapeSite + AcGeVector3d(-8, 6, 0));
  AcDbRotatedDimension horizontal(0, a, b, kShapeSite + AcGeVector3d(0, -5, 0));
  // The <> in the override is replaced by the formatted measurement.
  AcDbRotatedDimension vertical(M_PI / 2, a, b, kShapeSite + AcGeVector3d(-5, 0, 0), "H = <> m");
  AcDbRadialDimension radius(kShapeSite, kShapeSite + AcGeVector3d(0, 12.5, 0), 3);
  AcDbDiametricDimension diameter(kShapeSite + AcGeVector3d(-7, 0, 0), kShapeSite + AcGeVector3d(7, 0, 0), 2);
  AcDb3PointAngularDimension angle3(kShapeSite, kShapeSite + AcGeVector3d(10, 0, 0), kShapeSite + AcGeVector3d(0, 10, 0),
                                    kShapeSite + AcGeVector3d(5, 5, 0));
  // The second line has slope 1, so the lines cross at 45 degrees. The last point, (8, 3), lies
  // between them and picks the 45 degree sector, not the 135 degree one.
  AcDb2LineAngularDimension angle2(kShapeSite, kShapeSite + AcGeVector3d(10, 0, 0), kShapeSite + AcGeVector3d(0, 1, 0),
                                   kShapeSite + AcGeVector3d(10, 11, 0), kShapeSite + AcGeVector3d(8, 3, 0));
  struct Case {
    const AcDbDimension* dim;
    // Angles are measured in radians, though their text shows degrees.
    double value;
    const char* text;
  } cases[] = {{&aligned, 50, "50.00"},         {&horizontal, 30, "30.00"},     {&vertical, 40, "H = 40.00 m"},
               {&radius, 12.5, "R12.50"},       {&diameter, 14, "%%c14.00"},    {&angle3, M_PI / 2, "90%%d"},
               {&angle2, M_PI / 4, "45%%d"}};
  for (const Case& c : cases) {
    double v = 0;
    ASSERT_EQ(c.dim->measurement(v), Acad::eOk) << c.text;
    EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    EXPECT_EQ(c.dim->formattedText(), c.text);
  }
  // The rotated dimension's line runs along its rotation through the dimension line point.
  AcDbVoidPtrArray parts;
  ASSERT_EQ(horizontal.explode(parts), Acad::eOk);
  auto* dimLine = static_cast<AcDbLine*>(parts[0]);
  EXPECT_NEAR(dimLine->startPoint().y, kShapeSite.y - 5, 1e-9);
  EXPECT_NEAR(dimLine->endPoint().distanceTo(dimLine->startPoint()), 30, 1e-9);
  // The parts are of mixed types, so they are deleted through the common entity base.
  for (int i = 0; i < parts.length(); ++i) delete static_cast<AcDbEntity*>(parts[i]);
  // Moved and turned, the measurement stays.
  auto* moved = AcDbRotatedDimension::cast(vertical.clone());
  // The dimension's own rotation has to turn with its points. If only the points turned, the
  // measurement would become 30 * sin(0.4) + 40 * cos(0.4), about 48.5.
  ASSERT_EQ(moved->transformBy(AcGeMatrix3d::rotation(0.4, AcGeVector3d::kZAxis, kShapeSite)), Acad::eOk);
  double v = 0;
  moved->measurement(v);
  EXPECT_NEAR(v, 40, 1e-6);
  delete moved;
}

TEST(Hatch, LoopsFromEntitiesAndTheAreaBetweenThem) {
  AcDbDatabase db;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* plot = new AcDbPolyline;
  plot->addVertexAt(0, AcGePoint2d(kShapeSite.x, kShapeSite.y));
  plot->addVertexAt(1, AcGePoint2d(kShapeSite.x + 40, kShapeSite.y));
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. It spans the
  // 40 wide top with radius 20 and reaches y + 50.
  plot->addVertexAt(2, AcGePoint2d(kShapeSite.x + 40, kShapeSite.y + 30), 1.0);  // half circle back to the left
  plot->addVertexAt(3, AcGePoint2d(kShapeSite.x, kShapeSite.y + 30));
  plot->setClosed(true);
  plot->setElevation(kShapeSite.z);
  AcDbObjectId outerId, wellId;
  ms->appendAcDbEntity(outerId, plot);
  // The database owns the polyline once it is appended, so it is closed, not deleted. It must be
  // closed before the hatch reads it by id.
  plot->close();
  auto* well = new AcDbCircle(AcGePoint3d(kShapeSite.x + 20, kShapeSite.y + 15, kShapeSite.z), AcGeVector3d::kZAxis, 4);
  ms->appendAcDbEntity(wellId, well);
  well->close();
  ms->close();

  AcDbHatch h;
  h.setElevation(kShapeSite.z);
  h.setAssociative(true);
  AcDbObjectIdArray outer, inner;
  outer.append(outerId);
  inner.append(wellId);
  ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, outer), Acad::eOk);
  ASSERT_EQ(h.appendLoop(AcDbHatch::kDefault, inner), Acad::eOk);
  ASSERT_EQ(h.setPattern(AcDbHatch::kPreDefined, "SOLID"), Acad::eOk);
  EXPECT_EQ(h.evaluateHatch(), Acad::eOk);
  EXPECT_TRUE(h.isSolidFill());
  double area = 0;
  ASSERT_EQ(h.getArea(area), Acad::eOk);
  // Rectangle 1200, plus half disc 628.32, less the well's 50.27: about 1778.05.
  EXPECT_NEAR(area, 40 * 30 + M_PI * 20 * 20 / 2 - M_PI * 16, 1e-6);
  AcDbObjectIdArray ids;
  // Loops are numbered in the order they were appended, so 1 is the well.
  h.getAssocObjIdsAt(1, ids);
  ASSERT_EQ(ids.length(), 1);
  EXPECT_EQ(ids[0], wellId);
  AcDbExtents e;
  ASSERT_EQ(h.getGeomExtents(e), Acad::eOk);
  EXPECT_NEAR(e.maxPoint().y, kShapeSite.y + 30 + 20, 1e-6);
  // Turned a quarter, the area stays and the box turns with it.
  ASSERT_EQ(h.transformBy(AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis, kShapeSite)), Acad::eOk);
  h.getArea(area);
  EXPECT_NEAR(area, 40 * 30 + M_PI * 200 - M_PI * 16, 1e-6);
  h.getGeomExtents(e);
  // A quarter turn maps (x, y) to (-y, x), so the former top at y + 50 becomes the left edge at x
  // - 50.
  EXPECT_NEAR(e.minPoint().x, kShapeSite.x - 50, 1e-6);
  AcDbObjectIdArray bad;
  // A loop without any boundary entity is refused.
  EXPECT_EQ(h.appendLoop(AcDbHatch::kDefault, bad), Acad::eInvalidInput);
}
