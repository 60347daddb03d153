// The QuorScript program started on a display as a user starts it: each window start
// puts its window, titled with the file, on the screen, and only then are the widget
// libraries in the process.
#include <gtest/gtest.h>

#include <chrono>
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

// How long a wait for the program may last before the test fails: only a bound against a
// hang, far above what a start takes on a loaded machine (a sanitizer build).
constexpr auto kStartBound = std::chrono::minutes(2);

// Waits until a window whose title holds the text is on the display, or the program has
// ended.
bool WaitForWindow(plat::Process& p, const std::string& text, std::string& out, std::string& err) {
  const auto until = std::chrono::steady_clock::now() + kStartBound;
  while (std::chrono::steady_clock::now() < until) {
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
  for (const auto until = std::chrono::steady_clock::now() + kStartBound;
       out.find("started") == std::string::npos && !run.OutputClosed() && std::chrono::steady_clock::now() < until;)
    run.Read(out, err, 200);
  ASSERT_NE(out.find("started"), std::string::npos) << err;
  EXPECT_FALSE(MapsWidgets(run.Pid()));
  run.Kill();
}

// An image menu started on its own is the program's window: closing it with its close
// button (a real pointer click on the display) ends the program.
TEST(QuorScriptOnADisplay, ClosingTheImageMenuEndsTheProgram) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const std::string dir = quortest::FreshDir("qscript_menu");
  const std::string menu = dir + "/m.mni";
  quortest::WriteFile(menu, "Tools,0\r\n***Roads|tip|1|1|80|80|1|1|1|1\r\nroad.qcf|road||0|0\r\n");
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  ASSERT_TRUE(p.Start({ProgramPath(), menu}, opt));
  std::string out, err;
  ASSERT_TRUE(WaitForWindow(p, "\"Tools\"", out, err)) << err << "\n" << WindowTitles();
  // The menu's own title bar ends in its close button, 9 pixels in from the right edge.
  const std::string geometry =
      quortest::RunArgv({"xdotool", "search", "--onlyvisible", "--name", "^Tools$", "getwindowgeometry", "--shell"}).out;
  int x = -1, y = -1, width = -1;
  for (const std::string key : {"X=", "Y=", "WIDTH="}) {
    const size_t at = geometry.find("\n" + key) != std::string::npos ? geometry.find("\n" + key) + 1 : geometry.find(key);
    ASSERT_NE(at, std::string::npos) << geometry;
    const int v = std::atoi(geometry.c_str() + at + key.size());
    (key == "X=" ? x : key == "Y=" ? y : width) = v;
  }
  // Raised first: another window on the display must not take the click.
  quortest::RunArgv({"xdotool", "search", "--onlyvisible", "--name", "^Tools$", "windowraise"});
  quortest::RunArgv({"xdotool", "mousemove", std::to_string(x + width - 9), std::to_string(y + 8), "click", "1"});
  for (const auto until = std::chrono::steady_clock::now() + kStartBound; !p.TryWait() && std::chrono::steady_clock::now() < until;)
    p.Read(out, err, 200);
  EXPECT_TRUE(p.Ended()) << "the program kept running after its menu closed\n" << WindowTitles();
  if (!p.Ended()) p.Kill();
  EXPECT_EQ(p.ExitCode(), 0) << err;
}

}  // namespace
