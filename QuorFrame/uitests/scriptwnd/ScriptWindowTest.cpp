// The run-time script window driven as a script and a user drive it: opened from a
// script's layout action, laid out, its buttons and events running the script, closing
// while its own run is under way, and descriptions that are broken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ScriptWndDesc.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "QuorView/JLine.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "../../tests/TestLineFunction.h"

namespace {

// What the script's callbacks reported, in order.
std::vector<std::string>& Marks() {
  static std::vector<std::string> marks;
  return marks;
}
void TestMark() { Marks().push_back(STDGlobeInfo()->GetParameter(0)); }

// What a callback that tries to end the window of its own run does.
std::function<void()>& DuringRun() {
  static std::function<void()> f;
  return f;
}
void TestDuringRun() {
  Marks().push_back("during");
  if (DuringRun()) DuringRun()();
}

using frametest::TestLine;

std::string Line(const std::vector<std::string>& fields) {
  std::string s;
  for (size_t i = 0; i < fields.size(); ++i) s += (i ? "=||=" : "") + fields[i];
  return s;
}

// A Lua long-string literal of a text.
std::string Lit(const std::string& s) { return "[==[" + s + "]==]"; }

class ScriptWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    quortest::ResetRunState();
    plat::SetUiHost(&ui);
    Marks().clear();
    DuringRun() = nullptr;
    STDGlobeInfo()->AddFunction("QC_TestMark", &TestMark, 0);
    STDGlobeInfo()->AddFunction("QC_TestDuringRun", &TestDuringRun, 0);
    STDGlobeInfo()->AddFunction("QC_TestLine", &TestLine, 0);
    dir = quortest::FreshDir("scriptwnd");
  }
  void TearDown() override {
    for (QPointer<CDlgScriptWindow>& w : opened)
      if (w) {
        if (!w->m_sWndName.empty()) STDGlobeInfo()->WndRemoveKey(w->m_sWndName, "", 0);
        delete w.data();
      }
    quortest::Settle(5);
    quortest::ResetRunState();
    plat::SetUiHost(nullptr);
  }

  // A script whose layout action writes the description lines; further actions follow
  // (kind, code) and a public action defines mark(x) for callbacks.
  JScript MakeScript(const std::vector<std::string>& desc,
                     const std::vector<std::pair<int, std::string>>& actions = {}) {
    JScript s;
    std::vector<std::string> layout = {quortest::kQcPrelude};
    for (const std::string& line : desc) layout.push_back("qc('Dialog', " + Lit(line) + ")");
    layout.push_back("returnOK(0)");  // the layout action asks for its window
    s.m_actions.Add(quortest::MakeAction("layout", layout, JAction::kWindowLayout));
    s.m_actions.Add(quortest::MakeAction(
        "shared", {"function mark(x) JCallFunction('TestMark', tostring(x), '') end"},
        JAction::kPublic));
    int n = 0;
    for (const auto& [kind, code] : actions)
      s.m_actions.Add(quortest::MakeAction("A" + std::to_string(n++), {code}, kind));
    s.m_sFilePath = dir + "/w" + std::to_string(++files) + ".qcf";
    EXPECT_EQ(s.SaveFile(s.m_sFilePath, 0), 1);
    return s;
  }

  // Runs the layout action and opens the window as a window session does.
  CDlgScriptWindow* Open(JScript& s) {
    s.SetCurrentAction(0);
    CRunJScriptOut out(s);
    EXPECT_EQ(CLuaScript::ExecuteScript(s, out), 1) << out.m_sError;
    out.m_script.SetCurrentAction(-1);
    ScriptWindowOpenRequest req;
    req.pOut = &out;
    req.pSource = &s;
    EXPECT_EQ(
        STDGlobeInfo()->RunFunction(IScriptWindow::kOpenName, std::vector<std::string>{}, &req, 1),
        1);
    if (req.nResult != 1) return nullptr;
    auto* wnd = dynamic_cast<CDlgScriptWindow*>(STDGlobeInfo()->WndLookUp(req.sWndName, ""));
    opened.emplace_back(wnd);
    quortest::Settle();
    return wnd;
  }

  static QRect PaneRect(CDlgScriptWindow* w, int i) { return w->m_arWnd[size_t(i)]->geometry(); }

  plat::UiRecorder ui;
  std::string dir;
  int files = 0;
  std::vector<QPointer<CDlgScriptWindow>> opened;
};

