/*
 * Runs scripts that peel faces off solids, find faces by tag, tell nested loops apart, tessellate
 * a circle and measure tetrahedra. The small helper functions, registered under QC_ names, add
 * test entities to the run's database and return the new id as text. Scripts then name entities by
 * literal ids such as '0:1', so the order of the creating calls fixes what each id means. Shown
 * text is compared through lines, and changed or added solids are read back with SolidAt.
 */
#include <string>

#include "QuorView/JCircle.h"
#include "QuorView/JPolyLine.h"
#include "TerrainRun.h"

namespace {

using qcterraintest::TerrainRun;

// "QC_TestQuads": a solid of four tagged faces "k;i;i*2;x" (i = 0..3) side by side.
void AddQuads() {
  auto* s = new JSolid();
  for (int i = 0; i < 4; ++i) {
    JFace3d f;
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}}) {
      JVertex v;
      // Face i starts at x = 2i, so its first corner still identifies it after its index changes
      // or it moves to another solid.
      v.m_ptPos = JPoint3d(x + 2.0 * i, y, 0);
      f.m_aVertex.Add(v);
    }
    f.SetPos("k", std::to_string(i), std::to_string(i * 2), "x");
    s->m_Faces.Add(f);
  }
  STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_pOut->m_db.AddImgToDb(s)));
}

// "QC_TestSquare": a closed square polyline of half-side parameter 0 about the origin,
// counter-clockwise unless parameter 1 is "cw".
void AddSquare() {
  // std::stod throws on text that is not a number, so a script must pass the half-side.
  const double h = std::stod(STDGlobeInfo()->GetParameter(0));
  JPoint3dArray pts;
  pts.Add(JPoint3d(-h, -h, 0)), pts.Add(JPoint3d(h, -h, 0)), pts.Add(JPoint3d(h, h, 0));
  // The first corner is repeated to close the ring, so reversing keeps the same start point and
  // changes only the direction.
  pts.Add(JPoint3d(-h, h, 0)), pts.Add(JPoint3d(-h, -h, 0));
  if (STDGlobeInfo()->GetParameter(1) == "cw") pts.reverse();
  auto* pl = new JPolyLine();
  pl->m_Points = pts;
  STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_pOut->m_db.AddImgToDb(pl)));
}

// The circle spans 3 to 7 on both axes, so raw positions could not pass for texture coordinates
// from 0 to 1.
void AddCircle() {
  auto* c = new JCircle();
  c->m_ptCenter = JPoint3d(5, 5, 0);
  c->m_dRadius = 2;
  STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_pOut->m_db.AddImgToDb(c)));
}

class MeshFaces : public TerrainRun {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base's one, which would not run for this suite without the explicit
    // call.
    TerrainRun::SetUpTestSuite();
    STDGlobeInfo()->AddFunction("QC_TestQuads", &AddQuads);
    STDGlobeInfo()->AddFunction("QC_TestSquare", &AddSquare);
    STDGlobeInfo()->AddFunction("QC_TestCircle", &AddCircle);
    // Unregistered in the library; reached here through the same calling convention.
    STDGlobeInfo()->AddFunction("QC_TestTetVol", &CRunJImage::TetVol);
  }
  double FaceX(JSolid* s, int f) { return s->m_Faces[f].m_aVertex[0].m_ptPos.x; }
};

TEST_F(MeshFaces, PeelMovesTheListedFacesIntoANewSolid) {
  ASSERT_EQ(Run({"qc('TestQuads')", "qc('TestQuads')", "show(qc('Peel', '0:1', '2:0'))",
                 // Nothing at these indexes in either solid: nothing is added.
                 "show(qc('Peel', '0:1', '7:9'))", "show(qc('Peel', '5', '0'))",
                 // All outside the first solid's faces: the next solid gives them.
                 "show(qc('Peel', '0:1', '3'))"}),
            1)
      << out.m_sError;
  // The first call takes both faces from solid 0 and leaves solid 1 whole. Solid 0 then has only
  // indexes 0 and 1, so index 3 falls through to solid 1.
  EXPECT_EQ(lines, (std::vector<std::string>{"2", "", "", "3"}));
  ASSERT_EQ(EntityCount(), 4);
  JSolid* made = SolidAt(2);
  ASSERT_EQ(made->m_Faces.GetSize(), 2);
  EXPECT_EQ(FaceX(made, 0), 4);  // face 2 first, then face 0
  EXPECT_EQ(FaceX(made, 1), 0);
  JSolid* source = SolidAt(0);
  ASSERT_EQ(source->m_Faces.GetSize(), 2);
  EXPECT_EQ(FaceX(source, 0), 2);
  EXPECT_EQ(FaceX(source, 1), 6);
  EXPECT_EQ(SolidAt(1)->m_Faces.GetSize(), 3);
  ASSERT_EQ(SolidAt(3)->m_Faces.GetSize(), 1);
  EXPECT_EQ(FaceX(SolidAt(3), 0), 6);
}

