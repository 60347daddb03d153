/*
 * Checks how CAcEntOpr reads points from the line kinds and writes widths to them. ExpectPoints
 * compares a point list with the wanted one; Old builds a 2-D polyline whose vertex kinds are
 * chosen one by one, for the tests where the kind decides the outcome. Entities to be reached by
 * id go into a working drawing first and are closed again after each open; others stay loose on
 * the stack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"

namespace {

using cadstdtest::Append;
using cadstdtest::ExpectNear;
using cadstdtest::WorkingDrawing;

void ExpectPoints(const AcGePoint3dArray& got, std::vector<AcGePoint3d> want, const char* what) {
  // A wrong count ends the helper here, before want is indexed past its end.
  ASSERT_EQ(got.length(), static_cast<int>(want.size())) << what;
  for (int i = 0; i < got.length(); ++i) ExpectNear(got[i], want[static_cast<std::size_t>(i)], what);
}

// A 2-D polyline of the given type whose vertices carry the given kinds.
AcDb2dPolyline* Old(AcDb::Poly2dType type, const std::vector<std::pair<AcGePoint3d, AcDb::Vertex2dType>>& vs,
                    bool closed = false) {
  auto* p = new AcDb2dPolyline;
  p->setPolyType(type);
  for (const auto& v : vs) {
    auto* vertex = new AcDb2dVertex(v.first);
    // The kind is set by hand on each vertex, so control, fit and plain vertices can stand in
    // whatever order a test picks.
    vertex->cadhostSetType(v.second);
    p->appendVertex(vertex);
  }
  p->setClosed(closed);
  return p;
}

TEST(CAcEntOprVertices, EachLineKindGivesItsVertices) {
  for (const double off : {0.0, 5e5}) {
    const double x = off, y = 8 * off;
    WorkingDrawing d;
    const AcDbObjectId ms = d.db()->modelSpaceId();
    auto* light = new AcDbPolyline;
    light->addVertexAt(0, AcGePoint2d(x, y));
    light->addVertexAt(1, AcGePoint2d(x + 1, y));
    light->addVertexAt(2, AcGePoint2d(x + 1, y + 1));
    light->setClosed(true);
    const AcDbObjectId pl = Append(ms, light);
    // The closed flag shows as the start point given once more: three vertices, four points.
    ExpectPoints(CAcEntOpr::GetXLinePointArray(pl), {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y, 0}},
                 "closed light polyline");

    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(x, y, 1));
    pts.append(AcGePoint3d(x + 2, y, 2));
    pts.append(AcGePoint3d(x + 2, y + 2, 3));
    const AcDbObjectId p3 = Append(ms, new AcDb3dPolyline(AcDb::k3dSimplePoly, pts));
    AcGePoint3dArray got;
    EXPECT_EQ(CAcEntOpr::GetXLinePointArray(p3, got), 0) << "the id form opens light polylines only";
    EXPECT_EQ(got.length(), 0);
    AcDb3dPolyline* open3 = nullptr;
    ASSERT_EQ(acdbOpenObject(open3, p3, AcDb::kForRead), Acad::eOk);
    // A stale point, put in on purpose: if the call only appended, the result would hold four
    // points instead of three.
    got.append(AcGePoint3d(9, 9, 9));
    EXPECT_EQ(CAcEntOpr::GetXLinePointArray(open3, got), 1);
    open3->close();
    ExpectPoints(got, {pts[0], pts[1], pts[2]}, "3-D polyline, list emptied first");

    AcDbLine line(AcGePoint3d(x, y, 0), AcGePoint3d(x + 3, y, 0));
    ExpectPoints(CAcEntOpr::GetXLinePointArray(&line), {{x, y, 0}, {x + 3, y, 0}}, "line");
    AcDbCircle circle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 1);
    // The list still holds the three polyline points here, so a length of 0 afterwards shows that
    // a refused kind empties it as well.
    EXPECT_EQ(CAcEntOpr::GetXLinePointArray(&circle, got), 0);
    EXPECT_EQ(got.length(), 0);
  }
}

// A splined 2-D polyline stands for its control frame; a curve-fitted one for every
// vertex; a simple one for its plain vertices.
TEST(CAcEntOprVertices, OldPolylinesChooseTheirVertices) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const AcGePoint3d a(0, 0, 0), b(5, 0, 0), c(5, 5, 0), f(4, 1, 0);
  // Only f is a fit vertex, so it drops out and the frame a, b, c remains, in order.
  const AcDbObjectId spline = Append(ms, Old(AcDb::k2dCubicSplinePoly, {{a, AcDb::k2dSplineCtlVertex},
                                                                        {f, AcDb::k2dSplineFitVertex},
                                                                        {b, AcDb::k2dSplineCtlVertex},
                                                                        {c, AcDb::k2dSplineCtlVertex}}));
  // Here f comes from curve fitting and stays; the closed flag adds a again at the end.
  const AcDbObjectId fitted =
      Append(ms, Old(AcDb::k2dFitCurvePoly, {{a, AcDb::k2dVertex}, {f, AcDb::k2dCurveFitVertex}, {b, AcDb::k2dVertex}}, true));
  for (const auto& [id, want] : std::vector<std::pair<AcDbObjectId, std::vector<AcGePoint3d>>>{
           {spline, {a, b, c}}, {fitted, {a, f, b, a}}}) {
    AcDb2dPolyline* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, id, AcDb::kForRead), Acad::eOk);
    ExpectPoints(CAcEntOpr::GetXLinePointArray(p), want, "2-D polyline");
    p->close();
  }
}

TEST(CAcEntOprVertices, ContourSamplesEverySpacing) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(500000, 4000000, 0));
  pts.append(AcGePoint3d(500030, 4000000, 0));
  pts.append(AcGePoint3d(500030, 4000015, 0));
  // The path is 30 + 15 = 45 long, at elevation 100. Samples at 0, 20 and 40 plus the end at 45
  // make four points; the one at 40 lies 10 past the corner, at (500030, 4000010). The elevation
  // comes back as the z of the points.
  const AcDbObjectId id = Append(ms, new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 100.0));
  const AcGePoint3dArray got = CAcEntOpr::Get2DPlineVertexPt(id, 20.0);
  ASSERT_EQ(got.length(), 4);
  ExpectNear(got[1], AcGePoint3d(500020, 4000000, 100), "at 20");
  ExpectNear(got[2], AcGePoint3d(500030, 4000010, 100), "at 40");
  ExpectNear(got[3], AcGePoint3d(500030, 4000015, 100), "end");
  EXPECT_EQ(CAcEntOpr::Get2DPlineVertexPt(id, 50.0).length(), 2) << "shorter than the spacing";
  // With no spacing to step by, the call gives the three stored vertices instead of samples.
  EXPECT_EQ(CAcEntOpr::Get2DPlineVertexPt(id, 0.0).length(), 3) << "every vertex";
  EXPECT_EQ(CAcEntOpr::Get2DPlineVertexPt(AcDbObjectId::kNull, 20.0).length(), 0);
}

TEST(CAcEntOprVertices, WidthsGoWhereEachKindKeepsThem) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  const AcDbObjectId lid = Append(ms, line);
  AcDbLine* l = nullptr;
  // Opened for write, because the call changes a property of the line.
  ASSERT_EQ(acdbOpenObject(l, lid, AcDb::kForWrite), Acad::eOk);
  double w = 0.3;
  EXPECT_EQ(CAcEntOpr::SetCurveLinewidth(l, w), 1);
  // Line weights count hundredths of a millimetre, so 0.3 becomes 30.
  EXPECT_EQ(l->lineWeight(), static_cast<AcDb::LineWeight>(30));
  l->close();

  AcDbPolyline light;
  light.addVertexAt(0, AcGePoint2d(0, 0));
  light.addVertexAt(1, AcGePoint2d(1, 0));
  double lw = 0.7;
  EXPECT_EQ(CAcEntOpr::SetCurveLinewidth(&light, lw), 1);
  double cw = 0;
  ASSERT_EQ(light.getConstantWidth(cw), Acad::eOk);
  EXPECT_DOUBLE_EQ(cw, 0.7);

  const AcDbObjectId oid = Append(ms, Old(AcDb::k2dCubicSplinePoly, {{{0, 0, 0}, AcDb::k2dSplineCtlVertex},
                                                                     {{1, 1, 0}, AcDb::k2dSplineFitVertex},
                                                                     {{2, 0, 0}, AcDb::k2dSplineCtlVertex}}));
  AcDb2dPolyline* old = nullptr;
  ASSERT_EQ(acdbOpenObject(old, oid, AcDb::kForWrite), Acad::eOk);
  double ow = 0.4;
  EXPECT_EQ(CAcEntOpr::SetCurveLinewidth(old, ow), 1);
  EXPECT_DOUBLE_EQ(old->defaultStartWidth(), 0.4);
  std::vector<double> widths;
  // Each vertex is an object of its own, opened and closed in turn while the polyline stays open;
  // the iterator is the caller's to delete.
  AcDbObjectIterator* it = old->vertexIterator();
  for (; !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(acdbOpenObject(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    widths.push_back(v->startWidth());
    v->close();
  }
  delete it;
  old->close();
  EXPECT_EQ(widths, (std::vector<double>{0.4, 0.0, 0.4})) << "the control frame only";

  AcDb2dPolyline free(AcDb::k2dSimplePoly, AcGePoint3dArray());
  free.appendVertex(new AcDb2dVertex(AcGePoint3d(0, 0, 0)));
  EXPECT_EQ(CAcEntOpr::Set2dPolylineWidth(&free, 1.0), 0) << "vertices not in a drawing";
}

}  // namespace
