#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorViewTestGeom.h"
#include "ToolboxTestSupport.h"

namespace {

using quortest::viewgeom::kNaN;
using Pt = JPoint3d;

using toolboxtest::List;

JPoint3dArray Reversed(const JPoint3dArray& a) {
  JPoint3dArray r;
  for (int i = a.GetSize() - 1; i >= 0; --i) r.Add(a[i]);
  return r;
}

struct RegionProbe {
  Pt p;
  int want;
};

void ExpectAnswers(const JPoint3dArray& region, const std::vector<RegionProbe>& probes, double tol,
                   const char* name) {
  for (const auto& pr : probes)
    EXPECT_EQ(CGeometry3D::PtInRegion(region, pr.p, tol), pr.want) << name << " " << pr.p.GetDataToString();
}

TEST(CGeometry3DRegions, PointInSquareTriangleAndNotch) {
  const JPoint3dArray square = List({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  const std::vector<RegionProbe> squareProbes = {
      {{5, 5, 0}, 1},     {{15, 5, 0}, 0},    {{10, 5, 0}, 2},  {{0, 0, 0}, 2},
      // The edge band is the tolerance itself: 0.05 m off an edge is off it.
      {{5, -0.0009, 0}, 2}, {{5, -0.05, 0}, 0}, {{10.0005, 5, 0}, 2}, {{10.0009, 12, 0}, 0},
      // The edge is tested in space, the inside in plan: a point above an edge is
      // neither on it nor inside; one above the interior is inside.
      {{5, 0, 3}, 0},     {{5, 5, 30}, 1},
      {{kNaN, 5, 0}, 0},
  };
  ExpectAnswers(square, squareProbes, 0.001, "square");
  ExpectAnswers(Reversed(square), squareProbes, 0.001, "square clockwise");
  JPoint3dArray closed = square;
  closed.Add(Pt(0, 0, 0));
  ExpectAnswers(closed, squareProbes, 0.001, "closed square");
  // The caller's list is not changed by the closing step.
  EXPECT_EQ(square.GetSize(), 4);

  const JPoint3dArray triangle = List({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  const std::vector<RegionProbe> triangleProbes = {{{2, 2, 0}, 1}, {{6, 6, 0}, 0}, {{5, 5, 0}, 2}, {{-1, 2, 0}, 0}};
  ExpectAnswers(triangle, triangleProbes, 0.001, "triangle");
  ExpectAnswers(Reversed(triangle), triangleProbes, 0.001, "triangle clockwise");

  const JPoint3dArray notch = List({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}});
  ExpectAnswers(notch, {{{7, 7, 0}, 0}, {{2, 8, 0}, 1}, {{8, 2, 0}, 1}, {{4, 7, 0}, 2}}, 0.001, "L");

  // A region at survey-size coordinates, as the terrain's triangles are.
  const Pt o(512345.678, 3456789.012, 85);
  const JPoint3dArray far = List({o, o + Pt(30, 0, 0), o + Pt(30, 20, 0), o + Pt(0, 20, 0)});
  ExpectAnswers(far, {{o + Pt(15, 10, 0), 1}, {o + Pt(31, 10, 0), 0}, {o + Pt(30, 7, 0), 2}}, 0.001, "far");

  ExpectAnswers(List({{0, 0, 0}, {10, 0, 0}}), {{{5, 0, 0}, 0}, {{1, 1, 0}, 0}}, 0.001, "two points");
}

// The boundary band is as wide as the tolerance along the whole edge and on both sides,
// whatever the edge's length and wherever the region lies: no wider in the middle of a
// long edge (as a test of the detour through the point would make it), no narrower near
// its ends.
TEST(CGeometry3DRegions, TheBoundaryBandIsTheToleranceWide) {
  struct Probe {
    double along, off;  // from the first corner along the tested edge, and away from it
    int want;
  };
  struct Case {
    const char* name;
    double width, height, tol;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"10 m edge, tolerance 0.025", 10, 10, 0.025,
       {{5, -0.35, 0}, {5, -0.1, 0}, {5, -0.024, 2}, {5, 0.024, 2}, {5, 0.35, 1},
        {0.3, -0.024, 2}, {9.7, -0.024, 2}, {-0.02, 0, 2}, {10.02, 0, 2}, {-0.03, 0, 0}}},
      {"1 km edge, tolerance 0.001", 1000, 50, 0.001,
       {{500, -0.7, 0}, {500, -0.01, 0}, {500, -0.0009, 2}, {500, 0.0009, 2}, {500, 0.7, 1},
        {999.5, 0.0009, 2}, {999.5, -0.002, 0}}},
  };
  const Pt origins[] = {{0, 0, 0}, {512345.678, 3456789.012, 85}, {39512345.5, 4012345.25, 120}};
  for (const Case& c : cases) {
    for (const Pt& o : origins) {
      for (int axis = 0; axis < 2; ++axis) {
        // The tested edge runs along x (axis 0) or along y (axis 1, the region mirrored
        // onto the other axis), the region lying on the positive side of it.
        auto at = [&](double u, double v) {
          return axis == 0 ? Pt(o.x + u, o.y + v, o.z) : Pt(o.x + v, o.y + u, o.z);
        };
        const JPoint3dArray rect = List({at(0, 0), at(c.width, 0), at(c.width, c.height), at(0, c.height)});
        const std::string name = std::string(c.name) + (axis ? " along y" : " along x") + " at " +
                                 o.GetDataToString();
        std::vector<RegionProbe> probes;
        for (const Probe& p : c.probes) probes.push_back({at(p.along, p.off), p.want});
        ExpectAnswers(rect, probes, c.tol, name.c_str());
        ExpectAnswers(Reversed(rect), probes, c.tol, (name + " clockwise").c_str());
      }
    }
  }
  // A triangle's edges have the same band.
  const JPoint3dArray triangle = List({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  ExpectAnswers(triangle, {{{5, -0.35, 0}, 0}, {{5, -0.02, 0}, 2}, {{5.2, 5.2, 0}, 0}, {{4.99, 4.99, 0}, 2}},
                0.025, "triangle");
}

TEST(CGeometry3DRegions, RegionsAgainstRegions) {
  const JPoint3dArray r1 = List({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  const JPoint3dArray inner = List({{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}});
  const JPoint3dArray neighbour = List({{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}});
  const JPoint3dArray straddling = List({{5, 2, 0}, {15, 2, 0}, {15, 4, 0}, {5, 4, 0}});
  const JPoint3dArray apart = List({{20, 20, 0}, {30, 20, 0}, {30, 30, 0}});

  EXPECT_EQ(CGeometry3D::RegionInRegion(r1, inner, 0.001), 1);
  EXPECT_EQ(CGeometry3D::RegionInRegion(r1, neighbour, 0.001), 0);  // shared corners are on the boundary
  EXPECT_EQ(CGeometry3D::RegionInRegion(r1, straddling, 0.001), 1);
  EXPECT_EQ(CGeometry3D::RegionInRegion(r1, apart, 0.001), 0);
  EXPECT_EQ(CGeometry3D::RegionInRegion(r1, JPoint3dArray(), 0.001), 0);

  EXPECT_EQ(CGeometry3D::RegionInterRegion(r1, straddling, 0.001), 1);
  EXPECT_EQ(CGeometry3D::RegionInterRegion(r1, inner, 0.001), 0);
  EXPECT_EQ(CGeometry3D::RegionInterRegion(r1, apart, 0.001), 0);
  EXPECT_EQ(CGeometry3D::RegionInterRegion(r1, neighbour, 0.001), 0);
  EXPECT_EQ(CGeometry3D::RegionInterRegion(r1, JPoint3dArray(), 0.001), 0);
}

}  // namespace
