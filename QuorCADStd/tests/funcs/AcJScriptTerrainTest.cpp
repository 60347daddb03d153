// The drawing's elevation points as the terrain of a run: those inside the given
// rectangle, turned about its centre, at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "cadhost/AcDbBlockReference.h"

namespace {

class DrawnTerrain : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {};

TEST_P(DrawnTerrain, TheTerrainIsTheDrawingsPointsInsideTheRectangle) {
  const AcGePoint3d p = GetParam();
  const AcDbObjectId gc = cadstdtest::AddBlock(db(), "gc200");
  const double xy[][3] = {{1, 1, 10}, {9, 1, 11}, {9, 9, 12}, {1, 9, 13}, {5, 5, 14}, {30, 5, 99}};
  for (const auto& q : xy)
    cadstdtest::Append(db()->modelSpaceId(), new AcDbBlockReference(p + AcGeVector3d(q[0], q[1], q[2]), gc));
  const std::string lo = CAcGeo3D::SetAcGePoint3D(p), hi = CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(10, 10, 0));
  ASSERT_EQ(Run({"print(table.concat({qc('DEMPoint', '', 0, '" + lo + "', '" + hi + "', 0)}, '|'))",
                 // Turned by 45 degrees the square leaves its corners out.
                 "print(table.concat({qc('DEMPoint', '', 0, '" + lo + "', '" + hi + "', math.pi / 4)}, '|'))",
                 // No rectangle: every point of the drawing.
                 "print((qc('DEMPoint', '', 0, '', '', 0)))"}),
            1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 2), "5|") << lines[0];
  EXPECT_NE(lines[0].find(CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(1, 1, 0)).substr(0, 6)), std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1].substr(0, 2), "1|") << lines[1];
  EXPECT_EQ(lines[2], "6");
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, DrawnTerrain, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
