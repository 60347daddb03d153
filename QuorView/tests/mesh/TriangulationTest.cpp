/*
 * Checks how CGeometry3D and JFace3dArray cut polygon outlines into triangles and turn those to a
 * wanted direction. Small outlines are compared with worked output; many generated ones go through
 * both TriangleProcessXY and ReferenceClip, a plain ear clipper kept here, and must agree point
 * for point. Other cases use areas: positive triangles whose sum equals the outline show that
 * nothing is missing or covered twice. SignedArea and TriArea look at x and y alone, so upright
 * outlines are measured with vectors instead. Random shapes use fixed seeds, which keeps the
 * inputs repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorView/JVertexArray.h"

namespace {

JPoint3dArray PolyPoints(std::initializer_list<JPoint3d> pts) {
  JPoint3dArray a;
  for (const JPoint3d& p : pts) a.Add(p);
  return a;
}

// Shoelace sum over each corner and its predecessor: positive for counter-clockwise outlines,
// negative for clockwise ones, zero for an empty list. The unit square listed counter-clockwise
// gives 1.
double SignedArea(const JPoint3dArray& pts) {
  double s = 0;
  const int n = pts.GetSize();
  for (int i = 0; i < n; ++i) {
    const JPoint3d& a = pts[(i + n - 1) % n];
    const JPoint3d& b = pts[i];
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

double TriArea(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

void ExpectSamePoints(const JPoint3dArray& got, std::initializer_list<JPoint3d> want) {
  ASSERT_EQ(got.GetSize(), static_cast<int>(want.size()));
  int i = 0;
  for (const JPoint3d& p : want) {
    EXPECT_DOUBLE_EQ(got[i].x, p.x) << i;
    EXPECT_DOUBLE_EQ(got[i].y, p.y) << i;
    EXPECT_DOUBLE_EQ(got[i].z, p.z) << i;
    ++i;
  }
}

// The clipper as first written: an index array shifted on every cut and a full scan
// per ear test. The fast clipper must give exactly its triangles.
int ReferenceClip(const JPoint3dArray& pts, JPoint3dArray& out) {
  const int n = pts.GetSize();
  if (n < 3) return 0;
  std::vector<int> V(static_cast<std::size_t>(n));
  // V lists the corners counter-clockwise whatever the input's winding, so the triangles come out
  // counter-clockwise: for a clockwise outline of four it holds 3, 2, 1, 0.
  for (int i = 0; i < n; ++i) V[i] = SignedArea(pts) > 0 ? i : n - 1 - i;
  int nv = n, count = 2 * nv;
  // Starting at the last index makes the first candidate ear (last, first, second). For a square
  // s0 to s3 that cuts s3, s0, s1 and leaves s1, s2, s3, the order the small tests expect.
  for (int v = nv - 1; nv > 2;) {
    // The guard allows two rounds over the remaining corners without a cut. A crossed outline can
    // run into it and return 0, with the triangles already cut left in out.
    if (count-- <= 0) return 0;
    int u = v;
    if (nv <= u) u = 0;
    v = u + 1;
    if (nv <= v) v = 0;
    int w = v + 1;
    if (nv <= w) w = 0;
    // This ear test belongs to CGeometry3D, so the reference is independent in its scan order and
    // list handling, not in that predicate.
    if (CGeometry3D::TriangleSnip(pts, u, v, w, nv, V.data())) {
      out.Add(pts[V[u]]);
      out.Add(pts[V[v]]);
      out.Add(pts[V[w]]);
      // Closing the gap drops corner v, and the former w becomes the next u, whether it moved into
      // slot v or the scan wraps to slot 0. After a rejected ear the scan moves on by one corner.
      for (int s = v, t = v + 1; t < nv; ++s, ++t) V[s] = V[t];
      --nv;
      count = 2 * nv;
    }
  }
  return 1;
}

// The angle grows steadily round the origin while the radius stays positive, so the outline never
// crosses itself, whatever the jitter. Outer and inner radii alternate, which gives many reflex
// corners with the radii used here.
JPoint3dArray Star(int spikes, double outer, double inner, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(0.7, 1.0);
  JPoint3dArray pts;
  for (int i = 0; i < 2 * spikes; ++i) {
    const double a = M_PI * i / spikes;
    const double r = (i % 2 ? inner : outer) * jitter(rng);
    // Each corner gets its own height, so comparing z shows which corner a triangle took, not just
    // where it lies.
    pts.Add(JPoint3d(r * std::cos(a), r * std::sin(a), i * 0.5));
  }
  return pts;
}

// Teeth of height 5 on a base strip, listed clockwise.
JPoint3dArray Comb(int teeth) {
  JPoint3dArray pts;
  pts.Add(JPoint3d(0, 0, 0));
  // Teeth are one wide with gaps of one between them, and each adds four corners, so the outline
  // has 4 * teeth + 2: 162 for Comb(40), 4802 for Comb(1200).
  for (int t = 0; t < teeth; ++t) {
    pts.Add(JPoint3d(2 * t, 1, 0));
    pts.Add(JPoint3d(2 * t, 6, 0));
    pts.Add(JPoint3d(2 * t + 1, 6, 0));
    pts.Add(JPoint3d(2 * t + 1, 1, 0));
  }
  pts.Add(JPoint3d(2 * teeth, 0, 0));
  JPoint3dArray cw;
  for (int i = pts.GetSize() - 1; i >= 0; --i) cw.Add(pts[i]);
  return cw;
}

TEST(Triangulation, InsideCountsTheBorder) {
  const JPoint3d a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
  struct Case {
    JPoint3d p;
    int inside;
  } cases[] = {{JPoint3d(1, 1, 9), 1}, {JPoint3d(2, 0, 0), 1}, {JPoint3d(2, 2, 0), 1},
               {JPoint3d(0, 4, 0), 1}, {JPoint3d(3, 3, 0), 0}, {JPoint3d(-1e-9, 1, 0), 0}};
  // Height is ignored, as z = 9 shows. Edges and corners count as inside, with no tolerance
  // outwards: x = -1e-9 is already out.
  for (const Case& k : cases)
    EXPECT_EQ(CGeometry3D::TriangleInside(a, b, c, k.p), k.inside) << k.p.x << "," << k.p.y;
}

TEST(Triangulation, TrianglesAndSquareComeOutInTheClassicOrder) {
  const JPoint3d p0(0, 0, 1), p1(2, 0, 2), p2(0, 2, 3);
  JPoint3dArray out;
  ASSERT_EQ(CGeometry3D::TriangleProcessXY(PolyPoints({p0, p1, p2}), out), 1);
  ExpectSamePoints(out, {p2, p0, p1});

  out.RemoveAll();
  // The same triangle listed clockwise: its corners are taken from the far end, which is why the
  // output now begins at p0 instead of p2.
  ASSERT_EQ(CGeometry3D::TriangleProcessXY(PolyPoints({p0, p2, p1}), out), 1);
  ExpectSamePoints(out, {p0, p1, p2});

  const JPoint3d s0(0, 0, 0), s1(1, 0, 0), s2(1, 1, 0), s3(0, 1, 0);
  out.RemoveAll();
  ASSERT_EQ(CGeometry3D::TriangleProcessXY(PolyPoints({s0, s1, s2, s3}), out), 1);
  ExpectSamePoints(out, {s3, s0, s1, s1, s2, s3});

  // Clockwise input gives counter-clockwise triangles; output is appended to.
  JPoint3dArray appended = PolyPoints({JPoint3d(9, 9, 9)});
  ASSERT_EQ(CGeometry3D::TriangleProcessXY(PolyPoints({s3, s2, s1, s0}), appended), 1);
  ASSERT_EQ(appended.GetSize(), 7);
  for (int k = 1; k < 7; k += 3)
    EXPECT_GT(TriArea(appended[k], appended[k + 1], appended[k + 2]), 0);

  // A repeated closing point is dropped before cutting.
  out.RemoveAll();
  ASSERT_EQ(CGeometry3D::TriangleProcessXY(PolyPoints({s0, s1, s2, s3, JPoint3d(0, 0, 0)}), out), 1);
  ExpectSamePoints(out, {s3, s0, s1, s1, s2, s3});
}

TEST(Triangulation, ConcaveOutlineIsNeverCutAcrossItsInnerCorner) {
  // An L: the inner corner (1,1) is reflex.
  const JPoint3dArray l = PolyPoints({JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(2, 1, 0),
                                JPoint3d(1, 1, 0), JPoint3d(1, 2, 0), JPoint3d(0, 2, 0)});
  JPoint3dArray out;
  ASSERT_EQ(CGeometry3D::TriangleProcess(l, out), 1);
  ASSERT_EQ(out.GetSize(), 12);
  double sum = 0;
  for (int k = 0; k < 12; k += 3) {
    const double a = TriArea(out[k], out[k + 1], out[k + 2]);
    EXPECT_GT(a, 0);
    sum += a;
    // No triangle reaches into the missing square (1..2, 1..2).
    const double cx = (out[k].x + out[k + 1].x + out[k + 2].x) / 3;
    const double cy = (out[k].y + out[k + 1].y + out[k + 2].y) / 3;
    // Cutting straight across from (2,1) to (1,2) would give a triangle with (1,1) whose centroid
    // is (4/3,4/3), and this catches it.
    EXPECT_FALSE(cx > 1 && cy > 1) << k;
  }
  EXPECT_NEAR(sum, 3, 1e-12);
}

TEST(Triangulation, DegenerateOutlinesFailAndLeaveTheResult) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    JPoint3dArray pts;
  } cases[] = {
      {"two points", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)})},
      {"collinear", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), JPoint3d(2, 2, 2)})},
      {"one point thrice", PolyPoints({JPoint3d(1, 1, 1), JPoint3d(1, 1, 1), JPoint3d(1, 1, 1)})},
      {"near repeats", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 1e-6, 0)})},
      {"NaN", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(nan, 1, 0)})},
      {"NaN height", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(1, 0, nan), JPoint3d(0, 1, 0)})},
      {"infinite", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(inf, 0, 0), JPoint3d(0, 1, 0)})},
      {"folded back", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(1, 0, 0),
                            JPoint3d(3, 0, 0)})},
  };
  // The near repeats lie within 1e-5 and leave two corners; NaN in z alone is enough to fail, also
  // for the XY variant.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JPoint3dArray result = PolyPoints({JPoint3d(7, 7, 7)});
    EXPECT_EQ(CGeometry3D::TriangleProcess(c.pts, result), 0);
    ASSERT_EQ(result.GetSize(), 1);
    EXPECT_EQ(result[0].x, 7);
    EXPECT_EQ(CGeometry3D::TriangleProcess(c.pts).GetSize(), 0);
    JPoint3dArray xy;
    EXPECT_EQ(CGeometry3D::TriangleProcessXY(c.pts, xy), 0);
  }
}

TEST(Triangulation, StandingOutlinesAreCutInTheirOwnPlane) {
  struct Case {
    const char* name;
    JPoint3dArray pts;
    JVector facing;
  } cases[] = {
      {"x = 0", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(0, 3, 0), JPoint3d(0, 3, 2), JPoint3d(0, 0, 2)}),
       JVector(1, 0, 0, 0)},
      {"y = 0", PolyPoints({JPoint3d(0, 0, 0), JPoint3d(3, 0, 0), JPoint3d(3, 0, 2), JPoint3d(0, 0, 2)}),
       JVector(0, 1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Facing does not depend on the listing order. The y = 0 outline runs towards -y as listed,
    // since (3,0,0) x (3,0,2) = (0,-6,0), and still has to come out facing +y.
    for (int reversed = 0; reversed < 2; ++reversed) {
      JPoint3dArray pts = c.pts;
      if (reversed) pts.reverse();
      JPoint3dArray tri;
      ASSERT_EQ(CGeometry3D::TriangleProcess(pts, tri), 1);
      ASSERT_EQ(tri.GetSize(), 6);
      for (int k = 0; k < 6; k += 3) {
        JVector n(tri[k], tri[k + 1], tri[k + 2]);
        EXPECT_NEAR(n.Dot(c.facing), 1, 1e-12);
        for (int i = k; i < k + 3; ++i) {
          bool listed = false;
          for (const JPoint3d& p : c.pts) listed = listed || p == tri[i];
          EXPECT_TRUE(listed) << i;
        }
      }
    }
  }
}

TEST(Triangulation, FastClipperGivesTheReferenceTriangles) {
  std::vector<JPoint3dArray> shapes;
  for (unsigned seed = 1; seed <= 6; ++seed) shapes.push_back(Star(20 + 15 * seed, 10, 4, seed));
  shapes.push_back(Comb(40));
  // A spiral-like outline with many reflex corners and long ears.
  JPoint3dArray zig;
  for (int i = 0; i <= 60; ++i) zig.Add(JPoint3d(i, i % 2 ? 1 : 0, 0));
  for (int i = 60; i >= 0; --i) zig.Add(JPoint3d(i, 5 + (i % 3), 0));
  shapes.push_back(zig);
  // Shapes below this index are simple and must succeed; those added later may fail, but then both
  // clippers have to fail alike.
  const std::size_t simple = shapes.size();
  // Crossed outlines: the clipper gives up after the same tries, with the same
  // triangles cut before it did.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> coord(0, 10);
  for (int k = 0; k < 20; ++k) {
    JPoint3dArray crossed;
    for (int i = 0; i < 12 + k; ++i) crossed.Add(JPoint3d(coord(rng), coord(rng), 0));
    shapes.push_back(crossed);
  }
  int failures = 0;
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    SCOPED_TRACE(s);
    JPoint3dArray fast, slow;
    const int rcFast = CGeometry3D::TriangleProcessXY(shapes[s], fast);
    const int rcSlow = ReferenceClip(shapes[s], slow);
    if (s < simple) {
      EXPECT_EQ(rcFast, 1);
    }
    failures += rcFast == 0;
    ASSERT_EQ(rcFast, rcSlow);
    // Sizes are compared after failures as well, since both clippers leave the triangles cut up to
    // that point.
    ASSERT_EQ(fast.GetSize(), slow.GetSize());
    for (int i = 0; i < fast.GetSize(); ++i) {
      ASSERT_EQ(fast[i].x, slow[i].x) << i;
      ASSERT_EQ(fast[i].y, slow[i].y) << i;
      ASSERT_EQ(fast[i].z, slow[i].z) << i;
    }
  }
  EXPECT_GT(failures, 5);  // the crossed outlines did reach the guard
}

// Outlines of a few thousand corners, some with repeated corners (equal, or within or
// just beyond the 1e-5 of a repeat, anywhere along the outline) and corners on round
// coordinates: the whole cut gives the reference's triangles, in order, bit for bit.
TEST(Triangulation, LargeOutlinesGiveTheReferenceTriangles) {
  // After roughly a third of the corners, inserts a shifted copy of a corner picked at random from
  // 0 to i. About half of the copies use a listed shift, two of the five being beyond 1e-5; the
  // rest drift by up to 1.2e-5 on each axis.
  auto withRepeats = [](JPoint3dArray pts, unsigned seed) {
    std::mt19937 rng(seed);
    const double moves[] = {0, 4e-6, -7e-6, 1.1e-5, 2e-5};
    std::uniform_real_distribution<double> drift(-1.2e-5, 1.2e-5);
    JPoint3dArray out;
    for (int i = 0; i < pts.GetSize(); ++i) {
      out.Add(pts[i]);
      if (rng() % 3 == 0) {
        JPoint3d again = pts[static_cast<int>(rng() % static_cast<unsigned>(i + 1))];
        const bool fixed = rng() % 2 == 0;
        again.x += fixed ? moves[rng() % 5] : drift(rng);
        again.y += fixed ? moves[rng() % 5] : drift(rng);
        again.z += fixed ? 0 : drift(rng);
        out.Add(again);
      }
    }
    return out;
  };
  JPoint3dArray grid;  // a staircase on whole numbers, listed counter-clockwise
  // The corners run (0,1), (1,1), (2,3), (3,3), so they fall on two parallel diagonals and many
  // lie exactly in line, where an ear test meets zero cross products.
  for (int i = 0; i < 700; ++i) grid.Add(JPoint3d(i, i % 2 ? i : i + 1, 0));
  grid.Add(JPoint3d(0, 700, 0));
  const JPoint3dArray shapes[] = {Star(1500, 100, 40, 5), Comb(700), withRepeats(Star(900, 50, 30, 6), 7),
                                  withRepeats(Comb(400), 8), grid, withRepeats(grid, 9)};
  for (std::size_t s = 0; s < std::size(shapes); ++s) {
    SCOPED_TRACE(s);
    JPoint3dArray distinct = shapes[s];
    // TriangleProcessXY drops repeats itself and ReferenceClip does not, so they are removed here
    // first.
    distinct.RemoveSamePoint();
    JPoint3dArray want, got;
    const int rcWant = ReferenceClip(distinct, want);
    // The return code is compared, not required to be 1, because shifted copies that survive can
    // make the outline cross itself.
    ASSERT_EQ(CGeometry3D::TriangleProcessXY(shapes[s], got), rcWant);
    ASSERT_EQ(got.GetSize(), want.GetSize());
    for (int i = 0; i < got.GetSize(); ++i) {
      ASSERT_EQ(got[i].x, want[i].x) << i;
      ASSERT_EQ(got[i].y, want[i].y) << i;
      ASSERT_EQ(got[i].z, want[i].z) << i;
    }
  }
}

TEST(Triangulation, LargeOutlinesAreCoveredExactly) {
  const JPoint3dArray shapes[] = {Star(2500, 100, 40, 42), Comb(1200)};
  for (const JPoint3dArray& pts : shapes) {
    JPoint3dArray tri;
    ASSERT_EQ(CGeometry3D::TriangleProcess(pts, tri), 1);
    // An outline of n corners cuts into n - 2 triangles: 4998 for this star and 4800 for the comb.
    ASSERT_EQ(tri.GetSize(), 3 * (pts.GetSize() - 2));
    double sum = 0;
    for (int k = 0; k < tri.GetSize(); k += 3) {
      const double a = TriArea(tri[k], tri[k + 1], tri[k + 2]);
      ASSERT_GT(a, 0) << k;
      sum += a;
    }
    EXPECT_NEAR(sum, std::fabs(SignedArea(pts)), 1e-9 * std::fabs(SignedArea(pts)));
  }
}

TEST(Triangulation, OrientingTriangles) {
  JPoint3dArray tri = PolyPoints({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0),
                            JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), JPoint3d(1, 0, 0)});
  JPoint3dArray odd = PolyPoints({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)});
  EXPECT_EQ(CGeometry3D::TriangleVector(odd, JVector(0, 0, 1, 0)), 0);
  EXPECT_EQ(odd.GetSize(), 2);
  // Only the direction of the vector matters, not its length of 5. The first triple faces up and
  // is reversed; the second already faces down and stays.
  ASSERT_EQ(CGeometry3D::TriangleVector(tri, JVector(0, 0, -5, 0)), 1);
  for (int k = 0; k < 6; k += 3) EXPECT_LT(TriArea(tri[k], tri[k + 1], tri[k + 2]), 0);
  EXPECT_EQ(tri[0].x, 0);  // the reversed first triple starts at its old third point
  EXPECT_EQ(tri[0].y, 1);

  JVertexArray verts;
  for (int k = 0; k < 6; ++k) verts.Add(JVertex(tri[k], JPoint3d(0, 0, 1)));
  // This normal tags the first vertex of the second triple; the other two still point up, so the
  // triple is turned, and the tag ends at index 5.
  verts[3].m_ptNormal = JPoint3d(1, 0, 0);
  ASSERT_EQ(CGeometry3D::TriangleSortByVector(verts), 1);
  for (int k = 0; k < 6; k += 3)
    EXPECT_GT(TriArea(verts[k].m_ptPos, verts[k + 1].m_ptPos, verts[k + 2].m_ptPos), 0);
  EXPECT_EQ(verts[5].m_ptNormal.x, 1);  // vertices move with their normals
  JVertexArray empty;
  EXPECT_EQ(CGeometry3D::TriangleSortByVector(empty), 0);
}

TEST(Triangulation, VertexPolygonsBecomeTriangleLists) {
  JVertexArray three(JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), JPoint3d(1, 0, 0));
  const JVertexArray before = three;
  EXPECT_EQ(CGeometry3D::TriangleProcess(three), 1);
  EXPECT_TRUE(three == before);

  JVertexArray five;
  const JPoint3d down(0, 0, -1), tex(0.5, 0.5, 0);
  for (const JPoint3d& p : {JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(2, 2, 0),
                            JPoint3d(1, 3, 0), JPoint3d(0, 2, 0)})
    five.Add(JVertex(p, five.GetSize() == 0 ? down : JPoint3d(0, 0, 1),
                     five.GetSize() == 0 ? tex : JPoint3d(0, 0, 0)));
  // Five corners give three triangles that replace the list. The new vertices take normal and
  // texture from the first one, so the values of the other four are lost.
  ASSERT_EQ(CGeometry3D::TriangleProcess(five), 1);
  ASSERT_EQ(five.GetSize(), 9);
  for (int k = 0; k < 9; ++k) {
    EXPECT_TRUE(five[k].m_ptNormal == down);
    EXPECT_TRUE(five[k].m_ptTexture == tex);
  }
  for (int k = 0; k < 9; k += 3)  // turned to the first vertex's normal
    EXPECT_LT(TriArea(five[k].m_ptPos, five[k + 1].m_ptPos, five[k + 2].m_ptPos), 0);

  JVertexArray line;
  for (int i = 0; i < 4; ++i) line.Add(JVertex(i, 0, 0));
  EXPECT_EQ(CGeometry3D::TriangleProcess(line), 0);
  EXPECT_EQ(line.GetSize(), 4);
  JVertexArray none;
  EXPECT_EQ(CGeometry3D::TriangleProcess(none), 0);
}

TEST(Triangulation, FacesFromOutlines) {
  const JPoint3dArray square = PolyPoints({JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), JPoint3d(1, 1, 0),
                                     JPoint3d(1, 0, 0)});
  const JFace3dArray own = CGeometry3D::TriangleProcess(square);
  ASSERT_EQ(own.GetSize(), 2);
  for (const JFace3d& f : own) {
    EXPECT_EQ(f.m_nAttr, -1);
    for (const JVertex& v : f.m_aVertex) EXPECT_TRUE(v.m_ptNormal == JPoint3d(0, 0, 1));
  }

  const JFace3dArray down = CGeometry3D::TriangleProcess(square, JVector(0, 0, -2, 0));
  ASSERT_EQ(down.GetSize(), 2);
  for (const JFace3d& f : down) {
    const JVertexArray& v = f.m_aVertex;
    EXPECT_LT(TriArea(v[0].m_ptPos, v[1].m_ptPos, v[2].m_ptPos), 0);
    // The vector is copied unscaled, so a caller who wants unit normals has to pass a unit vector.
    for (const JVertex& vertex : v) EXPECT_EQ(vertex.m_ptNormal.z, -2);  // as passed
  }
}

// Area of a simple outline in its own plane (the length of its area vector).
double PlaneArea(const std::vector<JPoint3d>& pts) {
  // The cross products of consecutive corner vectors add up to twice the area, along the plane's
  // normal, wherever the origin lies. The 4 by 3 rectangle below gives 0 + 12 + 12 + 0, halved to
  // 12.
  JVector sum(0, 0, 0, 0);
  for (std::size_t i = 0; i < pts.size(); ++i)
    sum += JVector(pts[i]).Cross(JVector(pts[(i + 1) % pts.size()]));
  return sum.length() / 2;
}

double FaceArea(const JFace3d& f) {
  const JVertexArray& v = f.m_aVertex;
  return std::fabs(TriArea(v[0].m_ptPos, v[1].m_ptPos, v[2].m_ptPos));
}

TEST(Triangulation, QuadsAreSplitAlongAnInsideDiagonal) {
  struct Case {
    const char* name;
    std::vector<JPoint3d> quad;
  } cases[] = {
      {"convex", {JPoint3d(0, 0, 0), JPoint3d(4, 0, 0), JPoint3d(4, 3, 0), JPoint3d(0, 3, 0)}},
      {"reflex at 1", {JPoint3d(0, 0, 0), JPoint3d(2, 1, 0), JPoint3d(4, 0, 0), JPoint3d(2, 4, 0)}},
      {"reflex at 3", {JPoint3d(0, 0, 0), JPoint3d(2, -4, 0), JPoint3d(4, 0, 0), JPoint3d(2, -1, 0)}},
      {"reflex at 0", {JPoint3d(2, 1, 0), JPoint3d(4, 0, 0), JPoint3d(2, 4, 0), JPoint3d(0, 0, 0)}},
      {"reflex at 1, standing",
       {JPoint3d(0, 0, 0), JPoint3d(0, 2, 1), JPoint3d(0, 4, 0), JPoint3d(0, 2, 4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JVertexArray poly;
    for (const JPoint3d& p : c.quad) poly.Add(JVertex(p, JPoint3d(0, 0, 1)));
    poly[2].m_ptTexture = JPoint3d(0.5, 0.5, 0);
    JFace3dArray faces;
    ASSERT_EQ(faces.TriangleProcess(poly, 1), 2);
    ASSERT_EQ(faces.GetSize(), 2);
    // Areas are measured in the quad's own plane.
    double sum = 0;
    for (const JFace3d& f : faces) {
      const JVertexArray& v = f.m_aVertex;
      const JVector cross = JVector(v[0].m_ptPos, v[1].m_ptPos)
                                .Cross(JVector(v[0].m_ptPos, v[2].m_ptPos));
      // Lengths carry no sign, so a diagonal outside the quad counts too much. For "reflex at 1"
      // the true area is 6; splitting 0-2 would give 2 + 8 = 10, while 1-3 gives 3 + 3.
      sum += cross.length() / 2;
      bool kept = false;  // vertices keep their own texture coordinates
      for (const JVertex& vertex : v)
        kept = kept || (vertex.m_ptPos == c.quad[2] && vertex.m_ptTexture.x == 0.5);
      bool hasThird = false;
      for (const JVertex& vertex : v) hasThird = hasThird || vertex.m_ptPos == c.quad[2];
      // Whichever faces hold corner 2 must carry its texture x of 0.5. A four-corner polygon keeps
      // its data per vertex, unlike the five-vertex CGeometry3D case above, which spreads the
      // first vertex's.
      EXPECT_EQ(kept, hasThird);
    }
    EXPECT_NEAR(sum, PlaneArea(c.quad), 1e-12);
  }
  // The convex quad keeps the 0-2 split.
  JVertexArray convex;
  for (const JPoint3d& p : cases[0].quad) convex.Add(JVertex(p));
  JFace3dArray faces;
  faces.TriangleProcess(convex, 1);
  EXPECT_TRUE(faces[0].m_aVertex[0].m_ptPos == cases[0].quad[0]);
  EXPECT_TRUE(faces[0].m_aVertex[2].m_ptPos == cases[0].quad[2]);
  EXPECT_TRUE(faces[1].m_aVertex[0].m_ptPos == cases[0].quad[2]);
}

TEST(Triangulation, FaceListTriangleProcessCases) {
  JFace3dArray faces;
  JVertexArray one;
  one.Add(JVertex(0, 0, 0));
  EXPECT_EQ(faces.TriangleProcess(one, 1), 0);
  JVertexArray two;
  two.Add(JVertex(0, 0, 0));
  two.Add(JVertex(1, 0, 0));
  // With flag 0 the polygon is stored as one face without cutting, even with two corners; the
  // return value is the number of faces added.
  EXPECT_EQ(faces.TriangleProcess(two, 0), 1);
  EXPECT_EQ(faces[0].m_aVertex.GetSize(), 2);

  JVertexArray pent;
  for (const JPoint3d& p : {JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(2, 2, 0),
                            JPoint3d(1, 3, 0), JPoint3d(0, 2, 0)})
    pent.Add(JVertex(p));
  JVertexArray keep = pent;
  EXPECT_EQ(faces.TriangleProcess(keep, 0), 1);
  EXPECT_EQ(keep.GetSize(), 5);
  EXPECT_EQ(faces.TriangleProcess(pent, 1), 3);
  EXPECT_EQ(pent.GetSize(), 9);  // the caller's polygon became the triangle list
  // One two-corner face, one uncut pentagon and three triangles make five. The triangles sit at 2
  // to 4, and their areas sum to 4 for the square part plus 1 for the gable.
  EXPECT_EQ(faces.GetSize(), 5);
  double sum = 0;
  for (int i = 2; i < 5; ++i) sum += FaceArea(faces[i]);
  EXPECT_NEAR(sum, 5, 1e-12);

  JVertexArray flat;
  for (int i = 0; i < 5; ++i) flat.Add(JVertex(i, i, i));
  EXPECT_EQ(faces.TriangleProcess(flat, 1), 0);
  EXPECT_EQ(faces.GetSize(), 5);
}

TEST(Triangulation, TriangleListsWithShortNormalAndTextureLists) {
  JPoint3dArray pts, normals, textures;
  for (int i = 0; i < 7; ++i) pts.Add(JPoint3d(i, i * i, 0));
  for (int i = 0; i < 4; ++i) normals.Add(JPoint3d(1, 0, 0));
  textures.Add(JPoint3d(0.5, 0, 0));
  JFace3dArray faces;
  // Seven points give two whole triangles and the seventh is ignored. The four normals reach point
  // 3, the first corner of the second face; points 4 and 5 get (0,0,1).
  EXPECT_EQ(faces.Triangle(pts, normals, textures), 2);
  ASSERT_EQ(faces.GetSize(), 2);
  const JVertexArray& second = faces[1].m_aVertex;
  ASSERT_EQ(second.GetSize(), 3);
  EXPECT_TRUE(second[0].m_ptPos == JPoint3d(3, 9, 0));
  EXPECT_TRUE(second[0].m_ptNormal == JPoint3d(1, 0, 0));
  EXPECT_TRUE(second[1].m_ptNormal == JPoint3d(0, 0, 1));
  EXPECT_TRUE(second[2].m_ptNormal == JPoint3d(0, 0, 1));
  EXPECT_TRUE(faces[0].m_aVertex[0].m_ptTexture == JPoint3d(0.5, 0, 0));
  EXPECT_TRUE(faces[0].m_aVertex[1].m_ptTexture == JPoint3d(0, 0, 0));
}

TEST(Triangulation, RectangleCorners) {
  // The corners run clockwise from the one with low x and high y: 10 - 4/2 = 8 and 10 + 2/2 = 11
  // for the first, with z taken from the centre.
  const JPoint3dArray r = CGeometry3D::rectpt(JPoint3d(10, 10, 5), 4, 2, 0);
  ASSERT_EQ(r.GetSize(), 4);
  const JPoint3d want[] = {JPoint3d(8, 11, 5), JPoint3d(12, 11, 5), JPoint3d(12, 9, 5),
                           JPoint3d(8, 9, 5)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(r[i].x, want[i].x, 1e-12) << i;
    EXPECT_NEAR(r[i].y, want[i].y, 1e-12) << i;
    EXPECT_EQ(r[i].z, 5);
  }
  // Turned a quarter: the w side runs along +y.
  const JPoint3dArray t = CGeometry3D::rectpt(JPoint3d(0, 0, 0), 4, 2, M_PI / 2);
  EXPECT_NEAR(t[0].x, -1, 1e-12);
  EXPECT_NEAR(t[0].y, -2, 1e-12);
  EXPECT_NEAR(t[2].x, 1, 1e-12);
  EXPECT_NEAR(t[2].y, 2, 1e-12);
}

}  // namespace
