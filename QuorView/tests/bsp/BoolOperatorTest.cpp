// Booleans checked geometrically: volume and surface area against analytic values,
// strict closure of the result and no repeated triangle, for overlapping, touching,
// coincident, nested and apart boxes (plain and finely cut sides), spheres, a terrain
// slab and a cylinder through a plate, at the origin and at survey coordinates; and
// operands that enclose nothing, refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QuorMeshCheck.h"
#include "QuorView/BoolOperator.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"
#include "TestSolids.h"

using testsolid::Box;

namespace mesh = quortest::mesh;

namespace {

struct BoxCase {
  const char* name;
  double b[6];
  double unionVol, unionArea, interVol, interArea, diffVol, diffArea;
};

// A is [0,2]^3 throughout.
const BoxCase kBoxCases[] = {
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
  EXPECT_NEAR(mesh::Volume(s), vol, 1e-6);
  EXPECT_NEAR(mesh::Area(s), area, 1e-6);
  const mesh::Report r = mesh::Check(s);
  EXPECT_EQ(r.openEdges, 0);
  EXPECT_EQ(r.duplicates, 0);
  EXPECT_EQ(mesh::StrictOpenEdges(s), 0);
  EXPECT_GT(mesh::ThinnestTriangle(s), 1e-9);
  for (int f = 0; f < s.m_Faces.GetSize(); ++f)
    ASSERT_EQ(s.m_Faces[f].m_aVertex.GetSize(), 3) << "face " << f << " is not a triangle";
}

}  // namespace

TEST(BoolOperator, BoxesGiveClosedResultsOfTheRightVolume) {
  for (int cuts : {1, 3}) {
    for (const BoxCase& c : kBoxCases) {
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
        std::string why;
        ASSERT_TRUE(BoolOperator::booleanOper(op.m, a.get(), b.get(), &why)) << base << op.name << ": " << why;
        ExpectSound(*a, op.vol, op.area, base + op.name);
        EXPECT_EQ(a->m_EdgePoints.GetSize(), 0);
        EXPECT_EQ(a->m_sName, "kept");
        EXPECT_EQ(b->m_bErase, 1);
      }
    }
  }
}

// A hexagonal prism whose ends are one face of six corners each (as a script or a
// drawing file gives them): its ends are read as the polygons they are, so it is closed
// and takes part in booleans, at the origin and at survey coordinates.
TEST(BoolOperator, FacesOfSixCornersArePolygons) {
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(5e5, 4e6, 100)}) {
    SCOPED_TRACE(at.x);
    const double r = 2, h = 2;
    JPoint3d ring[6];
    for (int i = 0; i < 6; ++i)
      ring[i] = at + JPoint3d(r * std::cos(M_PI / 3 * i), r * std::sin(M_PI / 3 * i), 0);
    auto prism = [&] {
      JFace3dArray faces;
      JVertexArray bottom, top;
      for (int i = 0; i < 6; ++i) {
        bottom.Add(JVertex(ring[5 - i], JPoint3d(0, 0, -1)));
        top.Add(JVertex(ring[i] + JPoint3d(0, 0, h), JPoint3d(0, 0, 1)));
      }
      faces.Add(JFace3d(bottom));
      faces.Add(JFace3d(top));
      for (int i = 0; i < 6; ++i) {
        const JPoint3d a = ring[i], b = ring[(i + 1) % 6];
        JVertexArray side;
        for (const JPoint3d& p : {a, b, b + JPoint3d(0, 0, h), a + JPoint3d(0, 0, h)}) side.Add(JVertex(p, JPoint3d(0, 0, 0)));
        faces.Add(JFace3d(side));
      }
      return std::make_unique<JSolid>(faces);
    };
    const double hexArea = 1.5 * std::sqrt(3.0) * r * r;
    std::unique_ptr<JSolid> a = prism();
    EXPECT_NEAR(mesh::Volume(*a), hexArea * h, 1e-9 * hexArea * h);
    EXPECT_EQ(mesh::Check(*a).openEdges, 0);
    // The upper half of the prism: a box over its top half.
    std::unique_ptr<JSolid> b(Box(at.x - 5, at.y - 5, at.z + 1, at.x + 5, at.y + 5, at.z + 5));
    std::string why;
    ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Intersection, a.get(), b.get(), &why)) << why;
    EXPECT_NEAR(mesh::Volume(*a), hexArea * 1, 1e-6 * hexArea);
    EXPECT_EQ(mesh::Check(*a).openEdges, 0);
    // And what the box leaves of it.
    std::unique_ptr<JSolid> c = prism();
    std::unique_ptr<JSolid> d(Box(at.x - 5, at.y - 5, at.z + 1, at.x + 5, at.y + 5, at.z + 5));
    ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Difference, c.get(), d.get(), &why)) << why;
    EXPECT_NEAR(mesh::Volume(*c), hexArea * 1, 1e-6 * hexArea);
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
  EXPECT_NEAR(mesh::Volume(*a), vol, 1e-6);
  const mesh::Report r = mesh::Check(*a);
  EXPECT_EQ(r.openEdges, 0);
  EXPECT_EQ(r.duplicates, 0);
}

