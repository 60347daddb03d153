// Hatch loops made of edges (segments, arcs, elliptical arcs, splines): read back as
// edges and as vertices, moved and mirrored, copied, and through the drawing file and
// ezdxf, at site coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HatchFixture.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeEllipArc2d.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGeNurbCurve2d.h"
#include "cadhost/AcGePlane.h"

namespace hatchtest {

namespace {

const double kTol = 1e-9 * 30;  // relative to the 30 m loop

AcGePoint2d at(double x, double y) { return AcGePoint2d(kX + x, kY + y); }

// Curves the test owns, deleted at the end.
struct Edges {
  AcGeVoidPointerArray ptrs;
  AcGeIntArray types;
  ~Edges() { clear(); }
  void clear() {
    for (void* p : ptrs) delete static_cast<AcGeCurve2d*>(p);
    ptrs.setLogicalLength(0);
    types.setLogicalLength(0);
  }
  void add(AcGeCurve2d* c, int type) { ptrs.append(c), types.append(type); }
  const AcGeCurve2d& at(int i) const { return *static_cast<const AcGeCurve2d*>(ptrs[i]); }
  int size() const { return ptrs.length(); }
};

// A 30 x 10 field closed by a half circle on the right, a half ellipse on top of its
// left part and a spline down its left side.
void field(Edges& e) {
  e.add(new AcGeLineSeg2d(at(0, 0), at(20, 0)), AcDbHatch::kLine);
  e.add(new AcGeCircArc2d(at(20, 5), 5, -kPi / 2, kPi / 2), AcDbHatch::kCirArc);
  e.add(new AcGeLineSeg2d(at(20, 10), at(10, 10)), AcDbHatch::kLine);
  e.add(new AcGeEllipArc2d(at(5, 10), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 5, 2, 0, kPi), AcDbHatch::kEllArc);
  AcGePoint2dArray ctrl;
  ctrl.append(at(0, 10)), ctrl.append(at(-4, 5)), ctrl.append(at(0, 0));
  const double knots[] = {0, 0, 0, 1, 1, 1};
  e.add(new AcGeNurbCurve2d(2, AcGeKnotVector(6, knots), ctrl), AcDbHatch::kSpline);
}

AcGePoint2d startOf(const AcGeCurve2d& c) {
  AcGeInterval r;
  c.getInterval(r);
  return c.evalPoint(r.lowerBound());
}
AcGePoint2d endOf(const AcGeCurve2d& c) {
  AcGeInterval r;
  c.getInterval(r);
  return c.evalPoint(r.upperBound());
}

// Each edge starts where the one before it ends, the last ends at the first's start.
void expectChained(const Edges& e, const std::string& what) {
  for (int i = 0; i < e.size(); ++i)
    EXPECT_LE(endOf(e.at(i)).distanceTo(startOf(e.at((i + 1) % e.size()))), kTol) << what << " edge " << i;
}

// The area of a loop's vertices with their bulges.
double areaOf(const AcGePoint2dArray& v, const AcGeDoubleArray& b) {
  double a = 0;
  for (int i = 0; i < v.length(); ++i) {
    const AcGePoint2d p = v[i], q = v[(i + 1) % v.length()];
    a += ((p.x - kX) * (q.y - kY) - (q.x - kX) * (p.y - kY)) / 2;
    if (b[i] != 0) {
      const double c = p.distanceTo(q), th = 4 * std::atan(b[i]), r = c / (2 * std::sin(th / 2));
      a += r * r * (th - std::sin(th)) / 2;
    }
  }
  return a;
}

// Twice as long along x about a point.
AcGeMatrix3d stretch(const AcGePoint3d& p) {
  AcGeMatrix3d m;
  m(0, 0) = 2;
  m(0, 3) = -p.x;
  return m;
}

AcDbHatch* firstHatch(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId id = ms->numEntities() ? ms->entityIds()[0] : AcDbObjectId::kNull;
  ms->close();
  AcDbHatch* h = nullptr;
  EXPECT_EQ(acdbOpenObject(h, id, AcDb::kForWrite), Acad::eOk);
  return h;
}

}  // namespace

TEST(HatchEdges, ALoopOfEdgesReadsBackAsEdgesAndAsVertices) {
  AcDbHatch h;
  Edges given;
  field(given);
  Edges bad;
  bad.add(new AcGeLineSeg2d(at(0, 0), at(1, 0)), AcDbHatch::kCirArc);
  EXPECT_EQ(h.appendLoop(AcDbHatch::kExternal, bad.ptrs, bad.types), Acad::eInvalidInput) << "type does not fit";
  AcGeIntArray oneType;
  oneType.append(AcDbHatch::kLine);
  EXPECT_EQ(h.appendLoop(AcDbHatch::kExternal, given.ptrs, oneType), Acad::eInvalidInput) << "counts differ";
  EXPECT_EQ(h.appendLoop(AcDbHatch::kExternal, AcGeVoidPointerArray(), AcGeIntArray()), Acad::eInvalidInput);
  EXPECT_EQ(h.numLoops(), 0);
  ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, given.ptrs, given.types), Acad::eOk);
  // The hatch keeps copies: the caller's curves may go.
  given.clear();
  field(given);
  Edges kept;
  field(kept);
  given.clear();

  int type = 0;
  Edges got;
  ASSERT_EQ(h.getLoopAt(0, type, got.ptrs, got.types), Acad::eOk);
  EXPECT_EQ(type & AcDbHatch::kPolyline, 0);
  EXPECT_TRUE(type & AcDbHatch::kExternal);
  ASSERT_EQ(got.size(), 5);
  const int types[] = {AcDbHatch::kLine, AcDbHatch::kCirArc, AcDbHatch::kLine, AcDbHatch::kEllArc, AcDbHatch::kSpline};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(got.types[i], types[i]) << i;
    for (double t : {0.0, 0.3, 1.0}) {
      AcGeInterval r, rk;
      got.at(i).getInterval(r);
      kept.at(i).getInterval(rk);
      EXPECT_LE(got.at(i).evalPoint(r.lowerBound() + t * r.length())
                    .distanceTo(kept.at(i).evalPoint(rk.lowerBound() + t * rk.length())),
                kTol)
          << i;
    }
  }
  expectChained(got, "given");

  // As vertices: segments start their edge, the arc carries its bulge, the ellipse and
  // the spline give points on them.
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  ASSERT_EQ(h.getLoopAt(0, type, v, b), Acad::eOk);
  ASSERT_GT(v.length(), 20);
  EXPECT_LE(v[0].distanceTo(at(0, 0)), kTol);
  EXPECT_LE(v[1].distanceTo(at(20, 0)), kTol);
  EXPECT_NEAR(b[1], 1.0, 1e-12) << "a half circle counter-clockwise";
  EXPECT_LE(v[2].distanceTo(at(20, 10)), kTol);
  for (int i = 4; i < v.length(); ++i) {
    const double ex = (v[i].x - kX - 5) / 5, ey = (v[i].y - kY - 10) / 2;
    if (v[i].y > kY + 10 + 1e-9) { EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-9) << i; }
  }
  // Field, half circle, half ellipse and the spline's bulge (two thirds of 10 by 2).
  const double area = 200 + kPi * 25 / 2 + kPi * 5 * 2 / 2 + 2.0 / 3 * 10 * 2;
  EXPECT_NEAR(areaOf(v, b), area, 0.005 * area);
  double hatchArea = 0;
  ASSERT_EQ(h.getArea(hatchArea), Acad::eOk);
  EXPECT_NEAR(hatchArea, area, 0.005 * area);

  // A loop of vertices reads as edges too: its segments and arcs, none for a repeated
  // closing vertex.
  AcGePoint2dArray square;
  square.append(at(2, 2)), square.append(at(6, 2)), square.append(at(6, 6)), square.append(at(2, 6));
  square.append(at(2, 2));
  AcGeDoubleArray bulges;
  bulges.append(0), bulges.append(-0.5), bulges.append(0), bulges.append(0), bulges.append(0);
  ASSERT_EQ(h.appendLoop(AcDbHatch::kDefault, square, bulges), Acad::eOk);
  Edges island;
  ASSERT_EQ(h.getLoopAt(1, type, island.ptrs, island.types), Acad::eOk);
  EXPECT_TRUE(type & AcDbHatch::kPolyline);
  ASSERT_EQ(island.size(), 4);
  EXPECT_EQ(island.types[1], AcDbHatch::kCirArc);
  const auto& arc = static_cast<const AcGeCircArc2d&>(island.at(1));
  EXPECT_TRUE(arc.isClockWise());
  EXPECT_LE(arc.startPoint().distanceTo(at(6, 2)), kTol);
  EXPECT_LE(arc.endPoint().distanceTo(at(6, 6)), kTol);
  // A clockwise bulge bends to the left of its chord, by half the chord times the bulge.
  AcGeInterval r;
  arc.getInterval(r);
  EXPECT_LE(arc.evalPoint(r.lowerBound() + r.length() / 2).distanceTo(at(5, 4)), kTol);
  expectChained(island, "island");
  Edges none;
  EXPECT_EQ(h.getLoopAt(2, type, none.ptrs, none.types), Acad::eInvalidIndex);
}

