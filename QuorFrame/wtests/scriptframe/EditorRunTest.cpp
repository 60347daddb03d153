// A morning in the script editor: open a script, change the code of its drawing
// action, run it and see the messages and the drawing, watch a variable and see its
// value after the next run, save, close and open again; edits on several action pages
// undone page by page, around a run and a save; the drawing of a run on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QOpenGLContext>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CEditRun.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewOutput.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorFrame/ui/CViewWatch.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "UiRecorder.h"

namespace {

class EditorRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    STDGlobeInfo()->m_bNoWindow = 0;
    dir = quortest::FreshDir("editorrun");
    qcf = dir + "/场地.qcf";
    JScript s;
    JAction draw;
    draw.m_sName = "平面";
    draw.m_nKind = JAction::kDrawing;
    draw.m_asCode = {"w = 10",
                     "outputimage('LINE=|=500000,4000000,0=|=' .. (500000 + w) .. ',4000000,0=|=0=|=256')",
                     "print('w = ' .. w)"};
    s.m_actions.Add(draw);
    s.m_nCurAction = 0;
    ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  }
  void TearDown() override {
    ui.messageAnswers.assign(8, plat::IDNO);
    for (QPointer<CFrameScript>& f : frames)
      if (f) f->close();
    quortest::SettleRounds();
    for (QPointer<CFrameScript>& f : frames) delete f.data();
  }
  CFrameScript* Open() {
    CFrameScript* f = nullptr;
    CFrameScript::CreateFrame(f, nullptr, 0);
    if (f) {
      frames.emplace_back(f);
      f->SetFilePath(qcf);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(f, quortest::kStateWaitMs));
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f, quortest::kStateWaitMs));
      quortest::SettleRounds();
    }
    return f;
  }
  // Replaces line `line` of the shown page by typing, as the keyboard does.
  // The page is clicked for the keyboard, the line chosen with the cursor keys.
  static void RetypeLine(CViewScript* v, int line, const char* text) {
    quortest::WindowClick(v, Qt::LeftButton);
    ASSERT_TRUE(v->hasFocus());
    quortest::WindowKey(v, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < line; ++i) quortest::WindowKey(v, Qt::Key_Down);
    quortest::WindowKey(v, Qt::Key_Home);
    quortest::WindowKey(v, Qt::Key_End, Qt::ShiftModifier);
    quortest::WindowType(v, QString::fromUtf8(text));
    quortest::SettleRounds(2);
  }
  static double DrawnLineLength(CFrameScript* f) {
    JDatabase shown;
    f->m_pViewDraw->GetImages(shown);
    const JRect box = f->m_pViewDraw->GetImagesRect();
    return shown.m_ImageArray.GetSize() ? box.Width() : -1;
  }

  // Shows the page of an action as a click on its tab does, and types at its end.
  static void TypeOnPage(CFrameScript* f, int action, const char* text) {
    f->GetTabCtrl().SetCurSel(action);
    f->SetCurView(action);
    CViewScript* v = f->GetCodeView(action);
    quortest::SettleRounds(2);
    quortest::WindowClick(v, Qt::LeftButton);
    ASSERT_TRUE(v->hasFocus());
    quortest::WindowKey(v, Qt::Key_End, Qt::ControlModifier);
    quortest::WindowType(v, QString::fromUtf8(text));
    quortest::SettleRounds(2);
  }
  static void UndoOnPage(CFrameScript* f, int action) {
    f->GetTabCtrl().SetCurSel(action);
    f->SetCurView(action);
    f->GetCodeView(action)->setFocus();
    f->CommandAction(CFrameScript::ID_SCRIPT_UNDO)->trigger();
    quortest::SettleRounds(2);
  }
  static std::string LastLine(CFrameScript* f, int action) {
    std::vector<std::string> lines;
    f->GetCodeView(action)->GetScript(lines);
    return lines.empty() ? std::string() : lines.back();
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string dir, qcf;
  std::vector<QPointer<CFrameScript>> frames;
};

