/*
 * Checks that points, vectors, lists, extents and matrices pass between the host's types, the
 * model's types and text. Text is held to six decimals, while plain conversions and copied
 * matrices are compared exactly. The two sides multiply matrices differently, so the Matrix
 * functions copy entries and thereby reverse turns, while the Transform functions keep the motion.
 * Several cases repeat at survey coordinates, where lost digits or a wrong pivot would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorView/JVector.h"

namespace {

using cadstdtest::ExpectNear;
using cadstdtest::kPi;

// The fractions .25 and .5 are exact in binary, so sums with small whole numbers stay exact and
// can be compared with EXPECT_EQ.
const AcGeVector3d kSurvey(500000.25, 4000000.5, 0);

TEST(CAcGeo3DConvert, WritesPointsAndListsAsTrimmedText) {
  // Two edges of the rounding are covered: -0.0000001 vanishes at six decimals and must be written
  // "0" without a minus sign, and 0.1234567 rounds up to 0.123457. Whole numbers lose their
  // decimal point.
  struct Case {
    AcGePoint3d p;
    const char* text;
  } cases[] = {
      {{1.5, 2, -3.25}, "1.5,2,-3.25"},
      {{0, 0, 0}, "0,0,0"},
      {{-0.0000001, 10, 100.5}, "0,10,100.5"},
      {{-0.0000001, 10, 0.1234567}, "0,10,0.123457"},
      {{500000.25, 4000000.5, -12}, "500000.25,4000000.5,-12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAcGeo3D::SetAcGePoint3D(c.p), c.text);
    EXPECT_EQ(CAcGeo3D::SetAcGeVector3D(c.p.asVector()), c.text);
  }
  AcArray<AcGePoint3d> list;
  // An empty list gives empty text, and ':' stands only between points, so one point is written
  // without it.
  EXPECT_EQ(CAcGeo3D::SetAcGePoint3D(list), "");
  list.append(AcGePoint3d(1, 2, 3));
  EXPECT_EQ(CAcGeo3D::SetAcGePoint3D(list), "1,2,3");
  list.append(AcGePoint3d(4, 5, 6));
  EXPECT_EQ(CAcGeo3D::SetAcGePoint3D(list), "1,2,3:4,5,6");
}

TEST(CAcGeo3DConvert, ReadsPointsFromTextMissingPartsAsZero) {
  // A part that is absent, empty or not a number reads as 0 and the parts after it keep their
  // places: "1,,3" gives (1, 0, 3). A fourth part is ignored, and blanks or tabs before a number
  // are skipped.
  struct Case {
    const char* text;
    AcGePoint3d want;
  } cases[] = {
      {"1,2", {1, 2, 0}},  {"1,2,3,4", {1, 2, 3}},          {"", {0, 0, 0}},
      {"1,,3", {1, 0, 3}}, {"  7, -2.5,\t9", {7, -2.5, 9}}, {"x,2,3", {0, 2, 3}},
      {"1,2,", {1, 2, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAcGeo3D::GetAcGePoint3D(std::string(c.text)), c.want) << c.text;
    const AcGeVector3d v = CAcGeo3D::GetAcGeVector3D(std::string(c.text));
    EXPECT_EQ(AcGePoint3d::kOrigin + v, c.want) << c.text;
  }

  AcArray<AcGePoint3d> list;
  list.append(AcGePoint3d(9, 9, 9));
  // Empty text means no points for the list reader, although the single point reader turns the
  // same text into the origin. The call still returns 1.
  EXPECT_EQ(CAcGeo3D::GetAcGePoint3D(std::string(""), list), 1);
  EXPECT_EQ(list.length(), 0) << "the list is emptied first";
  EXPECT_EQ(CAcGeo3D::GetAcGePoint3D(std::string("1,2,3:"), list), 1);
  ASSERT_EQ(list.length(), 2);
  EXPECT_EQ(list[0], AcGePoint3d(1, 2, 3));
  EXPECT_EQ(list[1], AcGePoint3d::kOrigin) << "a trailing ':' gives a point at the origin";
}

// The tolerance of 5e-7 is half a unit of the sixth decimal, the largest error rounding can make.
// For example 0.1234564 is written as 0.123456 and comes back 4e-7 short.
TEST(CAcGeo3DConvert, PointListTextRoundTripsToSixDecimalsAtSurveyCoordinates) {
  for (const AcGeVector3d& at : {AcGeVector3d(), kSurvey}) {
    AcArray<AcGePoint3d> list;
    list.append(AcGePoint3d(0.1234564, -7.25, 3) + at);
    list.append(AcGePoint3d(-100.000001, 2.5, -0.75) + at);
    list.append(AcGePoint3d(1e-7, 0, 12345.6789) + at);
    AcArray<AcGePoint3d> back;
    ASSERT_EQ(CAcGeo3D::GetAcGePoint3D(CAcGeo3D::SetAcGePoint3D(list), back), 1);
    ASSERT_EQ(back.length(), list.length());
    for (int i = 0; i < list.length(); ++i)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[i][k], list[i][k], 5e-7) << i << "," << k;
  }
}

TEST(CAcGeo3DConvert, PointsListsAndExtentsCrossBothWays) {
  JPoint3d withFormula(1, 2, 3);
  // The formula has no counterpart in a host point, so only the number crosses: x stays 1 whatever
  // "a+1" would give. Points coming from the host therefore carry an empty formula.
  withFormula.SetFormulaX("a+1");
  EXPECT_EQ(CAcGeo3D::PointJ2AcGe(withFormula), AcGePoint3d(1, 2, 3));
  const JPoint3d fromHost = CAcGeo3D::Ac2J(AcGePoint3d(500000.25, 4000000.5, 7));
  EXPECT_EQ(fromHost.x, 500000.25);
  EXPECT_EQ(fromHost.y, 4000000.5);
  EXPECT_EQ(fromHost.z, 7);
  EXPECT_TRUE(fromHost.sFormulaX().empty());
  const JPoint3d flat = CAcGeo3D::Ac2J(AcGePoint2d(4, 5));
  EXPECT_EQ(flat.x, 4);
  EXPECT_EQ(flat.y, 5);
  EXPECT_EQ(flat.z, 0);
  EXPECT_EQ(CAcGeo3D::PointJ2AcGePoint2d(JPoint3d(4, 5, 6)), AcGePoint2d(4, 5));
  EXPECT_EQ(CAcGeo3D::Point2dTo3d(AcGePoint2d(4, 5)), AcGePoint3d(4, 5, 0));
  const AcGeVector3d v = CAcGeo3D::PointJ2AcGeVector3d(JPoint3d(0, -1, 2));
  EXPECT_EQ(v, AcGeVector3d(0, -1, 2));
  EXPECT_EQ(CAcGeo3D::PointAcGeVector3d2J(v).z, 2);

  JPoint3dArray model;
  model.Add(JPoint3d(1, 2, 3));
  model.Add(JPoint3d(500000.25, 4000000.5, -1));
  const AcArray<AcGePoint3d> host = CAcGeo3D::PointJ2AcGe(model);
  ASSERT_EQ(host.length(), 2);
  EXPECT_EQ(host[1], AcGePoint3d(500000.25, 4000000.5, -1));
  const AcArray<AcGePoint2d> host2 = CAcGeo3D::PointJ2AcGePoint2d(model);
  ASSERT_EQ(host2.length(), 2);
  EXPECT_EQ(host2[1], AcGePoint2d(500000.25, 4000000.5));
  const JPoint3dArray back = CAcGeo3D::Ac2J(host);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[1].y, 4000000.5);
  // Plane points have no height, so the way back to the model fills in z = 0 and the -1 of the
  // second point is lost.
  AcArray<AcGePoint2d> plan = host2;
  EXPECT_EQ(CAcGeo3D::Ac2J(plan)[1].z, 0);
  const AcArray<AcGeVector3d> vectors = CAcGeo3D::PointJ2AcGeVector3d(model);
  EXPECT_EQ(CAcGeo3D::PointAcGeVector3d2J(vectors)[0].z, 3);
  JPoint3dArray none;
  EXPECT_EQ(CAcGeo3D::PointJ2AcGe(none).length(), 0);

  // A JRect has only four sides, taken from x and y of the two corners. The heights 3 and 9 are
  // dropped and both corners return with z = 0.
  const AcDbExtents ext(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 9));
  const JRect r = CAcGeo3D::Ac2J(ext);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 2);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.top, 6);
  const AcDbExtents again = CAcGeo3D::J2Ac(r);
  EXPECT_EQ(again.minPoint(), AcGePoint3d(1, 2, 0));
  EXPECT_EQ(again.maxPoint(), AcGePoint3d(4, 6, 0));
}

// The host applies its matrix to column vectors and the model by rows; entries are
// copied as they are, so a turn reaches the other side reversed.
TEST(CAcGeo3DConvert, HostRotationReachesTheModelReversedAboutAnotherPivot) {
  for (const AcGeVector3d& at : {AcGeVector3d(), kSurvey}) {
    const AcGePoint3d pivot = AcGePoint3d::kOrigin + at;
    const AcGeMatrix3d host = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, pivot);
    const JMatrix model = CAcGeo3D::MatrixAcGe2J(host);
    // Exact equality at the same row and column shows that entries are copied without transposing
    // or arithmetic. The reversed turn checked below follows from this.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(model.m[r][c], host.entry[r][c]);

    const AcGePoint3d p = pivot + AcGeVector3d(10, 0, 5);
    ExpectNear(host * p, pivot + AcGeVector3d(0, 10, 5), "the host turns +90° about the pivot");
    // By hand: the model applies the transposed turn R' = (x, y) -> (y, -x) and adds the
    // host's move pivot - R·pivot = (px + py, py - px).
    const double px = pivot.x, py = pivot.y;
    // With the pivot at the origin p is (10, 0, 5), and the formula gives (0, -10, 5) where the
    // host gave (0, 10, 5). At the survey pivot the image also lands far from the site, because
    // the copied move belongs to the turn in the other direction.
    JPoint3d q(p.x, p.y, p.z);
    model.Transform(q);
    ExpectNear(CAcGeo3D::PointJ2AcGe(q), AcGePoint3d(p.y + px + py, -p.x + py - px, 5),
               "the model's image");
  }
}

TEST(CAcGeo3DConvert, ModelRotationReachesTheHostReversedAndMovesUnchanged) {
  // The model's own direction is settled first. Without that check a wrong sign in Rotating could
  // hide a wrong sign in the conversion.
  JMatrix turn;
  turn.Rotating(JVector(0, 0, 1, 0), kPi / 2);
  JPoint3d x(1, 0, 0);
  turn.Transform(x);
  ExpectNear(CAcGeo3D::PointJ2AcGe(x), AcGePoint3d(0, 1, 0), "the model turns x onto y");
  const AcGeMatrix3d host = CAcGeo3D::MatrixJ2AcGe(turn, 0);
  ExpectNear(host * AcGePoint3d(1, 0, 0), AcGePoint3d(0, -1, 0), "the host turns x onto -y");

  // A pure move has the identity as its turning part, which is its own transpose, so copying the
  // entries leaves its effect unchanged.
  JMatrix move;
  move.Translation(kSurvey.x, kSurvey.y, 10);
  const AcGeMatrix3d hostMove = CAcGeo3D::MatrixJ2AcGe(move, 0);
  JPoint3d q(1, 2, 3);
  move.Transform(q);
  ExpectNear(hostMove * AcGePoint3d(1, 2, 3), CAcGeo3D::PointJ2AcGe(q),
             "a move is the same on both sides");
  ExpectNear(hostMove * AcGePoint3d(1, 2, 3), AcGePoint3d(500001.25, 4000002.5, 13), "by hand");

  // Turning the model's own points and then the host entity by the converted matrix
  // brings them back: the pair the tilted polylines rely on.
  JMatrix tilt;
  tilt.Rotating(JVector(0.3, -0.4, 0.866, 0), JVector(0, 0, 1, 0));
  // This works because the transpose of a turn is its inverse, so the copied entries undo the tilt
  // on the host side. It would not hold for a matrix that also stretches.
  const AcGeMatrix3d back = CAcGeo3D::MatrixJ2AcGe(tilt, 0);
  // A point millions of units from the origin magnifies small angle errors, so the round trip is
  // much stricter here than near zero.
  const JPoint3d site(kSurvey.x + 3, kSurvey.y - 4, 17);
  JPoint3d turned(site);
  tilt.Transform(turned);
  ExpectNear(back * CAcGeo3D::PointJ2AcGe(turned), CAcGeo3D::PointJ2AcGe(site),
             "round trip at the site");
}

// The motion-keeping pair: a +90° host turn about a site point read for the model turns
// the model's points the same way about the same point, and back.
TEST(CAcGeo3DConvert, TransformsKeepTheirMotionBothWays) {
  for (const AcGeVector3d& at : {AcGeVector3d(), kSurvey}) {
    const AcGePoint3d pivot = AcGePoint3d(3, 4, 0) + at;
    const AcGeMatrix3d host = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, pivot);
    // Unlike MatrixAcGe2J, this conversion keeps the direction and the pivot. With the pivot at
    // (3, 4) the point (13, 4, 5) goes to (3, 14, 5) on both sides.
    const JMatrix model = CAcGeo3D::TransformAcGe2J(host);
    JPoint3d q(pivot.x + 10, pivot.y, 5);
    model.Transform(q);
    ExpectNear(CAcGeo3D::PointJ2AcGe(q), pivot + AcGeVector3d(0, 10, 5),
               "host turn read by the model");

    JMatrix turn;
    turn.Rotating(JPoint3d(pivot.x, pivot.y, 0), kPi / 2, JVector(0, 0, 1, 0));
    // The expected point is a copy turned by the model itself, so the host result is compared with
    // the model's real motion and not with a second formula.
    JPoint3d p(pivot.x + 10, pivot.y, 5), want(p);
    turn.Transform(want);
    ExpectNear(CAcGeo3D::TransformJ2AcGe(turn) * CAcGeo3D::PointJ2AcGe(p),
               CAcGeo3D::PointJ2AcGe(want), "model turn applied by the host");
    const AcGeMatrix3d back = CAcGeo3D::TransformJ2AcGe(model);
    // The tolerance grows with the entry because the move column reaches millions at the survey
    // pivot. There px + py is about 4.5 million, which allows about 0.0045, while entries near 0
    // must agree to 1e-9.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(back.entry[r][c], host.entry[r][c], 1e-9 * (1 + std::abs(host.entry[r][c])));
  }
}

TEST(CAcGeo3DConvert, MatrixRoundTripAndRebuildKeepTheTransform) {
  AcGeMatrix3d host = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3), AcGePoint3d(5e5, 4e6, 2));
  // With shear the matrix is no longer a pure turn, so a conversion that normalised its axes would
  // change it. With 0 as the second argument the entries must return bit for bit.
  host.entry[0][1] += 0.25;  // some shear
  const AcGeMatrix3d same = CAcGeo3D::MatrixJ2AcGe(CAcGeo3D::MatrixAcGe2J(host), 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(same.entry[r][c], host.entry[r][c]) << r << c;

  // Stretch (2, 3, 0.5), turn +0.6 about z, move to the site, written out by hand in the
  // model's layout (m[r][c] = L[c][r], the move in column 3): rebuilding keeps it.
  const double c = std::cos(0.6), s = std::sin(0.6);
  // Each column is the image of one axis: x is stretched by 2 and then turned to (2c, 2s), y by 3
  // to (-3s, 3c), and z is halved.
  const double lin[3][3] = {{2 * c, -3 * s, 0}, {2 * s, 3 * c, 0}, {0, 0, 0.5}};
  JMatrix m;
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) m.m[r][k] = lin[k][r];
    m.m[r][3] = (r == 0 ? kSurvey.x : r == 1 ? kSurvey.y : 4);
  }
  // The hand-made matrix is proved on the model first. For z the probe gives 2 * 0.5 + 4 = 5.
  JPoint3d probe(1, 1, 2);
  m.Transform(probe);
  ExpectNear(CAcGeo3D::PointJ2AcGe(probe),
             AcGePoint3d(2 * c - 3 * s + kSurvey.x, 2 * s + 3 * c + kSurvey.y, 5),
             "the model applies the hand-made transform");
  // The last argument chooses between copying the entries (0) and rebuilding the matrix (1). Both
  // must act alike here because stretch, turn and move contain no shear.
  const AcGeMatrix3d plain = CAcGeo3D::MatrixJ2AcGe(m, 0), rebuilt = CAcGeo3D::MatrixJ2AcGe(m, 1);
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 2)})
    ExpectNear(rebuilt * p, plain * p, "rebuilt");

  // A shear is dropped: the stretched axes stay at right angles.
  JMatrix sheared;
  sheared.m[1][0] = 0.5;
  const AcGeMatrix3d clean = CAcGeo3D::MatrixJ2AcGe(sheared, 1);
  // Rows are compared because the shear entry sits in one. Only the right angle is checked, not
  // the lengths the rebuilt axes get.
  const AcGeVector3d ex(clean.entry[0][0], clean.entry[0][1], clean.entry[0][2]);
  const AcGeVector3d ey(clean.entry[1][0], clean.entry[1][1], clean.entry[1][2]);
  EXPECT_NEAR(ex.dotProduct(ey), 0, 1e-9);
}

}  // namespace