TEST_F(ScriptWindow, OpensFromTheLayoutActionRegisteredAndLaidOut) {
  JScript s = MakeScript({
      Line({"window", "0,0,640,480,1,1,1", "Levels"}),
      Line({"view", "", "", "", "0"}),
      Line({"button", "", "Go,fun::mark(1)", "", "0"}),
      Line({"tab", "", "", "", "0"}),
  });
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_sWndName.rfind("QR_QC_", 0), 0u);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle().toStdString(), "Levels");
  EXPECT_EQ(w->size(), QSize(640, 480));
  ASSERT_EQ(w->m_arWnd.size(), 3u);
  // Ids are description lines; control ids count panes from 52002.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w->m_arWnd[size_t(i)]->m_nWndId, i + 1);
    EXPECT_EQ(CResizingDialog::GetDlgCtrlID(w->m_arWnd[size_t(i)]), 52002 + i);
    EXPECT_EQ(w->m_arWnd[size_t(i)]->m_pScriptWindow, w);
  }
  EXPECT_TRUE(CDlgScriptWindow::IsWndType(w->m_arWnd[0], "preview"));
  EXPECT_TRUE(CDlgScriptWindow::IsWndType(w->m_arWnd[1], "TOOLBAR"));
  EXPECT_FALSE(CDlgScriptWindow::IsWndType(w->m_arWnd[2], "view"));
  // View: from (1,1), 300 narrower and 2 lower than the client area.
  EXPECT_EQ(PaneRect(w, 0), QRect(1, 1, 340, 478));
  // Button: 297 wide, 27 high, 3 from the right and bottom edges.
  EXPECT_EQ(PaneRect(w, 1), QRect(640 - 3 - 297, 480 - 3 - 27, 297, 27));
  // The tab keeps its template size at the top-left corner.
  EXPECT_EQ(PaneRect(w, 2).topLeft(), QPoint(0, 0));

  // Esc, on the window or in a pane, neither closes nor hides anything.
  QTest::keyClick(w, Qt::Key_Escape);
  QTest::keyClick(w->m_arWnd[1], Qt::Key_Escape);
  quortest::Settle();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->m_arWnd[1]->isVisible());
  EXPECT_TRUE(w->HasWindow());

  // Growing the window: the view stretches, the button follows the corner.
  w->resize(740, 530);
  quortest::Settle();
  EXPECT_EQ(PaneRect(w, 0), QRect(1, 1, 440, 528));
  EXPECT_EQ(PaneRect(w, 1), QRect(740 - 3 - 297, 530 - 3 - 27, 297, 27));
}

// The script function that opens a script's frame opens its window instead when the
// script's layout action asks for one.
TEST_F(ScriptWindow, AScriptOpensAnotherScriptsWindowThroughTheScriptFunction) {
  JScript target = MakeScript({Line({"window", "0,0,400,300,1,1,1", "Opened"}),
                               Line({"button", "", "Go,fun::mark(1)", "", "0"})});
  target.m_actions[0].m_asCode.push_back("returnOK(10)");
  ASSERT_EQ(target.SaveFile(target.m_sFilePath, 0), 1);

  JScript launcher;
  launcher.m_actions.Add(quortest::MakeAction(
      "open", {quortest::kQcPrelude, "qc('OpenFrameParam', " + Lit(target.m_sFilePath) + ")"},
      JAction::kNone));
  launcher.SetCurrentAction(0);
  launcher.m_sFilePath = dir + "/launcher.qcf";
  CRunJScriptOut out(launcher);
  ASSERT_EQ(CLuaScript::ExecuteScript(launcher, out), 1) << out.m_sError;

  std::vector<CRegWnd*> found;
  ASSERT_EQ(STDGlobeInfo()->WndLookUp(found, "QR_QC_", ""), 1);
  auto* w = dynamic_cast<CDlgScriptWindow*>(found[0]);
  ASSERT_NE(w, nullptr);
  opened.emplace_back(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle().toStdString(), "Opened");
  EXPECT_EQ(w->m_Script.m_sFilePath, target.m_sFilePath);
  auto* strip = dynamic_cast<CScWndButton*>(w->GetWndPtr(1, "button"));
  ASSERT_NE(strip, nullptr);
  strip->OnButtonRunScript(0);
  EXPECT_EQ(Marks(), std::vector<std::string>{"1"});
}

