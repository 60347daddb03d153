#include "QuorView/JContour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "QuorView/CTriangle3.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "TerrainFixtures.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/NumText.h"

namespace {

int PointCount(const Line_two& l, int i) {
  return l.m_aLine1[i].GetSize() + l.m_aLine2[i].GetSize();
}

TEST(JContour, OneTriangleCrossesTwoLevels) {
  JContour c;
  c.AddTriangle(JPoint3d(0, 0, 10.3), JPoint3d(10, 0, 12.7), JPoint3d(0, 10, 11.5));
  const Line_two& l = c.Lines();
  // Edges 1-2 with 2-3 give level 12 first, edges 3-1 with 1-2 then level 11.
  ASSERT_EQ(l.m_aLevel.size(), 2u);
  EXPECT_NEAR(l.m_aLevel[0], 12, 1e-9);
  EXPECT_NEAR(l.m_aLevel[1], 11, 1e-9);
  EXPECT_EQ(l.m_aClosed[0], 0);
}

TEST(JContour, EdgeCrossingsIncludeTheUpperLevelOnly) {
  JContour c;
  c.m_dInterval = 2;
  // Edges running 3 -> 9 are crossed at 4, 6 and 8.
  c.AddTriangle(JPoint3d(0, 0, 3), JPoint3d(6, 0, 9), JPoint3d(0, 6, 9));
  const Line_two& l = c.Lines();
  ASSERT_EQ(l.m_aLevel.size(), 3u);
  EXPECT_NEAR(l.m_aLevel[0], 4, 1e-9);
  EXPECT_NEAR(l.m_aLevel[2], 8, 1e-9);
  JContour d;
  d.AddTriangle(JPoint3d(0, 0, -2.3), JPoint3d(4, 0, -0.5), JPoint3d(0, 4, -0.5));
  ASSERT_EQ(d.Lines().m_aLevel.size(), 2u);
  EXPECT_NEAR(d.Lines().m_aLevel[0], -2, 1e-9);
  EXPECT_NEAR(d.Lines().m_aLevel[1], -1, 1e-9);
  // The upper end on a level counts; the lower end on a level does not.
  JContour e;
  e.AddTriangle(JPoint3d(0, 0, 10), JPoint3d(4, 0, 12), JPoint3d(0, 4, 12));
  ASSERT_EQ(e.Lines().m_aLevel.size(), 2u);
  EXPECT_NEAR(e.Lines().m_aLevel[0], 11, 1e-9);
  EXPECT_NEAR(e.Lines().m_aLevel[1], 12, 1e-9);
}

TEST(JContour, SharedEdgesJoinAndARingCloses) {
  JContour c;
  c.AddTriangle(JPoint3d(0, 0, 10.5), JPoint3d(10, 0, 11.5), JPoint3d(0, 10, 10.5));
  c.AddTriangle(JPoint3d(10, 0, 11.5), JPoint3d(10, 10, 10.5), JPoint3d(0, 10, 10.5));
  ASSERT_EQ(c.LineCount(), 1);
  EXPECT_EQ(PointCount(c.Lines(), 0), 3);

  // A hill: a fan of triangles around a top; each level gives one closed line.
  JContour hill;
  const int k = 12;
  for (int i = 0; i < k; ++i) {
    const double a0 = 2 * M_PI * i / k, a1 = 2 * M_PI * (i + 1) / k;
    hill.AddTriangle(JPoint3d(0, 0, 20.5), JPoint3d(100 * std::cos(a0), 100 * std::sin(a0), 10.5),
                     JPoint3d(100 * std::cos(a1), 100 * std::sin(a1), 10.5));
  }
  const Line_two& l = hill.Lines();
  ASSERT_EQ(l.m_aLevel.size(), 10u);
  for (size_t i = 0; i < l.m_aClosed.size(); ++i) EXPECT_EQ(l.m_aClosed[i], 1);
  hill.m_nLineMode = 0;
  JImageArray out = hill.Print_IsoLine(CIntArray(), CIntArray());
  ASSERT_EQ(out.GetSize(), 20);
  auto* pl = dynamic_cast<JPolyLine*>(out[0]);
  ASSERT_NE(pl, nullptr);
  EXPECT_TRUE(pl->isClosed());
  EXPECT_EQ(pl->getPointStart(), pl->getPointEnd());
  EXPECT_EQ(pl->numVerts(), k + 1);
}

TEST(JContour, TwoLinesGrowingTogetherMergeWithoutRepeatingTheMeetingPoint) {
  // A strip of triangles fed from both ends towards the middle.
  JContour c;
  auto tri = [&](int i) {
    const double x = i * 10;
    c.AddTriangle(JPoint3d(x, 0, 10.5), JPoint3d(x + 10, 0, 10.5), JPoint3d(x, 10, 11.5));
    c.AddTriangle(JPoint3d(x + 10, 0, 10.5), JPoint3d(x + 10, 10, 11.5), JPoint3d(x, 10, 11.5));
  };
  tri(0);
  tri(1);
  tri(5);
  tri(4);
  tri(3);
  ASSERT_EQ(c.LineCount(), 2);
  tri(2);
  ASSERT_EQ(c.LineCount(), 1);
  const Line_two& l = c.Lines();
  JPoint3dArray all;
  for (int i = l.m_aLine2[0].GetSize() - 1; i >= 0; --i) all.Add(l.m_aLine2[0][i]);
  for (int i = 0; i < l.m_aLine1[0].GetSize(); ++i) all.Add(l.m_aLine1[0][i]);
  EXPECT_EQ(all.GetSize(), 13);  // x = 0, 5, 10, ..., 60 at y = 5
  for (int i = 1; i < all.GetSize(); ++i) EXPECT_GT(std::fabs(all[i].x - all[i - 1].x), 1);
}

TEST(JContour, PrintModesColoursAndLabels) {
  JContour c;
  c.m_dTextHeight = 2.5;
  c.AddTriangle(JPoint3d(0, 0, 49.5), JPoint3d(10, 0, 51.5), JPoint3d(0, 10, 50.5));
  JImageArray onlyLabels = c.Print_IsoLine(CIntArray{1, 1, 1, 7}, CIntArray{10, 50, 100});
  ASSERT_EQ(onlyLabels.GetSize(), 2);
  EXPECT_EQ(onlyLabels[0]->IsA(), "TEXT");
  c.m_nLineMode = 0;
  JImageArray out = c.Print_IsoLine(CIntArray{1, 1, 1, 7}, CIntArray{10, 50, 100});
  ASSERT_EQ(out.GetSize(), 4);
  EXPECT_EQ(out[0]->IsA(), "POLYLINE");
  EXPECT_EQ(out[0]->m_nColor, 7);  // level 51: no height in [51, 52)
  EXPECT_EQ(out[2]->m_nColor, 1);  // level 50
  EXPECT_NEAR(dynamic_cast<JPolyLine*>(out[0])->getPointAt(0).z, 51, 1e-9);
  auto* label = dynamic_cast<JText*>(out[3]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_sText, "50");

  JContour r2;
  r2.m_dInterval = 0.6;  // crosses 12.6 only
  r2.AddTriangle(JPoint3d(0, 0, 12.1), JPoint3d(10, 0, 12.9), JPoint3d(0, 10, 12.9));
  JImageArray lab = r2.Print_IsoLine(CIntArray(), CIntArray());
  ASSERT_EQ(lab.GetSize(), 1);
  EXPECT_EQ(dynamic_cast<JText*>(lab[0])->m_sText, "13");
}

TEST(JContour, RefusesAnIntervalOfZeroOrLessAndAFlatRange) {
  for (double interval : {0.0, -1.0, static_cast<double>(NAN)}) {
    JContour c;
    c.m_dInterval = interval;
    c.AddTriangle(JPoint3d(0, 0, 1), JPoint3d(10, 0, 500), JPoint3d(0, 10, 250));
    EXPECT_EQ(c.LineCount(), 0);
  }
  JContour flat;
  flat.m_dMinZ = flat.m_dMaxZ = 5;
  flat.AddTriangle(JPoint3d(0, 0, 1), JPoint3d(10, 0, 5), JPoint3d(0, 10, 2));
  EXPECT_EQ(flat.LineCount(), 0);
}

// An 11 x 11 grid of survey points 10 m apart, each cell split along the diagonal that
// the height function names (true: from its lower-left corner), traced cell by cell.
template <class Height, class Diagonal>
void TraceGrid(JContour& c, const JPoint3d& o, Height z, Diagonal rising) {
  auto at = [&](int i, int j) {
    // Heights are surveyed to the centimetre.
    return JPoint3d(o.x + 10 * i, o.y + 10 * j, std::round(z(10.0 * i, 10.0 * j) * 100) / 100);
  };
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      const JPoint3d a = at(i, j), b = at(i + 1, j), cc = at(i + 1, j + 1), d = at(i, j + 1);
      if (rising(i, j)) {
        c.AddTriangle(a, b, cc);
        c.AddTriangle(a, cc, d);
      } else {
        c.AddTriangle(a, b, d);
        c.AddTriangle(b, cc, d);
      }
    }
}

