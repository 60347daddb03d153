// Sweeps, revolutions and lofts as closed bodies: sections keep their up along any
// path and meet at mitres, revolutions turn exactly about their axis, lofts of
// unequal outlines follow the outline. Volumes against closed forms, at the origin
// and at survey coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "QuorMeshCheck.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorViewTestGeom.h"

namespace mesh = quortest::mesh;

namespace {

using quortest::viewgeom::kPi;

using quortest::viewgeom::P;

std::unique_ptr<JPolyLine> BulgedPoly(const std::vector<JPoint3d>& pts, int closed,
                                      const std::vector<double>& bulges = {}) {
  auto pl = std::make_unique<JPolyLine>();
  for (std::size_t i = 0; i < pts.size(); ++i)
    pl->addVertexAt(pts[i], i < bulges.size() ? bulges[i] : 0.0);
  pl->m_bClosed = closed;
  return pl;
}

struct Span {
  double lo = INFINITY, hi = -INFINITY;
  void Add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  double Size() const { return hi - lo; }
};

// z extent of the faces named first (all faces when empty).
Span Heights(const JSolid& s, const std::string& first = "") {
  Span z;
  for (int f = 0; f < s.m_Faces.GetSize(); ++f) {
    if (!first.empty() && s.m_Faces[f].GetPos(nullptr, nullptr, nullptr) != first) continue;
    for (int k = 0; k < s.m_Faces[f].m_aVertex.GetSize(); ++k)
      z.Add(s.m_Faces[f].m_aVertex[k].m_ptPos.z);
  }
  return z;
}

void ExpectClosedSolid(const JSolid& s, double volume) {
  const mesh::Shape shape = mesh::Inspect(s);
  EXPECT_GT(shape.triangles, 0);
  EXPECT_EQ(shape.badEdges, 0) << shape.firstBad;
  EXPECT_EQ(shape.flat, 0);
  EXPECT_NEAR(shape.volume, volume, 1e-9 * std::fabs(volume));
}

TEST(SolidSweepShapes, PlanSectionsLieFlatAndMitreOnEveryPath) {
  // A 10 x 0.5 slab drawn in plan about the origin; its centroid rides on the path,
  // so a mitred sweep holds section area x path length.
  const auto slab = BulgedPoly({P(-5, -0.25), P(5, -0.25), P(5, 0.25), P(-5, 0.25)}, 1);
  // The quarter arc smooths to 24 * (1/4) = 6 chords of radius 20.
  const double chord = 2 * 20 * std::sin(kPi / 4 / 6);
  struct Path {
    const char* what;
    std::vector<JPoint3d> pts;
    std::vector<double> bulges;
    double length;
    double rise;  // slope of the first leg: sin of its angle to the plan
  } paths[] = {
      {"along x", {P(0, 0), P(30, 0)}, {}, 30, 0},
      {"along y", {P(0, 0), P(0, 30)}, {}, 30, 0},
      {"L", {P(0, 0), P(30, 0), P(30, 40)}, {}, 70, 0},
      {"quarter arc", {P(20, 0), P(0, 20)}, {std::tan(kPi / 8)}, 6 * chord, 0},
      {"sloped",
       {P(0, 0, 0), P(30, 0, 4), P(30, 40, 10)},
       {},
       std::sqrt(900.0 + 16) + std::sqrt(1600.0 + 36),
       4 / std::sqrt(916.0)},
  };
  for (const JPoint3d& at : {P(0, 0, 0), P(500000, 4000000, 250)}) {
    for (const Path& p : paths) {
      SCOPED_TRACE(std::string(p.what) + (at.x == 0 ? " at the origin" : " far out"));
      std::vector<JPoint3d> pts;
      for (const JPoint3d& q : p.pts) pts.push_back(P(q.x + at.x, q.y + at.y, q.z + at.z));
      const auto path = BulgedPoly(pts, 0, p.bulges);
      JSolid s;
      ASSERT_EQ(s.CreateExtrude(slab.get(), path.get(), 0, 24, 1000), 1);
      ExpectClosedSolid(s, 10 * 0.5 * p.length);
      // Flat: the slab's width stays level, so its start face spans only its
      // thickness in height (tilted with the slope), and a level path keeps the whole
      // slab within it.
      const double cosRise = std::sqrt(1 - p.rise * p.rise);
      EXPECT_NEAR(Heights(s, "start").Size(), 0.5 * cosRise, 1e-9);
      if (p.rise == 0) {
        EXPECT_NEAR(Heights(s).lo, at.z - 0.25, 1e-9);
        EXPECT_NEAR(Heights(s).hi, at.z + 0.25, 1e-9);
      }
    }
  }
}

TEST(SolidSweepShapes, PrismCapsLieExactlyInTheirPlanes) {
  // A pentagon in plan far out, extruded by its height: every vertex sits on one of
  // two heights, bit for bit, and the body is the prism.
  const double z0 = 312.7, h = 2.35;
  std::vector<JPoint3d> pts;
  for (int i = 0; i < 5; ++i)
    pts.push_back(
        P(500000.3 + 3 * std::cos(2 * kPi * i / 5), 4000000.9 + 3 * std::sin(2 * kPi * i / 5), z0));
  const auto pentagon = BulgedPoly(pts, 1);
  JSolid s;
  ASSERT_EQ(s.CreateExtrude(pentagon.get(), h, 0, 24, 1000), 1);
  std::set<double> heights;
  for (int f = 0; f < s.GetFaceCount(); ++f)
    for (int k = 0; k < s.m_Faces[f].m_aVertex.GetSize(); ++k)
      heights.insert(s.m_Faces[f].m_aVertex[k].m_ptPos.z);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_EQ(*heights.begin(), z0);
  EXPECT_NEAR(*heights.rbegin(), z0 + h, 1e-9);
  ExpectClosedSolid(s, 5 / 2.0 * 9 * std::sin(2 * kPi / 5) * h);
}

TEST(SolidSweepShapes, SectionYIsUpAndXIsToTheRight) {
  // A profile drawn above and right of the origin, swept along +x and along -y: it
  // rides above the path on its right-hand side both times.
  const auto kerb = BulgedPoly({P(1, 0), P(2, 0), P(2, 0.5), P(1, 0.5)}, 1);
  auto extent = [](const JSolid& s, double JPoint3d::*axis) {
    Span span;
    for (int f = 0; f < s.m_Faces.GetSize(); ++f)
      for (int k = 0; k < s.m_Faces[f].m_aVertex.GetSize(); ++k)
        span.Add(s.m_Faces[f].m_aVertex[k].m_ptPos.*axis);
    return span;
  };
  const auto east = BulgedPoly({P(0, 0), P(10, 0)}, 0);
  JSolid e;
  ASSERT_EQ(e.CreateExtrude(kerb.get(), east.get(), 0, 24, 1000), 1);
  EXPECT_NEAR(extent(e, &JPoint3d::z).lo, 0, 1e-12);
  EXPECT_NEAR(extent(e, &JPoint3d::z).hi, 0.5, 1e-12);
  EXPECT_NEAR(extent(e, &JPoint3d::y).lo, -2, 1e-12);  // right of a path heading east is -y
  EXPECT_NEAR(extent(e, &JPoint3d::y).hi, -1, 1e-12);
  const auto south = BulgedPoly({P(0, 0), P(0, -10)}, 0);
  JSolid s;
  ASSERT_EQ(s.CreateExtrude(kerb.get(), south.get(), 0, 24, 1000), 1);
  EXPECT_NEAR(extent(s, &JPoint3d::z).lo, 0, 1e-12);
  EXPECT_NEAR(extent(s, &JPoint3d::z).hi, 0.5, 1e-12);
  EXPECT_NEAR(extent(s, &JPoint3d::x).lo, -2, 1e-12);  // right of a path heading south is -x
  EXPECT_NEAR(extent(s, &JPoint3d::x).hi, -1, 1e-12);
}

TEST(SolidSweepShapes, RoundPipeAlongAnLPathIsClosed) {
  // A circle of radius 0.5 drawn as two half arcs smooths to a 24-gon.
  const auto pipe = BulgedPoly({P(0.5, 0), P(-0.5, 0)}, 1, {1, 1});
  for (const JPoint3d& at : {P(0, 0, 0), P(39000000, 4000000, 80)}) {
    const auto path = BulgedPoly(
        {P(at.x, at.y, at.z), P(at.x + 12, at.y, at.z), P(at.x + 12, at.y + 7, at.z)}, 0);
    JSolid s;
    ASSERT_EQ(s.CreateExtrude(pipe.get(), path.get(), 0, 24, 1000), 1);
    ExpectClosedSolid(s, 12 * 0.25 * std::sin(2 * kPi / 24) * 19);
  }
}

TEST(SolidSweepShapes, ClosedPathMakesARingWithoutCaps) {
  // A 2 x 1 section round a 20 x 20 square: four mitred legs, no ends.
  const auto section = BulgedPoly({P(-1, -0.5), P(1, -0.5), P(1, 0.5), P(-1, 0.5)}, 1);
  for (const JPoint3d& at : {P(0, 0, 0), P(500000, 4000000, 30)}) {
    const auto ring = BulgedPoly({P(at.x, at.y, at.z), P(at.x + 20, at.y, at.z),
                                  P(at.x + 20, at.y + 20, at.z), P(at.x, at.y + 20, at.z)},
                                 1);
    JSolid s;
    ASSERT_EQ(s.CreateExtrude(section.get(), ring.get(), 0, 24, 1000), 1);
    int caps = 0;
    for (int f = 0; f < s.GetFaceCount(); ++f) {
      const std::string first = s.m_Faces[f].GetPos(nullptr, nullptr, nullptr);
      if (first == "start" || first == "end") ++caps;
    }
    EXPECT_EQ(caps, 0);
    ExpectClosedSolid(s, 2 * 1 * 80);
  }
}

TEST(SolidSweepShapes, RevolutionsAreExactAboutTheirAxis) {
  // Rectangular and triangular profiles turned in n equal pieces make polyhedra with
  // plane faces: n-gon annuli, cylinders and cones.
  auto gon = [](int n, double r) { return n / 2.0 * r * r * std::sin(2 * kPi / n); };
  struct Case {
    const char* what;
    std::vector<JPoint3d> profile;  // about an axis through the origin along axis
    JVector axis;
    double sweep;
    double volume;
  } cases[] = {
      {"annulus",
       {P(2, 0, 0), P(3, 0, 0), P(3, 0, 1), P(2, 0, 1)},
       JVector(0, 0, 1, 0),
       2 * kPi,
       gon(64, 3) - gon(64, 2)},
      {"cylinder touching the axis",
       {P(0, 0, 0), P(2, 0, 0), P(2, 0, 3), P(0, 0, 3)},
       JVector(0, 0, 1, 0),
       2 * kPi,
       gon(64, 2) * 3},
      {"cone on the axis",
       {P(0, 0, 0), P(1, 0, 0), P(0, 0, 2)},
       JVector(0, 0, 1, 0),
       2 * kPi,
       gon(64, 1) * 2 / 3},
      {"about the x axis",
       {P(0, 2, 0), P(1, 2, 0), P(1, 3, 0), P(0, 3, 0)},
       JVector(1, 0, 0, 0),
       2 * kPi,
       gon(64, 3) - gon(64, 2)},
      // A quarter turn: 64 * (1/4) = 16 pieces of pi/32.
      {"quarter annulus",
       {P(2, 0, 0), P(3, 0, 0), P(3, 0, 1), P(2, 0, 1)},
       JVector(0, 0, 1, 0),
       kPi / 2,
       16 * (9 - 4) / 2.0 * std::sin(kPi / 32)},
      // A sweep of -pi/2 runs the other three quarters: 48 pieces.
      {"three quarters",
       {P(2, 0, 0), P(3, 0, 0), P(3, 0, 1), P(2, 0, 1)},
       JVector(0, 0, 1, 0),
       -kPi / 2,
       48 * (9 - 4) / 2.0 * std::sin(kPi / 32)},
  };
  for (const JPoint3d& at : {P(0, 0, 0), P(500000, 4000000, 100)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (at.x == 0 ? " at the origin" : " far out"));
      std::vector<JPoint3d> pts;
      for (const JPoint3d& q : c.profile) pts.push_back(P(q.x + at.x, q.y + at.y, q.z + at.z));
      for (int dir = 0; dir < 2; ++dir) {  // either way round
        if (dir) std::reverse(pts.begin(), pts.end());
        const auto prof = BulgedPoly(pts, 1);
        JSolid s;
        ASSERT_EQ(s.revolve(prof.get(), at, c.axis, c.sweep, 64, 1000), 1);
        ExpectClosedSolid(s, c.volume);
      }
    }
  }
}

