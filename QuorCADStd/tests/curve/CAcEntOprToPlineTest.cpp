#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"

namespace {

using cadstdtest::Append;
using cadstdtest::ExpectNear;
using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

int CountIn(AcDbObjectId record) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, record, AcDb::kForRead) != Acad::eOk) return -1;
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it);
  int n = 0;
  for (; !it->done(); it->step()) ++n;
  delete it;
  rec->close();
  return n;
}

struct Vtx {
  double x, y, bulge;
};
std::vector<Vtx> Vertices(const AcDbPolyline& p) {
  std::vector<Vtx> out;
  for (unsigned int i = 0; i < p.numVerts(); ++i) {
    AcGePoint2d pt;
    double b = 0;
    p.getPointAt(i, pt);
    p.getBulgeAt(i, b);
    out.push_back({pt.x, pt.y, b});
  }
  return out;
}

// Lines, arcs and circles convert exactly: bulges from the sweep (its sign from the
// plane's side), elevations from the curve.
TEST(CAcEntOprToPline, ExactKindsTakeBulgesAndElevation) {
  const double t8 = std::tan(kPi / 8);
  struct Case {
    const char* what;
    AcDbCurve* curve;
    std::vector<Vtx> want;
    bool closed;
    double elevation;
  };
  for (const double off : {0.0, 5e5}) {
    const AcGePoint3d c(off, 8 * off, 0);
    Case cases[] = {
        {"line", new AcDbLine(AcGePoint3d(off, 8 * off, 5), AcGePoint3d(off + 10, 8 * off, 5)),
         {{off, 8 * off, 0}, {off + 10, 8 * off, 0}}, false, 5},
        {"arc", new AcDbArc(c, 1, 0, kPi / 2), {{off + 1, 8 * off, t8}, {off, 8 * off + 1, 0}}, false, 0},
        {"arc below", new AcDbArc(c, -AcGeVector3d::kZAxis, 1, 0, kPi / 2), {}, false, 0},
        {"arc over zero", new AcDbArc(c, 1, 3 * kPi / 2, kPi / 2), {{off, 8 * off - 1, std::tan(kPi / 4)}, {off, 8 * off + 1, 0}}, false, 0},
        {"circle", new AcDbCircle(AcGePoint3d(off, 8 * off, 2), AcGeVector3d::kZAxis, 2),
         {{off + 2, 8 * off, 1}, {off - 2, 8 * off, 1}}, true, 2},
    };
    for (Case& k : cases) {
      std::unique_ptr<AcDbCurve> src(k.curve);
      std::unique_ptr<AcDbPolyline> p(CAcEntOpr::ConverToPline(src.get(), 0.05));
      ASSERT_TRUE(p) << k.what;
      const std::vector<Vtx> got = Vertices(*p);
      if (std::string(k.what) == "arc below") {
        ASSERT_EQ(got.size(), 2u);
        EXPECT_NEAR(got[0].bulge, -t8, 1e-12) << "the other side of the plane turns the other way";
        continue;
      }
      ASSERT_EQ(got.size(), k.want.size()) << k.what;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, k.want[i].x, 1e-9 * std::max(1.0, off)) << k.what << i;
        EXPECT_NEAR(got[i].y, k.want[i].y, 1e-9 * std::max(1.0, 8 * off)) << k.what << i;
        EXPECT_NEAR(got[i].bulge, k.want[i].bulge, 1e-12) << k.what << i;
      }
      EXPECT_EQ(p->isClosed(), k.closed) << k.what;
      EXPECT_DOUBLE_EQ(p->elevation(), k.elevation) << k.what;
    }
  }
}

// Other curves are sampled every step along them; a closed one does not end on its first
// vertex again (that would be a segment of no length), and every vertex lies on the curve.
TEST(CAcEntOprToPline, SampledCurvesStepAlongAndCloseWithoutRepeat) {
  for (const AcGePoint3d c : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 0)}) {
    AcDbEllipse ellipse(c, AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5);
    double endParam = 0, length = 0;
    ellipse.getEndParam(endParam);
    ellipse.getDistAtParam(endParam, length);
    std::unique_ptr<AcDbPolyline> p(CAcEntOpr::ConverToPline(&ellipse, 0.3));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(p->numVerts(), static_cast<unsigned int>(std::ceil(length / 0.3)));
    AcGePoint2d first, last;
    p->getPointAt(0, first);
    p->getPointAt(p->numVerts() - 1, last);
    EXPECT_GT(std::hypot(first.x - last.x, first.y - last.y), 0.1);
    for (unsigned int i = 0; i < p->numVerts(); ++i) {
      AcGePoint2d v;
      p->getPointAt(i, v);
      const double u = (v.x - c.x) / 4, w = (v.y - c.y) / 2;
      EXPECT_NEAR(u * u + w * w, 1.0, 1e-9) << i;
    }

    // An open curve: every step, then its end point.
    AcDbEllipse half(c, AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0, kPi);
    std::unique_ptr<AcDbPolyline> h(CAcEntOpr::ConverToPline(&half, 0.3));
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->isClosed());
    AcGePoint2d end;
    h->getPointAt(h->numVerts() - 1, end);
    EXPECT_NEAR(end.x, c.x - 4, 1e-9 * std::max(1.0, std::abs(c.x)));
  }
}

