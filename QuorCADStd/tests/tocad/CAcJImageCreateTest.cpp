/*
 * Converts one model entity at a time through CAcJImage::CreateJImage2AcDb and checks the host
 * entity that comes back, or that none does. Most tests build their shapes at the points of
 * kSites, so the same expectations are held at different coordinates. The Convert helper owns the
 * result for checks made in memory. Where the drawing itself matters, the entity is appended to a
 * side drawing instead, and ReadBack runs a short ezdxf script over it whose printed text is
 * compared. A null result is part of the contract: degenerate, unknown or definition-type input
 * must yield no entity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "../create/CadStdImageFiles.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "ToCadTestUtil.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbRasterImage.h"
#include "cadhost/AcDbText.h"

namespace {

using cadstdtest::WorkingDrawing;
using tocadtest::At;
using tocadtest::kSites;

// Wraps the conversion so that its result is deleted with the returned pointer. The output starts
// as the bogus address 1, not null, so a conversion that draws nothing has to set it to null
// itself. If it left the argument untouched, the null checks would fail and the unique_ptr would
// try to delete address 1.
std::unique_ptr<AcDbEntity> Convert(JImage& e, AcDbDatabase* db) {
  AcDbEntity* out = reinterpret_cast<AcDbEntity*>(1);
  CAcJImage::CreateJImage2AcDb(&e, out, db);
  return std::unique_ptr<AcDbEntity>(out);
}

TEST(CAcJImageCreate, LinesKeepTheirScaleColourLayerAndExtendedData) {
  WorkingDrawing w;
  AcDbDatabase side(true, true);  // the target is not the working drawing
  tocadtest::AddLayer(&side, "Road", 3);
  for (const JPoint3d& at : kSites) {
    // The two lengths bracket the limit for a degenerate line: 0.000005 yields nothing while
    // 0.00002 is still drawn, so the cut-off lies between them.
    JLine tiny(At(at, 0, 0), At(at, 0.000005, 0), "Road");
    EXPECT_EQ(Convert(tiny, &side), nullptr);
    JLine shortLine(At(at, 0, 0), At(at, 0.00002, 0), "Road");
    shortLine.m_dLineTypeScale = 2.5;
    auto got = Convert(shortLine, &side);
    ASSERT_NE(got, nullptr);
    // The expected point goes through PointJ2AcGe as well, which lets the comparison be exact even
    // at a site with large coordinates.
    EXPECT_EQ(AcDbLine::cast(got.get())->endPoint(), CAcGeo3D::PointJ2AcGe(At(at, 0.00002, 0)));
    EXPECT_EQ(got->linetypeScale(), 2.5);
  }

  // Colour 256 means by layer, and lower values such as 1 and 7 are kept as index colours. A layer
  // the target lacks does not stop the drawing: "Missing" ends up on layer "0", and its colour 7
  // is unaffected. The index of the by-layer row is not compared.
  struct Case {
    int colour;
    const char* layer;
    bool byLayer;
    int index;
    const char* onLayer;
  } cases[] = {
      {256, "Road", true, 256, "Road"},
      {1, "Road", false, 1, "Road"},
      {7, "Missing", false, 7, "0"},
  };
  for (const Case& c : cases) {
    JLine line(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), c.layer);
    line.m_nColor = c.colour;
    auto got = Convert(line, &side);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->color().isByLayer(), c.byLayer) << c.colour;
    if (!c.byLayer) EXPECT_EQ(got->colorIndex(), c.index);
    EXPECT_EQ(got->layer(), c.onLayer);
  }
  JLine trueColour(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "");
  // Values from 257 up carry a true colour as an offset, here 0x123456 above 257, so the result
  // has to be by colour and not by index.
  trueColour.m_nColor = 257 + 0x123456;
  EXPECT_TRUE(Convert(trueColour, &side)->color().isByColor());
}

// Bill items marked XDATA (any case) travel as extended data that the saved side drawing
// carries: the application name is known to the drawing the entity goes to.
TEST(CAcJImageCreate, ExtendedDataItemsReachTheTargetDrawing) {
  WorkingDrawing w;
  AcDbDatabase side(true, true);
  JLine line(JPoint3d(1, 2, 0), JPoint3d(3, 4, 0), "");
  // The mixed-case tag shows that the match ignores case. The next item has the tag TEXT, so it
  // must leave neither extended data nor an application name behind.
  line.m_Bill.Add(BillItem("QR_ROAD", "K1+200", "xData"));
  line.m_Bill.Add(BillItem("QR_NOTE", "not carried", "TEXT"));
  AcDbEntity* e = nullptr;
  CAcJImage::CreateJImage2AcDb(&line, e, &side);
  ASSERT_NE(e, nullptr);
  // The entity has to be in model space before the drawing is read back, since the script finds it
  // by querying msp. No unique_ptr holds it here, as it now belongs to the drawing.
  cadstdtest::Append(side.modelSpaceId(), e);
  const std::string out = tocadtest::ReadBack(&side, "xdata", R"(
for e in msp.query('LINE'):
    for app in ('QR_ROAD', 'QR_NOTE'):
        print(app, e.has_xdata(app) and [v for c, v in e.get_xdata(app)])
print('appids', sorted(a.dxf.name for a in doc.appids if a.dxf.name.startswith('QR_')))
)");
  // The script's "and" stops at a false has_xdata, which is why QR_NOTE prints False instead of a
  // list. The appids line proves that the one application name registered is that of the carried
  // item.
  EXPECT_EQ(out, "QR_ROAD [\'K1+200\']\nQR_NOTE False\nappids [\'QR_ROAD\']\n");
}

// The polyline's points are turned into its plane and the entity turned back: wherever
// it lies, its vertices are where the model put them.
TEST(CAcJImageCreate, PolylinesLieWhereTheModelPutThem) {
  WorkingDrawing w;
  AcDbDatabase side(true, true);
  // Coordinates as the peer's script below prints them: tenths of a millimetre.
  auto fmt = [](double v) {
    // Mirrors the script's fmt so both sides print the same text. 7.5 becomes "7.5000" and then
    // "7.5"; 10 becomes "10.0000", "10." and then "10"; -0.00001 becomes "-0.0000", "-0" and then
    // "0". Stripping zeros stops at the decimal point, which "%.4f" writes for any finite number,
    // so the zeros of 100 survive.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string t = buf;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t == "-0" ? std::string("0") : t;
  };
  std::string expect;
  // Runs on across the sites because the script numbers the entities of the whole model space with
  // enumerate. Resetting it for each site would break the comparison.
  int n = 0;
  for (const JPoint3d& at : kSites) {
    // Flat at an elevation, two vertices.
    JPoint3dArray flat;
    flat.Add(At(at, 0, 0, 7.5));
    flat.Add(At(at, 10, 5, 7.5));
    JPolyLine a(flat, 0, 0, "", 1);
    // Closed, heights differ: a 3-D polyline.
    JPoint3dArray rising;
    // Three points always share some plane, so it is not flatness as such that decides the kind.
    // These heights 0, 2 and 4 leave the plane of the polyline's own normal, which is not set
    // here, and that makes it a 3-D polyline.
    rising.Add(At(at, 0, 0, 0));
    rising.Add(At(at, 10, 0, 2));
    rising.Add(At(at, 10, 10, 4));
    JPolyLine b(rising, 1, 0, "", 1);
    // In a tilted plane through the site: x + z = const, normal (1, 0, 1)/√2.
    JPoint3dArray tilted;
    tilted.Add(At(at, 0, 0, 0));
    tilted.Add(At(at, 3, 4, -3));
    tilted.Add(At(at, -2, 6, 2));
    JPolyLine c(tilted, 1, 0, "", 1);
    // The offsets satisfy the plane equation: 0 + 0, 3 - 3 and -2 + 2 are all 0. Because the
    // points lie in the plane of this unit normal, the result is a lightweight polyline although
    // the heights differ, unlike the rising one above.
    c.m_Normal = JPoint3d(std::sqrt(0.5), 0, std::sqrt(0.5));
    for (JPolyLine* pl : {&a, &b, &c}) {
      AcDbEntity* e = nullptr;
      CAcJImage::CreateJImage2AcDb(pl, e, &side);
      ASSERT_NE(e, nullptr);
      cadstdtest::Append(side.modelSpaceId(), e);
      expect += std::to_string(n++) + (pl == &b ? " POLYLINE" : " LWPOLYLINE");
      for (int i = 0; i < pl->m_Points.GetSize(); ++i)
        expect += " " + fmt(pl->m_Points[i].x) + "," + fmt(pl->m_Points[i].y) + "," +
                  fmt(pl->m_Points[i].z);
      expect += "\n";
    }
  }
  // The peer gives each vertex in world coordinates; the test prints them rounded to
  // tenths of a millimetre, as the model points are.
  const std::string out = tocadtest::ReadBack(&side, "polylines", R"(
def fmt(v):
    t = ('%.4f' % v).rstrip('0').rstrip('.')
    return '0' if t == '-0' else t
for i, e in enumerate(msp):
    if e.dxftype() == 'LWPOLYLINE':
        pts = list(e.vertices_in_wcs())
    else:
        pts = [v.dxf.location for v in e.vertices]
    print(i, e.dxftype(), ' '.join(','.join(fmt(c) for c in p) for p in pts))
)");
  EXPECT_EQ(out, expect);
}

TEST(CAcJImageCreate, PolylineWidthsFallBackToTheModelWidth) {
  WorkingDrawing w;
  JPoint3dArray pts;
  pts.Add(JPoint3d(0, 0, 0));
  pts.Add(JPoint3d(1, 0, 0));
  pts.Add(JPoint3d(2, 1, 0));
  JPolyLine pl(pts, 0, 0, "", 1);
  pl.m_dWidth = 0.9;
  // The arrays are deliberately shorter than the three vertices, to reach each step of the
  // fallback.
  pl.m_StartWidths = {0.1, 0.2};
  pl.m_EndWidths = CDoubleArray{0.15};
  pl.m_Bulges = CDoubleArray{0.5};
  auto got = Convert(pl, w.db());
  auto* poly = AcDbPolyline::cast(got.get());
  ASSERT_NE(poly, nullptr);
  ASSERT_EQ(poly->numVerts(), 3u);
  // Vertex 0 has both widths, 0.1 and 0.15. Vertex 1 has a start of 0.2 but no end, so the end
  // repeats the start. Vertex 2 has neither and takes m_dWidth, 0.9, for both.
  const double want[3][2] = {{0.1, 0.15}, {0.2, 0.2}, {0.9, 0.9}};
  for (unsigned i = 0; i < 3; ++i) {
    double s, e;
    poly->getWidthsAt(i, s, e);
    EXPECT_EQ(s, want[i][0]) << i;
    EXPECT_EQ(e, want[i][1]) << i;
  }
  double bulge;
  poly->getBulgeAt(0, bulge);
  EXPECT_EQ(bulge, 0.5);
  // The model gives a bulge for the first vertex alone; one without an entry must read as 0, a
  // straight segment.
  poly->getBulgeAt(1, bulge);
  EXPECT_EQ(bulge, 0);
}

TEST(CAcJImageCreate, FilledPolylinesBecomeHatchesAndPictures) {
  WorkingDrawing w;
  for (const JPoint3d& at : kSites) {
    JPoint3dArray pts;
    pts.Add(At(at, 0, 0, 4));
    pts.Add(At(at, 10, 0, 4));
    pts.Add(At(at, 10, 10, 4));
    JPolyLine fill(pts, 1, 0, "", 1);
    fill.m_bFill = 1;
    fill.m_sHatch = "";
    auto got = Convert(fill, w.db());
    auto* hatch = AcDbHatch::cast(got.get());
    ASSERT_NE(hatch, nullptr);
    EXPECT_STREQ(hatch->patternName(), "SOLID");
    EXPECT_EQ(hatch->elevation(), 4) << "the hatch lies at the polyline's height";
    // Two points enclose no area, so a filled polyline of two vertices gives no entity at all, not
    // even an outline.
    JPoint3dArray two;
    two.Add(At(at, 0, 0));
    two.Add(At(at, 1, 0));
    JPolyLine thin(two, 0, 0, "", 1);
    thin.m_bFill = 1;
    EXPECT_EQ(Convert(thin, w.db()), nullptr);
  }

  // A filled triangle in a tilted plane: the hatch's boundary in world coordinates is the
  // model's triangle, as the peer reads it.
  AcDbDatabase side(true, true);
  for (const JPoint3d& at : kSites) {
    JPoint3dArray pts;
    pts.Add(At(at, 0, 0, 0));
    pts.Add(At(at, 3, 4, -3));
    pts.Add(At(at, -2, 6, 2));
    JPolyLine fill(pts, 1, 0, "", 1);
    fill.m_bFill = 1;
    fill.m_Normal = JPoint3d(std::sqrt(0.5), 0, std::sqrt(0.5));
    // The raw pointer is passed to Append after the cast is checked, so the side drawing holds the
    // hatch when it is read back.
    AcDbEntity* e = nullptr;
    CAcJImage::CreateJImage2AcDb(&fill, e, &side);
    ASSERT_NE(AcDbHatch::cast(e), nullptr);
    cadstdtest::Append(side.modelSpaceId(), e);
  }
  // Hatch boundary points are stored as 2-D points in the plane of the extrusion, so the script
  // adds the elevation as z and turns them to world coordinates with OCS. Taking the first three
  // points keeps a repeated closing vertex, if there is one, out of the comparison.
  const std::string hatches = tocadtest::ReadBack(&side, "tilted", R"(
from ezdxf.math import OCS
for h in msp.query('HATCH'):
    ocs = OCS(h.dxf.extrusion)
    z = h.dxf.elevation.z
    for path in h.paths:
        pts = [ocs.to_wcs((v[0], v[1], z)) for v in path.vertices]
        print(' '.join('%.4f,%.4f,%.4f' % tuple(p) for p in pts[:3]))
)");
  char want[400];
  // The expected text assumes that kSites holds two sites with the origin first: this line is the
  // triangle there, and wantSite below is the same triangle moved to kSites[1]. Adding or
  // reordering sites means changing both.
  std::snprintf(want, sizeof want, "%.4f,%.4f,%.4f %.4f,%.4f,%.4f %.4f,%.4f,%.4f\n", 0.0, 0.0, 0.0,
                3.0, 4.0, -3.0, -2.0, 6.0, 2.0);
  const JPoint3d s = kSites[1];
  char wantSite[400];
  std::snprintf(wantSite, sizeof wantSite, "%.4f,%.4f,%.4f %.4f,%.4f,%.4f %.4f,%.4f,%.4f\n", s.x,
                s.y, 0.0, s.x + 3, s.y + 4, -3.0, s.x - 2, s.y + 6, 2.0);
  EXPECT_EQ(hatches, std::string(want) + wantSite);

  const std::string dir = quortest::FreshDir("tocadpic");
  const std::string file = dir + "/site_photo-1.png";
  cadstdtest::WriteBmp(file, 4, 4, 3);
  JPoint3dArray pts;
  // The corners span a rectangle 10 wide and 5 high. With the fill flag, m_nEdge 3 and a file path
  // in m_sHatch, the result is a raster image where the triangles above became hatches.
  pts.Add(JPoint3d(2, 3, 0));
  pts.Add(JPoint3d(12, 3, 0));
  pts.Add(JPoint3d(12, 8, 0));
  JPolyLine pic(pts, 1, 0, "", 1);
  pic.m_bFill = 1;
  pic.m_nEdge = 3;
  pic.m_sHatch = file;
  auto got = Convert(pic, w.db());
  auto* image = AcDbRasterImage::cast(got.get());
  ASSERT_NE(image, nullptr);
  AcDbDictionary* dict = nullptr;
  // Converting the picture must have created the image dictionary in the target drawing, although
  // the image itself was not appended to it.
  const AcDbObjectId dictId = AcDbRasterImageDef::imageDictionary(w.db());
  ASSERT_FALSE(dictId.isNull());
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForRead), Acad::eOk);
  // The key is derived from the file name: site_photo-1.png is found with the prefix Img, without
  // its underscore and hyphen, and cut off after ".p".
  EXPECT_TRUE(dict->has("Imgsitephoto1.p"));
  // An object opened with acdbOpenObject stays open until it is closed, which would block a later
  // open for writing.
  dict->close();
}

TEST(CAcJImageCreate, TextsTakeTheHostsVerticalModes) {
  WorkingDrawing w;
  // Pairs the model's vertical code with the host's mode. The horizontal code stays 1, which must
  // come out as centred in each row.
  struct Case {
    int model;
    AcDb::TextVertMode host;
  } cases[] = {
      {0, AcDb::kTextTop}, {1, AcDb::kTextVertMid}, {2, AcDb::kTextBottom}, {3, AcDb::kTextBase}};
  for (const JPoint3d& at : kSites)
    for (const Case& c : cases) {
      JText t(At(at, 5, 6), "K0+100", 1, c.model, "", 2.5, 0.8);
      t.m_dAngle = 0.3;
      auto got = Convert(t, w.db());
      auto* text = AcDbText::cast(got.get());
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->verticalMode(), c.host);
      EXPECT_EQ(text->horizontalMode(), AcDb::kTextCenter);
      EXPECT_EQ(text->height(), 2.5);
      EXPECT_EQ(text->rotation(), 0.3);
      // A text that is not left and baseline justified is anchored by its alignment point, so that
      // is where the model's point must appear. The position is a derived value, checked
      // separately below.
      EXPECT_EQ(text->alignmentPoint(), CAcGeo3D::PointJ2AcGe(At(at, 5, 6)));
      // The position the drawing API answers is the turned text's own.
      AcDbText same;
      // Builds a reference text with the same properties and lets the host work out its position.
      // adjustAlignment has to come last, because the result depends on the string, height, width
      // factor, style, rotation and modes set before it.
      same.setTextString("K0+100");
      same.setHeight(2.5);
      same.setWidthFactor(0.8);
      same.setTextStyle(text->textStyle());
      same.setRotation(0.3);
      same.setHorizontalMode(text->horizontalMode());
      same.setVerticalMode(text->verticalMode());
      same.setAlignmentPoint(text->alignmentPoint());
      same.adjustAlignment(w.db());
      // The tolerance grows with the size of the site's coordinates, since rounding errors do too.
      EXPECT_LE(text->position().distanceTo(same.position()), 1e-9 * (1 + std::fabs(at.x) + std::fabs(at.y)));
    }
  JText empty(JPoint3d(), "", 0, 0, "", 2.5, 1);
  EXPECT_EQ(Convert(empty, w.db()), nullptr);
  JText flat(JPoint3d(), "A", 0, 0, "", 1, 1);
  // A text with a height of zero yields no entity, even though it has a string.
  flat.m_dHeight = 0;
  EXPECT_EQ(Convert(flat, w.db()), nullptr);
  JText shx(JPoint3d(), "A", 0, 0, "", 2, 1);
  shx.SetDepth(1);
  shx.m_Font = JFont("S", "S", "txt.shx", "", 2, 1);
  EXPECT_NE(AcDbText::cast(Convert(shx, w.db()).get()), nullptr)
      << "a 3-D text in a shape font stays a text";
}

TEST(CAcJImageCreate, ArcsCirclesPointsAndDegenerateOnes) {
  WorkingDrawing w;
  for (const JPoint3d& at : kSites) {
    // Start and end angle are both 1, so the arc sweeps nothing and is dropped instead of turning
    // into a full circle.
    JArc equal(At(at, 0, 0), 2, 1, 1, 0, "");
    EXPECT_EQ(Convert(equal, w.db()), nullptr);
    // Host arcs run counter-clockwise. A clockwise arc from 0.5 to 2 covers the same points as a
    // counter-clockwise one from 2 to 0.5, so the angles must come out swapped.
    JArc cw(At(at, 0, 0), 2, 0.5, 2, 1, "");
    auto got = Convert(cw, w.db());
    auto* arc = AcDbArc::cast(got.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->startAngle(), 2);
    EXPECT_EQ(arc->endAngle(), 0.5);
    // A radius of 0.00001 is already too small to draw.
    JCircle tiny(At(at, 0, 0), 0.00001, "");
    EXPECT_EQ(Convert(tiny, w.db()), nullptr);
    JCircle circle(At(at, 1, 1, 3), 4, "");
    auto c = Convert(circle, w.db());
    ASSERT_NE(AcDbCircle::cast(c.get()), nullptr);
    EXPECT_EQ(AcDbCircle::cast(c.get())->center(), CAcGeo3D::PointJ2AcGe(At(at, 1, 1, 3)));
    JPoint point;
    point.m_ptPosition = At(at, 3, 4, 5);
    auto p = Convert(point, w.db());
    ASSERT_NE(AcDbPoint::cast(p.get()), nullptr) << "model points are drawn";
    EXPECT_EQ(AcDbPoint::cast(p.get())->position(), CAcGeo3D::PointJ2AcGe(At(at, 3, 4, 5)));
  }
}

// Arcs and texts in leaning planes (about x, about y, a slope, facing down) lie in the
// drawing where the model shows them: the same normal, the same ends, the same baseline.
TEST(CAcJImageCreate, LeaningArcsAndTextsKeepTheirPlane) {
  WorkingDrawing w;
  // The third normal is only roughly of unit length: 0.09 + 0.16 + 0.749956 is 0.999956. That is
  // why the expected normal is normalised before it is compared.
  const JPoint3d normals[] = {JPoint3d(0, -1, 0), JPoint3d(1, 0, 0), JPoint3d(0.3, -0.4, 0.866),
                              JPoint3d(0, 0, -1)};
  auto near = [](const AcGePoint3d& a, const AcGePoint3d& b, double size) {
    return a.distanceTo(b) <= 1e-12 * size;
  };
  for (const JPoint3d& at : kSites)
    for (const JPoint3d& normal : normals) {
      // Scales the tolerance with the coordinates; the floor of 1 keeps it from shrinking to zero
      // at the origin.
      const double size = std::max(1.0, std::fabs(at.x) + std::fabs(at.y));
      const AcGeVector3d n = AcGeVector3d(normal.x, normal.y, normal.z).normal();
      for (int reverse : {0, 1}) {
        JArc model(At(at, 3, 4, 2), 5, 0.4, 2.1, reverse, "");
        model.m_Normal = normal;
        auto got = Convert(model, w.db());
        auto* arc = AcDbArc::cast(got.get());
        ASSERT_NE(arc, nullptr);
        EXPECT_TRUE(arc->normal().isEqualTo(n));
        double a = 0, b = 0;
        // Puts the model's angles in the order of the host's arc: for both values of reverse, the
        // point at a must be the host's start and the point at b its end. Comparing points instead
        // of angles matters because the two sides may measure angles from different axes in a
        // leaning plane.
        model.GetClockwiseAngle(a, b);
        AcGePoint3d first, last;
        ASSERT_EQ(arc->getStartPoint(first), Acad::eOk);
        ASSERT_EQ(arc->getEndPoint(last), Acad::eOk);
        EXPECT_TRUE(near(first, CAcGeo3D::PointJ2AcGe(model.getPoint(a)), size))
            << "normal " << normal.x << "," << normal.y << "," << normal.z << " reverse " << reverse;
        EXPECT_TRUE(near(last, CAcGeo3D::PointJ2AcGe(model.getPoint(b)), size));
        EXPECT_NEAR(arc->radius(), 5, 1e-12);
      }
      // Codes 0 and 3 give a baseline text at the left, so the model's point is the host's
      // position itself and can be compared exactly.
      JText text(At(at, 5, 6, 1), "K0+100", 0, 3, "", 2.5, 1);
      text.m_Normal = normal;
      text.m_dAngle = 0.3;
      auto got = Convert(text, w.db());
      auto* placed = AcDbText::cast(got.get());
      ASSERT_NE(placed, nullptr);
      EXPECT_TRUE(placed->normal().isEqualTo(n));
      EXPECT_EQ(placed->position(), CAcGeo3D::PointJ2AcGe(At(at, 5, 6, 1)));
      // The baseline in the world: the model's along its own plane, the drawing's along
      // the arbitrary-axis plane of the normal.
      JMatrix turn;
      // The rotation cannot simply be compared with 0.3, because model and host may choose
      // different x axes in the same plane. For the normal (1, 0, 0) the host's arbitrary-axis
      // rule gives (0, 1, 0) as x axis. So both baselines are turned into world directions and
      // those are compared.
      turn.Rotating(JVector(0, 0, 1, 0), JVector(normal));
      JVector along;
      turn.Transform(JVector(std::cos(0.3), std::sin(0.3), 0, 0), along);
      AcGeVector3d base(std::cos(placed->rotation()), std::sin(placed->rotation()), 0);
      base.transformBy(AcGeMatrix3d::planeToWorld(n));
      EXPECT_LE((base - AcGeVector3d(along.x, along.y, along.z)).length(), 1e-12)
          << "normal " << normal.x << "," << normal.y << "," << normal.z;
    }
}

TEST(CAcJImageCreate, DimensionsByKind) {
  WorkingDrawing w;
  for (const JPoint3d& at : kSites) {
    JDimLinear d;
    d.m_pt1 = At(at, 0, 0);
    d.m_pt2 = At(at, 10, 0);
    d.m_ptDim = At(at, 5, 3);
    d.m_dAngle = 0.25;
    // One dimension object is reused for all the kinds, so each step changes just the fields it
    // needs and relies on what the earlier ones left.
    d.m_nKind = JDimLinear::Rotated;
    auto rotated = Convert(d, w.db());
    ASSERT_NE(AcDbRotatedDimension::cast(rotated.get()), nullptr);
    EXPECT_EQ(AcDbRotatedDimension::cast(rotated.get())->rotation(), 0.25);
    EXPECT_EQ(AcDbRotatedDimension::cast(rotated.get())->xLine2Point(),
              CAcGeo3D::PointJ2AcGe(At(at, 10, 0)));
    d.m_nKind = JDimLinear::Aligned;
    EXPECT_NE(AcDbAlignedDimension::cast(Convert(d, w.db()).get()), nullptr);
    d.m_nKind = JDimLinear::DotMark;
    // DotMark yields a point entity at the first measured point instead of a dimension.
    auto point = Convert(d, w.db());
    ASSERT_NE(AcDbPoint::cast(point.get()), nullptr);
    EXPECT_EQ(AcDbPoint::cast(point.get())->position(), CAcGeo3D::PointJ2AcGe(At(at, 0, 0)));
    // A kind the conversion does not know yields nothing.
    d.m_nKind = 6;
    EXPECT_EQ(Convert(d, w.db()), nullptr);
    // The kind goes back to a valid one first; otherwise the null below would come from kind 6 and
    // prove nothing about coinciding points.
    d.m_nKind = JDimLinear::Rotated;
    d.m_pt2 = d.m_pt1;
    EXPECT_EQ(Convert(d, w.db()), nullptr) << "coinciding measured points";
    // The third point on the first is no reason to drop it: only the measured ones count.
    d.m_pt2 = At(at, 10, 0);
    d.m_ptDim = d.m_pt1;
    EXPECT_NE(Convert(d, w.db()), nullptr);
  }
}

TEST(CAcJImageCreate, BlocksDefinitionsAndCarriedEntities) {
  WorkingDrawing w;
  // A reference can be made only to a block that the target drawing defines, so Peg is added
  // first. The same reference renamed to "Missing" below gives null.
  const AcDbObjectId peg = cadstdtest::AddBlock(w.db(), "Peg");
  cadstdtest::Append(peg, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  JBlock ref;
  ref.m_sBlockName = "Peg";
  ref.m_ptInsert = At(kSites[1], 1, 2, 3);
  ref.m_ptScale = JPoint3d(2, 3, 1);
  ref.m_dAngle = 0.5;
  auto got = Convert(ref, w.db());
  auto* br = AcDbBlockReference::cast(got.get());
  ASSERT_NE(br, nullptr);
  EXPECT_EQ(br->blockTableRecord(), peg);
  EXPECT_EQ(br->position(), CAcGeo3D::PointJ2AcGe(At(kSites[1], 1, 2, 3)));
  EXPECT_EQ(br->rotation(), 0.5);
  EXPECT_EQ(br->scaleFactors().sy, 3);
  ref.m_sBlockName = "Missing";
  EXPECT_EQ(Convert(ref, w.db()), nullptr);

  // A definition taken from a drawing file: defined in the drawing, no entity.
  const std::string file = quortest::FreshDir("tocaddef") + "/parts.dxf";
  {
    // The inner scope closes this source drawing once it is saved, so the definition below has to
    // come from the file on disk.
    AcDbDatabase parts(true, true);
    cadstdtest::Append(parts.modelSpaceId(),
                       new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2));
    ASSERT_EQ(parts.saveAs(file.c_str()), Acad::eOk);
  }
  JBlockTable def;
  def.m_sBlockName = "Manhole";
  EXPECT_EQ(Convert(def, w.db()), nullptr);
  EXPECT_TRUE(CAcBlockOpr::getBlockId("Manhole", w.db()).isNull()) << "no file: nothing defined";
  // Converting the definition returns null with and without a file. What differs is the side
  // effect: with a file, the block Manhole exists in the target drawing afterwards.
  def.m_sExtra = file;
  EXPECT_EQ(Convert(def, w.db()), nullptr);
  EXPECT_FALSE(CAcBlockOpr::getBlockId("Manhole", w.db()).isNull());

  JImage carried;
  carried.m_sPlatform = "AcDb";
  auto* host = new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0));
  carried.m_pPlatform = host;
  // Converting a carried entity through this call clones it, so the copy and the model's own line
  // are deleted separately.
  auto copy = Convert(carried, w.db());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), host) << "a copy, the model keeps its own";
  EXPECT_EQ(AcDbLine::cast(copy.get())->endPoint(), AcGePoint3d(6, 6, 0));
  // The platform name is matched by case: "acdb" is not recognised and gives nothing.
  carried.m_sPlatform = "acdb";
  EXPECT_EQ(Convert(carried, w.db()), nullptr);
  carried.m_sPlatform = "AcDb";  // its own again, so it goes with the model entity
}

}  // namespace