TEST(SolidSweepShapes, LoftsOfUnequalOutlinesFollowTheOutline) {
  // The same 24-gon drawn with 24 and with 48 points (every side halved, starting
  // elsewhere): the loft between them is the 24-gon prism, whichever is below.
  auto ring = [](int n, int split, int start, double z) {
    JPoint3dArray pts;
    for (int i = 0; i < n; ++i) {
      const int k = (i + start) % n;
      const JPoint3d a(std::cos(2 * kPi * k / n), std::sin(2 * kPi * k / n), z);
      const JPoint3d b(std::cos(2 * kPi * (k + 1) / n), std::sin(2 * kPi * (k + 1) / n), z);
      for (int s = 0; s < split; ++s)
        pts.Add(JPoint3d(a.x + (b.x - a.x) * s / split, a.y + (b.y - a.y) * s / split, z));
    }
    return new JPolyLine(pts, 1, -1, "", 1);
  };
  const double prism = 12 * std::sin(2 * kPi / 24) * 2;
  for (int below = 0; below < 2; ++below) {
    JImageArray sections;
    sections.Add(below ? ring(24, 2, 5, 0) : ring(24, 1, 0, 0));
    sections.Add(below ? ring(24, 1, 0, 2) : ring(24, 2, 5, 2));
    JSolid s;
    ASSERT_EQ(s.Lofted(sections, 24, 1000, 0), 1);
    ExpectClosedSolid(s, prism);
  }
  // A square and its 8-point copy drawn clockwise: still the cube.
  JImageArray cube;
  JPoint3dArray sq(P(0, 0, 0), P(2, 0, 0), P(2, 2, 0), P(0, 2, 0));
  cube.Add(new JPolyLine(sq, 1, -1, "", 1));
  JPoint3dArray eight;
  for (const JPoint3d& q : {P(2, 2), P(2, 1), P(2, 0), P(1, 0), P(0, 0), P(0, 1), P(0, 2), P(1, 2)})
    eight.Add(P(q.x, q.y, 2));
  cube.Add(new JPolyLine(eight, 1, -1, "", 1));
  JSolid c;
  ASSERT_EQ(c.Lofted(cube, 24, 1000, 0), 1);
  ExpectClosedSolid(c, 8);
}

}  // namespace