TEST(BoolOperator, SpheresAgreeWithInclusionExclusion) {
  // Large enough for the tree to be cut into cells first.
  const double va = mesh::Volume(*std::unique_ptr<JSolid>(testsolid::Sphere(0, 0, 0, 1, 24, 32)));
  const double vb = mesh::Volume(*std::unique_ptr<JSolid>(testsolid::Sphere(0.7, 0.3, 0.2, 0.8, 20, 28)));
  double vol[3] = {0, 0, 0};
  for (int m = 0; m < 3; ++m) {
    std::unique_ptr<JSolid> a(testsolid::Sphere(0, 0, 0, 1, 24, 32));
    std::unique_ptr<JSolid> b(testsolid::Sphere(0.7, 0.3, 0.2, 0.8, 20, 28));
    ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a.get(), b.get()));
    vol[m] = mesh::Volume(*a);
    const mesh::Report r = mesh::Check(*a, 1e-7);
    EXPECT_EQ(r.openEdges, 0) << m;
    EXPECT_EQ(r.duplicates, 0) << m;
    // No corner in the middle of another triangle's edge.
    EXPECT_EQ(mesh::StrictOpenEdges(*a), 0) << m;
  }
  EXPECT_GT(vol[BspTree::Intersection], 0.1);
  EXPECT_NEAR(vol[BspTree::Union] + vol[BspTree::Intersection], va + vb, 1e-6);
  EXPECT_NEAR(vol[BspTree::Difference], va - vol[BspTree::Intersection], 1e-6);
}

TEST(BoolOperator, FineSpheresCloseWithoutCracks) {
  // About 10^4 triangles each: pieces cut near the poles' fans leave slivers a little
  // wider than the corners' weld, which must still close.
  const double va = mesh::Volume(*std::unique_ptr<JSolid>(testsolid::Sphere(0, 0, 0, 1, 50, 100)));
  const double vb = mesh::Volume(*std::unique_ptr<JSolid>(testsolid::Sphere(0.6, 0.3, 0.2, 0.9, 50, 100)));
  double vol[3] = {0, 0, 0};
  for (int m = 0; m < 3; ++m) {
    std::unique_ptr<JSolid> a(testsolid::Sphere(0, 0, 0, 1, 50, 100));
    std::unique_ptr<JSolid> b(testsolid::Sphere(0.6, 0.3, 0.2, 0.9, 50, 100));
    std::string why;
    ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a.get(), b.get(), &why)) << m << why;
    vol[m] = mesh::Volume(*a);
    EXPECT_EQ(mesh::StrictOpenEdges(*a), 0) << m;
    EXPECT_GT(mesh::ThinnestTriangle(*a), 1e-9) << m;
  }
  EXPECT_GT(vol[BspTree::Intersection], 0.3 * vb);
  EXPECT_NEAR(vol[BspTree::Union] + vol[BspTree::Intersection], va + vb, 1e-9);
  EXPECT_NEAR(vol[BspTree::Difference], va - vol[BspTree::Intersection], 1e-9);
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

TEST(BoolOperator, DegenerateFacesAreSkippedOnly) {
  // A sliver first face and a face with a repeated corner: the box around them still
  // takes part whole.
  std::unique_ptr<JSolid> a(new JSolid);
  a->m_Faces.Add(JFace3d(JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)));
  a->m_Faces.Add(JFace3d(JPoint3d(0, 1, 0), JPoint3d(0, 1, 0), JPoint3d(0, 1, 0)));
  std::unique_ptr<JSolid> box(Box(0, 0, 0, 2, 2, 2));
  a->m_Faces.Append(box->m_Faces);
  std::unique_ptr<JSolid> b(Box(1, 1, 1, 3, 3, 3));
  ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Union, a.get(), b.get()));
  EXPECT_NEAR(mesh::Volume(*a), 15, 1e-6);
  EXPECT_EQ(mesh::StrictOpenEdges(*a), 0);
}

