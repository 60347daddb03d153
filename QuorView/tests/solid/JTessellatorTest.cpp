// Planar regions into triangles and contours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JTessellator.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

using quortest::viewgeom::P;

JPoint3dArray Loop(std::vector<JPoint3d> pts) {
  JPoint3dArray a;
  for (const auto& p : pts) a.Add(p);
  return a;
}

JPoint3dArray SquareLoop(double x0, double y0, double size, bool clockwise = false) {
  std::vector<JPoint3d> pts = {P(x0, y0), P(x0 + size, y0), P(x0 + size, y0 + size),
                               P(x0, y0 + size)};
  if (clockwise) std::swap(pts[1], pts[3]);
  return Loop(pts);
}

// Signed area of a triangle face about the normal n.
double FaceAreaAlong(const JFace3d& f, const JVector& n) {
  const JPoint3d a = f.m_aVertex[0].m_ptPos, b = f.m_aVertex[1].m_ptPos, c = f.m_aVertex[2].m_ptPos;
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  return 0.5 * ((uy * vz - uz * vy) * n.x + (uz * vx - ux * vz) * n.y + (ux * vy - uy * vx) * n.z);
}

// Every triangle wound counter-clockwise about n; their total area.
double CheckedArea(const JTessellator& t, const JVector& n) {
  double total = 0;
  for (int i = 0; i < t.m_Faces.GetSize(); ++i) {
    const JFace3d& f = t.m_Faces[i];
    EXPECT_EQ(f.m_aVertex.GetSize(), 3);
    const double a = FaceAreaAlong(f, n);
    EXPECT_GT(a, 0) << "face " << i << " winds the wrong way";
    for (int k = 0; k < 3; ++k) {
      const JPoint3d& nv = f.m_aVertex[k].m_ptNormal;
      EXPECT_NEAR(nv.x * n.x + nv.y * n.y + nv.z * n.z, 1.0, 1e-9);
    }
    total += a;
  }
  return total;
}

TEST(Tessellator, InnerContoursAreHolesWhateverTheirWinding) {
  // Odd winding: a hole cuts out whether it runs with or against its outline, as the
  // counters of glyphs do.
  for (bool clockwiseHole : {false, true}) {
    JTessellator t;
    const std::vector<JPoint3dArray> loops = {SquareLoop(0, 0, 10), SquareLoop(3, 3, 4, clockwiseHole)};
    EXPECT_GT(t.Tess(loops, JVector(0, 0, 1, 0)), 0);
    EXPECT_NEAR(CheckedArea(t, JVector(0, 0, 1, 0)), 100 - 16, 1e-9);
    for (int i = 0; i < t.m_Faces.GetSize(); ++i) {
      const JVertexArray& v = t.m_Faces[i].m_aVertex;
      const double cx = (v[0].m_ptPos.x + v[1].m_ptPos.x + v[2].m_ptPos.x) / 3;
      const double cy = (v[0].m_ptPos.y + v[1].m_ptPos.y + v[2].m_ptPos.y) / 3;
      EXPECT_FALSE(cx > 3 && cx < 7 && cy > 3 && cy < 7) << "a triangle fills the hole";
    }
    EXPECT_EQ(t.m_Contours.size(), 2u);
  }
}

TEST(Tessellator, TrianglesFaceTheGivenNormal) {
  JTessellator t;
  const JVector down(0, 0, -1, 0);
  EXPECT_EQ(t.Tess(std::vector<JPoint3dArray>{SquareLoop(0, 0, 2)}, down), 2);
  EXPECT_NEAR(CheckedArea(t, down), 4, 1e-12);
}

