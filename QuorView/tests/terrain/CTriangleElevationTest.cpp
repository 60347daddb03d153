#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"
#include "platform/NumText.h"
#include "QuorLocaleTest.h"
#include "TerrainFixtures.h"
#include "UiRecorder.h"

namespace {

using terrainfix::SquareModel;

// The three survey origins every look-up case runs at, with the same expected answers.
const JPoint3d kElevationOrigins[] = {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0),
                             JPoint3d(39000000, 4000000, 0)};

// Barycentric weights of p in the plan triangle a, b, c, in long double from offsets.
bool Weights(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, const JPoint3d& p,
             long double w[3]) {
  const long double bx = (long double)b.x - a.x, by = (long double)b.y - a.y;
  const long double cx = (long double)c.x - a.x, cy = (long double)c.y - a.y;
  const long double px = (long double)p.x - a.x, py = (long double)p.y - a.y;
  const long double det = bx * cy - by * cx;
  if (det == 0) return false;
  w[1] = (px * cy - py * cx) / det;
  w[2] = (bx * py - by * px) / det;
  w[0] = 1 - w[1] - w[2];
  return true;
}

// The surface height at p by brute force: the face whose barycentric weights are all
// clearly positive (probes near an edge are left out by returning 0).
int ContainingZ(CTriangle& m, double& z, const JPoint3d& p) {
  for (int f = 1; f <= m.m_nFaceLast; ++f) {
    const TagTriangle& t = m.m_aFace[f];
    if (t.p1 < 1 || t.p2 < 1 || t.p3 < 1 || t.p1 > m.m_nPoint || t.p2 > m.m_nPoint ||
        t.p3 > m.m_nPoint)
      continue;
    const JPoint3d &a = m.m_aPoint[t.p1 - 1], &b = m.m_aPoint[t.p2 - 1], &c = m.m_aPoint[t.p3 - 1];
    long double w[3];
    if (!Weights(a, b, c, p, w)) continue;
    if (w[0] > 1e-6 && w[1] > 1e-6 && w[2] > 1e-6) {
      z = static_cast<double>(w[0] * a.z + w[1] * b.z + w[2] * c.z);
      return 1;
    }
  }
  return 0;
}

// Distance in plan from p to the segment a-b, from offsets.
double SegmentDistance(const JPoint3d& a, const JPoint3d& b, const JPoint3d& p) {
  const double ex = b.x - a.x, ey = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
  const double t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0, 1.0);
  return std::hypot(px - ex * t, py - ey * t);
}

// True when p lies on a face or within d of one.
bool NearSurface(CTriangle& m, const JPoint3d& p, double d) {
  for (int f = 1; f <= m.m_nFaceLast; ++f) {
    const TagTriangle& t = m.m_aFace[f];
    const JPoint3d &a = m.m_aPoint[t.p1 - 1], &b = m.m_aPoint[t.p2 - 1], &c = m.m_aPoint[t.p3 - 1];
    if (p.x < std::min({a.x, b.x, c.x}) - d || p.x > std::max({a.x, b.x, c.x}) + d ||
        p.y < std::min({a.y, b.y, c.y}) - d || p.y > std::max({a.y, b.y, c.y}) + d)
      continue;
    long double w[3];
    if (Weights(a, b, c, p, w) && w[0] >= 0 && w[1] >= 0 && w[2] >= 0) return true;
    if (SegmentDistance(a, b, p) <= d || SegmentDistance(b, c, p) <= d ||
        SegmentDistance(c, a, p) <= d)
      return true;
  }
  return false;
}

