// Building solids: faces and edges, the primitive surface, rings and bands, side
// faces, lofts, primitives, extrusion and revolution, and the descriptor lines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JVertex.h"
#include "QuorView/MeshTriangles.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

using quortest::viewgeom::P;

// Hands back a raw owning pointer, so callers wrap it in a unique_ptr. With the default closed = 1
// the points are given without repeating the first, and the closing side is implied.
JPolyLine* PolyOf(std::vector<JPoint3d> pts, int closed = 1) {
  auto* pl = new JPolyLine();
  for (const auto& p : pts) pl->m_Points.Add(p);
  pl->m_bClosed = closed;
  return pl;
}

// Square of side 2 about the origin, counter-clockwise seen from +Z.
std::unique_ptr<JPolyLine> SquarePoly(double z = 0) {
  return std::unique_ptr<JPolyLine>(PolyOf({P(-1, -1, z), P(1, -1, z), P(1, 1, z), P(-1, 1, z)}));
}

// Volume and closedness through the shared triangulation: a closed, outward mesh has
// a positive divergence volume and every directed edge matched by its reverse.
struct MeshCheck {
  // Sum of signed tetrahedra from the origin to each triangle. For a closed mesh the result does
  // not depend on where the mesh lies relative to the origin; for an open one it does, so read it
  // together with unmatched.
  double volume = 0;
  int triangles = 0;
  // Directed edges left without a reverse partner: 0 means that every edge is shared by two
  // triangles running along it in opposite directions.
  int unmatched = 0;
  bool finite = true;
};

// Triangulates each face with FaceTriangles, so quadrilaterals and larger faces count as well,
// then feeds every triangle to the volume sum and the edge matching. It tells whether a solid is
// watertight and which way its faces point, without relying on the stored normals.
MeshCheck CheckMesh(const JSolid& s) {
  MeshCheck c;
  std::map<std::tuple<long, long, long, long, long, long>, int> edges;
  auto key = [](const JPoint3d& p) {
    // Corners are matched on a grid of 1e-4 rather than by exact value, so that neighbouring faces
    // which computed the same corner with slightly different rounding still share an edge.
    return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
  };
  for (int f = 0; f < s.m_Faces.GetSize(); ++f) {
    const JVertexArray& v = s.m_Faces[f].m_aVertex;
    std::vector<quor::CornerTriangle> tris;
    quor::FaceTriangles(s.m_Faces[f], tris);
    for (const auto& t : tris) {
      const JPoint3d& a = v[t[0]].m_ptPos;
      const JPoint3d& b = v[t[1]].m_ptPos;
      const JPoint3d& d = v[t[2]].m_ptPos;
      for (const JPoint3d* p : {&a, &b, &d})
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) c.finite = false;
      // One sixth of the determinant a · (b × d). It is positive when the triangle, seen from the
      // origin's side, faces away, so a mesh wound inwards gives the same size with a minus sign.
      c.volume += (a.x * (b.y * d.z - b.z * d.y) - a.y * (b.x * d.z - b.z * d.x) +
                   a.z * (b.x * d.y - b.y * d.x)) / 6.0;
      ++c.triangles;
      const JPoint3d* corner[3] = {&a, &b, &d};
      for (int k = 0; k < 3; ++k) {
        auto p = key(*corner[k]), q = key(*corner[(k + 1) % 3]);
        // A triangle side that collapses to a point, as at a pole or an apex, has no reverse
        // partner and would otherwise be reported as a gap.
        if (p == q) continue;
        auto fwd = std::tuple_cat(p, q), back = std::tuple_cat(q, p);
        // An edge cancels one earlier edge in the opposite direction, or else waits for its
        // partner. For example p→q is stored as 1; when q→p arrives it finds that entry and takes
        // it back to 0. Two triangles running the same way along an edge do not cancel, so
        // inconsistent winding shows up too.
        if (edges[back] > 0)
          --edges[back];
        else
          ++edges[fwd];
      }
    }
  }
  // Cancelled entries stay in the map with the value 0, so the counts are summed instead of taking
  // the map's size.
  for (const auto& e : edges) c.unmatched += e.second;
  return c;
}

// Compares the name that GetPos returns for each face; the three null pointers mean that the other
// parts of the position are not wanted. Faces are counted, so a square cap made of two triangles
// gives 2.
int CountNamed(const JSolid& s, const std::string& first) {
  int n = 0;
  for (int f = 0; f < s.m_Faces.GetSize(); ++f)
    if (s.m_Faces[f].GetPos(nullptr, nullptr, nullptr) == first) ++n;
  return n;
}