TEST(Tessellator, OutlinesEdgeOnToTheNormalUseTheirOwnPlane) {
  // A wall in the plane y = 5 given the plan normal.
  JTessellator t;
  const JPoint3dArray wall = Loop({P(0, 5, 0), P(0, 5, -3), P(4, 5, -3), P(4, 5, 0)});
  EXPECT_EQ(t.Tess(std::vector<JPoint3dArray>{wall}, JVector(0, 0, 1, 0)), 2);
  EXPECT_NEAR(std::fabs(t.m_Normal.y), 1.0, 1e-12);
  EXPECT_NEAR(CheckedArea(t, t.m_Normal), 12, 1e-9);
  for (int i = 0; i < t.m_Faces.GetSize(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(t.m_Faces[i].m_aVertex[k].m_ptPos.y, 5);
}

TEST(Tessellator, NothingToFill) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<JPoint3dArray>> cases = {
      {},
      {Loop({P(0, 0), P(1, 1), P(2, 2)})},                    // collinear
      {Loop({P(0, 0), P(1, 0)})},                             // too few points
      {Loop({P(nan, 0), P(1, nan), P(nan, nan), P(0, 1)})},  // nothing finite enough
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    JTessellator t;
    t.Tess(std::vector<JPoint3dArray>{SquareLoop(0, 0, 1)}, JVector(0, 0, 1, 0));
    EXPECT_EQ(t.Tess(cases[c], JVector(0, 0, 1, 0)), 0) << "case " << c;
    EXPECT_EQ(t.m_Faces.GetSize(), 0) << "case " << c;  // the last region is replaced
  }
}

TEST(Tessellator, EntitiesAreReadThroughTheirSmoothedOutlines) {
  // A circle of radius 5 as two half-circle bulges; finer smoothing comes closer to
  // the true area.
  JPolyLine circle;
  circle.m_Points.Add(P(0, 0));
  circle.m_Points.Add(P(10, 0));
  circle.m_Bulges = {1.0, 1.0};
  circle.m_bClosed = 1;
  double previousError = 1e9;
  for (double perTurn : {12.0, 48.0, 192.0}) {
    JTessellator t(perTurn, 0.0);
    EXPECT_GT(t.Tess(&circle, JVector(0, 0, 1, 0)), 0);
    const double error = 25 * kPi - CheckedArea(t, JVector(0, 0, 1, 0));
    EXPECT_GT(error, 0);
    EXPECT_LT(error, previousError);
    previousError = error;
  }
  EXPECT_LT(previousError, 0.03);

  // A list: polyline outline with a hole made of lines is not a loop (lines are not
  // closed outlines on their own), so only the polyline counts.
  JImageArray list;
  auto* outer = new JPolyLine();
  for (const auto& p : {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}) outer->m_Points.Add(p);
  outer->m_bClosed = 1;
  list.Add(outer);
  list.Add(new JLine(P(2, 2), P(3, 3), ""));
  JTessellator t;
  EXPECT_EQ(t.Tess(list, JVector(0, 0, 1, 0)), 2);
}

TEST(Tessellator, ContoursComeBackAsClosedPolylinesOfTheModel) {
  JTessellator t;
  t.Tess(std::vector<JPoint3dArray>{SquareLoop(0, 0, 10), SquareLoop(3, 3, 4)}, JVector(0, 0, 1, 0));
  JPolyLine model;
  model.m_sLayer = "glyph";
  model.m_nColor = 5;
  JImageArray out;
  EXPECT_EQ(t.GetContour(out, &model), 2);
  ASSERT_EQ(out.GetSize(), 2);
  double areas = 0;
  for (int i = 0; i < 2; ++i) {
    auto* pl = dynamic_cast<JPolyLine*>(out[i]);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->m_bClosed, 1);
    EXPECT_EQ(pl->m_sLayer, "glyph");
    EXPECT_EQ(pl->m_nColor, 5);
    EXPECT_NE(pl->m_sGUID, model.m_sGUID);
    EXPECT_EQ(pl->m_Points.GetSize(), 4);
    double a = 0;  // shoelace
    for (int k = 0; k < pl->m_Points.GetSize(); ++k) {
      const JPoint3d& p = pl->m_Points[k];
      const JPoint3d& q = pl->m_Points[(k + 1) % pl->m_Points.GetSize()];
      a += p.x * q.y - q.x * p.y;
    }
    areas += a / 2;
  }
  // The outline counter-clockwise, the hole clockwise: together the region's area.
  EXPECT_NEAR(areas, 84, 1e-9);
}

}  // namespace

namespace {

JPolyLine* OutlinePtr(std::initializer_list<JPoint3d> pts) {
  auto* pl = new JPolyLine();
  for (const auto& p : pts) pl->m_Points.Add(p);
  pl->m_bClosed = 1;
  return pl;
}

double Covered(const JFace3dArray& faces) {
  double a = 0;
  for (int i = 0; i < faces.GetSize(); ++i) a += std::fabs(FaceAreaAlong(faces[i], JVector(0, 0, 1, 0)));
  return a;
}

}  // namespace

TEST(Tessellator, GluAnswerIsRecordedByVertexNumber) {
  // A square ring: the odd rule covers the ring, not the hole; the input vertices keep
  // their numbers.
  JImageArray ring;
  ring.Add(OutlinePtr({P(0, 0), P(10, 0), P(10, 10), P(0, 10)}));
  ring.Add(OutlinePtr({P(3, 3), P(7, 3), P(7, 7), P(3, 7)}));
  JTessellator t;
  EXPECT_EQ(t.m_dWindingRule, 100130);
  t.Tess(ring, JVector(0, 0, 1, 0));
  EXPECT_NEAR(Covered(t.m_aFace), 100 - 16, 1e-9);
  for (int i = 0; i < t.m_aFace.GetSize(); ++i) EXPECT_EQ(t.m_aFace[i].m_aVertex.GetSize(), 3);
  const JPoint3dArray first = static_cast<JPolyLine*>(ring[0])->GetSmoothPoint(64.0, 0.5);
  ASSERT_GE(t.m_aPoint.GetSize(), first.GetSize());
  for (int i = 0; i < first.GetSize(); ++i) EXPECT_EQ(t.m_aPoint[i], first[i]);

  // A bow tie crosses itself: GLU's new vertex comes after every input vertex.
  JImageArray bow;
  bow.Add(OutlinePtr({P(0, 0), P(4, 4), P(4, 0), P(0, 4)}));
  JTessellator b;
  b.Tess(bow, JVector(0, 0, 1, 0));
  const int inputs = static_cast<JPolyLine*>(bow[0])->GetSmoothPoint(64.0, 0.5).GetSize();
  ASSERT_GT(b.m_aPoint.GetSize(), inputs);
  EXPECT_NEAR(b.m_aPoint[b.m_aPoint.GetSize() - 1].x, 2, 1e-9);
  EXPECT_NEAR(b.m_aPoint[b.m_aPoint.GetSize() - 1].y, 2, 1e-9);
  EXPECT_NEAR(Covered(b.m_aFace), 8, 1e-9);

  // Boundary only: GLU gives loops, which are no triangles; the vertices are kept.
  JTessellator loops;
  loops.m_nBoundaryOnly = 1;
  testing::internal::CaptureStderr();
  loops.Tess(ring, JVector(0, 0, 1, 0));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR, can't handle 2"), std::string::npos);
  EXPECT_EQ(loops.m_aFace.GetSize(), 0);
  EXPECT_GE(loops.m_aPoint.GetSize(), 8);

  // Copies take the lists and settings.
  JTessellator copy(t);
  EXPECT_EQ(copy.m_aFace.GetSize(), t.m_aFace.GetSize());
  EXPECT_EQ(copy.m_aPoint.GetSize(), t.m_aPoint.GetSize());
}