struct Traced {
  int lines = 0, closed = 0;
  double length = 0;
  std::vector<double> levels;
};

// The lines as polylines: counts, closure and plan length, and no line that doubles
// back over a segment it already has.
Traced Measure(JContour& c) {
  c.m_nLineMode = 0;
  c.m_nLabel = 0;
  Traced t;
  JImageArray out = c.Print_IsoLine(CIntArray(), CIntArray());
  for (int i = 0; i < out.GetSize(); ++i) {
    auto* pl = dynamic_cast<JPolyLine*>(out[i]);
    EXPECT_NE(pl, nullptr);
    if (!pl) continue;
    ++t.lines;
    t.levels.push_back(pl->m_Points.GetSize() ? pl->m_Points[0].z : NAN);
    const JPoint3dArray& p = pl->m_Points;
    EXPECT_GE(p.GetSize(), 2);
    std::vector<std::pair<JPoint3d, JPoint3d>> segs;
    for (int k = 1; k < p.GetSize(); ++k) {
      const double d = std::hypot(p[k].x - p[k - 1].x, p[k].y - p[k - 1].y);
      EXPECT_GT(d, 1e-6) << "repeated point in line " << i;
      t.length += d;
      for (const auto& sgm : segs)
        EXPECT_FALSE((sgm.first == p[k - 1] && sgm.second == p[k]) ||
                     (sgm.first == p[k] && sgm.second == p[k - 1]))
            << "segment traced twice in line " << i;
      segs.emplace_back(p[k - 1], p[k]);
    }
    if (pl->isClosed()) ++t.closed;
  }
  return t;
}