TEST_F(EditorRunTest, EditRunWatchSaveAndReopen) {
  CFrameScript* f = Open();
  ASSERT_NE(f, nullptr);
  CViewScript* page = f->GetCodeView(0);
  ASSERT_NE(page, nullptr);

  // The first line becomes w = 25; F5 compiles and runs it into the frame's views.
  RetypeLine(page, 0, "w = 25");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  quortest::SettleRounds();
  const std::string out = f->m_pViewOutput->GetOutputText();
  EXPECT_EQ(out.rfind("编译成功！", 0), 0u) << out;
  EXPECT_NE(out.find("w = 25"), std::string::npos) << out;
  EXPECT_NEAR(DrawnLineLength(f), 25.0, 1e-9);

  // A watch on w shows the value of the next run.
  f->m_pViewWatch->AddWatchName("w");
  RetypeLine(page, 0, "w = 40");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  quortest::SettleRounds();
  BillRecord watched;
  f->m_pViewWatch->ReadWatch(watched);
  ASSERT_GE(watched.GetSize(), 1);
  EXPECT_EQ(watched.GetAt(0).m_sName, "w");
  EXPECT_EQ(watched.GetAt(0).m_sValue, "40");
  EXPECT_NEAR(DrawnLineLength(f), 40.0, 1e-9);

  // A script error names its line; the drawing of the last good run stays.
  RetypeLine(page, 1, "error('no road')");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kFailed);
  EXPECT_NE(f->m_pViewOutput->GetOutputText().find("no road"), std::string::npos);
  RetypeLine(page, 1, "outputimage('LINE=|=500000,4000000,0=|=' .. (500000 + w) .. ',4000000,0=|=0=|=256')");

  // Saved, closed and opened again: the edit is there.
  ASSERT_EQ(f->ScriptSave(), 1);
  f->close();
  quortest::SettleRounds();
  CFrameScript* again = Open();
  ASSERT_NE(again, nullptr);
  std::vector<std::string> lines;
  again->GetCodeView(0)->GetScript(lines);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "w = 40");
}

// A script caught in a loop is stopped from the frame by its Esc key while it runs; the
// frame then runs the mended script as before.
TEST_F(EditorRunTest, EscStopsALoopingRunAndTheFrameRunsAgain) {
  CFrameScript* f = Open();
  ASSERT_NE(f, nullptr);
  CViewScript* page = f->GetCodeView(0);
  ASSERT_NE(page, nullptr);
  // Bounded, so that a stop that never arrives fails the test instead of hanging it.
  RetypeLine(page, 0, "w = 1 local t = os.clock() while os.clock() - t < 60 do end");
  int pressed = 0;
  bool stayedOpen = false;
  // Looks while the run pumps its messages, and acts once the run is going on. Closing is
  // refused until the run has stopped.
  auto* poll = new QTimer(f);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, f, [this, f, poll, &pressed, &stayedOpen] {
    if (!CEditRun::AnyRunInProgress()) return;
    poll->stop();
    poll->deleteLater();
    ui.messages.clear();
    QPointer<CFrameScript> alive(f);
    f->close();
    stayedOpen = alive && f->isVisible() && ui.messages.size() == 1 &&
                 ui.messages[0].text == CFrameScript::kRunRefused;
    for (QAction* a : f->findChildren<QAction*>())
      if (a->shortcut() == QKeySequence(Qt::Key_Escape)) {
        ++pressed;
        a->trigger();
      }
  });
  poll->start();
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kCancelled);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(CEditRun::AnyRunInProgress());
  quortest::SettleRounds();

  RetypeLine(page, 0, "w = 30");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  EXPECT_NEAR(DrawnLineLength(f), 30.0, 1e-9);
  EXPECT_NE(f->m_pViewOutput->GetOutputText().find("w = 30"), std::string::npos);
}

// F5 on an open menu file shows the edited menu from memory: the file on disk keeps its
// bytes until the user saves.
TEST_F(EditorRunTest, MenuPreviewShowsTheEditAndLeavesTheFileAlone) {
  const std::string mni = dir + "/tools.mni";
  const std::string bytes =
      "Tools,0\r\n***Roads|tip|1|1|80|80|1|1|1|1\r\nroad.qcf|road||0|0\r\n";
  quortest::WriteFile(mni, bytes);
  CFrameScript* f = nullptr;
  CFrameScript::CreateFrame(f, nullptr, 0);
  ASSERT_NE(f, nullptr);
  frames.emplace_back(f);
  f->SetFilePath(mni);
  quortest::SettleRounds();
  CViewScript* page = f->GetCodeView(0);
  ASSERT_NE(page, nullptr);
  RetypeLine(page, 1, "***Walls|tip|1|1|80|80|1|1|1|1");

  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kMenuShown);
  quortest::SettleRounds();
  auto* menu = dynamic_cast<CDlgImgMenu*>(STDGlobeInfo()->WndLookUp(CDlgImgMenu::KeyOf(mni), ""));
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->m_tabDwgFile->count(), 1);
  EXPECT_EQ(menu->m_tabDwgFile->tabText(0).toStdString(), "Walls");
  EXPECT_EQ(quortest::ReadFile(mni), bytes);
  menu->close();
  quortest::SettleRounds();
  EXPECT_EQ(quortest::ReadFile(mni), bytes);
}

