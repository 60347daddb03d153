// A script registered for view changes (QC_AcViewChanged) whose code loops, in the
// host window through its top-level window: ZOOM runs it, the window answers meanwhile
// (keys typed reach the command line), and Esc stops it; the stopped script is switched
// off, so the next view change runs nothing.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "../HostWindowFixture.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorFrame/JScript.h"
#include "QuorProgramRun.h"
#include "QuorScriptRun.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcRxDynamicLinker.h"

namespace viewscriptloop_wtest {

std::string StagedModule(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }

class ViewScriptLoopWindow : public cadstdwtest::HostWindowFixture {
 protected:
  void SetUp() override {
    NewDrawing();
    cadstdwtest::AppendLine(kSite, kSite + AcGeVector3d(20, 10, 0));
    OpenWindow();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(StagedModule("QuorCADStd.arx").c_str(), false)) << host.Output();
    loaded = true;
  }
  void TearDown() override {
    STDGlobeInfo()->RunFunction("QC_AcViewChanged", std::vector<std::string>{"0", "", ""}, nullptr);
    if (loaded) acrxDynamicLinker->unloadModule(StagedModule("QuorCADStd.arx").c_str());
    HostWindowFixture::TearDown();
  }
  bool Said(const std::string& text) const { return host.Output().find(text) != std::string::npos; }
  size_t Count(const std::string& text) const {
    size_t n = 0;
    const std::string out = host.Output();
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }
  void Type(const std::string& text) {
    quortest::ActivateForInput(win->window());
    for (char c : text) QTest::keyClick(win->windowHandle(), c);
  }

  const AcGePoint3d kSite{512345.25, 4012345.5, 0};
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  bool loaded = false;
};

TEST_F(ViewScriptLoopWindow, EscStopsALoopingViewScriptAndTheWindowAnswersMeanwhile) {
  const std::string dir = quortest::FreshDir("viewloopwin");
  // Its loop would end by itself only after half a minute of work.
  JScript s = quortest::MakeScript(dir + "/hook.qcf",
                                   {{quortest::kQcPrelude, "qc('AcadPrintf', '\\nview script runs\\n')",
                                     "local t = os.clock() while os.clock() - t < 30 do end",
                                     "qc('AcadPrintf', '\\nthe view script ended by itself\\n')"}});
  ASSERT_TRUE(s.SaveFile(dir + "/hook.qcf", 0));
  ASSERT_TRUE(STDGlobeInfo()->RunFunction("QC_AcViewChanged", std::vector<std::string>{"1", dir + "/hook.qcf", "0"},
                                          nullptr));
  ASSERT_EQ(STDGlobeInfo()->GetResult(0), "1");

  bool typed = false, stopped = false;
  host.SendString("ZOOM\nE\n");
  QTimer::singleShot(0, win.get(), [this] { win->RunPending(); });
  // Steps from timers: they fire only while the window answers.
  std::function<void()> step = [&] {
    if (!typed && Said("view script runs")) {
      Type("abc");
      typed = true;
    } else if (typed && !stopped && win->CommandLine()->text() == "abc") {
      quortest::SaveShot(win->grab(), "view_script_looping");
      QTest::keyClick(win->windowHandle(), Qt::Key_Escape);
      stopped = true;
    }
    if (!stopped) QTimer::singleShot(20, win.get(), step);
  };
  QTimer::singleShot(20, win.get(), step);
  quortest::WaitFor([&] { return stopped; });
  ASSERT_TRUE(stopped) << host.Output();
  ASSERT_TRUE(quortest::WaitFor([&] { return host.ActiveCommands().empty(); })) << host.Output();
  EXPECT_FALSE(Said("the view script ended by itself")) << host.Output();
  EXPECT_FALSE(STDGlobeInfo()->HasFunction(CCADSTDGlobeInfo::kViewChanged)) << "switched off once stopped";
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("视口联动脚本运行失败"), std::string::npos) << ui.messages.back().text;

  // The next view change runs no script.
  host.SendString("ZOOM\nE\n");
  win->RunPending();
  ASSERT_TRUE(quortest::WaitFor([&] { return host.ActiveCommands().empty() && host.Input().Empty(); }));
  EXPECT_EQ(Count("view script runs"), 1u) << host.Output();
}

}  // namespace viewscriptloop_wtest
