// Booleans and slices of the host solids run entities carry, as scripts ask for them, at
// the origin and at survey coordinates.
#include <gtest/gtest.h>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/AcDb3dSolid.h"

namespace {

class RunSolids : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    c = GetParam() + AcGeVector3d(0, 0, 20);
  }
  // A run entity carrying a host box of the sizes, centred at the point.
  void SeedBox(const AcGePoint3d& at, double x, double y, double z) {
    auto* solid = new AcDb3dSolid;
    solid->createBox(x, y, z);
    solid->transformBy(AcGeMatrix3d::translation(at - AcGePoint3d::kOrigin));
    auto* e = new JImage;
    e->m_sPlatform = "AcDb";
    e->m_sPlatformData = "AcDb3dSolid";
    e->m_pPlatform = solid;
    Seed(e);
  }
  AcDb3dSolid* Carried(int id) { return AcDb3dSolid::cast(static_cast<AcDbEntity*>(out.m_db.OpenId(id)->m_pPlatform)); }
  AcDbExtents Extents(int id) {
    AcDbExtents ext;
    EXPECT_EQ(Carried(id)->getGeomExtents(ext), Acad::eOk);
    return ext;
  }
  std::string P(const AcGeVector3d& v) const { return CAcGeo3D::SetAcGePoint3D(c + v); }
  AcGePoint3d c;
};

TEST_P(RunSolids, ToolsAreTakenFromTheBaseAndGoneAfterwards) {
  SeedBox(c, 10, 10, 10);                                // 0
  SeedBox(c + AcGeVector3d(0, 0, 5), 12, 12, 8);          // 1: above z + 1
  SeedBox(c + AcGeVector3d(0, 0, -5), 12, 12, 8);         // 2: below z - 1
  SeedBox(c + AcGeVector3d(50, 0, 0), 1, 1, 1);           // 3: apart, for the codes that do nothing
  ASSERT_EQ(Run({"qc('AcadBoolOper', 3, 0, '3')", "qc('AcadBoolOper', -1, 0, '3')", "qc('AcadBoolOper', 2, 0, '1:2:99')"}),
            1);
  const AcDbExtents ext = Extents(0);
  EXPECT_NEAR(ext.minPoint().z, c.z - 1, 1e-6);
  EXPECT_NEAR(ext.maxPoint().z, c.z + 1, 1e-6);
  EXPECT_NEAR(ext.maxPoint().x, c.x + 5, 1e-6 * (1 + c.x));
  EXPECT_EQ(out.m_db.OpenId(1)->m_pPlatform, nullptr);
  EXPECT_EQ(out.m_db.OpenId(2)->m_pPlatform, nullptr);
  EXPECT_NE(out.m_db.OpenId(3)->m_pPlatform, nullptr) << "codes other than 0 to 2 do nothing";
}

TEST_P(RunSolids, ASliceKeepsThePartBehindTheNormal) {
  SeedBox(c, 10, 10, 10);
  ASSERT_EQ(Run({"qc('AcadBoolSlice', 0, '" + P({2, 0, 0}) + "', '1,0,0')"}), 1);
  ASSERT_NE(Carried(0), nullptr);
  const AcDbExtents ext = Extents(0);
  EXPECT_NEAR(ext.minPoint().x, c.x - 5, 1e-6 * (1 + c.x));
  EXPECT_NEAR(ext.maxPoint().x, c.x + 2, 1e-6 * (1 + c.x));
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, RunSolids, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
