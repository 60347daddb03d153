// Timers of the command thread: due ones are called between commands, once however long
// it was, each with its own id; a procedure may kill its own timer.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "cadhost/CadHost.h"
#include "cadhost/HostTimers.h"
#include "platform/Entropy.h"

namespace {

// Runs timers against a clock that moves only when a test steps it, so the moment each falls due
// is exact. Proc notes the id of each call here, whether the timers are run directly or by the
// host between commands. The fixture empties the record and resets the clock before each test.
std::vector<plat::UINT_PTR> g_calls;
bool g_killSelf = false;

void Proc(plat::HWND, unsigned message, plat::UINT_PTR id, std::uint32_t) {
  EXPECT_EQ(message, plat::WM_TIMER);
  g_calls.push_back(id);
  if (g_killSelf) plat::KillTimer(nullptr, id);
}

class HostTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    // 296 ms short of 2^32.
    now = std::chrono::system_clock::time_point(std::chrono::milliseconds(4294967000LL));  // near the wrap
    plat::FixClock(now);
    g_calls.clear();
    g_killSelf = false;
  }
  void TearDown() override { plat::UnfixClock(); }
  void Step(int ms) {
    now += std::chrono::milliseconds(ms);
    plat::FixClock(now);
  }
  std::chrono::system_clock::time_point now;
};

TEST_F(HostTimers, DueTimersRunOnceEachAndStopWhenKilled) {
  // Counts are compared with this, so timers already running don't matter.
  const int before = cadhostRunningTimers();
  const plat::UINT_PTR a = plat::SetTimer(nullptr, 1, 166, Proc);
  const plat::UINT_PTR b = plat::SetTimer(nullptr, 0, 500, Proc);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, a) << "a timer without window gets an id of its own";
  EXPECT_EQ(plat::SetTimer(nullptr, a, 166, Proc), a) << "a running timer's id sets it anew";
  EXPECT_EQ(plat::SetTimer(nullptr, 0, 100, nullptr), 0u);
  EXPECT_EQ(cadhostRunningTimers(), before + 2);

  EXPECT_EQ(cadhostRunDueTimers(), 0);
  Step(165);
  EXPECT_EQ(cadhostRunDueTimers(), 0);
  Step(1);  // across the 32-bit wrap of the tick count
  EXPECT_EQ(cadhostRunDueTimers(), 1);
  // From 4294967166 to 4294969166 ms, past 2^32. About twelve periods of the first timer go by,
  // yet it is called once.
  Step(2000);
  EXPECT_EQ(cadhostRunDueTimers(), 2) << "once each, however long it was";
  EXPECT_EQ(g_calls, (std::vector<plat::UINT_PTR>{a, a, b}));

  EXPECT_TRUE(plat::KillTimer(nullptr, b));
  EXPECT_FALSE(plat::KillTimer(nullptr, b));
  g_killSelf = true;
  Step(166);
  EXPECT_EQ(cadhostRunDueTimers(), 1);
  EXPECT_EQ(cadhostRunningTimers(), before) << "a procedure killed its own timer";
}

TEST_F(HostTimers, TheHostRunsThemBetweenCommands) {
  cadhost::Host host;
  const plat::UINT_PTR id = plat::SetTimer(nullptr, 0, 100, Proc);
  // The clock then stands still at 150 ms, so the 100 ms timer can't fall due again while the host
  // runs.
  Step(150);
  host.Input().AddScriptLines({"REGEN"});
  host.RunUntilIdle();
  EXPECT_EQ(g_calls, (std::vector<plat::UINT_PTR>{id}));
  // Proc doesn't kill it here, so it would outlive the test.
  plat::KillTimer(nullptr, id);
}

}  // namespace
