// Every entity kind through the drawing file: read back the same, and read by ezdxf.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>
#include "DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbPolyFaceMesh.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbSpline.h"

namespace dxftest {

namespace {
// Pairs a label, used in failure messages, with the id of an appended entity. The id belongs to
// the database that was filled. The first test takes its handle to find the entity's counterpart
// in the database read back from the file.
struct Made {
  std::string name;
  AcDbObjectId id;
};

// Builds the entities in memory and hands them to the database one after another through add,
// which keeps their order in the result. That order matters: the first test picks the 2-D polyline
// as made[3], after ARC, LWPOLYLINE and POINT, so a kind inserted before it shifts that index.
std::vector<Made> everyKind(AcDbDatabase& db) {
  std::vector<Made> out;
  auto add = [&](const char* name, AcDbEntity* e) { out.push_back({name, append(db, e)}); };
  // The angles are in radians. The ezdxf check expects them in degrees: 0.5 becomes 28.6479 and
  // 2.5 becomes 143.2394. The tilted normal makes the arc's plane coordinates differ from world
  // coordinates, so the conversion is exercised both ways.
  add("ARC", new AcDbArc(kSite, AcGeVector3d(0.1, 0.2, 1).normal(), 15, 0.5, 2.5));
  auto* lw = new AcDbPolyline;
  // After the point come the bulge, the start width and the end width. Bulges 0.5, 0 and -0.25
  // cover an arc to either side and a straight segment, and the first and last vertices taper
  // because their two widths differ.
  lw->addVertexAt(0, AcGePoint2d(kSite.x, kSite.y), 0.5, 0.2, 0.4);
  lw->addVertexAt(1, AcGePoint2d(kSite.x + 30, kSite.y), 0, 0.4, 0.4);
  lw->addVertexAt(2, AcGePoint2d(kSite.x + 30, kSite.y + 20), -0.25, 0.4, 0.1);
  lw->setClosed(true);
  lw->setElevation(kSite.z);
  add("LWPOLYLINE", lw);
  add("POINT", new AcDbPoint(kSite + AcGeVector3d(1, 1, 1)));
  AcGePoint3dArray pts;
  for (int i = 0; i < 4; ++i) pts.append(AcGePoint3d(kSite.x + i * 10, kSite.y + (i % 2) * 5, 0));
  AcGeDoubleArray bulges;
  // One bulge per point. Only the second is not zero, and the vertex walk in the first test looks
  // for 0.3 at index 1.
  bulges.append(0), bulges.append(0.3), bulges.append(0), bulges.append(0);
  add("POLYLINE2D", new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, kSite.z, false, 0.5, 0.5, &bulges));
  AcGePoint3dArray pts3;
  // The height grows with i, so the vertices do not share one elevation. The true in the next call
  // closes the polyline, which ezdxf must report as "3d 5 True".
  for (int i = 0; i < 5; ++i) pts3.append(kSite + AcGeVector3d(i * 7.0, i * i * 1.0, i * 0.5));
  add("POLYLINE3D", new AcDb3dPolyline(AcDb::k3dSimplePoly, pts3, true));
  // The four flags give the visibility of the edges. Only the second edge is hidden, which DXF
  // stores as bit 2, hence "3DFACE 2" in the expected output.
  add("3DFACE", new AcDbFace(kSite, kSite + AcGeVector3d(5, 0, 1), kSite + AcGeVector3d(5, 5, 2),
                             kSite + AcGeVector3d(0, 5, 1), true, false, true, true));
  add("SOLID", new AcDbSolid(kSite, kSite + AcGeVector3d(2, 0, 0), kSite + AcGeVector3d(0, 2, 0),
                             kSite + AcGeVector3d(2, 2, 0)));
  add("TRACE", new AcDbTrace(kSite, kSite + AcGeVector3d(3, 0, 0), kSite + AcGeVector3d(0, 1, 0),
                             kSite + AcGeVector3d(3, 1, 0)));
  auto* mt = new AcDbMText;
  mt->setLocation(kSite + AcGeVector3d(0, 50, 0));
  std::string longText;
  // With ü taking two bytes in UTF-8, ten pieces of 13 bytes and thirty of 14 make 550 bytes, so
  // the text needs at least three groups. The Python check looks at both its start and its end to
  // show that the pieces were joined in order.
  for (int i = 0; i < 40; ++i) longText += "Flurstück " + std::to_string(i) + " ";  // past one group's 250 bytes
  mt->setContents((longText + "\\PEnde").c_str());
  mt->setAttachment(AcDbMText::kMiddleCenter);
  mt->setWidth(80);
  add("MTEXT", mt);
  AcGePoint3dArray ctrl;
  for (int i = 0; i < 6; ++i) ctrl.append(kSite + AcGeVector3d(i * 10.0, (i % 2) * 8.0, 0));
  AcGeDoubleArray knots, weights;
  // Knots and weights are passed empty. The spline must still reach the file with a full knot
  // vector: 6 control points and degree 3 need 6 + 3 + 1 = 10 knots, the last number in "SPLINE 3
  // 6 10".
  add("SPLINE", new AcDbSpline(3, false, false, false, ctrl, knots, weights));
  // The major axis has to lie in the ellipse's plane. Here (-1, 20, 0.1) times (0.1, 0, 1) gives
  // -0.1 + 0.1 = 0. Its length is the square root of 401.01, or 20.025234, which ezdxf must find
  // again. Change one vector and the other has to follow.
  add("ELLIPSE", new AcDbEllipse(kSite + AcGeVector3d(0, 30, 0), AcGeVector3d(0.1, 0, 1).normal(),
                                 AcGeVector3d(-1, 20, 0.1), 0.3, 1.0, 5.0));
  // The points are 30 and 40 apart along the axes, so the aligned dimension measures 50, while the
  // rotated one measures the projection on a line turned by 0.3 radians. The digit in each
  // DIMENSION label is the type that ezdxf reports in the low three bits of dimtype.
  AcGePoint3d a = kSite, b = kSite + AcGeVector3d(30, 40, 0);
  add("DIMENSION0", new AcDbRotatedDimension(0.3, a, b, kSite + AcGeVector3d(0, -10, 0), "<> m"));
  add("DIMENSION1", new AcDbAlignedDimension(a, b, kSite + AcGeVector3d(-8, 6, 0)));
  add("DIMENSION2", new AcDb2LineAngularDimension(a, kSite + AcGeVector3d(10, 0, 0), kSite + AcGeVector3d(0, 1, 0),
                                                  kSite + AcGeVector3d(10, 11, 0), kSite + AcGeVector3d(8, 3, 0)));
  add("DIMENSION3", new AcDbDiametricDimension(kSite + AcGeVector3d(-7, 0, 0), kSite + AcGeVector3d(7, 0, 0), 2));
  add("DIMENSION4", new AcDbRadialDimension(kSite, kSite + AcGeVector3d(0, 12.5, 0), 3));
  add("DIMENSION5", new AcDb3PointAngularDimension(kSite, kSite + AcGeVector3d(10, 0, 0),
                                                   kSite + AcGeVector3d(0, 10, 0), kSite + AcGeVector3d(5, 5, 0)));
  auto* h = new AcDbHatch;
  h->setElevation(kSite.z);
  h->setPattern(AcDbHatch::kPreDefined, "ANSI31");
  h->setPatternScale(2);
  h->setPatternAngle(M_PI / 4);
  AcGePoint2dArray outer, hole;
  AcGeDoubleArray outerBulges, none;
  // The outer loop is a 40 x 20 rectangle run counter-clockwise. Bulge 0.4 on its second vertex
  // curves the right side outwards, so the area also depends on the bulge surviving the file.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 20.0}, {0.0, 20.0}}) outer.append(AcGePoint2d(kSite.x + x, kSite.y + y));
  outerBulges.append(0), outerBulges.append(0.4), outerBulges.append(0), outerBulges.append(0);
  h->appendLoop(AcDbHatch::kExternal, outer, outerBulges);
  for (auto [x, y] : {std::pair{10.0, 5.0}, {20.0, 5.0}, {20.0, 15.0}, {10.0, 15.0}}) hole.append(AcGePoint2d(kSite.x + x, kSite.y + y));
  // The empty bulge array means straight edges. The 10 x 10 square lies inside the outer loop, so
  // the hatch has two loops, as "HATCH ANSI31 2" expects.
  h->appendLoop(AcDbHatch::kDefault, hole, none);
  add("HATCH", h);
  // The circle is only the input for the region. It stays on the stack and is never appended,
  // whereas the region made from it goes to the database. If no region can be made, none is added
  // here, and the ezdxf check then misses "REGION".
  AcDbCircle rim(kSite + AcGeVector3d(0, -40, 0), AcGeVector3d::kZAxis, 6);
  AcDbVoidPtrArray curves, regions;
  curves.append(&rim);
  if (AcDbRegion::createFromCurves(curves, regions) == Acad::eOk) add("REGION", static_cast<AcDbRegion*>(regions[0]));
  auto* box = new AcDb3dSolid;
  box->createBox(3, 4, 5);
  // createBox centres the box on the origin, so lifting it by 2.5, half of its height 5, sets its
  // base at the height of kSite.
  box->transformBy(AcGeMatrix3d::translation(kSite.asVector() + AcGeVector3d(0, -60, 2.5)));
  add("3DSOLID", box);
  auto* pf = new AcDbPolyFaceMesh;
  for (auto [x, y, z] : {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 1.0}, {10.0, 10.0, 2.0}, {0.0, 10.0, 1.0}, {5.0, 15.0, 3.0}})
    pf->appendVertex(new AcDbPolyFaceMeshVertex(kSite + AcGeVector3d(x, y - 80, z)));
  // Face records name vertices by number, counting from 1 in the order they were appended. The
  // flags after them hide the third edge of this face. In the next record the last index 0 means
  // there is no fourth corner, so 4, 3, 5 is a triangle.
  pf->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 4, true, true, false, true));
  pf->appendFaceRecord(new AcDbFaceRecord(4, 3, 5, 0));
  add("POLYFACE", pf);
  AcGePoint3dArray grid;
  // The points go in row by row with j running fastest, which must agree with the sizes 3 and 4
  // given to the mesh: 3 rows of 4 points, 12 in total.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) grid.append(kSite + AcGeVector3d(j * 5.0, -100 - i * 5.0, (i + j) * 0.5));
  add("POLYMESH", new AcDbPolygonMesh(AcDb::kSimpleMesh, 3, 4, grid));
  return out;
}

