#include "QuorView/Octree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "QuorView/JBoundingBox.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "QuorViewTestGeom.h"
#include "UiRecorder.h"

namespace {

using quortest::viewgeom::P;

// Nodes of a subtree, node before children, children in slot order.
std::vector<OctreeNode*> PreOrder(OctreeNode* top) {
  std::vector<OctreeNode*> out, stack{top};
  while (!stack.empty()) {
    OctreeNode* v = stack.back();
    stack.pop_back();
    out.push_back(v);
    for (int s = 7; s >= 0; --s)
      if (v->GetChild(s)) stack.push_back(v->GetChild(s));
  }
  return out;
}

// Shape of a tree as text: every node's point, text, slot and parent's position.
std::string Shape(OctreeNode* root) {
  std::string s;
  auto nodes = root ? PreOrder(root) : std::vector<OctreeNode*>{};
  for (OctreeNode* v : nodes) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.9g,%.9g,%.9g)%s@%d|", v->X(), v->Y(), v->Z(), v->GetID().c_str(),
                  v->GetIndex());
    s += buf;
  }
  return s;
}

std::string Describe(const OctreeNode* v) {
  if (!v) return "null";
  char buf[160];
  std::snprintf(buf, sizeof buf, "(%.9g,%.9g,%.9g)%s", v->X(), v->Y(), v->Z(), v->GetID().c_str());
  return buf;
}

TEST(OctreeNode, OctantOfAPointAroundTheCentre) {
  OctreeNode root(P(0, 0, 0), "0");
  struct Case {
    JPoint3d p;
    int slot;
  };
  const Case cases[] = {
      {P(1, 1, 1), 7},          {P(-1, 1, -1), 1},  {P(1, -1, -1), 2},      {P(-1, -1, 1), 4},
      {P(-1, -1, -1), 0},       {P(0, 0, 0.5), 7},  {P(0, 0, 0.0000009), -1}, {P(0, 0, -0.0000011), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(root.findChild(c.p), c.slot) << c.p.x << "," << c.p.y << "," << c.p.z;
  JPoint3d centre = P(5, 5, 5);
  EXPECT_EQ(root.findChild(P(1, 1, 1), &centre), 0);
}

// Both forms of a tree: nodes built by hand (plain walks) and an index.
struct Pair {
  std::unique_ptr<OctreeNode> plain;
  Octree index;
  std::vector<OctreeNode*> plainNew, indexNew;

  void add(JPoint3d p, const std::string& id) {
    int newA = -1, newB = -1;
    OctreeNode* a;
    if (!plain) {
      plain = std::make_unique<OctreeNode>(p, id);
      a = plain.get();
      newA = 1;
    } else {
      a = plain->add(p, id, &newA);
    }
    OctreeNode* b = index.add(p, id, &newB);
    ASSERT_EQ(newA, newB);
    ASSERT_EQ(Describe(a), Describe(b));
  }
};

TEST(OctreeNode, InsertionKeepsCoincidentPointsOnceAndJoinsTheirTexts) {
  Pair t;
  t.add(P(1, 1, 1), "3");
  int bNew = -1;
  OctreeNode* again = t.index.add(P(1, 1, 1.0000009), "7", &bNew);
  EXPECT_EQ(bNew, 0);
  EXPECT_EQ(again, t.index.GetRoot());
  EXPECT_EQ(again->GetID(), "3:7");
  t.index.add(P(1, 1, 1), "", &bNew);
  EXPECT_EQ(again->GetID(), "3:7:");

  // An empty text stays empty.
  OctreeNode bare(P(0, 0, 0), "");
  bare.add(P(0, 0, 0), "9", &bNew);
  EXPECT_EQ(bNew, 0);
  EXPECT_EQ(bare.GetID(), "");

  // Children go below the node of their octant, a coordinate equal to the centre's
  // counting as above it.
  OctreeNode root(P(0, 0, 0), "r");
  OctreeNode* a = root.add(P(1, 1, 1), "a", &bNew);
  EXPECT_EQ(bNew, 1);
  OctreeNode* b = root.add(P(0, 0, 0.5), "b", &bNew);
  EXPECT_EQ(root.GetChild(7), a);
  EXPECT_EQ(b->GetParent(), a);
  EXPECT_EQ(b->GetIndex(), 0);
  EXPECT_EQ(root.GetIndex(), -1);
}

TEST(Octree, PlanIndexStoresPointsAtZeroHeight) {
  Octree t;
  t.SetIs3D(0);
  int bNew = 0;
  OctreeNode* a = t.add(P(1, 2, 3), "0", &bNew);
  OctreeNode* b = t.add(P(1, 2, 7), "1", &bNew);
  EXPECT_EQ(a, b);
  EXPECT_EQ(bNew, 0);
  EXPECT_EQ(a->Z(), 0);
  EXPECT_EQ(t.find(P(1, 2, 50), 0.1), a);
  t.Reset();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.Is3D(), 0);
  EXPECT_EQ(t.depth(), 0);
  EXPECT_EQ(t.find(P(0, 0, 0), 1), nullptr);
  EXPECT_EQ(t.nearest(P(0, 0, 0), 1), nullptr);
}

TEST(OctreeNode, RadiusSearchModes) {
  Pair t;
  t.add(P(0, 0, 0), "0");
  t.add(P(0.5, 0, 0), "1");
  t.add(P(-0.5, 0, 0), "2");
  for (OctreeNode* root : {t.plain.get(), t.index.GetRoot()}) {
    // The distance test is strict.
    EXPECT_EQ(root->find(P(0, 0, 0), 0, 0), nullptr);
    EXPECT_EQ(Describe(root->find(P(0.4, 0, 0), 1, 0)), "(0,0,0)0");
    // Mode 1 answers from below first: children before their parent.
    EXPECT_EQ(Describe(root->find(P(0.4, 0, 0), 1, 1)), "(-0.5,0,0)2");
    EXPECT_EQ(Describe(root->find(P(0.4, 0, 0), 0.2, 1)), "(0.5,0,0)1");
    ASSERT_NE(root->GetChild(7), nullptr);
    root->GetChild(7)->SetEnable(0);
    EXPECT_EQ(Describe(root->find(P(0.4, 0, 0), 0.45, 1)), "(0,0,0)0");
    root->SetEnable(0);
    EXPECT_EQ(Describe(root->find(P(0.4, 0, 0), 1, 0)), "(-0.5,0,0)2");
    EXPECT_EQ(Describe(root->find(P(0.4, 0, 0), 0.45, 1)), "null");
    root->SetEnable(1);
    root->GetChild(7)->SetEnable(1);
  }
}

TEST(OctreeNode, DepthBoxesAndEnable) {
  Pair t;
  t.add(P(0, 0, 0), "0");
  EXPECT_EQ(t.index.depth(), 1);
  EXPECT_EQ(t.plain->depth(), 1);
  t.add(P(1, 2, 3), "1");
  t.add(P(-4, 5, -6), "2");
  t.add(P(2, 3, 4), "3");
  EXPECT_EQ(t.index.depth(), 3);
  EXPECT_EQ(t.plain->depth(), 3);
  for (OctreeNode* root : {t.plain.get(), t.index.GetRoot()}) {
    JBoundingBox box = root->GetBox();
    // (the box grows from the tiny cube around its first point)
    EXPECT_NEAR(box.ptMin.x, -4, 1e-9);
    EXPECT_NEAR(box.ptMax.y, 5, 1e-9);
    EXPECT_NEAR(box.ptMin.z, -6, 1e-9);
    EXPECT_NEAR(box.ptMax.z, 4, 1e-9);
    EXPECT_EQ(root->GetChild(7)->depthReverse(), 1);

    root->Enable(0);
    auto nodes = PreOrder(root);
    EXPECT_EQ(root->IsEnabled(), 1);
    for (std::size_t i = 1; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->IsEnabled(), 0) << i;
    root->Enable(1);
    for (OctreeNode* v : nodes) EXPECT_EQ(v->IsEnabled(), 1);
  }
  // The index's boxes follow later insertions.
  t.index.add(P(100, 0, 0), "4", nullptr);
  EXPECT_NEAR(t.index.GetRoot()->GetBox().ptMax.x, 100, 1e-9);
}

TEST(OctreeNode, SubNodeDataListsTheSubtreeDepthFirstInSlotOrder) {
  Octree t;
  t.add(P(0, 0, 0), "0", nullptr);
  t.add(P(1, 1, 1), "1", nullptr);
  t.add(P(-1, -1, -1), "2", nullptr);
  t.add(P(2, 2, 2), "3", nullptr);
  t.add(P(0.5, 0.5, 0.5), "4", nullptr);
  JPoint3dArray pts;
  std::vector<std::string> ids;
  t.GetRoot()->SubNodeData(pts, ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"2", "1", "4", "3"}));
  ASSERT_EQ(pts.GetSize(), 4);
  EXPECT_EQ(pts[0].x, -1);
  EXPECT_EQ(pts[3].x, 2);
}

