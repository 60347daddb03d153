#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QuorView/JFace3d.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVertexArray.h"
#include "QuorView/MeshTriangles.h"

namespace {

JVertexArray CornerVertices(const std::vector<JPoint3d>& pts) {
  JVertexArray v;
  for (const auto& p : pts) {
    JVertex x;
    x.m_ptPos = p;
    v.Add(x);
  }
  return v;
}

JPoint3d Cross(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  return JPoint3d(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

struct MeshCase {
  const char* name;
  std::vector<JPoint3d> pts;
  JPoint3d normal;  // unit normal of the outline's winding
  double area;
  int triangles;
};

}  // namespace

// Every face, convex or not and in any plane, is covered exactly: the triangles keep
// the face's winding and their areas add up to the face's area.
TEST(MeshTriangles, PolygonFacesAreCutWholeAndKeepTheirWinding) {
  const std::vector<MeshCase> cases = {
      {"square in plan", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 1}, 4, 2},
      {"square upside down", {{0, 0, 5}, {0, 2, 5}, {2, 2, 5}, {2, 0, 5}}, {0, 0, -1}, 4, 2},
      {"wall facing -y", {{0, 0, 0}, {3, 0, 0}, {3, 0, 1}, {0, 0, 1}}, {0, -1, 0}, 3, 2},
      {"wall facing +x", {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {1, 0, 0}, 1, 2},
      {"concave quad (dart)", {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {0, 4, 0}}, {0, 0, 1}, 4, 2},
      // An L of seven corners, one of them on an edge: the fan from corner 0 would leave
  // the outline.
      {"concave L",
       {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}},
       {0, 0, 1}, 3, 4},
      {"pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}}, {0, 0, 1}, 7, 3},
      // Its inner corner on the first cut: the next ear along that cut would cover the
      // notch.
      {"concave L of six corners",
       {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, {0, 0, 1}, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JFace3d face(CornerVertices(c.pts));
    std::vector<quor::CornerTriangle> tris;
    ASSERT_EQ(quor::FaceTriangles(face, tris), c.triangles);
    ASSERT_EQ(static_cast<int>(tris.size()), c.triangles);
    double area = 0;
    for (const auto& t : tris) {
      const JPoint3d n = Cross(c.pts[t[0]], c.pts[t[1]], c.pts[t[2]]);
      const double along = n.x * c.normal.x + n.y * c.normal.y + n.z * c.normal.z;
      EXPECT_GT(along, 0) << "triangle against the face's winding";
      area += 0.5 * along;
    }
    EXPECT_NEAR(area, c.area, 1e-12);
  }
}

// A regular polygon of n corners about c, radius r, in plan, counter-clockwise.
std::vector<JPoint3d> Regular(int n, const JPoint3d& c, double r) {
  std::vector<JPoint3d> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    pts.push_back(JPoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z));
  }
  return pts;
}

double PlanArea(const std::vector<JPoint3d>& pts, const std::vector<quor::CornerTriangle>& tris) {
  double area = 0;
  for (const auto& t : tris) area += 0.5 * Cross(pts[t[0]], pts[t[1]], pts[t[2]]).z;
  return area;
}

// A face of 6, 9 or 12 corners is one polygon, covered whole, at the origin and at
// survey coordinates; so is an outline bridged to a hole, whose corners meet twice. A
// face whose triples share edges (a hexagon cut into a fan, a quad as two triangles) is
// the triangle list it says it is.
TEST(MeshTriangles, AFaceIsOnePolygonUnlessItsTriplesShareEdges) {
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(5e5, 4e6, 120), JPoint3d(3.9e7, 4e6, 0)}) {
    SCOPED_TRACE(at.x);
    for (const int n : {6, 9, 12, 15}) {
      const std::vector<JPoint3d> pts = Regular(n, at, 10.0);
      std::vector<quor::CornerTriangle> tris;
      ASSERT_EQ(quor::FaceTriangles(CornerVertices(pts), tris), n - 2) << n;
      const double want = 0.5 * n * 100.0 * std::sin(2 * M_PI / n);
      EXPECT_NEAR(PlanArea(pts, tris), want, 1e-9 * want) << n;
    }
    // A square of 10 with a square hole of 4, bridged from its first corner: 12 corners.
    const std::vector<JPoint3d> keyhole = {
        at + JPoint3d(0, 0, 0),  at + JPoint3d(10, 0, 0), at + JPoint3d(10, 10, 0), at + JPoint3d(0, 10, 0),
        at + JPoint3d(0, 0, 0),  at + JPoint3d(3, 3, 0),  at + JPoint3d(3, 7, 0),   at + JPoint3d(5, 7, 0),
        at + JPoint3d(7, 7, 0),  at + JPoint3d(7, 5, 0),  at + JPoint3d(7, 3, 0),   at + JPoint3d(3, 3, 0)};
    std::vector<quor::CornerTriangle> tris;
    ASSERT_GT(quor::FaceTriangles(CornerVertices(keyhole), tris), 0);
    EXPECT_NEAR(PlanArea(keyhole, tris), 84.0, 1e-9 * 100);

    // The hexagon as a fan of six triangles about its centre, and a quad as two.
    const std::vector<JPoint3d> hex = Regular(6, at, 10.0);
    std::vector<JPoint3d> fan;
    for (int i = 0; i < 6; ++i) fan.insert(fan.end(), {at, hex[i], hex[(i + 1) % 6]});
    tris.clear();
    ASSERT_EQ(quor::FaceTriangles(CornerVertices(fan), tris), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tris[i], (quor::CornerTriangle{3 * i, 3 * i + 1, 3 * i + 2}));
    EXPECT_NEAR(PlanArea(fan, tris), 150 * std::sqrt(3.0), 1e-9 * 300);
    const std::vector<JPoint3d> quad = {at, at + JPoint3d(2, 0, 0), at + JPoint3d(2, 1, 0),
                                        at + JPoint3d(2, 1, 0), at + JPoint3d(0, 1, 0), at};
    tris.clear();
    ASSERT_EQ(quor::FaceTriangles(CornerVertices(quad), tris), 2);
    EXPECT_EQ(tris[1], (quor::CornerTriangle{3, 4, 5}));
    EXPECT_NEAR(PlanArea(quad, tris), 2.0, 1e-9);
  }
}

TEST(MeshTriangles, ShortAndFlatFacesGiveNothing) {
  std::vector<quor::CornerTriangle> tris;
  tris.clear();
  EXPECT_EQ(quor::FaceTriangles(CornerVertices({{0, 0, 0}, {1, 0, 0}}), tris), 0);
  EXPECT_TRUE(tris.empty());
  // Collinear corners have no plane and cover nothing.
  EXPECT_EQ(quor::FaceTriangles(CornerVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), tris), 0);
  EXPECT_TRUE(tris.empty());
}
