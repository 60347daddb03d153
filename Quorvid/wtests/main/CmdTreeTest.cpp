// The project bar's command group as a person uses it with a CAD host running: the first
// tab lists the tool-bar groups of the tool-bar files, a double click on a button sends
// its command to the host whole (a ">" in it included), a click or a key runs nothing,
// and a rebuild keeps the group that was in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "QuorCtrl/window/ICadHost.h"
#include "QuorWait.h"
#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/starter/HostStarter.h"
#include "ui/main/CMainFrame.h"
#include "ui/main/CViewAcCmdTree.h"

namespace fs = std::filesystem;

namespace {

// Asks the condition about every 20 ms and runs pending Qt events in between, so that work queued
// in this process goes on while waiting. After the deadline the condition is asked one last time,
// so a change during the final sleep still counts.
template <class F>
bool WaitFor(F done, int seconds = 120) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// Searches all levels for the exact text in the first column. Of several matches the first is
// returned, and null when there is none.
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text) {
  const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

// Each test gets its own tool-bar file and icon in the program's menu folders. Start is a separate
// step, because a test may have to set the CAD host before the frame exists.
class CmdTree : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("cmdtree");
    menuFile = STDGlobeInfo()->GetMenuPath() + "QuorTestCmds.mns";
    iconFile = STDGlobeInfo()->GetMenuICONPath() + "pt.png";
    // The ">" in the name is deliberate: a command cut there would save to "a" instead of
    // "a>b.dxf".
    saved = dir + "/a>b.dxf";
    // Two groups; the survey group's buttons share one icon, one names an icon that is
    // not there.
    quortest::WriteFile(menuFile,
                        "***测量工具|测量||测量|pt.png|0\n"
                        "LINE|LINE 500000,4000000 500012.5,4000030|直线|pt.png||\n"
                        "CIRCLE|CIRCLE 500000,4000000 7|圆|pt.png||\n"
                        "***文件|测量\n"
                        "SAVE|SAVEAS " + saved + "|保存|none.png||\n"
                        "***绘图工具|绘图\n"
                        "PLAIN|REGEN|重生成|||\n");
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    fs::create_directories(fs::path(iconFile).parent_path());
    ASSERT_TRUE(icon.save(QString::fromStdString(iconFile)));
  }
  void TearDown() override {
    if (frame) {
      // Closing may ask questions, so answers are queued before close() is called.
      ui.messageAnswers.assign(8, plat::IDNO);
      frame->close();
      // Unlike RunWithWindow, Start sets no delete-on-close attribute, so the frame is deleted
      // here.
      delete frame;
    }
    quortest::SettleRounds();
    SetCadHost(nullptr);
    // These two files lie outside the fresh test folder; left behind, they would add their groups
    // to later tests.
    fs::remove(menuFile);
    fs::remove(iconFile);
  }
  void Start() {
    frame = new quorvid::CMainFrame;
    frame->resize(1000, 700);
    frame->show();
    frame->LoadLayout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, quortest::kStateWaitMs));
    quortest::SettleRounds();
  }
  // The group's tab in front and the tree of its view.
  QTreeWidget* ShowGroup(int group) {
    quorvid::CProjFrame* proj = frame->ProjFrame();
    // Two sliders are nested: view 0 of the outer one is the command group, whose own views are
    // the tool-bar groups. The outer one is brought to the front first so that the inner tree is
    // visible and laid out.
    proj->Slider()->SetActiveView(0);
    proj->Slider()->RecalcLayout();
    proj->CmdGroup()->SetActiveView(group);
    proj->CmdGroup()->RecalcLayout();
    quortest::SettleRounds();
    // A view of another type gives null, which the callers that use the tree assert against.
    auto* view = dynamic_cast<quorvid::CViewAcCmdTree*>(proj->CmdGroup()->GetView(group));
    return view ? view->Tree() : nullptr;
  }
  // Where the item is, in the top-level window.
  QPoint At(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Scrolling comes first because the item's rectangle depends on the scroll position. The point
    // is mapped to the top-level window since the mouse events are sent there.
    tree->scrollToItem(item);
    return tree->viewport()->mapTo(frame->window(), tree->visualItemRect(item).center());
  }

  // Declared before the scoped host that points to it, so it is built first and destroyed last.
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir, menuFile, iconFile, saved;
  // Stays null until Start, which TearDown checks in case a test ended early.
  quorvid::CMainFrame* frame = nullptr;
};

