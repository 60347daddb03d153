#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JLine.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "UiRecorder.h"

namespace {

// A model whose third result solid holds the given faces, each queued for the pass
// with the given level-ground heights (as the dig/fill function stores them).
struct SlopeModel {
  JPoint3dArray none;
  CTriangle m{none};
  JSolid* solid = nullptr;

  SlopeModel() { solid = dynamic_cast<JSolid*>(m.GetResultImage(2, "SOLID", nullptr, nullptr)); }

  int Add(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
    return solid->AddFace(JFace3d(a, b, c));
  }
  void Queue(int face, double g0, double g1, double g2, int fill) {
    JFace3d& f = solid->m_Faces[face];
    CIntArray& q = fill ? m.m_aFillFace : m.m_aCutFace;
    CDoubleArray2D& rows = fill ? m.m_aFillGround : m.m_aCutGround;
    auto& map = fill ? m.m_mapFillGround : m.m_mapCutGround;
    q.push_back(face);
    rows.push_back(CDoubleArray{f.m_aVertex[0].m_ptPos.x, g0, f.m_aVertex[1].m_ptPos.x, g1,
                                f.m_aVertex[2].m_ptPos.x, g2});
    map[face] = static_cast<int>(rows.size()) - 1;
  }
  double Vol(int face) { return solid->m_Faces[face].m_aVertex[0].m_ptTexture.z; }
  int Pass(CIntArray& pieces, CIntArray& split, JImageArray& lines, int fill) {
    JFace3dArray unused;
    return m.CalRampLine2(unused, pieces, split, lines, fill);
  }
};

JPoint3d Start(JImage* e) {
  JPoint3d p;
  dynamic_cast<JCurve*>(e)->getPointStart(p);
  return p;
}
JPoint3d End(JImage* e) {
  JPoint3d p;
  dynamic_cast<JCurve*>(e)->getPointEnd(p);
  return p;
}

TEST(CTriangleSlopes, IntersectSectionAlongAnEdge) {
  struct Row {
    JPoint3d p1, p2, q1, q2;
    int result;
    JPoint3d at;
  };
  const Row rows[] = {
      // Edge falling from 10 to 0 against a level graded line at 5: crosses halfway.
      {{0, 0, 10}, {10, 0, 0}, {0, 0, 5}, {10, 0, 5}, 1, {5, 0, 5}},
      // The graded line given from the other end gives the same crossing.
      {{0, 0, 10}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}, 1, {5, 0, 5}},
      // A rising graded line: 10 - x = 2 + 0.6 x at x = 5.
      {{0, 0, 10}, {10, 0, 0}, {0, 0, 2}, {10, 0, 8}, 1, {5, 0, 5}},
      // Both ends on the graded surface.
      {{0, 0, 3}, {4, 3, 7}, {0, 0, 3}, {4, 3, 7}, 2, {}},
      // Graded line wholly above the edge.
      {{0, 0, 1}, {10, 0, 2}, {0, 0, 5}, {10, 0, 6}, 0, {}},
      // A slanting edge in plan: the crossing lies along the 3-D edge.
      {{0, 0, 8}, {6, 8, 0}, {0, 0, 4}, {6, 8, 4}, 1, {3, 4, 4}},
      // An end on the graded surface is the crossing, also where the section misses it
      // by rounding: the edge runs into that end nearly parallel to the graded line ...
      {{0, 0, 5.00005}, {10, 0, 5}, {0, 0, 5}, {10, 0, 5}, 1, {10, 0, 5}},
      {{0, 0, 5}, {10, 0, 5.00005}, {0, 0, 5}, {10, 0, 5}, 1, {0, 0, 5}},
      // ... or meets it a hair beyond an end that lies within the tolerance above it.
      {{0, 0, 5.001}, {10, 0, 5.000009}, {0, 0, 5}, {10, 0, 5}, 1, {10, 0, 5.000009}},
      // An edge that stays clear of the graded line has no crossing still.
      {{0, 0, 5.001}, {10, 0, 5.0001}, {0, 0, 5}, {10, 0, 5}, 0, {}},
  };
  for (const Row& r : rows) {
    JPoint3d p1 = r.p1, p2 = r.p2, q1 = r.q1, q2 = r.q2, out(-1, -1, -1);
    ASSERT_EQ(CTriangle::IntersectSection(p1, p2, q1, q2, out), r.result);
    if (r.result == 1) {
      EXPECT_NEAR(out.x, r.at.x, 1e-9);
      EXPECT_NEAR(out.y, r.at.y, 1e-9);
      EXPECT_NEAR(out.z, r.at.z, 1e-9);
    }
  }
}