// An independent model of the tree, written the plain recursive way, for small sizes.
struct Ref {
  double p[3];
  std::string id;
  Ref* c[8] = {};
  Ref* parent = nullptr;
  int en = 1;
  double lo[3], hi[3];
  Ref(const double q[3], std::string s) : id(std::move(s)) {
    for (int a = 0; a < 3; ++a) p[a] = lo[a] = hi[a] = q[a];
  }
  ~Ref() {
    for (Ref* k : c) delete k;
  }
  int slotOf(const double q[3]) const {
    if (std::fabs(q[0] - p[0]) <= 1e-6 && std::fabs(q[1] - p[1]) <= 1e-6 && std::fabs(q[2] - p[2]) <= 1e-6) return -1;
    return (q[0] >= p[0] ? 2 : 0) + (q[1] >= p[1] ? 1 : 0) + (q[2] >= p[2] ? 4 : 0);
  }
  Ref* add(const double q[3], const std::string& s, int& isNew) {
    const int k = slotOf(q);
    if (k < 0) {
      if (!id.empty()) id += ":" + s;
      isNew = 0;
      return this;
    }
    if (c[k]) return c[k]->add(q, s, isNew);
    c[k] = new Ref(q, s);
    c[k]->parent = this;
    for (Ref* a = this; a; a = a->parent)
      for (int i = 0; i < 3; ++i) a->lo[i] = std::min(a->lo[i], q[i]), a->hi[i] = std::max(a->hi[i], q[i]);
    isNew = 1;
    return c[k];
  }
  static bool in(const double q[3], const double l[3], const double h[3]) {
    for (int i = 0; i < 3; ++i)
      if (!(l[i] <= q[i] && q[i] <= h[i])) return false;
    return true;
  }
  bool meets(const double l[3], const double h[3]) const {
    for (int i = 0; i < 3; ++i)
      if (!(std::min(hi[i], h[i]) >= std::max(lo[i], l[i]))) return false;
    return true;
  }
  // Radius (dist >= 0) or box search as the index's walk is described.
  Ref* find(const double q[3], double r, const double l[3], const double h[3], bool radius, int mode) {
    auto d2 = [&](const Ref* n) {
      double s2 = 0;
      for (int i = 0; i < 3; ++i) s2 += (n->p[i] - q[i]) * (n->p[i] - q[i]);
      return s2;
    };
    if (mode == 0 && en && (radius ? std::sqrt(d2(this)) < r : in(p, l, h))) return this;
    for (Ref* k : c)
      if (k && k->meets(l, h))
        if (Ref* f = k->find(q, r, l, h, radius, mode)) return f;
    if (mode == 0 || !en) return nullptr;
    Ref* best = nullptr;
    double bd = 0;
    auto consider = [&](Ref* n) {
      if (in(n->p, l, h) && (!best || d2(n) < bd)) best = n, bd = d2(n);
    };
    consider(this);
    for (Ref* k : c)
      if (k && k->en) consider(k);
    return best;
  }
  void pre(std::vector<Ref*>& out) {
    out.push_back(this);
    for (Ref* k : c)
      if (k) k->pre(out);
  }
};

std::string Describe(const Ref* v) {
  if (!v) return "null";
  char buf[160];
  std::snprintf(buf, sizeof buf, "(%.9g,%.9g,%.9g)%s", v->p[0], v->p[1], v->p[2], v->id.c_str());
  return buf;
}

