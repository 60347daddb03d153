// The script-driven progress window, time, pinyin, text splitting and pause.
#include <gtest/gtest.h>

#include "EntityRun.h"
#include "UiRecorder.h"

namespace {

class ProgressRun : public qcentitytest::EntityRun {
 protected:
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(ProgressRun, ScriptDrivenWindowIsOpenedOnceAndReused) {
  ASSERT_EQ(
      Run({"qc('Progress', '1', 1)", "qc('Progress', '0,250', 10)", "qc('Progress', '125', 11)",
           "qc('Progress', '1,2,3', 10)", "qc('Progress', '7', 10)",
           "qc('Progress', 'half way', 12)", "qc('Progress', '300', 11)"}),
      1);
  // One window for every command: the second and later reuse the open one.
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "执行 Quorcode...");
  // Position 125 of 0..250; ranges with other than two pieces changed nothing, so 300
  // stops at the top of 0..250.
  ASSERT_FALSE(ui.progress[0].steps.empty());
  EXPECT_EQ(ui.progress[0].steps.front(), 125);
  EXPECT_EQ(ui.progress[0].steps.back(), 250);
  EXPECT_TRUE(ui.progress[0].ended);  // closed with the run
}

TEST_F(ProgressRun, DisabledWindowStillOpensForExplicitCommands) {
  ASSERT_EQ(Run({"qc('Progress', '0', -1)", "qc('Progress', '3', 11)"}), 1);
  EXPECT_EQ(ui.progress.size(), 1u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProgressRun, TimeIsMonotonicAndSleepIsClampedAndEndsOnCancel) {
  ASSERT_EQ(
      Run({"local t0 = tonumber(qc('Time'))", "qc('JsSleep', 60)",
           "local t1 = tonumber(qc('Time'))", "show(tostring(t1 - t0 >= 0.05), tostring(t0 > 0))",
           // A negative pause is no pause (never an endless one).
           "qc('JsSleep', -1)",
           // A cancelled run does not wait out a long pause.
           "qc('RunCancel', 1) qc('JsSleep', 2000000000) qc('RunCancel', 0)",
           "print(tostring(tonumber(qc('Time')) - t1 < 30))"}),
      1);
  EXPECT_EQ(lines, (std::vector<std::string>{"true|true", "true"}));
}

TEST_F(ProgressRun, PinyinSplittingAndDate) {
  ASSERT_EQ(
      Run({"show(qc('PinYin', '上海', 0, 0, 0, 0), qc('PinYin', '上海', 0, 1, 0, 1))",
           "show(qc('PinYin', '上海', 1, 0, 0, 0), qc('PinYin', '上海', 1, 1, 0, 0))",
           "show(qc('SpliteStringByType', 'ab12.5 cd', 0))",
           "show(qc('SpliteStringByType', 'a1', 1))",
           "show(#qc('CurTime', ''), tostring(qc('CurTime', '%Y'):match('^%d%d%d%d$') ~= nil))"}),
      1);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"shanghai|Shang'Hai'", "sh|SH", "ab=|=12.5=|= =|=cd|1:0:2:1",
                                      "a=|=1|1:0", "19|true"}));
}

}  // namespace
