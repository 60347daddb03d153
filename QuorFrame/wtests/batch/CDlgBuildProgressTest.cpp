#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "QuorFrame/ui/CDlgBuildProgress.h"
#include "QuorWait.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JMuliThread.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/NumText.h"
#include "platform/Profile.h"
#include "QuorGLTestApp.h"
#include "QuorWidgetTest.h"

namespace {

// The window tests share one application object on the display of the run: a second
// one in the same program would take over the first's platform.
QApplication& App() { return quortest::GLApp(); }

using quortest::Settle;

class BuildProgressDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    STDGlobeInfo()->m_bNoWindow = 0;
  }
  void TearDown() override {
    if (CRegWnd* w = STDGlobeInfo()->WndLookUp(CDlgBuildProgress::kDefaultName, ""))
      w->DestroyWindow();
    Settle();
  }
};

// The dialog's start-up timer has fired (it readies the buttons and clears a cancel).
void StartedUp(CDlgBuildProgress* dlg) {
  ASSERT_TRUE(quortest::WaitFor([&] {
    for (QTimer* t : dlg->findChildren<QTimer*>())
      if (t->isActive()) return false;
    return true;
  }));
}

TEST_F(BuildProgressDlgTest, FoundAgainByNameAndCreatedOnlyWhenAsked) {
  int created = -1;
  EXPECT_EQ(GetBuildProgressDlg(nullptr, 0, "", "", &created), nullptr);
  EXPECT_EQ(created, 0);

  CDlgBuildProgress* dlg = GetBuildProgressDlg(nullptr, 1, "", "", &created);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->LogCtrl()->isReadOnly());
  EXPECT_EQ(dlg->ProgressCtrl()->maximum(), 100);

  dlg->hide();
  EXPECT_EQ(GetBuildProgressDlg(nullptr, 1, "", "", &created), dlg);
  EXPECT_EQ(created, 0);
  EXPECT_TRUE(dlg->isVisible());  // restored

  dlg->resize(320, 240);
  dlg->DestroyWindow();
  Settle();
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CDlgBuildProgress::kDefaultName, ""), nullptr);
  std::string place;
  EXPECT_TRUE(plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), "WindowPlacement",
                                      CDlgBuildProgress::kDefaultName, place));
  EXPECT_NE(place.find("320,240"), std::string::npos) << place;
}

