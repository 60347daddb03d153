// The drawing's elevation points as the terrain of a run: those inside the given
// rectangle, turned about its centre, at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbPolyline.h"
#include "QuorCADStd/CAcLayerOpr.h"

#include <cstdio>

namespace {

class DrawnTerrain : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {};

TEST_P(DrawnTerrain, TheTerrainIsTheDrawingsPointsInsideTheRectangle) {
  const AcGePoint3d p = GetParam();
  const AcDbObjectId gc = cadstdtest::AddBlock(db(), "gc200");
  const double xy[][3] = {{1, 1, 10}, {9, 1, 11}, {9, 9, 12}, {1, 9, 13}, {5, 5, 14}, {30, 5, 99}};
  for (const auto& q : xy)
    cadstdtest::Append(db()->modelSpaceId(), new AcDbBlockReference(p + AcGeVector3d(q[0], q[1], q[2]), gc));
  const std::string lo = CAcGeo3D::SetAcGePoint3D(p), hi = CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(10, 10, 0));
  ASSERT_EQ(Run({"print(table.concat({qc('DEMPoint', '', 0, '" + lo + "', '" + hi + "', 0)}, '|'))",
                 // Turned by 45 degrees the square leaves its corners out.
                 "print(table.concat({qc('DEMPoint', '', 0, '" + lo + "', '" + hi + "', math.pi / 4)}, '|'))",
                 // No rectangle: every point of the drawing.
                 "print((qc('DEMPoint', '', 0, '', '', 0)))"}),
            1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 2), "5|") << lines[0];
  EXPECT_NE(lines[0].find(CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(1, 1, 0)).substr(0, 6)), std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1].substr(0, 2), "1|") << lines[1];
  EXPECT_EQ(lines[2], "6");
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, DrawnTerrain, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace

// The drawing's faces as the terrain of the empty name: faces on a layer (mode 0) or
// polylines as grid lines (other modes), the count and the plan corners as results.
namespace {

AcGePoint3d PointOf(const std::string& text) {
  AcGePoint3d p;
  EXPECT_EQ(std::sscanf(text.c_str(), "%lf,%lf,%lf", &p.x, &p.y, &p.z), 3) << text;
  return p;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
    out.push_back(line.substr(at, bar - at));
  out.push_back(line.substr(at));
  return out;
}

class DrawnFaces : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  void OnLayer(AcDbEntity* e, const char* layer) {
    CAcLayerOpr::AddLayer(layer, 7, "Continuous", db(), 0);
    const AcDbObjectId id = cadstdtest::Append(db()->modelSpaceId(), e);
    AcDbEntity* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(open->setLayer(layer), Acad::eOk);
    open->close();
  }
  void Face(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& c, const char* layer) {
    const AcGePoint3d p = GetParam();
    OnLayer(new AcDbFace(p + a, p + b, p + c), layer);
  }
  void Line(double x0, double y0, double x1, double y1, const char* layer) {
    const AcGePoint3d p = GetParam();
    auto* pl = new AcDbPolyline();
    pl->addVertexAt(0, AcGePoint2d(p.x + x0, p.y + y0));
    pl->addVertexAt(1, AcGePoint2d(p.x + x1, p.y + y1));
    OnLayer(pl, layer);
  }
  void ExpectCorners(const std::vector<std::string>& r, double x0, double y0, double x1, double y1) {
    ASSERT_EQ(r.size(), 3u);
    const AcGePoint3d p = GetParam();
    cadstdtest::ExpectNear(PointOf(r[1]), AcGePoint3d(p.x + x0, p.y + y0, 0), "lower left");
    cadstdtest::ExpectNear(PointOf(r[2]), AcGePoint3d(p.x + x1, p.y + y1, 0), "upper right");
  }
};

TEST_P(DrawnFaces, FacesOfTheSettingsLayerBecomeTheTerrain) {
  const AcGePoint3d p = GetParam();
  // The plane z = 5 + 0.1 x + 0.25 y over 10 by 8, in two faces; one face elsewhere on
  // another layer stays out.
  Face({0, 0, 5}, {10, 0, 6}, {0, 8, 7}, "原始地形");
  Face({10, 0, 6}, {10, 8, 8}, {0, 8, 7}, "原始地形");
  Face({50, 50, 0}, {60, 50, 0}, {50, 60, 0}, "other");
  const std::string at = CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(5, 4, 0));
  ASSERT_EQ(Run({"print(table.concat({qc('DEMFace', '', '', 0, 0)}, '|'))",
                 "print((qc('DEMElev', '', '" + at + "')))",
                 // A named terrain is the frame library's: no id given, nothing read.
                 "print((qc('DEMFace', 'named', '', 0, 0)))"}),
            1);
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<std::string> r = Fields(lines[0]);
  EXPECT_EQ(r[0], "2") << lines[0];
  ExpectCorners(r, 0, 0, 10, 8);
  EXPECT_NEAR(PointOf(lines[1]).z, 6.5, 1e-6) << lines[1];
  EXPECT_EQ(lines[2], "0");
}

TEST_P(DrawnFaces, PolylinesAreGridLinesAndOnlyThisCallsCountInTheBox) {
  Line(0, 0, 20, 0, "grid-a");
  Line(0, 0, 0, 30, "grid-a");
  Line(100, 100, 105, 103, "grid-b");
  ASSERT_EQ(Run({"print(table.concat({qc('DEMFace', '', 'grid-a', 0, 1)}, '|'))",
                 // The lines of the call before are not this layer's.
                 "print(table.concat({qc('DEMFace', '', 'grid-b', 0, 1)}, '|'))",
                 "print(table.concat({qc('DEMFace', '', 'none', 0, 1)}, '|'))"}),
            1);
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<std::string> a = Fields(lines[0]), b = Fields(lines[1]), none = Fields(lines[2]);
  EXPECT_EQ(a[0], "2");
  ExpectCorners(a, 0, 0, 20, 30);
  EXPECT_EQ(b[0], "1");
  ExpectCorners(b, 100, 100, 105, 103);
  // Nothing read: a count of 0, not the corners of an earlier call.
  EXPECT_EQ(none[0], "0");
  ASSERT_EQ(none.size(), 3u);
  cadstdtest::ExpectNear(PointOf(none[1]), AcGePoint3d(0, 0, 0), "empty");
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, DrawnFaces, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