// m_EdgePoints holds two points per edge, so every size below is twice the number of edges: 2 is
// one edge, and 4 after the reversed pair means that direction counts as a difference.
TEST(SolidFaces, EdgesSkipOnlyTheSameOrderedPair) {
  JSolid s;
  s.AddEdge(P(0, 0), P(1, 0));
  s.AddEdge(P(0, 0), P(1, 0));
  EXPECT_EQ(s.m_EdgePoints.GetSize(), 2);
  s.AddEdge(P(1, 0), P(0, 0));
  EXPECT_EQ(s.m_EdgePoints.GetSize(), 4);
  // Three vertices make two segments, or 4 points. Adding the chain twice therefore takes the size
  // from 4 to 12, although its first segment is already present.
  JVertexArray chain(P(0, 0), P(1, 0), P(1, 1));
  s.AddEdge(chain);
  s.AddEdge(chain);
  EXPECT_EQ(s.m_EdgePoints.GetSize(), 12);  // no duplicate test for vertex chains

  // Point chains: equal means within 1e-6 per axis, also across the index's grid
  // cells (1e-5), and a chain's own repeats count too.
  JSolid t;
  // Four points going A, B, A, B give the segments A→B, B→A and A→B. The third repeats the first,
  // which leaves two edges and 4 points.
  JPoint3dArray first;
  first.Add(P(1e-5 - 3e-7, 2, 0));
  first.Add(P(4, -1e-5 + 2e-7, 0));
  first.Add(P(1e-5 - 3e-7, 2, 0));
  first.Add(P(4, -1e-5 + 2e-7, 0));  // the first segment again
  t.AddEdge(first);
  EXPECT_EQ(t.m_EdgePoints.GetSize(), 4);
  // Measured against the first chain, near is off by 8e-7 in x and 7e-7 in y, both under 1e-6. In
  // apart the first point is off by 2.3e-6 in x, and that one axis is enough to make a new edge
  // although the second point still matches.
  JPoint3dArray near, apart;
  near.Add(P(1e-5 + 5e-7, 2, 0));  // other cell, within 1e-6
  near.Add(P(4, -1e-5 - 5e-7, 0));
  apart.Add(P(1e-5 + 2e-6, 2, 0));  // beyond 1e-6
  apart.Add(P(4, -1e-5, 0));
  t.AddEdge(near);
  EXPECT_EQ(t.m_EdgePoints.GetSize(), 4);
  t.AddEdge(apart);
  EXPECT_EQ(t.m_EdgePoints.GetSize(), 6);
  // Both calls add their edge, 6 + 2 + 2 = 10, because NaN compares unequal even to itself.
  JPoint3dArray withNan;
  withNan.Add(P(std::nan(""), 0, 0));
  withNan.Add(P(1, 1, 1));
  t.AddEdge(withNan);
  t.AddEdge(withNan);  // a NaN end never equals anything
  EXPECT_EQ(t.m_EdgePoints.GetSize(), 10);

  // The return value is the index of the new face, so 0 here means the first face and not a
  // failure. The box has to grow with each face: its top follows the second one to z = 7.
  EXPECT_EQ(s.AddFace(P(0, 0, 5), P(1, 0, 5), P(0, 1, 5)), 0);
  EXPECT_EQ(s.AddFace(P(0, 0, 7), P(1, 0, 7), P(0, 1, 7)), 1);
  EXPECT_NEAR(s.m_Box.ptMax.z, 7, 1e-9);
}

TEST(SolidFaces, CreatePlaneKeepsFacesAndAddsTheOutline) {
  JSolid s;
  s.AddFace(P(0, 0, 9), P(1, 0, 9), P(0, 1, 9));
  auto sq = SquarePoly(2);
  // One face was there before and the square adds two triangles, which makes 3. Its four sides are
  // stored as 8 edge points.
  ASSERT_EQ(s.CreatePlane(sq.get(), 24, 1), 1);
  EXPECT_EQ(s.GetFaceCount(), 3);
  EXPECT_EQ(s.m_nKind, 0);
  EXPECT_EQ(s.m_EdgePoints.GetSize(), 8);  // four sides, the closing one included
  // The refused outlines below (null, two points, a NaN coordinate) must leave the solid as it
  // was, so the face count is compared with this value at the end.
  const int before = s.GetFaceCount();
  EXPECT_EQ(s.CreatePlane(nullptr, 24, 1), 0);
  std::unique_ptr<JPolyLine> two(PolyOf({P(0, 0), P(1, 0)}));
  EXPECT_EQ(s.CreatePlane(two.get(), 24, 1), 0);
  std::unique_ptr<JPolyLine> bad(PolyOf({P(0, 0), P(NAN, 0), P(1, 1)}));
  EXPECT_EQ(s.CreatePlane(bad.get(), 24, 1), 0);
  EXPECT_EQ(s.GetFaceCount(), before);
}

