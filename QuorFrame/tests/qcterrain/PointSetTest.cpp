#include <cmath>
#include <string>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorView/JPolyLine.h"
#include "TerrainRun.h"

namespace {

using qcterraintest::TerrainRun;

// "QC_TestPutList": a point list kept under parameter 0 the way other code keeps one.
void PutEmptyList() {
  RunningScript()->m_pOut->AddCalc(STDGlobeInfo()->GetParameter(0), new JPoint3dArray(), 0);
}

// "QC_TestVar": the point value of a variable of the running script.
void VarPoints() {
  JScript* s = RunningScript()->m_pCurScript;
  const int i = s->m_variables.FindVariableByName(STDGlobeInfo()->GetParameter(0));
  JPoint3dArray pts;
  if (i >= 0) s->m_variables[i].GetValue(pts, 0);
  STDGlobeInfo()->SetResult(pts.GetDataToString(":", std::string()));
}

double Dist(const JPoint3d& a, const JPoint3d& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

class PointSets : public TerrainRun {
 protected:
  static void SetUpTestSuite() {
    TerrainRun::SetUpTestSuite();
    STDGlobeInfo()->AddFunction("QC_TestPutList", &PutEmptyList);
    STDGlobeInfo()->AddFunction("QC_TestVar", &VarPoints);
  }
  JPolyLine* PolyAt(int id) { return dynamic_cast<JPolyLine*>(out.m_db.OpenId(id)); }
};

TEST_F(PointSets, SquareOutlineDropsTheSharedDiagonal) {
  ASSERT_EQ(
      Run({"show(qc('Contour', '0,0,0:10,0,0:10,10,0:0,10,0'))",
           "show(qc('Contour', '0,0,0:10,0,0:10,10,0:0,10,0', 0))",
           "show(qc('Contour', '0,0,0:10,0,0:10,10,0:0,10,0', -5))",
           "show(qc('Contour', '0,0,0:10,0,0:10,10,0:0,10,0', 1))", "show(qc('Contour', ''))"}),
      1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "2", "", ""}));
  for (int id = 0; id < 3; ++id) {
    JPolyLine* pl = PolyAt(id);
    ASSERT_NE(pl, nullptr) << id;
    JPoint3dArray pts = pl->m_Points;
    pts.RemoveContinueSamePoint(1);
    EXPECT_EQ(pts.GetSize(), 4) << "the four sides, not the diagonal";
  }
}

// Small-unit data: neighbouring boundary edges lie far closer than 0.1, yet each is its
// own edge and the outline stays whole.
TEST_F(PointSets, DenseGridKeepsEveryBoundaryEdge) {
  std::string pts;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      if (!pts.empty()) pts += ':';
      pts += std::to_string(i * 0.01) + "," + std::to_string(j * 0.01) + ",0";
    }
  ASSERT_EQ(Run({"show(qc('Contour', '" + pts + "'))"}), 1) << out.m_sError;
  ASSERT_EQ(lines, (std::vector<std::string>{"0"}));
  JPolyLine* pl = PolyAt(0);
  ASSERT_NE(pl, nullptr);
  double length = 0;
  for (int i = 1; i < pl->m_Points.GetSize(); ++i)
    length += Dist(pl->m_Points[i], pl->m_Points[i - 1]);
  if (!(pl->m_Points[0] == pl->m_Points[pl->m_Points.GetSize() - 1]))
    length += Dist(pl->m_Points[0], pl->m_Points[pl->m_Points.GetSize() - 1]);
  EXPECT_NEAR(length, 0.16, 1e-9);
}

TEST_F(PointSets, ElevationLooksUpPointsAndVariables) {
  AddVariable(1, "grid", "0,0,10\n10,0,20\n10,10,30\n0,10,40\n5,5,25");
  AddVariable(1, "q", "0.004,0,0\n5,5.001,1\n40,40,7\n9.995,0,2\n100,0,3");
  ASSERT_EQ(Run({"show(qc('Elevation', 'grid', '0.004,0,0', 0))",  // radius 0: within 1
                 "show(qc('Elevation', 'grid', 'q', 20))", "show(qc('TestVar', 'q'))",
                 // An angle given once the model exists changes nothing.
                 "show(qc('Elevation', 'grid', '0,0,0', 20, 1))",
                 "show(qc('Elevation', 'nothing', '1,1,0', 5))"}),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 5u);
  // No elevation found is no answer, not ground at 0; result 1 names the points (from
  // 1) that got none.
  EXPECT_EQ(lines[0], "|1") << "fewer than three points within 1";
  // Three of the five points lie within reach: their mean.
  EXPECT_EQ(lines[1], qcmodeltest::Fixed((10 + 25 + 20) / 3.0) + "|3:5");
  EXPECT_EQ(lines[2], "0.004,0,10:5,5.001,25:40,40,7:9.995,0,20:100,0,3");
  EXPECT_EQ(lines[3], "10|");
  EXPECT_EQ(lines[4], "|1");
}

// A key of the elevation kind that holds another class is never read as a model.
TEST_F(PointSets, ElevationRefusesAnObjectOfAnotherType) {
  AddVariable(1, "grid", "0,0,10\n10,0,20\n10,10,30\n0,10,40");
  ASSERT_EQ(
      Run({"qc('TestPutList', 'Triangle_grid')", "show(qc('Elevation', 'grid', '0,0,0', 2))"}), 1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0"}));
}

}  // namespace
