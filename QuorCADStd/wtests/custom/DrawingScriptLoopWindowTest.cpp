// A trusted drawing whose kept script never ends, opened in QuorHost's window (the
// program, under the test's X display): while the script loops as the drawing is first
// drawn, the host answers other programs through its automation socket; Esc in its
// window (xdotool) cancels the script, the drawing opens with what the entity kept, and
// the commands sent meanwhile run. ezdxf reads the drawing saved afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "QuorFrame/JScript.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorScriptRun.h"
#include "QuorTestUtil.h"
#include "cadhost/HostAutomation.h"

namespace drawingloop_wtest {

namespace fs = std::filesystem;

std::string Staged(const std::string& name) { return (quortest::StageDir() / "bin" / name).string(); }

template <class F>
bool WaitUntil(F done, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// The script draws a row of three lines and a point-like line (a line of no length,
// which makes the entity draw itself again when its drawing is opened). Once the gate
// (a FIFO beside the drawing) is there, it opens it and then loops for good.
JScript LoopingScript(const std::string& path, const std::string& gate) {
  JScript s = quortest::MakeScript(path, {{"local g = io.open('" + gate + "')",
                                           "if g then g:read(1) g:close() while true do end end",
                                           "for i = 0, 2 do",
                                           "  outputimage('LINE=|=' .. (i * 2) .. ',0,0=|=' .. (i * 2) .. ',5,0=|=0=|=3')",
                                           "end",
                                           "outputimage('LINE=|=1,1,0=|=1,1,0=|=0=|=3')"}});
  return s;
}

// The gate's writing end opened (once the script waits to read it) and closed: the
// script's loop begins.
bool PassGate(const std::string& gate) {
  return WaitUntil([&] {
    const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  });
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  return out;
}

TEST(DrawingScriptLoopWindow, TheWindowAnswersWhileAKeptScriptLoopsAndEscCancelsIt) {
  const std::string dir = quortest::FreshDir("drawingloopwin");
  const std::string config = dir + "/config", gate = dir + "/gate", qcf = dir + "/loop.qcf";
  fs::create_directories(config + "/cadhost");
  JScript s = LoopingScript(qcf, gate);
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  quortest::WriteFile(config + "/cadhost/session.ini", "TRUSTEDPATHS=" + dir + "\n");
  const std::string drawing = dir + "/site.dxf", saved = dir + "/saved.dxf";
  quortest::WriteFile(dir + "/place.scr", "JSPLACE\n\"" + qcf + "\"\n500000,4000000,0\n");
  const std::string env = "QUORVID_CONFIG_DIR=" + config;
  quortest::ProgramResult placed = quortest::RunArgv(
      {"/usr/bin/env", env, Staged("QuorHost"), "--load", Staged("QuorCADStd.arx"), "--load",
       std::string(CADSTD_TEST_MODULE_DIR) + "/JScriptCommands.arx", "--script", dir + "/place.scr", drawing},
      dir);
  ASSERT_EQ(placed.status, 0) << placed.out << placed.err;
  ASSERT_NE(placed.out.find("placed: 4 kept"), std::string::npos) << placed.out;

  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  plat::Process host;
  plat::Process::Options opt;
  opt.mergeStderr = true;
  opt.workDir = dir;
  ASSERT_TRUE(host.Start({"/usr/bin/env", env, Staged("QuorHost"), "--load", Staged("QuorCADStd.arx"), drawing}, opt));
  ASSERT_TRUE(PassGate(gate)) << "the kept script did not start";

  // Other programs are answered while the script loops.
  cadhost::AutomationClient client;
  client.timeoutMs = 10000;
  ASSERT_TRUE(WaitUntil([&] { return client.Attach(); }));
  EXPECT_EQ(client.DocumentCount(), 1) << "no answer while the drawing's script loops";
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_TRUE(client.MainWindowRect(x, y, w, h));
  EXPECT_GT(w, 0);
  std::string why;
  ASSERT_TRUE(client.SendCommand("SAVEAS " + saved + " ", &why)) << why;

  // Esc in the host's window, as the keyboard gives it.
  std::string window;
  ASSERT_TRUE(WaitUntil([&] {
    window = Shell("xdotool search --onlyvisible --pid " + std::to_string(host.Pid()) +
                   " --name QuorHost 2>/dev/null | head -1");
    return !window.empty();
  }));
  Shell("xdotool key --window " + window.substr(0, window.find('\n')) + " Escape 2>/dev/null");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(saved); })) << "the command sent meanwhile did not run";

  // The drawing as the entity kept it: the script entity with its lines.
  std::string peer;
  ASSERT_TRUE(WaitUntil([&] {
    peer.clear();
    return quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('errors', len(doc.audit().errors))
print('custom', sum(1 for e in doc.modelspace() if e.dxftype().upper() == 'QUORVIDQUORCODE'))
)",
                               {saved}, peer) == 0;
  }));
  EXPECT_EQ(peer, "errors 0\ncustom 1\n");
  ASSERT_TRUE(client.SendCommand("QUIT ", &why)) << why;
  client.Detach();
  std::string out, err;
  ASSERT_TRUE(WaitUntil([&] {
    host.Read(out, err, 0);
    return host.TryWait();
  }));
  EXPECT_EQ(host.ExitCode(), 0) << out;
}

}  // namespace drawingloop_wtest