TEST(SolidFaces, PlacementIsBakedIntoFacesAndEdges) {
  JSolid s(P(0, 0), P(1, 0), P(0, 1));
  s.AddEdge(P(0, 0), P(1, 0));
  s.m_ptPosition = P(1, 2, 3);
  // Moves the geometry by m_ptPosition and then zeroes the position; if it stayed, the offset
  // would be counted twice by whatever applies it later. Vertex 1 goes from (1, 0, 0) to (2, 2,
  // 3), as does the end of the edge.
  s.TransFace2Position();
  EXPECT_TRUE(s.m_Faces[0].m_aVertex[1].m_ptPos == P(2, 2, 3));
  EXPECT_TRUE(s.m_EdgePoints[1] == P(2, 2, 3));
  EXPECT_TRUE(s.m_ptPosition == P(0, 0, 0));
}

TEST(SolidFaces, RingsEndExactlyAtTheirBoundAndAlwaysTerminate) {
  JSolid disc;
  disc.m_nKind = 1;
  disc.m_Params = CDoubleArray{1};
  // n pieces need n + 1 vertices: 4 pieces over a full turn give 5, the last one landing on the
  // first so that the ring closes.
  JVertexArray ring = disc.AddVertex(0, 2 * kPi, 4);
  ASSERT_EQ(ring.GetSize(), 5);
  EXPECT_TRUE(ring[4].m_ptPos == ring[0].m_ptPos);
  // Steps of 1/3 are not exact in binary, so adding them up can miss the bound by a rounding
  // error. The last vertex must still be the one at angle 1, and no extra vertex may follow it.
  JVertexArray thirds = disc.AddVertex(0, 1, 3);
  ASSERT_EQ(thirds.GetSize(), 4);
  EXPECT_DOUBLE_EQ(thirds[3].m_ptPos.x, std::cos(1.0));
  // Bounds that never reach the end, or that are no numbers, give an empty or short ring.
  EXPECT_EQ(disc.AddVertex(0, NAN, 4).GetSize(), 0);
  EXPECT_EQ(disc.AddVertex(NAN, 1, 4).GetSize(), 0);
  EXPECT_EQ(disc.AddVertex(0, INFINITY, 4).GetSize(), 0);
  EXPECT_EQ(disc.AddVertex(0, 1, 0).GetSize(), 0);
  // The step here is 1e6 / 1e9 = 0.001, while doubles near 1e17 are 16 apart. Adding the step
  // changes nothing, so a loop that waits to reach the end would never finish; the ring length has
  // to be capped.
  EXPECT_LE(disc.AddVertex(1e17, 1e17 + 1e6, 1e9).GetSize(), 50000);
  // A start beyond the end gives an empty ring; the bounds are not swapped.
  EXPECT_EQ(disc.AddVertex(5, 1, 4).GetSize(), 0);
}

TEST(SolidFaces, SurfaceKindsEvaluateTheirPrimitive) {
  JSolid s;
  // The same (u, v) means different things by kind. For kind 4, v = π/2 is the pole at z = 2,
  // while for kind 6 v is the height itself. In the first row of kind 7 the radius goes from 2 to
  // 1 over a height of 10, so v = 5 gives 1.5. Kind 99 is unknown and must give the origin.
  struct Case {
    int kind;
    std::vector<double> params;
    double u, v;
    JPoint3d pos;
  } cases[] = {
      {1, {2}, kPi / 2, 0.5, P(0, 2, 0.5)},
      {2, {2, 3}, kPi / 2, 0, P(0, 3, 0)},
      {4, {2}, 0, kPi / 2, P(0, 0, 2)},
      {5, {1, 2, 3}, kPi / 2, 0, P(0, 2, 0)},
      {6, {2}, 0, 4, P(2, 0, 4)},
      {7, {10, 2, 2, 1, 1}, 0, 5, P(1.5, 0, 5)},
      {7, {0, 2, 2, 1, 1}, 0, 0, P(2, 0, 0)},  // no height: bottom radii, no NaN
      {99, {1}, 1, 1, P(0, 0, 0)},
  };
  for (const Case& c : cases) {
    s.m_nKind = c.kind;
    s.m_Params.assign(c.params.begin(), c.params.end());
    const JVertex v = s.PointAtPara(c.u, c.v);
    EXPECT_NEAR(v.m_ptPos.x, c.pos.x, 1e-9) << c.kind;
    EXPECT_NEAR(v.m_ptPos.y, c.pos.y, 1e-9) << c.kind;
    EXPECT_NEAR(v.m_ptPos.z, c.pos.z, 1e-9) << c.kind;
    // The normal must have unit length for every row, including the unknown kind and the cone of
    // no height, where dividing by a zero length or height would give NaN.
    const double len = std::hypot(v.m_ptNormal.x, v.m_ptNormal.y, v.m_ptNormal.z);
    EXPECT_NEAR(len, 1, 1e-9) << c.kind;
  }
}

