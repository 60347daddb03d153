// The windows QC_OPEN opens belong to the host window, through the top-level windows:
// the run frame and a script's own window are kept over the host (their transient
// parent, as windows the window system keeps over it) and clear of the host's command
// line, so that a click on the command line reaches it; the run frame so when it first
// shows and again after it drew its script into the drawing.
#include <QApplication>
#include <QLineEdit>

#include "QcHostWindowTestUtil.h"
#include "QuorScriptRun.h"
#include "QuorShots.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/ui/CDlgScript2CAD.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"
#include "platform/Profile.h"

namespace {

using qcwin::kSite;

class QcFrameOwnerWindow : public qcwin::HostWindowTest {
 protected:
  CFrmParam2ACAD* Frame() {
    auto* f = dynamic_cast<CFrmParam2ACAD*>(CQcGlobeInfo::GetWnd(CQcWnd::kFrmParamClass, ""));
    return f && f->HasWindow() && f->isVisible() ? f : nullptr;
  }
  // The frame is the host's, and the command line is not under it: a click there is the
  // host window's.
  void ExpectOwnedAndClear(QWidget* frame, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(frame->windowHandle(), nullptr);
    EXPECT_EQ(frame->windowHandle()->transientParent(), win->windowHandle());
    const Qt::WindowType type = frame->windowHandle()->type();
    EXPECT_TRUE(type == Qt::Tool || type == Qt::Dialog) << "a plain window is its own: " << type;
    QLineEdit* line = win->CommandLine();
    const QPoint centre = line->mapToGlobal(line->rect().center());
    EXPECT_FALSE(frame->frameGeometry().contains(centre))
        << "frame " << frame->frameGeometry().x() << "," << frame->frameGeometry().y() << " "
        << frame->frameGeometry().width() << "x" << frame->frameGeometry().height();
    EXPECT_EQ(QApplication::topLevelAt(centre), win.get());
    quortest::SaveShot(win->screen()->grabWindow(0), QString("qc_frame_owner_") + when);
  }
};

TEST_F(QcFrameOwnerWindow, TheRunFrameIsKeptOverTheHostAndClearOfItsCommandLine) {
  // A mark 2 long from the point P, placed with the jig.
  JScript s = quortest::MakeScript("/scripts/mark.qcf",
                                   {{"outputimage('LINE=|=' .. P.x .. ',' .. P.y .. ',0=|=' .. "
                                     "(P.x + 2) .. ',' .. P.y .. ',0=|=0=|=3')"}});
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  s.m_actions[0].m_bDragDraw = 1;
  s.m_actions[0].m_bDragLast = 0;
  const std::string dir = quortest::FreshDir("qcframeowner");
  ASSERT_TRUE(s.SaveFile(dir + "/mark.qcf", 0));
  FocusCommandLine();
  CFrmParam2ACAD* frame = nullptr;
  ASSERT_TRUE(Run({
      {[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
      {[&] { return Waiting(); }, [&] { TypeLine("\"" + dir + "/mark.qcf\""); }},
  }));
  ASSERT_TRUE(qcwin::WaitFor([&] { return (frame = Frame()) != nullptr; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  ExpectOwnedAndClear(frame, "opened");

  // Drawn with the jig: the frame comes back once the script is placed.
  const AcGePoint3d at = kSite + AcGeVector3d(4, -3, 0);
  ASSERT_TRUE(Run({
      {[&] { return Idle(); }, [&] { qcwin::ClickAction(frame, 0); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at + AcGeVector3d(1, 1, 0)); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at); }},
      {[&] { return Waiting(); }, [&] { ClickAt(at); }},
  }));
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), 1);
  ASSERT_TRUE(qcwin::WaitFor([&] { return (frame = Frame()) != nullptr; }));
  ExpectOwnedAndClear(frame, "drawn");
}

// The run frame opened the first time stands beside the host's drawing view, not over
// it; where the person then puts it, it opens again next time.
TEST_F(QcFrameOwnerWindow, TheRunFrameFirstOpensBesideTheViewAndThenWhereItWasLeft) {
  JScript s = quortest::MakeScript("/scripts/mark.qcf", {{"outputimage('LINE=|=0,0,0=|=1,0,0=|=0=|=3')"}});
  const std::string dir = quortest::FreshDir("qcframeplace");
  ASSERT_TRUE(s.SaveFile(dir + "/mark.qcf", 0));
  const auto open = [&] {
    FocusCommandLine();
    EXPECT_TRUE(Run({
        {[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
        {[&] { return Waiting(); }, [&] { TypeLine("\"" + dir + "/mark.qcf\""); }},
    }));
    CFrmParam2ACAD* frame = nullptr;
    EXPECT_TRUE(qcwin::WaitFor([&] { return (frame = Frame()) != nullptr; }));
    if (frame) EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    return frame;
  };
  CFrmParam2ACAD* frame = open();
  ASSERT_NE(frame, nullptr);
  QWidget* view = win->View();
  const QRect seen(view->mapToGlobal(QPoint(0, 0)), view->size());
  quortest::SaveShot(win->screen()->grabWindow(0), "qc_frame_first_place");
  EXPECT_FALSE(frame->frameGeometry().intersects(seen))
      << "frame " << frame->frameGeometry().x() << "," << frame->frameGeometry().y() << " "
      << frame->frameGeometry().width() << "x" << frame->frameGeometry().height() << ", view " << seen.x() << ","
      << seen.y() << " " << seen.width() << "x" << seen.height();
  EXPECT_TRUE(win->screen()->availableGeometry().contains(frame->frameGeometry()));

  // The person makes it smaller, moves it over the view (clear of the command line) and
  // closes it: it opens there again.
  const QSize size(std::max(frame->minimumSizeHint().width(), seen.width() / 2),
                   std::max(frame->minimumSizeHint().height(), seen.height() / 2));
  const QPoint chosen = seen.topLeft() + QPoint(20, 10);
  frame->windowHandle()->resize(size);
  frame->windowHandle()->setFramePosition(chosen);
  ASSERT_TRUE(qcwin::WaitFor([&] { return frame->frameGeometry().topLeft() == chosen && frame->size() == size; }));
  frame->windowHandle()->close();
  ASSERT_TRUE(qcwin::WaitFor([&] { return Frame() == nullptr; }));
  quortest::SettleRounds();
  frame = open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frameGeometry().topLeft(), chosen);
  EXPECT_EQ(frame->size(), size);
}

// A script that lays out a window of its own opens it, not the run frame.
TEST_F(QcFrameOwnerWindow, AScriptsOwnWindowIsKeptOverTheHostAndClearOfItsCommandLine) {
  const std::string dir = quortest::FreshDir("qcscriptwindowowner");
  plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                            {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
  struct Restore {
    ~Restore() { plat::RemoveProfileEntries(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam", nullptr); }
  } restore;
  JScript s = quortest::MakeScript("/scripts/bar.qcf", {{"outputimage('LINE=|=0,0,0=|=1,0,0=|=0=|=3')"}});
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', [[window=||=0,0,900,700,1,1,1=||=Bar]])",
       "qc('Dialog', [[button=||==||=Draw(&D),act::0=||==||=0]])", "returnOK(0)"},
      JAction::kWindowLayout));
  ASSERT_EQ(s.SaveFile(dir + "/bar.qcf", 0), 1);
  FocusCommandLine();
  ASSERT_TRUE(Run({
      {[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
      {[&] { return Waiting(); }, [&] { TypeLine("\"" + dir + "/bar.qcf\""); }},
  }));
  CDlgScript2CAD* own = nullptr;
  ASSERT_TRUE(qcwin::WaitFor([&] {
    own = dynamic_cast<CDlgScript2CAD*>(CQcGlobeInfo::GetWnd(CQcWnd::kDlgScriptClass, s.m_sGUID));
    return own && own->isVisible();
  }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(own));
  ExpectOwnedAndClear(own, "script-window");
}

}  // namespace
