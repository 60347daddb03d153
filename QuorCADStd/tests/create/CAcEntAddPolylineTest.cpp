#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbHatch.h"

namespace {

using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

struct Vertex {
  double x, y, bulge, start, end;
};

std::vector<Vertex> VerticesOf(AcDbObjectId id, bool* closed = nullptr, double* elevation = nullptr) {
  std::vector<Vertex> out;
  AcDbPolyline* pl = nullptr;
  EXPECT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
  if (!pl) return out;
  for (unsigned i = 0; i < pl->numVerts(); ++i) {
    AcGePoint2d p;
    Vertex v{};
    pl->getPointAt(i, p);
    pl->getBulgeAt(i, v.bulge);
    pl->getWidthsAt(i, v.start, v.end);
    v.x = p.x, v.y = p.y;
    out.push_back(v);
  }
  if (closed) *closed = pl->isClosed();
  if (elevation) *elevation = pl->elevation();
  pl->close();
  return out;
}

AcArray<AcGePoint3d> Points(std::initializer_list<AcGePoint3d> l) {
  AcArray<AcGePoint3d> a;
  for (const AcGePoint3d& p : l) a.append(p);
  return a;
}

TEST(CAcEntAddPolyline, VerticesBulgesWidthsAndTheirLimits) {
  WorkingDrawing d;
  const AcGePoint3d s(512345.25, 4012345.75, 5);
  EXPECT_TRUE(CAcEntAdd::AddPolyLine(Points({s}), 0, 0, AcDbObjectId::kNull, nullptr, nullptr, 1).isNull());
  bool closed = false;
  double elevation = -1;
  const AcDbObjectId two = CAcEntAdd::AddPolyLine(Points({s, s + AcGeVector3d(3, 4, 0)}), 1, 0.5,
                                                  AcDbObjectId::kNull, nullptr, nullptr, 1);
  std::vector<Vertex> v = VerticesOf(two, &closed, &elevation);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(closed);
  EXPECT_EQ(elevation, 0.0) << "z is dropped";
  EXPECT_EQ(v[1].x, s.x + 3);
  EXPECT_EQ(v[0].start, 0.5);
  EXPECT_EQ(v[1].end, 0.5);

  std::vector<double> bulges = {0.25, -1};
  const AcDbObjectId four = CAcEntAdd::AddPolyLine(
      Points({s, s + AcGeVector3d(1, 0, 0), s + AcGeVector3d(1, 1, 0), s + AcGeVector3d(0, 1, 0)}), bulges, 0, 0,
      AcDbObjectId::kNull, nullptr, nullptr, 1);
  v = VerticesOf(four, &closed);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FALSE(closed);
  EXPECT_EQ(v[0].bulge, 0.25);
  EXPECT_EQ(v[1].bulge, -1.0);
  EXPECT_EQ(v[2].bulge, 0.0);
  EXPECT_EQ(v[3].bulge, 0.0);
  AcDbPolyline* made = CAcEntAdd::CreatePolyLine(Points({s, s + AcGeVector3d(1, 0, 0)}), 0, 0, AcDbObjectId::kNull,
                                                 nullptr, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->objectId().isNull()) << "in no drawing";
  delete made;

  AcDbObjectId plain;
  CAcEntAdd::DrawPolyline(Points({s, s + AcGeVector3d(2, 0, 0)}), AcArray<double>(), plain);
  v = VerticesOf(plain);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].start, 0.0) << "no width of its own: the host's default";
}