TEST(SolidFaces, BandsCoverTheGridAndEndAtTheirBounds) {
  JSolid s;
  s.m_nKind = 6;
  s.m_Params = CDoubleArray{1};
  // 4 columns by 2 rows by 2 triangles make the 16 faces.
  JFace3dArray band = s.AddFace(0, 2 * kPi, 0, 2, 4, 2, "w");
  ASSERT_EQ(band.GetSize(), 16);
  std::string p1, p2, p3;
  EXPECT_EQ(band[0].GetPos(&p1, &p2, &p3), "w");
  EXPECT_EQ(p2, "0");
  EXPECT_EQ(p3, "0");
  EXPECT_EQ(band[1].GetPos(&p1, &p2, &p3), "w");
  EXPECT_EQ(p3, "1");
  EXPECT_EQ(s.GetFaceCount(), 0);  // returned, not appended
  // A v span that is not a whole number of steps gets a last, lower row.
  JFace3dArray rows = s.AddFace(0, kPi, 0, 2.5, 2, 2, "");
  // Highest corner over all the returned triangles. A last row of full height would push it above
  // 2.5, and a dropped one would leave it below.
  double top = 0;
  for (int f = 0; f < rows.GetSize(); ++f)
    for (int k = 0; k < 3; ++k) top = std::max(top, rows[f].m_aVertex[k].m_ptPos.z);
  EXPECT_DOUBLE_EQ(top, 2.5);
  EXPECT_EQ(s.AddFace(0, NAN, 0, 1, 4, 1, "").GetSize(), 0);
}

TEST(SolidFaces, PointFacesTakeWholeGroupsOnly) {
  JSolid s;
  JPoint3dArray pts;
  // The points lie on a parabola, so no three are collinear and no group is degenerate. Seven
  // points hold two groups of three with one left over, or one group of four with three left over.
  for (int i = 0; i < 7; ++i) pts.Add(P(i, i * i, 0));
  EXPECT_EQ(s.Add3PtFace(pts).GetSize(), 2);
  EXPECT_EQ(s.Add4PtFace(pts).GetSize(), 1);
  EXPECT_EQ(s.GetFaceCount(), 3);
}

TEST(SolidFaces, SweepFormReturnsOnlyNewFaces) {
  // The solid starts with a face of its own, so a result that included existing faces would have 9
  // entries instead of 8.
  JSolid s(P(0, 0), P(1, 0), P(0, 1));
  JPoint3dArray outline(P(0, 0), P(1, 0), P(1, 1), P(0, 1));
  JPoint3dArray path(P(0, 0, 0), P(0, 0, 3));
  JFace3dArray sides = s.AddFace(outline, path, 1);
  EXPECT_EQ(sides.GetSize(), 8);  // four sides, two triangles each
  EXPECT_EQ(outline.GetSize(), 5);  // closed in place
  EXPECT_EQ(path.GetSize(), 2);     // open path left open
  // A single point is neither a path nor an outline, so both argument orders must return an empty
  // array.
  JPoint3dArray one;
  one.Add(P(0, 0));
  EXPECT_EQ(s.AddFace(outline, one, 1).GetSize(), 0);
  EXPECT_EQ(s.AddFace(one, path, 1).GetSize(), 0);
}

TEST(SolidFaces, LinkFacePairsOutlines) {
  JPoint3dArray a(P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0));
  JPoint3dArray b(P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1));
  JSolid s;
  // The outlines are linked as open chains: four points have three spans, each giving two
  // triangles and one edge, hence 6 faces and 6 edge points. The first edge runs from a[0] to
  // b[0].
  s.LinkFace(a, b, 0, "wall", "0");
  EXPECT_EQ(s.GetFaceCount(), 6);
  EXPECT_EQ(s.m_EdgePoints.GetSize(), 6);
  EXPECT_TRUE(s.m_EdgePoints[0] == P(0, 0, 0));
  EXPECT_TRUE(s.m_EdgePoints[1] == P(0, 0, 1));

  // An 8-point b against a 4-point a: swapped, each of the 8 paired with its nearest.
  JPoint3dArray b8;
  for (int i = 0; i < 8; ++i) b8.Add(P(std::cos(i * kPi / 4), std::sin(i * kPi / 4), 1));
  JPoint3dArray a4(P(1, 0, 0), P(0, 1, 0), P(-1, 0, 0), P(0, -1, 0));
  JSolid n;
  n.LinkFace(a4, b8, 1, "wall", "0");
  EXPECT_GT(n.GetFaceCount(), 0);
  // Nearest matching off with unequal outlines stays inside the shorter one.
  JSolid off;
  off.LinkFace(a4, b8, 0, "wall", "0");
  for (int f = 0; f < off.GetFaceCount(); ++f)
    for (int k = 0; k < off.m_Faces[f].m_aVertex.GetSize(); ++k)
      EXPECT_TRUE(std::isfinite(off.m_Faces[f].m_aVertex[k].m_ptPos.x));
  EXPECT_GT(off.GetFaceCount(), 0);
}