TEST_F(MeshFaces, FindFaceByTagAndBounds) {
  ASSERT_EQ(Run({"qc('TestQuads')", "qc('TestQuads')",
                 "show(qc('FindFace', '0', 'K', '1'))",             // exact text
                 "show(qc('FindFace', '0', 'k', '1', '', '', 0))",  // 1 and above
                 "show(qc('FindFace', '0', 'k', '1', '', '', 2))",  // 1 to 2
                 "show(qc('FindFace', '0', 'k', '', '4', '', 9))",  // empty a: all a, b exact 4
                 "show(qc('FindFace', '0:1:7', 'k', '', '', 'X'))",
                 "show(qc('FindFace', '0', 'other'))"}),
            1)
      << out.m_sError;
  // Three or more successive indexes are written as a run, two as a pair. Each solid gives its own
  // list, and the absent id 7 adds nothing.
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1-3", "1:2", "2", "0-3:0-3", ""}));
}

TEST_F(MeshFaces, HolesAreNestedLoopsWhateverTheirDirection) {
  ASSERT_EQ(Run({"qc('TestSquare', 10)", "qc('TestSquare', 5)", "qc('TestSquare', 10, 'cw')",
                 "qc('TestSquare', 5, 'cw')", "show(qc('IsHole', '0:1', 0, 0.001, 64, 0.5))",
                 "show(qc('IsHole', '2:1', 1, 0.001, 64, 0.5))",
                 "show(qc('IsHole', '2:3', 0, 0.001, 64, 0.5))", "show(qc('IsHole', '99', 1))"}),
            1)
      << out.m_sError;
  // Before the bar stands one flag per loop in list order, 1 for a hole. The squares hold ids 0 to
  // 3, so 4 and 5 are the next free ones.
  EXPECT_EQ(lines, (std::vector<std::string>{"0:1|", "0:1|4:5", "0:1|", "|"}));
}

TEST_F(MeshFaces, TessellateACircleIntoADiscWithUnitTextureRange) {
  ASSERT_EQ(Run({"qc('TestCircle')", "show(qc('Tessellate', '0', 0.001, 64, 0.5))",
                 "show(qc('Tessellate', ''))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", ""}));
  JSolid* disc = SolidAt(1);
  ASSERT_NE(disc, nullptr);
  ASSERT_GT(disc->m_Faces.GetSize(), 8);
  // Both start at the opposite end, so some vertex must really reach 0 and another 1.
  double lo = 1, hi = 0;
  for (const JFace3d& f : disc->m_Faces)
    for (const JVertex& v : f.m_aVertex) {
      lo = std::min({lo, v.m_ptTexture.x, v.m_ptTexture.y});
      hi = std::max({hi, v.m_ptTexture.x, v.m_ptTexture.y});
      EXPECT_LE(std::hypot(v.m_ptPos.x - 5, v.m_ptPos.y - 5), 2 + 1e-9);
    }
  EXPECT_NEAR(lo, 0, 1e-9);
  EXPECT_NEAR(hi, 1, 1e-9);
}

TEST_F(MeshFaces, TetrahedronVolumeIgnoresCornerOrder) {
  ASSERT_EQ(Run({"show(qc('TestTetVol', '0,0,0', '3,0,0', '0,2,0', '0,0,1'))",
                 "show(qc('TestTetVol', '0,0,1', '0,2,0', '0,0,0', '3,0,0'))",
                 "show(qc('TestTetVol', '3,0,0', '0,0,1', '0,2,0', '0,0,0'))",
                 "show(qc('TestTetVol', '0,0,0', '1,0,0', '0,1,0', '1,1,0'))"}),
            1)
      << out.m_sError;
  // The edges 3, 2 and 1 give 3 * 2 * 1 / 6 = 1. The second order has the opposite orientation,
  // where a signed formula would give -1; the last four corners share a plane.
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1", "1", "0"}));
}

}  // namespace