TEST(BoolOperator, OperandsThatEncloseNothingAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Bad {
    const char* name;
    std::function<JSolid*()> make;
    const char* reason;
  } bad[] = {
      {"inside out",
       [] {
         JSolid* s = Box(0.5, 0.5, 0.5, 3, 3, 3);
         for (int f = 0; f < s->m_Faces.GetSize(); ++f) s->m_Faces[f].m_aVertex.reverse();
         return s;
       },
       "inside out"},
      {"open", [] {
         JSolid* s = Box(0.5, 0.5, 0.5, 3, 3, 3);
         s->m_Faces.RemoveAt(3);
         return s;
       },
       "not closed"},
      {"one face turned", [] {
         JSolid* s = Box(0.5, 0.5, 0.5, 3, 3, 3);
         s->m_Faces[2].m_aVertex.reverse();
         return s;
       },
       "not closed"},
      {"single triangle", [] {
         auto* s = new JSolid;
         s->m_Faces.Add(JFace3d(JPoint3d(0, 0, 1), JPoint3d(3, 0, 1), JPoint3d(0, 3, 1)));
         return s;
       },
       "not closed"},
      {"two faces back to back", [] {
         auto* s = new JSolid;
         s->m_Faces.Add(JFace3d(JPoint3d(0, 0, 1), JPoint3d(3, 0, 1), JPoint3d(0, 3, 1)));
         s->m_Faces.Add(JFace3d(JPoint3d(0, 0, 1), JPoint3d(0, 3, 1), JPoint3d(3, 0, 1)));
         return s;
       },
       "no volume"},
      {"NaN corner", [nan] {
         JSolid* s = Box(0.5, 0.5, 0.5, 3, 3, 3);
         s->m_Faces[4].m_aVertex[1].m_ptPos.y = nan;
         return s;
       },
       "not a finite number"},
      {"no faces", [] { return new JSolid; }, "no face"},
  };
  for (const Bad& c : bad) {
    for (int which = 0; which < 2; ++which) {
      for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(std::string(c.name) + (which ? " as second" : " as first") + " operand, method " +
                     std::to_string(m));
        std::unique_ptr<JSolid> good(Box(0, 0, 0, 2, 2, 2));
        std::unique_ptr<JSolid> broken(c.make());
        JSolid* a = which ? good.get() : broken.get();
        JSolid* b = which ? broken.get() : good.get();
        const std::vector<std::array<mesh::P, 3>> before = mesh::Triangles(*a);
        const int faces = a->m_Faces.GetSize();
        std::string why;
        EXPECT_FALSE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a, b, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_NE(why.find(which ? "second" : "first"), std::string::npos) << why;
        // Bit for bit, so that a NaN corner compares equal to itself.
        const auto after = mesh::Triangles(*a);
        EXPECT_EQ(a->m_Faces.GetSize(), faces);
        // An empty solid has no data to compare, and memcmp may not be given null.
        EXPECT_TRUE(after.size() == before.size() &&
                    (after.empty() || std::memcmp(after.data(), before.data(),
                                                  after.size() * sizeof(after[0])) == 0));
        EXPECT_EQ(b->m_bErase, 0);
      }
    }
  }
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

namespace {

// The origin, a site at 10^6 m and a zone-prefixed easting with its northing.
const JPoint3d kSites[] = {{0, 0, 0}, {1e6, 1e6, 0}, {3.95e7, 4.0e6, 120}};

void Shift(JSolid& s, const JPoint3d& by) {
  for (int f = 0; f < s.m_Faces.GetSize(); ++f)
    for (int k = 0; k < s.m_Faces[f].m_aVertex.GetSize(); ++k) {
      JPoint3d& p = s.m_Faces[f].m_aVertex[k].m_ptPos;
      p = JPoint3d(p.x + by.x, p.y + by.y, p.z + by.z);
    }
}

// Volume about a point of the solid, so that the sum does not lose its digits to
// coordinates of 10^7 m.
double VolumeAbout(const JSolid& s, const JPoint3d& o) {
  JSolid c(s);
  Shift(c, JPoint3d(-o.x, -o.y, -o.z));
  return mesh::Volume(c);
}

}  // namespace

