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

TEST(MeshTriangles, MultiplesOfThreeAreTriangleListsAndShortFacesGiveNothing) {
  std::vector<JPoint3d> six = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
  std::vector<quor::CornerTriangle> tris;
  EXPECT_EQ(quor::FaceTriangles(CornerVertices(six), tris), 2);
  ASSERT_EQ(tris.size(), 2u);
  EXPECT_EQ(tris[0], (quor::CornerTriangle{0, 1, 2}));
  EXPECT_EQ(tris[1], (quor::CornerTriangle{3, 4, 5}));

  tris.clear();
  EXPECT_EQ(quor::FaceTriangles(CornerVertices({{0, 0, 0}, {1, 0, 0}}), tris), 0);
  EXPECT_TRUE(tris.empty());
  // Collinear corners have no plane and cover nothing.
  EXPECT_EQ(quor::FaceTriangles(CornerVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), tris), 0);
  EXPECT_TRUE(tris.empty());
}