TEST_F(CmdTree, TheFirstTabListsTheToolBarGroupsWithTheirButtons) {
  Start();
  quorvid::CProjFrame* proj = frame->ProjFrame();
  ASSERT_NE(proj->CmdGroup(), nullptr);
  EXPECT_EQ(proj->Slider()->GetView(0), proj->CmdGroup());
  EXPECT_EQ(proj->Slider()->GetButton(0)->GetButtonTitle(), "Quorvid软件");
  EXPECT_EQ(proj->Slider()->GetButton(0)->m_nTag, 1);
  CWndSliderView* groups = proj->CmdGroup();
  // Searched by title, as other tool-bar files may add groups and shift the index; -1 means not
  // found.
  int survey = -1;
  for (int i = 0; i < groups->GetViewCount(); ++i)
    if (groups->GetButton(i)->GetButtonTitle() == "测量") survey = i;
  ASSERT_GE(survey, 0);
  EXPECT_EQ(groups->GetButton(survey)->m_dwStyle & CSliderButton::kGradient, 0u);
  QTreeWidget* tree = ShowGroup(survey);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "测量工具");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "文件");
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  auto* cmds = static_cast<CCmdTreeCtrl*>(tree);
  // Only the first ">" separates the function from its parameter; the one in the file name belongs
  // to the command.
  EXPECT_EQ(cmds->GetItemData(Find(tree, "保存"))->m_sFunction, "PLATFORM_RUN_ACCMD>SAVEAS " + saved);
  auto* view = dynamic_cast<quorvid::CViewAcCmdTree*>(groups->GetView(survey));
  // The bar and two buttons name pt.png, which is read once and then found in the cache. The
  // failed read of none.png is cached as well, and the bar without an icon name reads nothing: 1 +
  // 1 = 2.
  EXPECT_EQ(view->IconFilesRead(), 2) << "pt.png once for both buttons and its tool bar, none.png once";
  EXPECT_FALSE(Find(tree, "直线")->icon(0).isNull());
  EXPECT_TRUE(Find(tree, "保存")->icon(0).isNull()) << "an icon file that cannot be read gives no image";
  EXPECT_FALSE(tree->topLevelItem(1)->icon(0).isNull()) << "a tool bar without an icon shows the default";
}

TEST_F(CmdTree, ADoubleClickSendsTheButtonsCommandWholeToTheRunningHost) {
  cadhost::HostStarter starter((quortest::StageDir() / "bin" / "QuorHost").string());
  // Ends the host on every way out of the test, including an ASSERT that returns early.
  const quortest::EndAtScopeExit<cadhost::HostStarter> endHost(starter);
  ASSERT_TRUE(starter.StartProcess({"QuorHost"}));
  // The wait also stops when the process has died, so a failed start does not use up the whole two
  // minutes; the next check tells the two outcomes apart.
  ASSERT_TRUE(WaitFor([&] { return starter.Attach() || !starter.ProcessRunning(); }));
  ASSERT_TRUE(starter.ProcessRunning());
  EXPECT_EQ(starter.DocumentCount(), 1);
  starter.Detach();
  SetCadHost(&starter);
  Start();
  CWndSliderView* groups = frame->ProjFrame()->CmdGroup();
  int survey = -1;
  for (int i = 0; i < groups->GetViewCount(); ++i)
    if (groups->GetButton(i)->GetButtonTitle() == "测量") survey = i;
  QTreeWidget* tree = ShowGroup(survey);
  ASSERT_NE(tree, nullptr);
  QWindow* window = frame->windowHandle();

  // A click and a key move onto the line's button run nothing.
  QTest::mouseClick(window, Qt::LeftButton, {}, At(tree, Find(tree, "直线")));
  // Down moves to the circle's button and Up comes back, so the line's button must be current
  // again.
  QTest::keyClick(window, Qt::Key_Down);
  QTest::keyClick(window, Qt::Key_Up);
  EXPECT_EQ(tree->currentItem(), Find(tree, "直线"));
  // Double clicks draw the circle and save the drawing under a name with ">" in it.
  QTest::mouseDClick(window, Qt::LeftButton, {}, At(tree, Find(tree, "圆")));
  // The save comes after the circle, so that the drawing can be checked through the saved file.
  QTest::mouseDClick(window, Qt::LeftButton, {}, At(tree, Find(tree, "保存")));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(saved); })) << "the host saved nothing";
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  EXPECT_FALSE(fs::exists(dir + "/a")) << "the command was cut at its \">\"";

  std::string peer;
  // The file may exist before the host has finished writing it, so the read is repeated until
  // Python succeeds. The output is cleared on each try to drop what a failed one printed.
  ASSERT_TRUE(WaitFor([&] {
    peer.clear();
    return quortest::RunPython(R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == 'CIRCLE':
        print('CIRCLE %.3f,%.3f r %.3f' % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
    else:
        print(e.dxftype())
)",
                               {saved}, peer) == 0;
  }));
  // The whole output is compared, so a line entity drawn by the single click would add "LINE" and
  // fail the test.
  EXPECT_EQ(peer, "CIRCLE 500000.000,4000000.000 r 7.000\n") << "the line was only clicked";

  ASSERT_TRUE(starter.Attach());
  // The trailing space ends the command as Enter would.
  starter.SendCommand("QUIT ");
  starter.Detach();
  EXPECT_TRUE(WaitFor([&] { return !starter.ProcessRunning(); }));
}

TEST_F(CmdTree, ARebuildReadsTheFilesAgainAndKeepsTheGroupInFront) {
  Start();
  quorvid::CProjFrame* proj = frame->ProjFrame();
  const int before = proj->CmdGroup()->GetViewCount();
  // The last group is put in front, at index before - 1. With four groups that is index 3, and
  // after the rebuild there must be five with 3 still active.
  ShowGroup(before - 1);
  quortest::WriteFile(STDGlobeInfo()->GetMenuPath() + "QuorTestMore.mns", "***更多|更多\nX|REGEN|重生成|||\n");
  proj->RebuildCmdGroup();
  // Removed before the assertions, so a failing one cannot leave the file for other tests.
  fs::remove(STDGlobeInfo()->GetMenuPath() + "QuorTestMore.mns");
  // The command group is asked for again after the rebuild instead of being kept in a pointer from
  // before it.
  ASSERT_NE(proj->CmdGroup(), nullptr);
  EXPECT_EQ(proj->Slider()->GetView(0), proj->CmdGroup());
  EXPECT_EQ(proj->CmdGroup()->GetViewCount(), before + 1);
  EXPECT_EQ(proj->CmdGroup()->GetActiveView(), before - 1);
}

}  // namespace
