// A script entity as the host's window shows it: entities of its kept lists that carry a
// tool tip's text are drawn only while tool tips on entities are switched on.
#include <gtest/gtest.h>

#include <QImage>

#include "../HostWindowFixture.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorShots.h"

namespace jscript3d_wtest {

// Pixels of the colour within two pixels of p.
int ColouredNear(const QImage& img, QPoint p, QRgb colour) {
  int n = 0;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      const QPoint q = p + QPoint(dx, dy);
      if (img.rect().contains(q) && (img.pixel(q) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    }
  return n;
}

class ScriptEntityWindow : public cadstdwtest::HostWindowFixture {
 protected:
  void SetUp() override {
    AcDbPlan3D::rxInit();
    AcDbJScript3D::rxInit();
    tipsBefore = CADSTDGlobeInfo()->GetAttViewTip();
  }
  void TearDown() override {
    CADSTDGlobeInfo()->SetAttViewTip(tipsBefore);
    win.reset();
    // The drawings go before their classes.
    while (acDocManager->documentCount() > 0) {
      std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
      if (acDocManager->closeDocument(it->document()) != Acad::eOk) break;
    }
    AcDbJScript3D::rxUninit();
    AcDbPlan3D::rxUninit();
  }
  // A script entity at the centre keeping a red line (plain) and, 5 above it, a green
  // line that carries a tool tip.
  void Place(const AcGePoint3d& centre) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    auto* plain = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    plain->setColorIndex(1);
    auto* tip = new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
    tip->setColorIndex(3);
    ASSERT_EQ(CAcOpr::SetXdata(tip, "TOOLTIP", "Pile 12, 18.5 m"), 1);
    AcArray<void*> plan;
    plan.append(plain);
    plan.append(tip);
    auto* e = new AcDbJScript3D;
    e->setDatabaseDefaults(db);
    e->SetCenter(centre);
    e->SetKeptEntities(plan, AcArray<void*>());
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    ms->close();
    e->close();
  }
  // The window as it shows the drawing now: the setting changed outside any command, so
  // the view is told to draw the drawing again first.
  QImage Shown() {
    win->View()->Invalidate();
    win->View()->ShowNow();
    return win->grab().toImage();
  }
  int tipsBefore = 0;
};

TEST_F(ScriptEntityWindow, ToolTipEntitiesAreDrawnOnlyWithToolTipsOn) {
  for (const AcGePoint3d& centre : {AcGePoint3d(0, 0, 0), AcGePoint3d(500000, 4000000, 0)}) {
    SCOPED_TRACE(centre.x);
    win.reset();
    NewDrawing();
    Place(centre);
    OpenWindow();
    const QPoint plain = At(centre + AcGeVector3d(5, 0, 0));
    const QPoint tip = At(centre + AcGeVector3d(5, 5, 0));
    ASSERT_GT((plain - tip).manhattanLength(), 20) << "the two lines lie apart on the screen";

    CADSTDGlobeInfo()->SetAttViewTip(0);
    QImage off = Shown();
    quortest::SaveShot(off, QString("jscript-tooltips-off-%1").arg(centre.x));
    EXPECT_GT(ColouredNear(off, plain, qRgb(255, 0, 0)), 0);
    EXPECT_EQ(ColouredNear(off, tip, qRgb(0, 255, 0)), 0);

    CADSTDGlobeInfo()->SetAttViewTip(1);
    QImage on = Shown();
    quortest::SaveShot(on, QString("jscript-tooltips-on-%1").arg(centre.x));
    EXPECT_GT(ColouredNear(on, plain, qRgb(255, 0, 0)), 0);
    EXPECT_GT(ColouredNear(on, tip, qRgb(0, 255, 0)), 0);
  }
}

}  // namespace jscript3d_wtest
