// What the host window shows and takes while a command waits for the pointer, through
// the top-level window at the origin and at survey coordinates: Esc from the view or the
// command line cancels a prompt, a jig or a drag; a jig's entity follows the pointer;
// LINE's rubber band runs from its first point to the pointer; a dragged set shows where
// the drag puts it.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <string>
#include <vector>

#include "HostWindowSteps.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcEdJig.h"
#include "cadhost/CadHost.h"
#include "cadhost/DragGraphics.h"
#include "cadhost/HostViews.h"
#include "cadhost/acedads.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

using hostwin::Step;

// What the test commands saw.
struct Seen {
  int status = 12345;
  AcGePoint3d jigAt;
  int jigUpdates = 0;
  AcGePoint3d dragBase;
};
Seen g_dragSeen;

class CircleJig : public AcEdJig {
 public:
  CircleJig() : circle_(new AcDbCircle(AcGePoint3d(), AcGeVector3d::kZAxis, 2.0)) {}
  ~CircleJig() override { delete circle_; }
  DragStatus sampler() override {
    setUserInputControls(kAccept3dCoordinates);
    return acquirePoint(at_);
  }
  bool update() override {
    circle_->setCenter(at_);
    g_dragSeen.jigAt = at_;
    ++g_dragSeen.jigUpdates;
    return true;
  }
  AcDbEntity* entity() const override { return circle_; }
  // The circle goes into the drawing; the jig no longer owns it.
  void Place() {
    append();
    circle_ = nullptr;
  }

 private:
  AcDbCircle* circle_;
  AcGePoint3d at_;
};

void EscPointCommand() {
  ads_point p;
  g_dragSeen.status = acedGetPoint(nullptr, "\nPoint: ", p);
}

void EscJigCommand() {
  CircleJig jig;
  jig.setDispPrompt("\nCentre: ");
  g_dragSeen.status = jig.drag();
  if (g_dragSeen.status == AcEdJig::kNormal) jig.Place();
}

// The callback moves the set by the pointer's offset from the drag's base point.
int DragMoveBy(ads_point p, ads_matrix m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
  m[0][3] = p[0] - g_dragSeen.dragBase.x;
  m[1][3] = p[1] - g_dragSeen.dragBase.y;
  m[2][3] = p[2] - g_dragSeen.dragBase.z;
  return RTNORM;
}

void EscDragCommand() {
  ads_name ss;
  if (acedSSGet("X", nullptr, nullptr, nullptr, ss) != RTNORM) {
    g_dragSeen.status = -999;
    return;
  }
  ads_point result;
  g_dragSeen.status = acedDragGen(ss, "\nWhere: ", 0, DragMoveBy, result);
  acedSSFree(ss);
}

// As the plug-ins drag: each entity of the set is undrawn first, the set goes where the
// drag ends.
void HideDragCommand() {
  ads_name ss;
  if (acedSSGet("X", nullptr, nullptr, nullptr, ss) != RTNORM) {
    g_dragSeen.status = -999;
    return;
  }
  int32_t n = 0;
  acedSSLength(ss, &n);
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    if (acedSSName(ss, i, e) == RTNORM) acedRedraw(e, 2);
  }
  ads_point result;
  g_dragSeen.status = acedDragGen(ss, "\nWhere: ", 0, DragMoveBy, result);
  if (g_dragSeen.status == RTNORM) {
    ads_matrix m;
    DragMoveBy(result, m);
    acedXformSS(ss, m);
  }
  acedSSFree(ss);
}

AcDbObjectId DragTestLine(const AcGePoint3d& a, const AcGePoint3d& b) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* line = new AcDbLine(a, b);
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, line);
  ms->close();
  line->close();
  return id;
}

int DragTestCount() {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead) !=
      Acad::eOk)
    return -1;
  const int n = ms->numEntities();
  ms->close();
  return n;
}