// What must survive the file, per entity: extents, grip points and, for curves,
// length; dimensions their measurement and text; texts their contents.
std::string describe(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "cannot open";
  std::ostringstream out;
  // Twelve digits keep the rounding of the printed text far below the 1e-7 that sameDescription
  // tolerates, so a mismatch comes from the entity and not from the printing.
  out.precision(12);
  out << e->isA()->name();
  AcDbExtents ext;
  // Parts that an entity cannot supply are left out of the text. If only one of the two databases
  // supplies them, the word counts differ and the comparison fails.
  if (e->getGeomExtents(ext) == Acad::eOk)
    out << " box " << ext.minPoint().x << "," << ext.minPoint().y << "," << ext.minPoint().z << " "
        << ext.maxPoint().x << "," << ext.maxPoint().y << "," << ext.maxPoint().z;
  AcGePoint3dArray grips;
  AcDbIntArray modes, geomIds;
  e->getGripPoints(grips, modes, geomIds);
  // A grip point is written as one word, such as g10,20,0. The leading letter marks it for
  // sameDescription, which strips it before reading the numbers.
  for (const AcGePoint3d& p : grips) out << " g" << p.x << "," << p.y << "," << p.z;
  if (auto* c = AcDbCurve::cast(e)) {
    double end = 0, len = 0;
    if (c->getEndParam(end) == Acad::eOk && c->getDistAtParam(end, len) == Acad::eOk) out << " len " << len;
  }
  if (auto* d = AcDbDimension::cast(e)) {
    double v = 0;
    d->measurement(v);
    out << " measures " << v << " '" << d->formattedText() << "'";
  }
  if (auto* m = AcDbMText::cast(e)) out << " text '" << m->text() << "'";
  if (auto* b = dynamic_cast<AcDbMeshBody*>(e)) {
    double area = 0;
    b->getArea(area);
    out << " body " << b->cadhostTriangles().size() << " area " << area;
  }
  if (auto* pf = AcDbPolyFaceMesh::cast(e)) out << " faces " << pf->numFaces() << " vertices " << pf->numVertices();
  if (auto* pm = AcDbPolygonMesh::cast(e)) out << " grid " << pm->mSize() << "x" << pm->nSize();
  {
    AcDbVoidPtrArray parts;
    // A successful explode hands over newly made entities that belong to the caller. Only their
    // number is of interest, so they are deleted at once; without that they would leak.
    if (e->explode(parts) == Acad::eOk) {
      out << " explodes " << parts.length();
      for (void* p : parts) delete static_cast<AcDbEntity*>(p);
    }
  }
  if (auto* h = AcDbHatch::cast(e)) {
    double area = 0;
    h->getArea(area);
    out << " hatch " << h->numLoops() << " " << h->patternName() << " area " << area << " angle " << h->patternAngle();
  }
  if (auto* p = AcDbPolyline::cast(e)) {
    for (unsigned int i = 0; i < p->numVerts(); ++i) {
      double bulge = 0, s = 0, w = 0;
      p->getBulgeAt(i, bulge);
      p->getWidthsAt(i, s, w);
      out << " v" << bulge << "/" << s << "/" << w;
    }
  }
  e->close();
  return out.str();
}