TEST(BoolOperator, BoxesAndSpheresGiveTheSameAnswerAtSurveyCoordinates) {
  struct Case {
    const char* name;
    std::function<JSolid*()> a, b;
    double vol[3];  // union, intersection, difference; < 0: from the origin's run
  } cases[] = {
      {"boxes", [] { return Box(0, 0, 0, 2, 2, 2); }, [] { return Box(1, 0.5, -1, 3, 1.5, 1.5); },
       {8 + 5 - 1.5, 1.5, 8 - 1.5}},
      // The second box's top lies one unit in the last place above the first's, as
      // turned or moved corners do: the shared top is still one plane.
      {"boxes an ulp apart", [] { return Box(0, 0, 0, 2, 2, 2); },
       [] { return Box(1, 0.5, -1, 3, 1.5, std::nextafter(2.0, 3.0)); }, {8 + 6 - 2, 2, 8 - 2}},
      {"spheres", [] { return testsolid::Sphere(0, 0, 0, 1, 24, 32); },
       [] { return testsolid::Sphere(0.7, 0.3, 0.2, 0.8, 20, 28); }, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    const double va = mesh::Volume(*std::unique_ptr<JSolid>(c.a()));
    const double vb = mesh::Volume(*std::unique_ptr<JSolid>(c.b()));
    double atOrigin[3] = {0, 0, 0};
    for (const JPoint3d& site : kSites) {
      double vol[3];
      for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(m) + " at " + std::to_string(site.x));
        std::unique_ptr<JSolid> a(c.a()), b(c.b());
        Shift(*a, site);
        Shift(*b, site);
        std::string why;
        ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a.get(), b.get(), &why)) << why;
        vol[m] = VolumeAbout(*a, site);
        EXPECT_EQ(mesh::StrictOpenEdges(*a), 0);
        EXPECT_GT(mesh::ThinnestTriangle(*a), 1e-9);
        const double want = c.vol[m] >= 0 ? c.vol[m] : atOrigin[m];
        if (site.x != 0 || c.vol[m] >= 0) {
          EXPECT_NEAR(vol[m], want, 1e-9 * va);
        }
        if (site.x == 0) atOrigin[m] = vol[m];
      }
      SCOPED_TRACE(c.name);
      EXPECT_GT(vol[BspTree::Intersection], 0.1 * vb);
      EXPECT_NEAR(vol[BspTree::Union] + vol[BspTree::Intersection], va + vb, 1e-9 * va);
      EXPECT_NEAR(vol[BspTree::Difference], va - vol[BspTree::Intersection], 1e-9 * va);
    }
  }
}

TEST(BoolOperator, BuildingCutOutOfATerrainSlab) {
  // 40 x 40 squares of 2.5 m on a rolling surface; the building's walls stand on grid
  // lines, its floor 3 m under the lowest ground of its footprint.
  const double cell = 2.5;
  const int n = 40;
  auto h = [](int i, int j) { return 30 + 4 * std::sin(0.31 * i) * std::cos(0.23 * j) + 0.05 * i; };
  const int i0 = 9, i1 = 21, j0 = 14, j1 = 22;
  double low = 1e9;
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) low = std::min(low, h(i, j));
  const double floor = low - 3, roof = 60, bottom = 0;
  const double slab = testsolid::VolumeUnder(cell, 0, n, 0, n, bottom, h);
  const double cut = testsolid::VolumeUnder(cell, i0, i1, j0, j1, floor, h);
  const double building = (i1 - i0) * (j1 - j0) * cell * cell * (roof - floor);
  const double want[3] = {slab + building - cut, cut, slab - cut};
  for (const JPoint3d& site : kSites) {
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE("method " + std::to_string(m) + " at " + std::to_string(site.x));
      std::unique_ptr<JSolid> ground(testsolid::Terrain(site.x, site.y, cell, n, site.z + bottom,
                                                        [&](int i, int j) { return site.z + h(i, j); }));
      std::unique_ptr<JSolid> house(Box(site.x + i0 * cell, site.y + j0 * cell, site.z + floor,
                                        site.x + i1 * cell, site.y + j1 * cell, site.z + roof));
      std::string why;
      ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), ground.get(), house.get(), &why))
          << why;
      EXPECT_NEAR(VolumeAbout(*ground, site), want[m], 1e-9 * slab);
      EXPECT_EQ(mesh::StrictOpenEdges(*ground), 0);
      EXPECT_GT(mesh::ThinnestTriangle(*ground), 1e-9);
    }
  }
}