std::string ShapeOf(Ref* root) {
  std::string s;
  std::vector<Ref*> nodes;
  if (root) root->pre(nodes);
  for (Ref* v : nodes) {
    int slot = -1;
    if (v->parent)
      for (int k = 0; k < 8; ++k)
        if (v->parent->c[k] == v) slot = k;
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.9g,%.9g,%.9g)%s@%d|", v->p[0], v->p[1], v->p[2], v->id.c_str(), slot);
    s += buf;
  }
  return s;
}

struct RefTree {
  Ref* root = nullptr;
  ~RefTree() { delete root; }
  Ref* add(JPoint3d pt, const std::string& id, int& isNew) {
    const double q[3] = {pt.x, pt.y, pt.z};
    if (!root) {
      isNew = 1;
      return root = new Ref(q, id);
    }
    return root->add(q, id, isNew);
  }
  Ref* find(JPoint3d pt, double r, int mode) {
    if (!root) return nullptr;
    const double q[3] = {pt.x, pt.y, pt.z};
    const double l[3] = {q[0] - r, q[1] - r, q[2] - r}, h[3] = {q[0] + r, q[1] + r, q[2] + r};
    return root->find(q, r, l, h, true, mode);
  }
  Ref* findBox(const JBoundingBox& b, double r, int mode) {
    if (!root) return nullptr;
    const double l[3] = {b.ptMin.x - r, b.ptMin.y - r, b.ptMin.z - r};
    const double h[3] = {b.ptMax.x + r, b.ptMax.y + r, b.ptMax.z + r};
    return root->find(l, -1, l, h, false, mode);
  }
  // Detach, collect what lay below, delete, insert the collected points again.
  int del(JPoint3d pt, double r) {
    Ref* v = find(pt, r, 0);
    if (!v) return 0;
    if (v->parent) {
      for (Ref*& k : v->parent->c)
        if (k == v) k = nullptr;
    } else {
      root = nullptr;
    }
    std::vector<Ref*> below;
    v->pre(below);
    std::vector<std::pair<JPoint3d, std::string>> keep;
    for (std::size_t i = 1; i < below.size(); ++i) keep.push_back({P(below[i]->p[0], below[i]->p[1], below[i]->p[2]), below[i]->id});
    delete v;
    int n = 0;
    for (auto& [q, id] : keep) add(q, id, n);
    return 1;
  }
  // The list's radius passes, flags toggled as they go.
  CIntArray nearPasses(JPoint3d pt, double r, int nMax, bool& cut) {
    CIntArray out;
    cut = false;
    if (!root) return out;
    const int passes = nMax == -1 ? 10000 : (nMax < 0 ? 0 : nMax);
    std::vector<Ref*> all;
    root->pre(all);
    int k = 0;
    for (; k < passes; ++k) {
      Ref* v = find(pt, r, 1);
      if (!v) break;
      double d2 = 0;
      for (int i = 0; i < 3; ++i) d2 += (v->p[i] - (&pt.x)[i]) * (v->p[i] - (&pt.x)[i]);
      const int idx = std::atoi(v->id.c_str());
      if (std::sqrt(d2) < r) {
        if (std::find(out.begin(), out.end(), idx) == out.end()) out.push_back(idx), v->en = 0;
      } else {
        v->en = 0;
      }
    }
    cut = k == passes && find(pt, r, 1) != nullptr;
    for (Ref* v : all) v->en = 1;
    return out;
  }
  CIntArray boxPasses(const JBoundingBox& b, double r, int nMax, bool& cut) {
    CIntArray out;
    cut = false;
    if (!root) return out;
    const int passes = nMax == -1 ? 9999 : std::max(nMax - 1, 0);
    std::vector<Ref*> all;
    root->pre(all);
    int k = 0;
    for (; k < passes; ++k) {
      Ref* v = findBox(b, r, 1);
      if (!v) break;
      const int idx = std::atoi(v->id.c_str());
      if (std::find(out.begin(), out.end(), idx) == out.end()) out.push_back(idx), v->en = 0;
    }
    cut = k == passes && findBox(b, r, 1) != nullptr;
    for (Ref* v : all) v->en = 1;
    return out;
  }
};

