#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeshTestUtil.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "QuorViewTestGeom.h"

namespace {
using meshtest::Bytes;
using meshtest::Load;
using meshtest::StoreChecked;
using meshtest::Word;
}  // namespace

namespace {

using quortest::viewgeom::ExpectPoint;

JFace3d Labelled(const std::string& label, double x = 0) {
  JFace3d f(JPoint3d(x, 0, 0), JPoint3d(x + 1, 0, 0), JPoint3d(x, 1, 0));
  f.m_sPos = label;
  return f;
}

JFace3d SquareFace(double side, const JPoint3d& normal) {
  JVertexArray v;
  v.Add(JVertex(JPoint3d(0, 0, 0), normal));
  v.Add(JVertex(JPoint3d(side, 0, 0), normal));
  v.Add(JVertex(JPoint3d(side, side, 0), normal));
  v.Add(JVertex(JPoint3d(0, side, 0), normal));
  return JFace3d(v);
}

TEST(JFace3dArray, FindPosMatchesNamesAndNumericBounds) {
  JFace3dArray mesh;
  const char* labels[] = {"wall;3;1;",  "WALL;4;2;", "Wall;5;;",  "wall;6;1;a",
                          "roof;3;1;",  "wall;x;;",  "wall",      "wall;3 ;1;"};
  for (const char* l : labels) mesh.Add(Labelled(l));
  struct Case {
    const char* name;
    std::string lo1, lo2, lo3, hi1, hi2, hi3;
    std::vector<int> expected;
  } cases[] = {
      {"any wall", "", "", "", "", "", "", {0, 1, 2, 3, 5, 6, 7}},
      {"part 1 from 3 to 5", "3", "", "", "5", "", "", {0, 1, 2, 7}},
      {"upper 0 has no bound", "3", "", "", "0", "", "", {0, 1, 2, 3, 7}},
      {"upper without digits has no bound", "4", "", "", "top", "", "", {1, 2, 3}},
      {"empty upper needs the text", "3", "", "", "", "", "", {0}},
      {"text match ignores case", "X", "", "", "", "", "", {5}},
      {"two parts", "3", "1", "", "6", "", "", {0, 3, 7}},
      {"third part as text", "", "", "A", "", "", "", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CIntArray found = mesh.FindPos("wall", c.lo1, c.lo2, c.lo3, c.hi1, c.hi2, c.hi3);
    EXPECT_EQ(std::vector<int>(found.begin(), found.end()), c.expected);
  }
  EXPECT_TRUE(mesh.FindPos("floor", "", "", "", "", "", "").empty());
}

TEST(JFace3dArray, PeelCountsIndexesInTheShrinkingList) {
  JFace3dArray mesh;
  for (int i = 0; i < 8; ++i) mesh.Add(Labelled(std::to_string(i)));
  const JFace3dArray taken = mesh.Peel(CIntArray{2, 5, -1, 40});
  ASSERT_EQ(taken.GetSize(), 2);
  EXPECT_EQ(taken[0].m_sPos, "2");
  EXPECT_EQ(taken[1].m_sPos, "6");
  EXPECT_EQ(mesh.GetSize(), 6);

  const JFace3dArray front = mesh.Get(CIntArray{0, 0});
  ASSERT_EQ(front.GetSize(), 2);
  EXPECT_EQ(front[0].m_sPos, "0");
  EXPECT_EQ(front[1].m_sPos, "1");
  EXPECT_EQ(mesh.GetSize(), 4);
  EXPECT_EQ(mesh[0].m_sPos, "3");
}

TEST(JFace3dArray, LabelBillHasFourItemsPerFace) {
  JFace3dArray mesh;
  mesh.Add(Labelled("wall;2;;x"));
  mesh.Add(Labelled(""));
  mesh.SetPos("a", "b", "c", "d");
  EXPECT_EQ(mesh[1].m_sPos, "a;b;c;d");
  mesh[1].m_sPos = "solo";

  BillRecordArray bill;
  bill.Add(BillRecord());
  mesh.GetPos(bill);
  ASSERT_EQ(bill.GetSize(), 2);
  ASSERT_EQ(bill[0].GetSize(), 4);
  EXPECT_EQ(bill[0][3].m_sName, "d");
  ASSERT_EQ(bill[1].GetSize(), 4);
  EXPECT_EQ(bill[1][0].m_sName, "solo");
  EXPECT_EQ(bill[1][1].m_sName, "");
  EXPECT_EQ(bill[1][0].m_sValue, "");
}

TEST(JFace3dArray, ResetNormalUsesTheFirstThreePositions) {
  JFace3dArray mesh;
  mesh.Add(SquareFace(2, JPoint3d(1, 0, 0)));
  JVertexArray two;
  two.Add(JVertex(JPoint3d(0, 0, 0), JPoint3d(0, 1, 0)));
  two.Add(JVertex(JPoint3d(1, 0, 0), JPoint3d(0, 1, 0)));
  mesh.Add(JFace3d(two));

  mesh.ResetNormal(1);
  for (const JVertex& v : mesh[0].m_aVertex) ExpectPoint(v.m_ptNormal, 0, 0, -1);
  for (const JVertex& v : mesh[1].m_aVertex) ExpectPoint(v.m_ptNormal, 0, 1, 0);
  mesh.ResetNormal(0);
  ExpectPoint(mesh[0].m_aVertex[3].m_ptNormal, 0, 0, 1);
}

TEST(JFace3dArray, TextureCoordinatesSpanTheRange) {
  JFace3dArray mesh;
  mesh.Add(SquareFace(10, JPoint3d(0, 0, 1)));
  JFace3dArray swapped(mesh);
  mesh.ResetTextureCrood(0, 1, 0);
  swapped.ResetTextureCrood(0, 0, 1);
  const double expected[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    ExpectPoint(mesh[0].m_aVertex[i].m_ptTexture, expected[i][0], expected[i][1], 0, 1e-5);
    ExpectPoint(swapped[0].m_aVertex[i].m_ptTexture, expected[i][0], expected[i][1], 0, 1e-5);
  }
  ExpectPoint(mesh[0].m_aVertex[2].m_ptPos, 10, 10, 0);

  // A quarter turn about Z exchanges the roles of the axes; range 2..4.
  JFace3dArray turned;
  turned.Add(SquareFace(10, JPoint3d(0, 0, 1)));
  turned.ResetTextureCrood(M_PI / 2, 4, 2);
  ExpectPoint(turned[0].m_aVertex[1].m_ptTexture, 2, 2, 0, 1e-5);
  ExpectPoint(turned[0].m_aVertex[3].m_ptTexture, 4, 4, 0, 1e-5);

  // A standing face is laid flat first: its texture spans the range too.
  JFace3dArray wall;
  JVertexArray v;
  const JPoint3d out(0, -1, 0);
  for (const JPoint3d& p : {JPoint3d(0, 0, 0), JPoint3d(4, 0, 0), JPoint3d(4, 0, 4),
                            JPoint3d(0, 0, 4)})
    v.Add(JVertex(p, out));
  wall.Add(JFace3d(v));
  wall.ResetTextureCrood(0, 0, 1);
  double lo = 1e9, hi = -1e9;
  for (const JVertex& vertex : wall[0].m_aVertex) {
    lo = std::min({lo, vertex.m_ptTexture.x, vertex.m_ptTexture.y});
    hi = std::max({hi, vertex.m_ptTexture.x, vertex.m_ptTexture.y});
  }
  EXPECT_NEAR(lo, 0, 1e-5);
  EXPECT_NEAR(hi, 1, 1e-5);
}

TEST(JFace3dArray, TextureOfAFlatProjectionHasNoNaN) {
  struct Case {
    const char* name;
    std::vector<JPoint3d> pts;
    bool uSpread, vSpread;
  } cases[] = {
      {"one point", {JPoint3d(3, 4, 0)}, false, false},
      {"line along x", {JPoint3d(0, 2, 0), JPoint3d(5, 2, 0), JPoint3d(9, 2, 0)}, true, false},
      {"line along y", {JPoint3d(1, 0, 0), JPoint3d(1, 5, 0)}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JVertexArray v;
    for (const JPoint3d& p : c.pts) v.Add(JVertex(p, JPoint3d(0, 0, 1)));
    JFace3dArray mesh;
    mesh.Add(JFace3d(v));
    mesh.ResetTextureCrood(0, 0, 1);
    for (const JVertex& vertex : mesh[0].m_aVertex) {
      EXPECT_TRUE(std::isfinite(vertex.m_ptTexture.x));
      EXPECT_TRUE(std::isfinite(vertex.m_ptTexture.y));
      if (!c.uSpread) {
        EXPECT_EQ(vertex.m_ptTexture.x, 0);
      }
      if (!c.vSpread) {
        EXPECT_EQ(vertex.m_ptTexture.y, 0);
      }
    }
    const JPoint3d last = mesh[0].m_aVertex[v.GetSize() - 1].m_ptTexture;
    if (c.uSpread) {
      EXPECT_NEAR(last.x, 1, 1e-5);
    }
    if (c.vSpread) {
      EXPECT_NEAR(last.y, 1, 1e-5);
    }
  }
}

TEST(JFace3dArray, WholeMeshMeasuresAndEdits) {
  JFace3dArray mesh;
  mesh.Add(Labelled("a", 0));
  mesh.Add(Labelled("b", 10));
  EXPECT_EQ(mesh.GetVertex().GetSize(), 6);
  ExpectPoint(mesh.GetVertex()[3].m_ptPos, 10, 0, 0);
  const JRect r = mesh.GetRect();
  EXPECT_NEAR(r.left, -5e-6, 1e-12);
  EXPECT_NEAR(r.right, 11, 1e-12);
  const JBoundingBox box = mesh.GetBox();
  EXPECT_NEAR(box.ptMax.x, 11, 1e-9);

  JMatrix move;
  move.Translation(0, 0, 5);
  EXPECT_EQ(mesh.transformBy(move), 0);
  ExpectPoint(mesh[1].m_aVertex[0].m_ptPos, 10, 0, 5);

  std::vector<std::string> lines;
  mesh.List(lines);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "P:10,0,5\tV:0,0,1\tT:0,0,0");

  JFace3dArray copy(mesh);
  EXPECT_TRUE(copy == mesh);
  copy.reverseNormal();
  EXPECT_TRUE(copy != mesh);
  ExpectPoint(copy[0].m_aVertex[0].m_ptNormal, 0, 0, -1);
  copy.SortVertexByVector();  // clockwise outline under downward normals: kept
  ExpectPoint(copy[0].m_aVertex[0].m_ptPos, 0, 1, 5);
  copy = mesh;
  EXPECT_TRUE(copy == mesh);
  JFace3d single = Labelled("s");
  EXPECT_EQ(JFace3dArray(single).GetSize(), 1);
}

TEST(JFace3dArray, ArchiveRecordBytes) {
  JFace3dArray mesh;
  JFace3d f;
  f.m_nAttr = 1;
  mesh.Add(f);
  mesh.Add(JFace3d());
  const std::string face1 = Word(2) + Word(0) + Word(0) + Word(1) + Bytes({0xFF, 0xFE, 0xFF, 0});
  const std::string face2 = Word(2) + Word(0) + Word(0) + Word(-1) + Bytes({0xFF, 0xFE, 0xFF, 0});
  const std::string bytes = Word(0) + Word(2) + face1 + face2;
  EXPECT_EQ(StoreChecked(mesh), bytes);

  JFace3dArray back;
  back.Add(Labelled("gone"));
  EXPECT_EQ(Load(back, bytes), 1);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0].m_nAttr, 1);
  EXPECT_EQ(back[1].m_nAttr, -1);
  EXPECT_TRUE(back[0].m_sPos.empty());
}

TEST(JFace3dArray, ArchiveRefusesBadVersionsCountsAndRecords) {
  JFace3dArray mesh;
  mesh.Add(Labelled("kept"));
  EXPECT_EQ(Load(mesh, Word(1) + Word(0)), 0);
  EXPECT_EQ(Load(mesh, Word(0) + Word(-1)), 0);
  EXPECT_THROW(Load(mesh, Word(0) + Word(1000000) + Word(0)), plat::CArchiveException);
  ASSERT_EQ(mesh.GetSize(), 1);
  EXPECT_EQ(mesh[0].m_sPos, "kept");

  // The second face has an unknown version: the first is kept, nothing behind it.
  const std::string good = Word(1) + Word(0) + Word(0) + Word(4);
  const std::string bad = Word(9) + Word(0) + Word(0) + Word(4);
  EXPECT_EQ(Load(mesh, Word(0) + Word(3) + good + bad + good), 0);
  ASSERT_EQ(mesh.GetSize(), 1);
  EXPECT_EQ(mesh[0].m_nAttr, 4);
}

}  // namespace
