// A double click in the drawing view, outside any command, runs the double-click edit of
// the entity under the pointer, and of nothing where no entity is; through the
// top-level window, at survey coordinates.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDoubleClickEdit.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

// Puts a counting double-click edit on the line class, then double clicks twice in a shown host
// window: first beside the only line, then on it. Clicks go to the top-level window, as a person's
// would, and reach the view from there. The edit keeps the object id of each entity it is started
// on and counts the finishes, so the test can tell no edit, the right one and a repeated one
// apart.
class CountingEdit : public AcDbDoubleClickEdit {
 public:
  void startEdit(AcDbEntity* entity, AcGePoint3d) override { edited.push_back(entity->objectId()); }
  void finishEdit() override { ++finished; }
  std::vector<AcDbObjectId> edited;
  int finished = 0;
};

TEST(DrawingViewDoubleClick, RunsTheEditOfTheEntityUnderThePointer) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const double x0 = 512345.25, y0 = 4012345.5;
  auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x0 + 20, y0, 0));
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, line);
  ms->close();
  line->close();
  CountingEdit edit;
  // The extension belongs to the class, not to this one line, and the descriptor holds a pointer
  // to the local object.
  AcDbLine::desc()->addX(AcDbDoubleClickEdit::desc(), &edit);
  {
    cadhost::CadHostWindow win(host);
    win.resize(640, 480);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, quortest::kStateWaitMs));
    // The line's middle is in the centre at 10 pixels a unit, so its 20 units span 200 pixels.
    win.View()->Display().SetView(x0 + 10, y0, 10.0);
    auto pixel = [&](double x, double y) {
      double dx = 0, dy = 0;
      win.View()->Display().ToDevice(x, y, dx, dy);
      // ToDevice answers in the view's own pixels; the events are sent to the window, hence mapTo.
      return win.View()->mapTo(&win, QPoint(static_cast<int>(dx), static_cast<int>(dy)));
    };
    quortest::ActivateForInput(win.window());
    // 8 units above the line is 80 pixels away at this scale.
    QTest::mouseDClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, pixel(x0 + 10, y0 + 8));
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit.edited.empty()) << "nothing under the pointer";
    quortest::ActivateForInput(win.window());
    QTest::mouseDClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, pixel(x0 + 10, y0));
    quortest::WaitFor([&] { return !edit.edited.empty(); });
    ASSERT_EQ(edit.edited.size(), 1u);
    EXPECT_EQ(edit.edited[0], id);
    EXPECT_EQ(edit.finished, 1);
    EXPECT_TRUE(host.Input().Empty()) << "the presses of the double click are no answers";
  }
  // The class descriptor outlives this test, and would go on pointing at the local edit.
  AcDbLine::desc()->delX(AcDbDoubleClickEdit::desc());
}

}  // namespace