// Random probes answer the plane of the face that holds them, at the origin and at
// survey coordinates alike; probes clearly beyond the outline find no surface.
TEST(CTriangleLookup, EveryProbeAnswersTheFaceThatHoldsIt) {
  const std::vector<JPoint3d> base = terrainfix::RandomPoints(1500, 21);
  for (const JPoint3d& o : kElevationOrigins) {
    SCOPED_TRACE(o.x);
    JPoint3dArray pts;
    for (const JPoint3d& p : base) pts.Add(p + o);
    CTriangle m(pts);
    ASSERT_GT(m.Calculate(), 0);
    std::mt19937 rng(4);
    int inside = 0, outside = 0;
    for (int i = 0; i < 2000; ++i) {
      JPoint3d p = JPoint3d((rng() % 110000) / 100.0 - 50, (rng() % 110000) / 100.0 - 50, 0) + o;
      double expect = 0, got = -123;
      const int r = m.CalculateZ(got, p);
      if (ContainingZ(m, expect, p)) {
        ASSERT_EQ(r, 1) << p.x - o.x << "," << p.y - o.y;
        EXPECT_NEAR(got, expect, 1e-6) << p.x - o.x << "," << p.y - o.y;
        ++inside;
        continue;
      }
      // Beyond the outline by more than a centimetre: no surface, z untouched.
      if (NearSurface(m, p, 0.01)) continue;
      EXPECT_EQ(r, 0) << p.x - o.x << "," << p.y - o.y;
      EXPECT_EQ(got, -123);
      ++outside;
    }
    EXPECT_GT(inside, 1400);
    EXPECT_GT(outside, 100);
  }
}

// Two faces over a 100 m square split along its long diagonal; the first face in order
// is the flat one, the probe lies 1.41 m inside the second. A tolerance that measured
// a detour around the diagonal took the first face and answered 0.
TEST(CTriangleLookup, TheFaceThatHoldsThePointAnswersNotAnEarlierNeighbour) {
  const double h = 250.0 / 3;  // plane z = h * (y - x) / 100 on the second face
  struct Probe {
    double x, y;
    int found;
    double z;
  };
  const Probe probes[] = {
      {49, 51, 1, h * 0.02},  // 1.667: 1.41 m inside the second face
      {51, 49, 1, 0},         // the first face
      {50, 50, 1, 0},         // on the diagonal, both planes agree
      {10, 90, 1, h * 0.8},   // well inside the second face
      {0, 100, 1, h},         // at a corner
      {-0.5, 50, 0, 0},       // half a metre beyond the outline: no surface
      {50, 100.3, 0, 0},
  };
  for (const JPoint3d& o : kElevationOrigins) {
    SCOPED_TRACE(o.x);
    JPoint3dArray none;
    CTriangle m(none);
    const std::string text = plat::CFormat(
        "%.3f,%.3f,0\n%.3f,%.3f,0\n%.3f,%.3f,0\n%.3f,%.3f,%.9f\nf\n0,0,0\n1,2,3\n1,4,2", o.x, o.y,
        o.x + 100, o.y + 100, o.x + 100, o.y, o.x, o.y + 100, h);
    ASSERT_EQ(m.Load(text, 0), 1);
    JFace3dArray faces = m.GetAllFace();
    for (const Probe& pr : probes) {
      SCOPED_TRACE(testing::Message() << pr.x << "," << pr.y);
      const JPoint3d p(o.x + pr.x, o.y + pr.y, 0);
      double z = -7, zl = -7;
      ASSERT_EQ(m.CalculateZ(z, p), pr.found);
      ASSERT_EQ(m.CalculateZ(faces, zl, p), pr.found);
      EXPECT_NEAR(z, pr.found ? pr.z : -7, 1e-6);
      EXPECT_NEAR(zl, pr.found ? pr.z : -7, 1e-6);
    }
  }
}

