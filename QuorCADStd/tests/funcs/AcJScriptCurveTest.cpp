// Curve functions of a run inside the host: drawing curves measured as they lie, model
// curves through the host's geometry (a line on its extension), pieces and offsets as new
// model polylines, and the frame library's answers where the switch hands over.
#include <gtest/gtest.h>

#include <cmath>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPolyLine.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"

namespace {

class RunCurves : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    p = GetParam();
  }
  std::string At(double x, double y) const { return CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(x, y, 0)); }
  // A run entity carrying a drawing entity (seeded first, so its id is the seed's order).
  void SeedDrawing(AcDbEntity* host) {
    auto* e = new JImage;
    e->m_sPlatform = "AcDb";
    e->m_pPlatform = host;
    Seed(e);
  }
  JPolyLine* SeedPolyline(std::initializer_list<std::pair<double, double>> pts) {
    JPoint3dArray a;
    for (auto [x, y] : pts) a.AddPoint(JPoint3d(p.x + x, p.y + y, 0));
    auto* pl = new JPolyLine(a, 0, 0.0, "ROAD", 1.0);
    pl->m_nColor = 5;
    Seed(pl);
    return pl;
  }
  std::string Calls(const std::vector<std::string>& calls) { return CallLines(calls); }
  AcGePoint3d p;
};

TEST_P(RunCurves, AModelLineIsMeasuredOnItsExtensionADrawingLineOnItself) {
  SeedDrawing(new AcDbLine(p, p + AcGeVector3d(10, 0, 0)));  // id 0
  const std::string got = Calls({"(function() outputimage('LINE=|=" + At(0, 0) + "=|=" + At(10, 0) +
                                     "=|=0=|=3') return 'made' end)()",
                                 "qc('CurveClosestPoint', 1, '" + At(15, 5) + "')",
                                 "qc('CurveClosestPoint', 0, '" + At(15, 5) + "')",
                                 "qc('CurveEndDist', 0, 0)", "qc('CurvePointAtDist', 0, 100, 0)"});
  EXPECT_EQ(got, "made\n1|" + At(15, 0) + "\n1|" + At(10, 0) + "\n1|10\n0|0,0,0\n");
}

TEST_P(RunCurves, APolylinesLengthEndParameterAndPieces) {
  auto* host = new AcDbPolyline;
  host->addVertexAt(0, AcGePoint2d(p.x, p.y));
  host->addVertexAt(1, AcGePoint2d(p.x + 3, p.y));
  host->addVertexAt(2, AcGePoint2d(p.x + 3, p.y + 4));
  SeedDrawing(host);                                      // id 0
  JPolyLine* model = SeedPolyline({{0, 0}, {10, 0}});     // id 1
  const std::string got = Calls({"qc('CurveEndDist', 0, 0)", "qc('CurveEndDist', 0, 1)",
                                 "qc('CurveBreak', 1, '" + At(5, 0.2) + "', 0.01)", "qc('CurveBreak', 99, '" +
                                                                                        At(5, 0) + "', 0.01)"});
  EXPECT_EQ(got, "1|7\n1|2\n2:3\n\n");
  EXPECT_EQ(out.m_db.OpenId(1)->GetDataToString(), JPolyLine(*model).GetDataToString()) << "the source stays";
  for (int id : {2, 3}) {
    auto* piece = dynamic_cast<JPolyLine*>(out.m_db.OpenId(id));
    ASSERT_NE(piece, nullptr) << id;
    EXPECT_EQ(piece->m_nColor, 5);
    EXPECT_EQ(piece->m_sLayer, "ROAD");
  }
  auto* first = dynamic_cast<JPolyLine*>(out.m_db.OpenId(2));
  EXPECT_NEAR(first->m_Points[first->m_Points.GetSize() - 1].x, p.x + 5, 1e-6 * (1 + p.x)) << "cut at the closest point";
}

TEST_P(RunCurves, MergedDrawingCurvesComeAfterTheModelsAndAreErasedAfterwards) {
  SeedPolyline({{0, 0}, {5, 0}});                                         // id 0
  SeedDrawing(new AcDbLine(p + AcGeVector3d(5, 0, 0), p + AcGeVector3d(9, 0, 0)));  // id 1
  Calls({"qc('CurveMerge', '0:1', 0.01)"});
  // The drawing line went to the frame library's merge as a temporary polyline (id 2).
  JImage* temporary = out.m_db.m_ImageArray.GetSize() > 2 ? out.m_db.m_ImageArray[2] : nullptr;
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->IsA(), "POLYLINE");
  EXPECT_TRUE(temporary->m_bErase);
}

TEST_P(RunCurves, ADrawingCircleIsOffsetByTheHost) {
  SeedDrawing(new AcDbCircle(p, AcGeVector3d::kZAxis, 2));
  const std::string got = Calls({"qc('CurveOffset', '0', 0.5)"});
  EXPECT_EQ(got, "1\n");
  auto* ring = dynamic_cast<JPolyLine*>(out.m_db.OpenId(1));
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(std::hypot(ring->m_Points[0].x - p.x, ring->m_Points[0].y - p.y), 2.5, 1e-3);
}

using CurveDrawingRun = funcstest::DrawingRun;

TEST_F(CurveDrawingRun, WithTheSwitchOffTheFrameLibraryAnswers) {
  JPoint3dArray a;
  a.AddPoint(JPoint3d(0, 0, 0));
  a.AddPoint(JPoint3d(10, 0, 0));
  out.m_db.AddImgToDb(new JPolyLine(a, 0, 0.0, "0", 1.0));
  RunningScript()->m_pOut = &out;
  auto answers = [](void (*f)()) {
    STDGlobeInfo()->SetParameter();
    STDGlobeInfo()->AddParameter("0");
    STDGlobeInfo()->AddParameter("15,5,0");
    STDGlobeInfo()->SetResult("");
    f();
    return STDGlobeInfo()->GetResult(0) + "|" + STDGlobeInfo()->GetResult(1);
  };
  RunningScript()->m_nPlatform = 0;
  const std::string frame = answers(&CRunJImage::CurveClosestPoint);
  EXPECT_EQ(answers(&AcJScript::CurveClosestPoint), frame);
  RunningScript()->m_nPlatform = 1;
  EXPECT_NE(answers(&AcJScript::CurveClosestPoint), frame) << "the host measures on the extension";
  STDGlobeInfo()->SetParameter();
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, RunCurves, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
