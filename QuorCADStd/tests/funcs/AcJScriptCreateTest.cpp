// Host entities built from the creation descriptors model entities carry inside a run:
// solids placed on their base point, polylines with their bulges, regions and solids of
// several profiles given to copies of the model entity in the run's output.
#include <gtest/gtest.h>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPolyLine.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"

namespace {

std::string CreatePt(const AcGePoint3d& p) { return CAcGeo3D::SetAcGePoint3D(p); }

class HostCreation : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    // The descriptors name entities of the run in progress.
    RunningScript()->m_pOut = &out;
  }
  // A model entity asking for the descriptor, as the entity model asks when its data
  // is given; the host entity it carries afterwards (null for none).
  AcDbEntity* Made(JImage& e, const std::string& descriptor) {
    e.m_sPlatform = "AcDb";
    e.m_sPlatformData = descriptor;
    e.SetDataByString("");
    return static_cast<AcDbEntity*>(e.m_pPlatform);
  }
  int AddClosed(const AcGePoint3d& at, double w, double h, bool ccw) {
    JPoint3dArray pts;
    pts.AddPoint(JPoint3d(at.x, at.y, 0));
    if (ccw) {
      pts.AddPoint(JPoint3d(at.x + w, at.y, 0));
      pts.AddPoint(JPoint3d(at.x + w, at.y + h, 0));
      pts.AddPoint(JPoint3d(at.x, at.y + h, 0));
    } else {
      pts.AddPoint(JPoint3d(at.x, at.y + h, 0));
      pts.AddPoint(JPoint3d(at.x + w, at.y + h, 0));
      pts.AddPoint(JPoint3d(at.x + w, at.y, 0));
    }
    return out.m_db.AddImgToDb(new JPolyLine(pts, 1, 0.0, "0", 1.0));
  }
  static void ExpectExtents(AcDbEntity* e, const AcGePoint3d& lo, const AcGePoint3d& hi) {
    AcDbExtents ext;
    ASSERT_EQ(e->getGeomExtents(ext), Acad::eOk);
    cadstdtest::ExpectNear(ext.minPoint(), lo, "min");
    cadstdtest::ExpectNear(ext.maxPoint(), hi, "max");
  }
  size_t CarriedInOutput() const {
    size_t n = 0;
    for (int i = 0; i < out.m_db.m_ImageArray.GetSize(); ++i)
      if (out.m_db.m_ImageArray[i] && out.m_db.m_ImageArray[i]->m_pPlatform) ++n;
    return n;
  }
};

TEST_P(HostCreation, PrimitivesStandWhereTheDescriptorPutsThem) {
  const AcGePoint3d base = GetParam() + AcGeVector3d(10, 20, 0);
  JImage box;
  AcDbEntity* made = Made(box, "AcDbBox=|=" + CreatePt(base) + "=|=4=|=2=|=3=|=0=|=1=|=0=|=0");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isKindOf(AcDb3dSolid::desc()));
  ExpectExtents(made, base + AcGeVector3d(-2, -1, -1.5), base + AcGeVector3d(2, 1, 1.5));
  EXPECT_EQ(made->colorIndex(), 1);
  EXPECT_EQ(std::string(made->layer()), "0");
  EXPECT_NEAR(box.m_Rect.left, base.x - 2, 1e-6 * (1 + base.x));
  EXPECT_NEAR(box.m_Rect.top, base.y + 1, 1e-6 * (1 + base.y));

  // The frustum's base sits on the point; layer and colour follow its five sizes.
  JImage frustum;
  made = Made(frustum, "AcDbFrustum=|=" + CreatePt(base) + "=|=6=|=2=|=2=|=1=|=1=|=0=|=5");
  ASSERT_NE(made, nullptr);
  AcDbExtents ext;
  ASSERT_EQ(made->getGeomExtents(ext), Acad::eOk);
  EXPECT_NEAR(ext.minPoint().z, base.z, 1e-6);
  EXPECT_NEAR(ext.maxPoint().z, base.z + 6, 1e-6);
  EXPECT_EQ(made->colorIndex(), 5);

  // Too few items, or a kind the host does not make: nothing.
  for (const std::string d : {"AcDbSphere=|=0,0,0=|=2=|=0", "AcDbCone=|=0,0,0=|=2=|=0=|=1=|=2", "AcDbBox"}) {
    JImage none;
    EXPECT_EQ(Made(none, d), nullptr) << d;
  }
}

