// The editor's dialog-driven action commands, the recent-file popup and the source
// library's insert actions, driven as a user drives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "../../tests/editcmd/EditCmdFixtures.h"
#include "QuorFrame/CRecentFileList.h"
#include "QuorFrame/CScriptSrcLib.h"
#include "QuorFrame/ui/CDlgScriptAct.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CDlgScriptPath.h"
#include "QuorFrame/ui/CEditCmdUi.h"
#include "QuorFrame/ui/CRecentFileMenu.h"
#include "QuorFrame/ui/CSrcLibActions.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

using editcmd_test::FakeFrame;
using editcmd_test::MakeScript;
using editcmd_test::Names;
using editcmd_test::ThroughFile;
using VS = std::vector<std::string>;

namespace {

// The members are ordered on purpose: scoped holds a pointer to ui, so ui must be built before it
// and outlive it. Every test gets a new frame, so edits to the script do not reach the next test.
class EditCmdUi : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    frame = std::make_unique<FakeFrame>(ThroughFile(
        MakeScript({{"a", 0, {"A"}}, {"b", 4, {"B"}}, {"c", 0, {"C1", "C2"}}, {"d", 3, {"D"}}},
                   {"w"}),
        quortest::FreshDir("editcmdui") + "/s.qcf"));
  }
  // Answers the next modal action dialog once it shows.
  void OnActionDialog(std::function<void(CDlgScriptAct*)> answer) {
    // The command under test blocks in the modal dialog's own event loop, so the answer has to be
    // queued before the command is called; the timer then fires inside that loop. The answer must
    // also close the dialog, or the command would not return.
    QTimer::singleShot(50, [answer] {
      auto* dlg = dynamic_cast<CDlgScriptAct*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      answer(dlg);
    });
  }
  static VS Items(QComboBox* combo) {
    VS out;
    for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    return out;
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::unique_ptr<FakeFrame> frame;
};

TEST_F(EditCmdUi, NewActionTakesTheDialogsNameAndPlace) {
  VS offered;
  OnActionDialog([&](CDlgScriptAct* dlg) {
    offered = Items(dlg->PositionCombo());
    dlg->NameCombo()->setEditText(QStringLiteral("出图"));
    // The list for a new action has one extra entry in front, so index i + 1 means "before action
    // i": index 1 is "0-a", and the new action ends up ahead of a.
    dlg->PositionCombo()->setCurrentIndex(1);  // before action 0
    dlg->OnOK();
  });
  EXPECT_EQ(CEditCmdUi::ActionNew(*frame), 1);
  EXPECT_EQ(offered, (VS{"新增", "0-a", "1-b", "2-c", "3-d"}));
  EXPECT_EQ(Names(frame->script), (VS{"出图", "a", "b", "c", "d"}));
  EXPECT_EQ(frame->script.m_nCurAction, 0);
  EXPECT_EQ(frame->reads, std::vector<int>{1});
  EXPECT_EQ(frame->shows, std::vector<int>{1});
  EXPECT_EQ(frame->modified, 1);

  OnActionDialog([](CDlgScriptAct* dlg) { dlg->reject(); });
  EXPECT_EQ(CEditCmdUi::ActionNew(*frame), 0);
  EXPECT_EQ(Names(frame->script).size(), 5u);
  // The fake frame's lists are not cleared between the two calls, so a size still at 1 shows that
  // the cancelled dialog added no entry.
  EXPECT_EQ(frame->reads.size(), 1u);
}

TEST_F(EditCmdUi, EditingMovesThePageWhenAnotherPlaceIsChosen) {
  // Page 2 is action c, the one the dialog is expected to open with.
  frame->page = 2;
  std::string title, name;
  // Starts at -2 because a combo box reports -1 when nothing is selected; an answer that never ran
  // cannot pass for either result.
  int position = -2;
  OnActionDialog([&](CDlgScriptAct* dlg) {
    title = dlg->windowTitle().toStdString();
    name = dlg->NameCombo()->currentText().toStdString();
    position = dlg->PositionCombo()->currentIndex();
    dlg->NameCombo()->setEditText(QStringLiteral("c2"));
    dlg->PositionCombo()->setCurrentIndex(0);
    dlg->OnOK();
  });
  EXPECT_EQ(CEditCmdUi::ActionEdit(*frame), 1);
  EXPECT_EQ(title, "编辑动作");
  EXPECT_EQ(name, "c");
  // When editing, the list has no extra entry in front, so the index is the action's own: 2 for c.
  EXPECT_EQ(position, 2);
  // Taking c out of a, b, c, d leaves a, b, d, and putting it back at 0 gives c2, a, b, d. Its
  // code lines move with it.
  EXPECT_EQ(Names(frame->script), (VS{"c2", "a", "b", "d"}));
  EXPECT_EQ(frame->script.GetAction(0).m_asCode, (VS{"C1", "C2"}));
  EXPECT_EQ(frame->script.GetAction(0).m_nKind, 0);
  EXPECT_EQ(frame->reads, (std::vector<int>{0, 1}));
  EXPECT_EQ(frame->shows, std::vector<int>{1});

  // Same place: only the label changes, the pages keep what they show.
  frame->page = 0;
  // Only shows is emptied here, so the last check sees the second edit alone: a single 0, where
  // the move before it gave a single 1.
  frame->shows.clear();
  OnActionDialog([](CDlgScriptAct* dlg) {
    dlg->NameCombo()->setEditText(QStringLiteral("c3"));
    dlg->OnOK();
  });
  EXPECT_EQ(CEditCmdUi::ActionEdit(*frame), 1);
  EXPECT_EQ(Names(frame->script)[0], "c3");
  EXPECT_EQ(frame->shows, std::vector<int>{0});
}

