// A script kept in a trusted drawing that never ends is stopped as the user's own runs
// are: in QuorHost without a window a signal cancels it where it loops, the command
// ends, the run stops with the signal's message and nothing is saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CustomTestUtil.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"

namespace {

namespace fs = std::filesystem;

std::string StagedProgram(const std::string& name) { return (quortest::StageDir() / "bin" / name).string(); }
std::string TestCommands() { return std::string(CADSTD_TEST_MODULE_DIR) + "/JScriptCommands.arx"; }

// The row of lines, which loops for good once the gate (a FIFO beside the drawing) is
// there: it opens the gate first, so that the test knows when the loop is near.
std::vector<std::string> LoopingBehind(const std::string& gate) {
  std::vector<std::string> code = {"local g = io.open('" + gate + "')",
                                   "if g then g:read(1) g:close() while true do end end"};
  code.insert(code.end(), customtest::kRowOfLines.begin(), customtest::kRowOfLines.end());
  return code;
}

// Opens the gate's writing end (which waits for the script to open it for reading) and
// closes it at once: the script's read ends and its loop begins. False when the script
// did not come within the time.
bool PassGate(const std::string& gate) {
  for (int i = 0; i < 600; ++i) {
    const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    ::usleep(50 * 1000);
  }
  return false;
}

TEST(DrawingScriptStop, ASignalCancelsALoopingKeptScriptWithoutAWindow) {
  const std::string dir = quortest::FreshDir("drawingscriptstop");
  const std::string config = dir + "/config", gate = dir + "/gate", qcf = dir + "/loop.qcf";
  fs::create_directories(config + "/cadhost");
  JScript s = customtest::RowOfLines(3, LoopingBehind(gate));
  s.m_sFilePath = qcf;
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  auto host = [&](const std::string& commands, const std::string& drawing) {
    quortest::WriteFile(dir + "/run.scr", commands);
    quortest::WriteFile(config + "/cadhost/session.ini", "TRUSTEDPATHS=" + dir + "\n");
    return std::vector<std::string>{"/usr/bin/env",          "QUORVID_CONFIG_DIR=" + config,
                                    StagedProgram("QuorHost"), "--load",
                                    StagedProgram("QuorCADStd.arx"), "--load",
                                    TestCommands(),          "--script",
                                    dir + "/run.scr",        drawing};
  };
  // Placed by the user while no gate is there: three lines.
  const std::string drawing = dir + "/site.dxf";
  quortest::ProgramResult placed =
      quortest::RunArgv(host("JSPLACE\n\"" + qcf + "\"\n500000,4000000,0\n", drawing), dir);
  ASSERT_EQ(placed.status, 0) << placed.out << placed.err;
  ASSERT_NE(placed.out.find("placed: 3 kept"), std::string::npos) << placed.out;
  const std::string before = quortest::ReadFile(drawing);

  // Reopened from its trusted folder and re-run with the gate there: it loops.
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  opt.workDir = dir;
  ASSERT_TRUE(p.Start(host("JSSET\nn\n4\nQSAVE\n", drawing), opt));
  ASSERT_TRUE(PassGate(gate)) << "the kept script did not start";
  ASSERT_EQ(::kill(p.Pid(), SIGTERM), 0);
  std::string out, err;
  while (!p.OutputClosed())
    if (p.Read(out, err, -1) < 0) break;
  EXPECT_EQ(p.Wait(), 1) << out << err;
  // The loop was cancelled where it ran, and the command went on to its end.
  EXPECT_NE(out.find("not run: 3 kept"), std::string::npos) << out;
  EXPECT_NE(err.find("stopped by SIGTERM"), std::string::npos) << err;
  EXPECT_EQ(err.find("a command did not end"), std::string::npos) << err;
  EXPECT_EQ(quortest::ReadFile(drawing), before) << "nothing saved";
}

}  // namespace
