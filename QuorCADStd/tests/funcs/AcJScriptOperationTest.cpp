// Operations on host entities that model entities carry, as a run asks for them: drawing
// entities brought in by handle, moved, copied, mirrored, scaled and turned as copies
// while the drawing stays as it was; their groups read and written; run entities turned.
#include <gtest/gtest.h>

#include <cmath>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JLine.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/acdbads.h"

namespace {

using funcstest::DrawingRun;

std::string OpPoint(const AcGePoint3d& p) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.6f,%.6f,%.6f", p.x, p.y, p.z);
  return buf;
}

class CarriedOps : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  // A drawing line from the base, its handle text.
  std::string DrawnLine(const AcGePoint3d& from, const AcGeVector3d& along) {
    lineId = cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(from, from + along));
    std::string handle;
    CAcOpr::ObjectIdToHandleStr(lineId, handle);
    return handle;
  }
  // Runs the lines after the drawing entity of the handle is brought in as "id".
  void RunOn(const std::string& handle, const std::string& code) {
    ASSERT_EQ(Run({"local id = qc('AcadHandle2Id', '" + handle + "')", "if id == '-1' then error('no id') end",
                   code, "print(id)"}),
              1)
        << (lines.empty() ? "" : lines[0]);
    ASSERT_FALSE(lines.empty());
    // A copy or a mirror image is the run's newest entity; the others act in place.
    entity = out.m_db.OpenId(out.m_db.m_ImageArray.GetSize() - 1);
    ASSERT_NE(entity, nullptr);
  }
  AcDbLine* CarriedLine() const { return AcDbLine::cast(static_cast<AcDbEntity*>(entity->m_pPlatform)); }
  // Runs one operation text on the entity the way the model asks for it.
  std::string Ask(JImage* e, const std::string& op, std::vector<std::string> params = {}) {
    e->m_sPlatformData = op;
    STDGlobeInfo()->RunFunction("AcDbEntityOperation", params, e);
    return STDGlobeInfo()->GetResult(0);
  }
  AcDbObjectId lineId;
  JImage* entity = nullptr;
};

