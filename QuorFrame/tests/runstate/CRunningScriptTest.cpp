#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QuorFrame/CProgressWnd.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CRunningTempScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "RunStateFakes.h"
#include "platform/DateTime.h"
#include "platform/Entropy.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

// Any non-null host pointer: the run state only tells "a chunk runs" from "none".
CLuaScript* FakeLua() {
  static int token;
  return reinterpret_cast<CLuaScript*>(&token);
}

// A local noon: whole seconds, far from a day boundary.
std::chrono::system_clock::time_point Noon() {
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 4;
  tm.tm_mday = 10;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class RunStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRunningScript::SetMessagePump([this] {
      ++pumps;
      return escNext;
    });
    plat::FixClock(Noon());
  }
  void TearDown() override {
    CRunningScript::SetMessagePump(nullptr);
    plat::UnfixClock();
    RunningScript()->Reset();
  }
  void At(int seconds) { plat::FixClock(Noon() + std::chrono::seconds(seconds)); }

  int pumps = 0;
  bool escNext = false;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(RunStateTest, BarMovesOnlyToMultiplesOfFiveAndWrapsPastHundred) {
  struct Case {
    int pos, step;
    bool moved;
    int newPos, stepAfter;
  } cases[] = {
      {98, 3, true, 0, 1},   // 101 wraps to 0, a multiple of 5
      {100, 1, true, 0, 1},  // 101 again
      {95, 5, true, 100, 1}, // exactly 100 stays
      {3, 2, true, 5, 1},
      {0, 1, false, 0, 2},
      {7, 2, false, 7, 3},
  };
  for (const Case& c : cases) {
    CRunningScript rs;
    RecordingBar bar;
    bar.pos = c.pos;
    rs.m_pProgress = &bar;
    rs.m_nBarStep = c.step;
    rs.m_bProgressWnd = 0;
    rs.StepProgress(0);
    SCOPED_TRACE(testing::Message() << "pos " << c.pos << " step " << c.step);
    EXPECT_EQ(bar.moves.empty(), !c.moved);
    EXPECT_EQ(bar.pos, c.newPos);
    EXPECT_EQ(rs.m_nBarStep, c.stepAfter);
  }
}

TEST_F(RunStateTest, StepsGatherUntilTheBarCanMoveFiveAtATime) {
  CRunningScript rs;
  RecordingBar bar;
  rs.m_pProgress = &bar;
  rs.m_bProgressWnd = 0;
  for (int i = 0; i < 20; ++i) rs.StepProgress(0);
  EXPECT_EQ(bar.moves, (std::vector<int>{5, 10, 15, 20}));
  EXPECT_EQ(pumps, 20);
}

TEST_F(RunStateTest, NoBarOrNoStepsDoesNothingNotEvenPumping) {
  CRunningScript rs;
  rs.m_nProgressMode = 1;  // would open a window at once
  rs.StepProgress(0);
  rs.StepProgress(1);
  EXPECT_EQ(pumps, 0);
  EXPECT_EQ(rs.m_pProgressWnd, nullptr);
  EXPECT_EQ(rs.m_nBarStep, 1);

  RecordingBar bar;
  rs.m_pProgress = &bar;
  rs.m_bNoSteps = 1;
  rs.StepProgress(1);
  EXPECT_EQ(pumps, 0);
  EXPECT_EQ(rs.m_nBarStep, 1);
  rs.StepProgress(0);  // a step without check still counts
  EXPECT_EQ(pumps, 1);
  EXPECT_EQ(rs.m_nBarStep, 2);
}

TEST_F(RunStateTest, EscDuringPumpCancelsAndRequestsAbortOnlyWhileAChunkRuns) {
  for (bool running : {false, true}) {
    CRunningScript rs;
    RecordingBar bar;
    rs.m_pProgress = &bar;
    rs.m_nProgressMode = 1;
    if (running) rs.m_pLua = FakeLua();
    escNext = true;
    rs.StepProgress(0);
    SCOPED_TRACE(running ? "running" : "idle");
    EXPECT_EQ(rs.m_bCancelled, 1);
    EXPECT_EQ(rs.AbortRequested(), running);
    EXPECT_EQ(rs.m_nBarStep, 1);  // the step ended before the bar
    EXPECT_EQ(rs.m_pProgressWnd, nullptr);
  }
}

