/*
 * Exercises JFace3d, a polygon of vertices with an attribute number and a semicolon-separated
 * label, mostly starting from one unit square whose normals point up or down. The cases follow a
 * face from construction and copying through vertex access, label parts, winding and
 * transformation to its archive record. Since equality compares vertices only, a test that cares
 * about the attribute or the label reads them separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeshTestUtil.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3dArray.h"

namespace {
using meshtest::Bits;
using meshtest::Bytes;
using meshtest::ExpectPointTight;
using meshtest::Load;
using meshtest::StoreChecked;
using meshtest::Word;
using meshtest::kOne;
using meshtest::kThree;
using meshtest::kTwo;
using meshtest::kZero;
}  // namespace

namespace {

// The corners run counter-clockwise seen from +z, so a normalZ of 1 agrees with the winding and -1
// opposes it; the sorting test depends on that.
JFace3d UnitSquareFace(double normalZ) {
  JVertexArray v;
  const JPoint3d n(0, 0, normalZ);
  v.Add(JVertex(JPoint3d(0, 0, 0), n));
  v.Add(JVertex(JPoint3d(1, 0, 0), n));
  v.Add(JVertex(JPoint3d(1, 1, 0), n));
  v.Add(JVertex(JPoint3d(0, 1, 0), n));
  return JFace3d(v);
}

TEST(JFace3d, NewFacesHaveNoAttributeAndNoLabel) {
  const JFace3d faces[] = {JFace3d(), UnitSquareFace(1),
                           JFace3d(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0))};
  for (const JFace3d& f : faces) {
    EXPECT_EQ(f.m_nAttr, -1);
    EXPECT_TRUE(f.m_sPos.empty());
  }
  EXPECT_EQ(faces[2].m_aVertex.GetSize(), 3);
  ExpectPointTight(faces[2].m_aVertex[1].m_ptNormal, 0, 0, 1);
}

TEST(JFace3d, CopiesCarryEverythingButEqualityLooksAtVerticesOnly) {
  JFace3d a = UnitSquareFace(1);
  a.m_nAttr = 7;
  // An empty part still gets its separator, giving wall;2;;x, so later parts keep their places.
  a.SetPos("wall", "2", "", "x");
  const JFace3d copy(a);
  EXPECT_EQ(copy.m_nAttr, 7);
  EXPECT_EQ(copy.m_sPos, "wall;2;;x");
  JFace3d assigned;
  assigned = a;
  EXPECT_EQ(assigned.m_sPos, a.m_sPos);

  JFace3d other = UnitSquareFace(1);
  EXPECT_TRUE(other == a);
  other.m_aVertex[0].m_ptPos.x = 0.5;
  EXPECT_TRUE(other != a);
}

TEST(JFace3d, VertexAccessIsRangeChecked) {
  const JFace3d f = UnitSquareFace(-1);
  JPoint3d out(9, 9, 9);
  // Index 4 is one past the last corner; a refused index returns 0 and leaves out as it was.
  EXPECT_EQ(f.getVertexAt(4, out, 0), 0);
  EXPECT_EQ(f.getVertexAt(-1, out, 0), 0);
  ExpectPointTight(out, 9, 9, 9);
  // The last argument picks what is read: 0 the position, 1 the normal.
  EXPECT_EQ(f.getVertexAt(2, out, 0), 1);
  ExpectPointTight(out, 1, 1, 0);
  EXPECT_EQ(f.getVertexAt(2, out, 1), 1);
  ExpectPointTight(out, 0, 0, -1);
}

TEST(JFace3d, LabelPartsGoOnlyWhereTheyExist) {
  JFace3d f;
  std::string p1 = "a", p2 = "b", p3 = "c";
  EXPECT_EQ(f.GetPos(&p1, &p2, &p3), "");
  EXPECT_EQ(p1 + p2 + p3, "abc");

  // One separator means there is only a second part, so p1 is written while p2 and p3 keep b and
  // c.
  f.m_sPos = "wall;2";
  EXPECT_EQ(f.GetPos(&p1, &p2, &p3), "wall");
  EXPECT_EQ(p1, "2");
  EXPECT_EQ(p2, "b");
  EXPECT_EQ(p3, "c");

  f.SetPos("roof", "", "3", "");
  EXPECT_EQ(f.m_sPos, "roof;;3;");
  // Null pointers skip parts: the third part lands in p2 although nothing takes the second.
  EXPECT_EQ(f.GetPos(nullptr, &p2, nullptr), "roof");
  EXPECT_EQ(p2, "3");
}

TEST(JFace3d, SortVertexByVectorTurnsTheWindingToTheNormals) {
  JFace3d agree = UnitSquareFace(1);
  const JFace3d before = agree;
  EXPECT_EQ(agree.SortVertexByVector(), 0);
  EXPECT_TRUE(agree == before);

  // Normals pointing down (outweighing the upward start) against a counter-clockwise
  // outline: the order is reversed, the normals stay.
  JFace3d against = UnitSquareFace(-1);
  EXPECT_EQ(against.SortVertexByVector(), 1);
  ExpectPointTight(against.m_aVertex[0].m_ptPos, 0, 1, 0);
  ExpectPointTight(against.m_aVertex[3].m_ptPos, 0, 0, 0);
  ExpectPointTight(against.m_aVertex[0].m_ptNormal, 0, 0, -1);

  // reverseNormal turns both the corner order and the normals, so the two still agree afterwards,
  // unlike SortVertexByVector, which touches the order alone.
  JFace3d flipped = UnitSquareFace(1);
  flipped.reverseNormal();
  ExpectPointTight(flipped.m_aVertex[0].m_ptPos, 0, 1, 0);
  ExpectPointTight(flipped.m_aVertex[0].m_ptNormal, 0, 0, -1);
}

TEST(JFace3d, BoxTransformAndList) {
  JFace3d f = UnitSquareFace(1);
  JMatrix move;
  move.Translation(0, 0, 2);
  EXPECT_EQ(f.transformBy(move), 0);
  const JBoundingBox box = f.GetBox();
  EXPECT_NEAR(box.ptMin.z, 2, 1e-9);
  EXPECT_NEAR(box.ptMax.x, 1, 1e-9);
  std::vector<std::string> lines;
  f.List(lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "P:1,1,2\tV:0,0,1\tT:0,0,0");
}

TEST(JFace3d, ArchiveRecordBytes) {
  JFace3d f;
  f.m_aVertex.Add(JVertex(1, 2, 3));
  f.m_nAttr = 5;
  f.m_sPos = "墙;1";
  // The label is a wide string record: FF FE FF, the length, UTF-16 code units.
  const std::string vertex = Word(1) + Bits(kOne) + Bits(kTwo) + Bits(kThree) + Bits(kZero) +
                             Bits(kZero) + Bits(kOne) + Bits(kZero) + Bits(kZero) + Bits(kZero);
  // The layout is face version 2, the vertex list (version 0, count 1, one vertex), the attribute,
  // then the label.
  const std::string bytes = Word(2) + Word(0) + Word(1) + vertex + Word(5) +
                            Bytes({0xFF, 0xFE, 0xFF, 3, 0x99, 0x58, ';', 0, '1', 0});
  EXPECT_EQ(StoreChecked(f), bytes);

  JFace3d back;
  EXPECT_EQ(Load(back, bytes), 1);
  EXPECT_TRUE(back == f);
  EXPECT_EQ(back.m_nAttr, 5);
  EXPECT_EQ(back.m_sPos, "墙;1");

  // Older records keep what they lack; the label may be in the narrow form.
  JFace3d v0;
  EXPECT_EQ(Load(v0, Word(0) + Word(0) + Word(0)), 1);
  EXPECT_EQ(v0.m_nAttr, -1);
  JFace3d v1;
  v1.m_sPos = "old";
  // Version 1 carries the attribute but ends before the label, so the old label survives.
  EXPECT_EQ(Load(v1, Word(1) + Word(0) + Word(0) + Word(3)), 1);
  EXPECT_EQ(v1.m_nAttr, 3);
  EXPECT_EQ(v1.m_sPos, "old");
  JFace3d narrow;
  EXPECT_EQ(Load(narrow, Word(2) + Word(0) + Word(0) + Word(3) + Bytes({2, 'a', 'b'})), 1);
  EXPECT_EQ(narrow.m_sPos, "ab");
}

TEST(JFace3d, ArchiveRefusesBadVersionsAndVertexLists) {
  for (int32_t version : {3, -1}) {
    JFace3d f;
    EXPECT_EQ(Load(f, Word(version) + Word(0) + Word(0) + Word(4)), 0) << version;
    EXPECT_EQ(f.m_nAttr, -1);
  }
  JFace3d f;
  // Here the face version is accepted, but the nested vertex list has version 1, and its refusal
  // becomes the face's.
  EXPECT_EQ(Load(f, Word(2) + Word(1) + Word(0) + Word(4)), 0);
}

}  // namespace
