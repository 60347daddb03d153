// The QuorScript program started on a display as a user starts it: each window start
// puts its window, titled with the file, on the screen, and only then are the widget
// libraries in the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "platform/Process.h"
#include "platform/Profile.h"

namespace {

std::string ProgramPath() { return (quortest::StageDir() / "bin" / "QuorScript").string(); }

// The window titles on the display.
std::string WindowTitles() { return quortest::RunArgv({"xwininfo", "-root", "-tree"}).out; }

// Waits (a minute at most, for a loaded machine) until a window whose title holds the
// text is on the display, or the program has ended.
bool WaitForWindow(plat::Process& p, const std::string& text, std::string& out, std::string& err) {
  for (int i = 0; i < 300; ++i) {
    p.Read(out, err, 200);
    if (WindowTitles().find(text) != std::string::npos) return true;
    if (p.OutputClosed()) return false;
  }
  return false;
}

bool MapsWidgets(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libQt6Widgets") != std::string::npos) return true;
  return false;
}

TEST(QuorScriptOnADisplay, EachWindowStartShowsItsWindow) {
  ASSERT_TRUE(std::filesystem::exists(ProgramPath()));
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  // The programs go to the X display the windows are listed from.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const std::string dir = quortest::FreshDir("qscript_display");
  plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                            {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
  JScript s;
  JAction act;
  act.m_asCode = {"print(1)"};
  s.m_actions.Add(act);
  s.SetCurrentAction(0);
  const std::string qcf = dir + "/start.qcf";
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);

  struct Case {
    std::vector<std::string> args;
    std::string title;
  };
  const std::vector<Case> cases = {
      {{"/p", qcf}, std::string(CFrameScript::kTitle) + " - " + qcf},
      {{qcf}, "[" + qcf + "]"},
      {{}, "\"" + CFrameParam::Caption("") + "\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{ProgramPath()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    plat::Process p;
    plat::Process::Options opt;
    opt.mergeStderr = false;
    ASSERT_TRUE(p.Start(argv, opt));
    std::string out, err;
    EXPECT_TRUE(WaitForWindow(p, c.title, out, err)) << c.title << "\n"
                                                     << err << "\n"
                                                     << WindowTitles();
    EXPECT_TRUE(p.Running());
    EXPECT_TRUE(MapsWidgets(p.Pid()));
    p.Kill();
  }

  // A run without a window, for contrast, never has them.
  const std::string code = dir + "/wait.lua";
  quortest::WriteFile(code, "print('started')\nwhile true do end\n");
  plat::Process run;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  ASSERT_TRUE(run.Start({ProgramPath(), "/pt", qcf, code}, opt));
  std::string out, err;
  for (int i = 0; i < 300 && out.find("started") == std::string::npos && !run.OutputClosed(); ++i)
    run.Read(out, err, 200);
  ASSERT_NE(out.find("started"), std::string::npos) << err;
  EXPECT_FALSE(MapsWidgets(run.Pid()));
  run.Kill();
}

}  // namespace
