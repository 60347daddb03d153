#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "ModelRun.h"
#include "QuorTestUtil.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JRect.h"

namespace {

using qcmodeltest::ModelRun;

class Mesh : public ModelRun {
 protected:
  JPoint3d Vertex(int id, int face, int vertex, int kind) {
    JSolid* s = SolidAt(id);
    if (!s || face >= s->m_Faces.GetSize() || vertex >= s->m_Faces[face].m_aVertex.GetSize())
      return JPoint3d(NAN, NAN, NAN);
    return s->m_Faces[face].m_aVertex[vertex].GetPoint(kind);
  }
};

void ExpectNear(const JPoint3d& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}
#define ExpectPoint(...)     \
  do {                       \
    SCOPED_TRACE("point");   \
    ExpectNear(__VA_ARGS__); \
  } while (0)

TEST_F(Mesh, AddMeshSplitsEachCellIntoEightTexturedTriangles) {
  AddGrid("g1", {{"0,0,0", "2,0,0"}, {"0,2,0", "2,2,4"}});
  AddGrid("g2", {{"0,0,0", "1,0,0", "2,0,0", "3,0,0"},
                 {"0,1,0", "1,1,0", "2,1,0", "3,1,0"},
                 {"0,2,0", "1,2,0", "2,2,0", "3,2,0"}});
  AddGrid("g3", {{"10,0,0", "12,0,0"}, {"10,2,0", "12,2,0"}});
  ASSERT_EQ(Run({"print(qc('AddMesh', -1, 'g1'))", "print(qc('AddMesh', -1, 'g2'))",
                 // More faces on solid 0, away from the first ones.
                 "print(qc('AddMesh', 0, 'g3'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "0"}));
  ASSERT_NE(SolidAt(0), nullptr);
  ASSERT_EQ(SolidAt(0)->m_Faces.GetSize(), 16);
  EXPECT_EQ(SolidAt(1)->m_Faces.GetSize(), 8 * 2 * 3);
  // First face: corner P1, centre C, midpoint M12, with the triangle's unit normal.
  ExpectPoint(Vertex(0, 0, 0, 0), 0, 0, 0);
  ExpectPoint(Vertex(0, 0, 1, 0), 1, 1, 1);
  ExpectPoint(Vertex(0, 0, 2, 0), 0, 1, 0);
  const JPoint3d n = Vertex(0, 0, 0, 1);
  EXPECT_NEAR(n.length(), 1.0, 1e-9);
  EXPECT_NEAR(n.x, -1 / std::sqrt(2.0), 1e-9);
  ExpectPoint(Vertex(0, 7, 0, 0), 1, 0, 0);  // last face starts at M41
  // Texture from the plan extent of the call's faces; older faces keep theirs.
  ExpectPoint(Vertex(0, 0, 1, 2), 0.5, 0.5, 0);
  ExpectPoint(Vertex(0, 8, 1, 2), 0.5, 0.5, 0);
  ExpectPoint(Vertex(0, 8, 0, 2), 0, 0, 0);
  ExpectPoint(Vertex(1, 44, 0, 2), 1, 1, 0);  // far corner of the last cell
}

// A table has no literal text form: a text that is no solid id, file or variable gives
// no grid.
TEST_F(Mesh, AddMeshRefusesShortAndRaggedTables) {
  AddGrid("oneRow", {{"0,0,0", "1,0,0"}});
  AddGrid("onePoint", {{"0,0,0"}, {"0,1,0", "1,1,0"}});
  AddGrid("longer", {{"0,0,0", "1,0,0"}, {"0,1,0", "1,1,0", "2,1,0"}});
  AddGrid("shorter", {{"0,0,0", "1,0,0", "2,0,0"}, {"0,1,0", "1,1,0"}});
  ASSERT_EQ(Run({"show(qc('AddMesh', -1, 'oneRow'))", "show(qc('AddMesh', -1, 'onePoint'))",
                 "show(qc('AddMesh', -1, 'longer'))", "show(qc('AddMesh', -1, 'shorter'))",
                 "show(qc('AddMesh', -1, ''))", "show(qc('AddMesh', -1, 'noSuchVariable'))",
                 "show(qc('AddMesh', -1, '0,0,0:1,0,0;0,1,0:1,1,0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, std::vector<std::string>(7, "-1"));
  EXPECT_EQ(EntityCount(), 0);
}

// The grid comes from any point-table source: a solid's faces, a file of tab-separated
// points beside the script.
TEST_F(Mesh, AddMeshReadsTablesFromSolidsAndFiles) {
  const std::string dir = quortest::FreshDir("qcmodel_mesh");
  quortest::WriteFile(dir + "/grid.txt", "0 0 0\t1 0 0\t2 0 0\n0 1 0\t1 1 1\t2 1 0\n");
  ASSERT_EQ(Run({"show(qc('setFace', -1, '0,0,0:1,0,0;0,1,0:1,1,0', 0))",
                 "show(qc('AddMesh', -1, '0'))", "show(qc('AddMesh', -1, 'grid.txt'))",
                 "show(qc('TestLine', '0,0', '1,1'))", "show(qc('AddMesh', -1, '3'))"},
                dir + "/s.qcf"),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "2", "3", "-1"}));
  EXPECT_EQ(SolidAt(1)->m_Faces.GetSize(), 8);
  EXPECT_EQ(SolidAt(2)->m_Faces.GetSize(), 16);
  ExpectPoint(Vertex(2, 0, 1, 0), 0.5, 0.5, 0.25);
  EXPECT_EQ(EntityCount(), 4);
}

// An empty or non-numeric id asks for a new solid; it never edits entity 0. An entity
// that is no solid is refused.
TEST_F(Mesh, IdsNameNewSolidsOrAreRefused) {
  AddGrid("g", {{"0,0", "1,0"}, {"0,1", "1,1"}});
  ASSERT_EQ(Run({"show(qc('AddFace', -1, '0,0,0:1,0,0:0,1,0'))",
                 "show(qc('AddFace', '', '0,0,0:1,0,0:0,1,0'))",
                 "show(qc('setSolid', 'abc', '1,2,3', 0, 0, 0, -1))",
                 "show(qc('setFace', '', '1,1,1:2,2,2', 0))", "show(qc('TestLine', '0,0', '1,1'))",
                 "show(qc('AddFace', 4, '0,0,0:1,0,0:0,1,0'))",
                 "show(qc('setSolid', 4, '1', 0, 0))", "show(qc('setFace', 4, '1,1,1', 0))",
                 "show(qc('AddMesh', 4, 'g'))", "show(qc('getSolid', 4, 0, 0))",
                 "show(qc('getSolid', '', 0, 0))", "show(qc('AddFace', 99, '0,0,0:1,0,0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "2", "3", "4", "-1", "-1", "-1", "-1", "",
                                             "", "5"}));
  EXPECT_EQ(SolidAt(0)->m_Faces.GetSize(), 1);
  ExpectPoint(Vertex(2, 0, 0, 0), 1, 2, 3);
  EXPECT_EQ(EntityCount(), 6);
}

TEST_F(Mesh, AddFaceVertexListsByWhatIsGiven) {
  ASSERT_EQ(Run({"show(qc('AddFace', -1, '0,0,0:4,0,0:4,2,0:0,2,0'))",
                 "show(qc('AddFace', 0, '0,0,0:1,0,0:0,1,0', '0,0,-1'))",
                 "show(qc('AddFace', 0, '0,0,0:1,0,0:0,1,0', '', '0.5,0.5'))",
                 "show(qc('AddFace', 0, '0,0,0:1,0,0:0,1,0', '0,0,1:0,0,1:0,0,1', '1,0:0,1'))",
                 "show(qc('AddFace', 0, '0,0,0:0,5,0:0,5,3'))",
                 "show(qc('AddFace', 0, '0,0,0:1,0,0'))", "show(qc('AddFace', 0, '5,5,5'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "-1"}));
  JSolid* s = SolidAt(0);
  ASSERT_EQ(s->m_Faces.GetSize(), 6);
  // Positions alone: plane normal, planar texture over the face.
  ExpectPoint(Vertex(0, 0, 2, 1), 0, 0, 1);
  ExpectPoint(Vertex(0, 0, 2, 2), 1, 1, 0);
  ExpectPoint(Vertex(0, 0, 3, 2), 0, 1, 0);
  // Normals given for the first vertex only; the others keep the upward default.
  ExpectPoint(Vertex(0, 1, 0, 1), 0, 0, -1);
  ExpectPoint(Vertex(0, 1, 1, 1), 0, 0, 1);
  ExpectPoint(Vertex(0, 1, 1, 2), 1, 0, 0);
  // Textures without normals: plane normal; vertices past the list keep (0, 0).
  ExpectPoint(Vertex(0, 2, 0, 2), 0.5, 0.5, 0);
  ExpectPoint(Vertex(0, 2, 2, 2), 0, 0, 0);
  ExpectPoint(Vertex(0, 2, 2, 1), 0, 0, 1);
  ExpectPoint(Vertex(0, 3, 1, 2), 0, 1, 0);
  ExpectPoint(Vertex(0, 3, 2, 2), 0, 0, 0);
  // A vertical face has no plan width: u is 0, never NaN.
  ExpectPoint(Vertex(0, 4, 0, 2), 0, 0, 0);
  ExpectPoint(Vertex(0, 4, 2, 2), 0, 1, 0);
  // Two positions make a face without vertices.
  EXPECT_EQ(s->m_Faces[5].m_aVertex.GetSize(), 0);
}

TEST_F(Mesh, SetSolidWritesVerticesAndFacesAndCapsIndexes) {
  ASSERT_EQ(Run({"show(qc('setSolid', -1, '0,0,0:1,0,0:0,1,0', -1, -1, 0, -1))",
                 "show(qc('setSolid', 0, '0,0,0:1,0,0', -1, -1, 0, -1))",  // too few: no vertices
                 "show(qc('setSolid', 0, '9', 5, 0, 0, 2))",
                 "show(qc('setSolid', 0, '0.1:0.2', -1, -1, 2, 0))",
                 "show(qc('setSolid', 0, '7,8', 0, 1, 0, -1))",
                 "show(qc('setSolid', 0, '-0', 0, 2, 0, 0))",
                 "show(qc('setSolid', 0, '1', 1000000000, 0, 0, 0))",
                 "show(qc('setSolid', 0, '1', 0, 1000000000, 0, 0))",
                 "show(qc('setSolid', -1, '1', 1000000000, 0, 0, 0))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "-1", "-1", "-1"}));
  JSolid* s = SolidAt(0);
  ASSERT_EQ(s->m_Faces.GetSize(), 7);
  EXPECT_EQ(s->m_Faces[0].m_aVertex.GetSize(), 3);
  ExpectPoint(Vertex(0, 0, 0, 1), 0, 0, 1);
  ExpectPoint(Vertex(0, 0, 1, 0), 7, 8, 0);  // z of the written attribute kept
  EXPECT_EQ(s->m_Faces[1].m_aVertex.GetSize(), 0);
  EXPECT_EQ(s->m_Faces[4].m_aVertex.GetSize(), 0);
  ASSERT_EQ(s->m_Faces[5].m_aVertex.GetSize(), 1);
  ExpectPoint(Vertex(0, 5, 0, 0), 0, 0, 9);
  ASSERT_EQ(s->m_Faces[6].m_aVertex.GetSize(), 2);
  ExpectPoint(Vertex(0, 6, 0, 2), 0.1, 0, 0);
  ExpectPoint(Vertex(0, 6, 1, 2), 0.2, 0, 0);
  EXPECT_EQ(EntityCount(), 1);  // the refused new solid was not made
}

TEST_F(Mesh, GetSolidAnswersOneCoordinateOrTheWholePoint) {
  ASSERT_EQ(Run({"qc('setSolid', -1, '1.5,-2,3:0,0,0:0,1,0', -1, -1, 0, -1)",
                 "qc('setSolid', 0, '-0', 0, 1, 0, 0)", "show(qc('getSolid', 0, 0, 0, 0, -1))",
                 "show(qc('getSolid', 0, 0, 0, 0, 1))", "show(qc('getSolid', 0, 0, 1, 0, 0))",
                 "show(qc('getSolid', 0, 0, 0, 1, 1))", "show(qc('getSolid', 0, 0, 3, 0, 0))",
                 "show(qc('getSolid', 0, 1, 0, 0, 0))", "show(qc('getSolid', 0, -1, 0, 0, 0))",
                 "show(qc('getSolid', 7, 0, 0, 0, 0))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1.5,-2,3", "-2", "0", "0", "", "", "", ""}));
}

class Faces : public Mesh {
 protected:
  // Solid 0: eight triangles, face i over x from 2i to 2i + 1.
  std::vector<std::string> WithStrip(std::vector<std::string> code) {
    std::string rows;
    for (int i = 0; i < 8; ++i) {
      const std::string x0 = std::to_string(2 * i), x1 = std::to_string(2 * i + 1);
      rows += (i ? ";" : "") + x0 + ",0,0:" + x1 + ",0,0:" + x0 + ",1,0";
    }
    code.insert(code.begin(), "qc('setFace', -1, '" + rows + "', 0)");
    return code;
  }
};

TEST_F(Faces, BoxAndCurveSelections) {
  ASSERT_EQ(Run(WithStrip({// Equal corners: every face.
                           "show(qc('getFace', 0, '0,0,0', '0,0,0', 0))",
                           "show(qc('getFace', 0, '0,0,0', '7.5,0.5,0', 0))",
                           "show(qc('getFace', 0, '8,0,0', '11,0.5,0', 0))",
                           // A box with height: 3-D test.
                           "show(qc('getFace', 0, '13.5,0,-1', '20,1,1', 2))",
                           "show(qc('getFace', 0, '0,0,0', '5', 0))",
                           // Curves: lines near faces 0-3 and 7, a solid and a missing id skipped.
                           "local a = qc('TestLine', '0,-0.5', '7,-0.5')",
                           "local b = qc('TestLine', '14,1.5', '15,1.5')",
                           "show(qc('getFace', 0, a .. ':0:99:' .. b, '0.6', 0))",
                           "show(qc('getFace', 0, '0:99', '100', 0))",
                           "show(qc('getFace', 5, '0,0,0', '0,0,0', 0))"})),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].substr(lines[0].rfind('|')), "|0-7");
  EXPECT_EQ(lines[1].substr(lines[1].rfind('|')), "|0-3");
  EXPECT_EQ(lines[2], "8,0,0:9,0,0:8,1,0;10,0,0:11,0,0:10,1,0|4:5");
  EXPECT_EQ(lines[3], "0,0,0:0,0,0:0,0,0|7");
  EXPECT_EQ(lines[4], "|");
  EXPECT_EQ(lines[5].substr(lines[5].rfind('|')), "|0-3:7");
  EXPECT_EQ(lines[6], "|");
  EXPECT_EQ(lines[7], "|");
}

TEST_F(Faces, SetFaceReplacesTheFaceList) {
  ASSERT_EQ(
      Run(WithStrip({"show(qc('setFace', 0, '0.5,0.5:1,1', 2))",
                     "show(qc('getFace', 0, '0,0,0', '0,0,0', 0))",
                     "show(qc('getFace', 0, '0,0,0', '0,0,0', 2))", "show(qc('setFace', 0, ''))",
                     "show(qc('getFace', 0, '0,0,0', '0,0,0', 0))"})),
      1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "0,0,0:1,0,0|0", "0.5,0.5,0:1,1,0|0", "0", "|"}));
  EXPECT_EQ(SolidAt(0)->m_Faces.GetSize(), 0);
}

TEST_F(Faces, FaceTextSpellsEachCornerAsThePointTextDoes) {
  // Survey coordinates, signed zeros, values that round to zero or away, the far range
  // and values the number formatter cannot spell in fixed form.
  const double values[] = {500000.1234565, 4000000.0000005, -0.0,       -0.0000004, 0.0000004,
                           -12.5,          1e-7,            0.0000005,  123.456,    -1e22,
                           1e300,          INFINITY,        -INFINITY,  NAN,        7.0};
  const int n = static_cast<int>(std::size(values));
  std::string rows;
  for (int f = 0; f < n; ++f)
    for (int k = 0; k < 3; ++k) {
      char text[96];
      std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", values[f], values[(f + k + 1) % n],
                    values[(f + 2 * k + 2) % n]);
      rows += std::string(f || k ? (k ? ":" : ";") : "") + text;
    }
  ASSERT_EQ(Run({"qc('setFace', -1, '" + rows + "', 0)",
                 "show(qc('getFace', 0, '0,0,0', '0,0,0', 0))"}),
            1)
      << out.m_sError;
  JSolid* solid = SolidAt(0);
  ASSERT_NE(solid, nullptr);
  ASSERT_EQ(solid->m_Faces.GetSize(), n);
  std::string expected;
  for (int f = 0; f < n; ++f) {
    const double x = solid->m_Faces[f].m_aVertex[0].m_ptPos.x;
    // The awkward values really reached the solid.
    EXPECT_TRUE(std::isnan(values[f]) ? std::isnan(x)
                                      : x == values[f] && std::signbit(x) == std::signbit(values[f]))
        << f;
    for (int k = 0; k < 3; ++k)
      expected += std::string(f || k ? (k ? ":" : ";") : "") +
                  solid->m_Faces[f].m_aVertex[k].m_ptPos.GetDataToString(",", 0, std::string());
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], expected + "|0-" + std::to_string(n - 1));
}

// Faces with awkward corners for the box selections: kept where the test function
// below finds them.
std::vector<JFace3d> g_oddFaces;
// "QC_TestOddFaces": a solid of g_oddFaces in the run's output; its id.
void AddOddFaces() {
  auto* solid = new JSolid();
  for (const JFace3d& f : g_oddFaces) solid->m_Faces.Add(f);
  STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_pOut->m_db.AddImgToDb(solid)));
}

TEST_F(Faces, BoxSelectionsTakeEachFaceAsItsOwnBoxDoes) {
  STDGlobeInfo()->AddFunction("QC_TestOddFaces", &AddOddFaces);
  const double e = 500000, n = 4000000, zone = 39000000;
  auto face = [](std::vector<JPoint3d> corners) {
    JFace3d f;
    for (const JPoint3d& p : corners) f.m_aVertex.Add(JVertex(p));
    return f;
  };
  g_oddFaces = {
      face({{e, n, 100}, {e + 1, n, 100.5}, {e, n + 1, 101}}),
      face({{e + 2, n, 99}, {e + 3, n, 99}, {e + 2, n + 1, 99}}),  // flat
      face({{e + 4, n, 102}}),                                     // one corner: a seeded box
      face({}),                                                    // no corners: the empty box
      // Corners so far out that a seed adds nothing: the first is dropped by the second.
      face({{zone, n, 1e7}, {zone + 1, n + 1, 1e7 + 1}}),
      face({{e + 6, n, 1e31}, {e + 7, n + 1, 100}}),  // an unset box begun again
      face({{e + 8, n, NAN}, {e + 9, n + 1, 100}}),
      face({{zone, n + 5, 100}, {zone + 2, n + 7, 104}}),
  };
  // Lower and upper corners: 3-D boxes, flat rectangles (equal heights), edges touched
  // exactly, and both axes.
  const std::vector<std::pair<JPoint3d, JPoint3d>> boxes = {
      {{e - 1, n - 1, 99.5}, {e + 10, n + 2, 99.6}},
      {{e - 1, n - 1, 101}, {e + 10, n + 2, 200}},
      {{e + 1, n + 0.5, 0}, {e + 2, n + 3, 0}},
      {{e - 0.5, n + 1, 0}, {e + 20, n + 2, 0}},
      {{e + 3, n - 5, 50}, {e + 4, n + 5, 102}},
      {{zone - 0.5, n - 0.5, 1e7 - 0.5}, {zone + 0.5, n + 0.5, 1e7 + 0.5}},
      {{zone + 0.5, n + 0.5, 0}, {zone + 1.5, n + 1.5, 0}},
      {{zone + 1, n + 6, 104}, {zone + 5, n + 9, 110}},
      {{-1, -1, -1}, {1, 1, 1}},
      {{e + 6.5, n + 0.5, 50}, {e + 6.9, n + 0.9, 150}},
      {{e + 8.9, n + 0.9, 0}, {e + 9.5, n + 2, 0}},
  };
  std::vector<std::string> code = {"local id = qc('TestOddFaces')"};
  std::vector<std::string> expected;
  std::vector<bool> taken(g_oddFaces.size()), left(g_oddFaces.size());
  auto text = [](const JPoint3d& p) {
    char t[96];
    std::snprintf(t, sizeof t, "%.17g,%.17g,%.17g", p.x, p.y, p.z);
    return std::string(t);
  };
  for (const auto& [a, b] : boxes) {
    code.push_back("local faces, ids = qc('getFace', id, '" + text(a) + "', '" + text(b) + "', 0)");
    code.push_back("show('=' .. ids)");
    CIntArray picked;
    for (int f = 0; f < static_cast<int>(g_oddFaces.size()); ++f) {
      const JBoundingBox own = g_oddFaces[f].GetBox();
      const bool meets = a.z != b.z ? own.IsIntersect(JBoundingBox(a, b)) != 0
                                    : own.GetRect().IsIntersect(JRect(a, b)) != 0;
      if (meets) picked.push_back(f);
      (meets ? taken : left)[f] = true;
    }
    expected.push_back("=" + JImage::EntID2String(picked));
  }
  ASSERT_EQ(Run(code), 1) << out.m_sError;
  EXPECT_EQ(lines, expected);
  // The cases take each face by some box and leave it by another.
  for (int f = 0; f < static_cast<int>(g_oddFaces.size()); ++f) {
    EXPECT_TRUE(taken[f]) << f;
    EXPECT_TRUE(left[f]) << f;
  }
}

}  // namespace
