// The script plug-in's placement jig in the host window, through its top-level window at
// survey coordinates: the script's output is drawn at the pointer while it moves, and Esc
// ends the placement with nothing placed.
#include "QcHostWindowTestUtil.h"
#include "QuorScriptRun.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

using qcwin::kSite;

bool DarkNear(const QImage& img, QPoint at, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const QPoint q = at + QPoint(dx, dy);
      if (img.rect().contains(q) && qGray(img.pixel(q)) < 160) return true;
    }
  return false;
}

class QcPlacementJigWindow : public qcwin::HostWindowTest {
 protected:
  QPoint ViewPixel(const AcGePoint3d& p) {
    double dx = 0, dy = 0;
    win->View()->Display().ToDevice(p.x, p.y, dx, dy);
    return QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
  }
};

TEST_F(QcPlacementJigWindow, TheOutputFollowsThePointerAndEscPlacesNothing) {
  // A mark 2 long from the point P that the jig places.
  JScript s = quortest::MakeScript("/scripts/mark.qcf",
                                   {{"outputimage('LINE=|=' .. P.x .. ',' .. P.y .. ',0=|=' .. "
                                     "(P.x + 2) .. ',' .. P.y .. ',0=|=0=|=3')"}});
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  s.m_actions[0].m_bDragDraw = 1;
  s.m_actions[0].m_bDragLast = 0;
  const std::string dir = quortest::FreshDir("qcjigwin");
  ASSERT_TRUE(s.SaveFile(dir + "/mark.qcf", 0));
  const AcGePoint3d first = kSite + AcGeVector3d(-9, 6, 0), at = kSite + AcGeVector3d(7, -5, 0);
  QImage shot;
  cadhost::DrawingDisplay shown;
  ASSERT_TRUE(Run({
      // What the menu window does when its button is pressed.
      {[&] { return Idle(); },
       [&] { STDGlobeInfo()->RunFunction("QC_OpenRunScript", "mark|" + dir + "/mark.qcf||||1|0"); }},
      {[&] { return Waiting(); }, [&] { MoveTo(first); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at); }},
      // The picture of the drawing is up to date; the jig's output is painted over it.
      {[&] { return Waiting() && !win->View()->Stale(); },
       [&] {
         shot = win->View()->grab().toImage();
         shown = win->View()->Display();
         quortest::SaveShot(shot, "qc_jig_at_pointer");
       }},
      {[&] { return Waiting(); }, [&] { QTest::keyClick(win->windowHandle(), Qt::Key_Escape); }},
  }));
  ASSERT_FALSE(shot.isNull());
  auto pixel = [&](const AcGePoint3d& w) {
    double dx = 0, dy = 0;
    shown.ToDevice(w.x, w.y, dx, dy);
    return QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
  };
  EXPECT_TRUE(DarkNear(shot, pixel(at + AcGeVector3d(1, 0, 0)), 2)) << "the mark at the pointer";
  EXPECT_FALSE(DarkNear(shot, pixel(first + AcGeVector3d(1, 0, 0)), 2)) << "not where the pointer was";
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), 0) << "Esc places nothing";
}

}  // namespace