TEST(HatchEdges, EdgesFollowMovesMirrorsAndCopies) {
  struct Case {
    const char* name;
    AcGeMatrix3d m;
    bool applies;
  };
  const AcGePoint3d pivot(kX + 3, kY - 7, 0);
  const Case cases[] = {
      {"turn and shift",
       AcGeMatrix3d::translation(AcGeVector3d(120.5, -40.25, 0)) *
           AcGeMatrix3d::rotation(kPi / 6, AcGeVector3d::kZAxis, pivot),
       true},
      {"mirror", AcGeMatrix3d::mirroring(AcGePlane(pivot, AcGeVector3d(1, 0, 0))), true},
      {"stretch", stretch(pivot), false},
  };
  for (const Case& c : cases) {
    AcDbHatch h;
    Edges e;
    field(e);
    ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, e.ptrs, e.types), Acad::eOk);
    double before = 0;
    ASSERT_EQ(h.getArea(before), Acad::eOk);
    if (!c.applies) {
      EXPECT_EQ(h.transformBy(c.m), Acad::eNotApplicable) << c.name << ": arcs do not stretch";
      continue;
    }
    ASSERT_EQ(h.transformBy(c.m), Acad::eOk) << c.name;
    Edges got;
    int type = 0;
    ASSERT_EQ(h.getLoopAt(0, type, got.ptrs, got.types), Acad::eOk);
    ASSERT_EQ(got.size(), 5) << c.name;
    expectChained(got, c.name);
    // Every edge's points are the moved points of the original edge, in the plane.
    for (int i = 0; i < 5; ++i) {
      AcGeInterval r, rk;
      got.at(i).getInterval(r);
      e.at(i).getInterval(rk);
      for (double t : {0.0, 0.25, 0.5, 1.0}) {
        const AcGePoint2d p = e.at(i).evalPoint(rk.lowerBound() + t * rk.length());
        const AcGePoint3d w = c.m * AcGePoint3d(p.x, p.y, 0);
        const AcGePoint2d q = got.at(i).evalPoint(r.lowerBound() + t * r.length());
        // A mirrored plane is seen from its other side: x runs the other way.
        const double x = h.normal().z < 0 ? -q.x : q.x;
        EXPECT_LE(AcGePoint2d(x, q.y).distanceTo(AcGePoint2d(w.x, w.y)), 1e-9 * 200) << c.name << " edge " << i << " t " << t;
      }
    }
    double after = 0;
    ASSERT_EQ(h.getArea(after), Acad::eOk);
    EXPECT_NEAR(after, before, 1e-9 * before) << c.name;

    // A copy (through the binary filer) keeps the edges.
    std::unique_ptr<AcDbHatch> copy(AcDbHatch::cast(h.clone()));
    ASSERT_NE(copy, nullptr);
    Edges copied;
    ASSERT_EQ(copy->getLoopAt(0, type, copied.ptrs, copied.types), Acad::eOk);
    ASSERT_EQ(copied.size(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(copied.types[i], got.types[i]);
      EXPECT_LE(startOf(copied.at(i)).distanceTo(startOf(got.at(i))), 0.0) << c.name << " edge " << i;
      EXPECT_LE(endOf(copied.at(i)).distanceTo(endOf(got.at(i))), 0.0) << c.name << " edge " << i;
    }
  }
}