// Levels every 0.5 m through heights surveyed to the centimetre pass through many
// survey points; the contours of a square pyramid and of a roof are known exactly.
TEST(JContour, LevelsThroughSurveyPointsGiveTheExactContours) {
  const JPoint3d origins[] = {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0),
                              JPoint3d(39000000, 4000000, 0)};
  for (const JPoint3d& o : origins) {
    SCOPED_TRACE(o.x);
    // Pyramid: top 110 at the centre, 0.2 down per metre; cells split along its ridges.
    // Level L is a square of half side 5 (110 - L): 19 closed lines, 3800 m in all.
    JContour pyramid;
    pyramid.m_dInterval = 0.5;
    TraceGrid(
        pyramid, o,
        [](double x, double y) {
          return 110 - 0.2 * std::max(std::fabs(x - 50), std::fabs(y - 50));
        },
        [](int i, int j) { return (i < 5) == (j < 5); });
    const Traced p = Measure(pyramid);
    EXPECT_EQ(p.lines, 19);
    EXPECT_EQ(p.closed, 19);
    EXPECT_NEAR(p.length, 3800, 1e-6);

    // Roof: ridge at 110 along x = 50, 0.2 down per metre to each side. Each level below
    // the ridge is two straight lines across the grid; the ridge itself is one.
    for (bool rising : {true, false}) {
      JContour roof;
      roof.m_dInterval = 0.5;
      TraceGrid(
          roof, o, [](double x, double) { return 110 - 0.2 * std::fabs(x - 50); },
          [rising](int i, int j) { return ((i + j) % 2 == 0) == rising; });
      const Traced r = Measure(roof);
      EXPECT_EQ(r.lines, 39);
      EXPECT_EQ(r.closed, 0);
      EXPECT_NEAR(r.length, 3900, 1e-6);
      EXPECT_EQ(std::count(r.levels.begin(), r.levels.end(), 110.0), 1);
    }
  }
}

