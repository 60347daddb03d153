// Ellipses and splines through the drawing file: the host's own reading, ezdxf's
// reading and evaluation of what the host wrote, and drawings written by others.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbSpline.h"

namespace {
// At a northing near 4,000,000 neighbouring doubles lie about 4.7e-10 apart, so points are
// compared to between 1e-8 and 1e-6 below, while the host's own ratios and parameters, being small
// numbers, are held to 1e-12.
const AcGePoint3d kCurveSite(512345.25, 4012345.75, 131.5);

// Hands the entity to the model space and closes it, so a caller must read all it wants from the
// pointer beforehand. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
AcDbObjectId appendToModel(AcDbDatabase& db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}
// The entities come back open for read, in the order of the model space's ids, and the caller must
// close each one; those of another class are closed here. One that fails to open is left out,
// which the size checks in the tests would show.
template <class T>
std::vector<T*> openAll(AcDbDatabase& db) {
  std::vector<T*> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (T* t = T::cast(e)) out.push_back(t);
    else e->close();
  }
  ms->close();
  return out;
}
// Makes a number for the Python scripts: 512345.25 becomes 512345.250000000.
std::string num(double v) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.9f", v);
  return buf;
}
}  // namespace

TEST(CurveFile, EllipsesAndSplinesReadBackAndEzdxfEvaluatesTheSameCurves) {
  std::string dir = quortest::FreshDir("curves");
  std::string path = dir + "/curves.dxf";
  AcDbDatabase db;
  // A tilted elliptical arc and a spline from fit points with end tangents.
  AcGeVector3d n = AcGeVector3d(0.1, -0.2, 1).normal();
  // The major axis must lie in the ellipse's plane, so it is built from a vector perpendicular to
  // the normal; one along the normal gives a null ellipse, as the last test shows.
  AcGeVector3d major = n.perpVector() * 30;
  auto* e = new AcDbEllipse(kCurveSite, n, major, 0.4, 0.5, 4.0);
  AcGePoint3d eStart, eEnd;
  // The expected values are taken here because appendToModel closes the entity. Parameters 0.5 to
  // 4.0 make a partial arc, so its start and end are different points and swapped ends would be
  // noticed.
  e->getStartPoint(eStart);
  e->getEndPoint(eEnd);
  double eStartParam = e->startParam(), eEndParam = e->endParam();
  appendToModel(db, e);
  auto* s = new AcDbSpline;
  AcGePoint3dArray fit;
  for (AcGeVector3d v : {AcGeVector3d(0, 0, 0), AcGeVector3d(15, 9, 2), AcGeVector3d(31, 2, 4),
                         AcGeVector3d(44, -6, 1), AcGeVector3d(60, 0, 0)})
    fit.append(kCurveSite + v);
  // Degree 3 with tolerance 0: the curve has to pass through the five points, leaving along y and
  // arriving along x.
  ASSERT_EQ(s->setFitData(fit, 3, 0.0, AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0)), Acad::eOk);
  double sStart = 0, sEnd = 0;
  s->getStartParam(sStart);
  s->getEndParam(sEnd);
  std::vector<AcGePoint3d> sPoints;
  // Nine samples, with i = 0 and i = 8 on the two ends. The product is already a double when it is
  // divided by 8, so no step is lost to integer division.
  for (int i = 0; i <= 8; ++i) {
    AcGePoint3d p;
    s->getPointAtParam(sStart + (sEnd - sStart) * i / 8, p);
    sPoints.push_back(p);
  }
  appendToModel(db, s);
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);

  // Built without a default drawing, so the entities counted below come from the file.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  auto ellipses = openAll<AcDbEllipse>(back);
  ASSERT_EQ(ellipses.size(), 1u);
  AcDbEllipse* e2 = ellipses[0];
  EXPECT_TRUE(e2->normal().isEqualTo(n));
  EXPECT_NEAR(e2->radiusRatio(), 0.4, 1e-12);
  EXPECT_NEAR(e2->startParam(), eStartParam, 1e-12);
  EXPECT_NEAR(e2->endParam(), eEndParam, 1e-12);
  AcGePoint3d p;
  e2->getStartPoint(p);
  EXPECT_LE(p.distanceTo(eStart), 1e-7);
  e2->close();
  auto splines = openAll<AcDbSpline>(back);
  ASSERT_EQ(splines.size(), 1u);
  AcDbSpline* s2 = splines[0];
  EXPECT_EQ(s2->numFitPoints(), 5);
  // Each end tangent adds one condition to the five fit points: 5 + 2 = 7 control points.
  EXPECT_EQ(s2->numControlPoints(), 7);
  AcGePoint3dArray fit2;
  int degree = 0;
  double tol = 0;
  bool tangents = false;
  AcGeVector3d st, et;
  ASSERT_EQ(s2->getFitData(fit2, degree, tol, tangents, st, et), Acad::eOk);
  EXPECT_TRUE(tangents);
  EXPECT_TRUE(st.isEqualTo(AcGeVector3d(0, 1, 0)));
  // The parameters are those of the original spline, so the points agree only if the file kept the
  // parameter range as well as the shape.
  for (int i = 0; i <= 8; ++i) {
    s2->getPointAtParam(sStart + (sEnd - sStart) * i / 8, p);
    EXPECT_LE(p.distanceTo(sPoints[i]), 1e-7) << i;
  }
  s2->close();

  // ezdxf reads the same geometry and evaluates it with its own code.
  std::string out;
  // The script prints one tagged line for each fact, which the loop further down picks apart. Its
  // spline samples run from knot [degree] to knot [-degree - 1], the range where the curve is
  // defined, in the same eight steps as the host's, so sample i means the same point on both
  // sides.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    if e.dxftype() == "ELLIPSE":
        c = e.construction_tool()
        s, t = c.start_point, c.end_point
        print("ellipse %.9f %.9f %.9f %.9f %.9f %.9f %.9f" % (e.dxf.ratio, s.x, s.y, s.z, t.x, t.y, t.z))
    if e.dxftype() == "SPLINE":
        b = e.construction_tool()
        print("spline", e.dxf.degree, len(e.control_points), len(e.fit_points), e.dxf.start_tangent.y > 0.99)
        lo, hi = b.knots()[b.degree], b.knots()[-b.degree - 1]
        for i in range(9):
            q = b.point(lo + (hi - lo) * i / 8)
            print("at %d %.9f %.9f %.9f" % (i, q.x, q.y, q.z))
)",
                                {path}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  // Degree 3, 7 control points, 5 fit points, and a start tangent that still points along y.
  EXPECT_NE(out.find("spline 3 7 5 True"), std::string::npos) << out;
  std::istringstream lines(out);
  std::string line;
  // Counts the lines compared. The comparisons sit inside the loop, so without the count a script
  // that printed no curves would pass: one ellipse and nine samples make 10.
  int seen = 0;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "ellipse") {
      double ratio, sx, sy, sz, ex, ey, ez;
      in >> ratio >> sx >> sy >> sz >> ex >> ey >> ez;
      EXPECT_NEAR(ratio, 0.4, 1e-9);
      EXPECT_LE(AcGePoint3d(sx, sy, sz).distanceTo(eStart), 1e-6);
      EXPECT_LE(AcGePoint3d(ex, ey, ez).distanceTo(eEnd), 1e-6);
      ++seen;
    } else if (word == "at") {
      int i;
      double x, y, z;
      in >> i >> x >> y >> z;
      EXPECT_LE(AcGePoint3d(x, y, z).distanceTo(sPoints[i]), 1e-6) << i;
      ++seen;
    }
  }
  EXPECT_EQ(seen, 10) << out;
}