TEST_F(ScriptWindow, DockedWindowFillsItsViewAndIsNotRegistered) {
  JScript s = MakeScript({Line({"window", "0,0,800,600,1,1,1", "Docked"}),
                          Line({"view", "", "", "", "0"})});
  s.SetCurrentAction(0);
  CRunJScriptOut out(s);
  ASSERT_EQ(CLuaScript::ExecuteScript(s, out), 1) << out.m_sError;
  QWidget view;
  view.resize(500, 400);
  view.show();
  ScriptWindowOpenRequest req;
  req.pOut = &out;
  req.pSource = &s;
  req.pParent = &view;
  req.bEmbed = 1;
  STDGlobeInfo()->RunFunction(IScriptWindow::kOpenName, std::vector<std::string>{}, &req, 1);
  EXPECT_EQ(req.nResult, 0);
  EXPECT_TRUE(req.sWndName.empty());
  auto* w = view.findChild<CDlgScriptWindow*>();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isWindow());
  EXPECT_TRUE(w->m_sWndName.empty());
  EXPECT_EQ(w->m_pViewDialog, &view);
  EXPECT_EQ(w->geometry(), QRect(0, 0, 500, 400));
  quortest::Settle();
  // Its preview follows the view's size: 300 narrower, 2 lower.
  ASSERT_EQ(w->m_arWnd.size(), 1u);
  EXPECT_EQ(PaneRect(w, 0), QRect(1, 1, 200, 398));
}

TEST_F(ScriptWindow, PressingAButtonRunsItsCallbackAndRefreshesThePanes) {
  JScript s =
      MakeScript({Line({"window", "0,0,500,300,1,1,1", "B"}),
                  Line({"button", "0,0,300,30,0,0,0", "Go,fun::mark(7)|Two,act::2", "", "0"})},
                 {{JAction::kNone, "mark('act0')"}, {JAction::kNone, "mark('act1')"}});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  auto* strip = dynamic_cast<CScWndButton*>(w->GetWndPtr(1, "button"));
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->m_tabButton.count(), 2);
  const int before = w->m_Script.m_nCurAction;

  QTest::mouseClick(&strip->m_tabButton, Qt::LeftButton, {},
                    strip->m_tabButton.tabRect(0).center());
  quortest::Settle();
  EXPECT_EQ(Marks(), std::vector<std::string>{"7"});
  // The "fun" command leaves the current action and no extra Lua lines behind.
  EXPECT_EQ(w->m_Script.m_nCurAction, before);
  EXPECT_TRUE(w->m_Script.m_asRunLines2.empty());

  // A button record run directly; "act::2" is the script's third action, "A1".
  CJButtonParam rec;
  rec.m_sCommand = "3;act::2;act::3";
  EXPECT_EQ(w->OnRunWinScript(rec), 1);
  // "3" has no "::" and is skipped; act::2 returns 0 and act::3 follows.
  EXPECT_EQ(Marks(), (std::vector<std::string>{"7", "act0", "act1"}));

  // Ctrl and the hot-key letter press the button the same way.
  Marks().clear();
  w->m_billHotKey.clear();
  w->m_billHotKey.Add(BillItem("G", "1-0", ""));
  QTest::keyClick(strip, Qt::Key_G, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(Marks(), std::vector<std::string>{"7"});
  QTest::keyClick(strip, Qt::Key_1, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(Marks().size(), 1u);
}

TEST_F(ScriptWindow, SaveOptionWritesTheFileOrStopsWhenItWasChangedElsewhere) {
  JScript s = MakeScript({Line({"window", "", "S"}),
                          Line({"button", "", "Keep,fun::mark(1),save|Send,std", "", "0"})});
  quortest::AddVariable(s, 0, "v", "1");
  ASSERT_EQ(s.SaveFile(s.m_sFilePath, 0), 1);
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  auto* strip = dynamic_cast<CScWndButton*>(w->GetWndPtr(1, "button"));
  ASSERT_NE(strip, nullptr);

  // The value as the person left it is saved before the callback runs.
  w->m_Script.SetValue("v", "7");
  strip->OnButtonRunScript(0);
  EXPECT_EQ(Marks(), std::vector<std::string>{"1"});
  JScript onDisk;
  ASSERT_EQ(onDisk.ReadFile(s.m_sFilePath, 0), 1);
  EXPECT_EQ(onDisk.GetValue("v"), "7");

  // Another window saved the file meanwhile and the person takes that version: nothing
  // is written, the callback does not run, and the window shows the file's values.
  onDisk.SetValue("v", "99");
  ASSERT_EQ(onDisk.SaveFile(s.m_sFilePath, 0), 1);
  w->m_Script.SetValue("v", "8");
  ui.messageAnswers = {plat::IDYES};
  Marks().clear();
  strip->OnButtonRunScript(0);
  EXPECT_TRUE(Marks().empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(w->m_Script.GetValue("v"), "99");
  JScript after;
  ASSERT_EQ(after.ReadFile(s.m_sFilePath, 0), 1);
  EXPECT_EQ(after.GetValue("v"), "99");

  // "std" hands the script's file to the run frame's opener as a button record.
  std::vector<std::string> params;
  static std::vector<std::string>* seen = nullptr;
  seen = &params;
  const CSTDGlobeInfo::Function real = STDGlobeInfo()->FindFunction("QC_OpenFrameParam");
  STDGlobeInfo()->AddFunction(
      "QC_OpenFrameParam", [] { seen->push_back(STDGlobeInfo()->GetParameter(0)); }, 0);
  strip->OnButtonRunScript(1);
  if (real)
    STDGlobeInfo()->AddFunction("QC_OpenFrameParam", real, 0);
  else
    STDGlobeInfo()->DelFunction("QC_OpenFrameParam");
  ASSERT_EQ(params.size(), 1u);
  CJButtonParam sent;
  sent.SetString(params[0], "|");
  EXPECT_EQ(sent.m_sName, s.m_sFilePath);
}

TEST_F(ScriptWindow, EventHandlersWithOptionsAndTheGridButtonFunction) {
  JScript s = MakeScript({Line({"window", "", "E"}), Line({"view", "", "", "", "0"})},
                         {{JAction::kNone, "mark('a0')"}});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  QPointer<CDlgScriptWindow> guard(w);
  // An event bound by a pane: its key carries the pane id.
  CDlgScriptWnd* view = w->m_arWnd[0];
  view->SetWndMsgMap("OnPick", "mark(3)");
  std::string bound;
  EXPECT_TRUE(w->m_Script.m_mapMessages.Lookup("OnPick_1", bound));
  EXPECT_EQ(bound, "mark(3)");
  EXPECT_EQ(view->HasRunScript("OnPick"), 1);
  EXPECT_EQ(view->HasRunScript("OnOther"), 0);
  EXPECT_EQ(view->OnRunScript("OnPick"), 1);
  EXPECT_EQ(view->OnRunScript("OnOther"), 0);
  EXPECT_EQ(Marks(), std::vector<std::string>{"3"});

  // The grid's button cells: a bare name runs as a Lua line.
  EXPECT_EQ(STDGlobeInfo()->RunFunction("SC_WIN_GRIDCTRL_BUTTON_FUN",
                                        std::vector<std::string>{"mark(4)"}, w),
            1);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"3", "4"}));

  // "f?ok": runs, then the registered window closes with OK and goes.
  view->SetWndMsgMap("OnDone", "mark(5)?ok");
  EXPECT_EQ(view->OnRunScript("OnDone"), 1);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"3", "4", "5"}));
  quortest::Settle(5);
  EXPECT_TRUE(guard.isNull());
}

