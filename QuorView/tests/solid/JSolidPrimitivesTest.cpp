// Primitive solids as closed bodies: closed 2-manifold, outward, the volume of the
// polyhedron they are, caps exactly in their planes; at the origin and far from it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "QuorMeshCheck.h"
#include "QuorView/JSolid.h"
#include "QuorViewTestGeom.h"

namespace mesh = quortest::mesh;

namespace {

using quortest::viewgeom::kPi;

// Area of the regular n-gon inscribed in a circle of radius r.
double Gon(int n, double r) { return n / 2.0 * r * r * std::sin(2 * kPi / n); }

// Volume of the sphere mesh of n pieces round and m rows pole to pole: a cell between
// latitudes a and b spans r^3/6 sin(2pi/n) sin(b - a) (cos a + cos b), which sums to
// this.
double SphereMesh(double r, int n, int m) {
  return r * r * r / 3 * n * std::sin(2 * kPi / n) * std::sin(kPi / m) / std::tan(kPi / (2 * m));
}

struct PrimitiveCase {
  const char* what;
  std::function<int(JSolid&)> build;
  double volume;
};

const PrimitiveCase kPrimitiveCases[] = {
    {"sphere n=24", [](JSolid& s) { return s.CreateSphere(2, 24, 1000); }, SphereMesh(2, 24, 24)},
    {"sphere n=48", [](JSolid& s) { return s.CreateSphere(2, 48, 1000); }, SphereMesh(2, 48, 48)},
    {"sphere n=7", [](JSolid& s) { return s.CreateSphere(0.5, 7, 1000); }, SphereMesh(0.5, 7, 7)},
    {"cylinder", [](JSolid& s) { return s.CreateCylinder(1.5, 3, 16, 1000); }, Gon(16, 1.5) * 3},
    {"cone to a point", [](JSolid& s) { return s.CreateCone(2, 1, 1, 0, 0, 16, 1000); },
     Gon(16, 1) * 2 / 3},
    {"cone from a point", [](JSolid& s) { return s.CreateCone(2, 0, 0, 1, 1, 16, 1000); },
     Gon(16, 1) * 2 / 3},
    {"frustum", [](JSolid& s) { return s.CreateCone(3, 2, 2, 1, 1, 20, 1000); },
     3.0 / 3 * (Gon(20, 2) + Gon(20, 1) + std::sqrt(Gon(20, 2) * Gon(20, 1)))},
    {"box", [](JSolid& s) { return s.CreateBox(2, 3, 4, 0); }, 24},
    {"lofted box", [](JSolid& s) { return s.CreateBox(2, 3, 4, 1); }, 24},
};

TEST(SolidPrimitiveShapes, AreClosedOutwardAndOfTheirPolyhedralVolume) {
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000.25, 4000000.5, 120)}) {
    for (const PrimitiveCase& c : kPrimitiveCases) {
      SCOPED_TRACE(std::string(c.what) + (at.x == 0 ? " at the origin" : " far out"));
      JSolid s;
      s.m_ptPosition = at;
      ASSERT_EQ(c.build(s), 1);
      const mesh::Shape shape = mesh::Inspect(s);
      EXPECT_EQ(shape.badEdges, 0) << shape.firstBad;
      EXPECT_EQ(shape.flat, 0);
      EXPECT_NEAR(shape.volume, c.volume, 1e-9 * c.volume);
      // Convex bodies: every triangle faces away from the middle of the body.
      const JBoundingBox box = s.GetBox();
      const mesh::P mid{(box.ptMin.x + box.ptMax.x) / 2, (box.ptMin.y + box.ptMax.y) / 2,
                        (box.ptMin.z + box.ptMax.z) / 2};
      int inward = 0;
      for (const auto& t : mesh::Triangles(s)) {
        const mesh::P n = mesh::Cross(mesh::Sub(t[1], t[0]), mesh::Sub(t[2], t[0]));
        const mesh::P centre{(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3,
                             (t[0].z + t[1].z + t[2].z) / 3};
        if (mesh::Dot(n, mesh::Sub(centre, mid)) <= 0) ++inward;
      }
      EXPECT_EQ(inward, 0);
    }
  }
}