class HostWindowDrag : public ::testing::TestWithParam<AcGePoint3d> {
 protected:
  void SetUp() override {
    quortest::GLApp();
    host_ = std::make_unique<cadhost::Host>();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    for (const auto& c : {std::pair<const char*, AcRxFunctionPtr>{"ESCPOINT", EscPointCommand},
                          {"ESCJIG", EscJigCommand},
                          {"ESCDRAG", EscDragCommand},
                          {"HIDEDRAG", HideDragCommand}})
      ASSERT_EQ(acedRegCmds->addCommand("HOSTWINTEST", c.first, c.first, ACRX_CMD_MODAL, c.second), Acad::eOk);
    g_dragSeen = Seen();
    base_ = GetParam();
    g_dragSeen.dragBase = base_;
    win_ = std::make_unique<cadhost::CadHostWindow>(*host_);
    win_->resize(700, 560);
    win_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win_.get()));
    win_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win_.get()));
    // Ten pixels a drawing unit, the base point in the middle.
    win_->View()->Display().SetView(base_.x, base_.y, 10.0);
    win_->View()->Invalidate();
  }
  void TearDown() override {
    win_.reset();
    host_.reset();
  }

  cadhost::CadHostWindow& win() { return *win_; }
  cadhost::Host& host() { return *host_; }
  AcGePoint3d At(double dx, double dy) const { return base_ + AcGeVector3d(dx, dy, 0); }
  QPoint Pixel(const AcGePoint3d& p) { return hostwin::WindowPixel(*win_, p.x, p.y); }
  Step Move(const AcGePoint3d& p) {
    return [this, p] {
      // From a pixel beside it: a move to where the pointer already is (an earlier test
      // left it there) is no move.
      QTest::mouseMove(win_->windowHandle(), Pixel(p) + QPoint(3, 3));
      QTest::mouseMove(win_->windowHandle(), Pixel(p));
      return true;
    };
  }
  Step Click(const AcGePoint3d& p) {
    return [this, p] {
      QTest::mouseClick(win_->windowHandle(), Qt::LeftButton, Qt::NoModifier, Pixel(p));
      return true;
    };
  }
  Step Esc() {
    return [this] {
      QTest::keyClick(win_->windowHandle(), Qt::Key_Escape);
      return true;
    };
  }
  // The view as it is painted now, once its picture is up to date, with the view it
  // shows (the window fits the view to the drawing once a command ends).
  struct Shot {
    QImage img;
    cadhost::DrawingDisplay view;
    bool DarkAt(const AcGePoint3d& p, int r = 2) const {
      double dx = 0, dy = 0;
      view.ToDevice(p.x, p.y, dx, dy);
      return hostwin::DarkNear(img, QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))), r);
    }
  };
  Step Grab(Shot& into, const char* name) {
    return [this, &into, name] {
      if (win_->View()->Stale()) return false;
      into.img = win_->View()->grab().toImage();
      into.view = win_->View()->Display();
      quortest::SaveShot(into.img, QString::fromUtf8(name));
      return true;
    };
  }
  bool Near(const AcGePoint3d& a, const AcGePoint3d& b) const {
    return a.distanceTo(b) < 0.2;  // two pixels, far less than any distance the tests look at
  }

  std::unique_ptr<cadhost::Host> host_;
  std::unique_ptr<cadhost::CadHostWindow> win_;
  AcGePoint3d base_;
};

