// The script editor frame driven as a person drives it: open a script, type into the
// code of an action, save with Ctrl+S, close and open again; undo on each page; the
// question on closing a changed script; a save that cannot be written; the run keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/CScriptCrashCopy.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "QuorFrame/ui/CViewWatch.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "../../tests/ScriptActionTestUtil.h"

namespace {

using frametest::Action;

std::vector<std::string> Lines(CViewScript* v) {
  std::vector<std::string> out;
  v->GetScript(out);
  return out;
}

// Counts the run requests instead of running.
class CountingFrame : public CFrameScript {
 public:
  int OnRunScript(int mode) override {
    modes.push_back(mode);
    return 1;
  }
  std::vector<int> modes;
};

class FrameScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    STDGlobeInfo()->m_bNoWindow = 0;
    dir = quortest::FreshDir("scriptframe");
    qcf = dir + "/道路.qcf";
    JScript s;
    s.m_actions.Add(Action("平面", JAction::kDrawing, {"local w = 3", "print(w)"}));
    s.m_actions.Add(Action("计算", JAction::kNone, {"x = 1"}));
    s.m_nCurAction = 0;
    JVariable v;
    v.m_sName = "width";
    s.m_variables.Add(v);
    ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  }
  void TearDown() override {
    // Whatever a test left changed is thrown away.
    ui.messageAnswers.assign(8, plat::IDNO);
    for (QPointer<CFrameScript>& f : frames)
      if (f) f->close();
    quortest::SettleRounds();
    for (QPointer<CFrameScript>& f : frames) delete f.data();
  }
  CFrameScript* Open(const std::string& file) {
    CFrameScript* f = nullptr;
    CFrameScript::CreateFrame(f, nullptr, 0);
    if (f) {
      frames.emplace_back(f);
      if (!file.empty()) f->SetFilePath(file);
      Activate(f);
    }
    return f;
  }
  // Keys go to the active window; other windows on the same display (other tests) must
  // not take that from this one.
  static void Activate(QWidget* f) {
    f->raise();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    quortest::SettleRounds();
  }
  // Types into the code page of an action, as the keyboard does, at the text's end.
  void TypeInto(CFrameScript* f, int action, const char* text) {
    f->GetTabCtrl().SetCurSel(action);
    f->SetCurView(action);
    CViewScript* v = f->GetCodeView(action);
    quortest::SettleRounds(2);
    // A click in the page gives it the keyboard; Ctrl+End goes to the text's end.
    quortest::WindowClick(v, Qt::LeftButton);
    ASSERT_TRUE(v->hasFocus());
    quortest::WindowKey(v, Qt::Key_End, Qt::ControlModifier);
    quortest::WindowType(v, QString::fromUtf8(text));
    quortest::SettleRounds(2);
  }
  // A key bound by the frame: exactly one action of the frame holds it, and that action
  // runs. (Triggered directly: which window is active on a shared display is not this
  // test's to decide.)
  static void Shortcut(CFrameScript* f, const QKeySequence& key) {
    QAction* bound = nullptr;
    int count = 0;
    for (QAction* a : f->findChildren<QAction*>())
      if (a->shortcuts().contains(key)) {
        bound = a;
        ++count;
      }
    ASSERT_EQ(count, 1) << key.toString().toStdString();
    bound->trigger();
    quortest::SettleRounds(2);
  }
  static CRegWnd* Registered(const std::string& number) {
    return STDGlobeInfo()->WndLookUp(CFrameScript::kKind, number);
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string dir, qcf;
  std::vector<QPointer<CFrameScript>> frames;
};