TEST(BoolOperator, CylinderThroughAPlateLeavesAClearHole) {
  // The cylinder's caps lie in the plate's faces; its wall corners sit 1e-15 off them.
  const int n = 64;
  const double r = 2, polygon = n / 2.0 * r * r * std::sin(2 * M_PI / n);
  for (const JPoint3d& site : kSites) {
    SCOPED_TRACE(site.x);
    std::unique_ptr<JSolid> plate(Box(site.x, site.y, 0, site.x + 10, site.y + 10, 1));
    std::unique_ptr<JSolid> drill(testsolid::Cylinder(site.x + 5, site.y + 5, 0, 1, r, n, 1e-15));
    std::string why;
    ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Difference, plate.get(), drill.get(), &why)) << why;
    EXPECT_NEAR(VolumeAbout(*plate, site), 100 - polygon, 1e-9 * 100);
    EXPECT_EQ(mesh::StrictOpenEdges(*plate), 0);
    EXPECT_GT(mesh::ThinnestTriangle(*plate), 1e-9);
    // Nothing spans the hole: every triangle's centre lies outside the drill.
    int across = 0;
    for (const auto& t : mesh::Triangles(*plate)) {
      const double cx = (t[0].x + t[1].x + t[2].x) / 3 - site.x - 5;
      const double cy = (t[0].y + t[1].y + t[2].y) / 3 - site.y - 5;
      if (std::hypot(cx, cy) < r * std::cos(M_PI / n) - 1e-6) ++across;
    }
    EXPECT_EQ(across, 0);
  }
}

TEST(BoolOperator, TiltedCubesSharingAFace) {
  // Two unit cubes turned 30 degrees about z, side by side: they share one slanted
  // face, so they touch and enclose nothing together.
  auto cube = [](double shift, const JPoint3d& site) {
    JSolid* s = Box(shift, 0, 0, shift + 1, 1, 1);
    const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
    for (int f = 0; f < s->m_Faces.GetSize(); ++f)
      for (int k = 0; k < s->m_Faces[f].m_aVertex.GetSize(); ++k) {
        JPoint3d& p = s->m_Faces[f].m_aVertex[k].m_ptPos;
        p = JPoint3d(site.x + c * p.x - sn * p.y, site.y + sn * p.x + c * p.y, site.z + p.z);
      }
    return s;
  };
  for (const JPoint3d& site : kSites) {
    // Each cube's own volume, from its corners as stored (rounded at 4e7 m).
    const double va = VolumeAbout(*std::unique_ptr<JSolid>(cube(0, site)), site);
    const double vb = VolumeAbout(*std::unique_ptr<JSolid>(cube(1, site)), site);
    EXPECT_NEAR(va, 1, 1e-7);
    const double want[3] = {va + vb, 0, va};
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE("method " + std::to_string(m) + " at " + std::to_string(site.x));
      std::unique_ptr<JSolid> a(cube(0, site)), b(cube(1, site));
      std::string why;
      ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a.get(), b.get(), &why)) << why;
      EXPECT_NEAR(VolumeAbout(*a, site), want[m], 1e-9);
      EXPECT_EQ(mesh::StrictOpenEdges(*a), 0);
      if (m == BspTree::Intersection) {
        EXPECT_EQ(a->m_Faces.GetSize(), 0);
      }
      // Corners at 4e7 m are stored to 7.5e-9 m, and so is the cubes' area.
      if (m == BspTree::Union) {
        EXPECT_NEAR(mesh::Area(*a), 10, 1e-7);
      }
    }
  }
}

