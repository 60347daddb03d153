// Booleans checked geometrically: volume and surface area against the boxes' analytic
// values, closure of the result and no repeated triangle, for overlapping, touching,
// coincident, nested and apart boxes, each with plain and finely cut sides.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "MeshCheck.h"
#include "QuorView/BoolOperator.h"
#include "QuorView/JSolid.h"

using meshcheck::Box;

namespace {

struct BoxCase {
  const char* name;
  double b[6];
  double unionVol, unionArea, interVol, interArea, diffVol, diffArea;
};

// A is [0,2]^3 throughout.
const BoxCase kCases[] = {
    {"overlapping corner", {1, 1, 1, 3, 3, 3}, 15, 42, 1, 6, 7, 24},
    {"touching whole side", {2, 0, 0, 4, 2, 2}, 16, 40, 0, 0, 8, 24},
    {"touching part of a side", {2, 1, 0, 3, 3, 2}, 12, 36, 0, 0, 8, 24},
    {"overlapping with shared planes", {1, 0, 0, 3, 2, 2}, 12, 32, 4, 16, 4, 16},
    {"inside", {0.5, 0.5, 0.5, 1.5, 1.5, 1.5}, 8, 24, 1, 6, 7, 30},
    {"coincident", {0, 0, 0, 2, 2, 2}, 8, 24, 8, 24, 0, 0},
    {"apart", {5, 5, 5, 6, 6, 6}, 9, 30, 0, 0, 8, 24},
};

void ExpectSound(const JSolid& s, double vol, double area, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(meshcheck::Volume(s), vol, 1e-6);
  EXPECT_NEAR(meshcheck::Area(s), area, 1e-6);
  const meshcheck::Report r = meshcheck::Check(s);
  EXPECT_EQ(r.openEdges, 0);
  EXPECT_EQ(r.duplicates, 0);
  for (int f = 0; f < s.m_Faces.GetSize(); ++f)
    ASSERT_EQ(s.m_Faces[f].m_aVertex.GetSize(), 3) << "face " << f << " is not a triangle";
}

}  // namespace

TEST(BoolOperator, BoxesGiveClosedResultsOfTheRightVolume) {
  for (int cuts : {1, 3}) {
    for (const BoxCase& c : kCases) {
      const std::string base = std::string(c.name) + (cuts > 1 ? " (cut sides)" : "");
      struct Op {
        BspTree::Method m;
        double vol, area;
        const char* name;
      } ops[] = {{BspTree::Union, c.unionVol, c.unionArea, " union"},
                 {BspTree::Intersection, c.interVol, c.interArea, " intersection"},
                 {BspTree::Difference, c.diffVol, c.diffArea, " difference"}};
      for (const Op& op : ops) {
        std::unique_ptr<JSolid> a(Box(0, 0, 0, 2, 2, 2, cuts));
        std::unique_ptr<JSolid> b(Box(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5], cuts));
        a->m_EdgePoints.Add(JPoint3d(0, 0, 0));
        a->m_EdgePoints.Add(JPoint3d(1, 0, 0));
        a->m_sName = "kept";
        ASSERT_TRUE(BoolOperator::booleanOper(op.m, a.get(), b.get())) << base << op.name;
        ExpectSound(*a, op.vol, op.area, base + op.name);
        EXPECT_EQ(a->m_EdgePoints.GetSize(), 0);
        EXPECT_EQ(a->m_sName, "kept");
        EXPECT_EQ(b->m_bErase, 1);
      }
    }
  }
}