TEST_F(RunStateTest, ProgressWindowShowsByModeFlagAndDelay) {
  struct Case {
    const char* name;
    int mode, flag;
    bool init;     // InitProgress at second 0
    int now;       // seconds later
    bool shown;
  } cases[] = {
      {"delay not reached", 0, 1, true, 1, false},  // 1 s = 1.16 units < 1.5
      {"delay passed", 0, 1, true, 2, true},        // 2 s = 2.31 units
      {"no start time", 0, 1, false, 60, false},
      {"delay passed, not allowed", 0, 0, true, 60, false},
      {"at once", 1, 1, true, 0, true},
      {"at once, not allowed", 1, 0, true, 0, false},
      {"unknown mode", 2, 1, true, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.progress.clear();
    At(0);
    CRunningScript rs;
    RecordingBar bar;
    rs.m_pProgress = &bar;
    rs.m_nProgressMode = c.mode;
    rs.m_bProgressWnd = c.flag;
    if (c.init) rs.InitProgress();
    At(c.now);
    rs.StepProgress(0);
    EXPECT_EQ(rs.m_pProgressWnd != nullptr, c.shown);
    ASSERT_EQ(ui.progress.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(ui.progress[0].title, "执行 Quorcode...");
      EXPECT_EQ(rs.m_pProgressWnd->GetCaption(), "Progress");
      EXPECT_EQ(rs.m_pProgressWnd->GetUpper(), 100);
    }
    if (c.init) {
      EXPECT_EQ(bar.lower, 0);
      EXPECT_EQ(bar.upper, 100);
    }
  }
}

TEST_F(RunStateTest, WindowIsDestroyedAtTheNextStepOnceNotWanted) {
  CRunningScript rs;
  RecordingBar bar;
  rs.m_pProgress = &bar;
  rs.m_nProgressMode = 1;
  rs.StepProgress(0);
  ASSERT_NE(rs.m_pProgressWnd, nullptr);
  rs.m_bProgressWnd = 0;
  rs.StepProgress(0);
  EXPECT_EQ(rs.m_pProgressWnd, nullptr);
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_TRUE(ui.progress[0].ended);
}

TEST_F(RunStateTest, WindowBarFollowsTheStepRuleOnlyInDelayedMode) {
  for (int mode : {0, 1}) {
    At(0);
    CRunningScript rs;
    RecordingBar bar;
    rs.m_pProgress = &bar;
    rs.m_nProgressMode = mode;
    rs.InitProgress();
    At(10);
    for (int i = 0; i < 10; ++i) rs.StepProgress(0);
    ASSERT_NE(rs.m_pProgressWnd, nullptr);
    EXPECT_EQ(rs.m_pProgressWnd->GetPos(), mode == 0 ? 10 : 0) << "mode " << mode;
  }
}

TEST_F(RunStateTest, CancelInTheProgressWindowCancelsTheRun) {
  ui.cancelProgressAtStep = 0;  // the first answer is "stop"
  CRunningScript rs;
  RecordingBar bar;
  rs.m_pProgress = &bar;
  rs.m_nProgressMode = 1;
  rs.m_pLua = FakeLua();
  rs.StepProgress(0);
  EXPECT_EQ(rs.m_bCancelled, 1);
  EXPECT_TRUE(rs.AbortRequested());
}

TEST_F(RunStateTest, ProgressTextsGoToPaneOneAndTheWindow) {
  CRunningScript rs;
  RecordingBar bar;
  RecordingStatus status;
  rs.m_pProgress = &bar;
  rs.m_pStatusBar = &status;

  rs.SetProgressInfo("early");  // no window yet: nothing
  EXPECT_TRUE(status.panes.empty());

  rs.m_nProgressMode = 1;
  rs.StepProgress(0);
  rs.SetProgressSysInfo("读取");
  EXPECT_EQ(status.GetPaneText(1), "执行...读取");
  EXPECT_EQ(rs.m_pProgressWnd->GetText(), "执行...读取");

  rs.m_bNoSteps = 1;
  rs.SetProgressSysInfo("skipped");
  EXPECT_EQ(status.GetPaneText(1), "执行...读取");
  rs.SetProgressInfo("plain");
  EXPECT_EQ(status.GetPaneText(1), "plain");

  rs.m_bProgressWnd = 0;
  rs.SetProgressInfo("hidden");
  EXPECT_EQ(status.GetPaneText(1), "plain");
}

TEST_F(RunStateTest, ResetClosesTheWindowClearsTheRunAndKeepsTheActiveMarker) {
  CRunningScript rs;
  RecordingBar bar;
  rs.m_pProgress = &bar;
  rs.m_nProgressMode = 1;
  rs.StepProgress(0);
  rs.m_bActive = 1;
  rs.m_sText = "printed";
  rs.m_sRunWnd = "wnd";
  rs.m_aSkippedLines = CIntArray{3, 4};
  rs.m_nPlatform = 5;
  rs.m_dWndDelay = 9;
  rs.m_bWordWarned = 1;
  rs.m_bGameOver = 1;
  rs.m_pLua = FakeLua();
  rs.RequestAbort();
  EXPECT_EQ(rs.IsRunning(), 1);

  rs.Reset();
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_EQ(rs.m_pProgressWnd, nullptr);
  EXPECT_EQ(rs.m_bActive, 1);
  EXPECT_EQ(rs.IsRunning(), 1);
  rs.m_bActive = 0;
  EXPECT_EQ(rs.IsRunning(), 0);
  EXPECT_TRUE(rs.m_sText.empty());
  EXPECT_TRUE(rs.m_sRunWnd.empty());
  EXPECT_TRUE(rs.m_aSkippedLines.empty());
  EXPECT_EQ(rs.m_nPlatform, 1);
  EXPECT_EQ(rs.m_dWndDelay, 1.5);
  EXPECT_EQ(rs.m_dStartTime, -1.0);
  EXPECT_EQ(rs.m_bWordWarned, 0);
  EXPECT_EQ(rs.m_bGameOver, 0);
  EXPECT_EQ(rs.m_pProgress, nullptr);
  EXPECT_FALSE(rs.AbortRequested());
}

TEST_F(RunStateTest, StopAndExitRequestAbortOnlyWhileAChunkRuns) {
  CRunningScript rs;
  rs.Stop();
  rs.exit();
  EXPECT_FALSE(rs.AbortRequested());
  rs.m_pLua = FakeLua();
  rs.exit();
  EXPECT_TRUE(rs.AbortRequested());
}

TEST_F(RunStateTest, AbortMayBeRequestedFromAnotherThread) {
  CRunningScript& rs = *RunningScript();
  rs.Reset();
  std::thread other([] { RunningScript()->RequestAbort(); });
  // The running thread sees it through the flag alone, as the Lua hook does.
  while (!rs.AbortRequested()) std::this_thread::yield();
  other.join();
  EXPECT_EQ(rs.m_nAbort.load(), 1);
}

TEST_F(RunStateTest, CopyDoesNotShareTheProgressWindow) {
  CRunningScript rs;
  RecordingBar bar;
  rs.m_pProgress = &bar;
  rs.m_nProgressMode = 1;
  rs.m_sCurPath = "/a/b.qcf";
  rs.StepProgress(0);
  {
    CRunningScript copy(rs);
    EXPECT_EQ(copy.m_sCurPath, "/a/b.qcf");
    EXPECT_EQ(copy.m_pProgressWnd, nullptr);
  }
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_FALSE(ui.progress[0].ended);
  CRunningScript other;
  other = rs;
  EXPECT_EQ(other.m_pProgress, &bar);
  EXPECT_EQ(other.m_pProgressWnd, nullptr);
}

TEST_F(RunStateTest, NestedRunLeavesTheOuterStateAsItWas) {
  CRunningScript& rs = *RunningScript();
  RecordingBar bar;
  rs.m_pProgress = &bar;
  rs.m_nProgressMode = 1;
  rs.m_sRunWnd = "outer";
  rs.m_sText = "outer text";
  rs.m_sCurPath = "/s/outer.qcf";
  rs.m_nPreludeLines = 7;
  rs.m_pLua = FakeLua();
  rs.StepProgress(0);
  CProgressWnd* outerWnd = rs.m_pProgressWnd;
  ASSERT_NE(outerWnd, nullptr);
  {
    CRunningScriptSaver saver;
    rs.Reset();
    rs.m_sRunWnd = "inner";
    rs.m_sText = "inner text";
    rs.m_nPreludeLines = 2;
    RecordingBar innerBar;
    rs.m_pProgress = &innerBar;
    rs.m_nProgressMode = 1;
    rs.StepProgress(0);  // the nested run's own window
    rs.RequestAbort();
    rs.Reset();
  }
  EXPECT_EQ(rs.m_sRunWnd, "outer");
  EXPECT_EQ(rs.m_sText, "outer text");
  EXPECT_EQ(rs.m_sCurPath, "/s/outer.qcf");
  EXPECT_EQ(rs.m_nPreludeLines, 7);
  EXPECT_EQ(rs.m_pProgress, &bar);
  EXPECT_EQ(rs.m_pLua, FakeLua());
  EXPECT_EQ(rs.m_pProgressWnd, outerWnd);
  ASSERT_EQ(ui.progress.size(), 2u);
  EXPECT_FALSE(ui.progress[0].ended);  // the outer window still shows
  EXPECT_TRUE(ui.progress[1].ended);
  // The abort requested inside was reset by the nested run's end; one requested while
  // the nested run still runs is kept for the whole run.
  EXPECT_FALSE(rs.AbortRequested());
  {
    CRunningScriptSaver saver;
    rs.RequestAbort();
  }
  EXPECT_TRUE(rs.AbortRequested());
}

TEST_F(RunStateTest, TempScriptPutsBackTheNameAlsoAnEmptyOne) {
  struct Case {
    const char* before;
    const char* inside;
  } cases[] = {{"run", "temp"}, {"run", ""}, {"", "temp"}, {"", ""}};
  for (const Case& c : cases) {
    RunningScript()->SetRunWnd(c.before);
    {
      CRunningTempScript outer(c.inside);
      EXPECT_EQ(RunningScript()->m_sRunWnd, c.inside);
      {
        CRunningTempScript inner("deeper");
        EXPECT_EQ(RunningScript()->m_sRunWnd, "deeper");
      }
      EXPECT_EQ(RunningScript()->m_sRunWnd, c.inside);
    }
    EXPECT_EQ(RunningScript()->m_sRunWnd, c.before);
  }
}

TEST_F(RunStateTest, WindowTypesAndVariableUpdates) {
  PlainWnd plain;
  FakeVarWnd param(0), frame(1), editor(2), script(3), odd(7);
  struct Case {
    CRegWnd* wnd;
    int type;
  } cases[] = {{nullptr, -1}, {&plain, -1}, {&param, 0}, {&frame, 1},
               {&editor, 2},  {&script, 3}, {&odd, -1}};
  JVariableArray vars;
  for (const Case& c : cases) {
    EXPECT_EQ(CRunningScript::JustWndType(c.wnd), c.type);
    EXPECT_EQ(CRunningScript::UpdateViewFromData(c.wnd, vars), c.type < 0 ? 0 : 1);
  }
  EXPECT_EQ(script.received, &vars);
  EXPECT_EQ(script.refreshedRows, std::vector<int>{-1});
  EXPECT_EQ(odd.setCalls, 0);
}

TEST_F(RunStateTest, RunWindowIsFoundByNameInTheRegistry) {
  FakeVarWnd script(3);
  PlainWnd plain;
  STDGlobeInfo()->WndSetAt("RunStateTest.script", "", &script);
  STDGlobeInfo()->WndSetAt("RunStateTest.plain", "", &plain);
  JVariableArray vars;

  int type = 99;
  EXPECT_EQ(CRunningScript::FindWnd("RunStateTest.script", &type), &script);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(CRunningScript::FindWnd("RunStateTest.missing", &type), nullptr);
  EXPECT_EQ(type, -1);

  RunningScript()->SetRunWnd("RunStateTest.plain");
  EXPECT_EQ(RunningScript()->FindWnd(&type), &plain);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(RunningScript()->UpdateViewFromData(vars), 0);
  {
    CRunningTempScript temp("RunStateTest.script");
    EXPECT_EQ(RunningScript()->UpdateViewFromData(vars), 1);
  }
  EXPECT_EQ(CRunningScript::UpdateViewFromData("RunStateTest.script", vars), 1);
  EXPECT_EQ(script.setCalls, 2);
  STDGlobeInfo()->WndRemoveKey("RunStateTest.script", "");
  STDGlobeInfo()->WndRemoveKey("RunStateTest.plain", "");
}

TEST_F(RunStateTest, RelativePathsResolveAgainstTheExecutingScript) {
  CRunningScript rs;
  rs.m_sCurPath = "/data/scripts/main.qcf";
  EXPECT_EQ(rs.GetAbsolutePath("sub/part.qcf"), "/data/scripts/sub/part.qcf");
  EXPECT_EQ(rs.GetAbsolutePath("/abs/x.qcf"), "/abs/x.qcf");
}

TEST_F(RunStateTest, CurrentTimeIsWholeSecondsOfTheInjectableClock) {
  plat::FixClock(Noon() + std::chrono::milliseconds(2900));
  const double withFraction = CRunningScript::CurrentDays();
  At(2);
  EXPECT_DOUBLE_EQ(withFraction, CRunningScript::CurrentDays());
  At(3);
  EXPECT_NEAR(CRunningScript::CurrentDays() - withFraction, 1.0 / 86400.0, 1e-9);
}

}  // namespace