TEST_F(ScriptWindow, DefaultDescriptionRunsIntoThePreviewByKind) {
  // No description: the default one, whose input line names preview 0 while the
  // preview is pane 1.
  JScript s = MakeScript({}, {{JAction::kNone, "mark('ran')"}});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->m_arDlg, ScriptWndDesc::DefaultDescription());
  CDlgScriptWnd* view = w->GetWndPtr(0, "view");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_nWndId, 1);
  EXPECT_EQ(CResizingDialog::GetDlgCtrlID(view), 52002);
  EXPECT_EQ(w->GetWndPtr(0, ""), nullptr);
  int pos = 0;
  EXPECT_EQ(w->GetWndPtr(7, "button", &pos), w->GetWndPtr(3, ""));
  EXPECT_GT(pos, 0);

  CJButtonParam rec;
  rec.m_sCommand = "act::2>>0";
  EXPECT_EQ(w->OnRunWinScript(rec), 1);
  EXPECT_EQ(Marks(), std::vector<std::string>{"ran"});
}

TEST_F(ScriptWindow, ButtonRunDrawsIntoATwoDimensionalPreview) {
  JScript s = MakeScript({Line({"window", "0,0,700,450,1,1,1", "Plan"}),
                          Line({"view", "", "2D,Plan", "", "0"}),
                          Line({"button", "", "Draw(&D),act::2>>1", "", "0"})},
                         {{JAction::kDrawing, "JCallFunction('TestLine', '40', '')"}});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  auto* preview = dynamic_cast<CScWndPreview*>(w->GetWndPtr(1, "view"));
  auto* strip = dynamic_cast<CScWndButton*>(w->GetWndPtr(2, "button"));
  ASSERT_TRUE(preview && strip);
  auto* plan = dynamic_cast<CViewDraw*>(preview->FindViewWidget(0, "img"));
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(plan->GetObjects()->empty());

  QTest::mouseClick(&strip->m_tabButton, Qt::LeftButton, {},
                    strip->m_tabButton.tabRect(0).center());
  quortest::Settle();
  ASSERT_EQ(plan->GetObjects()->size(), 1u);
  auto* line = dynamic_cast<JLine*>(plan->GetObjects()->front());
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->m_StartPoint.x, 5e5);
  EXPECT_DOUBLE_EQ(line->m_StartPoint.y, 4e6);
  EXPECT_DOUBLE_EQ(line->m_EndPoint.x, 5e5 + 40);
  EXPECT_DOUBLE_EQ(line->m_EndPoint.y, 4e6 + 20);

  // A person sees it: the view is fitted to the line, which crosses its middle, while
  // its corners keep the background.
  const QImage shot = plan->grab().toImage();
  const QRgb back = shot.pixel(2, 2);
  const QPointF mid = plan->DrawingToClient(JPoint3d(5e5 + 20, 4e6 + 10, 0));
  ASSERT_TRUE(shot.rect().contains(mid.toPoint()));
  bool ink = false;
  for (int dx = -2; dx <= 2 && !ink; ++dx)
    for (int dy = -2; dy <= 2 && !ink; ++dy)
      ink = shot.pixel(mid.toPoint() + QPoint(dx, dy)) != back;
  EXPECT_TRUE(ink);
  EXPECT_EQ(shot.pixel(shot.width() - 3, 2), back);
  EXPECT_EQ(shot.pixel(2, shot.height() - 3), back);
}