// Close enough for reals that went through a plane's coordinates and back.
bool sameDescription(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string s, t;
  while (true) {
    // Both streams are advanced before the test, so the words stay paired. If one text ends first
    // the descriptions differ; if both end together no difference was found.
    bool more1 = static_cast<bool>(x >> s), more2 = static_cast<bool>(y >> t);
    if (more1 != more2) return false;
    if (!more1) return true;
    if (s == t) continue;
    // Compare the numbers in the words.
    std::replace(s.begin(), s.end(), ',', ' ');
    // Commas become blanks so that the stream can read the numbers one by one. For example,
    // g10,20,0 against g10,20,0.00000001 is compared as 10 20 0 against 10 20 0.00000001 and
    // passes.
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream ns(s.substr(s[0] == 'g' || s[0] == 'v' ? 1 : 0)), nt(t.substr(t[0] == 'g' || t[0] == 'v' ? 1 : 0));
    double u = 0, v = 0;
    int count = 0;
    while (ns >> u && nt >> v) {
      // The tolerance is relative above 1 and absolute below it: around 500 it allows 0.00005, and
      // near zero 0.0000001, where a purely relative limit would reject tiny remainders.
      if (std::fabs(u - v) > 1e-7 * std::max(1.0, std::fabs(u))) return false;
      ++count;
    }
    // Two words that differ and do not start with a number, such as class names, cannot be excused
    // by the tolerance.
    if (count == 0) return false;
  }
}
}  // namespace