// Esc from the view (the pointer over it) and from the command line (with something
// half typed), for a prompt, a jig and a drag: each ends cancelled, nothing is drawn.
TEST_P(HostWindowDrag, EscCancelsAPromptAJigAndADragFromTheViewAndTheCommandLine) {
  struct Case {
    const char* command;
    int cancelled;
  };
  const Case cases[] = {{"ESCPOINT", RTCAN}, {"ESCJIG", AcEdJig::kCancel}, {"ESCDRAG", RTCAN}};
  for (const Case& c : cases) {
    for (const bool fromLine : {false, true}) {
      SCOPED_TRACE(std::string(c.command) + (fromLine ? " from the command line" : " from the view"));
      g_dragSeen.status = 12345;
      const AcDbObjectId dragged = std::string(c.command) == "ESCDRAG" ? DragTestLine(At(-3, 0), At(3, 0)) : AcDbObjectId();
      const int before = DragTestCount();
      std::vector<Step> steps = {hostwin::Send(win(), host(), std::string(c.command) + "\n"),
                                 hostwin::WaitUntil([&] { return !host().ActiveCommands().empty(); })};
      if (fromLine) {
        steps.push_back([&] {
          quortest::WindowClick(win().CommandLine(), Qt::LeftButton);
          return win().CommandLine()->hasFocus();
        });
        steps.push_back([&] {
          quortest::WindowType(win().CommandLine(), "12,");
          return win().CommandLine()->text() == "12,";
        });
      } else {
        steps.push_back(Move(At(4, 2)));
      }
      steps.push_back(Esc());
      steps.push_back(hostwin::WaitUntil([&] { return host().ActiveCommands().empty(); }));
      const hostwin::StepRun run = hostwin::RunSteps(win(), host(), steps);
      EXPECT_FALSE(run.timedOut) << "Esc did not reach the command";
      EXPECT_EQ(g_dragSeen.status, c.cancelled);
      EXPECT_EQ(DragTestCount(), before) << "a cancelled command drew nothing";
      EXPECT_TRUE(win().CommandLine()->text().isEmpty());
      EXPECT_TRUE(cadhost::CurrentDragGraphics().Empty());
      if (!dragged.isNull()) {
        AcDbLine* line = nullptr;
        ASSERT_EQ(acdbOpenObject(line, dragged, AcDb::kForWrite), Acad::eOk);
        EXPECT_TRUE(Near(line->startPoint(), At(-3, 0))) << "the dragged line stays where it was";
        line->erase();
        line->close();
      }
    }
  }
}

// The jig's circle is drawn where the pointer is, and only there, as it moves; a pick
// places it.
TEST_P(HostWindowDrag, AJigsEntityFollowsThePointer) {
  const AcGePoint3d p1 = At(-12, 6), p2 = At(9, -7);
  Shot first, second;
  const hostwin::StepRun run = hostwin::RunSteps(
      win(), host(),
      {hostwin::Send(win(), host(), "ESCJIG\n"), hostwin::WaitUntil([&] { return !host().ActiveCommands().empty(); }),
       Move(p1), hostwin::WaitUntil([&] { return Near(g_dragSeen.jigAt, p1); }), Grab(first, "jig-first"), Move(p2),
       hostwin::WaitUntil([&] { return Near(g_dragSeen.jigAt, p2); }), Grab(second, "jig-second"), Click(p2),
       hostwin::WaitUntil([&] { return host().ActiveCommands().empty(); })});
  ASSERT_FALSE(run.timedOut);
  ASSERT_FALSE(first.img.isNull());
  ASSERT_FALSE(second.img.isNull());
  // The circle of radius 2 about the pointer: its rim is drawn, its middle is not.
  for (const AcGeVector3d& rim : {AcGeVector3d(2, 0, 0), AcGeVector3d(-2, 0, 0), AcGeVector3d(0, 2, 0)}) {
    EXPECT_TRUE(first.DarkAt(p1 + rim)) << "first position";
    EXPECT_TRUE(second.DarkAt(p2 + rim)) << "second position";
    EXPECT_FALSE(second.DarkAt(p1 + rim)) << "the circle left the first position";
  }
  EXPECT_FALSE(first.DarkAt(p1, 3));
  EXPECT_EQ(g_dragSeen.status, AcEdJig::kNormal);
  EXPECT_EQ(DragTestCount(), 1);
  EXPECT_GT(g_dragSeen.jigUpdates, 1);
}

// LINE: after the first point, a rubber band from it to the pointer.
TEST_P(HostWindowDrag, LineShowsItsRubberBand) {
  const AcGePoint3d a = At(-15, -10), b = At(12, 8);
  Shot shot;
  const hostwin::StepRun run = hostwin::RunSteps(
      win(), host(),
      {hostwin::Send(win(), host(), "LINE\n"), hostwin::WaitUntil([&] { return !host().ActiveCommands().empty(); }),
       Click(a),
       hostwin::WaitUntil(
           [&] { return cadhost::CurrentDragGraphics().band == cadhost::DragGraphics::Band::Line; }),
       Move(b), Grab(shot, "line-band"), Esc(), hostwin::WaitUntil([&] { return host().ActiveCommands().empty(); })});
  ASSERT_FALSE(run.timedOut);
  ASSERT_FALSE(shot.img.isNull());
  for (const double t : {0.25, 0.5, 0.75})
    EXPECT_TRUE(shot.DarkAt(a + (b - a) * t)) << "along the band at " << t;
  EXPECT_FALSE(shot.DarkAt(At(-12, 8), 3)) << "away from the band";
  EXPECT_FALSE(shot.DarkAt(At(12, -10), 3)) << "away from the band";
  EXPECT_EQ(DragTestCount(), 0);
}

