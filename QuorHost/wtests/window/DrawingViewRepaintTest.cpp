// An entity of the shown drawing asking to be drawn again repaints the host's view, also
// when no command is running to refresh it afterwards.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>

#include "QuorGLTestApp.h"
#include "QuorWait.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedhost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

// Counts the paint events that reach the view, and shows that changing a line while no command
// runs adds to them. The test lets the window's first painting settle, takes the count, then moves
// the line's end point, reports its graphics as modified and waits for a higher count.
class PaintCount : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // False passes the event on; true would swallow it and the view would not paint.
    return false;
  }
};

TEST(DrawingViewRepaintTest, AnEntityDrawnAgainRepaintsTheView) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcGePoint3d at(512345.5, 4012345.25, 0);
  AcDbObjectId id;
  {
    // Both pointers end with this block; the id is what the line is opened by again later.
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(at, at + AcGeVector3d(100, 50, 0));
    ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    ms->close();
  }
  cadhost::CadHostWindow win(host);
  win.resize(640, 480);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.windowHandle(), quortest::kStateWaitMs));
  win.View()->ZoomExtents();
  PaintCount count;
  win.View()->installEventFilter(&count);
  // QtTest's own waiting checks report to QtTest, not here: wait by hand.
  quortest::WaitFor([&] { return count.paints != 0; });
  ASSERT_GT(count.paints, 0);
  // Paints still trailing from showing and zooming pass first, so that none is taken for the
  // line's.
  QTest::qWait(50);
  const int before = count.paints;

  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  line->setEndPoint(at + AcGeVector3d(100, -50, 0));
  EXPECT_EQ(line->recordGraphicsModified(true), Acad::eOk);
  line->close();
  quortest::WaitFor([&] { return count.paints != before; });
  EXPECT_GT(count.paints, before) << "the view was not repainted";
  // Taken off while both the view and the counter still exist.
  win.View()->removeEventFilter(&count);
  win.close();
}

}  // namespace
