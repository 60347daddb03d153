#include <string>

#include "QuorView/CTriangle.h"
#include "QuorView/JText.h"
#include "TerrainRun.h"

namespace {

using qcterraintest::TerrainRun;

// "QC_TestSlope": a line on layer parameter 1 in the own drawing of terrain parameter 0.
void AddSlope() {
  CTriangle* model = CRunJImage::GetDEM(STDGlobeInfo()->GetParameter(0));
  model->m_dbResult.AddImgToDb(
      new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), STDGlobeInfo()->GetParameter(1)));
  STDGlobeInfo()->SetResult("ok");
}

// Two triangles over a 10 x 10 square, the far edge 2 higher (vertex numbers from 1,
// after the empty record of slot 0).
const char* const kModel = "'0,0,0\\n10,0,0\\n10,10,2\\n0,10,2\\nf\\n0,0,0\\n1,2,3\\n1,3,4'";

// "QC_TestPutList": a point list kept under parameter 0 the way other code keeps one.
void PutOnePointList() {
  auto* pts = new JPoint3dArray();
  pts->Add(JPoint3d(1, 2, 3));
  RunningScript()->m_pOut->AddCalc(STDGlobeInfo()->GetParameter(0), pts, 0);
}

class TerrainDraw : public TerrainRun {
 protected:
  static void SetUpTestSuite() {
    TerrainRun::SetUpTestSuite();
    STDGlobeInfo()->AddFunction("QC_TestSlope", &AddSlope);
    STDGlobeInfo()->AddFunction("QC_TestPutList", &PutOnePointList);
  }
  CTriangle* Model(const std::string& name) { return out.GetCalcAs<CTriangle>("DEM_" + name); }
};

TEST_F(TerrainDraw, LoadSaveRoundTripAndDrawGroundWithNumberedFaces) {
  ASSERT_EQ(Run({std::string("show(qc('DEMLoad', 't', ") + kModel + ", 0))",
                 "show(tostring(qc('DEMSave', 't', 0) == " + std::string(kModel) + "))",
                 "show(qc('DEMDraw', 't', 'Ground', 1000))"}),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], "true");
  // The solid's copy first, then one label per face.
  EXPECT_EQ(lines[2], "0-2");
  JSolid* ground = SolidAt(0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->m_Faces.GetSize(), 2);
  EXPECT_EQ(ground->m_sLayer, "Ground");
  for (int i = 0; i < 2; ++i) {
    auto* label = dynamic_cast<JText*>(out.m_db.OpenId(1 + i));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_sText, std::to_string(i));
    EXPECT_EQ(label->m_nColor, 1);
    // Centroid of the face's corners, raised to its highest corner.
    const JFace3d& f = ground->m_Faces[i];
    double sx = 0, sy = 0, top = -1e9;
    for (const JVertex& v : f.m_aVertex)
      sx += v.m_ptPos.x, sy += v.m_ptPos.y, top = std::max(top, v.m_ptPos.z);
    const int n = f.m_aVertex.GetSize();
    EXPECT_NEAR(label->m_InsertPoint.x, sx / n, 1e-9);
    EXPECT_NEAR(label->m_InsertPoint.y, sy / n, 1e-9);
    EXPECT_EQ(label->m_InsertPoint.z, top);
  }
  // The copies belong to the output: the model keeps its own solid.
  EXPECT_NE(Model("t")->GetResultImage(0, "SOLID", nullptr, nullptr), out.m_db.OpenId(0));
}

TEST_F(TerrainDraw, KindsSlotsAndTheFaceLayerThatStays) {
  ASSERT_EQ(Run({std::string("qc('DEMLoad', 't', ") + kModel + ", 0)",
                 "show(qc('DEMDraw', 't', 'L1', 1003))",  // empty slot 3: one copy
                 "show(qc('DEMDraw', 't', '', 0))",       // layer L1 stays
                 "show(qc('DEMDraw', 't', '', 12))", "show(qc('DEMDraw', 't', '', 10))",
                 "show(qc('DEMDraw', 't', '', 500))", "show(qc('DEMDraw', 't', '', -1))",
                 "show(qc('DEMDraw', 't', '', 2000000000))", "qc('TestSlope', 't', '挖方边坡')",
                 "qc('TestSlope', 't', '填方边坡_切断面')", "qc('TestSlope', 't', '挖方边坡')",
                 "show(qc('DEMDraw', 't', '', 12))", "show(qc('DEMDraw', 't', '', 23))",
                 "show(qc('DEMDraw', 't', '', 999))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "", "", "", "", "", "2:3", "4", ""}));
  CTriangle* m = Model("t");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_dbResult.m_ImageArray.findID("", "SOLID", 0).size(), 4u);
  EXPECT_EQ(SolidAt(0)->m_Faces.GetSize(), 0);
  EXPECT_EQ(SolidAt(1)->m_Faces.GetSize(), 2);
  EXPECT_EQ(SolidAt(1)->m_sLayer, "L1");
  // Slope copies go onto the face layer.
  EXPECT_EQ(out.m_db.OpenId(2)->m_sLayer, "L1");
  EXPECT_EQ(out.m_db.OpenId(2)->IsA(), "LINE");
}

TEST_F(TerrainDraw, LoadAnswersWhetherTheTextWasRead) {
  ASSERT_EQ(Run({"show(qc('DEMLoad', 'a', '1,2,3:4,5,6', 1))", "show(qc('DEMSave', 'a', 1))",
                 "show(qc('DEMLoad', 'b', '0,0,0\\nf\\n0,7,9', 0))"}),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], "1,2,3:4,5,6");
  EXPECT_EQ(lines[2], "0") << "a triangle naming missing vertices is a damaged text";
}

// A terrain key holding another kind of object is never read as a terrain: the name
// gets a terrain of its own.
TEST_F(TerrainDraw, ATerrainKeyHoldingAnotherObjectIsReplaced) {
  ASSERT_EQ(Run({"qc('TestPutList', 'DEM_x')", "show('[' .. qc('DEMSave', 'x', 1) .. ']')",
                 "show(qc('DEMLoad', 'x', '4,5,6', 1))", "show(qc('DEMSave', 'x', 1))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"[]", "1", "4,5,6"}));
}

}  // namespace
