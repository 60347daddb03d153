/*
 * Pins down JVertex, which holds a position, a normal, a texture point and a text that stays out
 * of copying, comparison and the archive record. A selector number chooses among the three points
 * for reading and writing, and the transform and listing cases work on them together. The last
 * tests cover both accepted record versions, 0 and 1, and the refusal of others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeshTestUtil.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JVertex.h"

namespace {
using meshtest::Bits;
using meshtest::Bytes;
using meshtest::Load;
using meshtest::StoreChecked;
using meshtest::Word;
using meshtest::kHalf;
using meshtest::kMinusOne;
using meshtest::kOne;
using meshtest::kThree;
using meshtest::kTwo;
using meshtest::kZero;
}  // namespace

namespace {

// EXPECT_DOUBLE_EQ allows four units in the last place and treats -0.0 as 0, which a negated
// normal relies on.
void ExpectPointEq(const JPoint3d& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

TEST(JVertex, ConstructorsSetDefaultNormalOnlyWithAPosition) {
  const JPoint3d p(1, 2, 3), n(0, 1, 0), t(0.5, 0.25, 0);
  struct Case {
    const char* name;
    JVertex v;
    JPoint3d pos, normal, texture;
  } cases[] = {
      {"default", JVertex(), JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(0, 0, 0)},
      {"xyz", JVertex(1, 2, 3), p, JPoint3d(0, 0, 1), JPoint3d(0, 0, 0)},
      {"point", JVertex(p), p, JPoint3d(0, 0, 1), JPoint3d(0, 0, 0)},
      {"point+normal", JVertex(p, n), p, n, JPoint3d(0, 0, 0)},
      {"all three", JVertex(p, n, t), p, n, t},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPointEq(c.v.m_ptPos, c.pos.x, c.pos.y, c.pos.z);
    ExpectPointEq(c.v.m_ptNormal, c.normal.x, c.normal.y, c.normal.z);
    ExpectPointEq(c.v.m_ptTexture, c.texture.x, c.texture.y, c.texture.z);
    EXPECT_TRUE(c.v.m_sText.empty());
  }
}

TEST(JVertex, CarriedTextIsNeverCopiedNorCompared) {
  JVertex a(JPoint3d(1, 2, 3), JPoint3d(0, 1, 0), JPoint3d(4, 5, 6));
  a.m_sText = "marker";
  const JVertex copy(a);
  EXPECT_TRUE(copy.m_sText.empty());
  EXPECT_TRUE(copy == a);

  JVertex target;
  target.m_sText = "own";
  // Assignment replaces the three points but leaves the target's own text, whereas the copy
  // constructor starts with an empty one.
  target = a;
  EXPECT_EQ(target.m_sText, "own");
  EXPECT_TRUE(target == a);
  ExpectPointEq(target.m_ptTexture, 4, 5, 6);

  // Each of the three points counts, within the point tolerance.
  JVertex b(a);
  // A shift of 1e-7 still counts as the same point; the further 1e-5 brings the difference to
  // 1.01e-5, which does not.
  b.m_ptTexture.x += 1e-7;
  EXPECT_TRUE(b == a);
  b.m_ptTexture.x += 1e-5;
  EXPECT_TRUE(b != a);
  JVertex c(a);
  c.m_ptNormal.z = 1;
  EXPECT_FALSE(c == a);
}

TEST(JVertex, PointSelectorFallsBackToPosition) {
  JVertex v(JPoint3d(1, 2, 3), JPoint3d(0, 0, 1), JPoint3d(7, 8, 9));
  ExpectPointEq(v.GetPoint(1), 0, 0, 1);
  ExpectPointEq(v.GetPoint(2), 7, 8, 9);
  ExpectPointEq(v.GetPoint(7), 1, 2, 3);
  ExpectPointEq(v.GetPoint(0), 1, 2, 3);

  v.SetPoint(JPoint3d(5, 5, 5), -1);
  ExpectPointEq(v.m_ptPos, 5, 5, 5);
  v.SetPoint(JPoint3d(0, 1, 0), 1);
  ExpectPointEq(v.m_ptNormal, 0, 1, 0);
  // The last argument is an axis: 1 replaces y alone, so 7,8,9 becomes 7,2.5,9. The 9 in the next
  // call names no axis, and the text is read as three coordinates.
  v.SetPoint("2.5", 2, 1);  // one axis of the texture coordinate
  ExpectPointEq(v.m_ptTexture, 7, 2.5, 9);
  v.SetPoint("4,5,6", 0, 9);  // a whole point
  ExpectPointEq(v.m_ptPos, 4, 5, 6);

  v.reverseNormal();
  ExpectPointEq(v.m_ptNormal, 0, -1, 0);
}

TEST(JVertex, TransformCarriesTheNormalTipWithThePosition) {
  JMatrix move;
  move.Translation(5, 5, 5);
  JVertex v(JPoint3d(1, 0, 0), JPoint3d(0, 0, 1), JPoint3d(0.5, 0.5, 0));
  EXPECT_EQ(v.transformBy(move), 0);
  ExpectPointEq(v.m_ptPos, 6, 5, 5);
  // The normal is the moved tip less the moved position: (6,5,6) - (6,5,5) = (0,0,1). Moving the
  // normal as a point by itself would add the translation to it.
  ExpectPointEq(v.m_ptNormal, 0, 0, 1);
  ExpectPointEq(v.m_ptTexture, 0.5, 0.5, 0);

  JMatrix scale;
  scale.Scaling(2, 2, 2);
  JVertex s(JPoint3d(1, 0, 0), JPoint3d(0, 0, 1));
  s.transformBy(scale);
  ExpectPointEq(s.m_ptPos, 2, 0, 0);
  // The tip (1,0,1) goes to (2,0,2) and the position to (2,0,0), leaving a normal twice as long.
  ExpectPointEq(s.m_ptNormal, 0, 0, 2);  // not renormalised
}

TEST(JVertex, ListWritesOneTabSeparatedLine) {
  std::vector<std::string> lines{"kept"};
  JVertex(JPoint3d(1, 2, 0), JPoint3d(0, 0, 1)).List(lines);
  JVertex(JPoint3d(-0.5, 1234.56789, 3), JPoint3d(0, 0, -1), JPoint3d(0.1234567, 0, 0)).List(lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "kept");
  EXPECT_EQ(lines[1], "P:1,2,0\tV:0,0,1\tT:0,0,0");
  // Numbers get at most six decimals with trailing zeros dropped; this is no limit on significant
  // digits, as 1234.56789 shows.
  EXPECT_EQ(lines[2], "P:-0.5,1234.56789,3\tV:0,0,-1\tT:0.123457,0,0");
}

TEST(JVertex, ArchiveRecordBytes) {
  JVertex v(JPoint3d(1, 2, 3), JPoint3d(0, 0, -1), JPoint3d(0.5, 0, 0));
  const std::string bytes = Word(1) + Bits(kOne) + Bits(kTwo) + Bits(kThree) + Bits(kZero) +
                            Bits(kZero) + Bits(kMinusOne) + Bits(kHalf) + Bits(kZero) +
                            Bits(kZero);
  EXPECT_EQ(StoreChecked(v), bytes);

  JVertex back;
  EXPECT_EQ(Load(back, bytes), 1);
  EXPECT_TRUE(back == v);
}

TEST(JVertex, ArchiveReadsVersionZeroPointRecords) {
  // Version 0 holds three point records; the first is a formula record of version 0.
  const std::string bytes = Word(0) + Word(0) + Bits(kOne) + Bits(kOne) + Bits(kOne) +
                            Bytes({0, 0, 0}) + Word(1) + Bits(kZero) + Bits(kZero) +
                            Bits(kOne) + Word(1) + Bits(kHalf) + Bits(kHalf) + Bits(kZero);
  JVertex v;
  // The version inside each point record is independent of the vertex's: the first point uses 0,
  // with three bytes after its doubles, and the other two use 1, which is doubles alone.
  EXPECT_EQ(Load(v, bytes), 1);
  ExpectPointEq(v.m_ptPos, 1, 1, 1);
  ExpectPointEq(v.m_ptNormal, 0, 0, 1);
  ExpectPointEq(v.m_ptTexture, 0.5, 0.5, 0);

  // A failing point record stops the vertex.
  JVertex bad(JPoint3d(9, 9, 9));
  EXPECT_EQ(Load(bad, Word(0) + Word(7) + Bits(kOne)), 0);
}

TEST(JVertex, ArchiveRefusesUnknownVersions) {
  for (int32_t version : {2, -1}) {
    JVertex v(JPoint3d(4, 5, 6));
    const std::string body = Bits(kOne) + Bits(kOne) + Bits(kOne);
    EXPECT_EQ(Load(v, Word(version) + body + body + body), 0) << version;
    ExpectPointEq(v.m_ptPos, 4, 5, 6);
  }
}

}  // namespace