TEST(CTriangleLookup, PlaneElevationEdgesAndOutside) {
  CTriangle m = SquareModel();
  double z = 9;
  // No face past the surface invents a height: the point keeps its own.
  EXPECT_EQ(m.CalculateZ(z, JPoint3d(12, 5, 9)), 0);
  EXPECT_EQ(z, 9);
  EXPECT_EQ(m.CalculateZ(z, JPoint3d(-30, 5, 0)), 0);
  // Inside: the plane of the face.
  ASSERT_EQ(m.CalculateZ(z, JPoint3d(10, 0, 0)), 1);
  EXPECT_NEAR(z, 2, 1e-12);
  ASSERT_EQ(m.CalculateZ(z, JPoint3d(5, 5, 0)), 1);
  EXPECT_TRUE(std::fabs(z - 2.5) < 1e-9 || std::fabs(z - 2.0) < 1e-9 || std::fabs(z - 3.0) < 1e-9);
  // Within 0.1 of an edge but outside the rectangle of every face: not found.
  EXPECT_EQ(m.CalculateZ(z, JPoint3d(10.05, 5, 0)), 0);
  // A point that carries a height of its own (as scripts pass them) is looked up by its
  // plan position, in both forms.
  for (const JPoint3d& p : {JPoint3d(2, 7, 0), JPoint3d(7, 2, 0)}) {
    double flat = 0, high = 0, listed = 0;
    ASSERT_EQ(m.CalculateZ(flat, p), 1);
    ASSERT_EQ(m.CalculateZ(high, JPoint3d(p.x, p.y, 250)), 1);
    EXPECT_DOUBLE_EQ(high, flat);
    JFace3dArray all = m.GetAllFace();
    ASSERT_EQ(m.CalculateZ(all, listed, JPoint3d(p.x, p.y, -80)), 1);
    EXPECT_DOUBLE_EQ(listed, flat);
  }

  double a = 0;
  EXPECT_FALSE(CTriangle::PlaneZAt(a, JPoint3d(0, 0, 0), JPoint3d(1, 1, 5), JPoint3d(2, 2, 1),
                                   JPoint3d(1, 1, 0)));
  EXPECT_FALSE(CTriangle::PlaneZAt(a, JPoint3d(0, 0, NAN), JPoint3d(1, 0, 5), JPoint3d(0, 1, 1),
                                   JPoint3d(0.2, 0.2, 0)));
  ASSERT_TRUE(CTriangle::PlaneZAt(a, JPoint3d(0, 0, 0), JPoint3d(1, 0, 1), JPoint3d(0, 1, 2),
                                  JPoint3d(0.5, 0.5, 0)));
  EXPECT_DOUBLE_EQ(a, 1.5);
}

TEST(CTriangleLookup, FaceListFormUsesTheGivenFaces) {
  JFace3dArray faces;
  faces.Add(JFace3d(JPoint3d(0, 0, 0), JPoint3d(10, 0, 10), JPoint3d(0, 10, 0)));
  faces.Add(JFace3d(JPoint3d(10, 0, 10), JPoint3d(10, 10, 10), JPoint3d(0, 10, 0)));
  CTriangle m = SquareModel();
  double z = -1;
  ASSERT_EQ(m.CalculateZ(faces, z, JPoint3d(2, 2, 0)), 1);
  EXPECT_NEAR(z, 2, 1e-9);
  ASSERT_EQ(m.CalculateZ(faces, z, JPoint3d(9, 9, 0)), 1);
  EXPECT_NEAR(z, 9, 1e-9);
  z = -1;
  EXPECT_EQ(m.CalculateZ(faces, z, JPoint3d(20, 9, 0)), 0);
  EXPECT_EQ(z, -1);
}

TEST(CTriangleText, WorkedExampleAndRoundTrip) {
  JPoint3dArray pts(JPoint3d(0, 0, 1.5), JPoint3d(10, 0, 2), JPoint3d(0, 10, 2.25));
  CTriangle m(pts);
  m.m_aFace.Vector().assign({TagTriangle(0, 0, 0), TagTriangle(1, 2, 3)});
  m.m_nFaceLast = 1;
  EXPECT_EQ(m.Save(0), "0,0,1.5\n10,0,2\n0,10,2.25\nf\n0,0,0\n1,2,3");

  CTriangle t = SquareModel();
  const std::string text = t.Save(0);
  // Frame vertices and left-overs are not written.
  EXPECT_EQ(text.substr(0, text.find("\nf\n")), "0,0,1\n10,0,2\n10,10,3\n0,10,4");
  JPoint3dArray none;
  CTriangle fresh(none);
  EXPECT_EQ(fresh.Save(0), "\nf\n0,0,0");
  ASSERT_EQ(fresh.Load(text, 0), 1);
  // A fresh model that loads a text is whole: count, points and point-face lists.
  EXPECT_EQ(fresh.m_nFaceLast, 2);
  EXPECT_EQ(fresh.m_nPoint, 4);
  EXPECT_EQ(fresh.m_aTopology.size(), 4u);
  EXPECT_EQ(fresh.m_elevPoint.GetCount(), 4);
  EXPECT_EQ(fresh.Save(0), text);
  double z1 = 0, z2 = 0;
  ASSERT_EQ(t.CalculateZ(z1, JPoint3d(3, 7, 0)), 1);
  ASSERT_EQ(fresh.CalculateZ(z2, JPoint3d(3, 7, 0)), 1);
  EXPECT_DOUBLE_EQ(z1, z2);

  // Six decimals, trailing zeros cut.
  JPoint3dArray odd;
  odd.Add(JPoint3d(0.1234567, 12.5, 3.0));
  CTriangle o(odd);
  EXPECT_EQ(o.Save(0).substr(0, 16), "0.123457,12.5,3\n");
}

