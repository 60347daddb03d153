#include "QuorView/ViewGlobeInfo.h"

#include <gtest/gtest.h>

#include "platform/UiHooks.h"
#include "UiRecorder.h"

TEST(ViewGlobeInfo, ProgressGoesToTheHookScaledToTheRange) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  CViewGlobeInfo* info = ViewGlobeInfo();
  ASSERT_EQ(info, ViewGlobeInfo());

  info->ProgressShow(5, 10, "nothing open");
  EXPECT_EQ(info->ProgressCancelled(), 0);
  EXPECT_TRUE(ui.progress.empty());

  info->ProgressRange(100, 300, "Reading");
  info->ProgressShow(5, 10, "half");
  info->ProgressShow(1, 0, "no maximum");
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "Reading");
  EXPECT_EQ(ui.progress[0].total, 200);
  EXPECT_EQ(ui.progress[0].steps, (std::vector<int64_t>{100, 0}));

  // Opening another display closes the first.
  info->ProgressRange(0, 10, "Again");
  EXPECT_TRUE(ui.progress[0].ended);
  ui.cancelProgressAtStep = 0;
  info->ProgressShow(1, 10, "");
  EXPECT_EQ(info->ProgressCancelled(), 1);
  info->ProgressKill();
  EXPECT_TRUE(ui.progress[1].ended);
  EXPECT_EQ(info->ProgressCancelled(), 0);
  info->ProgressKill();  // nothing open: nothing happens
  EXPECT_EQ(ui.progress.size(), 2u);
}
