/*
 * Tests how KdTree packs primitives into one flat index vector, numbers its nodes and copies
 * itself. Each add call appends a record and returns the position where it starts, which the
 * primitive vector also keeps.
 */
#include "QuorView/KdTree.h"

#include <gtest/gtest.h>

namespace {

using Indices = std::vector<unsigned int>;

TEST(KdTree, PrimitiveRecordsAndTheirPositions) {
  KdTree t;
  EXPECT_EQ(t.addPoint(7), 0u);
  EXPECT_EQ(t.getVertexIndices(), (Indices{0, 1, 7}));
  EXPECT_EQ(t.getPrimitiveIndices(), (Indices{0}));
  EXPECT_EQ(t.addTriangle(1, 2, 3), 3u);
  EXPECT_EQ(t.addLine(4, 5), 8u);
  EXPECT_EQ(t.addQuad(9, 8, 7, 6), 12u);
  // A record is the primitive's number, its corner count, then its corners: the triangle is 1, 3,
  // 1, 2, 3. Records take 3, 5, 4 and 6 entries, so they start at 0, 3, 8 and 12.
  EXPECT_EQ(t.getVertexIndices(), (Indices{0, 1, 7, 1, 3, 1, 2, 3, 2, 2, 4, 5, 3, 4, 9, 8, 7, 6}));
  EXPECT_EQ(t.getPrimitiveIndices(), (Indices{0, 3, 8, 12}));

  // After replacing the vectors the next primitive number follows the positions given.
  t.setPrimitiveIndices(Indices{0, 0});
  t.setVertexIndices(Indices{5, 5});
  // Two positions are present, so the new primitive is number 2; two vertex entries are present,
  // so it starts at 2.
  EXPECT_EQ(t.addPoint(1), 2u);
  EXPECT_EQ(t.getVertexIndices(), (Indices{5, 5, 2, 1, 1}));
}

TEST(KdTree, NodesAndCopies) {
  KdTree t;
  KdTree::KdNode n;
  n.box = JBoundingBox(JPoint3d(0, 0, 0), JPoint3d(1, 2, 3));
  n.n0 = 4;
  EXPECT_EQ(t.addNode(n), 0);
  for (int i = 0; i < 4; ++i) t.addNode(n);
  n.n1 = -9;
  EXPECT_EQ(t.addNode(n), 5);
  EXPECT_EQ(t.getNode(5).n1, -9);
  t.getNode(0).n0 = 11;

  JPoint3dArray v;
  int idx = 0;
  v.AddPoint8(JPoint3d(1, 2, 3), idx);
  v.AddPoint8(JPoint3d(4, 5, 6), idx);
  t.setVertices(v);
  t.addLine(0, 1);

  KdTree copy(t);
  KdTree assigned;
  // Gives the target contents of its own, which assignment must replace rather than extend.
  assigned.addPoint(3);
  assigned = t;
  for (KdTree* c : {&copy, &assigned}) {
    EXPECT_EQ(c->getNodes().size(), 6u);
    EXPECT_EQ(c->getNode(0).n0, 11);
    EXPECT_DOUBLE_EQ(c->getNode(0).box.ptMax.z, 3);
    EXPECT_EQ(c->getVertexIndices(), t.getVertexIndices());
    EXPECT_EQ(c->getPrimitiveIndices(), t.getPrimitiveIndices());
    JPoint3dArray got = c->getVertices();
    ASSERT_EQ(got.GetSize(), 2);
    EXPECT_EQ(got[1].y, 5);
    // The list is copied without its index.
    EXPECT_EQ(c->m_aVertices.m_pTree, nullptr);
  }
  // Copies are independent.
  copy.getNode(0).n0 = 1;
  EXPECT_EQ(t.getNode(0).n0, 11);

  KdTree::BuildOptions o;
  EXPECT_EQ(o.n0, 0u);
  EXPECT_EQ(o.n1, 4u);
  EXPECT_EQ(o.n2, 32u);
  KdTree::BuildOptions o2;
  o2.n2 = 7;
  o = o2;
  EXPECT_EQ(o.n2, 7u);
}

}  // namespace