// The peer: marching triangles in Python, with the rule that a vertex at a level lies
// above it, an edge traced from both its faces counted once, and the segments joined as
// a graph. It prints: segments, total length, open lines (odd nodes / 2), closed
// pieces (components without odd nodes) and nodes where more than two segments meet.
const char* const kPeer = R"PY(
import sys, math
tris = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
step = 0.5
segs, seen = [], set()
for t in tris:
    v = [(t[0], t[1], t[2]), (t[3], t[4], t[5]), (t[6], t[7], t[8])]
    lo, hi = min(p[2] for p in v), max(p[2] for p in v)
    k = math.floor(lo / step) + 1
    while k * step <= hi:
        L = k * step
        k += 1
        xs = []
        for i in range(3):
            a, b = v[i], v[(i + 1) % 3]
            if (a[2] >= L) == (b[2] >= L):
                continue
            lw, up = (a, b) if a[2] < b[2] else (b, a)
            if up[2] == L:
                xs.append((up[0], up[1]))
            else:
                f = (L - lw[2]) / (up[2] - lw[2])
                xs.append((lw[0] + (up[0] - lw[0]) * f, lw[1] + (up[1] - lw[1]) * f))
        if len(xs) != 2 or xs[0] == xs[1]:
            continue
        verts = [(p[0], p[1]) for p in v]
        if xs[0] in verts and xs[1] in verts:
            key = (L, min(xs), max(xs))
            if key in seen:
                continue
            seen.add(key)
        segs.append((L, xs[0], xs[1]))
node = lambda L, p: (L, round(p[0] * 1e5), round(p[1] * 1e5))
adj = {}
length = 0.0
for L, a, b in segs:
    length += math.hypot(b[0] - a[0], b[1] - a[1])
    na, nb = node(L, a), node(L, b)
    adj.setdefault(na, []).append(nb)
    adj.setdefault(nb, []).append(na)
odd = sum(1 for n in adj if len(adj[n]) % 2)
busy = sum(1 for n in adj if len(adj[n]) > 2)
seen, closed = set(), 0
for n in adj:
    if n in seen:
        continue
    stack, comp = [n], []
    seen.add(n)
    while stack:
        m = stack.pop()
        comp.append(m)
        for q in adj[m]:
            if q not in seen:
                seen.add(q)
                stack.append(q)
    if all(len(adj[m]) % 2 == 0 for m in comp):
        closed += 1
print(len(segs), "%.9f" % length, odd // 2, closed, busy)
)PY";