TEST_F(FrameScriptTest, EditSaveCloseReopenKeepsTheEdit) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->PageCount(), 2);
  EXPECT_EQ(f->GetTabCtrl().GetItemText(0), "0.平面");
  EXPECT_EQ(f->GetTabCtrl().GetItemText(1), "1.计算");
  EXPECT_EQ(f->windowTitle().toStdString(), std::string(CFrameScript::kTitle) + " - " + qcf);
  EXPECT_EQ(Lines(f->GetCodeView(0)), (std::vector<std::string>{"local w = 3", "print(w)"}));

  TypeInto(f, 1, " + 1");
  Shortcut(f, QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(f->IsModified(), 0);
  EXPECT_TRUE(ui.fileDialogs.empty()) << "an opened file saves in place";
  QPointer<CFrameScript> gone(f);
  f->close();
  quortest::SettleRounds();
  EXPECT_TRUE(gone.isNull());
  EXPECT_TRUE(ui.messages.empty()) << "a saved script closes without a question";
  EXPECT_EQ(Registered("0"), nullptr);

  CFrameScript* again = Open(qcf);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Lines(again->GetCodeView(1)), std::vector<std::string>{"x = 1 + 1"});
  ASSERT_EQ(again->Script().m_variables.GetSize(), 1) << "the variables survive the editor";
  EXPECT_EQ(again->Script().m_variables[0].m_sName, "width");
}

TEST_F(FrameScriptTest, UndoStaysWithItsOwnAction) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  TypeInto(f, 0, "A");
  TypeInto(f, 1, "B");
  ASSERT_TRUE(f->GetCodeView(1)->hasFocus());
  quortest::WindowKey(f->GetCodeView(1), Qt::Key_Z, Qt::ControlModifier);
  quortest::SettleRounds(2);
  EXPECT_EQ(Lines(f->GetCodeView(1)), std::vector<std::string>{"x = 1"});
  EXPECT_EQ(Lines(f->GetCodeView(0)).back(), "print(w)A") << "undo on one page leaves the other";

  f->SetCurView(0);
  f->GetCodeView(0)->setFocus();
  f->CommandAction(CFrameScript::ID_SCRIPT_UNDO)->trigger();
  EXPECT_EQ(Lines(f->GetCodeView(0)).back(), "print(w)");
  f->CommandAction(CFrameScript::ID_SCRIPT_REDO)->trigger();
  EXPECT_EQ(Lines(f->GetCodeView(0)).back(), "print(w)A");
}

TEST_F(FrameScriptTest, ClosingAChangedScriptAsks) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  TypeInto(f, 0, "--");
  QPointer<CFrameScript> alive(f);

  // Without an answer (no person) the script is kept and the frame stays.
  f->close();
  quortest::SettleRounds();
  ASSERT_FALSE(alive.isNull());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Registered("0"), static_cast<CRegWnd*>(f));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "脚本已修改，是否保存?");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  EXPECT_EQ(ui.messages[0].style & 0xF, unsigned(plat::MB_YESNOCANCEL));

  // Yes saves and closes.
  ui.messageAnswers = {plat::IDYES};
  f->close();
  quortest::SettleRounds();
  EXPECT_TRUE(alive.isNull());
  JScript read;
  ASSERT_EQ(read.ReadFile(qcf, 0), 1);
  EXPECT_EQ(read.m_actions[0].m_asCode.back(), "print(w)--");
}

TEST_F(FrameScriptTest, SaveThatCannotBeWrittenKeepsTheScriptChanged) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  const std::string before = quortest::ReadFile(qcf);
  TypeInto(f, 0, "x");
  // A folder where the new file would go: no one, root included, can write it.
  const std::string blocked = dir + "/blocked.qcf";
  std::filesystem::create_directories(blocked + "/x");
  ui.fileDialogAnswers.push_back({true, {blocked}});
  f->CommandAction(CFrameScript::ID_SCRIPT_SAVEAS)->trigger();
  EXPECT_EQ(f->IsModified(), 1);
  EXPECT_EQ(f->FilePath(), qcf);
  EXPECT_EQ(f->windowTitle().toStdString(), std::string(CFrameScript::kTitle) + " - " + qcf);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("文件保存失败"), std::string::npos);
  EXPECT_EQ(quortest::ReadFile(qcf), before);
  // So closing still asks.
  ui.messages.clear();
  f->close();
  quortest::SettleRounds();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "脚本已修改，是否保存?");
}

