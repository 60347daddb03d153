#include <cstdio>
#include <string>

#include "ModelRun.h"
#include "QuorTestUtil.h"
#include "QuorView/CTriangle.h"
#include "QuorView/CTriangle3.h"
#include "QuorView/JElevationPoint.h"
#include "UiRecorder.h"

namespace {

using qcmodeltest::ModelRun;

class Terrain : public ModelRun {
 protected:
  CTriangle* Model(const std::string& name) { return out.GetCalcAs<CTriangle>("DEM_" + name); }
};

TEST_F(Terrain, TriangleBuildsTexturedFacesCornerOrderFirstThirdSecond) {
  const std::string pts = "0,0,0:10,0,0:10,10,5:0,10,5:5,5,2:2,7,1";
  ASSERT_EQ(Run({"show(qc('Triangle', '" + pts + "'))",
                 // Edges longer than 3 dropped: still a (faceless) solid.
                 "show(qc('Triangle', '" + pts + "', 3))", "show(qc('Triangle', '0,0,0:1,1,1'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "2"}));
  JPoint3dArray points;
  points.SetDataByString(pts, ":");
  CTriangle3 tri(points);
  tri.Calculate();
  JSolid* s = SolidAt(0);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->m_Faces.GetSize(), tri.m_nTriangle);
  ASSERT_GT(tri.m_nTriangle, 3);
  double lowU = 1, highU = 0, lowV = 1, highV = 0;
  for (int t = 1; t <= tri.m_nTriangle; ++t) {
    const JVertexArray& v = s->m_Faces[t - 1].m_aVertex;
    ASSERT_EQ(v.GetSize(), 3);
    EXPECT_EQ(v[0].m_ptPos, tri.Corner(t, 0));
    EXPECT_EQ(v[1].m_ptPos, tri.Corner(t, 2));
    EXPECT_EQ(v[2].m_ptPos, tri.Corner(t, 1));
    for (const JVertex& x : v) {
      EXPECT_NEAR(x.m_ptTexture.x, x.m_ptPos.x / 10, 1e-12);
      EXPECT_NEAR(x.m_ptTexture.y, x.m_ptPos.y / 10, 1e-12);
      lowU = std::min(lowU, x.m_ptTexture.x), highU = std::max(highU, x.m_ptTexture.x);
      lowV = std::min(lowV, x.m_ptTexture.y), highV = std::max(highV, x.m_ptTexture.y);
    }
  }
  EXPECT_EQ(lowU, 0);
  EXPECT_EQ(highU, 1);
  EXPECT_EQ(lowV, 0);
  EXPECT_EQ(highV, 1);
  EXPECT_EQ(SolidAt(1)->m_Faces.GetSize(), 0);
  EXPECT_EQ(SolidAt(2)->m_Faces.GetSize(), 0);
}

// A model's name is its point source: a file beside the script, a variable, or points
// in the list form. A plain name that is none of them gives an empty model, never a
// point read from the name.
TEST_F(Terrain, ModelNamesArePointSources) {
  const std::string dir = quortest::FreshDir("qcmodel_dem");
  quortest::WriteFile(dir + "/pts.txt", "1,2,3\n4 5 6\r\n7,,8,9\n1,2\n3\t1\t0\n");
  AddVariable(1, "var", "0,0,1\n6,0,2\n0,-4,3");
  ASSERT_EQ(Run({"show(qc('DEMPoint', 'ground'))", "show(qc('DEMPoint', 'pts.txt'))",
                 "show(qc('DEMPoint', 'var'))", "show(qc('DEMPoint', 'Var'))",
                 "show(qc('DEMPoint', '0,0,1:10,0,2:0,10,3:10,10,4'))", "show(qc('DEMPoint', '5'))",
                 "show(qc('DEMPoint', '1,x'))"},
                dir + "/s.qcf"),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0|0,0,0|0,0,0", "4|1,1,0|7,8,0", "3|0,-4,0|6,0,0",
                                             "0|0,0,0|0,0,0", "4|0,0,0|10,10,0", "0|0,0,0|0,0,0",
                                             "0|0,0,0|0,0,0"}));
  ASSERT_NE(Model("ground"), nullptr);
  EXPECT_EQ(Model("ground")->m_elevPoint.GetCount(), 0);
  EXPECT_NE(Model("var"), Model("Var"));
}

// A second call of the run with the same name takes the kept model, even when its
// point source has changed meanwhile.
TEST_F(Terrain, LaterCallsReuseTheModelAndItsEdgeLength) {
  const std::string dir = quortest::FreshDir("qcmodel_reuse");
  quortest::WriteFile(dir + "/m.txt", "0,0,0\n1,0,0\n0,1,0\n");
  ASSERT_EQ(
      Run({"show(qc('DEMPoint', 'm.txt', 0.00001))",
           "local f = io.open('" + dir + "/m.txt', 'w') f:write('0,0,0\\n9,9,9\\n') f:close()",
           "show(qc('DEMPoint', 'm.txt'))", "show(qc('DEMPoint', 'M.txt'))"},
          dir + "/s.qcf"),
      1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"3|0,0,0|1,1,0", "3|0,0,0|1,1,0", "0|0,0,0|0,0,0"}));
  ASSERT_NE(Model("m.txt"), nullptr);
  EXPECT_EQ(Model("m.txt")->m_dMaxEdgeLen, 999999999.0);
  ASSERT_EQ(Run({"qc('DEMPoint', 'e', 0.00002)", "qc('DEMPoint', 'e', -5)",
                 "qc('DEMPoint', 'e', 'x')", "qc('DEMPoint', 'f', 0.00001)"}),
            1)
      << out.m_sError;
  EXPECT_EQ(Model("e")->m_dMaxEdgeLen, 0.00002);
  EXPECT_EQ(Model("f")->m_dMaxEdgeLen, 999999999.0);
}