// Rolling ground surveyed to the decimetre on a 30 x 30 grid at survey coordinates, so
// that one vertex in five lies on a 0.5 m level, with a flat terrace at a level: the
// lines agree with the peer's in number, closure, segments and length.
TEST(JContour, AgreesWithAPeerContourerWhereLevelsMeetSurveyPoints) {
  const std::string dir = quortest::FreshDir("terrain_contour_peer");
  const JPoint3d o(500000, 4000000, 0);
  auto height = [](int i, int j) {
    if (i >= 12 && i <= 16 && j >= 5 && j <= 9) return 104.0;  // a terrace at a level
    const double z =
        103 + 2.2 * std::sin(i / 4.3) + 1.7 * std::cos(j / 3.1) + 0.4 * std::sin(i * j / 7.0);
    return std::round(z * 10) / 10;
  };
  auto at = [&](int i, int j) { return JPoint3d(o.x + 10 * i, o.y + 10 * j, height(i, j)); };
  JContour c;
  c.m_dInterval = 0.5;
  std::string tris;
  auto put = [&](const JPoint3d& a, const JPoint3d& b, const JPoint3d& d) {
    c.AddTriangle(a, b, d);
    for (const JPoint3d* p : {&a, &b, &d})
      tris += plat::CFormat("%.3f %.3f %.3f ", p->x, p->y, p->z);
    tris += "\n";
  };
  for (int j = 0; j < 30; ++j)
    for (int i = 0; i < 30; ++i) {
      const JPoint3d a = at(i, j), b = at(i + 1, j), cc = at(i + 1, j + 1), d = at(i, j + 1);
      if ((i * 7 + j * 3) % 5 < 2) {
        put(a, b, cc);
        put(a, cc, d);
      } else {
        put(a, b, d);
        put(b, cc, d);
      }
    }
  quortest::WriteFile(dir + "/tris.txt", tris);
  std::string got;
  ASSERT_EQ(quortest::RunPython(kPeer, {dir + "/tris.txt"}, got), 0) << got;
  long segs = -1, open = -1, closed = -1, busy = -1;
  double length = -1;
  const int read =
      std::sscanf(got.c_str(), "%ld %lf %ld %ld %ld", &segs, &length, &open, &closed, &busy);
  ASSERT_EQ(read, 5) << got;
  ASSERT_GT(segs, 500);

  const Traced t = Measure(c);
  long ours = 0;
  const Line_two& l = c.Lines();
  for (size_t i = 0; i < l.m_aLevel.size(); ++i) ours += PointCount(l, static_cast<int>(i)) - 1;
  int closedLines = 0;
  for (int v : l.m_aClosed) closedLines += v;
  EXPECT_NEAR(t.length, length, 1e-6);
  EXPECT_EQ(t.lines - closedLines, open);
  EXPECT_EQ(t.closed, closedLines);
  // A closed line repeats its first point at the end; the segments are the same.
  EXPECT_EQ(ours, segs);
  if (busy == 0)
    EXPECT_EQ(closedLines, closed);
  else
    EXPECT_GE(closedLines, closed);
}

TEST(JContour, TracesATriangulationWithProgress) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JPoint3dArray pts = terrainfix::ToArray(terrainfix::RandomPoints(2000, 8));
  CTriangle3 tri(pts);
  ASSERT_GT(tri.Calculate(), 0);
  JContour c;
  c.AddTriangle(tri);
  ASSERT_EQ(ui.progress.size(), 2u);
  EXPECT_EQ(ui.progress[1].title, "正在计算等高线...");
  EXPECT_TRUE(ui.progress[1].ended);
  // Everything that meets is joined: no two open ends of one level coincide.
  const Line_two& l = c.Lines();
  ASSERT_GT(l.m_aLevel.size(), 5u);
  std::vector<std::pair<double, JPoint3d>> ends;
  int closed = 0;
  for (size_t i = 0; i < l.m_aLevel.size(); ++i) {
    EXPECT_NEAR(l.m_aLevel[i], std::round(l.m_aLevel[i]), 1e-6);
    const int k = static_cast<int>(i);
    if (l.m_aClosed[i]) {
      ++closed;
      continue;
    }
    ends.emplace_back(l.m_aLevel[i], l.m_aLine1[k].last());
    ends.emplace_back(l.m_aLevel[i], l.m_aLine2[k].last());
  }
  EXPECT_GT(closed, 0);
  for (size_t a = 0; a < ends.size(); ++a)
    for (size_t b = a + 1; b < ends.size(); ++b)
      if (std::fabs(ends[a].first - ends[b].first) < 1e-4) {
        EXPECT_GT((ends[a].second - ends[b].second).length(), 1e-4);
      }
}

}  // namespace