// Each action page keeps its own undo history while the person moves between pages,
// runs and saves: undo on one page takes back that page's edits, newest first, and
// never another page's.
TEST_F(EditorRunTest, UndoWorksPageByPageAcrossActionsRunsAndSaves) {
  JScript s;
  ASSERT_EQ(s.ReadFile(qcf, 0), 1);
  JAction calc;
  calc.m_sName = "计算";
  calc.m_nKind = JAction::kNone;
  calc.m_asCode = {"area = 2"};
  s.m_actions.Add(calc);
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  CFrameScript* f = Open();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->PageCount(), 2);

  // Typing is undone a word at a time: each edit below is one word.
  TypeOnPage(f, 0, " --a");
  TypeOnPage(f, 1, " *3");
  TypeOnPage(f, 0, " --b");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  quortest::SettleRounds();
  ASSERT_EQ(f->ScriptSave(), 1);

  UndoOnPage(f, 0);
  EXPECT_EQ(LastLine(f, 0), "print('w = ' .. w) --a");
  EXPECT_EQ(LastLine(f, 1), "area = 2 *3");
  UndoOnPage(f, 1);
  EXPECT_EQ(LastLine(f, 1), "area = 2");
  EXPECT_EQ(LastLine(f, 0), "print('w = ' .. w) --a");
  UndoOnPage(f, 0);
  EXPECT_EQ(LastLine(f, 0), "print('w = ' .. w)");
  EXPECT_TRUE(f->GetCodeView(0)->Buffer().IsModified())
      << "undone past the save: the page differs from the file";

  // Redo on the first page brings back its first edit only.
  f->SetCurView(0);
  f->GetCodeView(0)->setFocus();
  f->CommandAction(CFrameScript::ID_SCRIPT_REDO)->trigger();
  EXPECT_EQ(LastLine(f, 0), "print('w = ' .. w) --a");
  ASSERT_EQ(f->ScriptSave(), 1);
  JScript back;
  ASSERT_EQ(back.ReadFile(qcf, 0), 1);
  ASSERT_EQ(back.m_actions.GetSize(), 2);
  EXPECT_EQ(back.m_actions[0].m_asCode.back(), "print('w = ' .. w) --a");
  EXPECT_EQ(back.m_actions[1].m_asCode, std::vector<std::string>{"area = 2"});

  // Undone past this save too: closing asks instead of dropping the undone text.
  UndoOnPage(f, 0);
  ui.messages.clear();
  ui.messageAnswers = {plat::IDNO};
  f->close();
  quortest::SettleRounds();
  EXPECT_EQ(ui.messages.size(), 1u);
}

