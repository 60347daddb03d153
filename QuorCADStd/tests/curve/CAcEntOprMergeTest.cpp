/*
 * Joins polylines through CAcEntOpr on small shapes whose result can be worked out by hand, and on
 * one long random contour. Make builds loose polylines from vertex lists; the tests append them to
 * a drawing and merge by id, or keep raw pointers in a list and merge that. Results are read back
 * vertex by vertex. Some tests run at the origin and again at x = 500000, y = 4000000, where
 * doubles are coarser. Loose entities belong to no drawing, so the test frees them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"

namespace {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// A bulge is the tangent of a quarter of the arc's included angle. It belongs to the segment that
// leaves this vertex, and its sign gives the turning direction.
struct V {
  double x, y, b;
};

// The polyline returned is in no drawing yet, so the caller must pass it on: to a unique_ptr, to
// Append, or to a list that DeleteEntity frees later.
AcDbPolyline* Make(const std::vector<V>& vs, bool closed = false) {
  auto* p = new AcDbPolyline;
  for (const V& v : vs) p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y), v.b);
  p->setClosed(closed);
  return p;
}

// Gives an empty list when the id does not open as a polyline, and then leaves *closed as it was.
// Tests start their flag at the value they do not expect, so a failed read cannot pass.
std::vector<V> Read(AcDbObjectId id, bool* closed = nullptr) {
  std::vector<V> out;
  AcDbPolyline* p = nullptr;
  if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk) return out;
  for (unsigned int i = 0; i < p->numVerts(); ++i) {
    AcGePoint2d pt;
    double b = 0;
    p->getPointAt(i, pt);
    p->getBulgeAt(i, b);
    out.push_back({pt.x, pt.y, b});
  }
  if (closed) *closed = p->isClosed();
  p->close();
  return out;
}

void ExpectVerts(const std::vector<V>& got, const std::vector<V>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The tolerance grows with the coordinates: 1e-9 near the origin, 0.004 at y = 4000000. Bulges
    // do not depend on position and keep a fixed 1e-12.
    const double tol = 1e-9 * std::max({1.0, std::abs(want[i].x), std::abs(want[i].y)});
    EXPECT_NEAR(got[i].x, want[i].x, tol) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tol) << what << " vertex " << i;
    EXPECT_NEAR(got[i].b, want[i].b, 1e-12) << what << " bulge " << i;
  }
}

TEST(CAcEntOprMerge, ReverseKeepsEverySegmentsCurvature) {
  std::unique_ptr<AcDbPolyline> p(Make({{0, 0, 0.5}, {1, 0, 0}, {2, 1, -0.25}}, true));
  EXPECT_EQ(CAcEntOpr::Reverse(p.get()), 1);
  std::vector<V> got;
  for (unsigned int i = 0; i < p->numVerts(); ++i) {
    AcGePoint2d pt;
    double b;
    p->getPointAt(i, pt);
    p->getBulgeAt(i, b);
    got.push_back({pt.x, pt.y, b});
  }
  // Segments (2,1)->(1,0) was 0, (1,0)->(0,0) was 0.5, closing (0,0)->(2,1) was -0.25.
  ExpectVerts(got, {{2, 1, -0.0}, {1, 0, -0.5}, {0, 0, 0.25}}, "reversed");
}

// The joins of the usual cases: end to start, start to start (the first piece turned
// round), three sides of a triangle in any direction closing into one, an arc piece
// keeping its bulge on the vertex that now begins it.
TEST(CAcEntOprMerge, ChainsPiecesAndClosesRings) {
  for (const double off : {0.0, 5e5}) {
    const double x = off, y = 8 * off;
    WorkingDrawing d;
    const AcDbObjectId ms = d.db()->modelSpaceId();
    AcArray<AcDbObjectId> two;
    two.append(Append(ms, Make({{x, y, 0}, {x + 1, y, 0}})));
    two.append(Append(ms, Make({{x + 1, y, 0}, {x + 2, y, 0}})));
    AcArray<AcDbObjectId> one = CAcEntOpr::MergePline(two, 1e-5, 1);
    ASSERT_EQ(one.length(), 1);
    ExpectVerts(Read(one[0]), {{x, y, 0}, {x + 1, y, 0}, {x + 2, y, 0}}, "end to start");
    EXPECT_EQ(CAcEntOpr::IsErasedEntity(two[1]), 1);

    AcArray<AcDbObjectId> starts;
    starts.append(Append(ms, Make({{x, y, 0}, {x + 1, y, 0}})));
    starts.append(Append(ms, Make({{x, y, 0}, {x, y + 1, 0}})));
    one = CAcEntOpr::MergePline(starts, 1e-5, 0);
    ASSERT_EQ(one.length(), 1);
    // The first piece is reversed to end at the shared start (x, y), and the second runs on from
    // it. The shared point appears once, so 2 + 2 vertices give 3.
    ExpectVerts(Read(one[0]), {{x + 1, y, 0}, {x, y, 0}, {x, y + 1, 0}}, "start to start");
    EXPECT_EQ(CAcEntOpr::IsErasedEntity(starts[1]), 0) << "kept without erase";

    // Three pieces hold six vertices. The two joins drop one each, which leaves four with the last
    // equal to the first; that one goes too, and the closed flag takes its place.
    AcArray<AcDbObjectId> tri;
    tri.append(Append(ms, Make({{x + 4, y, 0}, {x, y, 0}})));
    tri.append(Append(ms, Make({{x + 4, y + 3, 0}, {x + 4, y, 0}})));
    tri.append(Append(ms, Make({{x, y, 0}, {x + 4, y + 3, 0}})));
    one = CAcEntOpr::MergePline(tri, 1e-5, 1);
    ASSERT_EQ(one.length(), 1);
    bool closed = false;
    const std::vector<V> ring = Read(one[0], &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(ring.size(), 3u) << "the repeated start vertex is dropped";

    AcArray<AcDbObjectId> arc;
    arc.append(Append(ms, Make({{x + 2, y, 0}, {x + 3, y, 0}})));
    arc.append(Append(ms, Make({{x, y, 0.4}, {x + 2, y, 0}})));
    one = CAcEntOpr::MergePline(arc, 1e-5, 1);
    ASSERT_EQ(one.length(), 1);
    // The first is turned round to meet the arc piece's start, the arc piece then turned
    // round to run on from it: its bulge moves to (2,0) and changes sign.
    ExpectVerts(Read(one[0]), {{x + 3, y, 0}, {x + 2, y, -0.4}, {x, y, -0.0}}, "arc piece");
  }
}

TEST(CAcEntOprMerge, ZeroToleranceAndShortLists) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  AcArray<AcDbObjectId> near;
  // The ends of this piece lie 1e-9 apart, which 1e-5 would take as meeting but zero does not. Its
  // end equals the next piece's start exactly, so those join into 4 + 2 - 1 = 5 vertices. The
  // third piece touches only the inner vertex (1,1) and stays separate.
  near.append(Append(ms, Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1e-9, 0, 0}})));
  near.append(Append(ms, Make({{1e-9, 0, 0}, {-1, 0, 0}})));
  near.append(Append(ms, Make({{1, 1, 0}, {2, 2, 0}})));
  AcArray<AcDbObjectId> out = CAcEntOpr::MergePline(near, 0.0, 1);
  ASSERT_EQ(out.length(), 2) << "only identical ends join";
  bool closed = true;
  EXPECT_EQ(Read(out[0], &closed).size(), 5u);
  EXPECT_FALSE(closed) << "no chain closes at zero tolerance";

  AcArray<AcDbObjectId> single;
  // This piece ends on its own start, yet a list of one id is not closed up: the repeated vertex
  // must remain.
  single.append(Append(ms, Make({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}})));
  out = CAcEntOpr::MergePline(single, 1e-5, 1);
  ASSERT_EQ(out.length(), 1);
  EXPECT_EQ(Read(out[0]).size(), 3u) << "one id comes back untouched";
  EXPECT_EQ(CAcEntOpr::MergePline(AcArray<AcDbObjectId>(), 1e-5, 1).length(), 0);

  // Ids that do not open as polylines are left out.
  AcArray<AcDbObjectId> mixed;
  mixed.append(Append(ms, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
  mixed.append(AcDbObjectId::kNull);
  mixed.append(Append(ms, Make({{5, 5, 0}, {6, 5, 0}})));
  out = CAcEntOpr::MergePline(mixed, 1e-5, 1);
  ASSERT_EQ(out.length(), 1);
  EXPECT_EQ(out[0], mixed[2]);
}

// A long contour cut into pieces, shuffled and some turned round, joins back into the
// contour itself (in one direction or the other) at survey coordinates.
TEST(CAcEntOprMerge, ShuffledContourPiecesJoinBack) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  // The seed is fixed, but the standard leaves the distributions and shuffle to the library, so
  // the contour can differ between toolchains. The checks compare only with the contour itself.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> step(0.5, 2.0), turn(-0.6, 0.6);
  std::vector<V> contour;
  double x = 512000.125, y = 4012000.375, a = 0;
  for (int i = 0; i < 2001; ++i) {
    contour.push_back({x, y, 0});
    a += turn(rng);
    const double s = step(rng);
    x += s * std::cos(a), y += s * std::sin(a);
  }
  std::vector<std::vector<V>> pieces;
  // Cuts 1 to 7 segments at a time, and neighbours share the cut vertex: with i = 0 and n = 3 the
  // piece holds vertices 0 to 3 and the next begins at 3. From i = 1998 a draw of 7 is capped at j
  // = 2000, the last vertex, which ends the loop.
  for (std::size_t i = 0; i + 1 < contour.size();) {
    const std::size_t n = 1 + rng() % 7;
    const std::size_t j = std::min(contour.size() - 1, i + n);
    pieces.emplace_back(contour.begin() + static_cast<long>(i), contour.begin() + static_cast<long>(j) + 1);
    i = j;
  }
  std::shuffle(pieces.begin(), pieces.end(), rng);
  AcArray<AcDbObjectId> ids;
  for (auto& p : pieces) {
    // Swapping the vertex order is enough to turn a piece round, because the contour has no bulges
    // to shift.
    if (rng() % 2) std::reverse(p.begin(), p.end());
    ids.append(Append(ms, Make(p)));
  }
  const AcArray<AcDbObjectId> out = CAcEntOpr::MergePline(ids, 1e-5, 1);
  ASSERT_EQ(out.length(), 1);
  std::vector<V> got = Read(out[0]);
  ASSERT_EQ(got.size(), contour.size());
  // Nothing fixes which way the merged chain runs, so it is turned to start at the contour's first
  // point.
  if (std::abs(got.front().x - contour.front().x) > 1e-6) std::reverse(got.begin(), got.end());
  for (V& v : got) v.b = 0;
  ExpectVerts(got, contour, "contour");
}

// Here the list itself is the result. Entries 0 and 2 both end at (1,0), so the latter is turned
// round and joined on, giving (0,0), (1,0), (2,0). The line stays in the list, whereas the id form
// leaves it out.
TEST(CAcEntOprMerge, FreeStandingPiecesJoinInOnePass) {
  AcArray<void*> ents;
  ents.append(Make({{0, 0, 0}, {1, 0, 0}}));
  ents.append(new AcDbLine(AcGePoint3d(9, 9, 0), AcGePoint3d(10, 9, 0)));
  ents.append(Make({{2, 0, 0}, {1, 0, 0}}));
  ents.append(Make({{7, 7, 0}, {8, 8, 0}}));
  CAcEntOpr::MergePline(ents, 1e-5);
  ASSERT_EQ(ents.length(), 3) << "the joined piece is gone from the list";
  auto* p = AcDbPolyline::cast(static_cast<AcDbObject*>(ents[0]));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->numVerts(), 3u);
  AcGePoint2d last;
  p->getPointAt(2, last);
  EXPECT_EQ(last, AcGePoint2d(2, 0));
  CAcEntOpr::DeleteEntity(ents);
}

// Free-standing pieces that chain into a ring in the one pass come back as one closed
// polyline, its repeated start dropped; a chain whose ends stay apart stays open.
TEST(CAcEntOprMerge, FreeStandingChainThatGrowsIntoARingIsClosed) {
  struct Case {
    const char* name;
    std::vector<std::vector<V>> pieces;  // offsets from the site origin
    std::size_t verts;
    bool closed;
  };
  // Counts follow from two vertices per piece, less one per join, less one for a ring's repeated
  // start. The square: 8 - 3 - 1 = 4. The last case: 6 - 2 = 4, open because (0,1) is 1 away from
  // (0,0).
  const Case cases[] = {
      {"triangle in order", {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {0, 10, 0}}, {{0, 10, 0}, {0, 0, 0}}}, 3, true},
      {"triangle, pieces turned round",
       {{{10, 0, 0}, {0, 0, 0}}, {{10, 0, 0}, {0, 10, 0}}, {{0, 0, 0}, {0, 10, 0}}}, 3, true},
      {"square with an arc side",
       {{{0, 0, 0}, {8, 0, 0}}, {{8, 0, 0.4}, {8, 8, 0}}, {{0, 8, 0}, {8, 8, 0}}, {{0, 8, 0}, {0, 0, 0}}}, 4, true},
      {"ends a metre apart", {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {0, 10, 0}}, {{0, 10, 0}, {0, 1, 0}}}, 4, false},
  };
  for (const double off : {0.0, 5e5}) {
    const double x = off, y = 8 * off;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (off > 0 ? " at survey coordinates" : " at the origin"));
      AcArray<void*> ents;
      for (const auto& piece : c.pieces) {
        std::vector<V> at = piece;
        for (V& v : at) v.x += x, v.y += y;
        ents.append(Make(at));
      }
      CAcEntOpr::MergePline(ents, 1e-5);
      ASSERT_EQ(ents.length(), 1);
      auto* p = AcDbPolyline::cast(static_cast<AcDbObject*>(ents[0]));
      ASSERT_TRUE(p);
      EXPECT_EQ(p->numVerts(), c.verts);
      EXPECT_EQ(p->isClosed(), c.closed);
      AcGePoint2d first, last;
      p->getPointAt(0, first);
      p->getPointAt(p->numVerts() - 1, last);
      EXPECT_GT(first.distanceTo(last), 0.5) << "no vertex repeated at the join";
      if (std::string(c.name) == "square with an arc side") {
        // The arc keeps its bulge through the joins and the closing.
        double sum = 0;
        // Turning a piece round moves its bulge to another vertex and flips the sign, so
        // magnitudes are summed: a lost arc would give 0, a doubled one 0.8.
        for (unsigned int i = 0; i < p->numVerts(); ++i) {
          double b = 0;
          p->getBulgeAt(i, b);
          sum += std::fabs(b);
        }
        EXPECT_NEAR(sum, 0.4, 1e-12);
      }
      CAcEntOpr::DeleteEntity(ents);
    }
  }
}

// A 2-D polyline becomes one light-weight polyline by way of its pieces, made in the
// record the source lives in (a block here), not in model space.
TEST(CAcEntOprMerge, OldPolylineBecomesOneInItsOwnRecord) {
  WorkingDrawing d;
  const AcDbObjectId block = cadstdtest::AddBlock(d.db(), "Old");
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(500000, 4000000, 0));
  pts.append(AcGePoint3d(500010, 4000000, 0));
  pts.append(AcGePoint3d(500010, 4000005, 0));
  const AcDbObjectId old = Append(block, new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
  const AcDbObjectId made = CAcEntOpr::Db2DPlineToPline(old);
  ASSERT_FALSE(made.isNull());
  AcDbPolyline* p = nullptr;
  ASSERT_EQ(acdbOpenObject(p, made, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(p->ownerId(), block);
  EXPECT_EQ(p->numVerts(), 3u);
  p->close();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, d.db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  // The iterator belongs to the caller, hence the delete below. Being done at once means the
  // record is empty.
  ms->newIterator(it);
  EXPECT_TRUE(it->done()) << "nothing strays into model space";
  delete it;
  ms->close();
  EXPECT_EQ(CAcEntOpr::IsErasedEntity(old), 0) << "the source stays";
  EXPECT_TRUE(CAcEntOpr::Db2DPlineToPline(AcDbObjectId::kNull).isNull());
}

}  // namespace