TEST_F(FrameScriptTest, EachRunKeyRunsOnceAndOtherFramesTakeTheNextNumber) {
  auto* f = new CountingFrame;
  CFrameScript* p = f;
  ASSERT_EQ(CFrameScript::LoadInitFrame(p, nullptr), 1);
  frames.emplace_back(f);
  Activate(f);
  CViewScript* v = f->GetCodeView(0);
  ASSERT_NE(v, nullptr);
  for (Qt::Key key : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F8}) Shortcut(f, QKeySequence(key));
  EXPECT_EQ(f->modes, (std::vector<int>{CFrameScript::kRunExecute, CFrameScript::kRunRebuild,
                                        CFrameScript::kRunDrawImage}));
  // The code view itself leaves the keys alone: no second run, nothing typed.
  for (Qt::Key key : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F8}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    static_cast<QObject*>(v)->event(&press);
  }
  EXPECT_EQ(f->modes.size(), 3u);
  EXPECT_TRUE(Lines(v) == std::vector<std::string>{""});

  // Registered frames are numbered from 0; a closed frame's number is taken again.
  CFrameScript* a = Open("");
  CFrameScript* b = Open("");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->m_sWndKey, "CFrameScript=|=0");
  EXPECT_EQ(b->m_sWndKey, "CFrameScript=|=1");
  a->close();
  quortest::SettleRounds();
  CFrameScript* c = Open("");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_sWndKey, "CFrameScript=|=0");
  EXPECT_EQ(Registered("0"), static_cast<CRegWnd*>(c));

  // Without a window session nothing is made, kept or registered.
  STDGlobeInfo()->m_bNoWindow = 1;
  CFrameScript* none = nullptr;
  CFrameScript::CreateFrame(none, nullptr, 0);
  EXPECT_EQ(none, nullptr);
  QPointer<CFrameScript> orphan(new CFrameScript);
  CFrameScript* q = orphan.data();
  EXPECT_EQ(CFrameScript::LoadInitFrame(q, nullptr), 0);
  EXPECT_EQ(q, nullptr) << "the caller's pointer names no freed frame";
  EXPECT_TRUE(orphan.isNull());
  STDGlobeInfo()->m_bNoWindow = 0;
  EXPECT_EQ(Registered("2"), nullptr);
}

TEST_F(FrameScriptTest, ALeftCrashCopyIsOfferedWithTheFileItCameFrom) {
  JScript s;
  s.m_actions.Add(Action("恢复", 0, {"y = 2"}));
  ASSERT_EQ(CScriptCrashCopy::Write(s, qcf, "CFrameScript=|=5"), 1);
  // As a program that ended during a run leaves it.
  const std::string left =
      STDGlobeInfo()->GetLocaPath() + "AutoSaveScript.999999999.CFrameScript___5.qcf";
  std::filesystem::rename(CScriptCrashCopy::PathFor("CFrameScript=|=5"), left);

  ui.messageAnswers = {plat::IDYES, plat::IDNO};
  CFrameScript* f = Open("");
  ASSERT_NE(f, nullptr);
  ASSERT_GE(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "系统发现异常退出保存的文件，是否打开？");
  EXPECT_EQ(ui.messages[1].text, "是否删除异常退出保存的文件？");
  EXPECT_EQ(Lines(f->GetCodeView(0)), std::vector<std::string>{"y = 2"});
  EXPECT_EQ(f->IsModified(), 1);
  EXPECT_EQ(f->FilePath(), qcf);
  EXPECT_EQ(f->windowTitle().toStdString(), std::string(CFrameScript::kTitle) + " - " + qcf);
  EXPECT_TRUE(std::filesystem::exists(left)) << "No keeps the copy";

  // The next frame asks again; Yes to the second question deletes the copy.
  ui.messages.clear();
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  CFrameScript* g = Open("");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->IsModified(), 0);
  EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(FrameScriptTest, BlockCommentKeysMarkAndUnmarkTheSelection) {
  CFrameScript* f = Open("");
  ASSERT_NE(f, nullptr);
  JScript s;
  s.m_actions.Add(Action("a", 0, {"a = 1", "b = 2", "c = 3", "d = 4", "e = 5"}));
  s.m_nCurAction = 0;
  f->SetEditScript(s, "");
  Activate(f);
  CViewScript* v = f->GetCodeView(0);
  v->setFocus();
  v->SetSelection(QPoint(0, 2), QPoint(3, 4));
  Shortcut(f, QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
  EXPECT_EQ(Lines(v),
            (std::vector<std::string>{"a = 1", "b = 2", "--[[c = 3", "d = 4", "e = 5--]]"}));
  v->SetSelection(QPoint(0, 0), QPoint(2, 0));
  Shortcut(f, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
  EXPECT_EQ(Lines(v)[0], "--[[a = 1");
  // Removing: a "--]]" followed by other text stays.
  v->SetSelection(QPoint(0, 2), QPoint(3, 4));
  Shortcut(f, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight));
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"--[[a = 1", "b = 2", "c = 3", "d = 4", "e = 5"}));
  v->OnCommand(CCrystalTextView::ID_EDIT_UNDO);
  EXPECT_EQ(Lines(v)[2], "--[[c = 3") << "one undo step brings both marks back";
  EXPECT_EQ(Lines(v)[4], "e = 5--]]");
}

