// A program that drives a QuorHost window is answered while a command it sent waits for
// more input, and what it sends next is that command's input.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/starter/HostStarter.h"

namespace {

// Drives the host as a separate process through command strings and judges the outcome from
// outside, by a saved drawing that Python's ezdxf reads back. What depends on the other process is
// polled with WaitUntil, which tests the condition every 20 ms and once more after the deadline.
template <class F>
bool WaitUntil(F done, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

TEST(WaitingCommandTest, TheHostAnswersWhileACommandWaitsForInput) {
  cadhost::HostStarter starter((quortest::StageDir() / "bin" / "QuorHost").string());
  const quortest::EndAtScopeExit<cadhost::HostStarter> endHost(starter);
  ASSERT_TRUE(starter.StartProcess({"QuorHost"}));
  // A process that has died ends the wait too, so a failed start shows at once instead of after 30
  // seconds.
  ASSERT_TRUE(WaitUntil([&] { return starter.Attach() || !starter.ProcessRunning(); }));
  ASSERT_TRUE(starter.ProcessRunning());
  // The line waits for its next point.
  starter.SendCommand("LINE 500000,4000000 500010,4000000 ");
  EXPECT_EQ(starter.DocumentCount(), 1) << "no answer while the line waits";
  // The first space ends the point, the second is an empty answer that ends the line command.
  starter.SendCommand("500010,4000020  ");
  const std::string saved = quortest::FreshDir("waiting") + "/waiting.dxf";
  starter.SendCommand("SAVEAS " + saved + " ");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(saved); }));
  std::string peer;
  ASSERT_TRUE(WaitUntil([&] {
    // The file can exist before it is fully written, so the script runs again until it exits with
    // 0.
    peer.clear();
    return quortest::RunPython(R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    print(e.dxftype(), '%.1f,%.1f' % (e.dxf.end.x, e.dxf.end.y))
)",
                               {saved}, peer) == 0;
  }));
  EXPECT_EQ(peer, "LINE 500010.0,4000000.0\nLINE 500010.0,4000020.0\n");
  starter.SendCommand("QUIT ");
  starter.Detach();
  EXPECT_TRUE(WaitUntil([&] { return !starter.ProcessRunning(); }));
}

}  // namespace
