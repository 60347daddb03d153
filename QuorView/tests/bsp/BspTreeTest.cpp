// The BSP tree and its vector routines: splitting faces, choosing dividers, the
// in-plane test of coplanar faces, complements, and the tolerances.
#include <gtest/gtest.h>

#include <stdexcept>

#include "QuorView/BspTree.h"
#include "QuorView/JGeo.h"

namespace {

BspTree::BspFace MakeBspFace(std::initializer_list<JPoint3d> pts) {
  BspTree::BspFace f;
  for (const JPoint3d& p : pts) f.addPoint(p, false);
  return f;
}

double Area2D(const JArray<BspTree::BspFace>& list) {
  double a = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    const JPoint3dArray& p = list[i].points;
    for (int k = 1; k + 1 < p.GetSize(); ++k)
      a += ((p[k].x - p[0].x) * (p[k + 1].y - p[0].y) - (p[k].y - p[0].y) * (p[k + 1].x - p[0].x)) / 2;
  }
  return a;
}

bool SameTree(const BspTree::BspNode* a, const BspTree::BspNode* b) {
  if (!a || !b) return a == b;
  if (!(a->plane == b->plane) || a->faces.GetSize() != b->faces.GetSize()) return false;
  for (int i = 0; i < a->faces.GetSize(); ++i)
    if (a->faces[i].points != b->faces[i].points) return false;
  return SameTree(a->front, b->front) && SameTree(a->back, b->back);
}

}  // namespace

TEST(JGeo, TolerancesAndPlanes) {
  EXPECT_FALSE(JGeo::equivalent(0, 1e-6, 1e-6));
  EXPECT_TRUE(JGeo::equivalent(0, 0.9e-6, 1e-6));
  JPlane pl(-1, 0, 2, 0);
  EXPECT_EQ(pl.upperBBCorner, 6u);
  EXPECT_EQ(pl.lowerBBCorner, 1u);

  bool ok = true;
  const JPlane flat = JGeo::calcPlane(JVector(0, 0, 0, 0), JVector(1, 1, 1, 0), JVector(2, 2, 2, 0), &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(flat.a, 0);
  EXPECT_EQ(flat.d, 0);

  // A line parallel to the plane, starting in it.
  bool hit = false, in = false;
  const JPlane z0(0, 0, 1, 0);
  const JVector p = JGeo::calcIntersect(JVector(1, 2, 0, 0), JVector(1, 0, 0, 0), z0, &hit, &in);
  EXPECT_TRUE(hit);
  EXPECT_TRUE(in);
  EXPECT_EQ(p.x, 1);
  // Crossing segments, and collinear ones in either order.
  bool overlap = false;
  const JVector x = JGeo::calcIntersect(JVector(0, 0, 0, 0), JVector(2, 2, 0, 0), JVector(0, 2, 0, 0),
                                        JVector(2, -2, 0, 0), true, &hit, &overlap);
  EXPECT_TRUE(hit);
  EXPECT_FALSE(overlap);
  EXPECT_NEAR(x.x, 1, 1e-12);
  JGeo::calcIntersect(JVector(1, 0, 0, 0), JVector(2, 0, 0, 0), JVector(0, 0, 0, 0),
                      JVector(2, 0, 0, 0), false, &hit, &overlap);
  EXPECT_TRUE(hit && overlap);
  EXPECT_EQ(JGeo::checkOrientation(JVector(1, 0, 0, 0), JVector(0, 1, 0, 0), JVector(0, 0, 1, 0)), -1);
  EXPECT_EQ(JGeo::checkOrientation(JVector(1, 0, 0, 0), JVector(0, 1, 0, 0), JVector(0, 1, 1, 0)), 1);
}

TEST(BspFace, PointsAndBounds) {
  BspTree::BspFace f = MakeBspFace({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 1, 0)});
  f.addPoint(JPoint3d(0, 0, 5e-6), true);  // the first point moves to the end
  ASSERT_EQ(f.points.GetSize(), 3);
  EXPECT_EQ(f.points[0], JPoint3d(1, 0, 0));
  EXPECT_FALSE(f.insertPoint(0, JPoint3d(1, 1, 1e-6), true));
  EXPECT_TRUE(f.insertPoint(1, JPoint3d(2, 0, 0), true));
  EXPECT_EQ(f.points[1], JPoint3d(2, 0, 0));
  EXPECT_THROW(f[9], std::invalid_argument);
  // A face's box includes its first point (a box of no extent is not taken as empty).
  const JBoundingBox b = MakeBspFace({JPoint3d(2, 0, 2), JPoint3d(2, 0, 0), JPoint3d(2, 2, 0)}).getBound();
  EXPECT_EQ(b.ptMin, JPoint3d(2, 0, 0));
  EXPECT_EQ(b.ptMax, JPoint3d(2, 2, 2));
}

