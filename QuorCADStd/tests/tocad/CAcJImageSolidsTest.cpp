/*
 * Checks the conversion of model solids and 3-D texts into host entities through CAcJImage. Each
 * conversion hands back an array of untyped entity pointers, which the tests cast, measure and
 * then delete themselves. AddFace, Box and Text3D build the model input, while ExpectExtents,
 * TriangleArea and TopCovers measure the result. Most geometry runs at both places of kSites, so
 * that loss of precision at large coordinates shows up as well as plain errors. The TrueType tests
 * are skipped where the font named by kFace cannot be found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JQuat.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "QuorView/TrueTypeFont.h"
#include "ToCadTestUtil.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbSubDMesh.h"

namespace {

using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;
using tocadtest::At;
using tocadtest::kSites;

const char* kFace = "DejaVu Sans";

// Appends one face with the corners in the order given. Each corner gets the normal +z whichever
// way the face looks, so only the corner order tells the outside of a face from its inside.
void AddFace(JSolid& s, std::initializer_list<JPoint3d> corners) {
  JFace3d f;
  for (const JPoint3d& p : corners) {
    JVertex v;
    v.m_ptPos = p;
    v.m_ptNormal = JPoint3d(0, 0, 1);
    f.m_aVertex.Add(v);
  }
  s.m_Faces.Add(f);
}

// A 2 × 3 × 4 box with outward faces, its low corner at o.
JSolid Box(const JPoint3d& o) {
  JSolid s;
  auto P = [&](double x, double y, double z) { return At(o, x, y, z); };
  // Seen from outside, the corners run counter-clockwise. For this bottom face the first two edges
  // are (0, 3, 0) and (2, 0, 0), whose cross product (0, 0, -6) points down and out of the box. A
  // face listed the other way round would point inward.
  AddFace(s, {P(0, 0, 0), P(0, 3, 0), P(2, 3, 0), P(2, 0, 0)});
  AddFace(s, {P(0, 0, 4), P(2, 0, 4), P(2, 3, 4), P(0, 3, 4)});
  AddFace(s, {P(0, 0, 0), P(2, 0, 0), P(2, 0, 4), P(0, 0, 4)});
  AddFace(s, {P(2, 0, 0), P(2, 3, 0), P(2, 3, 4), P(2, 0, 4)});
  AddFace(s, {P(2, 3, 0), P(0, 3, 0), P(0, 3, 4), P(2, 3, 4)});
  AddFace(s, {P(0, 3, 0), P(0, 0, 0), P(0, 0, 4), P(0, 3, 4)});
  return s;
}

// Compares the entity's extents with lo and hi axis by axis. A failed ASSERT leaves only this
// helper, so the calling test carries on after it.
void ExpectExtents(AcDbEntity* e, const AcGePoint3d& lo, const AcGePoint3d& hi, double tol) {
  AcDbExtents ext;
  ASSERT_EQ(e->getGeomExtents(ext), Acad::eOk);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(ext.minPoint()[k], lo[k], tol) << k;
    EXPECT_NEAR(ext.maxPoint()[k], hi[k], tol) << k;
  }
}

TEST(CAcJImageSolids, BoxAsFacesAndAsOneClosedSolid) {
  WorkingDrawing w;
  tocadtest::AddLayer(w.db(), "Walls", 2);
  for (const JPoint3d& at : kSites) {
    JSolid box = Box(at);
    // The layer is set on the solid alone, yet each of the six faces and the single solid must
    // come out on it.
    box.m_sLayer = "Walls";
    AcArray<void*> faces = CAcJImage::JSolid2AcFace(&box, w.db());
    ASSERT_EQ(faces.length(), 6);
    for (int i = 0; i < faces.length(); ++i) {
      // The array holds void pointers, so each goes back to AcDbEntity first, and cast then checks
      // the class at run time and gives null for any other kind.
      auto* f = AcDbFace::cast(static_cast<AcDbEntity*>(faces[i]));
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->layer(), "Walls");
      AcGePoint3d v;
      f->getVertexAt(2, v);
      // Face i must come from m_Faces[i] with its corners in the same order. A reordered or
      // reversed face would show another point at index 2.
      EXPECT_EQ(v, CAcGeo3D::PointJ2AcGe(box.m_Faces[i].m_aVertex[2].m_ptPos));
    }
    CAcEntOpr::DeleteEntity(faces);

    AcArray<void*> one = CAcJImage::JSolid2AcSolid(&box, w.db());
    ASSERT_EQ(one.length(), 1);
    auto* solid = AcDb3dSolid::cast(static_cast<AcDbEntity*>(one[0]));
    ASSERT_NE(solid, nullptr) << "24 unshared corners still close into a solid";
    EXPECT_EQ(solid->layer(), "Walls");
    // At the far site the upper corner is (500002.25, 4000003.5, 4).
    ExpectExtents(solid, CAcGeo3D::PointJ2AcGe(at), CAcGeo3D::PointJ2AcGe(At(at, 2, 3, 4)), 1e-6);
    CAcEntOpr::DeleteEntity(one);
  }
}

// Half the length of the cross product of two edges. It has no sign, so overlapping triangles add
// to a sum instead of cancelling out.
double TriangleArea(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  return (b - a).crossProduct(c - a).length() / 2;
}

// Faces of more than four corners are one polygon each (a concave one too), or the
// triangles they list: both members give the triangles every mesh export gives, at the
// origin and far out. A solid with no face that covers anything gives nothing.
TEST(CAcJImageSolids, FacesOfAnyCornerCountConvert) {
  WorkingDrawing w;
  // The count fixes how a face is split, and the summed area shows that the pieces cover it
  // without gap or overlap.
  struct Case {
    const char* what;
    std::vector<JPoint3d> corners;
    int triangles;
    double area;
  };
  // The pentagon's shoelace sum is 2 + 8 + 4 = 14, hence area 7. The L has plan area 3, stretched
  // by the square root of 2 because z equals y. Three triangles can cover it, with plan areas 2,
  // 0.5 and 0.5, because (2, 0), (1, 1) and (0, 2) lie in one line. The last case lists two
  // triangles of area 6 each.
  const std::vector<Case> cases = {
      {"pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}}, 3, 7},
      {"concave L, tilted", {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {1, 1, 1}, {1, 2, 2}, {0, 2, 2}}, 3,
       3 * std::sqrt(2.0)},
      {"two triangles listed", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, 2, 12},
  };
  for (const JPoint3d& at : kSites) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (at.x ? " far out" : " at the origin"));
      JSolid solid;
      JFace3d f;
      for (const JPoint3d& p : c.corners) {
        JVertex v;
        v.m_ptPos = At(at, p.x, p.y, p.z);
        f.m_aVertex.Add(v);
      }
      solid.m_Faces.Add(f);

      AcArray<void*> faces = CAcJImage::JSolid2AcFace(&solid, w.db());
      ASSERT_EQ(faces.length(), c.triangles);
      double area = 0;
      for (int i = 0; i < faces.length(); ++i) {
        AcGePoint3d p[3];
        auto* face = AcDbFace::cast(static_cast<AcDbEntity*>(faces[i]));
        ASSERT_NE(face, nullptr);
        for (int k = 0; k < 3; ++k) face->getVertexAt(static_cast<uint16_t>(k), p[k]);
        area += TriangleArea(p[0], p[1], p[2]);
      }
      // The fixed part of the tolerance leaves room for rounding: near y = 4000000 neighbouring
      // doubles are already about 5e-10 apart.
      EXPECT_NEAR(area, c.area, 1e-9 * c.area + 1e-6);
      CAcEntOpr::DeleteEntity(faces);

      AcArray<void*> one = CAcJImage::JSolid2AcSolid(&solid, w.db());
      ASSERT_EQ(one.length(), 1);
      auto* body = dynamic_cast<AcDbMeshBody*>(static_cast<AcDbEntity*>(one[0]));
      ASSERT_NE(body, nullptr) << "an open sheet becomes a surface";
      // The list holds three vertex indices per triangle, so the pentagon gives 9.
      EXPECT_EQ(body->cadhostTriangles().size(), 3u * c.triangles);
      double bodyArea = 0;
      body->getArea(bodyArea);
      EXPECT_NEAR(bodyArea, c.area, 1e-9 * c.area + 1e-6);
      CAcEntOpr::DeleteEntity(one);
    }
  }

  JSolid none;  // a face of two corners covers nothing; an empty solid neither
  AddFace(none, {JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)});
  EXPECT_EQ(CAcJImage::JSolid2AcFace(&none, w.db()).length(), 0);
  EXPECT_EQ(CAcJImage::JSolid2AcSolid(&none, w.db()).length(), 0) << "no empty mesh";
  JSolid empty;
  EXPECT_EQ(CAcJImage::JSolid2AcSolid(&empty, w.db()).length(), 0);
}

// A text of height 10 and depth 2. The hole test passes the same height, width factor and
// alignments to TransformTextContour by hand, so the two places must change together.
JText Text3D(const std::string& s, const JPoint3d& at) {
  JText t;
  t.m_sText = s;
  t.m_Font = JFont("T", "T", kFace, "", 10, 1);
  t.m_nHorzAlign = 0;
  t.m_nVertAlign = 3;
  t.m_dHeight = 10;
  t.m_dWidthFactor = 1;
  t.m_InsertPoint = at;
  t.SetDepth(2);
  return t;
}

// Whether any triangle of the top face covers the plan point.
bool TopCovers(const AcDb3dSolid* s, double top, double x, double y) {
  const auto& v = s->cadhostVertices();
  const auto& t = s->cadhostTriangles();
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const AcGePoint3d &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
    if (std::fabs(a.z - top) > 1e-6 || std::fabs(b.z - top) > 1e-6 || std::fabs(c.z - top) > 1e-6)
      continue;
    // Twice the signed area of p, q and the plan point: positive when the point lies left of p to
    // q. For the triangle (0, 0), (4, 0), (0, 4) the point (1, 1) gives 4, 8, 4 and is inside,
    // while (3, 3) gives 12, -8, 12 and is outside.
    auto side = [&](const AcGePoint3d& p, const AcGePoint3d& q) {
      return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    // Accepting all signs positive or all negative makes the winding irrelevant, and a zero counts
    // a point on an edge as covered.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

TEST(CAcJImageSolids, TrueTypeTextsExtrudeWithHolesAndPerCharacter) {
  if (TrueTypeFontCache::ResolveFacePath(kFace).empty())
    GTEST_SKIP() << kFace << " is not installed";
  WorkingDrawing w;
  for (const JPoint3d& at : kSites) {
    JText o = Text3D("O", At(at, 10, 20));
    // The outlines as the model lays them at the origin, moved by hand to the insertion.
    JImageArray contours;
    o.TrueTypeContour(contours);
    JText::TransformTextContour(&contours, JPoint3d(0, 0, 0), 10, 1, 0, 0, 3, 1);
    // The limits start inside out, so the first box replaces them all.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (int i = 0; i < contours.GetSize(); ++i) {
      JBoundingBox b = contours.GetAt(i)->GetBox();
      x0 = std::min(x0, b.XMin()), x1 = std::max(x1, b.XMax()), y0 = std::min(y0, b.YMin()),
      y1 = std::max(y1, b.YMax());
    }
    ASSERT_GE(contours.GetSize(), 2) << "an O has an outer and an inner ring";

    AcArray<void*> solids = CAcJImage::CreateText3DSolid(&o, 0);
    ASSERT_EQ(solids.length(), 1);
    auto* s = AcDb3dSolid::cast(static_cast<AcDbEntity*>(solids[0]));
    ASSERT_NE(s, nullptr);
    ExpectExtents(s, AcGePoint3d(at.x + 10 + x0, at.y + 20 + y0, 0),
                  AcGePoint3d(at.x + 10 + x1, at.y + 20 + y1, 2), 1e-6 * std::max(1.0, at.y));
    const double cx = at.x + 10 + (x0 + x1) / 2, cy = at.y + 20 + (y0 + y1) / 2;
    EXPECT_FALSE(TopCovers(s, 2, cx, cy)) << "the inner ring is a hole";
    // The point lies 0.3 in from the leftmost edge at mid-height, which is within the stroke of a
    // letter 10 high.
    EXPECT_TRUE(TopCovers(s, 2, at.x + 10 + x0 + 0.3, cy)) << "the ring itself is solid";
    CAcEntOpr::DeleteEntity(solids);
  }

  JText oo = Text3D("OO", JPoint3d(0, 0, 0));
  AcArray<void*> joined = CAcJImage::CreateText3DSolid(&oo, 0);
  EXPECT_EQ(joined.length(), 1);
  CAcEntOpr::DeleteEntity(joined);
  // With 1 as the second argument the solids are counted by character, not by ring: two O letters
  // have at least four rings but give two solids.
  AcArray<void*> apart = CAcJImage::CreateText3DSolid(&oo, 1);
  EXPECT_EQ(apart.length(), 2);
  CAcEntOpr::DeleteEntity(apart);
  JText oi = Text3D("OI", JPoint3d(0, 0, 0));
  AcArray<void*> two = CAcJImage::CreateText3DSolid(&oi, 1);
  EXPECT_EQ(two.length(), 2) << "the I is a solid of its own";
  CAcEntOpr::DeleteEntity(two);

  JText flat = Text3D("O", JPoint3d(0, 0, 0));
  flat.SetDepth(0);
  EXPECT_EQ(CAcJImage::CreateText3DSolid(&flat, 0).length(), 0);
  JText shx = Text3D("O", JPoint3d(0, 0, 0));
  // An SHX font is made of strokes and has no TrueType outline to extrude, so the result is empty.
  shx.m_Font = JFont("S", "S", "txt.shx", "", 10, 1);
  EXPECT_EQ(CAcJImage::CreateText3DSolid(&shx, 0).length(), 0);
}

// The text stands on its normal: the host turns the copied matrix from Z onto it, so the
// extrusion runs along the normal.
TEST(CAcJImageSolids, TextSolidsStandOnTheTextNormal) {
  if (TrueTypeFontCache::ResolveFacePath(kFace).empty())
    GTEST_SKIP() << kFace << " is not installed";
  WorkingDrawing w;
  for (const JPoint3d& at : kSites) {
    JText t = Text3D("I", at);
    t.m_Normal = JPoint3d(1, 0, 0);
    AcArray<void*> solids = CAcJImage::CreateText3DSolid(&t, 0);
    ASSERT_EQ(solids.length(), 1);
    AcDbExtents ext;
    static_cast<AcDbEntity*>(solids[0])->getGeomExtents(ext);
    // Turning Z onto the normal (1, 0, 0) is a quarter turn about y. It carries the depth from z
    // to x, leaves the letter's height on y and moves its width from x to z.
    EXPECT_NEAR(ext.minPoint().x, at.x, 1e-6 * std::max(1.0, at.x));
    EXPECT_NEAR(ext.maxPoint().x, at.x + 2, 1e-6 * std::max(1.0, at.x)) << "depth along +x";
    EXPECT_GT(ext.maxPoint().y - ext.minPoint().y, 5) << "the letter's height stays along y";
    EXPECT_LT(ext.maxPoint().z - ext.minPoint().z, 3)
        << "its width turns into the plane of the normal";
    CAcEntOpr::DeleteEntity(solids);
  }
}

// Turned by its three angles, the drawn text turns as the model turns its own 3-D text
// (the model's matrix applied to the unturned solid's corners about the insertion point).
TEST(CAcJImageSolids, TurnedTextsTurnAsTheModelTurnsThem) {
  if (TrueTypeFontCache::ResolveFacePath(kFace).empty())
    GTEST_SKIP() << kFace << " is not installed";
  WorkingDrawing w;
  for (const JPoint3d& at : kSites) {
    // An L looks different when mirrored or given a half turn, so a wrong turn changes its
    // extents.
    JText flat = Text3D("L", At(at, 10, 20, 3));
    AcArray<void*> unturned = CAcJImage::CreateText3DSolid(&flat, 0);
    ASSERT_EQ(unturned.length(), 1);
    JText turned = flat;
    turned.m_AlignPoint = JPoint3d(0.4, 0, kPi / 2);  // about x, then a quarter turn about z
    JQuat q;
    q.makeRotate(0.4, JVector(1, 0, 0, 0), 0, JVector(0, 1, 0, 0), kPi / 2, JVector(0, 0, 1, 0));
    JMatrix model;
    model.setRotate(q);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const AcGePoint3d& v :
         AcDb3dSolid::cast(static_cast<AcDbEntity*>(unturned[0]))->cadhostVertices()) {
      // The matrix turns about the origin, so the insertion point is taken off first and added
      // back afterwards. Without that, the far site would swing the text millions of units away.
      JPoint3d p(v.x - flat.m_InsertPoint.x, v.y - flat.m_InsertPoint.y,
                 v.z - flat.m_InsertPoint.z);
      model.Transform(p);
      const double c[3] = {p.x + flat.m_InsertPoint.x, p.y + flat.m_InsertPoint.y,
                           p.z + flat.m_InsertPoint.z};
      // The turned corners themselves are boxed, since a flat-sided solid reaches its extremes at
      // corners. Turning the corners of the unturned extents would generally give too large a box.
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    CAcEntOpr::DeleteEntity(unturned);
    AcArray<void*> solids = CAcJImage::CreateText3DSolid(&turned, 0);
    ASSERT_EQ(solids.length(), 1);
    ExpectExtents(static_cast<AcDbEntity*>(solids[0]), AcGePoint3d(lo[0], lo[1], lo[2]),
                  AcGePoint3d(hi[0], hi[1], hi[2]), 1e-6 * std::max(1.0, at.y));
    CAcEntOpr::DeleteEntity(solids);
  }
}

TEST(CAcJImageSolids, ATextCarriesTheSolidOfItsOutlines) {
  if (TrueTypeFontCache::ResolveFacePath(kFace).empty())
    GTEST_SKIP() << kFace << " is not installed";
  WorkingDrawing w;
  JText t = Text3D("O", JPoint3d(500000, 4000000, 0));
  // The solid is attached to the text itself through m_pPlatform, and the two strings beside it
  // tell what the untyped pointer holds.
  CAcJImage::CoverText3DSolid(&t);
  ASSERT_NE(t.m_pPlatform, nullptr);
  EXPECT_EQ(t.m_sPlatform, "AcDb");
  EXPECT_EQ(t.m_sPlatformData, "Text3D");
  auto* solid = static_cast<AcDbEntity*>(t.m_pPlatform);
  AcDbExtents ext;
  solid->getGeomExtents(ext);
  // The rectangle is compared exactly, so it must carry the solid's own extents. Its top is the
  // largest y, not the smallest.
  EXPECT_EQ(t.m_Rect.left, ext.minPoint().x);
  EXPECT_EQ(t.m_Rect.top, ext.maxPoint().y);
  JText flat = Text3D("O", JPoint3d(0, 0, 0));
  flat.SetDepth(0);
  // Without depth there is no solid, and the text must then stay unmarked: a null pointer and an
  // empty platform name.
  CAcJImage::CoverText3DSolid(&flat);
  EXPECT_EQ(flat.m_pPlatform, nullptr);
  EXPECT_TRUE(flat.m_sPlatform.empty());
}

}  // namespace