TEST_P(CarriedOps, TransformsActOnTheCarriedCopyAndLeaveTheDrawing) {
  const AcGePoint3d p = GetParam();
  const AcGeVector3d along(10, 5, 0);
  const std::string h = DrawnLine(p, along);
  const std::string P = OpPoint(p);
  struct Case {
    std::string code;
    AcGeVector3d start, end;  // from p
  } cases[] = {
      {"outputimage('MOVEENT=|=' .. id .. '=|=0,0,0=|=3,4,0')", {3, 4, 0}, {13, 9, 0}},
      {"outputimage('COPYENT=|=' .. id .. '=|=0,0,0=|=3,4,0')", {3, 4, 0}, {13, 9, 0}},
      {"outputimage('MIRRORENT=|=' .. id .. '=|=" + P + "=|=" + OpPoint(p + AcGeVector3d(1, 0, 0)) + "=|=0')",
       {0, 0, 0}, {10, -5, 0}},
      {"outputimage('SCALEENT=|=' .. id .. '=|=" + P + "=|=2')", {0, 0, 0}, {20, 10, 0}},
      // Each axis as given; a zero is taken as 1.
      {"outputimage('SCALEENT=|=' .. id .. '=|=" + P + "=|=0,3,1')", {0, 0, 0}, {10, 15, 0}},
      {"outputimage('ROTATEENT=|=' .. id .. '=|=" + P + "=|=' .. (math.pi / 2) .. '=|=0,0,1')",
       {0, 0, 0}, {-5, 10, 0}},
      {"outputimage('ROTATEENT=|=' .. id .. '=|=" + P + "=|=0,1,0=|=1,0,0')", {0, 0, 0}, {5, -10, 0}},
      {"outputimage('MOVEENT=|=' .. id .. '=|=0,0,0=|=3,4,0=|=extra')", {0, 0, 0}, {10, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RunOn(h, c.code);
    AcDbLine* l = CarriedLine();
    ASSERT_NE(l, nullptr);
    cadstdtest::ExpectNear(l->startPoint(), p + c.start, "start");
    cadstdtest::ExpectNear(l->endPoint(), p + c.end, "end");
    AcDbLine* drawn = nullptr;
    ASSERT_EQ(acdbOpenObject(drawn, lineId, AcDb::kForRead), Acad::eOk);
    cadstdtest::ExpectNear(drawn->endPoint(), p + along, "the drawing's line");
    drawn->close();
  }
}

TEST_P(CarriedOps, ExtentKindPointsAndGroupsAreRead) {
  const AcGePoint3d p = GetParam();
  RunOn(DrawnLine(p, AcGeVector3d(10, 5, 0)), "");
  char want[160];
  std::snprintf(want, sizeof want, "%f,%f,%f,%f", p.x, p.y + 5, p.x + 10, p.y);
  EXPECT_EQ(Ask(entity, "GETRECT"), want);
  EXPECT_EQ(Ask(entity, "GETKIND"), "AcDbLine");
  AcArray<AcGePoint3d> ends;
  ends.append(p);
  ends.append(p + AcGeVector3d(10, 5, 0));
  EXPECT_EQ(Ask(entity, "GETPOINT"), CAcGeo3D::SetAcGePoint3D(ends));
  EXPECT_EQ(Ask(entity, "GETDXF", {"8"}), "0");
  EXPECT_EQ(Ask(entity, "NOSUCHWORD"), "");

  // A drawing polyline's vertices, all of group 10.
  auto* pl = new AcDbPolyline;
  for (int i = 0; i < 3; ++i) pl->addVertexAt(i, AcGePoint2d(p.x + i, p.y + i * i));
  const AcDbObjectId plId = cadstdtest::Append(db()->modelSpaceId(), pl);
  std::string h;
  CAcOpr::ObjectIdToHandleStr(plId, h);
  RunOn(h, "");
  char three[512];
  std::snprintf(three, sizeof three, "%s:%s:%s", JPoint3d(p.x, p.y, 0).GetDataToString(",", 0, "").c_str(),
                JPoint3d(p.x + 1, p.y + 1, 0).GetDataToString(",", 0, "").c_str(),
                JPoint3d(p.x + 2, p.y + 4, 0).GetDataToString(",", 0, "").c_str());
  EXPECT_EQ(Ask(entity, "GETDXF", {"10"}), three);
}

TEST_F(DrawingRun, GroupsOfEntitiesMadeInTheRunComeFromTheCarriedEntity) {
  JImage e;
  auto* pl = new AcDbPolyline;
  for (int i = 0; i < 5; ++i) pl->addVertexAt(i, AcGePoint2d(i, 0));
  pl->setColorIndex(4);
  e.m_sPlatform = "AcDb";
  e.m_pPlatform = pl;
  auto ask = [&](const std::string& op, std::vector<std::string> params) {
    e.m_sPlatformData = op;
    STDGlobeInfo()->RunFunction("AcDbEntityOperation", params, &e);
    return STDGlobeInfo()->GetResult(0);
  };
  EXPECT_EQ(ask("GETDXF", {"62"}), "4");
  ask("SETDXF", {"42", "0.5:0:0.5"});
  const double bulges[] = {0.5, 0, 0.5, 0, 0};
  for (unsigned i = 0; i < 5; ++i) {
    double b = -1;
    pl->getBulgeAt(i, b);
    EXPECT_DOUBLE_EQ(b, bulges[i]) << i;
  }
  ask("SETDXF", {"10", "0,0,0:1,1,0:2,0,0:3,1,0:4,0,0:5,1,0"});
  ASSERT_EQ(pl->numVerts(), 6u);
  double b = -1;
  pl->getBulgeAt(5, b);
  EXPECT_EQ(b, 0);
  pl->getBulgeAt(2, b);
  EXPECT_DOUBLE_EQ(b, 0.5) << "a vertex the polyline had keeps its bulge";
  ask("SETDXF", {"62", "6"});
  EXPECT_EQ(pl->colorIndex(), 6);
  EXPECT_EQ(e.m_nColor, 6);
}

TEST_P(CarriedOps, APreviewLeavesTheDrawingEntityAsItWas) {
  const AcGePoint3d p = GetParam();
  const std::string h = DrawnLine(p, AcGeVector3d(10, 5, 0));
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, lineId), Acad::eOk);
  auto groups = [&] {
    std::string text;
    resbuf* list = acdbEntGet(name);
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 48 || rb->restype == 62 || rb->restype == 6) text += std::to_string(rb->restype) + ";";
    acutRelRb(list);
    return text;
  };
  const std::string before = groups();
  script.m_bPreviewRun = 1;
  RunOn(h, "outputimage('SETENT=|=' .. id .. '=|=48=|=0.5') outputimage('SETENT=|=' .. id .. '=|=62=|=3')");
  // The model entity shows the change; the drawing has the groups it had.
  EXPECT_EQ(CarriedLine()->colorIndex(), 3);
  EXPECT_DOUBLE_EQ(CarriedLine()->linetypeScale(), 0.5);
  EXPECT_EQ(groups(), before);
  AcDbLine* drawn = nullptr;
  ASSERT_EQ(acdbOpenObject(drawn, lineId, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(drawn->linetypeScale(), 1.0);
  EXPECT_EQ(drawn->colorIndex(), 256);
  drawn->close();

  // Outside a preview the drawing takes the value.
  script.m_bPreviewRun = 0;
  RunOn(h, "outputimage('SETENT=|=' .. id .. '=|=62=|=3')");
  ASSERT_EQ(acdbOpenObject(drawn, lineId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(drawn->colorIndex(), 3);
  drawn->close();
}

TEST_P(CarriedOps, APreviewsCopyRefersToTheLayerOfTheUsersDrawing) {
  const AcGePoint3d p = GetParam();
  const AcDbObjectId walls = cadstdtest::AddLayer(db(), "Walls");
  const std::string h = DrawnLine(p, AcGeVector3d(10, 5, 0));
  AcDbLine* drawn = nullptr;
  ASSERT_EQ(acdbOpenObject(drawn, lineId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(drawn->setLayer(walls), Acad::eOk);
  drawn->close();
  script.m_bPreviewRun = 1;
  // Each change is made in a drawing of its own, deleted right after; the second starts
  // from the copy the first left.
  RunOn(h, "outputimage('SETENT=|=' .. id .. '=|=48=|=0.5') outputimage('SETENT=|=' .. id .. '=|=62=|=3')");
  AcDbLine* shown = CarriedLine();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->layerId(), walls);
  EXPECT_EQ(shown->layer(), "Walls");
  EXPECT_EQ(shown->linetypeId().database(), db());
  EXPECT_EQ(shown->colorIndex(), 3);
  EXPECT_DOUBLE_EQ(shown->linetypeScale(), 0.5);
}

// A preview puts the copy on a layer the user's drawing lacks: drawn (as a jig draws a
// preview), the copy keeps that layer, made in the drawing as placing makes it, and not
// the drawing's current one; the drawing entity stays on its own.
TEST_P(CarriedOps, APreviewsCopyOnALayerTheDrawingLacksKeepsItWhenDrawn) {
  const AcGePoint3d p = GetParam();
  const AcDbObjectId current = cadstdtest::AddLayer(db(), "Current");
  ASSERT_EQ(db()->setClayer(current), Acad::eOk);
  const std::string h = DrawnLine(p, AcGeVector3d(10, 5, 0));
  script.m_bPreviewRun = 1;
  RunOn(h, "outputimage('SETENT=|=' .. id .. '=|=8=|=Kerbs')");
  EXPECT_EQ(entity->m_sLayer, "Kerbs");
  AcArray<void*> made;
  CAcJImage::DrawScriptOut(made, out.m_db, db());
  ASSERT_GE(made.length(), 1);
  AcDbEntity* shown = nullptr;
  for (int i = 0; i < made.length(); ++i)
    if (AcDbLine::cast(static_cast<AcDbEntity*>(made[i]))) shown = static_cast<AcDbEntity*>(made[i]);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->layer(), "Kerbs");
  EXPECT_EQ(shown->layerId().database(), db());
  CAcEntOpr::DeleteEntity(made);
  AcDbLine* drawn = nullptr;
  ASSERT_EQ(acdbOpenObject(drawn, lineId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(drawn->layerId(), current);
  drawn->close();
}

TEST_P(CarriedOps, RunEntitiesTurnCounterClockwiseAboutTheAxis) {
  const AcGePoint3d p = GetParam();
  const std::string a = OpPoint(p), b = OpPoint(p + AcGeVector3d(10, 0, 0)), up = OpPoint(p + AcGeVector3d(0, 0, 1));
  ASSERT_EQ(Run({"outputimage('LINE=|=" + a + "=|=" + b + "=|=0=|=3')",
                 "qc('AcadRotateEnt', '0', '" + a + "', math.pi / 2, '" + up + "')"}),
            1);
  auto* line = dynamic_cast<JLine*>(out.m_db.OpenId(0));
  ASSERT_NE(line, nullptr);
  const double tol = 1e-9 * (1 + std::fabs(p.y));
  EXPECT_NEAR(line->m_StartPoint.x, p.x, tol);
  EXPECT_NEAR(line->m_EndPoint.x, p.x, tol);
  EXPECT_NEAR(line->m_EndPoint.y, p.y + 10, tol);
}

TEST_F(DrawingRun, HandlesAndIdsThatNameNothing) {
  ASSERT_EQ(Run({"print(qc('AcadHandle2Id', 'FFFFFF'))", "print(qc('AcadId2Handle', 99))",
                 "print(qc('AcadId2Handle', -1))"}),
            1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "-1");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, CarriedOps, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