TEST_F(ScriptWindow, CloseDuringItsOwnRunIsRefusedAndAScriptCloseCancelsTheRun) {
  JScript s =
      MakeScript({Line({"window", "", "R"}), Line({"view", "", "", "", "0"})},
                 {{JAction::kNone, "JCallFunction('TestDuringRun', '', '') mark('after')"}});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  QPointer<CDlgScriptWindow> guard(w);
  const std::string name = w->m_sWndName;

  // The user's close box while the window's run is under way: refused with the text.
  DuringRun() = [&] { w->close(); };
  CJButtonParam rec;
  rec.m_sCommand = "act::2>>1";
  EXPECT_EQ(w->OnRunWinScript(rec), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, CDlgScriptWindow::kRunningText);
  EXPECT_TRUE(w->HasWindow());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Marks(), (std::vector<std::string>{"during", "after"}));

  // The script ends the window through the registry: the run stops as cancelled, the
  // object lives until the run is over, then it goes and leaves the registry.
  Marks().clear();
  DuringRun() = [&] { STDGlobeInfo()->WndDestroy(name, ""); };
  EXPECT_EQ(w->OnRunWinScript(rec), 1);
  EXPECT_FALSE(guard.isNull());
  EXPECT_EQ(Marks(), std::vector<std::string>{"during"});
  EXPECT_EQ(RunningScript()->m_bCancelled, 1);
  EXPECT_FALSE(w->HasWindow());
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(name, ""), nullptr);
  quortest::Settle(5);
  EXPECT_TRUE(guard.isNull());

  // After the run is over a close is taken.
  JScript s2 = MakeScript({Line({"window", "", "R2"})});
  CDlgScriptWindow* w2 = Open(s2);
  ASSERT_NE(w2, nullptr);
  QPointer<CDlgScriptWindow> guard2(w2);
  w2->close();
  quortest::Settle(5);
  EXPECT_TRUE(guard2.isNull());
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(ScriptWindow, DestroyHandlerRunsOnceWhenTheWindowCloses) {
  JScript s =
      MakeScript({Line({"window", "", "D", "close=JCallFunction('TestMark','closed','')"})});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  QPointer<CDlgScriptWindow> guard(w);
  const std::string name = w->m_sWndName;
  EXPECT_EQ(w->HasRunWinScript(w->GetWndMsgMap(CDlgScriptWindow::kDestroyEvent)), 1);
  w->close();
  EXPECT_EQ(Marks(), std::vector<std::string>{"closed"});
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(name, ""), nullptr);
  quortest::Settle(5);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(Marks().size(), 1u);

  // "close" without a value is a title, not a handler.
  JScript s2 = MakeScript({Line({"window", "", "", "close"})});
  CDlgScriptWindow* w2 = Open(s2);
  ASSERT_NE(w2, nullptr);
  EXPECT_EQ(w2->windowTitle().toStdString(), "close");
  EXPECT_EQ(w2->HasRunWinScript(w2->GetWndMsgMap(CDlgScriptWindow::kDestroyEvent)), 0);
}