TEST_F(FrameScriptTest, PagesFollowTheActionsOfTheScript) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  JScript s = f->Script();
  s.m_actions.Add(Action("公共", JAction::kPublic, {"function f() end"}));
  f->SetEditScript(s, "");
  ASSERT_EQ(f->PageCount(), 3);
  EXPECT_EQ(f->GetTabCtrl().GetItemText(2), "2.公共");
  EXPECT_EQ(f->FilePath(), qcf) << "a given script without a path keeps the frame's file";

  // Showing the shared-functions page does not make it the action that runs.
  f->SetCurView(2);
  f->UpdateDataFromView(f->Script(), 1);
  EXPECT_EQ(f->Script().m_nCurAction, 0);
  EXPECT_EQ(f->IsModified(), 0);
  f->SetCurView(1);
  f->UpdateDataFromView(f->Script(), 1);
  EXPECT_EQ(f->Script().m_nCurAction, 1);
  EXPECT_EQ(f->IsModified(), 1);

  // A script without actions keeps one empty page, from which nothing is read.
  JScript empty;
  f->SetModified(0);
  f->SetEditScript(empty, "");
  quortest::SettleRounds();
  ASSERT_EQ(f->PageCount(), 1);
  EXPECT_EQ(f->GetTabCtrl().GetItemText(0), "空");
  EXPECT_EQ(Lines(f->GetCodeView(0)), std::vector<std::string>{""});
  f->UpdateDataFromView(f->Script(), 1);
  EXPECT_EQ(f->Script().m_actions.GetSize(), 0);
}

TEST_F(FrameScriptTest, LibraryFrameKeepsItsOwnKeyAndSettings) {
  CFrameScript* f = nullptr;
  CFrameScript::CreateFrame(f, nullptr, 1);
  ASSERT_NE(f, nullptr);
  frames.emplace_back(f);
  EXPECT_EQ(f->m_sWndKey, "CFrameScriptLib=|=0");
  EXPECT_EQ(f->m_sSection, "FrameScriptLibDirs");
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CFrameScript::kLibKind, "0"), static_cast<CRegWnd*>(f));
  EXPECT_EQ(Registered("0"), nullptr) << "the plain editor numbers are not taken";
  f->setGeometry(40, 50, 900, 640);
  quortest::SettleRounds();
  f->close();
  quortest::SettleRounds();
  const std::string settings = quortest::ReadFile(FrameGlobeInfo()->GetSettFile());
  EXPECT_NE(settings.find("FrameScriptLibDirs"), std::string::npos);
  EXPECT_NE(settings.find("FrameScriptLibDirs.BarState"), std::string::npos);

  // The next library frame comes back where this one was.
  CFrameScript* g = nullptr;
  CFrameScript::CreateFrame(g, nullptr, 1);
  ASSERT_NE(g, nullptr);
  frames.emplace_back(g);
  quortest::SettleRounds();
  EXPECT_EQ(g->size(), QSize(900, 640));
}