TEST(BoolOperator, RollingTerrainWithAPitAndAMound) {
  // Boxes that stand across a rolling surface, off its grid: a union's result is the
  // next union's operand, and the pieces along the boxes' walls are long and thin.
  const int n = 64;
  const double cell = 100.0 / n;
  auto h = [cell](int i, int j) {
    const double x = cell * i, y = cell * j;
    return 5 * std::sin(x * 0.13) * std::cos(y * 0.11) + 0.02 * x;
  };
  auto slab = [&] { return testsolid::Terrain(0, 0, cell, n, -20, h); };
  auto pit = [] { return Box(20, 20, -8, 45, 40, 12); };
  auto mound = [] { return Box(60, 55, -3, 90, 75, 15); };
  const double vSlab = testsolid::VolumeUnder(cell, 0, n, 0, n, -20, h);
  double inPit = 0, inMound = 0;
  for (auto [box, into] : {std::pair{std::function<JSolid*()>(pit), &inPit}, std::pair{std::function<JSolid*()>(mound), &inMound}}) {
    std::unique_ptr<JSolid> a(slab()), b(box());
    std::string why;
    ASSERT_TRUE(BoolOperator::booleanOper(BspTree::Intersection, a.get(), b.get(), &why)) << why;
    EXPECT_EQ(mesh::StrictOpenEdges(*a), 0);
    *into = mesh::Volume(*a);
  }
  // Each box is partly under the ground.
  EXPECT_GT(inPit, 0.1 * 25 * 20 * 20);
  EXPECT_LT(inPit, 0.9 * 25 * 20 * 20);
  EXPECT_GT(inMound, 0.1 * 30 * 20 * 18);
  EXPECT_LT(inMound, 0.9 * 30 * 20 * 18);
  for (BspTree::Method m : {BspTree::Union, BspTree::Difference}) {
    SCOPED_TRACE(m);
    std::unique_ptr<JSolid> a(slab()), b(pit()), c(mound());
    std::string why;
    ASSERT_TRUE(BoolOperator::booleanOper(m, a.get(), b.get(), &why)) << why;
    ASSERT_TRUE(BoolOperator::booleanOper(m, a.get(), c.get(), &why)) << why;
    EXPECT_EQ(mesh::StrictOpenEdges(*a), 0);
    const double want = m == BspTree::Union ? vSlab + 25 * 20 * 20 + 30 * 20 * 18 - inPit - inMound
                                            : vSlab - inPit - inMound;
    EXPECT_NEAR(mesh::Volume(*a), want, 1e-9 * vSlab);
  }
}

namespace {

// Volume between the terrain's triangles and height z over the rectangle [x0,x1] x
// [y0,y1], each triangle clipped to the rectangle first: the heights are linear on a
// triangle, so a clipped piece holds its area times the mean height of a fan's corners.
template <class H>
double VolumeUnderRect(double cell, int n, double z, H h, double x0, double y0, double x1, double y1) {
  struct P {
    double x, y, z;
  };
  auto clip = [](std::vector<P> poly, int axis, double at, bool keepAbove) {
    std::vector<P> out;
    auto c = [axis](const P& p) { return axis == 0 ? p.x : p.y; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const P& a = poly[i];
      const P& b = poly[(i + 1) % poly.size()];
      const bool ina = keepAbove ? c(a) >= at : c(a) <= at;
      const bool inb = keepAbove ? c(b) >= at : c(b) <= at;
      if (ina) out.push_back(a);
      if (ina != inb) {
        const double t = (at - c(a)) / (c(b) - c(a));
        out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
      }
    }
    return out;
  };
  double v = 0;
  auto add = [&](std::vector<P> t) {
    t = clip(clip(clip(clip(t, 0, x0, true), 0, x1, false), 1, y0, true), 1, y1, false);
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
      const P &a = t[0], &b = t[k], &c = t[k + 1];
      const double area = ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
      v += area * ((a.z + b.z + c.z) / 3 - z);
    }
  };
  auto p = [&](int i, int j) { return P{cell * i, cell * j, h(i, j)}; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      add({p(i, j), p(i + 1, j), p(i + 1, j + 1)});
      add({p(i, j), p(i + 1, j + 1), p(i, j + 1)});
    }
  return v;
}

}  // namespace

TEST(BoolOperator, BoxWallCrossingAFineTerrainClosesWithoutAPinch) {
  // A box stands across a terrain of 128 x 128 squares, off its grid. Where two nearly
  // flat neighbouring triangles cross the box's wall, the wall is cut a little away
  // from the corner they share, and pieces of the wall overlap facing opposite ways.
  const int n = 128;
  const double cell = 100.0 / n, bottom = -20;
  auto h = [cell](int i, int j) {
    const double x = cell * i, y = cell * j;
    return 5 * std::sin(x * 0.13) * std::cos(y * 0.11) + 0.02 * x;
  };
  const double slab = testsolid::VolumeUnder(cell, 0, n, 0, n, bottom, h);
  const double box = 25 * 20 * 20;
  const double under = VolumeUnderRect(cell, n, -8, h, 20, 20, 45, 40);
  ASSERT_GT(under, 0.1 * box);
  ASSERT_LT(under, 0.9 * box);
  for (const JPoint3d& site : kSites) {
    for (BspTree::Method m : {BspTree::Union, BspTree::Difference}) {
      SCOPED_TRACE("method " + std::to_string(m) + " at " + std::to_string(site.x));
      std::unique_ptr<JSolid> a(testsolid::Terrain(0, 0, cell, n, bottom, h)), b(Box(20, 20, -8, 45, 40, 12));
      Shift(*a, site);
      Shift(*b, site);
      std::string why;
      ASSERT_TRUE(BoolOperator::booleanOper(m, a.get(), b.get(), &why)) << why;
      EXPECT_EQ(mesh::StrictOpenEdges(*a), 0);
      EXPECT_GT(mesh::ThinnestTriangle(*a), 1e-9);
      const double want = m == BspTree::Union ? slab + box - under : slab - under;
      EXPECT_NEAR(VolumeAbout(*a, site), want, 1e-9 * slab);
    }
  }
}

