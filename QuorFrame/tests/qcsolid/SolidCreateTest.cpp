#include <string>
#include <vector>

#include "SolidRun.h"

namespace {

using qcsolidtest::SolidRun;

const char* const kSquare10 = "0,0,0:10,0,0:10,10,0:0,10,0";
const char* const kSquareIn = "3,3,0:7,3,0:7,7,0:3,7,0";

TEST_F(SolidRun, BoxIsBuiltCentredAtItsBasePointWithLayerAndColour) {
  ASSERT_EQ(Run({"draw('AcDbBox=|=0,0,0=|=10=|=20=|=30=|=Walls=|=3')",
                 "draw('AcDbBox=|=5,6,7=|=2=|=2=|=2=|=L=|=1=|=extra')"}),
            1)
      << out.m_sError;
  ASSERT_EQ(EntityCount(), 2);
  JSolid* box = SolidAt(0);
  ASSERT_NE(box, nullptr);
  const JBoundingBox b = box->GetBox();
  EXPECT_NEAR(b.XMin(), -5, 1e-9);
  EXPECT_NEAR(b.YMax(), 10, 1e-9);
  EXPECT_NEAR(b.ZMin(), -15, 1e-9);
  EXPECT_NEAR(qcsolidtest::Volume(*box), 6000, 1e-6);
  EXPECT_EQ(box->m_sLayer, "Walls");
  EXPECT_EQ(box->m_nColor, 3);
  EXPECT_TRUE(box->m_sPlatform.empty());
  // The stored descriptor rebuilds the same solid: it keeps the real layer and colour.
  EXPECT_EQ(box->m_sPlatformData,
            "AcDbBox=|=0,0,0=|=10.000000=|=20.000000=|=30.000000=|=Walls=|=3");
  // Eight fields build too (a box reads at least seven, as the other kinds do), and the
  // base point moves the box.
  const JBoundingBox b2 = SolidAt(1)->GetBox();
  EXPECT_NEAR(b2.XMin(), 4, 1e-9);
  EXPECT_NEAR(b2.ZMax(), 8, 1e-9);
}

// A descriptor that builds nothing adds nothing and outputimage says so.
TEST_F(SolidRun, FailedDescriptorsAddNoEntity) {
  ASSERT_EQ(Run({"a = qc('TestLine', '0,0,0', '10,0,0')", "qc('TestLine', '10,0,0', '10,10,0')",
                 "qc('TestLine', '10,10,0', '0,10,0')", "qc('TestLine', '0,10,0', '0,0,0')",
                 "draw('AcDbBox=|=0,0,0=|=1=|=1=|=1=|=L')",             // 6 fields
                 "draw('AcDbNoSuchKind=|=0,0,0=|=1=|=1=|=1=|=L=|=1')",  // unknown kind
                 "draw('AcDb')",                                         // no fields
                 "draw('AcDbSphere=|=0,0,0=|=1=|=L')",                   // too few
                 "draw('AcDbExtrude=|=0,0,0=|=0:1:2:3=|=5=|=0=|=L=|=1')",  // lines only
                 "draw('AcDbExtrudeAlongPath=|=0,0,0=|=0=|=99=|=0=|=L=|=1')",  // no path
                 "draw('AcDbRegion=|=77:x:=|=L=|=1')",                   // no curve
                 "draw('AcDbBox=|=0,0,0=|=0=|=0=|=0=|=L=|=1')",          // empty box
                 // The same four lines close an outline that a region fills.
                 "draw('AcDbRegion=|=0-3=|=L=|=2')"}),
            1)
      << out.m_sError;
  std::vector<std::string> expected(8, "nil");
  expected.push_back("4");
  EXPECT_EQ(lines, expected);
  ASSERT_EQ(EntityCount(), 5);
  EXPECT_NEAR(Area(4), 100, 1e-6);
  EXPECT_EQ(SolidAt(4)->m_sPlatformData,
            "AcDbRegion=|=0:1:2:3=|=L=|=2=|=24.000000=|=1.000000");
}

TEST_F(SolidRun, SmoothingPairIsReadOnlyWhenBothFieldsArePresent) {
  ASSERT_EQ(Run({"draw('AcDbSphere=|=0,0,0=|=10=|=L=|=1=|=8')",
                 "draw('AcDbSphere=|=0,0,0=|=10=|=L=|=1=|=8=|=0.00001')",
                 "draw('AcDbFrustum=|=1,2,3=|=4=|=2=|=2=|=0=|=0=|=L=|=5=|=12=|=0')"}),
            1)
      << out.m_sError;
  ASSERT_EQ(EntityCount(), 3);
  EXPECT_EQ(SolidAt(0)->m_sPlatformData,
            "AcDbSphere=|=0,0,0=|=10.000000=|=L=|=1=|=24.000000=|=1.000000");
  EXPECT_EQ(SolidAt(1)->m_sPlatformData,
            "AcDbSphere=|=0,0,0=|=10.000000=|=L=|=1=|=8.000000=|=0.000010");
  // Eight pieces a turn against pieces of at most one unit on a radius of 10.
  EXPECT_LT(SolidAt(1)->GetFaceCount(), SolidAt(0)->GetFaceCount());
  // A cone: bottom cap at the base point, apex 4 above it.
  const JBoundingBox b = SolidAt(2)->GetBox();
  EXPECT_NEAR(b.ZMin(), 3, 1e-9);
  EXPECT_NEAR(b.ZMax(), 7, 1e-9);
  EXPECT_NEAR(b.XMax(), 3, 1e-6);
  EXPECT_EQ(SolidAt(2)->m_nColor, 5);
}

// Outlines inside outlines cut holes, and every place is filled once however many
// outlines the region has.
TEST_F(SolidRun, RegionFillsNestedOutlinesOnceWithTextureAcrossTheExtent) {
  ASSERT_EQ(Run({std::string("qc('TestPline', '") + kSquare10 + "', 1)",
                 std::string("qc('TestPline', '") + kSquareIn + "', 1)",
                 "qc('TestPline', '20,0,0:22,0,0:22,2,0:20,2,0', 1)",
                 "draw('AcDbRegion=|=0=|=L=|=1')", "draw('AcDbRegion=|=0:1:2=|=L=|=1')"}),
            1)
      << out.m_sError;
  ASSERT_EQ(EntityCount(), 5);
  EXPECT_NEAR(Area(3), 100, 1e-6);
  EXPECT_NEAR(Area(4), 100 - 16 + 4, 1e-6);
  JSolid* one = SolidAt(3);
  double umin = 1, umax = 0, vmin = 1, vmax = 0;
  for (int i = 0; i < one->m_Faces.GetSize(); ++i)
    for (int k = 0; k < one->m_Faces[i].m_aVertex.GetSize(); ++k) {
      const JVertex& v = one->m_Faces[i].m_aVertex[k];
      EXPECT_NEAR(v.m_ptTexture.x, v.m_ptPos.x / 10, 1e-5);
      EXPECT_NEAR(v.m_ptTexture.y, v.m_ptPos.y / 10, 1e-5);
      umin = std::min(umin, v.m_ptTexture.x), umax = std::max(umax, v.m_ptTexture.x);
      vmin = std::min(vmin, v.m_ptTexture.y), vmax = std::max(vmax, v.m_ptTexture.y);
    }
  EXPECT_NEAR(umin, 0, 1e-5);
  EXPECT_NEAR(umax, 1, 1e-5);
  EXPECT_NEAR(vmin, 0, 1e-5);
  EXPECT_NEAR(vmax, 1, 1e-5);
}

TEST_F(SolidRun, ExtrusionSubtractsLaterOutlinesAndSweepsKeepTheirKind) {
  ASSERT_EQ(Run({std::string("qc('TestPline', '") + kSquare10 + "', 1)",
                 std::string("qc('TestPline', '") + kSquareIn + "', 1)",
                 "qc('TestPline', '0,0,0:0,0,10', 0)",
                 "qc('TestPline', '1,0,0:2,0,0:2,0,1:1,0,1', 1)",
                 "draw('AcDbExtrude=|=0,0,0=|=0:1=|=5=|=0=|=L=|=1')",
                 "draw('AcDbExtrudeAlongPath=|=0,0,0=|=1=|=2=|=0=|=L=|=1')",
                 "draw('AcDbRevolve=|=0,0,0=|=3=|=0,0,0=|=0,0,1=|=6.283185307=|=L=|=1')"}),
            1)
      << out.m_sError;
  ASSERT_EQ(EntityCount(), 7);
  EXPECT_NEAR(qcsolidtest::Volume(*SolidAt(4)), (100 - 16) * 5, 1e-3);
  EXPECT_EQ(SolidAt(4)->m_sPlatformData.rfind("AcDbExtrude=|=0,0,0=|=0:1=|=5.000000", 0), 0u);
  EXPECT_EQ(SolidAt(5)->m_sPlatformData.rfind("AcDbExtrudeAlongPath=|=", 0), 0u);
  EXPECT_EQ(SolidAt(6)->m_sPlatformData.rfind("AcDbRevolve=|=", 0), 0u);
  EXPECT_GT(SolidAt(5)->GetFaceCount(), 0);
  // A ring of square section 1x1 about the z axis, radii 1 to 2.
  const JBoundingBox ring = SolidAt(6)->GetBox();
  EXPECT_NEAR(ring.XMax(), 2, 1e-6);
  EXPECT_NEAR(ring.ZMax(), 1, 1e-6);
}

TEST_F(SolidRun, LoftWithoutLayerAndColourFieldsUsesEmptyLayerAndColourZero) {
  ASSERT_EQ(Run({std::string("qc('TestPline', '") + kSquare10 + "', 1)",
                 "qc('TestPline', '0,0,5:10,0,5:10,10,5:0,10,5', 1)",
                 "draw('AcDbLoftedSolid=|=0:1=|==|=0=|=0')"}),
            1)
      << out.m_sError;
  ASSERT_EQ(EntityCount(), 3);
  JSolid* loft = SolidAt(2);
  ASSERT_NE(loft, nullptr);
  EXPECT_EQ(loft->m_sLayer, "");
  EXPECT_EQ(loft->m_nColor, 0);
  EXPECT_NEAR(loft->GetBox().ZMax(), 5, 1e-9);
  EXPECT_EQ(loft->m_sPlatformData.rfind("AcDbLoftedSolid=|=0:1=|==|=0=|=0.000000=|==|=0", 0), 0u);
}

}  // namespace