// The tool bars carry the frame's commands, each once, and a button runs its command.
TEST_F(FrameScriptTest, ToolBarsCarryTheCommandsAndRunThem) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->m_wndToolBar && f->m_wndToolBarPreview);
  // Each listed command has its button, and the bar holds nothing else.
  auto ids = [](CMainToolBar* bar, const std::vector<int>& listed) {
    std::vector<int> out;
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      int id = 0;
      for (int l : listed)
        if (bar->GetButton(l) == a) id = l;
      out.push_back(id);
      EXPECT_FALSE(a->toolTip().isEmpty()) << id;
    }
    return out;
  };
  const std::vector<int> mainIds = {32909, 32911, 33006, 32924, 32926, 32916, 32918, 32920, 32922,
                                    43082, 43083, 32970, 32971, 32832, 33010, 32840, 32845, 33007,
                                    32842, 33000, 33001, 33002, 33003, 32928, 43041, 43039, 32930};
  EXPECT_EQ(ids(f->m_wndToolBar, mainIds), mainIds);
  const std::vector<int> previewIds = {43056, 43033, 43035, 43031, 32855, 43023};
  EXPECT_EQ(ids(f->m_wndToolBarPreview, previewIds), previewIds);
  // In a window of the frame's own size no button hides behind the bar's end.
  f->resize(1100, 760);
  quortest::SettleRounds();
  for (CMainToolBar* bar : {f->m_wndToolBar, f->m_wndToolBarPreview}) {
    for (QAction* a : bar->actions()) {
      QWidget* button = bar->widgetForAction(a);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isVisible()) << a->toolTip().toStdString();
      EXPECT_LE(button->geometry().right(), bar->width()) << a->toolTip().toStdString();
    }
  }

  // The comment button marks the caret line of the shown page, once.
  f->SetCurView(0);
  CViewScript* v = f->GetCodeView(0);
  v->SetCursorPos(QPoint(0, 1));
  v->SetSelection(QPoint(0, 1), QPoint(0, 1));
  f->m_wndToolBar->GetButton(43082)->trigger();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"local w = 3", "--print(w)"}));
  // The file browser is offered for an opened file only.
  EXPECT_TRUE(f->m_wndToolBar->GetButton(CFrameScript::ID_SCRIPT_EXPLORER)->isEnabled());
  ui.messageAnswers = {plat::IDNO};
  f->CommandAction(CFrameScript::ID_SCRIPT_NEW)->trigger();
  EXPECT_FALSE(f->m_wndToolBar->GetButton(CFrameScript::ID_SCRIPT_EXPLORER)->isEnabled());
}

// F9 watches the word at the caret and selects it; on white space it adds no row but
// still shows the watch page. Either way the script counts as changed.
TEST_F(FrameScriptTest, F9WatchesTheWordAtTheCaret) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->m_pViewWatch && f->m_pTabDebug && f->m_barDebug);
  f->m_barDebug->hide();
  f->m_pTabDebug->SetCurView(0);
  f->SetCurView(0);
  CViewScript* v = f->GetCodeView(0);
  v->SetCursorPos(QPoint(9, 0));  // the blank between "=" and "3"
  Shortcut(f, QKeySequence(Qt::Key_F9));
  BillRecord watched;
  f->m_pViewWatch->UpdateFromView(watched);
  EXPECT_EQ(watched.GetSize(), 0) << "white space adds no watch";
  EXPECT_TRUE(f->m_barDebug->isVisible());
  EXPECT_EQ(f->m_pTabDebug->GetActiveView(), static_cast<QWidget*>(f->m_pViewWatch));
  EXPECT_EQ(f->IsModified(), 1);

  v->SetCursorPos(QPoint(6, 0));
  Shortcut(f, QKeySequence(Qt::Key_F9));
  f->m_pViewWatch->UpdateFromView(watched);
  ASSERT_EQ(watched.GetSize(), 1);
  EXPECT_EQ(watched.GetAt(0).m_sName, "w");
  EXPECT_EQ(v->GetSelection(), "w");
}