TEST(CAcEntAddPolyline, PolygonsRectanglesAndRingsPlaceTheirCorners) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcGePoint3d c = AcGePoint3d::kOrigin + site;
    bool closed = false;
    std::vector<Vertex> v = VerticesOf(CAcEntAdd::AddPolygon(c, 4, 10, 0, AcDbObjectId::kNull, nullptr, nullptr), &closed);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_TRUE(closed);
    const double want[4][2] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(v[i].x - site.x, want[i][0], 1e-9 * (1 + site.x));
      EXPECT_NEAR(v[i].y - site.y, want[i][1], 1e-9 * (1 + site.y));
    }
    EXPECT_TRUE(CAcEntAdd::AddPolygon(c, 2, 10, 0, AcDbObjectId::kNull, nullptr, nullptr).isNull());

    const AcArray<AcDbObjectId> sides = CAcEntAdd::AddRect(c, 4, 2, 0, AcDbObjectId::kNull, nullptr, nullptr);
    ASSERT_EQ(sides.length(), 4);
    const double ends[4][4] = {{-2, 1, 2, 1}, {-2, 1, -2, -1}, {2, 1, 2, -1}, {-2, -1, 2, -1}};
    for (int i = 0; i < 4; ++i) {
      AcDbLine* l = nullptr;
      ASSERT_EQ(acdbOpenObject(l, sides[i], AcDb::kForRead), Acad::eOk);
      cadstdtest::ExpectNear(l->startPoint(), c + AcGeVector3d(ends[i][0], ends[i][1], 0), "side start");
      cadstdtest::ExpectNear(l->endPoint(), c + AcGeVector3d(ends[i][2], ends[i][3], 0), "side end");
      l->close();
    }

    v = VerticesOf(CAcEntAdd::AddCirLoop(c, 5, 10, AcDbObjectId::kNull, nullptr, nullptr, 0, 0, 1), &closed);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(closed);
    EXPECT_NEAR(v[0].x - site.x, -5, 1e-9 * (1 + site.x));
    EXPECT_NEAR(v[1].x - site.x, 5, 1e-9 * (1 + site.x));
    for (const Vertex& x : v) {
      EXPECT_EQ(x.bulge, 1.0);
      EXPECT_EQ(x.start, 10.0);
      EXPECT_EQ(x.end, 10.0);
    }
  }
}

TEST(CAcEntAddPolyline, HatchesCloseTheirLoopAndFillSolidByDefault) {
  WorkingDrawing d;
  const AcGePoint3d s(512345.25, 4012345.75, 0);
  EXPECT_TRUE(CAcEntAdd::AddHatch(AcArray<AcGePoint3d>(), "ANSI31", 1, 0, AcDbObjectId::kNull, nullptr, nullptr).isNull());
  const AcDbObjectId solid = CAcEntAdd::AddHatch(Points({s, s + AcGeVector3d(10, 0, 0), s + AcGeVector3d(0, 10, 0)}),
                                                 "", 1, 0, AcDbObjectId::kNull, nullptr, nullptr);
  const AcDbObjectId lines = CAcEntAdd::AddHatch(
      Points({s, s + AcGeVector3d(10, 0, 0), s + AcGeVector3d(10, 10, 0), s + AcGeVector3d(0, 10, 0)}),
      std::vector<double>{0.5}, "ANSI31", 2, kPi / 4, AcDbObjectId::kNull, nullptr, nullptr);
  ASSERT_FALSE(solid.isNull());
  ASSERT_FALSE(lines.isNull());
  AcDbHatch* h = nullptr;
  ASSERT_EQ(acdbOpenObject(h, solid, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(h->patternName(), "SOLID");
  int type = 0;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  ASSERT_EQ(h->getLoopAt(0, type, vertices, bulges), Acad::eOk);
  ASSERT_EQ(vertices.length(), 4);
  EXPECT_EQ(vertices[3].x, vertices[0].x);
  EXPECT_EQ(vertices[3].y, vertices[0].y);
  h->close();
  ASSERT_EQ(acdbOpenObject(h, lines, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(h->getLoopAt(0, type, vertices, bulges), Acad::eOk);
  ASSERT_EQ(bulges.length(), 5);
  EXPECT_EQ(bulges[0], 0.5);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(bulges[i], 0.0);
  EXPECT_EQ(h->patternScale(), 2.0);
  h->close();

  // The peer reads the pattern, the scale and the closed loop back.
  const std::string file = quortest::FreshDir("hatch") + "/hatch.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk) << d.db()->lastFileError();
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for h in doc.modelspace().query('HATCH'):
    p = h.paths[0]
    print(h.dxf.pattern_name, h.dxf.solid_fill, len(p.vertices), '%.1f' % h.dxf.pattern_scale)
)",
                                {file}, out),
            0)
      << out;
  EXPECT_EQ(out, "SOLID 1 4 1.0\nANSI31 0 5 2.0\n");
}

}  // namespace