TEST(BspTree, PartitionFace) {
  const JPlane x0(1, 0, 0, 0);
  {
    // One corner on the plane, the others on either side.
    BspTree::BspFace front, back;
    EXPECT_EQ(BspTree::partitionFace(x0, MakeBspFace({JPoint3d(0, 0, 0), JPoint3d(1, -1, 0), JPoint3d(-1, -1, 0)}),
                                     front, back),
              BspTree::Spanning);
    EXPECT_EQ(front.points.GetSize(), 3);
    EXPECT_EQ(back.points.GetSize(), 3);
  }
  {
    // First corner behind, the other two in front.
    BspTree::BspFace front, back;
    EXPECT_EQ(BspTree::partitionFace(x0, MakeBspFace({JPoint3d(-1, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 2, 0)}),
                                     front, back),
              BspTree::Spanning);
    ASSERT_EQ(back.points.GetSize(), 3);
    EXPECT_EQ(back.points[2], JPoint3d(-1, 0, 0));
    ASSERT_EQ(front.points.GetSize(), 4);
    EXPECT_EQ(front.points[1], JPoint3d(1, 0, 0));
    EXPECT_EQ(front.points[2], JPoint3d(1, 2, 0));
    EXPECT_NEAR(front.points[0].x, 0, 1e-12);
    EXPECT_NEAR(front.points[3].x, 0, 1e-12);
  }
  {
    BspTree::BspFace front, back;
    EXPECT_EQ(BspTree::partitionFace(x0, MakeBspFace({JPoint3d(5e-7, 0, 0), JPoint3d(0, 1, 0), JPoint3d(0, 1, 1)}),
                                     front, back),
              BspTree::Coplanar);
    EXPECT_EQ(front.points.GetSize(), 3);
    EXPECT_EQ(back.points.GetSize(), 3);
    BspTree::BspFace none1, none2;
    EXPECT_EQ(BspTree::partitionFace(x0, BspTree::BspFace(), none1, none2), BspTree::None);
  }
}

TEST(BspTree, DividersBudgetAndDegenerateFaces) {
  BspTree t;
  // All on one side of every candidate: the first face.
  JArray<BspTree::BspFace> fan;
  for (int i = 0; i < 4; ++i)
    fan.Add(MakeBspFace({JPoint3d(i, 0, 0), JPoint3d(i + 1, 0, 0), JPoint3d(i, 1, 0)}));
  unsigned int index = 7;
  t.findBestDivider(fan, index);
  EXPECT_EQ(index, 0u);

  // A budget of one: the node has its plane and nothing else, and the tree says it
  // was cut short.
  JArray<BspTree::BspFace> list;
  list.Add(MakeBspFace({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0)}));
  list.Add(MakeBspFace({JPoint3d(0, 0, 1), JPoint3d(1, 0, 1), JPoint3d(0, 1, 1)}));
  BspTree::BspNode* n = t.createBspNode(list, 1);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->faces.GetSize(), 0);
  EXPECT_EQ(n->front, nullptr);
  EXPECT_EQ(n->back, nullptr);
  EXPECT_FALSE(t.complete());
  BspTree::destroyBspNode(n);
  EXPECT_EQ(n, nullptr);

  // A first face of two points is skipped alone: the sound faces still make a tree.
  BspTree u;
  JArray<BspTree::BspFace> withSliver;
  withSliver.Add(MakeBspFace({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)}));
  withSliver.Add(MakeBspFace({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(2, 0, 0)}));
  withSliver.Append(list);
  BspTree::BspNode* m = u.createBspNode(withSliver, BspTree::kBudget);
  ASSERT_NE(m, nullptr);
  int faces = 0;
  for (BspTree::BspNode* k = m; k; k = k->front ? k->front : k->back) faces += k->faces.GetSize();
  EXPECT_EQ(faces, 2);
  EXPECT_TRUE(u.complete());
  BspTree::destroyBspNode(m);
}