// Ctrl+R shows the parameters whatever the selection holds; assignments become
// variables and their lines comments.
TEST_F(FrameScriptTest, CtrlRShowsTheParametersAndTakesTheSelectedAssignments) {
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->m_barParam && f->m_pTabParam && f->m_pViewVariable);
  f->m_barParam->hide();
  f->m_pTabParam->SetCurView(2);
  f->SetCurView(1);
  CViewScript* v = f->GetCodeView(1);
  v->SetSelection(QPoint(0, 0), QPoint(1, 0));  // "x": no assignment
  Shortcut(f, QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_TRUE(f->m_barParam->isVisible());
  EXPECT_EQ(f->m_pTabParam->GetActiveView(), static_cast<QWidget*>(f->m_pViewVariable));
  EXPECT_EQ(f->IsModified(), 1);
  EXPECT_EQ(Lines(v), std::vector<std::string>{"x = 1"});

  v->SetSelection(QPoint(0, 0), QPoint(5, 0));
  Shortcut(f, QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_EQ(Lines(v), std::vector<std::string>{"--x = 1"});
  const JVariableArray& vars = f->m_pViewVariable->m_arVariable;
  ASSERT_EQ(vars.GetSize(), 2);
  EXPECT_EQ(vars[1].m_sName, "x");
  EXPECT_DOUBLE_EQ(vars[1].m_dValue, 1);
}

// The exported opener always makes a new frame, registered under the next number.
TEST_F(FrameScriptTest, FrameOpenScriptAlwaysOpensANewFrame) {
  ASSERT_EQ(FrameOpenScript(), 1);
  ASSERT_EQ(FrameOpenScript(), 1);
  for (const char* n : {"0", "1"}) {
    auto* f = dynamic_cast<CFrameScript*>(Registered(n));
    ASSERT_NE(f, nullptr) << n;
    frames.emplace_back(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->PageCount(), 1) << "a new script";
  }
  EXPECT_NE(Registered("0"), Registered("1"));
  STDGlobeInfo()->m_bNoWindow = 1;
  EXPECT_EQ(FrameOpenScript(), 0);
  STDGlobeInfo()->m_bNoWindow = 0;
}

// The CAD menu holds drawing and editing only; F6 still hands the code command to the
// host, and the edit command hands over its own.
TEST_F(FrameScriptTest, CadCommandsReachTheHost) {
  static std::vector<std::string> lines;
  lines.clear();
  STDGlobeInfo()->AddFunction(
      CHostCommand::kRunnerName,
      [] {
        lines.push_back(STDGlobeInfo()->GetParameter(0));
        STDGlobeInfo()->SetResult("1");
      },
      0);
  CFrameScript* f = Open(qcf);
  ASSERT_NE(f, nullptr);
  QMenu* cad = f->Menu("&CAD操作");
  ASSERT_NE(cad, nullptr);
  std::vector<std::string> items;
  for (QAction* a : cad->actions())
    if (!a->isSeparator()) items.push_back(a->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"绘制(&D)", "编辑(&E)"}));

  Shortcut(f, QKeySequence(Qt::Key_F6));
  f->CommandAction(CFrameScript::ID_SCRIPT_EDITIMAGE)->trigger();
  EXPECT_EQ(lines, (std::vector<std::string>{"QC_CODE ", "QC_SCRIPT_EDIT "}));
}

}  // namespace