TEST(BoolOperator, ChainedDifferencesReadTheirOwnResultsBack) {
  // Each result is the next operation's input: pieces stored as polygons of six or
  // nine corners would be read back as unrelated triangles.
  std::unique_ptr<JSolid> a(Box(0, 0, 0, 4, 4, 4));
  const double cuts[][6] = {{1, 1, -1, 2, 2, 5}, {-1, 2.5, 1, 5, 3.5, 2}, {2.5, -1, 1.5, 3.5, 5, 2.5}};
  double vol = 64;
  for (const auto& c : cuts) {
    std::unique_ptr<JSolid> b(Box(c[0], c[1], c[2], c[3], c[4], c[5]));
    ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Difference, a.get(), b.get()));
  }
  // Three holes of 4 each through the block; the last two cross in a block of
  // 1 x 1 x 0.5, which is removed once.
  vol -= 4 + 4 + 4 - 0.5;
  EXPECT_NEAR(meshcheck::Volume(*a), vol, 1e-6);
  const meshcheck::Report r = meshcheck::Check(*a);
  EXPECT_EQ(r.openEdges, 0);
  EXPECT_EQ(r.duplicates, 0);
}

TEST(BoolOperator, SpheresAgreeWithInclusionExclusion) {
  // Large enough for the tree to be cut into cells first.
  const double va = meshcheck::Volume(*std::unique_ptr<JSolid>(meshcheck::Sphere(0, 0, 0, 1, 24, 32)));
  const double vb = meshcheck::Volume(*std::unique_ptr<JSolid>(meshcheck::Sphere(0.7, 0.3, 0.2, 0.8, 20, 28)));
  double vol[3] = {0, 0, 0};
  for (int m = 0; m < 3; ++m) {
    std::unique_ptr<JSolid> a(meshcheck::Sphere(0, 0, 0, 1, 24, 32));
    std::unique_ptr<JSolid> b(meshcheck::Sphere(0.7, 0.3, 0.2, 0.8, 20, 28));
    ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a.get(), b.get()));
    vol[m] = meshcheck::Volume(*a);
    const meshcheck::Report r = meshcheck::Check(*a, 1e-7);
    EXPECT_EQ(r.openEdges, 0) << m;
    EXPECT_EQ(r.duplicates, 0) << m;
  }
  EXPECT_GT(vol[BspTree::Intersection], 0.1);
  EXPECT_NEAR(vol[BspTree::Union] + vol[BspTree::Intersection], va + vb, 1e-6);
  EXPECT_NEAR(vol[BspTree::Difference], va - vol[BspTree::Intersection], 1e-6);
}

TEST(BoolOperator, BadOperandsChangeNothing) {
  std::unique_ptr<JSolid> a(Box(0, 0, 0, 1, 1, 1));
  std::unique_ptr<JSolid> b(Box(0.5, 0.5, 0.5, 2, 2, 2));
  const JFace3dArray before = a->m_Faces;
  EXPECT_FALSE(BoolOperator::booleanOper(BspTree::Union, nullptr, b.get()));
  EXPECT_FALSE(BoolOperator::booleanOper(BspTree::Union, a.get(), nullptr));
  EXPECT_FALSE(BoolOperator::booleanOper(BspTree::Union, a.get(), a.get()));
  // No usable face: every face without area.
  JSolid flat;
  flat.m_Faces.Add(JFace3d(JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), JPoint3d(2, 2, 2)));
  EXPECT_FALSE(BoolOperator::booleanOper(BspTree::Difference, a.get(), &flat));
  EXPECT_EQ(flat.m_bErase, 0);
  EXPECT_TRUE(a->m_Faces == before);
  EXPECT_EQ(b->m_bErase, 0);
}

TEST(BoolOperator, DegenerateAndBrokenFacesAreSkippedOnly) {
  // A sliver first face, a face with a NaN corner and a repeated corner: the box
  // around them still takes part whole.
  std::unique_ptr<JSolid> a(new JSolid);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  a->m_Faces.Add(JFace3d(JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)));
  a->m_Faces.Add(JFace3d(JPoint3d(nan, 0, 0), JPoint3d(0, 1, 0), JPoint3d(1, 0, 0)));
  std::unique_ptr<JSolid> box(Box(0, 0, 0, 2, 2, 2));
  a->m_Faces.Append(box->m_Faces);
  std::unique_ptr<JSolid> b(Box(1, 1, 1, 3, 3, 3));
  ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Union, a.get(), b.get()));
  EXPECT_NEAR(meshcheck::Volume(*a), 15, 1e-6);
  EXPECT_EQ(meshcheck::Check(*a).openEdges, 0);
}