TEST(SolidFaces, LoftBuildsOutwardCapsAndWallsEvenForLargeSections) {
  JImageArray sections;
  for (double z : {0.0, 1.0, 3.0}) sections.Add(SquarePoly(z).release());
  sections.Add(new JSolid());  // not a polyline: skipped
  JSolid s;
  // Each square cap is two triangles. Three sections leave two gaps, and each has 4 sides of 2
  // triangles, so the wall has 16.
  ASSERT_EQ(s.Lofted(sections, 24, 1, 0), 1);
  EXPECT_EQ(CountNamed(s, "start"), 2);
  EXPECT_EQ(CountNamed(s, "end"), 2);
  EXPECT_EQ(CountNamed(s, "wall"), 16);
  const MeshCheck c = CheckMesh(s);
  EXPECT_NEAR(c.volume, 12, 1e-6);  // outward: positive volume of 2 x 2 x 3
  EXPECT_EQ(c.unmatched, 0);

  // Sections of 6000 and 5000 points still get walls between them.
  auto ring = [](int n, double z, double r) {
    JPoint3dArray pts;
    for (int i = 0; i < n; ++i)
      pts.Add(P(r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n), z));
    return new JPolyLine(pts, 1, -1, "", 1);
  };
  JImageArray big;
  big.Add(ring(6000, 0, 5));
  big.Add(ring(5000, 2, 5));
  JSolid b;
  ASSERT_EQ(b.Lofted(big, 24, 1, 1), 1);
  // Every point of both rings starts a wall segment, so using them all takes about 6000 + 5000
  // triangles. The bound of 10000 fails if a large part of the wall is left out.
  EXPECT_GT(CountNamed(b, "wall"), 10000);
  // The rings have so many points that their area differs from the circle's by less than one part
  // in a million, so the plain cylinder formula 25π · 2 fits within the tolerance.
  EXPECT_NEAR(CheckMesh(b).volume, kPi * 25 * 2, 0.01);

  JImageArray single;
  single.Add(SquarePoly().release());
  JSolid none;
  EXPECT_EQ(none.Lofted(single, 24, 1, 0), 0);
  EXPECT_EQ(none.GetFaceCount(), 0);
}

TEST(SolidPrimitives, BoxesAreClosedAndOutward) {
  JSolid box;
  // The last argument picks the construction: 0 gives six quadrilateral faces, 1 goes through
  // named start, wall and end faces.
  ASSERT_EQ(box.CreateBox(2, 3, 4, 0), 1);
  ASSERT_EQ(box.GetFaceCount(), 6);
  const JFace3d& top = box.m_Faces[0];
  ASSERT_EQ(top.m_aVertex.GetSize(), 4);
  EXPECT_NEAR(top.m_aVertex[0].m_ptNormal.z, 1, 1e-9);
  EXPECT_EQ(box.m_Params, (CDoubleArray{2, 3, 4}));
  // Quadrilateral faces go whole through the shared triangulation: 12 triangles.
  MeshCheck c = CheckMesh(box);
  EXPECT_EQ(c.triangles, 12);
  EXPECT_NEAR(c.volume, 24, 1e-9);
  EXPECT_EQ(c.unmatched, 0);

  JSolid lofted;
  // The position is baked into the lofted box, so its centre is at x = 10 while m_ptPosition ends
  // at zero. The volume is still 24, since moving a closed mesh does not change the sum.
  lofted.m_ptPosition = P(10, 0, 0);
  ASSERT_EQ(lofted.CreateBox(2, 3, 4, 1), 1);
  EXPECT_GT(CountNamed(lofted, "start"), 0);
  EXPECT_GT(CountNamed(lofted, "wall"), 0);
  EXPECT_GT(CountNamed(lofted, "end"), 0);
  c = CheckMesh(lofted);
  EXPECT_NEAR(c.volume, 24, 1e-6);
  EXPECT_EQ(c.unmatched, 0);
  EXPECT_NEAR(lofted.GetBox().Center().x, 10, 1e-9);
  EXPECT_TRUE(lofted.m_ptPosition == P(0, 0, 0));
}