TEST(CurveFile, EllipsesAndFitPointSplinesOfOtherWritersRead) {
  std::string dir = quortest::FreshDir("othercurves");
  std::string path = dir + "/other.dxf", out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
x0, y0 = )" + num(kCurveSite.x) + ", " + num(kCurveSite.y) + R"(
doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_ellipse((x0, y0, 5), major_axis=(0, 12, 0), ratio=0.25, start_param=1.0, end_param=2.5)
s = msp.add_spline()
s.fit_points = [(x0, y0, 0), (x0 + 5, y0 + 3, 0), (x0 + 10, y0, 0), (x0 + 15, y0 + 2, 0)]
r = msp.add_spline()
r.fit_points = [(x0, y0 + 50, 0), (x0 + 10, y0 + 50, 0), (x0 + 10, y0 + 60, 0), (x0, y0 + 60, 0)]
r.closed = True
doc.saveas(sys.argv[1])
print("controls", len(s.control_points), len(r.control_points))
)",
                                {path}, out),
            0)
      << out;
  // Guards the premise of the test: with no control points in the file, the host has to work out
  // the curve from the fit points itself.
  ASSERT_NE(out.find("controls 0 0"), std::string::npos) << out;  // fit points only
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  auto ellipses = openAll<AcDbEllipse>(db);
  ASSERT_EQ(ellipses.size(), 1u);
  AcDbEllipse* e = ellipses[0];
  // The major axis (0, 12, 0) has length 12, and the ratio 0.25 makes the minor radius 12 * 0.25 =
  // 3.
  EXPECT_NEAR(e->majorRadius(), 12, 1e-12);
  EXPECT_NEAR(e->minorRadius(), 3, 1e-12);
  AcGePoint3d p;
  ASSERT_EQ(e->getStartPoint(p), Acad::eOk);
  // centre + major cos 1 + minor sin 1, with the minor axis to the left of the major.
  AcGePoint3d expected(kCurveSite.x - 3 * std::sin(1.0), kCurveSite.y + 12 * std::cos(1.0), 5);
  EXPECT_LE(p.distanceTo(expected), 1e-8);
  e->close();
  auto splines = openAll<AcDbSpline>(db);
  ASSERT_EQ(splines.size(), 2u);
  int closed = 0;
  // The two splines are told apart by isClosed, not by their order in the list.
  for (AcDbSpline* s : splines) {
    closed += s->isClosed() ? 1 : 0;
    EXPECT_FALSE(s->isNull());
    EXPECT_GT(s->numControlPoints(), 0);
    for (int i = 0; i < s->numFitPoints(); ++i) {
      AcGePoint3d f, c;
      s->getFitPointAt(i, f);
      // The nearest point of the curve to a fit point is the fit point itself when the curve
      // passes through it.
      ASSERT_EQ(s->getClosestPointTo(f, c), Acad::eOk);
      EXPECT_LE(c.distanceTo(f), 1e-7) << i;
    }
    // The closed one comes back to its first fit point.
    AcGePoint3d a, b;
    s->getStartPoint(a);
    s->getEndPoint(b);
    // Tested both ways: the open spline must end away from its start. The closed one was given
    // four different points, the last 10 above the first, so its ends can meet only through the
    // closing.
    EXPECT_EQ(a.isEqualTo(b), s->isClosed());
    s->close();
  }
  EXPECT_EQ(closed, 1);
}