// The usual chain: a mesh from a grid, its faces taken into a model named freely,
// elevations looked up on it.
TEST_F(Terrain, FacesFromSolidsAndElevationLookUp) {
  AddGrid("slope", {{"0,0,0", "10,0,10"}, {"0,10,0", "10,10,10"}});
  ASSERT_EQ(Run({"show(qc('AddMesh', -1, 'slope'))", "show(qc('TestLine', '0,0', '5,5'))",
                 "show(qc('DEMFace', 'surf', '0:1:99', 20))",
                 "show(qc('DEMElev', 'surf', '5,5,0:2.5,7,1:50,50,7'))",
                 "show(qc('DEMElev', 'surf', ''))", "show(qc('DEMFace', 'none', '1:99'))"}),
            1)
      << out.m_sError;
  // The point off the surface keeps its own z and is named (from 1) in result 1.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"0", "1", "8", "5,5,5:2.5,7,2.5:50,50,7|3", "|", "0"}));
  CTriangle* surf = Model("surf");
  ASSERT_NE(surf, nullptr);
  EXPECT_EQ(surf->m_dMaxEdgeLen, 20);
  // The model's result drawing holds its surface solid.
  CIntArray ids = surf->m_dbResult.findID("", "SOLID", 0);
  ASSERT_EQ(ids.size(), 1u);
  auto* drawn = static_cast<JSolid*>(surf->m_dbResult.OpenId(ids[0]));
  EXPECT_EQ(drawn->m_Faces.GetSize(), 8);
  EXPECT_EQ(drawn->m_Faces[0].m_aVertex[0].m_ptPos.z, drawn->m_Faces[0].m_aVertex[0].m_ptPos.x);
  EXPECT_EQ(SolidAt(0)->m_Faces.GetSize(), 8);  // the source solid is not changed
}

// A point file as surveyors write them, at survey coordinates: a header line and one
// point whose height was not measured. Neither becomes a point (read as 0 the header
// would stretch the surface to the origin, and the unmeasured point would leave a hole
// answered with 0); the skipped line is named. Ground is the plane
// z = 100 + 0.01 x - 0.02 y of the local coordinates.
TEST_F(Terrain, PointFileSkipsItsHeaderAndLinesThatAreNoPoint) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string dir = quortest::FreshDir("qcmodel_ptfile");
  std::string text = "Easting,Northing,Elevation\r\n";
  int nanLine = 0, line = 1;
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 4; ++i) {
      ++line;
      const double x = 10.0 * i, y = 10.0 * j;
      char buf[96];
      if (i == 2 && j == 2) {
        nanLine = line;
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,nan\r\n", 500000 + x, 4000000 + y);
      } else {
        std::snprintf(buf, sizeof buf, "%.3f\t%.3f\t%.3f\r\n", 500000 + x, 4000000 + y,
                      100 + 0.01 * x - 0.02 * y);
      }
      text += buf;
    }
  quortest::WriteFile(dir + "/pts.csv", text);
  ASSERT_EQ(Run({"show(qc('DEMPoint', 'pts.csv'))", "qc('DEMCalc', 'pts.csv', 0)",
                 "show(qc('DEMElev', 'pts.csv', "
                 "'500020,4000020,0:500015,4000035,0:500060,4000020,5:499999,4000020,6'))"},
                dir + "/s.qcf"),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "24|500000,4000000,0|500040,4000040,0");
  EXPECT_EQ(lines[1],
            "500020,4000020,99.8:500015,4000035,99.45:500060,4000020,5:499999,4000020,6|3:4");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("第" + std::to_string(nanLine) + "行"), std::string::npos)
      << ui.messages[0].text;
  EXPECT_EQ(ui.messages[0].text.find("第1行"), std::string::npos);
}

// A point of a variable whose height is no number is left out of the model (and named),
// so the faces around it carry the ground z = x of its neighbours.
TEST_F(Terrain, PointsWithoutAHeightAreNoTerrain) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  AddVariable(1, "holes", "0,0,0\n10,0,10\n5,5,nan\n0,10,0\n10,10,10");
  ASSERT_EQ(Run({"show(qc('DEMPoint', 'holes'))", "qc('DEMCalc', 'holes', 0)",
                 "show(qc('DEMElev', 'holes', '5,5,0:2,8,0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"4|0,0,0|10,10,0", "5,5,5:2,8,2|"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("第3个"), std::string::npos) << ui.messages[0].text;
}

TEST_F(Terrain, ElevationSetsAndCallsOutsideARun) {
  ASSERT_EQ(Run({"qc('DEMPoint', 'site')"}), 1) << out.m_sError;
  RunningScript()->m_pOut = &out;
  EXPECT_EQ(CRunJImage::HasTriangleCalc("site"), 0);
  out.AddCalc("Triangle_site", new JElevationPoint(), 0);
  EXPECT_EQ(CRunJImage::HasTriangleCalc("site"), 1);
  EXPECT_EQ(CRunJImage::GetDEM("site"), Model("site"));
  RunningScript()->m_pOut = nullptr;
  EXPECT_EQ(CRunJImage::GetDEM("site"), nullptr);
  EXPECT_EQ(CRunJImage::HasTriangleCalc("site"), 0);
  EXPECT_EQ(STDGlobeInfo()->RunFunction("QC_DEMPoint", std::vector<std::string>{"site"}), 1);
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "0");
  EXPECT_EQ(STDGlobeInfo()->GetResult(2), "0,0,0");
  EXPECT_EQ(
      STDGlobeInfo()->RunFunction("QC_AddFace", std::vector<std::string>{"-1", "0,0:1,0:0,1"}), 1);
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "-1");
}

}  // namespace