TEST_F(ScriptWindow, ClosedUnregisteredWindowEndsAndIsLeftToItsOwner) {
  JScript s =
      MakeScript({Line({"window", "0,0,300,200,1,1,1", "U", "close=JCallFunction('TestMark','end','')"})});
  s.SetCurrentAction(0);
  CRunJScriptOut out(s);
  ASSERT_EQ(CLuaScript::ExecuteScript(s, out), 1) << out.m_sError;
  out.m_script.SetCurrentAction(-1);

  // Shown top-level and never put in the registry, with or without a name of its own.
  for (bool keepName : {false, true}) {
    SCOPED_TRACE(keepName ? "named" : "nameless");
    Marks().clear();
    auto owned = std::make_unique<CDlgScriptWindow>();
    QPointer<CDlgScriptWindow> guard(owned.get());
    ASSERT_EQ(CDlgScriptWindow::InitDlg(owned.get(), s, out, nullptr, 0, 1), 1);
    if (!keepName) owned->m_sWndName.clear();
    quortest::Settle();
    ASSERT_TRUE(owned->HasWindow());
    owned->close();
    EXPECT_FALSE(owned->HasWindow());
    EXPECT_FALSE(owned->isVisible());
    EXPECT_EQ(Marks(), std::vector<std::string>{"end"});
    // Ended but not deleted: its owner deletes it, once, and nothing runs again.
    quortest::Settle(5);
    const bool alive = !guard.isNull();
    if (!alive) (void)owned.release();  // deleted behind its owner's back
    ASSERT_TRUE(alive);
    owned.reset();
    quortest::Settle(5);
    EXPECT_EQ(Marks(), std::vector<std::string>{"end"});
  }

  // A hidden window stays its owner's to show again.
  Marks().clear();
  CDlgScriptWindow hidden;
  ASSERT_EQ(CDlgScriptWindow::InitDlg(&hidden, s, out, nullptr, 0, 0), 1);
  hidden.close();
  quortest::Settle();
  EXPECT_TRUE(hidden.HasWindow());
  EXPECT_TRUE(Marks().empty());
}

TEST_F(ScriptWindow, BrokenDescriptionsOpenWhatTheyCanAndSaySo) {
  JScript s = MakeScript({
      Line({"window", "", "Broken"}),
      Line({"chart", "", "", "", "0"}),
      Line({"tab", "", "", "", "3"}),
      Line({"tab", "", "", "", "2"}),
      Line({"view", "", "", "", "2"}),
      Line({"button", "", "", "", "0"}),
  });
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  // Only the button: the chart is unknown and the rest hangs under a cycle.
  ASSERT_EQ(w->m_arWnd.size(), 1u);
  EXPECT_EQ(w->m_arWnd[0]->m_nWndId, 5);
  ASSERT_EQ(ui.messages.size(), 1u);
  const std::string& text = ui.messages[0].text;
  EXPECT_NE(text.find("chart"), std::string::npos);
  EXPECT_NE(text.find("第2行"), std::string::npos);
  EXPECT_NE(text.find("第4行"), std::string::npos);
  // Style items for panes that do not exist are ignored; the window keeps working.
  BillItem missing("9", "Visible", "0");
  EXPECT_FALSE(w->SetPaneStyle(9, missing));
}

TEST_F(ScriptWindow, ModalSubWindowsNestOnlySoDeep) {
  JScript s = MakeScript(
      {Line({"window", "", "Top"}), Line({"window", "0,0,200,100,0,0,1", "Sub", "", "-1"})});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  // A script that opens its sub-window from inside the sub-window, again and again.
  int levels = 0;
  bool refused = false;
  std::function<void()> step = [&] {
    auto* top = dynamic_cast<CDlgScriptWindow*>(QApplication::activeModalWidget());
    if (!top) return;
    if (refused) return;
    ++levels;
    EXPECT_EQ(top->m_nDlgID, 1);
    QTimer::singleShot(0, step);
    if (!top->DoModalSubDlg(1)) refused = true;
    top->OnCancel();
  };
  QTimer::singleShot(0, step);
  EXPECT_EQ(w->DoModalSubDlg(1), 0);
  EXPECT_TRUE(refused);
  EXPECT_EQ(levels, 16);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("嵌套"), std::string::npos);
  EXPECT_TRUE(w->HasWindow());
}

