// The person's own script run with QC_RUN in the host window, through its top-level
// window: while the script waits for a point the wheel zooms the view as at any prompt;
// while its code loops the window answers (keys typed reach the command line) and Esc
// stops the run, which draws nothing.
#include <QLineEdit>

#include <cstdlib>

#include "QcHostWindowTestUtil.h"
#include "QuorScriptRun.h"
#include "QuorShots.h"

namespace qcrunesc_wtest {

using qcwin::kSite;

class QcRunEscWindow : public qcwin::HostWindowTest {
 protected:
  bool Said(const std::string& text) const { return host->Output().find(text) != std::string::npos; }
  // A wheel turn away from the person over the view, as the X server gives it.
  void Wheel() {
    const QPoint at = win->View()->mapTo(win.get(), win->View()->rect().center());
    const std::string cmd = "xdotool mousemove --window " + std::to_string(win->winId()) + " " +
                            std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 4";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
};

TEST_F(QcRunEscWindow, EscStopsTheUsersOwnRunThatDoesNotEnd) {
  const std::string dir = quortest::FreshDir("qcrunesc");
  // Its loop would end by itself only after half a minute of work.
  JScript s = quortest::MakeScript(dir + "/loop.qcf",
                                   {{quortest::kQcPrelude, "local p = qc('AcadSelPoint')",
                                     "qc('AcadPrintf', '\\nlooping\\n')",
                                     "local t = os.clock() while os.clock() - t < 30 do end",
                                     "qc('AcadPrintf', '\\nthe loop ended by itself\\n')",
                                     "outputimage('LINE=|=' .. p .. '=|=512350,4012350,0=|=0=|=3')"}});
  ASSERT_TRUE(s.SaveFile(dir + "/loop.qcf", 0));
  double scale = 0;
  ASSERT_TRUE(Run({
      {[&] { return Idle(); }, [&] { TypeLine("QC_RUN"); }},
      {[&] { return Waiting(); }, [&] { TypeLine(dir + "/loop.qcf"); }},
      {[&] { return Waiting() && Said("TXT"); }, [&] { TypeLine(""); }},
      {[&] { return Waiting() && Said("请输入插入点"); },
       [&] {
         scale = win->View()->Display().Scale();
         Wheel();
       }},
      {[&] { return win->View()->Display().Scale() > scale * 1.1; },
       [&] { TypeLine("512345.25,4012345.5"); }},
      // The code loops now: the window still takes keys ...
      {[&] { return Said("looping"); },
       [&] {
         quortest::ActivateForInput(win->window());
         for (char c : std::string("abc")) QTest::keyClick(win->windowHandle(), c);
       }},
      // ... and shows them; Esc stops the run.
      {[&] { return win->CommandLine()->text() == "abc"; },
       [&] {
         quortest::SaveShot(win->grab(), "qc_run_looping");
         QTest::keyClick(win->windowHandle(), Qt::Key_Escape);
       }},
  })) << host->Output();
  EXPECT_FALSE(Said("the loop ended by itself")) << host->Output();
  EXPECT_TRUE(Said("运行失败")) << host->Output();
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), 0) << "a stopped run draws nothing";
}

}  // namespace qcrunesc_wtest