// A dragged set is drawn moved by the drag's matrix as the pointer moves.
TEST_P(HostWindowDrag, ADraggedSetShowsWhereTheDragPutsIt) {
  DragTestLine(At(-3, 0), At(3, 0));
  const AcGePoint3d to = At(-6, 9);
  Shot shot;
  const hostwin::StepRun run = hostwin::RunSteps(
      win(), host(),
      {hostwin::Send(win(), host(), "ESCDRAG\n"), hostwin::WaitUntil([&] { return !host().ActiveCommands().empty(); }),
       Move(to), hostwin::WaitUntil([&] { return cadhost::CurrentDragGraphics().moved; }), Grab(shot, "drag-set"),
       Esc(), hostwin::WaitUntil([&] { return host().ActiveCommands().empty(); })});
  ASSERT_FALSE(run.timedOut);
  ASSERT_FALSE(shot.img.isNull());
  EXPECT_TRUE(shot.DarkAt(to));
  EXPECT_TRUE(shot.DarkAt(to + AcGeVector3d(2.5, 0, 0)));
  EXPECT_TRUE(shot.DarkAt(to + AcGeVector3d(-2.5, 0, 0)));
  EXPECT_FALSE(shot.DarkAt(to + AcGeVector3d(0, 3, 0), 3));
  EXPECT_EQ(g_dragSeen.status, RTCAN);
}

// An undrawn set is drawn only where the drag shows it, not also at its old place; once
// the drag ends it is drawn where it went (placed) or where it was (cancelled).
TEST_P(HostWindowDrag, AnUndrawnSetLeavesItsOldPlaceWhileDraggedAndComesBackAfter) {
  const AcGePoint3d to = At(-6, 9);
  // The view set as the host's own, so the window keeps it after each command.
  cadhost::SetPlanView(base_.x, base_.y, win().View()->height() / 10.0);
  ASSERT_TRUE(win().View()->FollowHostView());
  for (const bool place : {true, false}) {
    SCOPED_TRACE(place ? "placed" : "cancelled");
    const AcDbObjectId id = DragTestLine(At(-3, 0), At(3, 0));
    win().View()->Invalidate();  // the line added outside any command
    Shot before, during, after;
    const hostwin::StepRun run = hostwin::RunSteps(
        win(), host(),
        {Grab(before, "hide-drag-before"), hostwin::Send(win(), host(), "HIDEDRAG\n"),
         hostwin::WaitUntil([&] { return !host().ActiveCommands().empty(); }), Move(to),
         hostwin::WaitUntil([&] { return cadhost::CurrentDragGraphics().moved; }), Grab(during, "hide-drag-during"),
         place ? Click(to) : Esc(), hostwin::WaitUntil([&] { return host().ActiveCommands().empty(); }),
         Grab(after, place ? "hide-drag-placed" : "hide-drag-cancelled")});
    ASSERT_FALSE(run.timedOut);
    ASSERT_FALSE(during.img.isNull());
    ASSERT_FALSE(after.img.isNull());
    EXPECT_EQ(g_dragSeen.status, place ? RTNORM : RTCAN);
    EXPECT_TRUE(before.DarkAt(At(-2.5, 0)));
    EXPECT_TRUE(during.DarkAt(to + AcGeVector3d(2.5, 0, 0))) << "shown where the drag puts it";
    for (const double x : {-2.5, 2.5}) {
      EXPECT_FALSE(during.DarkAt(At(x, 0))) << "not also at its old place, at " << x;
      EXPECT_EQ(after.DarkAt(At(x, 0)), !place) << "at its old place after, at " << x;
      EXPECT_EQ(after.DarkAt(to + AcGeVector3d(x, 0, 0)), place) << "at the new place after, at " << x;
    }
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(Near(line->startPoint(), place ? to + AcGeVector3d(-3, 0, 0) : At(-3, 0)));
    line->erase();
    line->close();
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, HostWindowDrag,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(512345.25, 4012345.5, 0)));

}  // namespace
