#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"
#include "QuorLocaleTest.h"
#include "TerrainFixtures.h"
#include "UiRecorder.h"

namespace {

CTriangle Square() {
  JPoint3dArray sq(JPoint3d(0, 0, 1), JPoint3d(10, 0, 2), JPoint3d(10, 10, 3), JPoint3d(0, 10, 4));
  CTriangle m(sq);
  m.Calculate();
  return m;
}

// The look-up as a scan of every face 1..m_nFaceLast in order, in plan.
int ScanZ(CTriangle& m, double& z, JPoint3d p) {
  p = p.get2d();
  for (int f = 1; f <= m.m_nFaceLast; ++f) {
    const TagTriangle& t = m.m_aFace[f];
    if (t.p1 < 1 || t.p2 < 1 || t.p3 < 1 || t.p1 > m.m_nPoint || t.p2 > m.m_nPoint ||
        t.p3 > m.m_nPoint)
      continue;
    JPoint3dArray c(m.m_aPoint[t.p1 - 1], m.m_aPoint[t.p2 - 1], m.m_aPoint[t.p3 - 1]);
    if (!c.GetRect().PtInRect(p)) continue;
    if (CGeometry3D::PtInRegion(c.get2d(), p, 0.1) <= 0) continue;
    if (CTriangle::PlaneZAt(z, c[0], c[1], c[2], p)) return 1;
  }
  return 0;
}

TEST(CTriangleLookup, AnswersWhatTheScanAnswersOnEveryProbe) {
  JPoint3dArray pts = terrainfix::ToArray(terrainfix::RandomPoints(3000, 21));
  CTriangle m(pts);
  ASSERT_GT(m.Calculate(), 0);
  std::mt19937 rng(4);
  int found = 0;
  for (int i = 0; i < 1500; ++i) {
    // Probes inside, on vertices, on edges and beyond the outline.
    JPoint3d p((rng() % 110000) / 100.0 - 50, (rng() % 110000) / 100.0 - 50, 0);
    if (i % 10 == 0) p = pts[static_cast<int>(rng() % 3000)];
    if (i % 10 == 1) {
      const TagTriangle& t = m.m_aFace[1 + static_cast<int>(rng() % m.m_nFaceLast)];
      p = (pts[t.p1 - 1] + pts[t.p2 - 1]) * 0.5;
    }
    double za = -123, zb = -123;
    const int ra = m.CalculateZ(za, p);
    const int rb = ScanZ(m, zb, p);
    ASSERT_EQ(ra, rb) << p.x << "," << p.y;
    EXPECT_EQ(za, zb);
    found += ra;
  }
  EXPECT_GT(found, 1000);
}

TEST(CTriangleLookup, PlaneElevationEdgesAndOutside) {
  CTriangle m = Square();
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
  CTriangle m = Square();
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

  CTriangle t = Square();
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
  CTriangle sq = Square();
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
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.diagnostics.empty());
}

TEST(CTriangleText, FlagOneIsTheElevationSetOnly) {
  CTriangle m = Square();
  const std::string faces = m.Save(0);
  EXPECT_EQ(m.Save(1), "0,0,1:10,0,2:10,10,3:0,10,4");
  m.Load("50,50,7:60,60,8", 1);
  EXPECT_EQ(m.m_elevPoint.GetCount(), 6);
  EXPECT_EQ(m.Save(0), faces);
}

class CTriangleTextLocale : public quortest::CommaLocaleTest {};

TEST_F(CTriangleTextLocale, NumbersUseThePointWhateverTheLocale) {
  CTriangle m = Square();
  m.m_aPoint[0].z = 1.25;
  const std::string text = m.Save(0);
  EXPECT_EQ(text.substr(0, 9), "0,0,1.25\n");
  JPoint3dArray none;
  CTriangle back(none);
  ASSERT_EQ(back.Load(text, 0), 1);
  EXPECT_DOUBLE_EQ(back.m_aPoint[0].z, 1.25);
}

}  // namespace
