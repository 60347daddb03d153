// The plan display of a drawing through the recording drawing device, at the origin and
// at survey coordinates.
#include <gtest/gtest.h>

#include "QuorStd/ColorIndexTable.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingDisplay.h"

namespace {

void Add(AcDbDatabase* db, AcDbEntity* e) {
  e->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(e);
  ms->close();
  e->close();
}

class DrawingDisplayTest : public ::testing::TestWithParam<double> {};

TEST_P(DrawingDisplayTest, ZoomExtentsFitsTheDrawingAndEntitiesDrawInTheirColours) {
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const double e = GetParam(), n = GetParam() == 0 ? 0 : 4000000;
  auto* diagonal = new AcDbLine(AcGePoint3d(e, n, 0), AcGePoint3d(e + 100, n + 100, 0));
  Add(db, diagonal);
  auto* red = new AcDbCircle(AcGePoint3d(e + 50, n + 50, 0), AcGeVector3d::kZAxis, 10);
  red->setColorIndex(1);
  Add(db, red);

  cadhost::DrawingDisplay view;
  view.SetDeviceSize(220, 220);
  ASSERT_TRUE(view.ZoomExtents(db));
  EXPECT_NEAR(view.Scale(), 2.0, 1e-12);
  plat::CRecordDC dc;
  view.Draw(db, dc);
  const auto fills = dc.OfKind(plat::DrawOp::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->color, 0xFFFFFFu) << "white background";
  const auto lines = dc.OfKind(plat::DrawOp::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  // The diagonal runs corner to corner inside the 10 % margin, y pointing down on the device.
  ASSERT_EQ(lines[0]->pts.size(), 2u);
  EXPECT_NEAR(lines[0]->pts[0].x, 10, 1e-6);
  EXPECT_NEAR(lines[0]->pts[0].y, 210, 1e-6);
  EXPECT_NEAR(lines[0]->pts[1].x, 210, 1e-6);
  EXPECT_NEAR(lines[0]->pts[1].y, 10, 1e-6);
  EXPECT_EQ(lines[0]->pen.color, static_cast<std::uint32_t>(GetRGBByIndex(7, 1))) << "by layer 0: the foreground";
  EXPECT_EQ(lines[1]->pen.color, static_cast<std::uint32_t>(GetRGBByIndex(1, 1)));
  // Every point of the circle is 20 device units from the centre (110, 110).
  for (const auto& p : lines[1]->pts) EXPECT_NEAR(std::hypot(p.x - 110, p.y - 110), 20, 1e-6);

  double wx = 0, wy = 0;
  view.ToWorld(110, 110, wx, wy);
  EXPECT_NEAR(wx, e + 50, 1e-9 * std::max(1.0, e));
  EXPECT_NEAR(wy, n + 50, 1e-9 * std::max(1.0, n));
}

TEST(DrawingDisplayEmptyTest, AnEmptyDrawingHasNoExtentsAndDrawsOnlyTheBackground) {
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::DrawingDisplay view;
  view.SetView(1, 2, 3);
  EXPECT_FALSE(view.ZoomExtents(acdbHostApplicationServices()->workingDatabase()));
  EXPECT_EQ(view.CenterX(), 1);
  EXPECT_EQ(view.Scale(), 3);
  plat::CRecordDC dc;
  view.Draw(acdbHostApplicationServices()->workingDatabase(), dc);
  EXPECT_EQ(dc.ops.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, DrawingDisplayTest, ::testing::Values(0.0, 500000.0, 39000000.0));

}  // namespace
