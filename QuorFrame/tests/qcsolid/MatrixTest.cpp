#include <string>
#include <vector>

#include "SolidRun.h"
#include "platform/NumText.h"

namespace {

using qcsolidtest::SolidRun;

const char* const kIdentity = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1";

TEST_F(SolidRun, MatrixVerbsBuildTheirMatrices) {
  ASSERT_EQ(Run({"show(qc('MatrixOpr', 'init'))", "show(qc('MatrixOpr', 'Identity'))",
                 "show(qc('MatrixOpr', 'MOVE', '0,0,0', '1,2,3'))",
                 "show(qc('MatrixOpr', 'Move', '1,1,1', '1,2,3'))",
                 "show(qc('MatrixOpr', 'cesium', '" + std::string(kIdentity) + "'))",
                 "show(qc('MatrixOpr', 'swaprc', '1,2,3,4'))",
                 "show(qc('MatrixOpr', 'multiply', '1,0,0,1,0,1,0,0,0,0,1,0,0,0,0,1', "
                 "'2,0,0,0'))",
                 "show(qc('MatrixOpr', 'scale', '0,0,0', '2'))",
                 "show(qc('MatrixOpr', 'scale', '1,0,0', '2,3,4'))",
                 "show(qc('MatrixOpr', 'cross', '1,2,3'))",
                 "show(qc('MatrixOpr', 'dot', '1,2,3'))",
                 "show(qc('MatrixOpr', 'inverse', '2,0,0,4,0,1,0,0,0,0,1,0,0,0,0,1'))",
                 "show(qc('MatrixOpr', 'rotat', '1,0,0', '0,1,0'))"}),
            1)
      << out.m_sError;
  const std::vector<std::string> expected = {
      kIdentity,
      kIdentity,
      "1,0,0,1,0,1,0,2,0,0,1,3,0,0,0,1",
      "1,0,0,0,0,1,0,1,0,0,1,2,0,0,0,1",
      kIdentity,
      "1,0,0,0,2,1,0,0,3,0,1,0,4,0,0,1",  // first row 1,2,3,4 read, then transposed
      // Translate by x = 1, then double x: the translation doubles too.
      "2,0,0,2,0,1,0,0,0,0,1,0,0,0,0,1",
      // A factor not given reads 0 and leaves its axis unscaled.
      "2,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1",
      "2,0,0,-1,0,3,0,0,0,0,4,0,0,0,0,1",
      "0,-3,2,0,3,0,-1,0,-2,1,0,0,0,0,0,0",
      "1,2,3,0,2,4,6,0,3,6,9,0,0,0,0,0",
      "0.5,0,0,-2,0,1,0,0,0,0,1,0,0,0,0,1",
      // An unknown verb is no matrix.
      "",
  };
  EXPECT_EQ(lines, expected);
}

// One convention for every use: the rotation that turns x onto y turns the point
// (1,0,0) to (0,1,0) as a point, as a vector, and on entities of every kind.
TEST_F(SolidRun, RotationMatrixTurnsPointsVectorsAndEntitiesTheSameWay) {
  ASSERT_EQ(Run({"m = qc('MatrixOpr', 'rotate', '1,0,0', '0,1,0')",
                 "show(qc('TransformOpr', 'point', m, '1,0,0'))",
                 "show(qc('TransformOpr', 'VEC', m, '1,0,0'))",
                 "qc('TestLine', '0,0,0', '1,0,0')",
                 "qc('TestPline', '0,0,0:1,0,0:1,1,0', 0)",
                 "draw('AcDbBox=|=5,0,0=|=2=|=2=|=2=|=L=|=1')",
                 "show(qc('TransformOpr', 'entity', m, '0-2:99'))",
                 // Turning back with the inverse, then the product of both, is the identity.
                 "mi = qc('MatrixOpr', 'inverse', m)",
                 "show(qc('TransformOpr', 'pt', mi, '0,1,0'))",
                 "show(qc('TransformOpr', 'pt', qc('MatrixOpr', '*', m, mi), '3,4,5'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0,1,0", "0,1,0", "2", "4", "1,0,0", "3,4,5"}));
  auto* line = static_cast<JLine*>(At(0));
  EXPECT_NEAR(line->m_EndPoint.x, 0, 1e-9);
  EXPECT_NEAR(line->m_EndPoint.y, 1, 1e-9);
  auto* pl = static_cast<JPolyLine*>(At(1));
  EXPECT_NEAR(pl->m_Points[1].y, 1, 1e-9);
  EXPECT_NEAR(pl->m_Points[2].x, -1, 1e-9);
  const JBoundingBox b = SolidAt(2)->GetBox();
  EXPECT_NEAR(b.YMin(), 4, 1e-9);
  EXPECT_NEAR(b.YMax(), 6, 1e-9);
  EXPECT_NEAR(b.XMax(), 1, 1e-9);
}

TEST_F(SolidRun, TransformAppliesTheTranslationOnce) {
  ASSERT_EQ(Run({"m = qc('MatrixOpr', 'move', '0,0,0', '1,2,3')",
                 "show(qc('TransformOpr', 'pt', m, '1,0,0'))",
                 "show(qc('TransformOpr', 'vec', m, '1,0,0'))",
                 "show(qc('TransformOpr', 'vector', m, ''))",
                 // A last row carrying a translation too is not added a second time.
                 "show(qc('TransformOpr', 'pt', '1,0,0,5,0,1,0,0,0,0,1,0,5,0,0,1', '0,0,0'))",
                 // Any other kind sets no result.
                 "show(qc('TransformOpr', 'nothing', m, '1,0,0'))",
                 "qc('TestLine', '0,0,0', '1,0,0')",
                 "show(qc('TransformOpr', 'image', m, '0:0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"2,2,3", "1,0,0", "0,0,1", "5,0,0", "",
                                             "2"}));
  // Listed twice, moved twice.
  auto* line = static_cast<JLine*>(At(0));
  EXPECT_NEAR(line->m_StartPoint.x, 2, 1e-9);
  EXPECT_NEAR(line->m_StartPoint.z, 6, 1e-9);
}

TEST_F(SolidRun, DecomposeGivesTranslationRotationAndScale) {
  ASSERT_EQ(Run({"r = qc('MatrixOpr', 'rotate', '1,0,0', '0,1,0')",
                 "s = qc('MatrixOpr', 'scale', '0,0,0', '2,2,2')",
                 "t = qc('MatrixOpr', 'move', '0,0,0', '7,8,9')",
                 "m = qc('MatrixOpr', 'x', qc('MatrixOpr', 'x', s, r), t)",
                 "show(qc('TransformOpr', 'pt', m, '1,0,0'))",
                 "show(qc('MatrixOpr', 'decompose', m))"}),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "7,10,9");
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(lines[1], "|", parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0], "7,8,9");
  // A quarter turn about +z: (0, 0, sin 45°, cos 45°), up to the quaternion's sign.
  std::vector<std::string> q;
  CStringOpr::SpliteStrToAry(parts[1], ",", q);
  ASSERT_EQ(q.size(), 4u);
  EXPECT_NEAR(std::fabs(plat::CAtof(q[2].c_str())), std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(plat::CAtof(q[2].c_str()) * plat::CAtof(q[3].c_str()), 0.5, 1e-6);
  EXPECT_EQ(parts[2], "2,2,2");
}

}  // namespace
