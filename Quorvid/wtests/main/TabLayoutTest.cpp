// Two scripts in tabs of the main window, switched by clicks on the tab strip as a person
// switches them: each script's window keeps its panes inside itself, the plan beside the
// parameter grid and not under it, whichever tab was in front while the other opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QPointer>
#include <QToolBar>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <string>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "ui/main/CMainFrame.h"

namespace fs = std::filesystem;
using quorvid::CMainFrame;
using quorvid::CQuorvidView;

namespace {

class TabLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("quorvid_tabs");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
    // The sample twice, from two folders.
    const fs::path sample = quortest::StageDir() / "samples" / "site";
    for (const char* sub : {"north", "south"}) {
      const fs::path to = fs::path(dir) / sub;
      fs::create_directories(to);
      for (const char* f : {"site.qcf", "site.lua", "hill.xyz"}) fs::copy_file(sample / f, to / f);
      paths.push_back((to / "site.qcf").string());
    }
  }
  void TearDown() override {
    if (frame) {
      ui.messageAnswers.assign(8, plat::IDNO);
      frame->close();
      delete frame.data();
    }
    quortest::SettleRounds();
  }
  void ClickTab(int i) {
    QTabBar* bar = frame->GetTabCtrl().TabBar();
    quortest::WindowClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    quortest::SettleRounds();
  }
  // The panes of a tab's script window lie inside it, and the preview beside the input.
  void ExpectLaidOut(CQuorvidView* view, const char* which) {
    auto* wnd = dynamic_cast<CDlgScriptWindow*>(view->ScriptWindow());
    ASSERT_NE(wnd, nullptr) << which;
    auto* preview = dynamic_cast<CScWndPreview*>(wnd->GetWndPtr(-1, "view"));
    auto* input = dynamic_cast<CScWndInput*>(wnd->GetWndPtr(-1, "input"));
    auto* strip = dynamic_cast<CScWndButton*>(wnd->GetWndPtr(-1, "button"));
    ASSERT_TRUE(preview && input && strip) << which;
    const QRect area = wnd->rect();
    for (QWidget* pane : {static_cast<QWidget*>(preview), static_cast<QWidget*>(input), static_cast<QWidget*>(strip)})
      EXPECT_TRUE(area.contains(pane->geometry())) << which << ": a pane reaches out of the window";
    EXPECT_LE(preview->geometry().right(), input->geometry().left()) << which << ": the plan lies under the grid";
    // The preview's default place: one pixel in, 300 short of the right edge.
    EXPECT_EQ(preview->geometry().right() + 1, area.width() - 300 + 1) << which;
    EXPECT_EQ(input->geometry().right() + 1, area.width() - 3) << which;
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir;
  std::vector<std::string> paths;
  QPointer<CMainFrame> frame;
};

TEST_F(TabLayout, SwitchingTabsKeepsEachPlanBesideItsGrid) {
  frame = new CMainFrame;
  frame->resize(1100, 760);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.data()));
  CQuorvidView* first = frame->OpenDocumentFile(paths[0]);
  quortest::SettleRounds();
  CQuorvidView* second = frame->OpenDocumentFile(paths[1]);
  quortest::SettleRounds();
  ASSERT_TRUE(first && second);
  ExpectLaidOut(second, "the second, opened last");
  ClickTab(0);
  ExpectLaidOut(first, "the first, back in front");
  quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-tabs-first"));
  ClickTab(1);
  ExpectLaidOut(second, "the second, in front again");
  // A window resized while in the back comes to the front laid out for its new size.
  frame->resize(1250, 820);
  quortest::SettleRounds();
  ClickTab(0);
  ExpectLaidOut(first, "the first, after a resize in the back");
  quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-tabs-resized"));
}

}  // namespace

namespace {

// A file opened with the tool bar's Open button through the window: a damaged script is
// refused with the reader's one box saying why, a missing one with one box of its own.
TEST_F(TabLayout, ARefusedFileGetsOneBoxSayingWhy) {
  frame = new CMainFrame;
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.data()));
  const std::string damaged = dir + "/damaged.qcf";
  const std::string good = quortest::ReadFile(paths[0]);
  quortest::WriteFile(damaged, good.substr(0, good.size() / 3));
  const std::string missing = dir + "/missing.qcf";
  auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  ASSERT_NE(toolbar, nullptr);
  QAction* open = frame->findChild<QAction*>(QStringLiteral("ID_FILE_OPEN"));
  ASSERT_NE(open, nullptr);
  struct Case {
    std::string file, says;
  } cases[] = {{damaged, "文件已损坏，无法读取：" + damaged}, {missing, "无法打开文件" + missing + "!"}};
  for (const Case& c : cases) {
    ui.messages.clear();
    ui.fileDialogAnswers = {{true, {c.file}}};
    quortest::WindowClick(toolbar->widgetForAction(open), Qt::LeftButton);
    quortest::SettleRounds();
    ASSERT_EQ(ui.messages.size(), 1u) << c.file;
    EXPECT_EQ(ui.messages[0].text.substr(0, c.says.size()), c.says);
    EXPECT_TRUE(frame->Views().empty());
  }
}

}  // namespace

namespace {

// Two scripts of one name from two folders: each tab names the folder that tells it
// from the other and gives its whole path as its tip, and the window's title names the
// program once and the tab in front. Alone again, a tab is its file's name.
TEST_F(TabLayout, NamesakeTabsNameTheirFoldersAndTitlesTheProgramOnce) {
  frame = new CMainFrame;
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.data()));
  EXPECT_EQ(frame->windowTitle().toStdString(), "Quorvid");
  CQuorvidView* first = frame->OpenDocumentFile(paths[0]);
  CQuorvidView* second = frame->OpenDocumentFile(paths[1]);
  quortest::SettleRounds();
  ASSERT_TRUE(first && second);
  CCustomTabCtrl& tabs = frame->GetTabCtrl();
  ASSERT_EQ(tabs.GetItemCount(), 2);
  EXPECT_EQ(tabs.GetItemText(0), "site.qcf (north)");
  EXPECT_EQ(tabs.GetItemText(1), "site.qcf (south)");
  EXPECT_EQ(tabs.GetItemTooltipText(0), paths[0]);
  EXPECT_EQ(tabs.GetItemTooltipText(1), paths[1]);
  ClickTab(0);
  EXPECT_EQ(frame->windowTitle().toStdString(), "Quorvid - [site.qcf (north)]");
  quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-namesake-tabs"));

  // The about box through its tool-bar button: in the suite's language.
  auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  QAction* about = frame->findChild<QAction*>(QStringLiteral("ID_APP_ABOUT"));
  ASSERT_TRUE(toolbar && about);
  QString aboutTitle;
  QTimer::singleShot(0, [&] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      aboutTitle = dlg->windowTitle();
      dlg->accept();
    }
  });
  quortest::WindowClick(toolbar->widgetForAction(about), Qt::LeftButton);
  EXPECT_EQ(aboutTitle.toStdString(), "关于 Quorvid");

  ASSERT_TRUE(frame->CloseDocument(second));
  quortest::SettleRounds();
  EXPECT_EQ(tabs.GetItemText(0), "site.qcf");
  EXPECT_EQ(frame->windowTitle().toStdString(), "Quorvid - [site.qcf]");
}

}  // namespace