// Random insertions (with repeats and sorted runs), disabling, list searches and
// deletions: the index and hand-built nodes answer exactly as the plain model.
TEST(Octree, IndexAnswersAsThePlainTree) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> u(-10, 10);
  std::uniform_int_distribution<int> coin(0, 9);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    RefTree ref;
    std::unique_ptr<OctreeNode> plain;
    Octree index;
    std::vector<JPoint3d> pts;
    for (int i = 0; i < 600; ++i) {
      JPoint3d p;
      const int kind = coin(rng);
      if (kind == 0 && !pts.empty()) {
        p = pts[rng() % pts.size()];
        p.z += 4e-7;  // equal within the point tolerance
      } else if (kind <= 4 && !pts.empty()) {
        p = pts.back();  // a sorted run
        p.x += 0.01;
        p.y += 0.02 * (round % 3);
        p.z += (round % 2 ? -0.01 : 0.01);
      } else {
        p = P(std::round(u(rng) * 4) / 4, std::round(u(rng) * 4) / 4, round < 3 ? 0 : std::round(u(rng)));
      }
      pts.push_back(p);
      const std::string id = std::to_string(i);
      int nr = -1, np = -1, ni = -1;
      Ref* a = ref.add(p, id, nr);
      OctreeNode* b = plain ? plain->add(p, id, &np) : (plain = std::make_unique<OctreeNode>(p, id)).get();
      if (b == plain.get() && i == 0) np = 1;
      OctreeNode* c = index.add(p, id, &ni);
      ASSERT_EQ(nr, ni);
      ASSERT_EQ(nr, np);
      ASSERT_EQ(Describe(a), Describe(c));
      ASSERT_EQ(Describe(a), Describe(b));
    }
    ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
    ASSERT_EQ(ShapeOf(ref.root), Shape(plain.get()));

    std::vector<Ref*> refNodes;
    ref.root->pre(refNodes);
    auto plainNodes = PreOrder(plain.get());
    auto indexNodes = PreOrder(index.GetRoot());
    ASSERT_EQ(refNodes.size(), indexNodes.size());
    for (std::size_t i = 0; i < refNodes.size(); ++i)
      if (coin(rng) < 3) refNodes[i]->en = 0, plainNodes[i]->SetEnable(0), indexNodes[i]->SetEnable(0);

    for (int q = 0; q < 300; ++q) {
      JPoint3d p = coin(rng) < 5 ? pts[rng() % pts.size()] : P(u(rng), u(rng), u(rng) / 5);
      const double r = std::fabs(u(rng)) / 4;
      for (int mode = 0; mode < 2; ++mode) {
        const std::string want = Describe(ref.find(p, r, mode));
        ASSERT_EQ(want, Describe(index.GetRoot()->find(p, r, mode))) << "radius " << mode << " query " << q;
        ASSERT_EQ(want, Describe(plain->find(p, r, mode))) << "radius " << mode << " query " << q;
        JBoundingBox box(p, P(p.x + r, p.y - r / 2, p.z + 0.5));
        const std::string wantBox = Describe(ref.findBox(box, 0.1, mode));
        ASSERT_EQ(wantBox, Describe(index.GetRoot()->find(box, 0.1, mode))) << "box " << mode << " query " << q;
        ASSERT_EQ(wantBox, Describe(plain->find(box, 0.1, mode))) << "box " << mode << " query " << q;
      }
      // A subtree search sees only its own nodes.
      const std::size_t sub = rng() % refNodes.size();
      std::vector<Ref*> inSub;
      refNodes[sub]->pre(inSub);
      Ref* best = nullptr;
      for (Ref* v : inSub) {
        double d2 = 0;
        for (int i = 0; i < 3; ++i) d2 += (v->p[i] - (&p.x)[i]) * (v->p[i] - (&p.x)[i]);
        if (v->en && std::sqrt(d2) < r) {
          best = v;
          break;
        }
      }
      ASSERT_EQ(Describe(best), Describe(indexNodes[sub]->find(p, r, 0)));
    }

    // The list's passes, with every flag back on afterwards.
    for (int q = 0; q < 60; ++q) {
      JPoint3d p = pts[rng() % pts.size()];
      const double r = std::fabs(u(rng)) / 3;
      const int nMax = q % 3 == 0 ? -1 : 1 + q % 7;
      bool cut = false;
      int trunc = -1;
      CIntArray want = ref.nearPasses(p, r, nMax, cut);
      ASSERT_EQ(want, index.FindNearPoint8(p, r, nMax, &trunc)) << "query " << q;
      EXPECT_EQ(trunc, cut ? 1 : 0) << "query " << q;
      JBoundingBox box(p, P(p.x + r, p.y + r, p.z + r));
      want = ref.boxPasses(box, 0.05, nMax, cut);
      ASSERT_EQ(want, index.FindNearPoint8(box, 0.05, nMax, &trunc)) << "box query " << q;
      EXPECT_EQ(trunc, cut ? 1 : 0) << "box query " << q;
    }
    for (OctreeNode* v : indexNodes) ASSERT_EQ(v->IsEnabled(), 1);

    // Deleting entries: detach, collect what lay below, insert it again.
    for (int d = 0; d < 60; ++d) {
      JPoint3d p = pts[rng() % pts.size()];
      ASSERT_EQ(ref.del(p, 0.3), index.DelPoint8(p, 0.3));
      ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot())) << "delete " << d;
    }
    for (int i = 0; i < 200; ++i) {
      JPoint3d p = P(u(rng), u(rng), 0);
      int nr = 0, ni = 0;
      ref.add(p, "n" + std::to_string(i), nr);
      index.add(p, "n" + std::to_string(i), &ni);
    }
    ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
    EXPECT_EQ(index.GetCount(), static_cast<int>(PreOrder(index.GetRoot()).size()));

    // Insertion below an inner node, also of points outside that node's region, then
    // from the root again: the index still walks as the plain tree does.
    for (int i = 0; i < 150; ++i) {
      std::vector<Ref*> rn;
      ref.root->pre(rn);
      auto in = PreOrder(index.GetRoot());
      const std::size_t at = i % 2 ? rng() % rn.size() : 0;
      JPoint3d p = coin(rng) < 3 ? pts[rng() % pts.size()] : P(u(rng), u(rng), round < 3 ? 0 : u(rng));
      const double q[3] = {p.x, p.y, p.z};
      int nr = -1, ni = -1;
      Ref* a = rn[at]->add(q, "m" + std::to_string(i), nr);
      OctreeNode* b = in[at]->add(p, "m" + std::to_string(i), &ni);
      ASSERT_EQ(nr, ni);
      ASSERT_EQ(Describe(a), Describe(b));
    }
    ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
    for (int q = 0; q < 200; ++q) {
      JPoint3d p = P(u(rng), u(rng), round < 3 ? 0 : u(rng));
      const double r = std::fabs(u(rng)) / 2;
      ASSERT_EQ(Describe(ref.find(p, r, 0)), Describe(index.find(p, r)));
      ASSERT_EQ(Describe(ref.find(p, r, 1)), Describe(index.nearest(p, r)));
      int nr = -1, ni = -1;
      ref.add(p, "z", nr);
      index.add(p, "z", &ni);
      ASSERT_EQ(nr, ni);
    }
    ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
  }
}

// The list's AddPoint8 on the plain model: merge with the nearest point strictly within
// tol (the first in depth-first order among equally near ones), else insert with an
// empty text (an equal point on the walk then takes ":") and name a new node by its
// position.
int RefAddPoint8(RefTree& ref, JPoint3d p, int next, int& idx, double tol, bool plan) {
  if (plan) p.z = 0;
  const double q[3] = {p.x, p.y, p.z};
  if (ref.root && tol > 0 && !std::isnan(q[0]) && !std::isnan(q[1]) && !std::isnan(q[2])) {
    std::vector<Ref*> all;
    ref.root->pre(all);
    Ref* best = nullptr;
    double bestD = 0;
    for (Ref* v : all) {
      double d2 = 0;
      for (int i = 0; i < 3; ++i) d2 += (v->p[i] - q[i]) * (v->p[i] - q[i]);
      const double d = std::sqrt(d2);
      if (d < tol && (!best || d < bestD)) best = v, bestD = d;
    }
    if (best) {
      idx = std::atoi(best->id.c_str());
      return -1;
    }
  }
  int isNew = 0;
  Ref* v = ref.add(p, "", isNew);
  if (!isNew) {
    idx = std::atoi(v->id.c_str());
    return -1;
  }
  v->id = std::to_string(next);
  idx = next;
  return next;
}

