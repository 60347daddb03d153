// A patterned hatch shows its pattern lines in the display, at survey coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingDisplay.h"

TEST(HatchDisplayTest, PatternLinesDrawInsideTheOutlineAtThePatternAngle) {
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const double e = 500000, n = 4000000;
  auto* h = new AcDbHatch;
  AcGePoint2dArray pts;
  pts.append(AcGePoint2d(e, n)), pts.append(AcGePoint2d(e + 100, n));
  pts.append(AcGePoint2d(e + 100, n + 100)), pts.append(AcGePoint2d(e, n + 100));
  ASSERT_EQ(h->appendLoop(AcDbHatch::kExternal, pts, AcGeDoubleArray()), Acad::eOk);
  ASSERT_EQ(h->setPatternScale(4), Acad::eOk);
  ASSERT_EQ(h->setPattern(AcDbHatch::kPreDefined, "ANSI31"), Acad::eOk);
  ASSERT_EQ(h->evaluateHatch(), Acad::eOk);
  const int expected = h->numHatchLines();
  ASSERT_GT(expected, 10);
  h->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(ms->appendAcDbEntity(h), Acad::eOk);
  ms->close();
  h->close();

  cadhost::DrawingDisplay view;
  view.SetDeviceSize(220, 220);
  ASSERT_TRUE(view.ZoomExtents(db));
  plat::CRecordDC dc;
  view.Draw(db, dc);
  const auto lines = dc.OfKind(plat::DrawOp::Polyline);
  ASSERT_EQ(static_cast<int>(lines.size()), expected + 1) << "the outline and every pattern line";
  for (size_t i = 1; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i]->pts.size(), 2u);
    const double dx = lines[i]->pts[1].x - lines[i]->pts[0].x, dy = lines[i]->pts[1].y - lines[i]->pts[0].y;
    // 45 degrees in the world; the device's y points down.
    EXPECT_NEAR(dx, -dy, 1e-6 * std::hypot(dx, dy));
    for (const auto& p : lines[i]->pts) {
      EXPECT_GE(p.x, 10 - 1e-6);
      EXPECT_LE(p.x, 210 + 1e-6);
      EXPECT_GE(p.y, 10 - 1e-6);
      EXPECT_LE(p.y, 210 + 1e-6);
    }
  }
}
