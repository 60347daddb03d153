#include "QuorStd/JTimeTest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "QuorStd/CJDebugInfo.h"
#include "QuorTestUtil.h"
#include "platform/Entropy.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

const std::string kHeader = "注释\t\t耗时\t开始时间";

// A moment given as seconds since the epoch plus milliseconds (UTC).
system_clock::time_point At(long long secs, int ms) {
  return system_clock::time_point(seconds(secs) + milliseconds(ms));
}

void Mark(JTimeTest& t, const std::string& comment, int monoMs, system_clock::time_point wall) {
  t.m_aComments.push_back(comment);
  t.m_aTimes.push_back({steady_clock::time_point(milliseconds(monoMs)), wall});
}

TEST(JTimeTest, TimeTextPadsTheClockButNotTheMilliseconds) {
  EXPECT_EQ(JTimeTest::TimeText(At(8 * 3600 + 5 * 60 + 3, 42)), "08时05分03秒42毫秒");
  EXPECT_EQ(JTimeTest::TimeText(At(86400 + 23 * 3600 + 59 * 60 + 59, 999)), "23时59分59秒999毫秒");
  EXPECT_EQ(JTimeTest::TimeText(At(0, 0)), "00时00分00秒0毫秒");
}

TEST(JTimeTest, SummaryListsStepsAndTotal) {
  JTimeTest t;
  Mark(t, "load", 1000, At(8 * 3600, 0));
  Mark(t, "parse", 2600, At(8 * 3600 + 1, 600));
  Mark(t, "draw", 3599, At(8 * 3600 + 2, 599));
  Mark(t, "never shown", 5599, At(8 * 3600 + 4, 599));
  EXPECT_EQ(t.MessageBox(0), kHeader +
                                 "\nload\t1.600\t秒\t08时00分00秒0毫秒"
                                 "\nparse\t0.999\t秒\t08时00分01秒600毫秒"
                                 "\ndraw\t2.000\t秒\t08时00分02秒599毫秒"
                                 "\n总耗时4.599秒");
}

TEST(JTimeTest, StepAcrossMidnightStaysPositive) {
  JTimeTest t;
  Mark(t, "late", 50, At(86400 - 1, 500));   // 23:59:59.500
  Mark(t, "early", 1250, At(86400, 700));    // 00:00:00.700 the next day
  EXPECT_EQ(t.MessageBox(0), kHeader + "\nlate\t1.200\t秒\t23时59分59秒500毫秒\n总耗时1.200秒");
}

TEST(JTimeTest, EmptyOneMarkAndMismatchedLists) {
  JTimeTest t;
  EXPECT_EQ(t.MessageBox(0), kHeader + "\n总耗时0.000秒");
  t.AddSysTime("only");
  EXPECT_EQ(t.MessageBox(0), kHeader + "\n总耗时0.000秒");
  t.m_aComments.push_back("orphan");
  EXPECT_EQ(t.MessageBox(0), kHeader);
  t.Reset();
  EXPECT_TRUE(t.m_aComments.empty());
  EXPECT_TRUE(t.m_aTimes.empty());
}

TEST(JTimeTest, MarksUseTheClockAndShowTheSummaryOnRequest) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  plat::FixClock(At(13 * 3600 + 14 * 60 + 15, 7));
  JTimeTest t;
  EXPECT_EQ(t.AddSysTime("a"), "13时14分15秒7毫秒");
  EXPECT_EQ(t.AddSysTime("b"), "13时14分15秒7毫秒");
  plat::UnfixClock();
  ASSERT_EQ(t.m_aTimes.size(), 2u);
  EXPECT_GE(t.m_aTimes[1].mono, t.m_aTimes[0].mono);

  std::string quiet = t.MessageBox(0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(quiet.rfind(kHeader + "\na\t0.", 0), 0u) << quiet;
  std::string shown = t.MessageBox(1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, shown);
  EXPECT_EQ(ui.messages[0].style, static_cast<unsigned>(plat::MB_OK));
}

TEST(JTimeTest, DebugFileReplacesTheWholeFile) {
  std::string dir = quortest::FreshDir("debugfile");
  std::string file = dir + "/log.txt";
  quortest::WriteFile(file, "old content that must go");
  ASSERT_EQ(JTimeTest::OutDebugFile(std::vector<std::string>{"a", "步骤", ""}, file), 1);
  EXPECT_EQ(quortest::ReadFile(file), "a\r\n步骤\r\n\r\n");
  ASSERT_EQ(JTimeTest::OutDebugFile(std::vector<std::string>{}, file), 1);
  EXPECT_EQ(quortest::ReadFile(file), "");
  ASSERT_EQ(JTimeTest::OutDebugFile("one text", dir + "\\log.txt"), 1);
  EXPECT_EQ(quortest::ReadFile(file), "one text\r\n");

  // A relative name lands in the per-user data folder, not the current folder.
  ASSERT_EQ(JTimeTest::OutDebugFile("x", "logs/debug.txt"), 1);
  EXPECT_EQ(quortest::ReadFile(plat::DataDir() + "/logs/debug.txt"), "x\r\n");
  EXPECT_FALSE(fs::exists("logs/debug.txt"));

  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  std::string missing = dir + "/no/such/folder/log.txt";
  EXPECT_EQ(JTimeTest::OutDebugFile("x", missing), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Could not open file " + missing + ".\n");
}

TEST(CJDebugInfo, RecordsAndWritesNothing) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  CJDebugInfo d;
  EXPECT_EQ(d.AddSysTime("a"), "");
  EXPECT_EQ(d.AddSysTime("b"), "");
  EXPECT_TRUE(d.m_aComments.empty());
  EXPECT_EQ(d.MessageBox(1), kHeader);
  EXPECT_TRUE(ui.messages.empty());
  std::string file = quortest::FreshDir("nodebug") + "/log.txt";
  EXPECT_EQ(CJDebugInfo::OutDebugFile(std::vector<std::string>{"a"}, file), 0);
  EXPECT_EQ(CJDebugInfo::OutDebugFile("a", file), 0);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