TEST(EntityFile, EveryKindReadsBackAsItWasSaved) {
  std::string dir = quortest::FreshDir("kinds");
  AcDbDatabase db;
  std::vector<Made> made = everyKind(db);
  ASSERT_EQ(db.saveAs((dir + "/kinds.dxf").c_str()), Acad::eOk);
  // The false asks for a database without the default contents, because readDxfFile brings the
  // whole drawing.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/kinds.dxf").c_str()), Acad::eOk) << back.lastFileError();
  for (const Made& m : made) {
    AcDbObjectId id;
    // Object ids are valid only within their own database, so the handle written to the file is
    // the link between the two. The false keeps the lookup from creating an id for an unknown
    // handle.
    ASSERT_EQ(back.getAcDbObjectId(id, false, m.id.handle()), Acad::eOk) << m.name;
    std::string before = describe(m.id), after = describe(id);
    EXPECT_TRUE(sameDescription(before, after)) << m.name << "\n" << before << "\n" << after;
  }
  // The 2-D polyline's vertices are objects of their own, owned by it.
  AcDbObjectId plId;
  back.getAcDbObjectId(plId, false, made[3].id.handle());
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, plId, AcDb::kForRead), Acad::eOk);
  // The caller owns the iterator, so the unique_ptr frees it even when an assertion leaves the
  // test early.
  std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
  int n = 0;
  for (; !it->done(); it->step(), ++n) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(acdbOpenObject(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(v->ownerId(), plId);
    EXPECT_DOUBLE_EQ(v->startWidth(), 0.5);
    if (n == 1) {
      EXPECT_DOUBLE_EQ(v->bulge(), 0.3);
    }
    v->close();
  }
  pl->close();
  EXPECT_EQ(n, 4);

  // ezdxf finds each kind with its own data.
  std::string out;
  // The script prints one line per entity, and the checks below search those lines. It stands in a
  // raw string, so Python itself sees "\\PEnde" and turns it into a single backslash followed by
  // PEnde.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "ARC":
        print("ARC", round(e.dxf.radius, 6), round(e.dxf.start_angle, 4), round(e.dxf.end_angle, 4))
    elif t == "LWPOLYLINE":
        print("LWPOLYLINE", len(e), e.closed, [round(p[0], 3) for p in e.get_points("b")])
    elif t == "POLYLINE":
        mode = e.get_mode()
        if mode == "AcDbPolyFaceMesh":
            print("POLYFACE", len(list(e.faces())))
        elif mode == "AcDbPolygonMesh":
            print("POLYMESH", e.dxf.m_count, e.dxf.n_count)
        else:
            print("POLYLINE", "3d" if e.is_3d_polyline else "2d", len(e.vertices), e.is_closed)
    elif t == "MTEXT":
        print("MTEXT", len(e.text), e.text.endswith("\\PEnde"), e.text.startswith("Flurstück 0"))
    elif t == "SPLINE":
        print("SPLINE", e.dxf.degree, len(e.control_points), len(e.knots))
    elif t == "DIMENSION":
        print("DIMENSION", e.dimtype & 7)
    elif t == "ELLIPSE":
        print("ELLIPSE", round(e.dxf.ratio, 6), round(e.dxf.major_axis.magnitude, 6))
    elif t == "HATCH":
        print("HATCH", e.dxf.pattern_name, len(e.paths), round(e.dxf.pattern_scale, 3), round(e.dxf.pattern_angle, 3))
    elif t == "3DFACE":
        print("3DFACE", e.dxf.invisible)
    else:
        print(t)
)",
                                {dir + "/kinds.dxf"}, out),
            0)
      << out;
  // The strings are searched for anywhere in the output, so the order of the entities does not
  // matter. Numbers are in the file's units: the hatch angle of a quarter of pi appears as 45.0.
  // "True True" says that the long text kept its end and its start.
  for (const char* expected :
       {"errors 0", "ARC 15.0 28.6479 143.2394", "LWPOLYLINE 3 True [0.5, 0.0, -0.25]", "POINT", "POLYLINE 2d 4 False",
        "POLYLINE 3d 5 True", "3DFACE 2", "SOLID", "TRACE", "MTEXT", "True True", "SPLINE 3 6 10", "ELLIPSE 0.3 20.025234", "DIMENSION 0",
        "DIMENSION 1", "DIMENSION 2", "DIMENSION 3", "DIMENSION 4", "DIMENSION 5",
        "HATCH ANSI31 2 2.0 45.0", "REGION", "3DSOLID", "POLYFACE 2", "POLYMESH 3 4"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

TEST(VertexPolyline, VerticesFollowThePolylineIntoTheDatabaseAndBack) {
  AcDbDatabase db;
  AcGePoint3dArray pts;
  for (int i = 0; i < 3; ++i) pts.append(kSite + AcGeVector3d(i * 5.0, 0, i * 1.0));
  auto* pl = new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, false);
  // Before it is added, the iterator hands out the vertices themselves.
  {
    std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
    ASSERT_FALSE(it->done());
    EXPECT_TRUE(it->objectId().isNull());
    ASSERT_NE(AcDb3dPolylineVertex::cast(it->entity()), nullptr);
  }
  // A fourth vertex is appended while the polyline is still outside the database. Appending hands
  // it over, so the test does not delete it, and it must enter the drawing together with the other
  // three.
  auto* extra = new AcDb3dPolylineVertex(kSite + AcGeVector3d(15, 5, 3));
  ASSERT_EQ(pl->appendVertex(extra), Acad::eOk);
  int before = db.approxNumObjects();
  // The count is taken before the group opens and the group holds only the append, so undoing must
  // lead back to exactly that count.
  db.beginUndoGroup();
  AcDbObjectId id = append(db, pl);
  db.endUndoGroup();
  EXPECT_EQ(db.approxNumObjects(), before + 5);  // the polyline and its four vertices

  ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForWrite), Acad::eOk);
  double len = 0, end = 0;
  pl->getEndParam(end);
  pl->getDistAtParam(end, len);
  // The first three points are (5, 0, 1) apart, giving two segments of the square root of 26. The
  // appended vertex adds a step of (5, 5, 1), the square root of 51. The length therefore also
  // proves that the fourth vertex is part of the curve.
  EXPECT_NEAR(len, 2 * std::sqrt(26.0) + std::sqrt(25.0 + 25 + 1), 1e-9);
  // A copy keeps copies of the vertices, not the originals.
  auto* copy = AcDb3dPolyline::cast(pl->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->numVertices(), 4);
  EXPECT_TRUE(copy->cadhostVertexIds().empty());
  // Moving the polyline moves its vertex objects.
  ASSERT_EQ(pl->transformBy(AcGeMatrix3d::translation({0, 0, 10})), Acad::eOk);
  // The id is fetched while the polyline is still open, because after erase and close it is the
  // only way to reach the vertex.
  AcDbObjectId firstVertex = pl->cadhostVertexIds()[0];
  pl->erase();
  pl->close();
  EXPECT_TRUE(firstVertex.isErased());
  AcDb3dPolylineVertex* v = nullptr;
  // The last argument allows an erased object to be opened. The vertex is read this way to show
  // that it had moved up by 10 before it was erased with its polyline.
  ASSERT_EQ(acdbOpenObject(v, firstVertex, AcDb::kForRead, true), Acad::eOk);
  EXPECT_LE(v->position().distanceTo(kSite + AcGeVector3d(0, 0, 10)), 1e-6);
  v->close();
  AcGePoint3d copyStart;
  copy->getStartPoint(copyStart);
  // The original was moved and erased after the copy was made, yet the copy still starts at kSite.
  // It was never appended to a database, so the test has to delete it.
  EXPECT_LE(copyStart.distanceTo(kSite), 1e-6);
  delete copy;
  // Undone, the polyline and its vertices leave the drawing together.
  ASSERT_TRUE(db.undoGroup());
  EXPECT_EQ(db.approxNumObjects(), before);
}