// Points added through AddPoint8 wait and are placed in the tree together when it is
// looked at, few at a time or many: the answers, the texts and the tree's shape are
// those of adding them one by one, whatever the tolerance (merges, exact ties on a
// quarter grid, equality within 1e-6 without a tolerance) and in a plan index too.
TEST(Octree, AddPoint8AnswersAsAddingOneByOne) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> grid(-12, 12), coin(0, 99);
  struct Case {
    double tol;  // -1: a tolerance drawn for every addition
    bool plan;
    int queryEvery;  // a search after about this many additions (0: only at the end)
    int chain;       // points first added along a diagonal, a chain that deep
    int deleteAt;    // entries deleted after this many additions (0: none), so that the
                     // many placed after them reuse freed nodes
  };
  const Case cases[] = {{1e-5, false, 0, 0, 0},   {0.3, false, 7, 0, 0},     {0, false, 40, 0, 0},
                        {1e-6, true, 3, 0, 0},    {0.26, true, 0, 0, 0},     {1e-5, false, 300, 0, 0},
                        {0.5, false, 1, 0, 0},    {1e-5, false, 0, 150, 0},  {0, false, 500, 100, 0},
                        {-1, false, 0, 0, 0},     {-1, true, 50, 0, 0},      {1e-5, false, 0, 0, 200},
                        {0.3, false, 0, 150, 300}};
  const double tolerances[] = {1e-5, 0.3, 0, 1e-6, 2, 0.125};
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::CFormat("tol %g%s", c.tol, c.plan ? " plan" : ""));
    RefTree ref;
    Octree index;
    if (c.plan) index.SetIs3D(0);
    std::vector<JPoint3d> pts;
    int next = 0;
    for (int i = 0; i < 1500; ++i) {
      JPoint3d p = P(grid(rng) * 0.25, grid(rng) * 0.25, grid(rng) * 0.25);
      const int kind = i < c.chain ? 100 : coin(rng);
      if (kind == 100) p = P(-3 + i * 0.03125, -3 + i * 0.0625, -3 + i * 0.015625);
      if (kind < 10 && !pts.empty()) {
        p = pts[rng() % pts.size()];
        // Equal within 1e-6 per axis, along an axis or across the diagonal.
        const double d = kind % 2 ? 9e-7 : 0;
        p.x += 4e-7;
        p.y -= d;
        p.z += d;
      } else if (kind < 30 && !pts.empty()) {
        p = pts.back();  // a sorted run
        p.x += 0.5;
        p.y += 0.25;
      }
      pts.push_back(p);
      int want = -2, got = -2;
      const double tol = c.tol < 0 ? tolerances[rng() % 6] : c.tol;
      const int rw = RefAddPoint8(ref, p, next, want, tol, c.plan);
      const int rg = index.AddPoint8(p, next, got, tol);
      ASSERT_EQ(rw, rg) << "point " << i;
      ASSERT_EQ(want, got) << "point " << i;
      if (rw >= 0) ++next;
      if (i + 1 == c.deleteAt) {
        for (int d = 0; d < 25; ++d) {
          const JPoint3d q = pts[rng() % pts.size()];
          ASSERT_EQ(ref.del(q, 0.3), index.DelPoint8(q, 0.3)) << "delete " << d;
        }
        ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
      }
      if (c.queryEvery && coin(rng) % c.queryEvery == 0) {
        const JPoint3d q = pts[rng() % pts.size()];
        bool cut = false;
        ASSERT_EQ(ref.nearPasses(q, 0.6, -1, cut), index.FindNearPoint8(q, 0.6, -1)) << "after point " << i;
      }
    }
    std::vector<Ref*> all;
    if (ref.root) ref.root->pre(all);
    EXPECT_EQ(index.GetCount(), static_cast<int>(all.size()));
    // The order the passes report in, after the last points were placed together.
    for (int q = 0; q < 40; ++q) {
      const JPoint3d p = pts[rng() % pts.size()];
      bool cut = false;
      ASSERT_EQ(ref.nearPasses(p, 0.8, -1, cut), index.FindNearPoint8(p, 0.8, -1)) << "query " << q;
    }
    ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
  }
}

// Coordinates that are not numbers or are infinite go where the comparisons send
// them and are never found, without upsetting the other points.
TEST(Octree, NonFiniteCoordinates) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const JPoint3d pts[] = {P(0, 0, 0), P(nan, 1, 1),   P(1, 1, 1),     P(nan, nan, nan), P(inf, 2, 2),
                          P(-inf, 0, 0), P(2, nan, 0), P(nan, 1, 1), P(3, 3, 3),     P(inf, 2, 2)};
  RefTree ref;
  Octree index;
  int i = 0;
  for (const JPoint3d& p : pts) {
    int nr = -1, ni = -1;
    ref.add(p, std::to_string(i), nr);
    index.add(p, std::to_string(i), &ni);
    EXPECT_EQ(nr, ni) << i;
    ++i;
  }
  EXPECT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
  EXPECT_EQ(index.FindPoint8(P(nan, 1, 1), 10), -1);
  EXPECT_EQ(index.FindPoint8(P(3, 3, 3), 0.1), 8);
  // (the root lies in the search cube but not within r)
  EXPECT_EQ(index.FindNearPoint8(P(1, 1, 1), 1.5, -1), (CIntArray{2}));
  int idx = -1;
  EXPECT_EQ(index.AddPoint8(P(nan, 0, 0), 10, idx, 1), 10);
  EXPECT_EQ(index.depth(), 4);
}

