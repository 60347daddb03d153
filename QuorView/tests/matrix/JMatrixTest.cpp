#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "MatrixTestUtil.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JQuat.h"
#include "QuorView/JVector.h"
#include "QuorView/JVectorTriple.h"
#include "QuorViewTestGeom.h"

namespace {
using matrixtest::Apply;
using matrixtest::D0;
using matrixtest::D1;
using matrixtest::D2;
using matrixtest::D3;
using matrixtest::I32;
using matrixtest::Load;
using matrixtest::Store;
}  // namespace

namespace {

using quortest::viewgeom::kPi;

using quortest::viewgeom::ExpectPoint;

// A general affine matrix of this convention: a rotation about a skew axis, an uneven
// scale and a translation.
JMatrix General() {
  JMatrix r, s, t;
  r.Rotating(JVector(1, 2, 3, 0), 0.7);
  s.Scaling(2, 0.5, 3);
  t.Translation(4, -5, 6);
  JMatrix m = r * s;
  for (int i = 0; i < 3; ++i) m.m[i][3] = t.m[i][3];
  return m;
}

TEST(JMatrix, IdentityAndTextForms) {
  JMatrix id;
  EXPECT_EQ(id.GetDataToString(""), "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
  EXPECT_EQ(id.GetDataToString("; "), "1; 0; 0; 0; 0; 1; 0; 0; 0; 0; 1; 0; 0; 0; 0; 1");

  std::vector<std::string> rows{"kept"};
  id.GetStringArray(rows);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], "1, 0, 0, 0, ");
  EXPECT_EQ(rows[4], "0, 0, 0, 1, ");

  // Twelve decimals in the stored text, six in the row display.
  JMatrix third;
  third.m[0][0] = 1.0 / 3.0;
  third.m[2][3] = -2.5;
  EXPECT_EQ(third.GetDataToString(","), "0.333333333333,0,0,0,0,1,0,0,0,0,1,-2.5,0,0,0,1");
  rows.clear();
  third.GetStringArray(rows);
  EXPECT_EQ(rows[0], "0.333333, 0, 0, 0, ");

  JMatrix back;
  back.Init();
  EXPECT_EQ(back.SetDataByString(third.GetDataToString(";"), ";"), 1);
  EXPECT_NEAR(back.m[0][0], 1.0 / 3.0, 1e-12);
  EXPECT_EQ(back.m[2][3], -2.5);
  EXPECT_EQ(back.m[3][3], 1.0);
}