TEST(EntityFile, AnEzdxfDrawingOfManyKindsReadsAndWritesBack) {
  std::string dir = quortest::FreshDir("rich");
  std::string path = dir + "/rich.dxf", out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.new("R2018", setup=True)
msp = doc.modelspace()
x0, y0 = 512345.0, 4012345.0
msp.add_linear_dim(base=(x0, y0 + 5), p1=(x0, y0), p2=(x0 + 30, y0)).render()
h = msp.add_hatch(color=3)
path = h.paths.add_edge_path()
path.add_line((x0, y0), (x0 + 10, y0))
path.add_arc((x0 + 10, y0 + 5), radius=5, start_angle=-90, end_angle=90)
path.add_line((x0 + 10, y0 + 10), (x0, y0 + 10))
path.add_line((x0, y0 + 10), (x0, y0))
h2 = msp.add_hatch()
h2.paths.add_polyline_path([(x0, y0, 0), (x0 + 4, y0, 0.5), (x0 + 4, y0 + 4, 0)], is_closed=True)
pf = msp.add_polyface()
pf.append_face([(x0, y0, 0), (x0 + 1, y0, 0), (x0 + 1, y0 + 1, 1)])
pf.append_face([(x0, y0, 0), (x0 + 1, y0 + 1, 1), (x0, y0 + 1, 0)])
msp.add_ellipse((x0, y0), major_axis=(3, 0), ratio=0.5)
msp.add_spline([(x0, y0), (x0 + 5, y0 + 3), (x0 + 10, y0), (x0 + 15, y0 + 2)])
msp.add_mtext("Zeile 1\\PZeile 2", dxfattribs={"insert": (x0, y0 + 20), "char_height": 2.5})
doc.layout("Layout1").add_line((0, 0), (100, 0))
doc.saveas(sys.argv[1])
)",
                                {path}, out),
            0)
      << out;
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  std::map<std::string, int> kinds;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    // An entity held only as a proxy is counted under "proxy:" and its DXF name. It therefore
    // cannot satisfy the counts of real classes checked after the loop.
    ++kinds[AcDbProxyEntity::cast(e) ? std::string("proxy:") + AcDbProxyEntity::cast(e)->originalDxfName()
                                     : std::string(e->isA()->name())];
    if (auto* d = AcDbRotatedDimension::cast(e)) {
      double v = 0;
      d->measurement(v);
      EXPECT_NEAR(v, 30, 1e-9);
    }
    if (auto* h = AcDbHatch::cast(e)) {
      double area = 0;
      h->getArea(area);
      // Both hatches have one loop and a solid fill, so their size tells them apart. The edge path
      // gives about 139.27. The other is a right triangle of area 8 plus the segment of bulge 0.5
      // on a chord of 4: radius 2.5, angle 4 atan(0.5), whose sine is 0.96, which makes about
      // 10.80.
      if (h->numLoops() == 1 && h->isSolidFill()) {
        // The edge path: a 10 x 10 square with a half disc on its right.
        if (area > 50) EXPECT_NEAR(area, 100 + M_PI * 25 / 2, 1e-6);
        else EXPECT_NEAR(area, 8 + 0.5 * 6.25 * (4 * std::atan(0.5) - 0.96), 1e-6);  // with its bulge
      }
    }
    if (auto* pf = AcDbPolyFaceMesh::cast(e)) {
      // The script adds two triangles with six corners between them. Two of the corners are
      // shared, so four distinct vertices must remain.
      EXPECT_EQ(pf->numFaces(), 2);
      EXPECT_EQ(pf->numVertices(), 4);
    }
    if (auto* m = AcDbMText::cast(e)) {
      // The paragraph code \P in the file comes back from text() as a line break.
      EXPECT_EQ(m->text(), "Zeile 1\nZeile 2");
    }
    e->close();
  }
  ms->close();
  EXPECT_EQ(kinds["AcDbRotatedDimension"], 1);
  EXPECT_EQ(kinds["AcDbHatch"], 2);
  EXPECT_EQ(kinds["AcDbPolyFaceMesh"], 1);
  EXPECT_EQ(kinds["AcDbSpline"], 1);
  EXPECT_EQ(kinds["AcDbMText"], 1);
  EXPECT_EQ(kinds["AcDbEllipse"], 1);
  AcDbBlockTableRecord* ps = nullptr;
  ASSERT_EQ(acdbOpenObject(ps, db.paperSpaceId(), AcDb::kForRead), Acad::eOk);
  // The line that the script drew on Layout1 has to arrive in paper space. Only a lower bound is
  // checked, so further entities on the layout do no harm.
  EXPECT_GE(ps->numEntities(), 1);
  ps->close();

  // Written back, ezdxf audits it clean and finds the same kinds.
  ASSERT_EQ(db.saveAs((dir + "/back.dxf").c_str()), Acad::eOk);
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
print(sorted(Counter(e.dxftype() for e in doc.modelspace()).items()))
e = doc.modelspace().query("ELLIPSE")[0]
print("ellipse", round(e.dxf.ratio, 3), round(e.dxf.major_axis.x, 3))
)",
                                {dir + "/back.dxf"}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  // The script prints the sorted counts as pairs, hence the brackets and quotes in the searched
  // text. The polyface mesh is a POLYLINE in DXF and is counted under that name.
  EXPECT_NE(out.find("('DIMENSION', 1)"), std::string::npos) << out;
  EXPECT_NE(out.find("('HATCH', 2)"), std::string::npos) << out;
  EXPECT_NE(out.find("('POLYLINE', 1)"), std::string::npos) << out;
  EXPECT_NE(out.find("ellipse 0.5 3.0"), std::string::npos) << out;
}