// The index side of the list's AddPoint8: the position of a new point, or -1 with the
// position of the point it merges with.
TEST(Octree, AddPoint8MergesWithinTheToleranceAndAlwaysOnEquality) {
  Octree t;
  int idx = -1;
  EXPECT_EQ(t.AddPoint8(P(1, 1, 1), 0, idx, 1e-5), 0);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(t.GetRoot()->GetID(), "0");
  idx = -1;
  EXPECT_EQ(t.AddPoint8(P(1, 1, 1), 1, idx, 1e-5), -1);
  EXPECT_EQ(idx, 0);
  idx = -1;
  EXPECT_EQ(t.AddPoint8(P(1, 1, 1.0000005), 1, idx, 0), -1);  // equal per axis, no tolerance given
  EXPECT_EQ(idx, 0);

  struct Case {
    JPoint3d p;
    double tol;
    int merged;  // list position merged with, -1 for a new point
  };
  const Case cases[] = {
      {P(1, 1, 1.0005), 1e-3, 0},     // within 1 mm
      {P(1, 1, 1.0005), 1e-5, -1},    // not within 0.01 mm
      {P(1, 1, 1.002), 1e-3, -1},     // beyond
      {P(1.0006, 1, 1), 1e-3, 0},     // nearest of two candidates
      {P(1, 1, 1.0008), 1e-3, 1},     // now nearer to the point added second
  };
  for (const Case& c : cases) {
    int at = -7;
    const int next = t.GetCount();
    const int r = t.AddPoint8(c.p, next, at, c.tol);
    if (c.merged < 0) {
      EXPECT_EQ(r, next) << c.p.z;
      EXPECT_EQ(at, next);
    } else {
      EXPECT_EQ(r, -1) << c.p.z;
      EXPECT_EQ(at, c.merged) << c.p.x << "," << c.p.z;
    }
  }

  // A plan index merges by plan position only.
  Octree plan;
  plan.SetIs3D(0);
  EXPECT_EQ(plan.AddPoint8(P(5, 5, 10), 0, idx, 1e-3), 0);
  EXPECT_EQ(plan.AddPoint8(P(5, 5.0005, -3), 1, idx, 1e-3), -1);
  EXPECT_EQ(idx, 0);
}

TEST(Octree, ListMembersOverTheIndex) {
  Octree t;
  int idx = 0;
  const JPoint3d pts[] = {P(0, 0, 0), P(1, 0, 0), P(-1, 0, 0), P(0, 1, 0), P(5, 5, 5)};
  for (int i = 0; i < 5; ++i) ASSERT_EQ(t.AddPoint8(pts[i], i, idx, 1e-5), i);

  EXPECT_EQ(t.FindPoint8(P(1, 0.1, 0), 0.2), 1);
  EXPECT_EQ(t.FindPoint8(P(1, 0.2, 0), 0.2), -1);  // strict
  EXPECT_EQ(t.FindPoint8(P(9, 9, 9), 1), -1);

  // Disabled entries are not offered, so they cannot be enabled by position either.
  EXPECT_EQ(t.EnablePoint8(P(1, 0, 0), 0.1, 0), 1);
  EXPECT_EQ(t.FindPoint8(P(1, 0, 0), 0.1), -1);
  EXPECT_EQ(t.EnablePoint8(P(1, 0, 0), 0.1, 1), 0);
  EXPECT_EQ(t.EnablePoint8(1), 1);
  EXPECT_EQ(t.FindPoint8(P(1, 0, 0), 0.1), 1);

  // nMax 0: no pass, an empty result, every entry enabled afterwards.
  t.EnablePoint8(P(0, 1, 0), 0.1, 0);
  int cut = -1;
  EXPECT_TRUE(t.FindNearPoint8(P(0, 0, 0), 2, 0, &cut).empty());
  EXPECT_EQ(cut, 1);
  EXPECT_EQ(t.FindPoint8(P(0, 1, 0), 0.1), 3);
  // Every point within r once; children are offered before their parent.
  CIntArray near = t.FindNearPoint8(P(0, 0, 0), 1.5, -1, &cut);
  EXPECT_EQ(near, (CIntArray{2, 3, 1, 0}));
  EXPECT_EQ(cut, 0);
  near = t.FindNearPoint8(P(0, 0, 0), 1.5, 2, &cut);
  EXPECT_EQ(near, (CIntArray{2, 3}));
  EXPECT_EQ(cut, 1);
  // Box: nMax - 1 passes over the box grown by r.
  near = t.FindNearPoint8(JBoundingBox(P(0, 0, 0), P(4, 4, 4)), 1.01, 3, &cut);
  EXPECT_EQ(near, (CIntArray{2, 3}));
  EXPECT_EQ(cut, 1);
  near = t.FindNearPoint8(JBoundingBox(P(0, 0, 0), P(4, 4, 4)), 1.01, -1, &cut);
  EXPECT_EQ(near, (CIntArray{2, 3, 4, 1, 0}));
  EXPECT_EQ(cut, 0);

  // Two entries naming one list position: the second stays enabled and fills the
  // remaining passes, which is reported as a cut search.
  Octree twice;
  twice.add(P(0, 0, 0), "4", nullptr);
  twice.add(P(1, 1, 1), "4:", nullptr);
  twice.add(P(2, 2, 2), "6", nullptr);
  near = twice.FindNearPoint8(P(1, 1, 1), 3, -1, &cut);
  EXPECT_EQ(near, (CIntArray{6, 4}));
  EXPECT_EQ(cut, 1);

  // Deleting the root entry keeps every other point findable under its position.
  ASSERT_EQ(t.DelPoint8(P(0, 0, 0), 0.01), 1);
  EXPECT_EQ(t.FindPoint8(P(0, 0, 0), 0.01), -1);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(t.FindPoint8(pts[i], 0.01), i);
  EXPECT_EQ(t.GetCount(), 4);
  EXPECT_EQ(t.DelPoint8(P(0, 0, 0), 0.01), 0);

  Octree empty;
  EXPECT_EQ(empty.EnablePoint8(1), 0);
  EXPECT_EQ(empty.DelPoint8(P(0, 0, 0), 1), 0);
  EXPECT_TRUE(empty.FindNearPoint8(P(0, 0, 0), 1, -1).empty());
}