TEST_F(EditCmdUi, ValueSetEditorStartsFromTheScriptAndHandsBackItsChoice) {
  frame->script.m_nOption = 1;
  bool ticked = false;
  QTimer::singleShot(50, [&] {
    auto* dlg = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* box = static_cast<QCheckBox*>(dlg->Control(CDlgScriptDefVar::IDC_AUTOPREVIEW));
    // Visibility has to be read while the dialog is open, since a child of a hidden dialog does
    // not count as visible.
    ticked = box->isChecked() && box->isVisible();
    box->setChecked(false);
    // Control 1 accepts, so ValueSets returns 1 and the cleared box turns m_nOption from 1 to 0.
    // Control 2, used below, cancels and gives 0.
    QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(1)), Qt::LeftButton);
  });
  EXPECT_EQ(CEditCmdUi::ValueSets(*frame, nullptr), 1);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(frame->script.m_nOption, 0);
  EXPECT_EQ(frame->modified, 1);
  EXPECT_EQ(frame->reads, std::vector<int>{0});
  EXPECT_TRUE(frame->shows.empty());

  // Back to zero, so that the cancelled call can be checked on its own.
  frame->modified = 0;
  QTimer::singleShot(50, [] {
    auto* dlg = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(2)), Qt::LeftButton);
  });
  EXPECT_EQ(CEditCmdUi::ValueSets(*frame, nullptr), 0);
  EXPECT_EQ(frame->modified, 0);
}

TEST_F(EditCmdUi, ReferencedFilesRunANeverRunScriptFirst) {
  int runs = 0;
  auto answer = [](int button) {
    // button is captured by value because the timer fires after answer has returned, when its
    // parameter no longer exists.
    QTimer::singleShot(50, [button] {
      auto* dlg = dynamic_cast<CDlgScriptPath*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(button)), Qt::LeftButton);
    });
  };
  answer(CDlgScriptPath::IDC_CANCEL);
  EXPECT_EQ(CEditCmdUi::Include(*frame, [&] { ++runs; }), 0);
  // The list of called scripts is still empty, so the run callback is used once, even though the
  // dialog is then cancelled.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(frame->modified, 0);

  CallJScript called;
  frame->script.m_callScripts.Add(called);  // known after a run
  answer(CDlgScriptPath::IDC_OK);
  EXPECT_EQ(CEditCmdUi::Include(*frame, [&] { ++runs; }), 1);
  // The count is carried over from above: still 1 means that the filled list made a second run
  // unnecessary.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(frame->modified, 1);
}

TEST(RecentFileMenu, ShowsTheListOrNone) {
  quortest::WidgetApp();
  const std::string dir = quortest::FreshDir("recentmenu");
  QMenu menu;
  CRecentFileList list;
  CRecentFileMenu::Fill(&menu, list);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text().toStdString(), "无");
  EXPECT_EQ(menu.actions()[0]->property(CRecentFileMenu::kIdProperty).toInt(), 43043);
  EXPECT_EQ(CRecentFileMenu::Position(menu.actions()[0]), -1);

  for (const char* n : {"a.qcf", "R&D/b.qcf"}) {
    quortest::WriteFile(dir + "/" + n, "x");
    list.Add(dir + "/" + n);
  }
  // Filling the same menu again replaces the placeholder, leaving two entries and not three. The
  // file added last comes first, and its "&" is doubled because Qt would take a single one as a
  // shortcut mark.
  CRecentFileMenu::Fill(&menu, list);
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text().toStdString(), dir + "/R&&D/b.qcf");
  EXPECT_EQ(menu.actions()[1]->property(CRecentFileMenu::kIdProperty).toInt(), 43044);
  EXPECT_EQ(CRecentFileMenu::Position(menu.actions()[1]), 1);
}

TEST(SrcLibActions, SixInsertCommandsEnabledOnlyWithATarget) {
  quortest::WidgetApp();
  QWidget frame;
  std::vector<int> ran;
  // An empty target leaves the actions disabled, and triggering a disabled QAction does not emit
  // its signal, so ran stays empty.
  auto none = CSrcLibActions::Create(&frame, "", [&](int id) { ran.push_back(id); });
  ASSERT_EQ(none.size(), 6u);
  for (QAction* a : none) {
    EXPECT_FALSE(a->isEnabled());
    a->trigger();
  }
  EXPECT_TRUE(ran.empty());

  QWidget libFrame;
  auto acts =
      CSrcLibActions::Create(&libFrame, "CFrameScript=|=1", [&](int id) { ran.push_back(id); });
  VS texts;
  for (QAction* a : acts) {
    EXPECT_TRUE(a->isEnabled());
    texts.push_back(a->text().toStdString());
  }
  EXPECT_EQ(texts, (VS{"插入所有脚本及变量", "插入全部分页所有脚本", "插入当前页脚本(Ctrl+E)",
                       "插入选择的脚本(Ctrl+W)", "插入选择的变量", "插入全部变量"}));
  libFrame.show();
  libFrame.activateWindow();
  // Shortcuts reach only the active window, so the key clicks must wait for activation. Ctrl+E and
  // Ctrl+W then stand for acts[2] and acts[3], and ran keeps the order of the calls.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&libFrame));
  QTest::keyClick(&libFrame, Qt::Key_E, Qt::ControlModifier);
  QTest::keyClick(&libFrame, Qt::Key_W, Qt::ControlModifier);
  acts[5]->trigger();
  EXPECT_EQ(ran, (std::vector<int>{CScriptSrcLib::kInsertPage, CScriptSrcLib::kInsertSelText,
                                   CScriptSrcLib::kInsertAllVars}));
}

}  // namespace