TEST_P(HostCreation, APolylinesBulgesArePaddedToItsPoints) {
  const AcGePoint3d p = GetParam();
  std::string pts;
  for (int i = 0; i < 4; ++i) pts += (i ? ":" : "") + CreatePt(p + AcGeVector3d(i * 2.0, 0, 0));
  JImage e;
  auto* pl = AcDb2dPolyline::cast(Made(e, "AcDb2dPolyline=|=" + pts + "=|=0.5=|=0=|=0=|=0=|=0=|=0=|=0=|=2"));
  ASSERT_NE(pl, nullptr);
  int i = 0;
  for (AcDbVertex* v : pl->cadhostVertices()) {
    auto* v2 = AcDb2dVertex::cast(v);
    ASSERT_NE(v2, nullptr);
    EXPECT_DOUBLE_EQ(v2->bulge(), i == 0 ? 0.5 : 0.0) << i;
    ++i;
  }
  EXPECT_EQ(i, 4);
  EXPECT_EQ(pl->colorIndex(), 2);
}

TEST_P(HostCreation, RegionsAndExtrusionsOfSeveralLoopsGoToCopies) {
  const AcGePoint3d p = GetParam();
  const int a = AddClosed(p, 4, 2, true), b = AddClosed(p + AcGeVector3d(10, 0, 0), 3, 3, false),
            c = AddClosed(p + AcGeVector3d(20, 0, 0), 2, 2, true);
  const std::string two = std::to_string(a) + ":" + std::to_string(b);
  JImage* region = new JImage;
  out.m_db.AddImgToDb(region);
  const size_t before = CarriedInOutput();
  AcDbEntity* made = Made(*region, "AcDbRegion=|=" + two + "=|=0=|=4");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isKindOf(AcDbRegion::desc()));
  EXPECT_EQ(made->colorIndex(), 4);
  EXPECT_EQ(CarriedInOutput(), before + 2) << "the entity and one copy carry regions";

  // Three profiles, three solids: the entity and two copies, all alike.
  JImage* solid = new JImage;
  out.m_db.AddImgToDb(solid);
  const std::string three = two + ":" + std::to_string(c);
  ASSERT_NE(Made(*solid, "AcDbExtrude=|=0,0,0=|=" + three + "=|=5=|=0=|=0=|=6"), nullptr);
  EXPECT_EQ(CarriedInOutput(), before + 2 + 3);
  // Counter-clockwise outlines were turned for the host; the clockwise one stays.
  EXPECT_LT(static_cast<JPolyLine*>(out.m_db.OpenId(a))->m_Points.Area(), 0);
  EXPECT_LT(static_cast<JPolyLine*>(out.m_db.OpenId(b))->m_Points.Area(), 0);
  EXPECT_LT(static_cast<JPolyLine*>(out.m_db.OpenId(c))->m_Points.Area(), 0);
  ExpectExtents(static_cast<AcDbEntity*>(solid->m_pPlatform), p + AcGeVector3d(20, 0, 0),
                p + AcGeVector3d(22, 2, 5));
}