// Every distance test is strict: a point at exactly r (or the tolerance) is not within
// it. Distances below are exact in binary, so "at most" and "closer than" differ.
// Equally near points go by the depth-first order, not by insertion order.
TEST(Octree, PointsAtExactlyTheRadiusAreOutsideAndTiesGoByTreeOrder) {
  // q = (0.5, 0.5, 0.5); entries 1 to 3 lie exactly 1 from q, entry 4 0.75 from it.
  const JPoint3d q = P(0.5, 0.5, 0.5);
  const JPoint3d pts[] = {P(0, 0, 0), P(1.5, 0.5, 0.5), P(0.5, -0.5, 0.5), P(0.5, 0.5, 1.5), P(0.5, 0.5, -0.25)};
  Octree t;
  std::unique_ptr<OctreeNode> plain;
  int idx = -1;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(t.AddPoint8(pts[i], i, idx, 1e-5), i);
    if (!plain) plain = std::make_unique<OctreeNode>(pts[i], "0");
    else plain->add(pts[i], std::to_string(i), nullptr);
  }
  int cut = -1;
  struct Case {
    const char* what;
    CIntArray got, want;
  };
  const Case cases[] = {
      {"radius list at r", t.FindNearPoint8(q, 1, -1, &cut), CIntArray{4, 0}},
      {"radius list past r", t.FindNearPoint8(q, 1.0000001, -1, &cut), CIntArray{4, 2, 3, 1, 0}},
      {"radius list at the root's distance", t.FindNearPoint8(q, std::sqrt(0.75), -1, &cut), CIntArray{4}},
      {"point at r", CIntArray{t.FindPoint8(P(0.5, 0.5, 1.25), 0.25)}, CIntArray{-1}},
      {"point within r", CIntArray{t.FindPoint8(P(0.5, 0.5, 1.25), 0.2500001)}, CIntArray{3}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The walk of the radius search, in an index and in nodes built by hand.
  for (OctreeNode* root : {t.GetRoot(), plain.get()}) {
    EXPECT_EQ(root->find(P(1.5, 0.5, 1.5), 1, 0), nullptr);
    OctreeNode* within = root->find(P(1.5, 0.5, 1.5), 1.0000001, 0);
    ASSERT_NE(within, nullptr);
    EXPECT_EQ(within->GetIndexValue(), 1);
  }
  // A point exactly the tolerance away from an entry is a new point.
  EXPECT_EQ(t.AddPoint8(P(1.5, 0.5, 0.75), 5, idx, 0.25), 5);
  EXPECT_EQ(t.AddPoint8(P(1.5, 0.5, 0.7), 6, idx, 0.125), -1);
  EXPECT_EQ(idx, 5);

  // A plan index searches the flattened point, then measures from the point as given.
  Octree plan;
  plan.SetIs3D(0);
  ASSERT_EQ(plan.AddPoint8(P(0, 0, 0), 0, idx, 1e-5), 0);
  EXPECT_EQ(plan.FindPoint8(P(0.75, 0, 1), 1.25), -1);
  EXPECT_EQ(plan.FindPoint8(P(0.75, 0, 1), 1.2500001), 0);

  // Two entries equally near a point: the one first in depth-first order wins, though
  // it was added second. A is in slot 5 of the root, B in slot 7.
  Octree tie;
  ASSERT_EQ(tie.AddPoint8(P(0, 0, 0), 0, idx, 1e-5), 0);
  ASSERT_EQ(tie.AddPoint8(P(1, 5, 0), 1, idx, 1e-5), 1);   // B
  ASSERT_EQ(tie.AddPoint8(P(-1, 5, 0), 2, idx, 1e-5), 2);  // A
  EXPECT_EQ(tie.AddPoint8(P(0, 5, 0), 3, idx, 1.5), -1);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(tie.nearest(P(0, 5, 0), 1.5)->GetIndexValue(), 2);
  EXPECT_EQ(tie.find(P(0, 5, 0), 1.5)->GetIndexValue(), 2);
  EXPECT_EQ(tie.FindNearPoint8(P(0, 5, 0), 1.5, -1, &cut), (CIntArray{2, 1}));
  EXPECT_TRUE(tie.FindNearPoint8(P(0, 5, 0), 1, -1, &cut).empty());
}

TEST(Octree, MissingIndexIsADiagnosticNotAWindow) {
  plat::UiRecorder rec;
  {
    plat::ScopedUiHost scope(&rec);
    Octree::ReportMissingIndex();
  }
  ASSERT_EQ(rec.diagnostics.size(), 1u);
  EXPECT_EQ(rec.diagnostics[0], "请修改源代码！八叉树需要 AddPoint8 创建！");
  EXPECT_TRUE(rec.messages.empty());
}

TEST(OctreeNode, GetPointAddsTheSubtreeToAList) {
  Octree t;
  t.add(P(0, 0, 0), "0", nullptr);
  t.add(P(1, 1, 1), "1", nullptr);
  t.add(P(-1, -1, -1), "2", nullptr);
  JPoint3dArray out;
  t.GetRoot()->GetPoint(out);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_EQ(out[1].x, -1);
  EXPECT_EQ(out[2].x, 1);
}

// Survey points along an alignment arrive sorted: the tree becomes a chain a million
// nodes deep, which must neither exhaust the stack nor take quadratic time.
TEST(Octree, MillionSortedPoints) {
  const int n = 1000000;
  auto at = [](int i) { return P(500000.0 + i * 0.5, 3000000.0 + i * 0.25, 20.0 + 0.001 * i); };
  auto t = std::make_unique<Octree>();
  int idx = 0;
  for (int i = 0; i < n; ++i) ASSERT_EQ(t->AddPoint8(at(i), i, idx, 1e-5), i);
  EXPECT_EQ(t->AddPoint8(at(777), n, idx, 1e-5), -1);
  EXPECT_EQ(idx, 777);
  EXPECT_EQ(t->depth(), n);
  for (int i : {0, 1, 499999, n - 1}) EXPECT_EQ(t->FindPoint8(at(i), 0.01), i);
  // The five nearest along the chain, deepest first.
  int cut = -1;
  EXPECT_EQ(t->FindNearPoint8(at(1000), 1.2, 50, &cut), (CIntArray{1002, 1001, 1000, 999, 998}));
  EXPECT_EQ(cut, 0);
  CIntArray box = t->FindNearPoint8(JBoundingBox(at(10), at(20)), 0, -1, &cut);
  EXPECT_EQ(box.size(), 11u);
  EXPECT_EQ(box.front(), 20);
  EXPECT_EQ(t->DelPoint8(at(n - 2), 0.01), 1);
  EXPECT_EQ(t->FindPoint8(at(n - 1), 0.01), n - 1);
  JPoint3dArray below;
  std::vector<std::string> ids;
  t->GetRoot()->GetChild(7)->GetChild(7)->SubNodeData(below, ids);
  EXPECT_EQ(below.GetSize(), n - 4);
  t->GetRoot()->Enable(0);
  EXPECT_EQ(t->FindPoint8(at(n - 1), 0.01), -1);
  t.reset();  // a million-deep chain is destroyed without recursion
}

// A comb: every spine node gets a leaf first and the next spine node second, so the
// descent to the bottom changes branch at every level. Crafted input of this shape
// must not make insertion quadratic either; the answers stay those of the plain tree.
std::vector<JPoint3d> SpineComb(int pairs) {
  std::vector<JPoint3d> pts{P(0, 0, 0)};
  for (int i = 1; i <= pairs; ++i) {
    pts.push_back(P(i - 0.5, i - 0.5, i - 1.5));  // leaf below spine node i-1 (z lower)
    pts.push_back(P(i, i, i));                    // next spine node
  }
  return pts;
}

TEST(Octree, CombShapedInputKeepsItsAnswers) {
  RefTree ref;
  Octree index;
  const auto pts = SpineComb(1500);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    int nr = -1, ni = -1;
    ref.add(pts[i], std::to_string(i), nr);
    index.add(pts[i], std::to_string(i), &ni);
    ASSERT_EQ(nr, ni);
  }
  ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
  EXPECT_EQ(index.depth(), 1501);
  // Some deletions in the middle of the spine, then more teeth and searches.
  for (int d : {1400, 700, 3}) {
    ASSERT_EQ(ref.del(P(d, d, d), 0.01), 1);
    ASSERT_EQ(index.DelPoint8(P(d, d, d), 0.01), 1);
  }
  for (int i = 1501; i < 1700; ++i) {
    int nr = -1, ni = -1;
    ref.add(P(i - 0.5, i - 0.5, i - 1.5), "t", nr);
    index.add(P(i - 0.5, i - 0.5, i - 1.5), "t", &ni);
    ref.add(P(i, i, i), "s", nr);
    index.add(P(i, i, i), "s", &ni);
    ASSERT_EQ(nr, ni);
  }
  ASSERT_EQ(ShapeOf(ref.root), Shape(index.GetRoot()));
  for (int q = 0; q < 200; ++q) {
    JPoint3d p = P(q * 8.3, q * 8.3 + 0.2, q * 8.3 - 0.7);
    ASSERT_EQ(Describe(ref.find(p, 1.5, 0)), Describe(index.find(p, 1.5)));
    ASSERT_EQ(Describe(ref.find(p, 1.5, 1)), Describe(index.nearest(p, 1.5)));
  }

  Octree big;
  const auto many = SpineComb(150000);
  int idx = 0;
  for (std::size_t i = 0; i < many.size(); ++i)
    ASSERT_EQ(big.AddPoint8(many[i], static_cast<int>(i), idx, 1e-5), static_cast<int>(i));
  EXPECT_EQ(big.depth(), 150001);
  EXPECT_EQ(big.FindPoint8(many.back(), 0.01), static_cast<int>(many.size()) - 1);
}

}  // namespace

