// The word frame's "输出替换" command, from its menu and from its tool bar, chosen with
// the pointer through the frame's window: each use puts a dictionary frame on the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "QuorWait.h"
#include "QuorFrame/ui/CFrameDict.h"
#include "QuorFrame/ui/CFrameWord.h"
#include "QuorFrame/ui/CViewDict.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorGLTestApp.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"

namespace {

std::vector<CFrameDict*> ShownDictFrames() {
  std::vector<CFrameDict*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CFrameDict*>(w); d && d->isVisible()) found.push_back(d);
  return found;
}

class WordFrameTools : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    CFrameWord::CreateFrame(frame, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->resize(820, 520);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, quortest::kStateWaitMs));
    frame->raise();
    frame->activateWindow();
    quortest::SettleRounds();
  }
  void TearDown() override {
    ui.messageAnswers.assign(8, plat::IDNO);
    for (CFrameDict* d : ShownDictFrames()) d->close();
    quortest::SettleRounds();
    delete frame;
    quortest::SettleRounds();
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  CFrameWord* frame = nullptr;
};

TEST_F(WordFrameTools, TheReplacementCommandOpensADictionaryFrameEachTime) {
  ASSERT_TRUE(ShownDictFrames().empty());
  // From the menu bar: 工具 › 输出替换.
  QMenuBar* bar = frame->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* tools = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == QStringLiteral("工具(&T)")) tools = a;
  ASSERT_NE(tools, nullptr);
  quortest::ActivateForInput(frame->window());
  QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {},
                    bar->mapTo(frame, bar->actionGeometry(tools).center()));
  quortest::SettleRounds();
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "the tools menu opens";
  QAction* replace = nullptr;
  for (QAction* a : popup->actions())
    if (a->text() == QStringLiteral("输出替换(&T)")) replace = a;
  ASSERT_NE(replace, nullptr);
  quortest::ActivateForInput(popup->window());
  QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(replace).center());
  quortest::SettleRounds();
  std::vector<CFrameDict*> dicts = ShownDictFrames();
  ASSERT_EQ(dicts.size(), 1u) << "the dictionary frame is on the screen";
  EXPECT_EQ(dicts[0]->windowTitle().toStdString(), CFrameDict::kTitle);
  QPointer<CFrameDict> first = dicts[0];
  // Opened for the first time, it shows its folder trees beside a word grid that has
  // room for rows.
  auto* words = first->findChild<CViewDict*>();
  ASSERT_NE(words, nullptr);
  EXPECT_GE(words->width(), 300) << first->width() << "x" << first->height();
  EXPECT_GE(words->height(), 300) << first->width() << "x" << first->height();

  // From the file tool bar's button, through the frame's window.
  CMainToolBar* tb = frame->m_wndToolBarFile;
  ASSERT_NE(tb, nullptr);
  QAction* button = tb->GetButton(CViewWord::ID_DICT);
  ASSERT_NE(button, nullptr);
  QWidget* w = tb->widgetForAction(button);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible()) << "the button is on the bar";
  frame->raise();
  frame->activateWindow();
  quortest::SettleRounds();
  quortest::ActivateForInput(frame->window());
  QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, w->mapTo(frame, w->rect().center()));
  quortest::SettleRounds();
  dicts = ShownDictFrames();
  ASSERT_EQ(dicts.size(), 2u) << "each use makes a new frame";
  EXPECT_TRUE(first) << "the first one stays";
}

// Opened for the first time (no place saved), the frame has room for a page, sits on the
// screen over its middle, and its status panes say nothing of lock keys nobody pressed;
// once the caret's place is shown there, the lock keys leave those panes alone.
TEST(WordFrameFirstOpen, HasRoomForThePageAndPanesTellTheCaretNotStaleLocks) {
  quortest::GLApp();
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  CWndOpr::ClearSaveWindowPlace(nullptr, CFrameWord::kPlaceKey, FrameGlobeInfo()->GetSettFile());
  CFrameWord* frame = nullptr;
  CFrameWord::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, quortest::kStateWaitMs));
  quortest::SettleRounds();

  const QRect room = frame->screen()->availableGeometry();
  const QRect at = frame->frameGeometry();
  EXPECT_TRUE(room.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
  EXPECT_GE(frame->width(), std::min(800, room.width() * 8 / 10));
  EXPECT_GE(frame->height(), std::min(600, room.height() * 8 / 10));
  EXPECT_LE(std::abs(at.center().x() - room.center().x()), 40);
  EXPECT_LE(std::abs(at.center().y() - room.center().y()), 40);
  CViewWord* view = frame->ActiveWordView();
  ASSERT_NE(view, nullptr);
  EXPECT_GE(view->GetRichEditCtrl().height(), 300);

  ASSERT_EQ(frame->m_aStatusPanes.size(), 2u);
  EXPECT_EQ(frame->m_aStatusPanes[0]->text(), QString());
  EXPECT_EQ(frame->m_aStatusPanes[1]->text(), QString());

  quortest::ActivateForInput(frame);
  QWidget& page = view->GetRichEditCtrl();
  QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, page.mapTo(frame, QPoint(40, 20)));
  QTest::keyClick(frame->windowHandle(), Qt::Key_A);
  QTest::keyClick(frame->windowHandle(), Qt::Key_B);
  quortest::SettleRounds();
  EXPECT_EQ(frame->m_aStatusPanes[0]->text().toStdString(), "行:0,列:2");
  // A keypad digit tells the program Num Lock is on, the lock key then turns it off:
  // the caret's pane keeps its text.
  QTest::keyClick(frame->windowHandle(), Qt::Key_5, Qt::KeypadModifier);
  QTest::keyClick(frame->windowHandle(), Qt::Key_NumLock);
  quortest::SettleRounds();
  EXPECT_EQ(frame->m_aStatusPanes[0]->text().toStdString(), "行:0,列:3");
  EXPECT_EQ(frame->m_aStatusPanes[1]->text().toStdString(), "所选字数:0");
  quortest::SaveShot(frame->grab(), QStringLiteral("quordoc-first-open"));
  delete frame;
}

}  // namespace