// A crossing face with a corner on the graded surface, whose edge towards that corner runs
// so nearly along the surface that the section misses the crossing by rounding: the face
// is split there and the daylight reaches the corner, in either split and either pass, at
// the origin and at survey coordinates.
TEST(CTriangleSlopes, CornerOnTheSurfaceEndsTheDaylightWhereTheSectionMissesIt) {
  struct Row {
    const char* name;
    double z0, z1, z2;
    int onCorner, nearCorner;  // the daylight runs from near one corner to the other
  };
  const Row rows[] = {
      // One corner just above, one below, one exactly on: the one-point split.
      {"one above", 5.00005, 4, 5, 2, 0},
      // Two above (one of them within the tolerance), one just below: the two-point split.
      {"two above", 6, 5.000005, 4.99995, 1, 2},
  };
  for (const JPoint3d& o : {JPoint3d(0, 0, 0), JPoint3d(512345.5, 4012345.25, 80)}) {
    for (const Row& r : rows) {
      for (int fill = 0; fill <= 1; ++fill) {
        SCOPED_TRACE(std::string(r.name) + (fill ? ", fill" : ", cut") + (o.x > 0 ? ", survey" : ", origin"));
        const JPoint3d c[3] = {o + JPoint3d(0, 0, r.z0), o + JPoint3d(10, 0, r.z1), o + JPoint3d(0, 10, r.z2)};
        SlopeModel s;
        const int f = s.Add(c[0], c[1], c[2]);
        const double g = o.z + 5;
        s.Queue(f, g, g, g, fill);
        CIntArray pieces, split;
        JImageArray lines;
        s.Pass(pieces, split, lines, fill);
        EXPECT_EQ(pieces.size(), 3u) << "the face is split";
        EXPECT_EQ(split, (CIntArray{f}));
        ASSERT_EQ(lines.GetSize(), 1) << "the daylight is not lost";
        const JPoint3d ends[2] = {Start(lines[0]), End(lines[0])};
        const JPoint3d& at = c[r.onCorner];
        const bool first = (ends[0] - at).length() < (ends[1] - at).length();
        EXPECT_LT((ends[first ? 0 : 1] - at).length(), 1e-9) << "it ends at the corner on the surface";
        EXPECT_LT((ends[first ? 1 : 0] - c[r.nearCorner]).length(), 0.01) << "and starts where the face crosses";
      }
    }
  }
}

// One corner above a level graded surface at 5, two below: the pieces divide the
// face along the daylight line, and their volumes are the cut and fill of the face.
TEST(CTriangleSlopes, CrossingFaceSplitsIntoQueuedPiecesWithTheirVolumes) {
  for (int fill = 0; fill <= 1; ++fill) {
    SCOPED_TRACE(fill ? "fill" : "cut");
    SlopeModel s;
    const int f = s.Add({0, 0, 10}, {10, 0, 0}, {0, 10, 0});
    s.Queue(f, 5, 5, 5, fill);
    CIntArray pieces, split;
    JImageArray lines;
    ASSERT_EQ(s.Pass(pieces, split, lines, fill), 1);
    EXPECT_EQ(pieces, (CIntArray{1, 2, 3}));
    EXPECT_EQ(split, (CIntArray{0}));
    ASSERT_EQ(s.solid->m_Faces.GetSize(), 4);
    // The pieces went into the queue too, with three-value rows, and were passed over.
    EXPECT_EQ(fill ? s.m.m_aFillFace : s.m.m_aCutFace, (CIntArray{0, 1, 2, 3}));
    EXPECT_EQ((fill ? s.m.m_aFillGround : s.m.m_aCutGround).back().size(), 3u);
    // Not queued for the other pass: nothing is handed to it.
    EXPECT_TRUE((fill ? s.m.m_aCutFace : s.m.m_aFillFace).empty());
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(Start(lines[0]), JPoint3d(5, 0, 5));
    EXPECT_EQ(End(lines[0]), JPoint3d(0, 5, 5));
    // Above: the integral of (5 - x - y) over x + y <= 5 is 125/6; below the rest.
    if (fill) {
      EXPECT_EQ(s.Vol(1), 0.0);  // the piece above gets no fill volume
      EXPECT_NEAR(s.Vol(2) + s.Vol(3), -(125.0 / 6 + 250.0 / 3), 1e-9);
    } else {
      EXPECT_NEAR(s.Vol(1), 125.0 / 6, 1e-9);
      EXPECT_EQ(s.Vol(2), 0.0);
      EXPECT_EQ(s.Vol(3), 0.0);
    }
    EXPECT_EQ(s.Vol(0), 0.0);  // the split face keeps none
  }
}