TEST(SolidPrimitives, RoundPrimitivesFollowTheSmoothingPair) {
  JSolid disc;
  // The pair is a least number of pieces and a longest piece length. Radius 1 has a circumference
  // of about 6.28, far below 1000, so the minimum of 24 pieces holds and gives 48 edge points.
  ASSERT_EQ(disc.CreateCircle(1, 24, 1000), 1);
  EXPECT_EQ(disc.m_nKind, 1);
  EXPECT_EQ(disc.m_EdgePoints.GetSize(), 48);
  JSolid wide;
  // Here the length decides: 2π · 100 is about 628.3, so pieces of about length 1 need 628, well
  // over the minimum of 24.
  ASSERT_EQ(wide.CreateCircle(100, 24, 1), 1);
  EXPECT_EQ(wide.m_EdgePoints.GetSize(), 2 * 628);

  JSolid sphere;
  ASSERT_EQ(sphere.CreateSphere(2, 12, 1000), 1);
  // 12 x 12 cells of two triangles, but one triangle a cell in the two pole rows.
  EXPECT_EQ(sphere.GetFaceCount(), 2 * 12 * 12 - 2 * 12);
  EXPECT_EQ(sphere.m_nKind, 4);
  EXPECT_EQ(CheckMesh(sphere).unmatched, 0);

  JSolid cyl;
  ASSERT_EQ(cyl.CreateCylinder(1, 3, 16, 1000), 1);
  EXPECT_TRUE(cyl.m_Params.empty());
  // Wall faces of a cylinder carry an empty name, so their position text starts with the
  // separator; that is how they are told from the caps.
  int wall = 0;
  for (int f = 0; f < cyl.GetFaceCount(); ++f)
    if (cyl.m_Faces[f].m_sPos.str().rfind(";", 0) == 0) ++wall;
  EXPECT_EQ(wall, 2 * 16);
  MeshCheck c = CheckMesh(cyl);
  EXPECT_GT(c.volume, 0);
  // The expected volume is that of a prism on a regular 16-sided polygon, about 3.061 · 3 = 9.184,
  // and not the 9.425 of a true cylinder.
  EXPECT_NEAR(std::fabs(c.volume), 16 * std::sin(2 * kPi / 16) / 2 * 3, 1e-6);
  EXPECT_EQ(c.unmatched, 0);

  JSolid cone;
  // The arguments are the height, then two bottom and two top radii. Zero top radii make an apex,
  // which has no end cap.
  ASSERT_EQ(cone.CreateCone(2, 1, 1, 0, 0, 16, 1000), 1);
  EXPECT_EQ(CountNamed(cone, "end"), 0);
  EXPECT_GT(CountNamed(cone, "start"), 0);
  EXPECT_EQ(CountNamed(cone, "wall"), 16);  // one triangle a cell at the apex
  JSolid cup;
  // The same cone upside down: the apex is at the bottom, so the start cap is the one left out.
  ASSERT_EQ(cup.CreateCone(2, 0, 0, 1, 1, 16, 1000), 1);
  EXPECT_EQ(CountNamed(cup, "start"), 0);
  EXPECT_GT(CountNamed(cup, "end"), 0);
  EXPECT_TRUE(CheckMesh(cup).finite);
}

TEST(SolidPrimitives, DegenerateInputBuildsNothing) {
  struct Case {
    const char* what;
    std::function<int(JSolid&)> build;
  } cases[] = {
      {"cone of no height", [](JSolid& s) { return s.CreateCone(0, 1, 1, 1, 1, 24, 1); }},
      {"cone of negative height", [](JSolid& s) { return s.CreateCone(-2, 1, 1, 1, 1, 24, 1); }},
      {"cone with NaN", [](JSolid& s) { return s.CreateCone(1, NAN, 1, 1, 1, 24, 1); }},
      {"cone with infinite radius", [](JSolid& s) { return s.CreateCone(1, INFINITY, 1, 1, 1, 24, 1); }},
      {"cone of no radius", [](JSolid& s) { return s.CreateCone(1, 0, 0, 0, 0, 24, 1); }},
      {"sphere with NaN", [](JSolid& s) { return s.CreateSphere(NAN, 24, 1); }},
      {"cylinder of no height", [](JSolid& s) { return s.CreateCylinder(1, 0, 24, 1); }},
      {"disc with NaN pieces", [](JSolid& s) { return s.CreateCircle(1, NAN, 1); }},
      {"box with NaN", [](JSolid& s) { return s.CreateBox(NAN, 1, 1, 0); }},
  };
  for (auto& c : cases) {
    // Each case gets a new solid, so any face found afterwards was left behind by that failed
    // build.
    JSolid s;
    EXPECT_EQ(c.build(s), 0) << c.what;
    EXPECT_EQ(s.GetFaceCount(), 0) << c.what;
  }
}