namespace {

// Survey points along an alignment with a height that climbs and starts again, some
// measured twice, as the list receives them: the index must build the tree of adding
// them one by one (long chains with teeth hanging off them), and the list's searches
// must find exactly the points a brute-force scan finds, in the plain tree's order.
TEST(Octree, SurveyRunsMatchThePlainTreeAndABruteForceScan) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> jitter(-0.02, 0.02);
  std::vector<JPoint3d> pts;
  for (int i = 0; i < 4000; ++i) {
    if (i % 37 == 5 && !pts.empty()) {
      pts.push_back(pts[rng() % pts.size()]);  // measured again
      continue;
    }
    const double along = (i % 3 == 0) ? jitter(rng) : 0;
    pts.push_back(P(500000 + 0.5 * i + along, 3000000 + 0.25 * i, 20 + 0.001 * (i % 400)));
  }
  RefTree ref;
  JPoint3dArray list;
  int next = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    int want = -2;
    const int rw = RefAddPoint8(ref, pts[i], next, want, 1e-5, false);
    int got = -2;
    const int rg = list.AddPoint(pts[i], got, 1e-5);
    ASSERT_EQ(rw, rg) << "point " << i;
    ASSERT_EQ(want, got) << "point " << i;
    if (rw >= 0) ++next;
  }
  ASSERT_EQ(list.GetSize(), next);
  std::mt19937 pick(5);
  for (int q = 0; q < 60; ++q) {
    JPoint3d c = pts[pick() % pts.size()];
    c.x += 0.13 * (q % 5);
    const double r = q % 2 ? 1.1 : 3.0;
    const CIntArray got = list.FindNearPoint8(c, r, -1);
    std::vector<int> brute;
    for (int i = 0; i < list.GetSize(); ++i) {
      const double dx = list[i].x - c.x, dy = list[i].y - c.y, dz = list[i].z - c.z;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) < r) brute.push_back(i);
    }
    std::vector<int> sorted(got.begin(), got.end());
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, brute) << "query " << q;
    ASSERT_FALSE(brute.empty());
    bool cut = false;
    ASSERT_EQ(ref.nearPasses(c, r, -1, cut), got) << "query " << q;
    const int first = list.FindPoint8(c, r);
    ASSERT_NE(std::find(brute.begin(), brute.end(), first), brute.end()) << "query " << q;
  }
  // The list's index and the plain model hold the same tree.
  Octree rebuilt;
  int idx = 0;
  for (int i = 0; i < list.GetSize(); ++i) rebuilt.AddPoint8(list[i], i, idx, 1e-5);
  ASSERT_EQ(ShapeOf(ref.root), Shape(rebuilt.GetRoot()));
}

}  // namespace