// After a run the output bar shows the drawing page, and the drawing is on screen.
TEST_F(EditorRunTest, ARunShowsItsDrawingInTheOutputPreview) {
  CFrameScript* f = Open();
  ASSERT_NE(f, nullptr);
  f->resize(1100, 760);
  if (f->m_barOutput) f->m_barOutput->hide();
  quortest::SettleRounds();
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  quortest::SettleRounds();
  ASSERT_NE(f->m_barOutput, nullptr);
  EXPECT_TRUE(f->m_barOutput->isVisible());
  ASSERT_NE(f->m_pTabOutput, nullptr);
  EXPECT_EQ(f->m_pTabOutput->GetActiveView(), static_cast<QWidget*>(f->m_pViewDraw));
  EXPECT_TRUE(f->m_pViewDraw->isVisible());
  EXPECT_NEAR(DrawnLineLength(f), 10.0, 1e-9);

  CQuor3DCtrl* gl = f->m_pViewDraw->Get3DCtrl();
  ASSERT_NE(gl, nullptr);
  if (!gl->context() || !gl->context()->isValid()) GTEST_SKIP() << "no OpenGL context";
  const QImage shot = gl->grabFramebuffer();
  ASSERT_FALSE(shot.isNull());
  // The line runs across the middle of the fitted view: some pixel of the middle row
  // differs from the background in the corner.
  const QRgb background = shot.pixel(1, 1);
  int drawn = 0;
  for (int x = 0; x < shot.width(); ++x)
    for (int dy = -2; dy <= 2; ++dy)
      drawn += shot.pixel(x, shot.height() / 2 + dy) != background;
  EXPECT_GT(drawn, shot.width() / 4);
  if (const char* out = std::getenv("QUOR_SHOT_DIR"))
    f->grab().save(QString::fromStdString(std::string(out) + "/sedit_frame.png"));
}

TEST_F(EditorRunTest, TheWindowComesUpWithItsTextAndTheDrawingPaneDrawsOnScreen) {
  CFrameScript* f = Open();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f, quortest::kStateWaitMs));
  quortest::SettleRounds();
  const auto screen = [f] { return f->screen()->grabWindow(f->winId()).toImage(); };
  // The code of the page, in its view: ink on the first lines, none far below them.
  CViewScript* page = f->GetCodeView(0);
  ASSERT_NE(page, nullptr);
  const QPoint codeAt = page->mapTo(f, QPoint(0, 0));
  const auto inkOf = [&](const QImage& img) {
    const QRgb paper = img.pixel(codeAt + QPoint(page->width() - 30, page->height() - 30));
    int ink = 0;
    for (int y = 0; y < 3 * page->fontMetrics().height() + 4; ++y)
      for (int x = 0; x < page->width() / 2; ++x) ink += img.pixel(codeAt + QPoint(x, y)) != paper;
    return ink;
  };
  // The window's pixels reach the display a moment after it painted them.
  QImage shot;
  quortest::WaitFor([&] { return inkOf(shot = screen()) > 100; });
  EXPECT_GT(inkOf(shot), 100);

  // The drawing pane is in front and its OpenGL view fills it on screen.
  ASSERT_NE(f->m_pTabOutput, nullptr);
  EXPECT_EQ(f->m_pTabOutput->GetActiveView(), static_cast<QWidget*>(f->m_pViewDraw));
  CQuor3DCtrl* gl = f->m_pViewDraw->Get3DCtrl();
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(gl->size(), f->m_pViewDraw->size());
  if (!gl->context() || !gl->context()->isValid()) GTEST_SKIP() << "no OpenGL context";
  const QImage frame = gl->grabFramebuffer();
  const QPoint glAt = gl->mapTo(f, QPoint(0, 0));
  const QPoint points[] = {QPoint(3, 3), QPoint(gl->width() / 2, gl->height() / 3),
                           QPoint(gl->width() - 4, gl->height() - 4)};
  const auto showsFrame = [&](const QImage& img) {
    for (const QPoint p : points)
      if ((img.pixel(glAt + p) & 0xffffff) != (frame.pixel(p) & 0xffffff)) return false;
    return true;
  };
  if (!showsFrame(shot)) quortest::WaitFor([&] { return showsFrame(shot = screen()); });
  for (const QPoint p : points)
    EXPECT_EQ(shot.pixel(glAt + p) & 0xffffff, frame.pixel(p) & 0xffffff) << p.x() << "," << p.y();

  // A run draws its line across the middle of the pane, as the screen shows it.
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  quortest::SettleRounds();
  const auto drawnOf = [&](const QImage& img) {
    const QRgb ground = img.pixel(glAt + QPoint(3, 3));
    int drawn = 0;
    for (int x = 0; x < gl->width(); ++x)
      for (int dy = -2; dy <= 2; ++dy) drawn += img.pixel(glAt + QPoint(x, gl->height() / 2 + dy)) != ground;
    return drawn;
  };
  quortest::WaitFor([&] { return drawnOf(shot = screen()) > gl->width() / 4; });
  EXPECT_GT(drawnOf(shot), gl->width() / 4);
  quortest::SaveShot(shot, QStringLiteral("sedit_start"));
}

}  // namespace