TEST_F(ScriptWindow, ModalScriptWindowsOpenedFromModalOnesNestOnlySoDeep) {
  JScript s = MakeScript({Line({"window", "0,0,200,100,1,1,1", "M"})});
  CRunJScriptOut out(s);
  out.m_saDialog = {Line({"window", "0,0,200,100,1,1,1", "M"})};
  int levels = 0;
  std::function<void()> step = [&] {
    if (!dynamic_cast<CDlgScriptWindow*>(QApplication::activeModalWidget())) return;
    auto* top = static_cast<CDlgScriptWindow*>(QApplication::activeModalWidget());
    ++levels;
    QTimer::singleShot(0, step);
    // What QC_DoModalDlg asks of the session, from inside the modal window.
    ScriptWindowRequest req;
    req.pOut = &out;
    req.pSource = &s;
    STDGlobeInfo()->RunFunction(IScriptWindow::kShowModalName, std::vector<std::string>{}, &req, 1);
    top->OnCancel();
  };
  QTimer::singleShot(0, step);
  ScriptWindowRequest first;
  first.pOut = &out;
  first.pSource = &s;
  STDGlobeInfo()->RunFunction(IScriptWindow::kShowModalName, std::vector<std::string>{}, &first, 1);
  EXPECT_EQ(first.bOk, 0);
  EXPECT_EQ(levels, 16);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("嵌套"), std::string::npos);
  quortest::Settle(5);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ScriptWindow, FixedBackgroundPictureIsCopiedFromTheBitmapOnly) {
  // A 40 x 30 red picture in a 200 x 100 pane, at natural size and centred.
  const std::string pic = dir + "/red.png";
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(pic)));
  CDlgScriptWnd pane;
  pane.Create(CDlgScriptWnd::kTemplatePane, nullptr, 1);
  pane.resize(200, 100);
  pane.m_nWndId = 4;
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"BG", pic}, {"Fix", "1"}, {"center", "1"}}) {
    BillItem item("4", key, value);
    pane.SetStyle(item);
  }
  QImage canvas(200, 100, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter dc(&canvas);
    EXPECT_EQ(pane.DrawWnd(dc), 1);
  }
  // x = 100 - 20 = 80, y = 50 - 15 = 35; nothing beyond the bitmap is copied.
  EXPECT_EQ(canvas.pixelColor(80, 35), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(119, 64), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(120, 64), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(80, 65), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(150, 90), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(79, 35), QColor(Qt::white));

  // Without "Fix" the picture keeps its proportions inside the pane: 133 x 100 centred.
  BillItem fix("4", "Fix", "0");
  pane.SetStyle(fix);
  canvas.fill(Qt::white);
  {
    QPainter dc(&canvas);
    EXPECT_EQ(pane.DrawWnd(dc), 1);
  }
  EXPECT_EQ(canvas.pixelColor(100, 50), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(20, 50), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(180, 50), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(40, 50), QColor(Qt::red));

  // A second picture that does not load: the first is drawn, the answer is 0.
  BillItem two("4", "BG", pic + "|" + dir + "/missing.png");
  pane.SetStyle(two);
  EXPECT_EQ(pane.DrawWnd(*std::make_unique<QPainter>(&canvas)), 0);
}

TEST_F(ScriptWindow, ParameterDialogHandsItsPlaceToTheScriptsWindow) {
  plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                            {{"TrustedFolders", dir}});
  JScript s;
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', " + Lit(Line({"window", "", "FromParam"})) + ")",
       "qc('Dialog', " + Lit(Line({"button", "", "Go,fun::mark(1)", "", "0"})) + ")",
       "returnOK(10)"},
      JAction::kWindowLayout));
  s.m_sFilePath = dir + "/param.qcf";
  ASSERT_EQ(s.SaveFile(s.m_sFilePath, 0), 1);

  CDlgScriptParam* dlg = CDlgScriptParam::OpenDlgDoNoModal(nullptr, 1, "swin_param");
  ASSERT_NE(dlg, nullptr);
  QPointer<CDlgScriptParam> dlgGuard(dlg);
  EXPECT_EQ(dlg->SetEditScript(s, s.m_sFilePath, 0, "", 0, false), 0);
  std::vector<CRegWnd*> found;
  ASSERT_EQ(STDGlobeInfo()->WndLookUp(found, "QR_QC_", ""), 1);
  auto* w = dynamic_cast<CDlgScriptWindow*>(found[0]);
  ASSERT_NE(w, nullptr);
  opened.emplace_back(w);
  EXPECT_EQ(w->windowTitle().toStdString(), "FromParam");
  ASSERT_EQ(w->m_arWnd.size(), 1u);
  quortest::Settle(5);
  EXPECT_TRUE(dlgGuard.isNull());
}

