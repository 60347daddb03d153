#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorViewTestGeom.h"
#include "ToolboxTestSupport.h"

namespace {

using quortest::viewgeom::kNaN;
using Pt = JPoint3d;

using quortest::viewgeom::ExpectPoint;

TEST(CGeometry3DLines, PointOnSegment) {
  const Pt a(0, 0, 0), b(10, 0, 0);
  struct {
    Pt p;
    double tol;
    int want;
  } cases[] = {
      {{5, 0, 0}, 0.001, 1},   {{12, 0, 0}, 0.001, 0},  {{-3, 0, 0}, 0.001, 0},
      {{5, 1, 0}, 0.001, -1},  {{0, 0, 0}, 0.001, 1},   {{10, 0, 0}, 0.001, 1},
      // The tolerance bounds the detour a-p-b, about 2e-5 here.
      {{5, 0.01, 0}, 3e-5, 1}, {{5, 0.01, 0}, 1e-5, -1}, {{5, 0, 0.01}, 1e-5, -1},
      {{kNaN, 0, 0}, 0.001, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CGeometry3D::PtInLine(a, b, c.p, c.tol), c.want) << c.p.GetDataToString() << " tol " << c.tol;
}

TEST(CGeometry3DLines, FootDistanceAndMirror) {
  const Pt a(0, 0, 0), b(10, 0, 0);
  ExpectPoint(CGeometry3D::GetUprightPoint(a, b, Pt(3, 4, 0)), 3, 0, 0);
  ExpectPoint(CGeometry3D::GetUprightPoint(a, b, Pt(13, 4, 0)), 13, 0, 0);
  ExpectPoint(CGeometry3D::GetUprightPoint(a, b, Pt(-2, 5, 0)), -2, 0, 0);
  ExpectPoint(CGeometry3D::GetUprightPoint(Pt(0, 0, 0), Pt(2, 2, 2), Pt(2, 0, 1)), 1, 1, 1);
  // A point on the line is its own foot (Heron's formula used to lose these).
  ExpectPoint(CGeometry3D::GetUprightPoint(a, b, Pt(4, 0, 0)), 4, 0, 0);
  EXPECT_NEAR(CGeometry3D::GetDistance(a, b, Pt(3, 4, 0)), 4, 1e-12);
  ExpectPoint(CGeometry3D::GetMirrorPoint(a, b, Pt(3, 4, 0)), 3, -4, 0);

  // Survey-size coordinates and a point 1 mm off a 10 m line.
  const Pt sa(512345.678, 3456789.012, 120), sb(512351.678, 3456797.012, 120);
  const Pt off(512348.678 - 0.0008, 3456793.012 + 0.0006, 120);
  const JPoint3d foot = CGeometry3D::GetUprightPoint(sa, sb, off);
  ExpectPoint(foot, 512348.678, 3456793.012, 120, 1e-8);
  EXPECT_NEAR(CGeometry3D::GetDistance(sa, sb, off), 0.001, 1e-8);

  // A segment shorter than 1e-5 gives a copy of its first end, formula texts too.
  JPoint3d shortA(1, 1, 1);
  shortA.SetFormulaX("x0");
  const JPoint3d f = CGeometry3D::GetUprightPoint(shortA, Pt(1, 1 + 1e-6, 1), Pt(5, 5, 5));
  ExpectPoint(f, 1, 1, 1, 0);
  EXPECT_EQ(f.sFormulaX(), "x0");
  EXPECT_NEAR(CGeometry3D::GetDistance(shortA, shortA, Pt(4, 5, 1)), 5, 1e-12);
  // Broken input never yields a foot that is not a number.
  const JPoint3d g = CGeometry3D::GetUprightPoint(a, b, Pt(kNaN, 1, 0));
  EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z));
}

TEST(CGeometry3DLines, SideOfLine) {
  struct {
    Pt a, b, p;
    int want;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {3, 4, 0}, 1},
      {{0, 0, 0}, {10, 0, 0}, {3, -4, 0}, -1},
      {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, 0},
      {{10, 0, 0}, {0, 0, 0}, {3, 4, 0}, -1},
      // Beyond the ends the side is still decided, and the extension itself is not a side.
      {{0, 0, 0}, {10, 0, 0}, {30, 0.01, 0}, 1},
      {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}, 0},
      {{0, 0, 0}, {0, 10, 0}, {0, -20, 0}, 0},
      // Near the line and at survey-size coordinates (the angle test called these 0).
      {{0, 0, 0}, {10, 0, 0}, {5, 0.002, 0}, 1},
      {{0, 0, 0}, {100, 0, 0}, {50, -0.1, 0}, -1},
      {{512345.678, 3456789.012, 0}, {512351.678, 3456797.012, 0}, {512348.6772, 3456793.0126, 0}, 1},
      {{512345.678, 3456789.012, 0}, {512351.678, 3456797.012, 0}, {512348.6788, 3456793.0114, 0}, -1},
      // A height difference does not change the plan side.
      {{0, 0, 0}, {10, 0, 0}, {3, 4, 50}, 1},
      // No direction, no side.
      {{1, 1, 0}, {1, 1, 0}, {3, 4, 0}, 0},
      {{0, 0, 0}, {10, 0, 0}, {kNaN, 4, 0}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CGeometry3D::PtUpDownLine(c.a, c.b, c.p), c.want)
        << c.a.GetDataToString() << " -> " << c.b.GetDataToString() << " : " << c.p.GetDataToString();
}

TEST(CGeometry3DLines, ParallelLineKeepsTextsOfTheOutputs) {
  JPoint3d s, e;
  s.SetFormulaY("keep");
  CGeometry3D::GetParallelLine(Pt(0, 0, 0), Pt(10, 0, 3), s, e, 2, 1);
  ExpectPoint(s, 0, 2, 0);
  ExpectPoint(e, 10, 2, 3);
  EXPECT_EQ(s.sFormulaY(), "keep");
  CGeometry3D::GetParallelLine(Pt(0, 0, 0), Pt(10, 0, 0), s, e, 2, 0);
  ExpectPoint(s, 0, -2, 0);
  ExpectPoint(e, 10, -2, 0);
  CGeometry3D::GetParallelLine(Pt(0, 0, 0), Pt(0, 5, 0), s, e, 1, 1);
  ExpectPoint(s, -1, 0, 0);
  ExpectPoint(e, -1, 5, 0);
}

}  // namespace