TEST_P(HostCreation, LoftsAreSolidOrAThickenedSurface) {
  const AcGePoint3d p = GetParam();
  const int low = AddClosed(p, 4, 4, true);
  const int high = AddClosed(p + AcGeVector3d(1, 1, 0), 2, 2, true);
  for (JPoint3d& q : static_cast<JPolyLine*>(out.m_db.OpenId(high))->m_Points) q.z = 3;
  const std::string sections = std::to_string(low) + ":" + std::to_string(high);
  AcDbExtents solidExt;
  for (const char* thickness : {"0", "0.5"}) {
    SCOPED_TRACE(thickness);
    JImage loft;
    AcDbEntity* made = Made(loft, "AcDbLoftedSolid=|=" + sections + "=|==|==|=" + thickness);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf(AcDb3dSolid::desc()));
    AcDbExtents ext;
    ASSERT_EQ(made->getGeomExtents(ext), Acad::eOk);
    if (std::string(thickness) == "0") {
      // Lofts lie where their sections are, not moved by a base point.
      cadstdtest::ExpectNear(ext.minPoint(), AcGePoint3d(p.x, p.y, 0), "solid min");
      cadstdtest::ExpectNear(ext.maxPoint(), AcGePoint3d(p.x + 4, p.y + 4, 3), "solid max");
      solidExt = ext;
    } else {
      // The open surface made thick to both sides reaches out past the solid's walls.
      EXPECT_LT(ext.minPoint().x, solidExt.minPoint().x - 0.1);
      EXPECT_GT(ext.maxPoint().x, solidExt.maxPoint().x + 0.1);
    }
  }
}

// Each kind the host makes: the entity it is, where it stands, and the layer and colour
// its descriptor names at the kind's own places.
TEST_P(HostCreation, EveryKindIsMadeWithTheLayerAndColourItNames) {
  const AcGePoint3d p = GetParam();
  const std::string base = CreatePt(p + AcGeVector3d(10, 20, 0));
  const AcGeVector3d at(10, 20, 0);
  const int ring = AddClosed(p + AcGeVector3d(2, 0, 0), 1, 1, true);
  const int square = AddClosed(p, 1, 1, true);
  JPoint3dArray up;
  up.AddPoint(JPoint3d(p.x, p.y, 0));
  up.AddPoint(JPoint3d(p.x, p.y, 4));
  const int path = out.m_db.AddImgToDb(new JPolyLine(up, 0, 0.0, "0", 1.0));
  std::string points;
  for (int i = 0; i < 3; ++i) points += (i ? ":" : "") + CreatePt(p + AcGeVector3d(i * 2.0, i, i));
  const struct Case {
    const char* what;
    std::string descriptor;
    AcRxClass* kind;
    AcGeVector3d lo, hi;  // the extents about p
  } cases[] = {
      {"sphere", "AcDbSphere=|=" + base + "=|=2=|=Road=|=3", AcDb3dSolid::desc(), at + AcGeVector3d(-2, -2, -2),
       at + AcGeVector3d(2, 2, 2)},
      {"torus", "AcDbTorus=|=" + base + "=|=5=|=1=|=Road=|=3=|=0=|=0", AcDb3dSolid::desc(),
       at + AcGeVector3d(-6, -6, -1), at + AcGeVector3d(6, 6, 1)},
      {"wedge", "AcDbWedge=|=" + base + "=|=4=|=2=|=3=|=Road=|=3=|=0", AcDb3dSolid::desc(),
       at + AcGeVector3d(-2, -1, -1.5), at + AcGeVector3d(2, 1, 1.5)},
      {"3-D polyline", "AcDb3dPolyline=|=" + points + "=|=0=|=0=|=Road=|=3", AcDb3dPolyline::desc(),
       AcGeVector3d(0, 0, 0), AcGeVector3d(4, 2, 2)},
      {"revolved", "AcDbRevolve=|=0,0,0=|=" + std::to_string(ring) + "=|=" + CreatePt(p) + "=|=0,1,0=|=6.283185307179586=|=Road=|=3",
       AcDb3dSolid::desc(), AcGeVector3d(-3, 0, -3), AcGeVector3d(3, 1, 3)},
      {"swept along a path",
       "AcDbExtrudeAlongPath=|=0,0,0=|=" + std::to_string(square) + "=|=" + std::to_string(path) + "=|=0=|=Road=|=3",
       AcDb3dSolid::desc(), AcGeVector3d(0, 0, 0), AcGeVector3d(1, 1, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JImage e;
    AcDbEntity* made = Made(e, c.descriptor);
    ASSERT_NE(made, nullptr) << c.descriptor;
    EXPECT_TRUE(made->isKindOf(c.kind)) << made->isA()->name();
    EXPECT_EQ(made->colorIndex(), 3);
    EXPECT_EQ(e.m_sLayer, "Road");
    ExpectExtents(made, p + c.lo, p + c.hi);
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, HostCreation, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
