/*
 * Exercises JVertexArray, the ordered vertex list behind a face: how its constructors fill in
 * normals and texture points, how one kind of point is replaced across the list, and what vectors,
 * rectangles, boxes and text it derives. The integer selector means position for 0, normal for 1
 * and texture for 2 in these calls. The archive cases build records by hand from words and bit
 * patterns, then check the loaded list, including what is left in it after a refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeshTestUtil.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "QuorView/JVector.h"
#include "QuorView/JVertexArray.h"

namespace {
using meshtest::Bits;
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

JPoint3dArray VertexPoints(std::initializer_list<JPoint3d> pts) {
  JPoint3dArray a;
  for (const JPoint3d& p : pts) a.Add(p);
  return a;
}

TEST(JVertexArray, PointListNeedsThreePointsAndTakesTheNormalFromThem) {
  for (int n = 0; n < 3; ++n) {
    JPoint3dArray pts;
    for (int i = 0; i < n; ++i) pts.Add(JPoint3d(i, 0, 0));
    // Zero, one and two points cannot span a plane, and this constructor then yields an empty list
    // rather than vertices without a usable normal.
    EXPECT_EQ(JVertexArray(pts).GetSize(), 0) << n;
  }
  // The fourth point leaves the plane of the first three; the normal ignores it.
  const JVertexArray v(
      VertexPoints({JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(0, 2, 0), JPoint3d(5, 5, 9)}));
  ASSERT_EQ(v.GetSize(), 4);
  for (const JVertex& vertex : v) {
    // From the first three points, (2,0,0) x (0,2,0) = (0,0,4), which is scaled to unit length.
    ExpectPointTight(vertex.m_ptNormal, 0, 0, 1);
    ExpectPointTight(vertex.m_ptTexture, 0, 0, 0);
  }
  ExpectPointTight(v[3].m_ptPos, 5, 5, 9);
}

TEST(JVertexArray, PointConstructorsAndNormals) {
  const JPoint3d a(0, 0, 0), b(0, 1, 0), c(1, 0, 0), d(7, 7, 7);
  const JVertexArray three(a, b, c);
  ASSERT_EQ(three.GetSize(), 3);
  // With b on the y axis and c on the x axis the triple runs clockwise, hence (0,1,0) x (1,0,0) =
  // (0,0,-1).
  ExpectPointTight(three[2].m_ptNormal, 0, 0, -1);
  const JVertexArray four(a, b, c, d);
  ASSERT_EQ(four.GetSize(), 4);
  ExpectPointTight(four[3].m_ptPos, 7, 7, 7);
  ExpectPointTight(four[3].m_ptNormal, 0, 0, -1);

  JVertex va(a, JPoint3d(1, 0, 0)), vb(c, JPoint3d(1, 0, 0)), vc(JPoint3d(0, 1, 0));
  // The last argument decides about the normals: 0 keeps what each vertex brings, 1 overwrites
  // them with the one computed from the three positions.
  const JVertexArray kept(va, vb, vc, 0);
  ExpectPointTight(kept[0].m_ptNormal, 1, 0, 0);
  ExpectPointTight(kept[2].m_ptNormal, 0, 0, 1);
  const JVertexArray renewed(va, vb, vc, 1);
  for (const JVertex& v : renewed) ExpectPointTight(v.m_ptNormal, 0, 0, 1);

  const JVertexArray shared(VertexPoints({a, b}), JPoint3d(0, 1, 0), JPoint3d(0.5, 0.5, 0));
  ASSERT_EQ(shared.GetSize(), 2);
  ExpectPointTight(shared[1].m_ptNormal, 0, 1, 0);
  ExpectPointTight(shared[1].m_ptTexture, 0.5, 0.5, 0);
}

TEST(JVertexArray, PartialNormalAndTextureListsLeaveDefaults) {
  // These points lie on one line, so the (0,0,1) found on vertices beyond the normal list is the
  // fixed default, not a computed normal.
  const JPoint3dArray pts = VertexPoints({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(2, 0, 0)});
  const JVertexArray n(pts, VertexPoints({JPoint3d(1, 0, 0)}));
  ASSERT_EQ(n.GetSize(), 3);
  ExpectPointTight(n[0].m_ptNormal, 1, 0, 0);
  ExpectPointTight(n[1].m_ptNormal, 0, 0, 1);
  const JVertexArray nt(pts, VertexPoints({JPoint3d(1, 0, 0), JPoint3d(0, 1, 0)}),
                        VertexPoints({JPoint3d(0.25, 0.75, 0)}));
  ExpectPointTight(nt[1].m_ptNormal, 0, 1, 0);
  ExpectPointTight(nt[2].m_ptNormal, 0, 0, 1);
  ExpectPointTight(nt[0].m_ptTexture, 0.25, 0.75, 0);
  ExpectPointTight(nt[1].m_ptTexture, 0, 0, 0);
}

TEST(JVertexArray, SetPointResizesAndKeepsTheOtherPoints) {
  JVertexArray v;
  for (int i = 0; i < 5; ++i)
    v.Add(JVertex(JPoint3d(i, 0, 0), JPoint3d(0, 1, 0), JPoint3d(i, i, 0)));
  JPoint3dArray three = VertexPoints({JPoint3d(9, 0, 0), JPoint3d(9, 1, 0), JPoint3d(9, 2, 0)});
  // The list takes the length of the points passed in: vertices 3 and 4 are cut off, while 0 to 2
  // keep their normal and texture.
  EXPECT_EQ(v.SetPoint(0, three), 3);
  ASSERT_EQ(v.GetSize(), 3);
  ExpectPointTight(v[2].m_ptPos, 9, 2, 0);
  ExpectPointTight(v[2].m_ptNormal, 0, 1, 0);
  ExpectPointTight(v[2].m_ptTexture, 2, 2, 0);

  JPoint3dArray seven;
  for (int i = 0; i < 7; ++i) seven.Add(JPoint3d(0, 0, i));
  // Growing through the texture selector appends vertices 3 to 6 with a zero normal, not the
  // (0,0,1) that a vertex built from a position gets.
  EXPECT_EQ(v.SetPoint(2, seven), 7);
  ASSERT_EQ(v.GetSize(), 7);
  ExpectPointTight(v[6].m_ptTexture, 0, 0, 6);
  ExpectPointTight(v[6].m_ptNormal, 0, 0, 0);  // new vertices are default vertices
  ExpectPointTight(v[0].m_ptPos, 9, 0, 0);
  EXPECT_EQ(v.GetPoint(2).GetSize(), 7);
  ExpectPointTight(v.GetPoint(1)[1], 0, 1, 0);
}

TEST(JVertexArray, FaceVectorIncludesTheUpwardStart) {
  struct Case {
    const char* name;
    std::vector<JPoint3d> normals;
    JVector expected;
  } cases[] = {
      {"empty", {}, JVector(0, 0, 1, 0)},
      {"sideways", {JPoint3d(1, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 0, 0)},
       JVector(3 / std::sqrt(10.0), 0, 1 / std::sqrt(10.0), 0)},
      {"one down cancels", {JPoint3d(0, 0, -1)}, JVector(0, 0, 0, 0)},
      {"two down win", {JPoint3d(0, 0, -1), JPoint3d(0, 0, -1)}, JVector(0, 0, -1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JVertexArray v;
    for (const JPoint3d& n : c.normals) v.Add(JVertex(JPoint3d(0, 0, 0), n));
    // The normals are added to a starting (0,0,1) and the sum is scaled to unit length. Three
    // sideways normals give (3,0,1), of length sqrt(10); one downward normal gives exactly zero,
    // which must stay zero instead of turning into NaN by division.
    const JVector f = v.FaceVector();
    EXPECT_NEAR(f.x, c.expected.x, 1e-12);
    EXPECT_NEAR(f.y, c.expected.y, 1e-12);
    EXPECT_NEAR(f.z, c.expected.z, 1e-12);
    EXPECT_EQ(f.w, 0);
  }
}

TEST(JVertexArray, RectBoxAndOrder) {
  JVertexArray v;
  EXPECT_EQ(v.GetRect(0).Width(), 0);
  v.Add(JVertex(JPoint3d(0, 0, 1), JPoint3d(0, 0, 1), JPoint3d(0, 0, 0)));
  v.Add(JVertex(JPoint3d(4, 2, 3), JPoint3d(0, 0, -1), JPoint3d(1, 1, 0)));
  const JRect pos = v.GetRect(0);
  // The edges on the low side sit 5e-6 below the smallest coordinate, 0, while the high side lands
  // on 4 and 2 themselves.
  EXPECT_NEAR(pos.left, -5e-6, 1e-12);
  EXPECT_NEAR(pos.right, 4, 1e-12);
  EXPECT_NEAR(pos.top, 2, 1e-12);
  EXPECT_NEAR(pos.bottom, -5e-6, 1e-12);
  // Texture rectangles come in Y-down order, the others do not.
  const JRect tex = v.GetRect(2);
  EXPECT_LT(tex.top, tex.bottom);
  EXPECT_NEAR(tex.top, -5e-6, 1e-12);
  EXPECT_NEAR(tex.bottom, 1, 1e-12);
  const JRect nrm = v.GetRect(1);
  // Both normals have y = 0, so top exceeds bottom only because the rectangle has a small height
  // even then.
  EXPECT_GT(nrm.top, nrm.bottom);

  const JBoundingBox box = v.GetBox();
  EXPECT_NEAR(box.ptMax.x, 4, 1e-12);
  EXPECT_NEAR(box.ptMax.z, 3, 1e-12);
  EXPECT_NEAR(box.ptMin.z, 1, 1e-9);

  JVertexArray r(v);
  r.reverse();
  ExpectPointTight(r[0].m_ptPos, 4, 2, 3);
  ExpectPointTight(r[0].m_ptNormal, 0, 0, -1);
  // reverseNormal flips the normals and also reverses the order again, so the vertex at (0,0,1) is
  // back in front, its normal turned from (0,0,1) to (0,0,-1).
  r.reverseNormal();
  ExpectPointTight(r[0].m_ptPos, 0, 0, 1);
  ExpectPointTight(r[0].m_ptNormal, 0, 0, -1);
  ExpectPointTight(r[1].m_ptNormal, 0, 0, 1);
  EXPECT_TRUE(r != v);
  r.reverseNormal();
  r.reverse();
  EXPECT_TRUE(r == v);

  JMatrix move;
  move.Translation(1, 1, 1);
  EXPECT_EQ(r.transformBy(move), 0);
  ExpectPointTight(r[1].m_ptPos, 5, 3, 4);
  ExpectPointTight(r[1].m_ptNormal, 0, 0, -1);
}

// A corner list's box is the box grown by each corner in turn, to the bit, whatever the
// corners: survey and zone-prefixed coordinates (where the seed round a first corner
// adds nothing), unset boxes begun again, infinite and missing values, no corners.
TEST(JVertexArray, BoxIsTheBoxGrownCornerByCorner) {
  // Near 39000000 neighbouring doubles are about 7.5e-9 apart, so a much smaller seed added there
  // rounds away.
  const double e = 500000, n = 4000000, zone = 39000000, inf = INFINITY, nan = NAN;
  const std::vector<std::vector<JPoint3d>> lists = {
      {},
      {{e, n, 100}},
      {{e, n, 100}, {e + 1, n - 2, 99.5}, {e - 0.25, n + 3, 101}},
      {{zone, n, 1e7}, {zone + 1, n + 1, 1e7 + 1}, {zone - 1, n, 1e7}},
      {{zone, n, 1e7}, {zone, n, 1e7}},
      {{e, n, 1e31}, {e + 1, n + 1, 100}, {e + 2, n, 90}},
      {{e, n, -inf}, {e + 1, n, 0}},
      {{e, nan, 0}, {e + 1, n, 0}, {e + 2, n + 1, 5}},
      {{e, n, 0}, {nan, n + 1, 0}},
      {{-e, -n, -100}, {-e - 3, -n + 4, -50}},
  };
  // NaN never equals itself, and 0.0 == -0.0 holds, so both need their own handling for a
  // comparison this strict.
  auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b); };
  for (std::size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(i);
    JVertexArray verts;
    JBoundingBox grown;
    for (const JPoint3d& p : lists[i]) {
      verts.Add(JVertex(p));
      grown.AddBox(p);
    }
    const JBoundingBox box = verts.GetBox();
    for (int a = 0; a < 3; ++a) {
      EXPECT_TRUE(same(box.ptMin.getAxis(a), grown.ptMin.getAxis(a))) << a << " " << box.ptMin.getAxis(a);
      EXPECT_TRUE(same(box.ptMax.getAxis(a), grown.ptMax.getAxis(a))) << a << " " << box.ptMax.getAxis(a);
    }
  }
}

TEST(JVertexArray, ListAndAssignment) {
  JVertexArray v(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0));
  std::vector<std::string> lines;
  v.List(lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "P:1,0,0\tV:0,0,1\tT:0,0,0");

  JVertexArray other;
  other.Add(JVertex(5, 5, 5));
  other = v;
  EXPECT_TRUE(other == v);
  other = other;
  EXPECT_EQ(other.GetSize(), 3);
  other.Reset();
  EXPECT_EQ(other.GetSize(), 0);
}

TEST(JVertexArray, ArchiveRecordBytes) {
  JVertexArray v;
  v.Add(JVertex(1, 2, 3));
  v.Add(JVertex());
  const std::string first = Word(1) + Bits(kOne) + Bits(kTwo) + Bits(kThree) + Bits(kZero) +
                            Bits(kZero) + Bits(kOne) + Bits(kZero) + Bits(kZero) + Bits(kZero);
  // A default vertex is nine zero doubles, 72 bytes, normal included; with its version word a
  // record takes 76 bytes.
  const std::string second = Word(1) + std::string(72, '\0');
  const std::string bytes = Word(0) + Word(2) + first + second;
  EXPECT_EQ(StoreChecked(v), bytes);

  JVertexArray back;
  // Loading replaces this vertex rather than appending after it.
  back.Add(JVertex(9, 9, 9));
  EXPECT_EQ(Load(back, bytes), 1);
  EXPECT_TRUE(back == v);

  JVertexArray empty;
  EXPECT_EQ(StoreChecked(empty), Word(0) + Word(0));
}

TEST(JVertexArray, ArchiveRefusesBadVersionsCountsAndRecords) {
  JVertexArray v;
  v.Add(JVertex(7, 7, 7));
  EXPECT_EQ(Load(v, Word(1) + Word(0)), 0);
  EXPECT_EQ(v.GetSize(), 1);
  EXPECT_EQ(Load(v, Word(0) + Word(-5)), 0);
  EXPECT_EQ(v.GetSize(), 1);

  // A count that the remaining bytes cannot hold is refused before any allocation.
  EXPECT_EQ(Load(v, Word(0) + Word(0x7FFFFFF0) + Word(1)), 0);
  // This count and the next come back as an exception, not as 0, so callers have to expect both
  // forms of failure; the list still has one vertex afterwards.
  EXPECT_THROW(Load(v, Word(0) + Word(1000000) + Word(1)), plat::CArchiveException);
  EXPECT_THROW(Load(v, Word(0) + Word(3) + Word(1) + std::string(72, '\0')),
               plat::CArchiveException);
  EXPECT_EQ(v.GetSize(), 1);

  // The second of three records has an unknown version: the first stays, nothing after.
  const std::string good = Word(1) + Bits(kOne) + std::string(64, '\0');
  const std::string bad = Word(2) + std::string(72, '\0');
  // Unlike the earlier refusals this one changes the list: the old vertex (7,7,7) is replaced by
  // the first record, whose x is 1.
  EXPECT_EQ(Load(v, Word(0) + Word(3) + good + bad + good), 0);
  ASSERT_EQ(v.GetSize(), 1);
  ExpectPointTight(v[0].m_ptPos, 1, 0, 0);
}

}  // namespace