namespace {

// One solid made of several closed shells (boxes given as corner pairs).
JSolid* Shells(const std::vector<std::array<double, 6>>& boxes) {
  auto* s = new JSolid;
  for (const auto& b : boxes) {
    std::unique_ptr<JSolid> one(Box(b[0], b[1], b[2], b[3], b[4], b[5]));
    for (int f = 0; f < one->m_Faces.GetSize(); ++f) s->m_Faces.Add(one->m_Faces[f]);
  }
  return s;
}

void ExpectSoundAbout(const JSolid& s, const JPoint3d& site, double vol, double area) {
  EXPECT_NEAR(VolumeAbout(s, site), vol, 1e-9 * 200);
  EXPECT_NEAR(mesh::Area(s), area, 1e-6);
  const mesh::Report r = mesh::Check(s);
  EXPECT_EQ(r.openEdges, 0);
  EXPECT_EQ(r.duplicates, 0);
  EXPECT_EQ(mesh::StrictOpenEdges(s), 0);
  EXPECT_GT(mesh::ThinnestTriangle(s), 1e-9);
}

}  // namespace

TEST(BoolOperator, ManySeparateCurvesAndWholeShellsInsideAndOutside) {
  // A finely cut slab 10 x 10 x 2; the second solid is thirteen shells: nine unit cubes
  // standing half out of its top (nine separate curves), two small blocks wholly inside
  // it (no curve: cavities of the difference) and two cubes wholly above it.
  std::vector<std::array<double, 6>> boxes;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double x = 0.75 + 3 * i, y = 0.6 + 3.1 * j;
      boxes.push_back({x, y, 1.5, x + 1, y + 1, 2.5});
    }
  boxes.push_back({2.2, 2.2, 0.5, 2.8, 2.8, 1.0});
  boxes.push_back({5.3, 7.1, 0.4, 5.9, 7.7, 0.9});
  boxes.push_back({1, 1, 3, 2, 2, 4});
  boxes.push_back({6, 6, 3.5, 7, 7, 4.5});
  // Halves of the nine cubes: 0.5 and area 4 each; blocks: 0.18 and area 1.92 each.
  const double inter = 9 * 0.5 + 2 * 0.18, interArea = 9 * 4 + 2 * 1.92;
  const double want[3][2] = {{200 + 9 * 0.5 + 2, 280 - 9 + 9 * 3 + 2 * 6},
                             {inter, interArea},
                             {200 - inter, 280 - 9 + 9 * 3 + 2 * 1.92}};
  for (const JPoint3d& site : kSites) {
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE("method " + std::to_string(m) + " at " + std::to_string(site.x));
      std::unique_ptr<JSolid> a(Box(0, 0, 0, 10, 10, 2, 10)), b(Shells(boxes));
      Shift(*a, site);
      Shift(*b, site);
      std::string why;
      ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a.get(), b.get(), &why)) << why;
      ExpectSoundAbout(*a, site, want[m][0], want[m][1]);
    }
  }
}

TEST(BoolOperator, BoxCasesHoldAtSurveyCoordinates) {
  // Apart, nested, touching and coplanar boxes far from the origin, where the faces
  // that meet nothing of the other solid are kept or dropped by whole regions.
  for (const JPoint3d& site : kSites) {
    if (site.x == 0) continue;
    for (const BoxCase& c : kBoxCases) {
      const double want[3][2] = {{c.unionVol, c.unionArea}, {c.interVol, c.interArea}, {c.diffVol, c.diffArea}};
      for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(m) + " at " + std::to_string(site.x));
        std::unique_ptr<JSolid> a(Box(0, 0, 0, 2, 2, 2, 3));
        std::unique_ptr<JSolid> b(Box(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5], 3));
        Shift(*a, site);
        Shift(*b, site);
        std::string why;
        ASSERT_TRUE(BoolOperator::booleanOper(static_cast<BspTree::Method>(m), a.get(), b.get(), &why)) << why;
        ExpectSoundAbout(*a, site, want[m][0], want[m][1]);
      }
    }
  }
}
namespace {

// The solid with every face of four corners cut into two triangles.
JSolid* HalvedQuads(JSolid* s) {
  JFace3dArray faces;
  for (int f = 0; f < s->m_Faces.GetSize(); ++f) {
    const JVertexArray& v = s->m_Faces[f].m_aVertex;
    if (v.GetSize() != 4) {
      faces.Add(s->m_Faces[f]);
      continue;
    }
    faces.Add(JFace3d(v[0].m_ptPos, v[1].m_ptPos, v[2].m_ptPos));
    faces.Add(JFace3d(v[0].m_ptPos, v[2].m_ptPos, v[3].m_ptPos));
  }
  s->m_Faces = faces;
  return s;
}

}  // namespace