TEST(JMatrix, ReadingTextKeepsElementsWithoutParts) {
  JMatrix m;
  EXPECT_EQ(m.SetDataByString("5", ""), 1);
  EXPECT_EQ(m.m[0][0], 5.0);
  JMatrix expect;
  expect.m[0][0] = 5;
  EXPECT_TRUE(m == expect);

  // Unreadable numbers are 0; "nan" and "inf" never get into a matrix.
  m.Identity();
  m.SetDataByString("x,nan,inf,7");
  EXPECT_EQ(m.m[0][0], 0.0);
  EXPECT_EQ(m.m[0][1], 0.0);
  EXPECT_EQ(m.m[0][2], 0.0);
  EXPECT_EQ(m.m[0][3], 7.0);

  // Parts past the sixteenth are ignored; an empty text changes nothing.
  m.Identity();
  m.SetDataByString("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
  EXPECT_EQ(m.m[3][3], 16.0);
  m.SetDataByString("");
  EXPECT_EQ(m.m[3][3], 16.0);
}

TEST(JMatrix, ArchiveBytes) {
  JMatrix t;
  t.Translation(1, 2, 3);
  // Version 0, then the elements row by row: the translation sits at the end of each row.
  const std::string expect = I32(0) + D1() + D0() + D0() + D1() +  //
                             D0() + D1() + D0() + D2() +           //
                             D0() + D0() + D1() + D3() +           //
                             D0() + D0() + D0() + D1();
  EXPECT_EQ(Store(t), expect);

  JMatrix back;
  EXPECT_EQ(Load(back, expect), 1);
  EXPECT_EQ(back.GetDataToString(), t.GetDataToString());

  // Another version is refused after its version word, the matrix untouched.
  JMatrix kept;
  kept.Scaling(2, 2, 2);
  for (int version : {1, -1}) {
    EXPECT_EQ(Load(kept, I32(version) + expect.substr(4)), 0);
    EXPECT_EQ(kept.m[0][0], 2.0);
    EXPECT_EQ(kept.m[0][3], 0.0);
  }
  // A truncated record throws from the archive and leaves the matrix as it was.
  EXPECT_THROW(Load(kept, expect.substr(0, 60)), plat::CArchiveException);
  EXPECT_EQ(kept.m[0][0], 2.0);
  EXPECT_EQ(kept.m[0][3], 0.0);
}

TEST(JMatrix, NoNanIsWritten) {
  JMatrix m;
  m.m[1][2] = std::nan("");
  m.m[2][1] = INFINITY;
  EXPECT_EQ(m.GetDataToString(), "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
  JMatrix back;
  back.Init();
  EXPECT_EQ(Load(back, Store(m)), 1);
  EXPECT_EQ(back.m[1][2], 0.0);
  EXPECT_EQ(back.m[2][1], 0.0);
}

TEST(JMatrixArray, ArchiveBytesCopiesAndBadCounts) {
  JMatrixArray list;
  JMatrix a, b;
  b.Scaling(2, 3, 4);
  list.Add(a);
  list.Add(b);
  const std::string bytes = Store(list);
  ASSERT_EQ(bytes.size(), 4u + 4u + 2 * (4u + 128u));
  EXPECT_EQ(bytes.substr(0, 8), I32(0) + I32(2));
  EXPECT_EQ(bytes.substr(8, 12), I32(0) + D1());
  EXPECT_EQ(bytes.substr(8 + 132, 12), I32(0) + D2());

  JMatrixArray back;
  back.Add(b);
  EXPECT_EQ(Load(back, bytes), 1);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_TRUE(back[0] == a);
  EXPECT_TRUE(back[1] == b);

  JMatrixArray copy(back), assigned;
  assigned = back;
  assigned = assigned;
  EXPECT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(assigned.GetSize(), 2);
  EXPECT_TRUE(assigned[1] == b);

  // Unknown list version, negative count, a count the stream cannot hold, and a bad
  // element version.
  JMatrixArray bad;
  EXPECT_EQ(Load(bad, I32(1) + I32(0)), 0);
  EXPECT_EQ(Load(bad, I32(0) + I32(-5)), 0);
  EXPECT_EQ(bad.GetSize(), 0);
  EXPECT_THROW(Load(bad, I32(0) + I32(0x7FFFFFFF) + bytes.substr(8)), plat::CArchiveException);
  std::string wrongElement = bytes;
  wrongElement[8 + 132] = 3;  // second matrix's version
  EXPECT_EQ(Load(bad, wrongElement), 0);
  EXPECT_EQ(bad.GetSize(), 1);
}

TEST(JMatrix, PointVectorAndDirectionTransforms) {
  JMatrix t;
  t.Translation(10, 20, 30);
  ExpectPoint(t * JPoint3d(1, 2, 3), 11, 22, 33);
  // The vector product ignores column 3 and yields w = 0.
  const JVector v = t * JVector(1, 2, 3, 1);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 3);
  EXPECT_EQ(v.w, 0);
  // Directions take the linear part only and keep their w.
  JVector out(9, 9, 9, 7);
  JMatrix r;
  r.Rotating(kPi / 2);
  r.m[0][3] = 100;
  r.Transform(JVector(1, 0, 0, 5), out);
  EXPECT_NEAR(out.x, 0, 1e-12);
  EXPECT_NEAR(out.y, -1, 1e-12);
  EXPECT_EQ(out.w, 7);

  // Row 3 translates points as well as column 3.
  JMatrix rowT;
  rowT.m[3][0] = 1;
  rowT.m[0][3] = 2;
  ExpectPoint(rowT * JPoint3d(0, 0, 0), 3, 0, 0);
  // The vector product takes row 3 alone.
  EXPECT_EQ((rowT * JVector(0, 0, 0, 0)).x, 1);

  // Transform writes coordinates only: the target's texts stay, and in-place works.
  JPoint3d target(0, 0, 0);
  target.SetFormulaX("a+b");
  t.Transform(JPoint3d(1, 1, 1), target);
  EXPECT_EQ(target.sFormulaX(), "a+b");
  ExpectPoint(target, 11, 21, 31);
  JPoint3d p(1, 1, 1);
  EXPECT_EQ(t.Transform(p), 1);
  ExpectPoint(p, 11, 21, 31);
}

TEST(JMatrix, RotationSenseAndProductOrder) {
  JMatrix cw;
  cw.Rotating(kPi / 2);
  ExpectPoint(Apply(cw, JPoint3d(1, 0, 0)), 0, -1, 0);
  JMatrix ccw;
  ccw.Rotating(JVector(0, 0, 1, 0), kPi / 2);
  ExpectPoint(Apply(ccw, JPoint3d(1, 0, 0)), 0, 1, 0);
  JMatrix aboutX;
  aboutX.Rotating(JVector(1, 0, 0, 0), kPi / 2);
  ExpectPoint(Apply(aboutX, JPoint3d(0, 1, 0)), 0, 0, 1);

  // A * B is B.A: B's block applies first and the translations do not pass through.
  JMatrix a, b;
  a.Translation(1, 0, 0);
  b.Rotating(kPi / 2);
  const JMatrix ab = a * b;
  EXPECT_NEAR(ab.m[1][3], 1, 1e-12);
  EXPECT_NEAR(ab.m[0][3], 0, 1e-12);
  ExpectPoint(Apply(ab, JPoint3d(0, 0, 0)), 0, 1, 0);
  ExpectPoint(Apply(ab, JPoint3d(1, 0, 0)), 0, 0, 0);
  JMatrix c = a;
  EXPECT_TRUE((c *= b) == ab);
  EXPECT_TRUE(c == ab);

  // Linear parts: (A * B) applies B's block first.
  JMatrix s;
  s.Scaling(2, 1, 1);
  ExpectPoint(Apply(s * cw, JPoint3d(1, 0, 0)), 0, -1, 0);  // turn, then scale x
  ExpectPoint(Apply(cw * s, JPoint3d(1, 0, 0)), 0, -2, 0);  // scale x, then turn
}

TEST(JMatrix, Builders) {
  JMatrix m;
  m.Scaling(2, 0, 3);
  EXPECT_EQ(m.m[0][0], 2);
  EXPECT_EQ(m.m[1][1], 1);
  EXPECT_EQ(m.m[2][2], 3);

  // Every builder starts over from the identity.
  m.Translation(JPoint3d(1, 2, 3), JPoint3d(2, 4, 6));
  EXPECT_EQ(m.m[0][0], 1);
  EXPECT_EQ(m.m[0][3], 1);
  EXPECT_EQ(m.m[1][3], 2);
  EXPECT_EQ(m.m[2][3], 3);
  m.Translation(JVector(7, 8, 9, 1));
  EXPECT_EQ(m.m[2][3], 9);
  EXPECT_EQ(m.m[3][3], 1);

  // Scaling about a base keeps the base fixed in plan only.
  m.Scaling(JPoint3d(1, 1, 5), 2, 2, 2);
  ExpectPoint(Apply(m, JPoint3d(1, 1, 0)), 1, 1, 0);
  ExpectPoint(Apply(m, JPoint3d(1, 1, 5)), 1, 1, 10);
  ExpectPoint(Apply(m, JPoint3d(2, 3, 0)), 3, 5, 0);
  JMatrix viaPoint;
  viaPoint.Scaling(JPoint3d(1, 1, 5), JPoint3d(2, 2, 2));
  EXPECT_TRUE(viaPoint == m);

  // Rotation about a point keeps the point, whatever the angle.
  for (double a : {0.3, kPi / 2, 2.5, -1.0}) {
    const JPoint3d c(3, -2, 4);
    m.Rotating(c, a);
    ExpectPoint(Apply(m, c), 3, -2, 4);
    // Other points turn clockwise about it.
    const JPoint3d q = Apply(m, JPoint3d(4, -2, 4));
    EXPECT_NEAR(q.x - 3, std::cos(a), 1e-12);
    EXPECT_NEAR(q.y + 2, -std::sin(a), 1e-12);
    // An axis rotation keeps only the plan position of the point.
    m.Rotating(c, a, JVector(1, 1, 0, 0));
    const JPoint3d k = Apply(m, c);
    EXPECT_NEAR(k.x, 3, 1e-12);
    EXPECT_NEAR(k.y, -2, 1e-12);
  }

  // Rotating(from, to) turns one direction onto the other.
  const JVector from(1, 2, 2, 0), to(0, -3, 0, 0);
  m.Rotating(from, to);
  JVector turned(0, 0, 0, 0);
  m.Transform(from, turned);
  EXPECT_NEAR(turned.x, 0, 1e-12);
  EXPECT_NEAR(turned.y, -3, 1e-12);
  EXPECT_NEAR(turned.z, 0, 1e-12);

  // Rotating(angles) multiplies onto the current matrix.
  JMatrix start, rx, ry, rz;
  start.Translation(1, 2, 3);
  rx.Rotating(JVector(1, 0, 0, 0), -0.2);
  ry.Rotating(JVector(0, 1, 0, 0), 0.1);
  rz.Rotating(JVector(0, 0, 1, 0), -0.3);
  JMatrix angles = start;
  angles.Rotating(JVector(0.1, 0.2, 0.3, 0));
  EXPECT_TRUE(angles == ((start * rx) * ry) * rz);

  // SetRow, GetValue with clamped indexes, the transpose.
  m.Identity();
  m.SetRow(9, JVector(4, 5, 6, 7));
  EXPECT_EQ(m.GetValue(3, 0), 4);
  EXPECT_EQ(m.GetValue(7, 2), 6);
  EXPECT_EQ(m.GetValue(-1, -1), 1);
  EXPECT_EQ(m.GetValue(3, 3), 1);
  const JMatrix tr = m.SwapRC();
  EXPECT_EQ(tr.m[1][3], 5);
  EXPECT_EQ(m.m[1][3], 0);
}

TEST(JMatrix, QuaternionBlocks) {
  // getRotate gives back the quaternion setRotate was given (up to sign), through
  // every branch of the largest trace term.
  const std::vector<JQuat> quats = {JQuat(0.3, -0.1, 0.2, 0.9), JQuat(0.9, 0.2, 0.1, 0.1),
                                    JQuat(0.1, -0.95, 0.2, 0.05), JQuat(0.2, 0.1, 0.97, -0.1)};
  for (JQuat q : quats) {
    q /= q.length();
    JMatrix m;
    m.setRotate(q);
    JQuat back = m.getRotate();
    if (back.asVec4().Dot(q.asVec4()) < 0) back = -back;
    EXPECT_NEAR(back.x(), q.x(), 1e-12);
    EXPECT_NEAR(back.y(), q.y(), 1e-12);
    EXPECT_NEAR(back.z(), q.z(), 1e-12);
    EXPECT_NEAR(back.w(), q.w(), 1e-12);
    EXPECT_NEAR(m.Determinant(), 1.0, 1e-12);
  }
  // A non-unit quaternion gives the same rotation; the zero quaternion a zero block.
  JMatrix unit, scaled;
  unit.setRotate(JQuat(0.1, 0.2, 0.3, 0.9));
  scaled.setRotate(JQuat(0.2, 0.4, 0.6, 1.8));
  EXPECT_TRUE(unit == scaled);
  JMatrix zero;
  zero.m[0][3] = 5;
  zero.setRotate(JQuat(0, 0, 0, 0));
  EXPECT_EQ(zero.m[0][0], 0);
  EXPECT_EQ(zero.m[2][2], 0);
  EXPECT_EQ(zero.m[0][3], 5);
  EXPECT_EQ(zero.m[3][3], 1);
}

TEST(JMatrix, Determinants) {
  JMatrix m;
  EXPECT_EQ(m.Determinant(), 1);
  m.Scaling(2, 3, 4);
  EXPECT_EQ(m.Determinant(), 24);
  // Every entry of the first row matters in the expansion.
  m.set(2, 1, 0, 3, 0, 1, 4, 0, 1, 0, 1, 2, 0, 2, 0, 1);
  EXPECT_NEAR(m.Determinant(), 14, 1e-12);

  m.Rotating(0.8);
  EXPECT_NEAR(m.Determinant2D(), 1, 1e-12);
  m.m[2][2] = 2;
  EXPECT_EQ(m.Determinant2D(), 0);
  m.Rotating(0.8);
  m.m[0][2] = 1e-300;
  EXPECT_EQ(m.Determinant2D(), 0);
}

TEST(JMatrix, InverseUndoesTheWholeTransform) {
  JMatrix rotMove;
  rotMove.Rotating(JPoint3d(5, 1, 0), 0.6);
  JMatrix rowMove;
  rowMove.m[3][0] = 2, rowMove.m[3][1] = -1, rowMove.m[0][3] = 1;
  JMatrix tiny;
  tiny.Scaling(0.02, 0.02, 0.02);
  tiny.m[0][3] = 3;
  JMatrix t;
  t.Translation(1, 2, 3);
  const std::vector<JMatrix> cases = {t, rotMove, rowMove, tiny, General()};
  const std::vector<JPoint3d> pts = {JPoint3d(0, 0, 0), JPoint3d(1, -2, 3), JPoint3d(-7, 4, 0.5)};
  for (const JMatrix& m : cases) {
    double det = 0;
    const JMatrix before = m;
    const JMatrix inv = m.Inverse(&det);
    EXPECT_NE(det, 0.0);
    EXPECT_TRUE(m == before);
    for (const JPoint3d& p : pts) {
      const JPoint3d q = Apply(inv, Apply(m, p));
      ExpectPoint(q, p.x, p.y, p.z, 1e-9);
      const JPoint3d r = Apply(m, Apply(inv, p));
      ExpectPoint(r, p.x, p.y, p.z, 1e-9);
    }
  }
  // The inverse of a translation is the opposite translation.
  JMatrix back;
  back.Translation(-1, -2, -3);
  EXPECT_TRUE(t.Inverse() == back);

  // Scales invert on the diagonal; the determinant goes to the caller.
  JMatrix s;
  s.Scaling(2, 4, 8);
  double det = 0;
  const JMatrix si = s.Inverse(&det);
  EXPECT_EQ(det, 64);
  EXPECT_EQ(si.m[0][0], 0.5);
  EXPECT_EQ(si.m[1][1], 0.25);
  EXPECT_EQ(si.m[2][2], 0.125);
  EXPECT_EQ(si.m[3][3], 1);
  // A small determinant is no reason to refuse: 1e-6 on x alone.
  s.Scaling(1e-6, 1, 1);
  EXPECT_NEAR(s.Inverse(&det).m[0][0], 1e6, 1e-3);
  EXPECT_EQ(det, 1e-6);

  JMatrix r;
  r.Rotating(0.4);
  JMatrix rm;
  rm.Rotating(-0.4);
  EXPECT_TRUE(r.Inverse() == rm);
}

TEST(JMatrix, InverseHoldsAtEveryScale) {
  // Turned and moved matrices whose scales run from 1e-4 to 1e5, evenly and unevenly:
  // the inverse block times the block is the identity, whatever the determinant's size.
  struct Case {
    double sx, sy, sz;
  };
  const Case cases[] = {{1e-3, 1e-3, 1e-3}, {1e-4, 1e-4, 1e-4}, {1e3, 1e3, 1e3},
                        {1e5, 1e5, 1e5},    {1e-3, 1, 1e3},     {2e-3, 5e-4, 1e-3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy << " " << c.sz);
    JMatrix turn, scale;
    turn.Rotating(JVector(1, 2, 2, 0), 0.8);
    scale.Scaling(c.sx, c.sy, c.sz);
    JMatrix m = turn * scale;
    m.m[0][3] = 4 * c.sx, m.m[1][3] = -3 * c.sy, m.m[2][3] = c.sz;
    double det = 0;
    const JMatrix inv = m.Inverse(&det);
    const double wantDet = c.sx * c.sy * c.sz;
    EXPECT_NEAR(det / wantDet, 1, 1e-12);
    const JMatrix one = m * inv;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(one.m[i][j], i == j ? 1 : 0, 1e-12) << i << "," << j;
    for (const JPoint3d& p : {JPoint3d(1, -2, 3), JPoint3d(-5, 0, 0.5)})
      ExpectPoint(Apply(inv, Apply(m, p)), p.x, p.y, p.z, 1e-9);
  }
}

TEST(JMatrix, SingularMatrixReportsFailure) {
  JMatrix flat;
  flat.Scaling(1, 1, 1);
  flat.m[2][2] = 0;  // a projection onto the plan (a zero factor given to Scaling is ignored)
  JMatrix dependent;
  dependent.set(1, 2, 3, 2, 4, 6, 0, 1, 1);  // second row twice the first
  JMatrix zero;
  zero.Init();
  JMatrix nan;
  nan.m[1][1] = std::nan("");
  for (const JMatrix& m : {flat, dependent, zero, nan}) {
    double det = 123;
    const JMatrix before = m;
    const JMatrix inv = m.Inverse(&det);
    EXPECT_EQ(det, 0.0);
    EXPECT_TRUE(inv == JMatrix());
    EXPECT_EQ(m.GetDataToString(), before.GetDataToString());
  }
}

TEST(JMatrix, CrossDotAndArithmetic) {
  const JVector v(1, 2, 3, 0), w(-2, 0.5, 4, 0);
  JMatrix c;
  c.Cross(v);
  EXPECT_EQ(c.m[3][3], 0);
  // A row vector times the cross matrix of v is w x v.
  JVector out(0, 0, 0, 0);
  c.Transform(w, out);
  const JVector expect = w.Cross(v);
  EXPECT_NEAR(out.x, expect.x, 1e-12);
  EXPECT_NEAR(out.y, expect.y, 1e-12);
  EXPECT_NEAR(out.z, expect.z, 1e-12);

  JMatrix d;
  d.Dot(v);
  EXPECT_EQ(d.m[1][2], 6);
  EXPECT_EQ(d.m[2][1], 6);
  EXPECT_EQ(d.m[3][3], 0);
  d.Transform(w, out);  // (w . v) v
  EXPECT_NEAR(out.x, 11 * 1, 1e-12);
  EXPECT_NEAR(out.z, 11 * 3, 1e-12);

  JMatrix a;
  a.Translation(1, 2, 3);
  const JMatrix twice = a * 2.0;
  EXPECT_EQ(twice.m[0][0], 2);
  EXPECT_EQ(twice.m[2][3], 6);
  const JMatrix sum = a + twice;
  EXPECT_EQ(sum.m[1][3], 6);
  EXPECT_EQ(a.m[1][3], 2);

  // Equality allows 1e-5 per element.
  JMatrix near = a;
  near.m[2][1] += 1e-6;
  EXPECT_TRUE(near == a);
  near.m[2][1] += 2e-5;
  EXPECT_TRUE(near != a);
}

TEST(JMatrix, DecomposeIntoItsParts) {
  JMatrix t;
  t.Translation(1, 2, 3);
  JVector T, S;
  JQuat R, SO;
  t.decompose(T, R, S, SO);
  EXPECT_NEAR(T.x, 1, 1e-12);
  EXPECT_NEAR(T.y, 2, 1e-12);
  EXPECT_NEAR(T.z, 3, 1e-12);
  EXPECT_EQ(T.w, 0);
  EXPECT_TRUE(R == JQuat(0, 0, 0, 1));
  EXPECT_NEAR(S.x, 1, 1e-12);
  EXPECT_NEAR(S.y, 1, 1e-12);
  EXPECT_NEAR(S.z, 1, 1e-12);

  // A mirror: half turn about X, the sign in the scale.
  JMatrix mirror;
  mirror.Scaling(-1, 1, 1);
  mirror.decompose(T, R, S, SO);
  EXPECT_NEAR(std::fabs(R.x()), 1, 1e-12);
  EXPECT_NEAR(R.w(), 0, 1e-12);
  EXPECT_NEAR(S.x, -1, 1e-12);
  EXPECT_NEAR(S.y, -1, 1e-12);
  EXPECT_NEAR(S.z, -1, 1e-12);

  // An uneven scale, then a rotation (rot * scale scales first): the factors in their
  // own order and the rotation of the rotation matrix itself, in getRotate's sense.
  JMatrix rot, scale;
  rot.Rotating(JVector(0, 0, 1, 0), 0.5);
  scale.Scaling(2, 3, 4);
  JMatrix rs = rot * scale;
  rs.m[0][3] = 7;
  EXPECT_NEAR(rs.GetTran().x, 7, 1e-12);
  const JVector k = rs.GetScale();
  EXPECT_NEAR(k.x, 2, 1e-9);
  EXPECT_NEAR(k.y, 3, 1e-9);
  EXPECT_NEAR(k.z, 4, 1e-9);
  EXPECT_EQ(k.w, 0);
  JQuat r = rs.GetRot();
  const JQuat own = rot.getRotate();
  if (r.w() * own.w() < 0) r = -r;
  EXPECT_NEAR(r.z(), own.z(), 1e-9);
  EXPECT_NEAR(r.w(), own.w(), 1e-9);
  const JQuat so = rs.GetSo();
  EXPECT_NEAR(so.length(), 1, 1e-9);

  // Pure scales, with and without repeated factors (each branch of the axis matching):
  // the factors come back in their own order with no rotation.
  const JVector scales[] = {JVector(2, 3, 4, 0), JVector(5, 2, 2, 0), JVector(2, 5, 2, 0),
                            JVector(2, 2, 5, 0), JVector(0.5, 0.5, 0.5, 0)};
  for (const JVector& f : scales) {
    JMatrix sc;
    sc.Scaling(f);
    sc.decompose(T, R, S, SO);
    EXPECT_NEAR(S.x, f.x, 1e-9);
    EXPECT_NEAR(S.y, f.y, 1e-9);
    EXPECT_NEAR(S.z, f.z, 1e-9);
    EXPECT_NEAR(std::fabs(R.w()), 1, 1e-9);
    EXPECT_NEAR(SO.length(), 1, 1e-9);
  }

  // A singular matrix still decomposes into finite parts.
  JMatrix flat;
  flat.m[2][2] = 0;
  flat.decompose(T, R, S, SO);
  EXPECT_TRUE(std::isfinite(R.x()) && std::isfinite(R.w()) && std::isfinite(S.z));
}

// A rotation of angle a about an axis through the origin.
JMatrix Turn(double x, double y, double z, double a) {
  JMatrix r;
  r.Rotating(JVector(x, y, z, 0), a);
  return r;
}

JMatrix ScaleMatrix(double x, double y, double z) {
  JMatrix s;
  s.Scaling(x, y, z);
  return s;
}

JMatrix Moved(JMatrix m, double x, double y, double z) {
  m.m[0][3] = x, m.m[1][3] = y, m.m[2][3] = z;
  return m;
}

// getRotate and decompose may give q or -q for the same turn.
void ExpectSameTurn(JQuat a, const JQuat& b, double tol) {
  if (a.asVec4().Dot(b.asVec4()) < 0) a = -a;
  EXPECT_NEAR(a.x(), b.x(), tol);
  EXPECT_NEAR(a.y(), b.y(), tol);
  EXPECT_NEAR(a.z(), b.z(), tol);
  EXPECT_NEAR(a.w(), b.w(), tol);
}

TEST(JMatrix, DecomposedPartsRebuildTheMatrix) {
  struct Case {
    const char* what;
    JMatrix m;
    bool rigid;  // no scale: decompose's rotation is getRotate's
  };
  const Case cases[] = {
      {"turn about X", Turn(1, 0, 0, 0.4), true},
      {"turn about Y", Turn(0, 1, 0, -1.1), true},
      {"turn about Z", Turn(0, 0, 1, 2.5), true},
      {"plan turn",
       [] {
         JMatrix r;
         r.Rotating(0.9);
         return r;
       }(),
       true},
      {"skew axis, moved", Moved(Turn(1, -2, 0.5, 2.9), 3, -4, 5), true},
      {"half turn about Y", Turn(0, 1, 0, kPi), true},
      {"uneven scale", ScaleMatrix(2, 0.5, 3), false},
      {"uneven scale, then a turn about X", Turn(1, 0, 0, 0.7) * ScaleMatrix(1, 2, 5), false},
      {"turn about Z, then an uneven scale", ScaleMatrix(3, 1, 0.25) * Turn(0, 0, 1, 0.6), false},
      {"uneven scale between two turns, moved",
       Moved(Turn(0, 1, 1, 0.3) * ScaleMatrix(4, 1.5, 0.2) * Turn(1, 0, 1, -1.2), 10, 20, -30), false},
      {"uniform scale and turn, moved",
       Moved(Turn(2, 1, 0, 1.3) * ScaleMatrix(0.01, 0.01, 0.01), 1, 1, 1), false},
      {"mirror and turn", Turn(0, 0, 1, 0.5) * ScaleMatrix(-1, 2, 1), false},
      {"general", General(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JVector T, S;
    JQuat R, SO;
    c.m.decompose(T, R, S, SO);
    const JMatrix back(T, R, S, SO);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(back.m[i][j], c.m.m[i][j], 1e-9) << i << "," << j;
    if (c.rigid) {
      ExpectSameTurn(R, c.m.getRotate(), 1e-9);
      EXPECT_NEAR(std::fabs(S.x * S.y * S.z), 1, 1e-9);
    }
  }
}

TEST(JMatrix, BuiltFromParts) {
  // A point is stretched along the axes SO turns to, then turned by R, then moved.
  JVector T(1, 2, 3, 0), S(2, 1, 1, 0);
  JQuat R(0.5, JVector(0, 0, 1, 0)), SO(kPi / 2, JVector(0, 0, 1, 0));
  const JMatrix m(T, R, S, SO);
  // SO turns x onto y, so the stretch of 2 acts along y: (0, 1, 0) becomes (0, 2, 0),
  // then turns by 0.5 counter-clockwise and moves.
  JPoint3d p = Apply(m, JPoint3d(0, 1, 0));
  EXPECT_NEAR(p.x, 1 - 2 * std::sin(0.5), 1e-12);
  EXPECT_NEAR(p.y, 2 + 2 * std::cos(0.5), 1e-12);
  EXPECT_NEAR(p.z, 3, 1e-12);
  p = Apply(m, JPoint3d(1, 0, 0));
  EXPECT_NEAR(p.x, 1 + std::cos(0.5), 1e-12);
  EXPECT_NEAR(p.y, 2 + std::sin(0.5), 1e-12);
  EXPECT_NEAR(p.z, 3, 1e-12);

  const double values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const JMatrix fromArray(values);
  EXPECT_EQ(fromArray.m[1][2], 7);
  EXPECT_EQ(fromArray.m[3][0], 13);
}

TEST(JMatrix, WarpThreePointsOntoThree) {
  JMatrix m;
  EXPECT_EQ(m.WarpVectors(JVectorTriple(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0)),
                          JVectorTriple(JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(0, 2, 0))),
            1);
  ExpectPoint(Apply(m, JPoint3d(3, 4, 5)), 6, 8, 5);

  // Frames that differ by a move: each source point lands on its target.
  const JPoint3d f[3] = {JPoint3d(10, 5, 0), JPoint3d(12, 5, 0), JPoint3d(10, 8, 0)};
  const JPoint3d t[3] = {JPoint3d(-1, 2, 0), JPoint3d(1, 2, 0), JPoint3d(-1, 5, 0)};
  EXPECT_EQ(m.WarpVectors(JVectorTriple(f[0], f[1], f[2]), JVectorTriple(t[0], t[1], t[2])), 1);
  for (int i = 0; i < 3; ++i) ExpectPoint(Apply(m, f[i]), t[i].x, t[i].y, 0);
  // The stored composition: the linear block maps the frames and the offsets only add,
  // so with a scaled frame the translation column is B-block times t0 minus f0.
  EXPECT_EQ(m.WarpVectors(JVectorTriple(JPoint3d(1, 1, 0), JPoint3d(2, 1, 0), JPoint3d(1, 2, 0)),
                          JVectorTriple(JPoint3d(3, 4, 0), JPoint3d(5, 4, 0), JPoint3d(3, 6, 0))),
            1);
  EXPECT_NEAR(m.m[0][0], 2, 1e-12);
  EXPECT_NEAR(m.m[1][1], 2, 1e-12);
  EXPECT_NEAR(m.m[0][3], 2 * 3 - 1, 1e-12);
  EXPECT_NEAR(m.m[1][3], 2 * 4 - 1, 1e-12);

  // A degenerate source frame is refused and the matrix stays.
  const JMatrix before = m;
  EXPECT_EQ(m.WarpVectors(JVectorTriple(f[0], f[0], f[2]), JVectorTriple(t[0], t[1], t[2])), 0);
  EXPECT_EQ(m.WarpVectors(JVectorTriple(f[0], f[1], JPoint3d(14, 5, 0)), JVectorTriple(t[0], t[1], t[2])), 0);
  EXPECT_TRUE(m == before);
}

}  // namespace