TEST_F(BuildProgressDlgTest, BatchWritesItsLogAndMovesTheBar) {
  CDlgBuildProgress* dlg = GetBuildProgressDlg(nullptr, 1);
  ASSERT_NE(dlg, nullptr);
  dlg->AppendLog("old run");
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  StartedUp(dlg);

  JMuliThreadInfo list;
  list.SetThreadCount(2);
  for (int i = 0; i < 4; ++i) {
    JThreadInfo job;
    job.m_sText = "tile" + std::to_string(i);
    job.m_pfnRun = [](std::vector<std::string>*, std::vector<std::string>*) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    list.Add(job);
  }
  JMuliThread runner;
  EXPECT_EQ(runner.StartThreads(list, nullptr, 1), 1);

  const std::string log = dlg->GetLogText();
  EXPECT_EQ(log.find("old run"), std::string::npos);  // cleared at the start
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(log.find("运行数据[ " + std::to_string(i + 1) + " / 4 ]tile" + std::to_string(i)), std::string::npos)
        << log;
  EXPECT_NE(log.find("进程完成[ 4 / 4 ]"), std::string::npos);
  EXPECT_EQ(dlg->ProgressCtrl()->value(), 100);

  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

TEST_F(BuildProgressDlgTest, CancelButtonStopsFurtherStarts) {
  CDlgBuildProgress* dlg = GetBuildProgressDlg(nullptr, 1);
  ASSERT_NE(dlg, nullptr);
  StartedUp(dlg);
  auto* stop = dlg->findChild<QPushButton*>("ctl389");
  ASSERT_NE(stop, nullptr);

  JMuliThreadInfo list;
  list.SetThreadCount(1);
  for (int i = 0; i < 5; ++i) {
    JThreadInfo job;
    job.m_sText = "job" + std::to_string(i);
    list.Add(job);
  }
  // The click arrives while the runner pumps the dialog after the first start line.
  QTimer::singleShot(0, stop, [stop] { stop->click(); });
  JMuliThread runner;
  EXPECT_EQ(runner.StartThreads(list, nullptr, 1), 1);
  EXPECT_TRUE(dlg->IsCancelled());
  EXPECT_EQ(runner.GetStartedCount(), 0);
  const std::string log = dlg->GetLogText();
  EXPECT_NE(log.find("取消进程..."), std::string::npos) << log;
  EXPECT_NE(log.find("进程完成[ 0 / 5 ]"), std::string::npos) << log;
}

TEST_F(BuildProgressDlgTest, ReportButtonShowsTheReportLines) {
  CDlgBuildProgress* dlg = GetBuildProgressDlg(nullptr, 1);
  ASSERT_NE(dlg, nullptr);
  dlg->m_asReport = {"第一行\r\n", "a\r\nb"};
  EXPECT_EQ(dlg->BuildReportHtml(),
            "<center><h2>批处理报告</h2></center><br><hr><br>第一行<br>ab<br>");

  QString title, text;
  // Read and close the box once it shows (the button's handler waits for it).
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = dlg->findChild<QMessageBox*>("BatchReport");
    if (!box || !box->isVisible()) return;
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  poll.start(10);
  dlg->findChild<QPushButton*>("ctl3")->click();
  EXPECT_EQ(title.toStdString(), "报告");
  EXPECT_NE(text.toStdString().find("第一行<br>ab<br>"), std::string::npos);
}

TEST_F(BuildProgressDlgTest, FindSelectsTheNextMatchAndWraps) {
  CDlgBuildProgress* dlg = GetBuildProgressDlg(nullptr, 1);
  ASSERT_NE(dlg, nullptr);
  dlg->AppendLog("alpha\nbeta\nalpha");
  dlg->LogCtrl()->moveCursor(QTextCursor::Start);
  EXPECT_TRUE(dlg->FindText("alpha"));
  const int first = dlg->LogCtrl()->textCursor().selectionStart();
  EXPECT_TRUE(dlg->FindText("alpha"));
  const int second = dlg->LogCtrl()->textCursor().selectionStart();
  EXPECT_GT(second, first);
  EXPECT_TRUE(dlg->FindText("alpha"));
  EXPECT_EQ(dlg->LogCtrl()->textCursor().selectionStart(), first);
  EXPECT_FALSE(dlg->FindText("gamma"));
}

TEST_F(BuildProgressDlgTest, ClosingTheWindowCancelsAndNoWindowFlagKeepsLinesOnTheConsole) {
  CDlgBuildProgress* dlg = GetBuildProgressDlg(nullptr, 1);
  ASSERT_NE(dlg, nullptr);
  StartedUp(dlg);
  dlg->close();
  EXPECT_TRUE(dlg->IsCancelled());

  STDGlobeInfo()->m_bNoWindow = 1;
  dlg->ClearLog();
  JMuliThreadInfo list;
  JThreadInfo job;
  job.m_sText = "quiet";
  list.Add(job);
  JMuliThread runner;
  testing::internal::CaptureStdout();
  runner.StartThreads(list);
  const std::string out = testing::internal::GetCapturedStdout();
  STDGlobeInfo()->m_bNoWindow = 0;
  EXPECT_NE(out.find("运行数据[ 1 / 1 ]quiet"), std::string::npos);
  EXPECT_EQ(dlg->GetLogText(), "");
}

// The core's console functions reach the window through the hook the window library
// registers: opened with its title, report lines added, retitled.
TEST_F(BuildProgressDlgTest, ScriptFunctionsOpenTitleAndReportThroughTheHook) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  ASSERT_TRUE(g->HasFunction("QR_BUILD_PROGRESS_DLG"));
  ASSERT_EQ(GetBuildProgressDlg(nullptr, 0), nullptr);

  g->RunFunction("QC_cmdReport", "第一行");
  auto* dlg = dynamic_cast<CDlgBuildProgress*>(g->WndLookUp(CDlgBuildProgress::kDefaultName, ""));
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->m_asReport, std::vector<std::string>{"第一行"});

  g->RunFunction("QR_BUILD_PROGRESS_DLG", "title", "批处理 B");
  EXPECT_EQ(dlg->windowTitle().toStdString(), "批处理 B");
  g->RunFunction("QR_BUILD_PROGRESS_DLG", "1", "");  // an empty title keeps the old one
  EXPECT_EQ(dlg->windowTitle().toStdString(), "批处理 B");
  EXPECT_EQ(g->GetResult(0), "1");
}

}  // namespace
