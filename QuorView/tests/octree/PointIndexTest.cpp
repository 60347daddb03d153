// The octree's point index against a plain list: every box query must report exactly
// the entries inside the closed box, through one-by-one inserts, bulk builds, bulk
// additions to a built index, placing, removals and the packing of moved leaves.
#include "../../kernel/src/octree/OctreeIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

namespace {

using quorview_octree::PointEntry;
using quorview_octree::PointIndex;

constexpr double kFarAway = HUGE_VAL;

// Distinct node addresses the index only stores and compares.
struct Nodes {
  std::vector<char> room = std::vector<char>(200000);
  OctreeNode* operator()(std::size_t i) { return reinterpret_cast<OctreeNode*>(&room[i]); }
};

using Key = std::tuple<uint32_t, const OctreeNode*, double, double, double>;

Key KeyOf(const PointEntry& e) { return {e.pending, e.node, e.c[0], e.c[1], e.c[2]}; }

class Model {
 public:
  PointIndex index;
  std::vector<PointEntry> all;

  std::vector<Key> found(const double lo[3], const double hi[3]) const {
    std::vector<Key> got;
    index.queryEntries(lo, hi, [&](const PointEntry& e) { got.push_back(KeyOf(e)); });
    std::sort(got.begin(), got.end());
    return got;
  }
  std::vector<Key> want(const double lo[3], const double hi[3]) const {
    std::vector<Key> w;
    for (const PointEntry& e : all)
      if (e.c[0] >= lo[0] && e.c[0] <= hi[0] && e.c[1] >= lo[1] && e.c[1] <= hi[1] && e.c[2] >= lo[2] &&
          e.c[2] <= hi[2])
        w.push_back(KeyOf(e));
    std::sort(w.begin(), w.end());
    return w;
  }
  // Boxes around stored points (closed at exactly their coordinates), random boxes,
  // boxes reaching infinity, and the whole space.
  void check(std::mt19937& rng, const char* step) const {
    ASSERT_EQ(all.size(), index.size()) << step;
    std::uniform_real_distribution<double> u(-10, 110), w(0, 6);
    for (int q = 0; q < 120; ++q) {
      double lo[3], hi[3];
      if (q % 3 == 0 && !all.empty()) {
        const PointEntry& e = all[rng() % all.size()];
        const double r = q % 2 ? 0 : w(rng);
        for (int a = 0; a < 3; ++a) lo[a] = e.c[a] - r, hi[a] = e.c[a] + r;
      } else {
        for (int a = 0; a < 3; ++a) lo[a] = u(rng), hi[a] = lo[a] + w(rng) * (q % 5 == 1 ? 10 : 1);
      }
      if (q % 17 == 0) hi[rng() % 3] = kFarAway;
      if (q % 19 == 0) lo[rng() % 3] = -kFarAway;
      ASSERT_EQ(want(lo, hi), found(lo, hi)) << step << ", query " << q;
    }
    const double lo[3] = {-kFarAway, -kFarAway, -kFarAway}, hi[3] = {kFarAway, kFarAway, kFarAway};
    ASSERT_EQ(want(lo, hi), found(lo, hi)) << step << ", whole space";
  }
};

// Points of a survey: many exact duplicates, a sorted alignment, a few lying at
// infinity; some entries wait for their node.
std::vector<PointEntry> Survey(std::mt19937& rng, std::size_t n, uint32_t firstId, Nodes& nodes) {
  std::uniform_real_distribution<double> u(0, 100);
  std::uniform_int_distribution<int> grid(0, 20);
  std::vector<PointEntry> out;
  for (std::size_t i = 0; i < n; ++i) {
    const uint32_t id = firstId + static_cast<uint32_t>(i);
    PointEntry e{{0, 0, 0}, (i % 4 == 0) ? nullptr : nodes(id), id};
    switch (i % 5) {
      case 0:
      case 1:
        for (double& c : e.c) c = grid(rng) * 5.0;
        break;
      case 2:
        e.c[0] = 0.01 * id, e.c[1] = 50 + 0.005 * id, e.c[2] = 3;
        break;
      default:
        for (double& c : e.c) c = u(rng);
    }
    if (i % 97 == 0) e.c[rng() % 3] = (i % 2 ? kFarAway : -kFarAway);
    out.push_back(e);
  }
  return out;
}

TEST(PointIndex, QueriesMatchAPlainListThroughEveryWayOfFillingAndEmptying) {
  std::mt19937 rng(11);
  Nodes nodes;
  Model m;
  uint32_t next = 0;
  auto fresh = [&](std::size_t n) {
    auto v = Survey(rng, n, next, nodes);
    next += static_cast<uint32_t>(n);
    return v;
  };

  for (const PointEntry& e : fresh(3000)) {
    m.index.insert(e);
    m.all.push_back(e);
  }
  m.check(rng, "inserted one by one");

  // As many again as the index holds: a rebuild over the moved and the fresh entries.
  auto more = fresh(3500);
  m.index.addAll(more.size(), [&](auto add) {
    for (const PointEntry& e : more) add(e);
  });
  m.all.insert(m.all.end(), more.begin(), more.end());
  m.check(rng, "bulk added to a filled index");

  // Fewer than the index holds: they go in one by one.
  more = fresh(900);
  m.index.addAll(more.size(), [&](auto add) {
    for (const PointEntry& e : more) add(e);
  });
  m.all.insert(m.all.end(), more.begin(), more.end());
  m.check(rng, "a few added in bulk");

  auto nodeOf = [&](uint32_t id) { return nodes(id); };
  for (std::size_t i = 0; i < m.all.size(); i += 2)
    if (!m.all[i].node) {
      m.index.place(m.all[i].c, m.all[i].pending, nodeOf(m.all[i].pending));
      m.all[i].node = nodeOf(m.all[i].pending);
    }
  m.check(rng, "some placed one by one");
  m.index.placeAll(nodeOf);
  for (PointEntry& e : m.all)
    if (!e.node) e.node = nodeOf(e.pending);
  m.check(rng, "all placed");

  std::shuffle(m.all.begin(), m.all.end(), rng);
  for (std::size_t i = 0; i < m.all.size() / 3; ++i) m.index.remove(m.all[i]);
  m.all.erase(m.all.begin(), m.all.begin() + static_cast<std::ptrdiff_t>(m.all.size() / 3));
  m.check(rng, "a third removed");

  // A tightly built index that then takes many single points: leaves move to the end of
  // the entry array until the moved ones are packed away.
  m.index.clear();
  m.index.addAll(m.all.size(), [&](auto add) {
    for (const PointEntry& e : m.all) add(e);
  });
  m.check(rng, "rebuilt");
  for (int round = 0; round < 3; ++round) {
    for (PointEntry e : fresh(6000)) {
      e.node = nodeOf(e.pending);  // removal goes by node: only placed entries are removed
      m.index.insert(e);
      m.all.push_back(e);
    }
    std::shuffle(m.all.begin(), m.all.end(), rng);
    for (int i = 0; i < 2000; ++i) {
      m.index.remove(m.all.back());
      m.all.pop_back();
    }
    m.check(rng, "inserts and removals after a build");
  }

  for (const PointEntry& e : m.all) m.index.remove(e);
  m.all.clear();
  m.check(rng, "emptied");
}

// Points at infinity alone make no tree; they are still placed, found and removed.
TEST(PointIndex, PointsAtInfinityAloneArePlacedAndRemoved) {
  Nodes nodes;
  PointIndex index;
  index.insert(PointEntry{{kFarAway, 1, 2}, nullptr, 4});
  index.insert(PointEntry{{-kFarAway, 1, 2}, nodes(1), 1});
  const double lo[3] = {-kFarAway, 0, 0}, hi[3] = {kFarAway, 5, 5};
  index.place(std::array<double, 3>{kFarAway, 1, 2}.data(), 4, nodes(4));
  std::vector<const OctreeNode*> seen;
  index.query(lo, hi, [&](OctreeNode* n) { seen.push_back(n); });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ((std::vector<const OctreeNode*>{nodes(1), nodes(4)}), seen);

  index.remove(PointEntry{{kFarAway, 1, 2}, nodes(4), 0});
  EXPECT_EQ(1u, index.size());
  seen.clear();
  index.query(lo, hi, [&](OctreeNode* n) { seen.push_back(n); });
  EXPECT_EQ((std::vector<const OctreeNode*>{nodes(1)}), seen);
}

// Enough points for the entry array to leave the heap for a mapping and grow there,
// one point at a time and then in bulk.
TEST(PointIndex, AGrowingLargeIndexKeepsEveryEntry) {
  std::mt19937 rng(5);
  Nodes nodes;
  Model m;
  std::vector<PointEntry> pts = Survey(rng, 150000, 0, nodes);
  for (std::size_t i = 0; i < 70000; ++i) {
    pts[i].node = nodes(i);
    m.index.insert(pts[i]);
    m.all.push_back(pts[i]);
  }
  m.check(rng, "inserted one by one");
  m.index.addAll(80000, [&](auto add) {
    for (std::size_t i = 70000; i < pts.size(); ++i) add(pts[i]);
  });
  m.all.insert(m.all.end(), pts.begin() + 70000, pts.end());
  m.check(rng, "bulk added");
}

}  // namespace