TEST(CurveFile, HandLaidEllipsesThatMakeNoEllipseAreKeptButAnswerNothing) {
  std::string dir = quortest::FreshDir("handellipse");
  std::string path = dir + "/hand.dxf";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is read. Groups 11, 21 and 31 hold the major axis, 40 the ratio, 41 and 42 the
  // parameters; no normal is given, which in DXF means the z axis.
  std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n"
                         "0\nELLIPSE\n5\n2A\n8\n0\n100\nAcDbEntity\n100\nAcDbEllipse\n"
                         "10\n100.0\n20\n200.0\n30\n0.0\n11\n10.0\n21\n0.0\n31\n0.0\n40\n0.5\n41\n0.0\n42\n6.283185307179586\n"
                         "0\nELLIPSE\n5\n2B\n8\n0\n100\nAcDbEntity\n100\nAcDbEllipse\n"
                         "10\n0.0\n20\n0.0\n30\n0.0\n11\n10.0\n21\n0.0\n31\n0.0\n40\n7.0\n41\n0.0\n42\n1.0\n"
                         "0\nELLIPSE\n5\n2C\n8\n0\n100\nAcDbEntity\n100\nAcDbEllipse\n"
                         "10\n0.0\n20\n0.0\n30\n0.0\n11\n0.0\n21\n0.0\n31\n10.0\n40\n0.5\n41\n0.0\n42\n1.0\n"
                         "0\nENDSEC\n0\nEOF\n";
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  auto ellipses = openAll<AcDbEllipse>(db);
  // All three stay in the drawing, and the indices below follow the order of the file.
  ASSERT_EQ(ellipses.size(), 3u);
  double area = 0, d = 0;
  EXPECT_FALSE(ellipses[0]->isNull());
  EXPECT_EQ(ellipses[0]->getArea(area), Acad::eOk);
  // Major radius 10 and minor radius 10 * 0.5 = 5 over a full turn.
  EXPECT_NEAR(area, M_PI * 10 * 5, 1e-9);
  EXPECT_TRUE(ellipses[1]->isNull());
  // 0.5 lies inside the range 0 to 1 given in the file, so the refusal comes from the ratio of 7
  // and not from the parameter.
  EXPECT_EQ(ellipses[1]->getDistAtParam(0.5, d), Acad::eDegenerateGeometry);
  EXPECT_TRUE(ellipses[2]->isNull());  // its major axis runs along its normal
  for (AcDbEllipse* e : ellipses) e->close();
}
