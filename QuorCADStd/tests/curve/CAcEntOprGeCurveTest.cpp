#include <gtest/gtest.h>

#include <memory>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcGeCompositeCurve3d.h"

namespace {

using cadstdtest::ExpectNear;
using cadstdtest::kPi;

std::unique_ptr<AcDbPolyline> Pline(std::initializer_list<AcGePoint2d> pts, bool closed = false,
                                    std::initializer_list<double> bulges = {}) {
  auto p = std::make_unique<AcDbPolyline>();
  unsigned int i = 0;
  auto b = bulges.begin();
  for (const AcGePoint2d& pt : pts) p->addVertexAt(i++, pt, b != bulges.end() ? *b++ : 0.0);
  p->setClosed(closed);
  return p;
}

AcGePoint3d Start(const AcGeCurve3d& c) {
  AcGePoint3d p;
  EXPECT_TRUE(c.hasStartPoint(p));
  return p;
}
AcGePoint3d End(const AcGeCurve3d& c) {
  AcGePoint3d p;
  EXPECT_TRUE(c.hasEndPoint(p));
  return p;
}

// The geometry curve runs where the drawn one does: same ends, same point halfway, for
// every kind, with the plane turned over and at survey coordinates.
TEST(CAcEntOprGeCurve, CurvesKeepTheirEndsAndShape) {
  for (const AcGePoint3d base : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 87.5)}) {
    std::vector<std::unique_ptr<AcDbCurve>> curves;
    curves.emplace_back(new AcDbLine(base + AcGeVector3d(1, 2, 3), base + AcGeVector3d(7, -4, 1)));
    curves.emplace_back(new AcDbArc(base, 5, 0.3, 2.1));
    curves.emplace_back(new AcDbArc(base, -AcGeVector3d::kZAxis, 5, 0.3, 2.1));
    curves.emplace_back(new AcDbArc(base, AcGeVector3d(1, 1, 1).normal(), 3, 5.5, 1.0));
    curves.emplace_back(new AcDbEllipse(base, AcGeVector3d::kZAxis, AcGeVector3d(6, 2, 0), 0.4, kPi / 4, 2.5));
    curves.emplace_back(new AcDbCircle(base, AcGeVector3d::kZAxis, 2.5));
    for (auto& c : curves) {
      std::unique_ptr<AcGeCurve3d> ge(CAcEntOpr::ConvertDbCurveToGeCurve(c.get()));
      ASSERT_TRUE(ge) << c->isA()->name();
      AcGePoint3d s, e, m;
      double s0 = 0, e0 = 0;
      c->getStartPoint(s);
      c->getEndPoint(e);
      c->getStartParam(s0);
      c->getEndParam(e0);
      c->getPointAtParam(0.5 * (s0 + e0), m);
      ExpectNear(Start(*ge), s, c->isA()->name());
      ExpectNear(End(*ge), e, c->isA()->name());
      AcGeInterval range;
      ge->getInterval(range);
      ExpectNear(ge->evalPoint(0.5 * (range.lowerBound() + range.upperBound())), m, c->isA()->name());
    }
  }
}

TEST(CAcEntOprGeCurve, PolylinesBecomeOnePiecePerSegment) {
  for (const double off : {0.0, 5e5}) {
    const double x = off, y = off * 8;
    auto closed = Pline({{x, y}, {x + 4, y}, {x + 4, y + 3}}, true);
    std::unique_ptr<AcGeCurve3d> ge(CAcEntOpr::ConvertDbCurveToGeCurve(closed.get()));
    ASSERT_TRUE(ge && ge->isKindOf(AcGe::kCompositeCrv3d));
    auto* comp = static_cast<AcGeCompositeCurve3d*>(ge.get());
    ASSERT_EQ(comp->numCurves(), 3);
    AcGeVoidPointerArray list;
    comp->getCurveList(list);
    auto* last = static_cast<AcGeCurve3d*>(list[2]);
    ExpectNear(Start(*last), AcGePoint3d(x + 4, y + 3, 0), "closing piece start");
    ExpectNear(End(*last), AcGePoint3d(x, y, 0), "closing piece end");

    // One segment: the piece itself; an arc segment stays an arc.
    auto arc = Pline({{x, y}, {x + 2, y}}, false, {1.0});
    std::unique_ptr<AcGeCurve3d> one(CAcEntOpr::ConvertPolylineToGeCurve3d(arc.get()));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->type(), AcGe::kCircArc3d);
    AcGePoint3d mid;
    arc->getPointAtParam(0.5, mid);
    AcGeInterval r;
    one->getInterval(r);
    ExpectNear(one->evalPoint(0.5 * (r.lowerBound() + r.upperBound())), mid, "arc middle");
  }
}

TEST(CAcEntOprGeCurve, NothingToConvertGivesNull) {
  auto none = Pline({});
  auto single = Pline({{1, 1}});
  auto coincident = Pline({{0, 0}, {1, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(CAcEntOpr::ConvertPolylineToGeCurve3d(none.get()), nullptr);
  EXPECT_EQ(CAcEntOpr::ConvertPolylineToGeCurve3d(single.get()), nullptr);
  EXPECT_EQ(CAcEntOpr::ConvertPolylineToGeCurve3d(coincident.get()), nullptr);
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(0, 0, 0));
  pts.append(AcGePoint3d(1, 1, 0));
  pts.append(AcGePoint3d(2, 0, 0));
  AcDb2dPolyline old(AcDb::k2dSimplePoly, pts);
  AcDb3dPolyline old3(AcDb::k3dSimplePoly, pts);
  EXPECT_EQ(CAcEntOpr::ConvertDbCurveToGeCurve(&old), nullptr);
  EXPECT_EQ(CAcEntOpr::ConvertDbCurveToGeCurve(&old3), nullptr);
  EXPECT_EQ(CAcEntOpr::SplineDb2Ge(nullptr), nullptr);
  AcDbSpline empty;
  EXPECT_EQ(CAcEntOpr::SplineDb2Ge(&empty), nullptr);

  cadstdtest::WorkingDrawing d;
  const AcDbObjectId line = cadstdtest::Append(d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0)));
  std::unique_ptr<AcGeCurve3d> byId(CAcEntOpr::ConvertDbCurveToGeCurve(line));
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->type(), AcGe::kLineSeg3d);
  CAcEntOpr::ClearEntity(line);
  EXPECT_EQ(CAcEntOpr::ConvertDbCurveToGeCurve(line), nullptr) << "erased";
  EXPECT_EQ(CAcEntOpr::ConvertDbCurveToGeCurve(AcDbObjectId::kNull), nullptr);
}

TEST(CAcEntOprGeCurve, SplinesKeepTheirCurveAndFitPoints) {
  AcGePoint3dArray fit;
  for (int i = 0; i < 5; ++i) fit.append(AcGePoint3d(512000 + i * 3.0, 4012000 + (i % 2) * 2.0, 0));
  AcDbSpline spline;
  ASSERT_EQ(spline.setFitData(fit, 3, 0.0, AcGeVector3d::kIdentity, AcGeVector3d::kIdentity), Acad::eOk);
  std::unique_ptr<AcGeNurbCurve3d> ge(CAcEntOpr::SplineDb2Ge(&spline));
  ASSERT_TRUE(ge);
  AcGePoint3d s, e;
  spline.getStartPoint(s);
  spline.getEndPoint(e);
  ExpectNear(Start(*ge), s, "spline start");
  ExpectNear(End(*ge), e, "spline end");
  EXPECT_EQ(ge->numFitPoints(), 5);
}

}  // namespace