TEST(SolidSweeps, ExtrusionByHeightMakesAClosedPrism) {
  auto sq = SquarePoly();
  JSolid s;
  // The double 10.0 selects the height form; a polyline pointer in the same place selects the path
  // form.
  ASSERT_EQ(s.CreateExtrude(sq.get(), 10.0, 0.0, 24.0, 1.0), 1);
  EXPECT_EQ(s.m_nKind, 10);
  const JBoundingBox box = s.GetBox();
  EXPECT_NEAR(box.ptMin.z, 0, 1e-9);
  EXPECT_NEAR(box.ptMax.z, 10, 1e-9);
  const MeshCheck c = CheckMesh(s);
  // The section is 2 x 2 and the height 10, so 40. The sign is not checked here, but unmatched = 0
  // still requires the faces to agree with one another.
  EXPECT_NEAR(std::fabs(c.volume), 40, 1e-6);
  EXPECT_EQ(c.unmatched, 0);

  // A clockwise square still goes up; a turn angle turns it about its centre.
  std::unique_ptr<JPolyLine> cw(PolyOf({P(-1, -1), P(-1, 1), P(1, 1), P(1, -1)}));
  JSolid up;
  // Turned by 45 degrees, a corner of the square points along x, at a distance of √2 from the
  // centre.
  ASSERT_EQ(up.CreateExtrude(cw.get(), 10.0, kPi / 4, 24.0, 1.0), 1);
  EXPECT_NEAR(up.GetBox().ptMax.z, 10, 1e-9);
  EXPECT_NEAR(up.GetBox().ptMax.x, std::sqrt(2.0), 1e-9);

  JSolid none;
  // Zero is written as 0.0 because a plain 0 would convert equally well to a null path pointer and
  // make the call ambiguous.
  EXPECT_EQ(none.CreateExtrude(sq.get(), 0.0, 0.0, 24.0, 1.0), 0);
  EXPECT_EQ(none.CreateExtrude(nullptr, 5.0, 0.0, 24.0, 1.0), 0);
  std::unique_ptr<JPolyLine> two(PolyOf({P(0, 0), P(1, 0)}, 0));
  EXPECT_EQ(none.CreateExtrude(two.get(), 5.0, 0.0, 24.0, 1.0), 0);
  EXPECT_EQ(none.GetFaceCount(), 0);
}

TEST(SolidSweeps, PathCornersAreMitred) {
  auto sq = SquarePoly();
  // An L-shaped path: up the z axis, then along x.
  std::unique_ptr<JPolyLine> path(PolyOf({P(0, 0, 0), P(0, 0, 5), P(5, 0, 5)}, 0));
  JSolid s;
  ASSERT_EQ(s.CreateExtrude(sq.get(), path.get(), 0, 24, 1), 1);
  // The corner section lies in the bisecting plane: its points reach z = 6 and 4.
  const JBoundingBox box = s.GetBox();
  // The second leg runs at z = 5 with a half side of 1, so the top is 6; the first leg reaches x =
  // -1.
  EXPECT_NEAR(box.ptMax.z, 6, 1e-6);
  EXPECT_NEAR(box.ptMin.x, -1, 1e-6);
  const MeshCheck c = CheckMesh(s);
  EXPECT_EQ(c.unmatched, 0);
  // Section area times path length, 4 · (5 + 5) = 40. The mitre plane passes through the path's
  // corner, so what it takes off the inner side it adds on the outer side.
  EXPECT_NEAR(std::fabs(c.volume), 4 * 5 + 4 * 5, 1e-6);

  // Collinear middle point: a plain section, same prism as one segment.
  std::unique_ptr<JPolyLine> straight(PolyOf({P(0, 0, 0), P(0, 0, 2), P(0, 0, 5)}, 0));
  JSolid t;
  ASSERT_EQ(t.CreateExtrude(sq.get(), straight.get(), 0, 24, 1), 1);
  EXPECT_NEAR(std::fabs(CheckMesh(t).volume), 20, 1e-6);

  // A path that turns back on itself gives finite points only.
  std::unique_ptr<JPolyLine> back(PolyOf({P(0, 0, 0), P(0, 0, 5), P(0, 0, 1)}, 0));
  JSolid u;
  // The return value is left unchecked on purpose of the test: building or refusing are both
  // accepted, as long as no infinite or NaN coordinate appears.
  u.CreateExtrude(sq.get(), back.get(), 0, 24, 1);
  EXPECT_TRUE(CheckMesh(u).finite);
}

TEST(SolidSweeps, LineInterMeetsOrRefuses) {
  JPoint3d out;
  // Each line is a point and a direction. The x axis and the vertical line through x = 5 meet at
  // (5, 0).
  EXPECT_EQ(JSolid::LineInter(out, P(0, 0), JVector(1, 0, 0, 0), P(5, -5), JVector(0, 1, 0, 0)), 1);
  EXPECT_TRUE(out == P(5, 0));
  // Parallel with unnormalised and opposite directions: no meeting point.
  EXPECT_EQ(JSolid::LineInter(out, P(0, 0), JVector(3, 0, 0, 0), P(0, 1), JVector(-7, 0, 0, 0)), 0);
  EXPECT_EQ(JSolid::LineInter(out, P(0, 0), JVector(3, 0, 0, 0), P(0, 1), JVector(2, 0, 0, 0)), 0);
  // Skew lines.
  EXPECT_EQ(JSolid::LineInter(out, P(0, 0, 0), JVector(1, 0, 0, 0), P(0, 0, 1), JVector(0, 1, 0, 0)), 0);
}

