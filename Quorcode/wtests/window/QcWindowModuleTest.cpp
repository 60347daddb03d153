// The script plug-in loaded alone into the host window, as the load list names it: its
// window module comes with it, so QC_OPEN opens the run frame over the host window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

#include "QcHostWindowTestUtil.h"
#include "QuorFrame/JScript.h"
#include "QuorScriptRun.h"
#include "QuorShots.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"

namespace qcwinmodule {

// Brings up a host, a document and a shown window before any plug-in loads, so the test can drive
// everything through key and mouse events on the window and poll the host's state between steps.
class QuorcodeAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    host = std::make_unique<cadhost::Host>();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    win = std::make_unique<cadhost::CadHostWindow>(*host);
    win->resize(720, 560);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    // Only the plug-ins, as the suite's load list names them.
    for (const char* m : {"QuorCADStd.arx", "Quorcode.arx"})
      ASSERT_TRUE(acrxDynamicLinker->loadModule(qcwin::Module(m).c_str(), false)) << m;
  }
  // Unloads in the reverse of the load order, then lets pending work settle before the window
  // goes, and drops the host last because the window was built on a reference to it. The test body
  // has already unloaded Quorcode.arx by then, so the results here are not checked.
  void TearDown() override {
    for (const char* m : {"Quorcode.arx", "QuorCADStd.arx"}) acrxDynamicLinker->unloadModule(qcwin::Module(m).c_str());
    quortest::SettleRounds();
    win.reset();
    host.reset();
  }
  // Empty input alone is ambiguous: with no active command the host is idle, with one it has used
  // up what was typed and wants more.
  bool Idle() { return host->ActiveCommands().empty() && host->Input().Empty(); }
  bool Waiting() { return !host->ActiveCommands().empty() && host->Input().Empty(); }
  // Sends one key click per byte, so the text must be plain ASCII. The keys go to the top-level
  // window, so the command line needs the focus first.
  void TypeLine(const std::string& text) {
    for (char c : text) QTest::keyClick(win->windowHandle(), c);
    QTest::keyClick(win->windowHandle(), Qt::Key_Return);
  }
  // Declared before the scoped host that points to it, so it is destroyed after it.
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::unique_ptr<cadhost::Host> host;
  std::unique_ptr<cadhost::CadHostWindow> win;
};

TEST_F(QuorcodeAlone, TheWindowModuleComesWithThePluginAndQcOpenOpensTheRunFrame) {
  const std::vector<std::string> apps = acrxDynamicLinker->loadedApps();
  EXPECT_NE(std::find(apps.begin(), apps.end(), "QuorcodeUi.arx"), apps.end()) << "loaded with Quorcode";
  EXPECT_NE(std::find(apps.begin(), apps.end(), "QuorCADStdUi.arx"), apps.end()) << "loaded with QuorCADStd";

  const std::string dir = quortest::FreshDir("qcalone");
  JScript s = quortest::MakeScript("", {{"outputimage('LINE=|=0,0,0=|=1,0,0=|=0=|=3')"}});
  ASSERT_TRUE(s.SaveFile(dir + "/one.qcf", 0));
  QLineEdit* line = win->CommandLine();
  // The event is sent to the window, so the centre of the line is mapped into window coordinates.
  QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, line->mapTo(win.get(), line->rect().center()));
  CFrmParam2ACAD* frame = nullptr;
  ASSERT_TRUE(qcwin::RunSteps(*win, *host,
                              {{[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
                               {[&] { return Waiting(); }, [&] { TypeLine("\"" + dir + "/one.qcf\""); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] {
    frame = dynamic_cast<CFrmParam2ACAD*>(CQcGlobeInfo::GetWnd(CQcWnd::kFrmParamClass, ""));
    return frame && frame->HasWindow() && frame->isVisible();
  })) << host->Output();
  EXPECT_EQ(frame->parentWidget(), win.get());
  EXPECT_EQ(host->Output().find("没有窗口"), std::string::npos) << host->Output();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  quortest::SaveShot(win->grab(), "qcwin_quorcode_alone");

  // Unloading the plug-in takes its window module, and the frame, first.
  QPointer<QWidget> alive(frame);
  // The raw frame pointer must not be used from here on; the QPointer turns null when the widget
  // is destroyed.
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(qcwin::Module("Quorcode.arx").c_str()));
  const std::vector<std::string> after = acrxDynamicLinker->loadedApps();
  EXPECT_EQ(std::find(after.begin(), after.end(), "QuorcodeUi.arx"), after.end());
  EXPECT_TRUE(alive.isNull());
}

}  // namespace qcwinmodule