TEST(BspTree, InPlaneTreeTakesEveryEdgeOfEveryFace) {
  // A 3 x 3 grid of squares, each two triangles; the query triangles run the other
  // diagonal. Every query piece lies on the faces.
  JArray<BspTree::BspFace> grid, query;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double x0 = i, x1 = i + 1, y0 = j, y1 = j + 1;
      grid.Add(MakeBspFace({JPoint3d(x0, y0, 0), JPoint3d(x1, y0, 0), JPoint3d(x1, y1, 0)}));
      grid.Add(MakeBspFace({JPoint3d(x0, y0, 0), JPoint3d(x1, y1, 0), JPoint3d(x0, y1, 0)}));
      query.Add(MakeBspFace({JPoint3d(x0, y0, 0), JPoint3d(x1, y0, 0), JPoint3d(x0, y1, 0)}));
      query.Add(MakeBspFace({JPoint3d(x1, y0, 0), JPoint3d(x1, y1, 0), JPoint3d(x0, y1, 0)}));
    }
  }
  BspTree t;
  BspTree::BspNode* plane = t.createBspNode2D(grid, BspTree::kBudget);
  JArray<BspTree::BspFace> outer, inner;
  for (int i = 0; i < query.GetSize(); ++i) t.analyzeFace2D(plane, query[i], outer, inner);
  EXPECT_NEAR(Area2D(inner), 9, 1e-9);
  EXPECT_NEAR(Area2D(outer), 0, 1e-9);
  // Beside the square, behind its first edge: outside, not on the faces.
  JArray<BspTree::BspFace> o2, i2;
  t.analyzeFace2D(plane, MakeBspFace({JPoint3d(4, 0.2, 0), JPoint3d(5, 0.2, 0), JPoint3d(4, 0.8, 0)}), o2, i2);
  EXPECT_EQ(i2.GetSize(), 0);
  EXPECT_NEAR(Area2D(o2), 0.3, 1e-9);
  BspTree::destroyBspNode(plane);
}

TEST(BspTree, CoplanarPiecesAreClassifiedOnce) {
  // A unit cube; a triangle in its top plane, half on the top face, half beside it.
  BspTree cube;
  const JPoint3d c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  for (const auto& q : quads) {
    cube.addFace(MakeBspFace({c[q[0]], c[q[1]], c[q[2]]}));
    cube.addFace(MakeBspFace({c[q[0]], c[q[2]], c[q[3]]}));
  }
  cube.buildBspTree();
  JArray<BspTree::BspFace> out, in, same, opp;
  cube.analyzeFace(cube.getRoot(), MakeBspFace({JPoint3d(0.5, 0.2, 1), JPoint3d(1.5, 0.2, 1), JPoint3d(0.5, 0.8, 1)}),
                   out, in, same, opp);
  EXPECT_NEAR(Area2D(same), 0.225, 1e-9);
  EXPECT_NEAR(Area2D(out), 0.075, 1e-9);
  EXPECT_EQ(in.GetSize(), 0);
  EXPECT_EQ(opp.GetSize(), 0);
}

TEST(BspTree, ComplementAndRebuild) {
  BspTree t;
  for (int i = 0; i < 30; ++i) {
    const double z = i * 0.1;
    t.addFace(MakeBspFace({JPoint3d(0, 0, z), JPoint3d(1, 0, z + 0.05), JPoint3d(0, 1, z)}));
  }
  t.buildBspTree();
  BspTree::BspNode* once = BspTree::reverseBspNode(t.getRoot());
  BspTree::BspNode* twice = BspTree::reverseBspNode(once);
  EXPECT_TRUE(SameTree(twice, t.getRoot()));
  EXPECT_FALSE(SameTree(once, t.getRoot()));
  BspTree::destroyBspNode(once);
  BspTree::destroyBspNode(twice);

  BspTree again;
  again.faces = t.faces;
  again.buildBspTree();
  again.buildBspTree();
  EXPECT_TRUE(SameTree(again.getRoot(), t.getRoot()));
  EXPECT_EQ(again.getBound().ptMax, t.getBound().ptMax);
  // Copies own their nodes.
  BspTree copy(t);
  EXPECT_NE(copy.getRoot(), t.getRoot());
  EXPECT_TRUE(SameTree(copy.getRoot(), t.getRoot()));
}