TEST(HatchEdges, EdgesGoThroughTheDrawingFileAndEzdxfReadsThem) {
  const std::string dir = quortest::FreshDir("hatchedges");
  const std::string file = dir + "/edges.dxf";
  {
    AcDbDatabase db;
    auto* h = new AcDbHatch;
    Edges e;
    field(e);
    // A clockwise arc and a clockwise ellipse as well, in a loop of their own.
    e.clear();
    e.add(new AcGeLineSeg2d(at(40, 0), at(50, 0)), AcDbHatch::kLine);
    e.add(new AcGeCircArc2d(at(50, 5), 5, kPi / 2, 3 * kPi / 2, AcGeVector2d::kXAxis, true), AcDbHatch::kCirArc);
    e.add(new AcGeLineSeg2d(at(50, 10), at(40, 10)), AcDbHatch::kLine);
    e.add(new AcGeEllipArc2d(at(40, 5), AcGeVector2d(0, 1), AcGeVector2d(1, 0), 5, 3, 0, kPi), AcDbHatch::kEllArc);
    Edges f;
    field(f);
    ASSERT_EQ(h->appendLoop(AcDbHatch::kExternal, f.ptrs, f.types), Acad::eOk);
    ASSERT_EQ(h->appendLoop(AcDbHatch::kExternal, e.ptrs, e.types), Acad::eOk);
    h->setPattern(AcDbHatch::kPreDefined, "SOLID");
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(ms->appendAcDbEntity(h), Acad::eOk);
    h->close();
    ms->close();
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk) << db.lastFileError();
  }
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(file.c_str()), Acad::eOk) << back.lastFileError();
  AcDbHatch* h = firstHatch(back);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->numLoops(), 2);
  Edges f, got;
  field(f);
  int type = 0;
  ASSERT_EQ(h->getLoopAt(0, type, got.ptrs, got.types), Acad::eOk);
  ASSERT_EQ(got.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(got.types[i], f.types[i]);
    EXPECT_LE(startOf(got.at(i)).distanceTo(startOf(f.at(i))), kTol) << i;
    EXPECT_LE(endOf(got.at(i)).distanceTo(endOf(f.at(i))), kTol) << i;
  }
  Edges second;
  ASSERT_EQ(h->getLoopAt(1, type, second.ptrs, second.types), Acad::eOk);
  ASSERT_EQ(second.size(), 4);
  expectChained(second, "clockwise loop");
  const auto& cw = static_cast<const AcGeCircArc2d&>(second.at(1));
  AcGeInterval r;
  cw.getInterval(r);
  EXPECT_LE(cw.evalPoint(r.lowerBound() + r.length() / 2).distanceTo(at(45, 5)), kTol) << "clockwise: by the left";
  const auto& ell = static_cast<const AcGeEllipArc2d&>(second.at(3));
  ell.getInterval(r);
  EXPECT_LE(ell.evalPoint(r.lowerBound() + r.length() / 2).distanceTo(at(43, 5)), kTol) << "clockwise: by the right";
  h->close();

  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