// Two corners on or above, one below: the 2p split, with the same volumes check.
TEST(CTriangleSlopes, TwoCornersAboveSplitAsTwoPointCase) {
  SlopeModel s;
  const int f = s.Add({0, 0, 10}, {10, 0, 10}, {0, 10, 0});
  s.Queue(f, 5, 5, 5, 0);
  s.Queue(f, 5, 5, 5, 1);
  CIntArray pieces, split;
  JImageArray cutLines, fillLines;
  s.Pass(pieces, split, cutLines, 0);
  ASSERT_EQ(pieces.size(), 3u);
  ASSERT_EQ(cutLines.GetSize(), 1);
  EXPECT_NEAR(Start(cutLines[0]).z, 5, 1e-9);
  EXPECT_NEAR(End(cutLines[0]).z, 5, 1e-9);
  // Height 10 - y: above 5 where y < 5; cut = integral of (5 - y) over the strip.
  const double cut = s.Vol(pieces[1]) + s.Vol(pieces[2]);
  double expectCut = 0;
  // Over y in [0, 5] the face's width is 10 - y.
  for (int i = 0; i < 100000; ++i) {
    const double y = (i + 0.5) * 5.0 / 100000;
    expectCut += (5 - y) * (10 - y) * 5.0 / 100000;
  }
  EXPECT_NEAR(cut, expectCut, 1e-6);
  EXPECT_EQ(s.Vol(pieces[0]), 0.0);
}

// A face with two corners on the graded surface gives its edge as daylight and still
// stores its earthwork volume; each pair of corners gives the edge the table names.
TEST(CTriangleSlopes, TwoCornersOnTheSurfaceGiveTheEdgeAndKeepTheVolume) {
  struct Row {
    double z0, z1, z2;
    int from, to;  // corners of the daylight piece
  };
  for (const Row& r : {Row{5, 5, 0, 0, 1}, Row{5, 0, 5, 2, 0}, Row{0, 5, 5, 1, 2}}) {
    const JPoint3d c[3] = {{0, 0, r.z0}, {10, 0, r.z1}, {0, 10, r.z2}};
    SlopeModel s;
    const int f = s.Add(c[0], c[1], c[2]);
    s.Queue(f, 5, 5, 5, 1);
    CIntArray pieces, split;
    JImageArray lines;
    s.Pass(pieces, split, lines, 1);
    EXPECT_TRUE(pieces.empty());
    EXPECT_TRUE(split.empty());
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(Start(lines[0]), c[r.from]);
    EXPECT_EQ(End(lines[0]), c[r.to]);
    // The third corner lies 5 below: a pyramid-like wedge of 50 * 5 / 3.
    EXPECT_NEAR(s.Vol(f), -250.0 / 3, 1e-9);
  }
  // The cut pass stores nothing on a face that lies below.
  SlopeModel s;
  const int f = s.Add({0, 0, 5}, {10, 0, 5}, {0, 10, 0});
  s.Queue(f, 5, 5, 5, 0);
  CIntArray pieces, split;
  JImageArray lines;
  s.Pass(pieces, split, lines, 0);
  EXPECT_EQ(lines.GetSize(), 1);
  EXPECT_EQ(s.Vol(f), 0.0);
}