TEST(CTriangleText, LoadEdgeCasesAndDamage) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JPoint3dArray none;
  CTriangle m(none);
  ASSERT_EQ(m.Load("1,2,3\nf\n0,0,0\n1,1,1", 0), 1);
  ASSERT_EQ(m.m_aPoint.GetSize(), 1);
  EXPECT_EQ(m.m_aPoint[0], JPoint3d(1, 2, 3));
  ASSERT_EQ(m.m_aFace.GetSize(), 2);
  EXPECT_EQ(m.m_aFace[1], TagTriangle(1, 1, 1));

  ASSERT_EQ(m.Load("5,6", 0), 1);
  EXPECT_EQ(m.m_aPoint[0], JPoint3d(5, 6, 0));
  EXPECT_EQ(m.m_nFaceLast, 0);

  // CR-LF line ends read as LF.
  CTriangle sq = SquareModel();
  std::string crlf;
  for (char c : sq.Save(0)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ASSERT_EQ(m.Load(crlf, 0), 1);
  EXPECT_EQ(m.m_aPoint.GetSize(), 4);
  EXPECT_EQ(m.m_nFaceLast, 2);

  // Face numbers past the points, short lines and unreadable points: the valid part is
  // kept, the count follows it, and the failure is reported.
  const std::string damaged = "0,0,0\n10,0,0\nx,y\n0,10,0\nf\n0,0,0\n1,2,4\n1,2,9\n1,2\n2,3,4\n";
  EXPECT_EQ(m.Load(damaged, 0), 0);
  EXPECT_FALSE(m.m_sLastError.empty());
  EXPECT_EQ(m.m_aPoint.GetSize(), 4);
  EXPECT_EQ(m.m_nFaceLast, 1);
  EXPECT_EQ(m.m_aFace[1], TagTriangle(1, 2, 4));
  double z = 5;
  EXPECT_EQ(m.CalculateZ(z, JPoint3d(1, 1, 0)), 1);

  // A header line and a height that is no number: refused, named by line, and neither
  // becomes ground (read as 0 the header would put a point at the origin).
  const std::string survey =
      "Easting,Northing,Elevation\n500000,4000000,1\n500010,4000000,nan\n500000,4000010,3\n"
      "500010,4000010,4\nf\n0,0,0\n2,3,4\n2,5,4";
  EXPECT_EQ(m.Load(survey, 0), 0);
  EXPECT_NE(m.m_sLastError.find("第1行"), std::string::npos) << m.m_sLastError;
  EXPECT_EQ(m.m_nFaceLast, 1);
  EXPECT_EQ(m.m_elevPoint.GetCount(), 3);
  JPoint3dArray ground;
  m.m_elevPoint.GetElevation(ground);
  for (int i = 0; i < ground.GetSize(); ++i) EXPECT_GT(ground[i].x, 1000) << i;
  ASSERT_EQ(m.CalculateZ(z, JPoint3d(500002, 4000008, 0)), 1);
  EXPECT_NEAR(z, 1 + 0.2 * 8 + 0.1 * 2, 1e-9);  // plane 1 + 0.1 x + 0.2 y locally
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.diagnostics.empty());
}

TEST(CTriangleText, FlagOneIsTheElevationSetOnly) {
  CTriangle m = SquareModel();
  const std::string faces = m.Save(0);
  EXPECT_EQ(m.Save(1), "0,0,1:10,0,2:10,10,3:0,10,4");
  m.Load("50,50,7:60,60,8", 1);
  EXPECT_EQ(m.m_elevPoint.GetCount(), 6);
  EXPECT_EQ(m.Save(0), faces);
}

class CTriangleTextLocale : public quortest::CommaLocaleTest {};

TEST_F(CTriangleTextLocale, NumbersUseThePointWhateverTheLocale) {
  CTriangle m = SquareModel();
  m.m_aPoint[0].z = 1.25;
  const std::string text = m.Save(0);
  EXPECT_EQ(text.substr(0, 9), "0,0,1.25\n");
  JPoint3dArray none;
  CTriangle back(none);
  ASSERT_EQ(back.Load(text, 0), 1);
  EXPECT_DOUBLE_EQ(back.m_aPoint[0].z, 1.25);
}

}  // namespace