h = doc.modelspace().query("HATCH")[0]
for p in h.paths:
    print("path", " ".join(e.type.name for e in p.edges))
    for e in p.edges:
        if e.type.name == "LINE":
            print("line %.6f %.6f" % (e.start[0] - 500100, e.start[1] - 4000200))
        elif e.type.name == "ARC":
            print("arc %.6f %.6f %.6f %d" % (e.center[0] - 500100, e.center[1] - 4000200, e.radius, e.ccw))
        elif e.type.name == "ELLIPSE":
            print("ellipse %.6f %.6f %.6f %d" % (e.center[0] - 500100, e.major_axis[1], e.ratio, e.ccw))
        elif e.type.name == "SPLINE":
            print("spline %d %d" % (e.degree, len(e.control_points)))
)",
                                {file}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  EXPECT_NE(out.find("path LINE ARC LINE ELLIPSE SPLINE"), std::string::npos) << out;
  EXPECT_NE(out.find("path LINE ARC LINE ELLIPSE\n"), std::string::npos) << out;
  EXPECT_NE(out.find("arc 20.000000 5.000000 5.000000 1"), std::string::npos) << out;
  EXPECT_NE(out.find("arc 50.000000 5.000000 5.000000 0"), std::string::npos) << out;
  EXPECT_NE(out.find("ellipse 5.000000 0.000000 0.400000 1"), std::string::npos) << out;
  EXPECT_NE(out.find("ellipse 40.000000 5.000000 0.600000 0"), std::string::npos) << out;
  EXPECT_NE(out.find("spline 2 3"), std::string::npos) << out;
}