TEST(CTriangleSlopes, WholeFacesSkippedFacesAndBadQueueEntries) {
  SlopeModel s;
  const int below = s.Add({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
  const int above = s.Add({20, 0, 9}, {30, 0, 9}, {20, 10, 9});
  const int skipped = s.Add({40, 0, 1}, {50, 0, 1}, {40, 10, 1});
  const int unrowed = s.Add({60, 0, 1}, {70, 0, 1}, {60, 10, 1});
  for (int f : {below, above, skipped}) s.Queue(f, 5, 5, 5, 1);
  s.m.m_aFillFace.push_back(unrowed);
  // Numbers the solid does not hold are passed over.
  s.m.m_aFillFace.push_back(99);
  s.m.m_aFillFace.push_back(-1);
  s.m.m_aSkipFace = CIntArray{skipped};
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  CIntArray pieces, split;
  JImageArray lines;
  ASSERT_EQ(s.Pass(pieces, split, lines, 1), 1);
  EXPECT_NEAR(s.Vol(below), -200, 1e-9);  // 50 m2 four below the graded surface
  EXPECT_EQ(s.Vol(above), 0.0);
  EXPECT_EQ(s.Vol(skipped), 0.0);
  EXPECT_EQ(s.Vol(unrowed), 0.0);
  EXPECT_EQ(lines.GetSize(), 0);
  EXPECT_EQ(s.solid->m_Faces.GetSize(), 4);
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "正在计算填方放坡...");
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_TRUE(ui.messages.empty());
}

// With several platform borders the pass runs once per border over the same queue;
// carrying one split list over them splits every face once.
TEST(CTriangleSlopes, SecondBorderPassDoesNotSplitAFaceAgain) {
  SlopeModel s;
  const int f = s.Add({0, 0, 10}, {10, 0, 0}, {0, 10, 0});
  s.Queue(f, 5, 5, 5, 0);
  CIntArray split;
  CIntArray pieces1, pieces2;
  JImageArray lines1, lines2;
  s.Pass(pieces1, split, lines1, 0);
  const double vol = s.Vol(pieces1[0]);
  s.Pass(pieces2, split, lines2, 0);
  EXPECT_EQ(pieces1.size(), 3u);
  EXPECT_TRUE(pieces2.empty());
  EXPECT_EQ(lines2.GetSize(), 0);
  EXPECT_EQ(s.solid->m_Faces.GetSize(), 4);
  EXPECT_EQ(s.m.m_aCutFace.size(), 4u);
  EXPECT_EQ(s.Vol(pieces1[0]), vol);
}

// A face queued for both passes and crossed by the first pass's graded surface (level
// at 5 over the terrain z = 10 - x - y): the pieces on the far side of it go to the
// other pass with that pass's heights, so the other pass still finds its whole daylight
// line and its whole volume on the face. The piece on the first pass's side stays its own.
TEST(CTriangleSlopes, SplitFaceHandsTheOtherSideToTheOtherPass) {
  struct Case {
    const char* name;
    int first;    // fill flag of the first pass
    double g[3];  // the other pass's heights at the corners
  };
  const Case cases[] = {{"cut, then fill", 0, {4, 1, 3}}, {"fill, then cut", 1, {6, 9, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int second = 1 - c.first;
    // The other pass's graded plane, and u = ground - graded = u0 + ux x + uy y on it.
    auto graded = [&](double x, double y) { return c.g[0] + (c.g[1] - c.g[0]) * x / 10 + (c.g[2] - c.g[0]) * y / 10; };
    const double u0 = 10 - c.g[0], ux = -1 - (c.g[1] - c.g[0]) / 10, uy = -1 - (c.g[2] - c.g[0]) / 10;
    SlopeModel s;
    const int f = s.Add({0, 0, 10}, {10, 0, 0}, {0, 10, 0});
    s.Queue(f, 5, 5, 5, c.first);
    s.Queue(f, c.g[0], c.g[1], c.g[2], second);
    CIntArray pieces, split;
    JImageArray lines;
    s.Pass(pieces, split, lines, c.first);
    ASSERT_EQ(pieces.size(), 3u);

    // The corner 10 high lies above the level, the others below: the piece at that
    // corner is the cut side, the other two the fill side.
    const CIntArray handed = c.first ? CIntArray{pieces[0]} : CIntArray{pieces[1], pieces[2]};
    const CIntArray& queue = second ? s.m.m_aFillFace : s.m.m_aCutFace;
    CIntArray expectQueue{f};
    expectQueue.insert(expectQueue.end(), handed.begin(), handed.end());
    EXPECT_EQ(queue, expectQueue);
    const auto& map = second ? s.m.m_mapFillGround : s.m.m_mapCutGround;
    const CDoubleArray2D& rows = second ? s.m.m_aFillGround : s.m.m_aCutGround;
    for (int n : handed) {
      ASSERT_EQ(map.count(n), 1u) << n;
      const CDoubleArray& row = rows[static_cast<size_t>(map.at(n))];
      ASSERT_EQ(row.size(), 6u) << n;
      for (int k = 0; k < 3; ++k) {
        const JPoint3d& p = s.solid->m_Faces[n].m_aVertex[k].m_ptPos;
        EXPECT_NEAR(row[2 * k], p.x, 1e-12) << n;  // the rows' first values were x
        EXPECT_NEAR(row[2 * k + 1], graded(p.x, p.y), 1e-12) << n;
      }
    }

    // Between the calls the split face is passed over; the other pass then grades it.
    s.m.m_aSkipFace = CIntArray{f};
    CIntArray pieces2, split2;
    JImageArray lines2;
    s.Pass(pieces2, split2, lines2, second);
    EXPECT_EQ(split2, handed);
    // Its daylight is the whole of u = 0 across the face, from (x0, 0) to (0, y0).
    const double x0 = -u0 / ux, y0 = -u0 / uy;
    double length = 0;
    for (JImage* e : lines2) {
      for (const JPoint3d& p : {Start(e), End(e)}) {
        EXPECT_NEAR(p.z, 10 - p.x - p.y, 1e-9);
        EXPECT_NEAR(p.z, graded(p.x, p.y), 1e-9);
      }
      length += (End(e) - Start(e)).length();
    }
    EXPECT_NEAR(length, (JPoint3d(x0, 0, 10 - x0) - JPoint3d(0, y0, 10 - y0)).length(), 1e-9);
    // u is positive at (0, 0) in both cases: the cut is the pyramid over the corner
    // triangle, the fill that less the integral of u over the face.
    const double corner = 0.5 * x0 * y0 * u0 / 3;
    const double whole = 50 * (u0 + (ux + uy) * 10 / 3);
    double got = 0;
    for (int k = 0; k < s.solid->m_Faces.GetSize(); ++k) {
      const double v = s.Vol(k);
      if (second ? v < 0 : v > 0) got += v;
    }
    EXPECT_NEAR(got, second ? -(corner - whole) : corner, 1e-9);
  }
}

TEST(CTriangleSlopes, CancelEndsThePassAndClosesTheProgress) {
  SlopeModel s;
  for (int i = 0; i < 500; ++i) {
    const double x = i * 20.0;
    s.Queue(s.Add({x, 0, 1}, {x + 10, 0, 1}, {x, 10, 1}), 5, 5, 5, 1);
  }
  plat::UiRecorder ui;
  ui.cancelProgressAtStep = 2;
  plat::ScopedUiHost host(&ui);
  CIntArray pieces, split;
  JImageArray lines;
  EXPECT_EQ(s.Pass(pieces, split, lines, 1), 1);
  EXPECT_NE(s.Vol(0), 0.0);     // handled before the cancel
  EXPECT_EQ(s.Vol(499), 0.0);   // not reached
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_LE(ui.progress[0].steps.size(), 101u);
}

// ---- slope outlines ----

JPolyLine* Square100() {
  JPoint3dArray p(JPoint3d(0, 0, 0), JPoint3d(100, 0, 0), JPoint3d(100, 100, 0), JPoint3d(0, 100, 0));
  auto* b = new JPolyLine(p, 1, -1.0, "", 1.0);
  return b;
}

JImageArray Pieces(const std::vector<JPoint3d>& v) {
  JImageArray lines;
  for (size_t i = 0; i + 1 < v.size(); ++i) lines.Add(new JLine(v[i], v[i + 1], ""));
  return lines;
}

bool HasVertex(JPolyLine* p, const JPoint3d& q) {
  for (int i = 0; i < p->numVerts(); ++i)
    if (CGeometry3D::GetLength(p->getPointAt(i), q, 0) < 1e-6) return true;
  return false;
}

bool Near(const JPoint3d& a, const JPoint3d& b) { return CGeometry3D::GetLength(a, b, 0) < 1e-6; }

TEST(CTriangleSlopes, DaylightIsExtendedToTheBorderAndPairedWithItsStretch) {
  std::unique_ptr<JPolyLine> border(Square100());
  SlopeModel s;
  JImageArray lines = Pieces({{10, -5, 3}, {30, -8, 2}, {50, -9, 1}, {70, -8, 2}, {90, -5, 3}});
  JImageArray out, unused;
  JFace3dArray faces;
  ASSERT_EQ(s.m.CreateSlopeEnt(out, unused, border.get(), border.get(), faces, lines, 0), 1);
  ASSERT_EQ(out.GetSize(), 2);
  auto* day = dynamic_cast<JPolyLine*>(out[0]);
  auto* stretch = dynamic_cast<JPolyLine*>(out[1]);
  ASSERT_TRUE(day && stretch);
  EXPECT_EQ(day->numVerts(), 7);  // two border points added
  EXPECT_TRUE(Near(day->getPointStart(), JPoint3d(10, 0, 0)));
  EXPECT_TRUE(Near(day->getPointEnd(), JPoint3d(90, 0, 0)));
  EXPECT_TRUE(Near(stretch->getPointStart(), JPoint3d(10, 0, 0)));
  EXPECT_TRUE(Near(stretch->getPointEnd(), JPoint3d(90, 0, 0)));
  EXPECT_EQ(day->getPointAt(3).z, 1);  // 3-D vertices kept
  // A daylight line is a line: no width, so it explodes into lines and no band of faces.
  EXPECT_EQ(day->m_dWidth, 0.0);
  JDatabase parts;
  day->explodeWidth(parts, 1);
  ASSERT_GT(parts.m_ImageArray.GetSize(), 0);
  for (int i = 0; i < parts.m_ImageArray.GetSize(); ++i) EXPECT_NE(parts.m_ImageArray[i]->IsA(), "SOLID");
}

// The plan border has no heights: the points that carry the daylight line to the border
// take the platform's level from the 3-D border.
TEST(CTriangleSlopes, DaylightReachesTheBorderAtThePlatformLevel) {
  std::unique_ptr<JPolyLine> plan(Square100());
  std::unique_ptr<JPolyLine> lifted(static_cast<JPolyLine*>(plan->clone()));
  for (int i = 0; i < lifted->m_Points.GetSize(); ++i) lifted->m_Points[i].z = 114.4;
  SlopeModel s;
  JImageArray lines = Pieces({{10, -5, 109.4}, {50, -9, 105.4}, {90, -5, 109.4}});
  JImageArray out, unused;
  JFace3dArray faces;
  ASSERT_EQ(s.m.CreateSlopeEnt(out, unused, plan.get(), lifted.get(), faces, lines, 0), 1);
  auto* day = dynamic_cast<JPolyLine*>(out[0]);
  ASSERT_TRUE(day);
  EXPECT_DOUBLE_EQ(day->getPointStart().z, 114.4);
  EXPECT_DOUBLE_EQ(day->getPointEnd().z, 114.4);
  EXPECT_DOUBLE_EQ(day->getPointAt(1).z, 109.4);
}

// A slope around the border's first vertex, seen from the end whose parameter is lower,
// with its middle past the other end: the stretch across the first vertex is taken.
TEST(CTriangleSlopes, SlopeAcrossTheFirstVertexTakesTheStretchThere) {
  std::unique_ptr<JPolyLine> border(Square100());
  struct Case {
    const char* name;
    std::vector<JPoint3d> day;
  };
  const Case cases[] = {
      // tS < tE, middle sample beyond tE (the gap the rules left).
      {"middle past the end",
       {{5, -5, 0}, {-5, -5, 0}, {-5, 10, 0}, {-5, 20, 0}, {-5, 30, 0}, {-5, 40, 0}, {-5, 50, 0}}},
      // tS > tE, middle sample before tE.
      {"middle before the end",
       {{-5, 50, 0}, {-5, 40, 0}, {-5, -5, 0}, {5, -5, 0}, {10, -5, 0}, {20, -5, 0}, {30, -5, 0}}},
      // tS < tE, middle sample before tS (the wrap-around the rules name).
      {"middle before the start",
       {{30, -5, 0}, {20, -5, 0}, {10, -5, 0}, {-5, -5, 0}, {-5, 10, 0}, {-5, 40, 0}, {-5, 95, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlopeModel s;
    JImageArray lines = Pieces(c.day);
    JImageArray out, unused;
    JFace3dArray faces;
    ASSERT_EQ(s.m.CreateSlopeEnt(out, unused, border.get(), nullptr, faces, lines, 0), 1);
    ASSERT_EQ(out.GetSize(), 2);
    auto* day = dynamic_cast<JPolyLine*>(out[0]);
    auto* stretch = dynamic_cast<JPolyLine*>(out[1]);
    ASSERT_TRUE(day && stretch);
    EXPECT_TRUE(HasVertex(stretch, JPoint3d(0, 0, 0)));
    EXPECT_FALSE(HasVertex(stretch, JPoint3d(100, 100, 0)));
    // Daylight and stretch run the same way between the same border points.
    EXPECT_TRUE(Near(day->getPointStart(), stretch->getPointStart()));
    EXPECT_TRUE(Near(day->getPointEnd(), stretch->getPointEnd()));
  }
}

// A daylight line of pieces much shorter than the join tolerance, handed over out of
// order as the faces of a fine terrain give them: one polyline from end to end, not
// rings of a few pieces each.
TEST(CTriangleSlopes, ShortDaylightPiecesJoinInOrder) {
  std::unique_ptr<JPolyLine> border(Square100());
  SlopeModel s;
  const int n = 400;
  JImageArray lines;
  for (int k = 0; k < n; ++k) {
    const int i = (k * 7) % n;
    lines.Add(new JLine(JPoint3d(10 + 0.2 * i, -5, 1), JPoint3d(10 + 0.2 * (i + 1), -5, 1), ""));
  }
  JImageArray out, unused;
  JFace3dArray faces;
  ASSERT_EQ(s.m.CreateSlopeEnt(out, unused, border.get(), border.get(), faces, lines, 0), 1);
  ASSERT_EQ(out.GetSize(), 2);
  auto* day = dynamic_cast<JPolyLine*>(out[0]);
  ASSERT_NE(day, nullptr);
  EXPECT_FALSE(day->m_bClosed);
  EXPECT_EQ(day->numVerts(), n + 3);  // every piece's end, and the two border points
  EXPECT_TRUE(Near(day->getPointStart(), JPoint3d(10, 0, 0)));
  EXPECT_TRUE(Near(day->getPointEnd(), JPoint3d(90, 0, 0)));
}

TEST(CTriangleSlopes, ClosedDaylightFarEndsAndNothingUsable) {
  std::unique_ptr<JPolyLine> border(Square100());
  JImageArray unused;
  JFace3dArray faces;
  {
    // A closed ring around the border, drawn the other way round: turned to the
    // border's sense, one pair with the whole border.
    SlopeModel s;
    JImageArray lines = Pieces({{-10, -10, 0}, {-10, 110, 0}, {110, 110, 0}, {110, -10, 0}, {-10, -10, 0}});
    JImageArray out;
    ASSERT_EQ(s.m.CreateSlopeEnt(out, unused, border.get(), nullptr, faces, lines, 0), 0);
    ASSERT_EQ(out.GetSize(), 2);
    auto* ring = dynamic_cast<JPolyLine*>(out[0]);
    EXPECT_GT(CGeometry3D::Area(ring->m_Points) * CGeometry3D::Area(border->m_Points), 0);
    EXPECT_EQ(dynamic_cast<JPolyLine*>(out[1])->numVerts(), 4);
  }
  {
    // Ends 99 away are reached, 101 away not; with both ends that far the line goes.
    SlopeModel s;
    JImageArray lines = Pieces({{20, -99, 0}, {50, -120, 0}, {80, -99, 0}});
    JImageArray out;
    EXPECT_EQ(s.m.CreateSlopeEnt(out, unused, border.get(), nullptr, faces, lines, 0), 1);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_TRUE(Near(dynamic_cast<JPolyLine*>(out[0])->getPointStart(), JPoint3d(20, 0, 0)));
    JImageArray far = Pieces({{20, -101, 0}, {50, -120, 0}, {80, -101, 0}});
    JImageArray out2;
    EXPECT_EQ(s.m.CreateSlopeEnt(out2, unused, border.get(), nullptr, faces, far, 0), -1);
    EXPECT_EQ(out2.GetSize(), 0);
    JImageArray empty, out3;
    EXPECT_EQ(s.m.CreateSlopeEnt(out3, unused, border.get(), nullptr, faces, empty, 0), -1);
    EXPECT_EQ(s.m.CreateSlopeEnt(out3, unused, nullptr, nullptr, faces, lines, 0), -1);
  }
}

}  // namespace