TEST(BoolOperator, CoplanarCapsLeaveNoSlivers) {
  // A cylinder through a box, its caps in the box's top and bottom: the caps' pieces
  // of both operands' faces come out as whole polygons. Intersection: two caps of n - 2
  // triangles and a wall of 2 n; difference: what is left of the box. The sides as
  // quadrilaterals or as triangles cut differently.
  const double r = 3, h = 10;
  const std::pair<int, bool> cases[] = {{16, false}, {34, false}, {64, false}, {16, true}, {34, true}};
  for (const auto& [n, halved] : cases)
    for (const JPoint3d& site : kSites) {
      SCOPED_TRACE(::testing::Message() << "n " << n << (halved ? " halved" : "") << " at " << site.x);
      const double prism = n / 2.0 * r * r * std::sin(2 * M_PI / n) * h;
      const double side = 2 * r * std::sin(M_PI / n);
      const double capArea = prism / h, wallArea = n * side * h;
      for (const auto m : {BspTree::Intersection, BspTree::Difference}) {
        SCOPED_TRACE(m);
        std::unique_ptr<JSolid> box(Box(site.x, site.y, site.z, site.x + 10, site.y + 10, site.z + h));
        std::unique_ptr<JSolid> drill(testsolid::Cylinder(site.x + 5, site.y + 5, site.z, site.z + h, r, n, 0));
        if (halved) {
          HalvedQuads(box.get());
          HalvedQuads(drill.get());
        }
        std::string why;
        ASSERT_TRUE(BoolOperator::booleanOper(m, box.get(), drill.get(), &why)) << why;
        const bool inter = m == BspTree::Intersection;
        EXPECT_NEAR(VolumeAbout(*box, site), inter ? prism : 1000 - prism, 1e-9 * 1000);
        EXPECT_NEAR(mesh::Area(*box), inter ? 2 * capArea + wallArea : 600 - 2 * capArea + wallArea, 1e-7 * 600);
        EXPECT_EQ(mesh::StrictOpenEdges(*box), 0);
        // Thinner than the operands' own tolerance (a ten-thousandth of their size)
        // is a sliver.
        EXPECT_GT(mesh::ThinnestTriangle(*box), 1e-4 * h);
        if (inter)
          EXPECT_EQ(box->m_Faces.GetSize(), 4 * n - 4);
        else  // the two holed faces need n + 4 triangles each at the least
          EXPECT_LE(box->m_Faces.GetSize(), 2 * (4 * n + 16));
      }
    }
}

TEST(BoolOperator, ManySidedDrillThroughABoxCloses) {
  // Near a corner of the drill's cap two small pieces of the box's top went missing
  // whole; closing the crack by merging corners only tore the top there.
  const double r = 3, h = 10;
  const int n = 100;
  const double prism = n / 2.0 * r * r * std::sin(2 * M_PI / n) * h;
  for (const JPoint3d& site : kSites)
    for (const auto m : {BspTree::Intersection, BspTree::Difference}) {
      SCOPED_TRACE(::testing::Message() << "at " << site.x << " method " << m);
      std::unique_ptr<JSolid> box(Box(site.x, site.y, site.z, site.x + 10, site.y + 10, site.z + h));
      std::unique_ptr<JSolid> drill(testsolid::Cylinder(site.x + 5, site.y + 5, site.z, site.z + h, r, n, 0));
      std::string why;
      const bool done = BoolOperator::booleanOper(m, box.get(), drill.get(), &why);
      EXPECT_TRUE(done) << why;
      if (!done) continue;
      EXPECT_NEAR(VolumeAbout(*box, site), m == BspTree::Intersection ? prism : 1000 - prism, 1e-9 * 1000);
      EXPECT_EQ(mesh::StrictOpenEdges(*box), 0);
    }
}