TEST(BoolOperator, ATreeThatRanOutOfBudgetFailsTheOperation) {
  std::unique_ptr<JSolid> a(Box(0, 0, 0, 2, 2, 2));
  std::unique_ptr<JSolid> b(Box(1, 1, 1, 3, 3, 3));
  BoolOperator op(BspTree::Union);
  op.setOperands(a.get(), b.get());
  ASSERT_TRUE(op.treeA && op.treeB);
  JSolid result(*a);
  EXPECT_TRUE(op.output(&result));
  // A build cut short leaves faces out of the tree: the operation refuses to run.
  JArray<BspTree::BspFace> list = op.treeB->faces;
  BspTree::BspNode* partial = op.treeB->createBspNode(list, 3);
  BspTree::destroyBspNode(partial);
  ASSERT_FALSE(op.treeB->complete());
  JSolid untouched(*a);
  EXPECT_FALSE(op.output(&untouched));
  EXPECT_TRUE(untouched.m_Faces == a->m_Faces);
}

TEST(BoolOperator, ApartSolidsKeepTheirTrianglesInOrder) {
  std::unique_ptr<JSolid> a(Box(0, 0, 0, 1, 1, 1));
  std::unique_ptr<JSolid> b(Box(3, 0, 0, 4, 1, 1));
  ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Union, a.get(), b.get()));
  ASSERT_EQ(a->m_Faces.GetSize(), 24);
  // The first solid's triangles come first.
  for (int f = 0; f < 12; ++f) EXPECT_LE(a->m_Faces[f].GetBox().ptMax.x, 1.0 + 1e-9);
  for (int f = 12; f < 24; ++f) EXPECT_GE(a->m_Faces[f].GetBox().ptMin.x, 3.0 - 1e-9);

  std::unique_ptr<JSolid> c(Box(0, 0, 0, 1, 1, 1));
  std::unique_ptr<JSolid> d(Box(3, 0, 0, 4, 1, 1));
  ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Intersection, c.get(), d.get()));
  EXPECT_EQ(c->m_Faces.GetSize(), 0);
  EXPECT_EQ(d->m_bErase, 1);
}

TEST(BoolOperator, EarClipping) {
  BspTree::BspFace quad;
  for (JPoint3d p : {JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 1, 0), JPoint3d(0, 1, 0)})
    quad.addPoint(p, false);
  JArray<BspTree::BspFace> out;
  BoolOperator::triangulate(quad, JVector(0, 0, 1, 0), out);
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_EQ(out[0].points[2], JPoint3d(1, 1, 0));
  EXPECT_EQ(out[1].points[0], JPoint3d(0, 0, 0));
  EXPECT_EQ(out[1].points[1], JPoint3d(1, 1, 0));
  EXPECT_EQ(out[1].points[2], JPoint3d(0, 1, 0));

  JArray<BspTree::BspFace> none;
  BoolOperator::triangulate(quad, JVector(0, 0, -1, 0), none);
  EXPECT_EQ(none.GetSize(), 0);

  // An L-shaped (concave) outline: four triangles, none across the notch.
  BspTree::BspFace ell;
  for (JPoint3d p : {JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(2, 1, 0), JPoint3d(1, 1, 0),
                     JPoint3d(1, 2, 0), JPoint3d(0, 2, 0)})
    ell.addPoint(p, false);
  JArray<BspTree::BspFace> ears;
  BoolOperator::triangulate(ell, JVector(0, 0, 1, 0), ears);
  ASSERT_EQ(ears.GetSize(), 4);
  double area = 0;
  for (int i = 0; i < ears.GetSize(); ++i) {
    const JVector e1 = ears[i][1] - ears[i][0], e2 = ears[i][2] - ears[i][0];
    const double z = e1.Cross(e2).z;
    EXPECT_GT(z, 0);
    area += z / 2;
  }
  EXPECT_NEAR(area, 3, 1e-12);
}