TEST(SolidPrimitiveShapes, SphereRowsAtThePolesAreSingleTriangles) {
  // k pieces round and k rows: the two pole rows hold one triangle a cell.
  JSolid s;
  ASSERT_EQ(s.CreateSphere(1, 12, 1000), 1);
  EXPECT_EQ(s.GetFaceCount(), 2 * 12 * 12 - 2 * 12);
  std::set<std::tuple<double, double, double>> poles;
  for (int f = 0; f < s.GetFaceCount(); ++f)
    for (int k = 0; k < s.m_Faces[f].m_aVertex.GetSize(); ++k) {
      const JPoint3d& p = s.m_Faces[f].m_aVertex[k].m_ptPos;
      if (std::fabs(std::fabs(p.z) - 1) < 1e-9) poles.insert({p.x, p.y, p.z});
    }
  EXPECT_EQ(poles.size(), 2u);  // each pole is one point
}

TEST(SolidPrimitiveShapes, CapsLieExactlyInTheirPlanes) {
  // The only heights a frustum or cylinder has are its two cap planes, bit for bit,
  // wherever it is placed.
  for (const double z0 : {0.0, 97.3}) {
    const JPoint3d at(z0 == 0 ? 0 : 500000.1, z0 == 0 ? 0 : 4000000.7, z0);
    struct Part {
      const char* what;
      std::function<int(JSolid&)> build;
      double h;
    } parts[] = {
        {"cylinder", [](JSolid& s) { return s.CreateCylinder(0.7, 2.5, 24, 1000); }, 2.5},
        {"frustum", [](JSolid& s) { return s.CreateCone(1.3, 2, 1, 0.5, 1.5, 24, 1000); }, 1.3},
        {"cone", [](JSolid& s) { return s.CreateCone(1.3, 2, 2, 0, 0, 24, 1000); }, 1.3},
    };
    for (auto& p : parts) {
      SCOPED_TRACE(p.what);
      JSolid s;
      s.m_ptPosition = at;
      ASSERT_EQ(p.build(s), 1);
      std::set<double> heights;
      for (int f = 0; f < s.GetFaceCount(); ++f)
        for (int k = 0; k < s.m_Faces[f].m_aVertex.GetSize(); ++k)
          heights.insert(s.m_Faces[f].m_aVertex[k].m_ptPos.z);
      EXPECT_EQ(heights, (std::set<double>{z0, z0 + p.h}));
    }
  }
}

// The normals stored with the corners (what the view shades and the exports write) face
// the way the triangle winds, on every face, caps included.
TEST(SolidPrimitiveShapes, StoredNormalsFaceTheWayTheFacesWind) {
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000.25, 4000000.5, 120)}) {
    for (const PrimitiveCase& c : kPrimitiveCases) {
      SCOPED_TRACE(std::string(c.what) + (at.x == 0 ? " at the origin" : " far out"));
      JSolid s;
      s.m_ptPosition = at;
      ASSERT_EQ(c.build(s), 1);
      int against = 0, missing = 0;
      for (int f = 0; f < s.GetFaceCount(); ++f) {
        const JVertexArray& v = s.m_Faces[f].m_aVertex;
        if (v.GetSize() < 3) continue;
        // Newell's normal of the face's outline.
        mesh::P n{0, 0, 0};
        for (int k = 0; k < v.GetSize(); ++k) {
          const JPoint3d& a = v[k].m_ptPos;
          const JPoint3d& b = v[(k + 1) % v.GetSize()].m_ptPos;
          n.x += (a.y - b.y) * (a.z + b.z);
          n.y += (a.z - b.z) * (a.x + b.x);
          n.z += (a.x - b.x) * (a.y + b.y);
        }
        for (int k = 0; k < v.GetSize(); ++k) {
          const JPoint3d& m = v[k].m_ptNormal;
          if (m.x == 0 && m.y == 0 && m.z == 0) {
            ++missing;
            continue;
          }
          if (n.x * m.x + n.y * m.y + n.z * m.z <= 0) ++against;
        }
      }
      EXPECT_EQ(against, 0);
      EXPECT_EQ(missing, 0);
    }
  }
}

}  // namespace