// A step that is not positive converts nothing (it would sample for ever); a tiny step on
// a long curve is raised to the vertex cap instead of asking for millions of vertices.
TEST(CAcEntOprToPline, StepsFromOutsideAreBounded) {
  AcDbEllipse ellipse(AcGePoint3d(5e5, 4e6, 0), AcGeVector3d::kZAxis, AcGeVector3d(5000, 0, 0), 0.5);
  for (const double bad : {0.0, -0.05, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(CAcEntOpr::ConverToPline(&ellipse, bad), nullptr) << bad;
  AcGePoint3dArray route;
  route.append(AcGePoint3d(5e5, 4e6, 10));
  route.append(AcGePoint3d(5e5 + 3000, 4e6 + 4000, 12));
  route.append(AcGePoint3d(5e5 + 9000, 4e6 + 4000, 15));
  AcDb3dPolyline long3d(AcDb::k3dSimplePoly, route);
  std::unique_ptr<AcDbPolyline> p(CAcEntOpr::ConverToPline(&long3d, 1e-6));
  ASSERT_TRUE(p);
  EXPECT_LE(p->numVerts(), static_cast<unsigned int>(CAcEntOpr::kMaxSampledVertices + 1));
  EXPECT_GE(p->numVerts(), static_cast<unsigned int>(CAcEntOpr::kMaxSampledVertices - 1));

  WorkingDrawing d;
  const AcDbObjectId id = Append(d.db()->modelSpaceId(), new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                                                                        AcGeVector3d(3, 0, 0), 0.5));
  EXPECT_TRUE(CAcEntOpr::ConverToPline(id, 1, 0.0).isNull());
  EXPECT_EQ(CountIn(d.db()->modelSpaceId()), 1);
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(id), 0) << "the source stays when nothing was made";
}

// The id form puts the polyline beside its source (in the source's own record) and
// erases the source on request; the list form keeps one result per input.
TEST(CAcEntOprToPline, IdFormsAppendBesideTheSource) {
  WorkingDrawing d;
  const AcDbObjectId block = cadstdtest::AddBlock(d.db(), "Curves");
  auto* light = new AcDbPolyline;
  light->addVertexAt(0, AcGePoint2d(0, 0));
  light->addVertexAt(1, AcGePoint2d(4, 1));
  const AcDbObjectId pl = Append(block, light);
  const AcDbObjectId line = Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));

  const AcDbObjectId copy = CAcEntOpr::ConverToPline(pl, 0, 0.05);
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(CountIn(block), 3) << "a polyline is copied beside itself";
  AcDbPolyline* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, copy, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(opened->ownerId(), block);
  EXPECT_EQ(opened->numVerts(), 2u);
  opened->close();

  AcArray<AcDbObjectId> ids;
  ids.append(line);
  ids.append(AcDbObjectId::kNull);
  const AcArray<AcDbObjectId> out = CAcEntOpr::ConverToPline(ids, 1, 0.05);
  ASSERT_EQ(out.length(), 2);
  EXPECT_FALSE(out[0].isNull());
  EXPECT_TRUE(out[1].isNull());
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(line), 1);
  EXPECT_EQ(CountIn(block), 3);

  // A source that cannot be erased (held open here) keeps the drawing as it was.
  const AcDbObjectId held = Append(block, new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 5, 0)));
  AcDbLine* holder = nullptr;
  ASSERT_EQ(acdbOpenObject(holder, held, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(CAcEntOpr::ConverToPline(held, 1, 0.05).isNull());
  holder->close();
  EXPECT_EQ(CountIn(block), 4) << "no copy stays beside the source";
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(held), 0);

  // Free-standing entities are converted in place; polylines stay as they are.
  AcArray<void*> ents;
  ents.append(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1));
  auto* keep = new AcDbPolyline;
  keep->addVertexAt(0, AcGePoint2d(0, 0));
  ents.append(keep);
  EXPECT_EQ(CAcEntOpr::ConverToPline(ents, 0.05), 1);
  EXPECT_TRUE(AcDbPolyline::cast(static_cast<AcDbObject*>(ents[0])));
  EXPECT_EQ(ents[1], keep);
  CAcEntOpr::DeleteEntity(ents);
}

// The saved drawing holds what a peer reader takes for the same ellipse: a closed
// light-weight polyline whose vertices all lie on it.
TEST(CAcEntOprToPline, SavedPolylineReadsBackOnTheCurve) {
  WorkingDrawing d;
  const AcGePoint3d c(512345.5, 4012345.25, 0);
  const AcDbObjectId id =
      Append(d.db()->modelSpaceId(), new AcDbEllipse(c, AcGeVector3d::kZAxis, AcGeVector3d(0, 6, 0), 0.5));
  const AcDbObjectId made = CAcEntOpr::ConverToPline(id, 1, 0.25);
  ASSERT_FALSE(made.isNull());
  const std::string file = quortest::FreshDir("topline") + "/ellipse.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
pl = [e for e in doc.modelspace() if e.dxftype() == 'LWPOLYLINE']
others = [e.dxftype() for e in doc.modelspace() if e.dxftype() != 'LWPOLYLINE']
p = pl[0]
worst = 0.0
for x, y, *_ in p.get_points():
    u, v = (x - 512345.5) / 3.0, (y - 4012345.25) / 6.0
    worst = max(worst, abs(u * u + v * v - 1.0))
print(len(pl), others, p.closed, len(p), worst < 1e-8)
)",
                                {file}, out),
            0)
      << out;
  AcDbPolyline* p = nullptr;
  ASSERT_EQ(acdbOpenObject(p, made, AcDb::kForRead), Acad::eOk);
  const unsigned int n = p->numVerts();
  p->close();
  EXPECT_EQ(out, "1 [] True " + std::to_string(n) + " True\n");
}

}  // namespace