TEST(SolidSweeps, RevolutionSweepsTheProfileRoundTheAxis) {
  // A unit square at x 2..3 in the XZ plane, about the Z axis.
  std::unique_ptr<JPolyLine> prof(PolyOf({P(2, 0, 0), P(3, 0, 0), P(3, 0, 1), P(2, 0, 1)}));
  JSolid ring;
  ASSERT_EQ(ring.revolve(prof.get(), P(0, 0, 0), JVector(0, 0, 1, 0), 2 * kPi, 64, 1000), 1);
  EXPECT_EQ(ring.m_nKind, 10);
  MeshCheck c = CheckMesh(ring);
  // Ring area between radii 2 and 3, times the height of 1: about 15.7. With 64 pieces a turn the
  // mesh falls short by under 0.2 percent, inside the 1 percent allowed.
  const double exact = kPi * (9 - 4);
  EXPECT_NEAR(std::fabs(c.volume), exact, exact * 0.01);
  EXPECT_TRUE(c.finite);

  JSolid part;
  // A negative angle is brought into one turn by adding 2π: -90 degrees becomes 270, hence three
  // quarters of the full ring.
  ASSERT_EQ(part.revolve(prof.get(), P(0, 0, 0), JVector(0, 0, 1, 0), -kPi / 2, 64, 1000), 1);
  EXPECT_NEAR(std::fabs(CheckMesh(part).volume), exact * 0.75, exact * 0.01);

  JSolid none;
  // An angle of zero is refused and not taken as a full turn. A NaN angle and an axis without
  // direction are refused as well.
  EXPECT_EQ(none.revolve(prof.get(), P(0, 0, 0), JVector(0, 0, 1, 0), 0, 64, 1000), 0);
  EXPECT_EQ(none.revolve(prof.get(), P(0, 0, 0), JVector(0, 0, 1, 0), NAN, 64, 1000), 0);
  EXPECT_EQ(none.revolve(prof.get(), P(0, 0, 0), JVector(0, 0, 0, 0), kPi, 64, 1000), 0);
  EXPECT_EQ(none.GetFaceCount(), 0);
}

TEST(SolidDescriptors, LinesCarryTheirFieldsInOrder) {
  // The ids are joined with ":" inside a single field, while "=|=" separates the fields, so a list
  // of any length still counts as one.
  CIntArray ids;
  ids.push_back(3);
  ids.push_back(7);
  ids.push_back(12);
  const std::string box = JSolid::GetPFO_Box(P(10, 20, 0), 2, 3, 4, "0", 7);
  EXPECT_EQ(box, "AcDbBox=|=" + P(10, 20, 0).GetDataToString(",") +
                     "=|=2.000000=|=3.000000=|=4.000000=|=0=|=7");
  const std::string region = JSolid::GetPFO_Region(ids, "L", -1, 24, 1);
  EXPECT_EQ(region, "AcDbRegion=|=3:7:12=|=L=|=-1=|=24.000000=|=1.000000");

  struct Case {
    std::string line, word;
    // Number of fields after the leading word. A point counts as one, since its coordinates are
    // joined with commas.
    int fields;
  } cases[] = {
      {box, "AcDbBox", 6},
      {JSolid::GetPFO_Frustum(P(0, 0), 0, 1, 1, 2, 2, "L", 1, 24, 1), "AcDbFrustum", 10},
      {JSolid::GetPFO_Sphere(P(0, 0), 1, "L", 1, 24, 1), "AcDbSphere", 6},
      {region, "AcDbRegion", 5},
      {JSolid::GetPFO_Extrude(P(0, 0), ids, 5, 0.5, "L", 1, 24, 1), "AcDbExtrude", 8},
      {JSolid::GetPFO_ExtrudeAlongPath(P(0, 0), ids, 9, 0, "L", 1, 24, 1), "AcDbExtrudeAlongPath", 8},
      {JSolid::GetPFO_Revolve(P(0, 0), ids, P(1, 1), JVector(0, 0, 1, 0), 3.14, "L", 1, 24, 1),
       "AcDbRevolve", 9},
      {JSolid::GetPFO_Lofted(ids, CIntArray(), 2, 0, "", 1, 24, 1), "AcDbLoftedSolid", 8},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    // Empty pieces must be kept: the lofted line has an empty id list and an empty text among its
    // 8 fields, and dropping them would shift every later field.
    CStringOpr::SpliteStrToAry(c.line, "=|=", pieces);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces[0], c.word);
    EXPECT_EQ(static_cast<int>(pieces.size()) - 1, c.fields) << c.line;
  }
  // Indexes into the table above, so its order matters: 4 is the extrusion and 1 the frustum,
  // whose zero height must still be written out as a number.
  EXPECT_NE(cases[4].line.find("=|=3:7:12=|=5.000000=|=0.500000=|=L=|=1"), std::string::npos);
  EXPECT_NE(cases[1].line.find("=|=0.000000=|=1.000000"), std::string::npos);
}

}  // namespace
