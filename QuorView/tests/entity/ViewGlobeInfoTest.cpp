/*
 * Drives the progress display of the shared CViewGlobeInfo object with a UI recorder installed as
 * host, checking both positions read back and reports recorded. ProgressRange opens a display that
 * lasts until ProgressKill or the next ProgressRange; without one the reporting calls return 0.
 * ProgressPresent starts a stage at the current position, and item counts given afterwards are
 * spread over that stage's share of the range. The fixture does not own the object, so a display
 * left open would carry over into the next test.
 */
#include "QuorView/ViewGlobeInfo.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

static_assert(!std::is_copy_constructible_v<CViewGlobeInfo> && !std::is_copy_assignable_v<CViewGlobeInfo>,
              "a copy would close the one display twice");

namespace {

class Progress : public ::testing::Test {
 protected:
  // The order of these members matters: host points at ui, so it is declared later and destroyed
  // first. TearDown runs before either goes, so the display closes while the recorder still
  // exists.
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  CViewGlobeInfo* info = ViewGlobeInfo();
  void TearDown() override { info->ProgressKill(); }
  int Pos() {
    // A failed query leaves p alone, so -1 means that no display is open.
    int p = -1;
    info->ProgressGetPos(p);
    return p;
  }
};

TEST_F(Progress, SettingsFileLivesInTheUsersSettingsFolder) {
  EXPECT_EQ(info->GetSettFile(), STDGlobeInfo()->GetLocaPath() + "PreView.ini");
}

TEST_F(Progress, NothingHappensWithoutADisplay) {
  ASSERT_EQ(info, ViewGlobeInfo());
  int lower = 7, upper = 7, pos = 7;
  EXPECT_EQ(info->ProgressShow("text"), 0);
  EXPECT_EQ(info->ProgressShow(5, "text"), 0);
  EXPECT_EQ(info->ProgressShow(5, 10, "text"), 0);
  EXPECT_EQ(info->ProgressOffset(5, "text"), 0);
  EXPECT_EQ(info->ProgressOffset(1, 3, "text"), 0);
  EXPECT_EQ(info->ProgressPresent(0.5), 0);
  EXPECT_EQ(info->ProgressGetRange(lower, upper), 0);
  EXPECT_EQ(info->ProgressGetPos(pos), 0);
  EXPECT_EQ(info->ProgressCancelled(), 0);
  // Three untouched sevens add up to 21, so a failing query must not write to its outputs.
  EXPECT_EQ(lower + upper + pos, 21);
  EXPECT_TRUE(ui.progress.empty());
}

TEST_F(Progress, ReportsGoToTheHookRelativeToTheRange) {
  ASSERT_EQ(info->ProgressRange(100, 300, "Reading"), 1);
  info->ProgressShow(5, 10, "half");
  info->ProgressShow(1, 0, "no count");  // no division by a zero count: nothing moves
  info->ProgressShow(9, "");             // held inside the range
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "Reading");
  EXPECT_EQ(ui.progress[0].hint, plat::kProgressHint);
  EXPECT_EQ(ui.progress[0].total, 200);
  // Steps are counted from the lower bound: half of 200 is 100, and 9 lies below 100, so it is
  // reported as 0.
  EXPECT_EQ(ui.progress[0].steps, (std::vector<int64_t>{100, 100, 0}));
  int lower = 0, upper = 0;
  ASSERT_EQ(info->ProgressGetRange(lower, upper), 1);
  EXPECT_EQ(lower, 100);
  EXPECT_EQ(upper, 300);

  // Opening another display closes the first.
  info->ProgressRange(0, 10, "Again");
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_EQ(info->ProgressKill(), 1);
  EXPECT_TRUE(ui.progress[1].ended);
  EXPECT_EQ(info->ProgressKill(), 1);  // nothing open: nothing happens
  EXPECT_EQ(ui.progress.size(), 2u);
  EXPECT_EQ(info->ProgressShow("after"), 0);
}

TEST_F(Progress, StagesAndCarriedFractions) {
  info->ProgressRange(0, 100, "t");
  // A half stage begun at 20: item 1 of 3 is 20 + 16.67, shown as 36.
  info->ProgressShow(20, "");
  ASSERT_EQ(info->ProgressPresent(0.5), 1);
  info->ProgressShow(1, 3, "");
  EXPECT_EQ(Pos(), 36);
  info->ProgressShow(3, 3, "");
  EXPECT_EQ(Pos(), 70);

  // Relative thirds of a span of 100 carry their fractions: 33, 33, 33, 34, ... (the
  // third sum falls just short of 34 in double precision).
  info->ProgressRange(0, 1000, "t");
  ASSERT_EQ(info->ProgressPresent(0.1), 1);
  std::vector<int> moves;
  for (int i = 0; i < 6; ++i) {
    const int before = Pos();
    info->ProgressOffset(1, 3, "");
    moves.push_back(Pos() - before);
  }
  // Exact sums would put the 34 third. The running total instead truncates to 33, 66, 99, 133, 166
  // and 199, which is why the position ends at 199 and not 200.
  EXPECT_EQ(moves, (std::vector<int>{33, 33, 33, 34, 33, 33}));
  info->ProgressOffset(1, 0, "");  // a zero count moves nothing
  EXPECT_EQ(Pos(), 199);
}

TEST_F(Progress, PresentTestsTheNewShare) {
  info->ProgressRange(0, 100, "t");
  EXPECT_EQ(info->ProgressPresent(1.5), 0);  // refused at once, not one call later
  info->ProgressShow(1, 2, "");
  EXPECT_EQ(Pos(), 50);                      // the stage is the whole range
  EXPECT_EQ(info->ProgressPresent(-0.1), 0);
  EXPECT_EQ(info->ProgressPresent(0.2), 1);
  info->ProgressShow(1, 1, "");
  // The stage starts at 50 and spans 0.2 of 100, so its last item lands on 70.
  EXPECT_EQ(Pos(), 70);
}

TEST_F(Progress, CancelHoldsUntilTheDisplayCloses) {
  info->ProgressRange(0, 10, "t");
  // The first report still leaves the flag at 0 and the second raises it; reading the flag does
  // not clear it.
  ui.cancelProgressAtStep = 1;
  info->ProgressShow(1, 10, "one");
  EXPECT_EQ(info->ProgressCancelled(), 0);
  info->ProgressShow(2, 10, "two");
  EXPECT_EQ(info->ProgressCancelled(), 1);
  EXPECT_EQ(info->ProgressCancelled(), 1);
  info->ProgressKill();
  EXPECT_EQ(info->ProgressCancelled(), 0);
}

}  // namespace
