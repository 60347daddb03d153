// ZOOM without a window: the view it leaves is what the view variables say, at the
// origin and at survey coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostViews.h"

namespace {

using cadhost::Host;

struct ZoomView {
  double x = 0, y = 0, height = 0;
};

ZoomView ViewNow() {
  ZoomView v;
  cadhost::CurrentPlanView(v.x, v.y, v.height);
  return v;
}

void ExpectZoomView(const ZoomView& got, double x, double y, double height, const char* what) {
  const double tol = 1e-9 * std::max({1.0, std::abs(x), std::abs(y), height});
  EXPECT_NEAR(got.x, x, tol) << what;
  EXPECT_NEAR(got.y, y, tol) << what;
  EXPECT_NEAR(got.height, height, tol) << what;
}

void ZoomAddLine(double x0, double y0, double x1, double y1) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(line);
  ms->close();
  line->close();
}

std::string Zoom(Host& host, const std::string& script) {
  host.ClearOutput();
  host.Input().AddScriptText(script);
  host.RunUntilIdle();
  EXPECT_EQ(host.Failures(), 0) << host.Output();
  return host.Output();
}

std::string ZoomPt(double x, double y) { return std::to_string(x) + "," + std::to_string(y); }

TEST(ZoomTest, ExtentsWindowAndPreviousAtTheOriginAndAtSurveyCoordinates) {
  for (const double ox : {0.0, 500000.0}) {
    const double oy = ox == 0 ? 0.0 : 4000000.0;
    SCOPED_TRACE(ox);
    Host host;
    host.Vars().SetInternal("SCREENSIZE", cadhost::SysVarValue::Point2(800, 600));
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    // A site 400 wide and 100 high: its width decides the height shown.
    ZoomAddLine(ox, oy, ox + 400, oy + 100);
    ZoomAddLine(ox + 100, oy + 20, ox + 300, oy + 20);
    const ZoomView start = ViewNow();

    Zoom(host, "ZOOM\nE\n");
    const double extentsHeight = 400 * 1.1 / (800.0 / 600.0);
    ExpectZoomView(ViewNow(), ox + 200, oy + 50, extentsHeight, "extents");

    // A window by its corners (the first one answering the first prompt), in either order.
    Zoom(host, "ZOOM\n" + ZoomPt(ox + 150, oy + 60) + "\n" + ZoomPt(ox + 110, oy + 10) + "\n");
    ExpectZoomView(ViewNow(), ox + 130, oy + 35, 50, "window taller than the screen");
    Zoom(host, "ZOOM\nW\n" + ZoomPt(ox + 300, oy) + "\n" + ZoomPt(ox + 400, oy + 30) + "\n");
    ExpectZoomView(ViewNow(), ox + 350, oy + 15, 75, "window wider than the screen");

    // Back through the views in turn, then nothing more to go back to.
    Zoom(host, "ZOOM\nP\n");
    ExpectZoomView(ViewNow(), ox + 130, oy + 35, 50, "previous: the first window");
    Zoom(host, "ZOOM\nP\n");
    ExpectZoomView(ViewNow(), ox + 200, oy + 50, extentsHeight, "previous: extents");
    Zoom(host, "ZOOM\nP\n");
    ExpectZoomView(ViewNow(), start.x, start.y, start.height, "previous: the view before any zoom");
    EXPECT_NE(Zoom(host, "ZOOM\nP\n").find("No previous view saved."), std::string::npos);
    ExpectZoomView(ViewNow(), start.x, start.y, start.height, "nothing to go back to");

    // A window without area changes nothing and is not kept as a view.
    EXPECT_NE(Zoom(host, "ZOOM\nW\n" + ZoomPt(ox, oy) + "\n" + ZoomPt(ox + 50, oy) + "\n").find("*Invalid window*"),
              std::string::npos);
    ExpectZoomView(ViewNow(), start.x, start.y, start.height, "invalid window");
    EXPECT_NE(Zoom(host, "ZOOM\nP\n").find("No previous view saved."), std::string::npos);

    // Another drawing has views of its own; an empty one has no extents.
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    EXPECT_NE(Zoom(host, "ZOOM\nE\n").find("nothing to zoom to"), std::string::npos);
    EXPECT_NE(Zoom(host, "ZOOM\nP\n").find("No previous view saved."), std::string::npos);
  }
}

}  // namespace