// A polyline or reference read from a stream names vertices and attributes by handle;
// added to a drawing it does not take over those of another entity, so the saved
// drawing has each object once and reads back.
TEST(VertexPolyline, AnEntityReadFromAStreamOwnsOnlyWhatItBrings) {
  const std::string dir = quortest::FreshDir("streamed");
  AcDbDatabase db;
  Site site = buildSite(db, false);
  AcGePoint3dArray pts;
  for (int i = 0; i < 3; ++i) pts.append(kSite + AcGeVector3d(i * 5.0, 0, i * 1.0));
  AcDbObjectId plId = append(db, new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, false));
  for (AcDbObjectId source : {plId, site.reference}) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, source, AcDb::kForRead), Acad::eOk);
    AcDbMemoryDwgFiler out(&db, AcDb::kFileFiler);
    ASSERT_EQ(e->dwgOutFields(&out), Acad::eOk);
    // create makes an empty object of the source's own class, so the same loop serves the polyline
    // and the reference. dwgInFields then fills it from what the source wrote.
    auto* copy = AcDbEntity::cast(e->isA()->create());
    e->close();
    AcDbMemoryDwgFiler in(&db, AcDb::kFileFiler, out.takeData());
    ASSERT_EQ(copy->dwgInFields(&in), Acad::eOk);
    // The copy enters the same database in which the source still holds its parts. This is the
    // moment when the vertex handles in the stream could be mistaken for the copy's own.
    append(db, copy);
  }
  AcDb3dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, plId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pl->numVertices(), 3);
  const std::vector<AcDbObjectId> vertices = pl->cadhostVertexIds();
  pl->close();
  for (AcDbObjectId v : vertices) {
    AcDbObject* vertex = nullptr;
    ASSERT_EQ(acdbOpenObject(vertex, v, AcDb::kForRead), Acad::eOk);
    // The count alone would not show a change of owner, so the vertices are opened one by one and
    // must still name the source polyline.
    EXPECT_EQ(vertex->ownerId(), plId);
    vertex->close();
  }
  const std::string path = dir + "/streamed.dxf";
  ASSERT_EQ(db.dxfOut(path.c_str()), Acad::eOk);
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  AcDbObjectId backPl;
  back.getAcDbObjectId(backPl, false, plId.handle());
  ASSERT_EQ(acdbOpenObject(pl, backPl, AcDb::kForRead), Acad::eOk);
  // In the reread drawing the source polyline is found by its handle and must still have its three
  // vertices, which shows that the copy took none of them on the way through the file.
  EXPECT_EQ(pl->numVertices(), 3);
  pl->close();
}

}  // namespace dxftest