TEST_F(ScriptWindow, SettingVariableAgainRebuildsInsteadOfAppending) {
  JScript s = MakeScript(
      {Line({"window", "", "V"}),
       Line({"button", "0,0,400,30,0,0,0", "A(&A),fun::mark(1)|B(&B),fun::mark(2)", "", "0"})});
  CDlgScriptWindow* w = Open(s);
  ASSERT_NE(w, nullptr);
  auto* strip = dynamic_cast<CScWndButton*>(w->GetWndPtr(1, "button"));
  ASSERT_NE(strip, nullptr);
  const std::vector<std::string> desc = w->m_arDlg;
  for (int round = 0; round < 2; ++round) {
    BillItem again("1", "Variable", "C(&C),fun::mark(3)|D(&D),fun::mark(4)");
    ASSERT_TRUE(w->SetPaneStyle(1, again));
    BillItem title("0", "Variable", "Renamed");
    ASSERT_TRUE(w->SetPaneStyle(0, title));
  }
  EXPECT_EQ(w->m_arDlg, desc);
  EXPECT_EQ(w->m_arWnd.size(), 1u);
  EXPECT_EQ(strip->m_arButton.size(), 2u);
  EXPECT_EQ(strip->m_tabButton.count(), 2);
  EXPECT_EQ(w->m_billHotKey.size(), 2u);
  EXPECT_EQ(w->m_billHotKey.FindByName("A"), -1);
  EXPECT_EQ(w->windowTitle().toStdString(), "Renamed");
  QTest::keyClick(strip, Qt::Key_D, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(Marks(), std::vector<std::string>{"4"});
}

TEST_F(ScriptWindow, ModalWindowOfAnotherScriptHandsItsValuesBackOnOk) {
  JScript child = MakeScript({Line({"window", "0,0,300,200,1,1,1", "Child"})});
  quortest::AddVariable(child, 0, "v", "1");
  child.m_actions[0].m_asCode.push_back("returnOK(10)");  // the layout asks for its window
  ASSERT_EQ(child.SaveFile(child.m_sFilePath, 0), 1);

  JScript parent;
  quortest::AddVariable(parent, 0, "x", "0");
  parent.m_actions.Add(quortest::MakeAction(
      "run",
      {quortest::kQcPrelude, "JCallFunction('TestMark', tostring(qc('DoModalDlg', " +
                                 Lit(child.m_sFilePath) + ", 'x=v|||')), '')"},
      JAction::kNone));
  parent.SetCurrentAction(0);
  parent.m_sFilePath = dir + "/parent.qcf";

  // The person changes v in the window and presses OK.
  std::string title;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<CDlgScriptWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    title = w->windowTitle().toStdString();
    w->m_Script.SetValue("v", "9");
    CJButtonParam ok;
    ok.m_sCommand = "ok";
    w->OnRunWinScript(ok);
  });
  CRunJScriptOut out(parent);
  ASSERT_EQ(CLuaScript::ExecuteScript(parent, out), 1) << out.m_sError;
  EXPECT_EQ(title, "Child");
  EXPECT_EQ(Marks(), std::vector<std::string>{"1"});
  EXPECT_EQ(parent.GetValue("x"), "9");

  // Closed with the close box: no values come back.
  parent.SetValue("x", "0");
  Marks().clear();
  QTimer::singleShot(0, [&] {
    if (auto* w = dynamic_cast<CDlgScriptWindow*>(QApplication::activeModalWidget())) {
      w->m_Script.SetValue("v", "5");
      w->close();
    }
  });
  CRunJScriptOut out2(parent);
  ASSERT_EQ(CLuaScript::ExecuteScript(parent, out2), 1) << out2.m_sError;
  EXPECT_EQ(Marks(), std::vector<std::string>{"0"});
  EXPECT_EQ(parent.GetValue("x"), "0");
}

TEST_F(ScriptWindow, StyleKeysOfThePaneBase) {
  CDlgScriptWnd pane;
  pane.Create(CDlgScriptWnd::kTemplatePane, nullptr, 1);
  pane.m_nWndId = 12;
  EXPECT_EQ(pane.GetWndMsgMap("OnClick"), "OnClick_12");
  BillItem opt("12", "option", "a=1");
  pane.SetStyle(opt);
  EXPECT_EQ(pane.m_sOption, "a=1");
  BillItem bg1("12", "BG", "one"), bg2("12", "bg", "two");
  pane.SetStyle(bg1);
  pane.SetStyle(bg2);
  EXPECT_EQ(pane.m_billStyle.size(), 2u);
  BillItem read("12", "Bg", "unchanged");
  pane.GetStyle(read);
  EXPECT_EQ(read.m_sInfo, "one");
  BillItem none("12", "Nothing", "kept");
  pane.GetStyle(none);
  EXPECT_EQ(none.m_sInfo, "kept");
  BillItem vis("12", "Visible", "abc");
  pane.show();
  pane.SetStyle(vis);
  EXPECT_TRUE(pane.isHidden());
  BillItem readVis("12", "Visible", "");
  pane.GetStyle(readVis);
  EXPECT_EQ(readVis.m_sInfo, "0");
  // Without a window, pane events and the run keys do nothing.
  pane.SetWndMsgMap("OnClick", "f");
  EXPECT_EQ(pane.HasRunScript("OnClick"), 0);
  EXPECT_EQ(pane.OnRunScript("OnClick"), 0);
}

}  // namespace