TEST(HatchEdges, ASplineEdgeOfADegreeNoDrawingUsesReadsAsItsControlPolygon) {
  // Degree 3000 over 3001 control points: each point of the curve would cost millions
  // of steps, so the loop follows the control polygon instead.
  const int degree = 3000, count = degree + 1;
  std::ostringstream dxf;
  dxf.precision(17);
  dxf << "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\n2A\n8\n0\n100\nAcDbEntity\n100\nAcDbHatch\n"
      << "10\n0.0\n20\n0.0\n30\n0.0\n210\n0.0\n220\n0.0\n230\n1.0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
      << "92\n1\n93\n2\n72\n4\n94\n" << degree << "\n73\n0\n74\n0\n95\n" << 2 * count << "\n96\n" << count << "\n";
  for (int i = 0; i < 2 * count; ++i) dxf << "40\n" << (i < count ? 0.0 : 1.0) << "\n";
  for (int i = 0; i < count; ++i)
    dxf << "10\n" << kX + 10.0 * i / degree << "\n20\n" << kY + (i % 2 ? 1.0 : 0.0) << "\n";
  dxf << "72\n1\n10\n" << kX + 10 << "\n20\n" << kY + (degree % 2 ? 1.0 : 0.0) << "\n11\n" << kX << "\n21\n"
      << kY << "\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string path = quortest::FreshDir("highdegree") + "/spline.dxf";
  quortest::WriteFile(path, dxf.str());
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  AcDbHatch* h = firstHatch(db);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->numLoops(), 1);
  int type = 0;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  ASSERT_EQ(h->getLoopAt(0, type, v, b), Acad::eOk);
  ASSERT_EQ(v.length(), count);  // the polygon less its last point, then the line's start
  for (int i = 0; i < count; i += 500) EXPECT_LE(v[i].distanceTo(at(10.0 * i / degree, i % 2 ? 1.0 : 0.0)), kTol) << i;
  Edges e;
  ASSERT_EQ(h->getLoopAt(0, type, e.ptrs, e.types), Acad::eOk);
  ASSERT_EQ(e.size(), 2);
  EXPECT_EQ(e.types[0], AcDbHatch::kSpline);
  EXPECT_EQ(static_cast<const AcGeNurbCurve2d&>(e.at(0)).numControlPoints(), count) << "kept whole";
  h->close();
}

// Edges as a damaged or foreign stream may give them (axes not of unit length, an end
// angle turns below the start, an arc's angles far outside a turn) read and write the same
// stream from the first write on: what reading makes of them is already what it makes of
// its own output.
TEST(HatchEdges, StoredEdgesReadBackToTheSameStream) {
  for (const double far : {0.0, 1e17}) {
    SCOPED_TRACE(far);
    AcDbHatch h;
    Edges e;
    e.add(new AcGeLineSeg2d(at(0, 0), at(20, 0)), AcDbHatch::kLine);
    e.add(new AcGeCircArc2d(at(20, 5), 5, far - kPi / 2, far - 9 * kPi), AcDbHatch::kCirArc);
    e.add(new AcGeEllipArc2d(at(5, 10), AcGeVector2d(-3e5, -3e5), AcGeVector2d(0.1, -0.1), 5, 2, far + kPi, -6 * kPi),
          AcDbHatch::kEllArc);
    ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, e.ptrs, e.types), Acad::eOk);
    std::vector<std::vector<unsigned char>> streams;
    AcDbHatch* from = &h;
    std::unique_ptr<AcDbHatch> read[3];
    for (int i = 0; i < 3; ++i) {
      AcDbMemoryDwgFiler out(nullptr, AcDb::kFileFiler);
      ASSERT_EQ(from->dwgOutFields(&out), Acad::eOk);
      streams.push_back(out.data());
      read[i] = std::make_unique<AcDbHatch>();
      AcDbMemoryDwgFiler in(nullptr, AcDb::kFileFiler, out.data());
      ASSERT_EQ(read[i]->dwgInFields(&in), Acad::eOk);
      from = read[i].get();
    }
    EXPECT_EQ(streams[1], streams[0]);
    EXPECT_EQ(streams[2], streams[1]);
  }
}

}  // namespace hatchtest
