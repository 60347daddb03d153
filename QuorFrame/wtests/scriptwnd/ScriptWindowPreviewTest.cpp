// The run-time script window as a person uses it, with its 3-D preview on a real
// display: a value typed into the input pane, a button of the button pane pressed, the
// script's drawing action run into the preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorCtrl/window/CQtUiHost.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorMouseTest.h"
#include "QuorProgramRun.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "UiRecorder.h"
#include "../../tests/TestLineFunction.h"

namespace {

using frametest::TestLine;

std::vector<JLine*> Lines(JDatabase& db) {
  std::vector<JLine*> out;
  for (int id = 0; id < 256; ++id)
    if (auto* line = dynamic_cast<JLine*>(db.OpenId(id))) out.push_back(line);
  return out;
}

class ScriptWindowPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    quortest::ResetRunState();
    plat::SetUiHost(&ui);
    STDGlobeInfo()->AddFunction("QC_TestLine", &TestLine, 0);
    dir = quortest::FreshDir("scriptwnd-gl");
  }
  void TearDown() override {
    if (wnd) {
      if (!wnd->m_sWndName.empty()) STDGlobeInfo()->WndRemoveKey(wnd->m_sWndName, "", 0);
      delete wnd.data();
    }
    quortest::SettleRounds();
    quortest::ResetRunState();
    plat::SetUiHost(nullptr);
  }

  plat::UiRecorder ui;
  std::string dir;
  QPointer<CDlgScriptWindow> wnd;
};

TEST_F(ScriptWindowPreview, TypedValueAndButtonPressDrawIntoThePreview) {
  // Layout action: a window with a preview, an input grid and one button; action 1
  // draws a line as long as the variable len.
  JScript s;
  quortest::AddVariable(s, 0, "len", "5");
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', [[window=||=0,0,900,600,1,1,1=||=Draw]])",
       "qc('Dialog', [[view=||==||==||==||=0]])", "qc('Dialog', [[input=||==||==||==||=0]])",
       "qc('Dialog', [[button=||==||=Draw(&D),act::1>>1=||==||=0]])"},
      JAction::kWindowLayout));
  s.m_actions.Add(quortest::MakeAction("draw", {"JCallFunction('TestLine', tostring(len), '')"},
                                       JAction::kDrawing));
  s.m_sFilePath = dir + "/draw.qcf";
  ASSERT_EQ(s.SaveFile(s.m_sFilePath, 0), 1);

  s.SetCurrentAction(0);
  CRunJScriptOut out(s);
  ASSERT_EQ(CLuaScript::ExecuteScript(s, out), 1) << out.m_sError;
  out.m_script.SetCurrentAction(-1);
  ScriptWindowOpenRequest req;
  req.pOut = &out;
  req.pSource = &s;
  STDGlobeInfo()->RunFunction(IScriptWindow::kOpenName, std::vector<std::string>{}, &req, 1);
  ASSERT_EQ(req.nResult, 1);
  wnd = dynamic_cast<CDlgScriptWindow*>(STDGlobeInfo()->WndLookUp(req.sWndName, ""));
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd, quortest::kStateWaitMs));
  wnd->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(wnd, quortest::kStateWaitMs));
  quortest::SettleRounds();

  auto* input = dynamic_cast<CScWndInput*>(wnd->GetWndPtr(2, "input"));
  auto* strip = dynamic_cast<CScWndButton*>(wnd->GetWndPtr(3, "button"));
  auto* preview = dynamic_cast<CScWndPreview*>(wnd->GetWndPtr(1, "view"));
  ASSERT_TRUE(input && strip && preview);
  auto* image = dynamic_cast<CViewImage*>(preview->FindViewWidget(0, "img"));
  ASSERT_NE(image, nullptr);

  // Type 42 into the value cell of len and end the edit with Enter.
  CGridCtrl* grid = input->m_grid;
  ASSERT_GE(grid->GetRowCount(), 1);
  QRect cell;
  ASSERT_TRUE(grid->GetCellRect(0, 1, &cell));
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(grid->hasFocus());
  quortest::WindowType(grid, "4");
  QWidget* edit = nullptr;
  for (QObject* child : grid->viewport()->children())
    if (auto* e = qobject_cast<QWidget*>(child);
        e && e->property(kCellEditorProperty).toBool() && !e->isHidden())
      edit = e;
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->hasFocus());
  quortest::WindowType(grid, "2");
  quortest::WindowKey(grid, Qt::Key_Return);
  quortest::SettleRounds();
  EXPECT_EQ(grid->GetItemText(0, 1), "42");

  // Press the button: the panes are read back and the drawing goes to the preview.
  quortest::WindowClick(&strip->m_tabButton, Qt::LeftButton, {},
                        strip->m_tabButton.tabRect(0).center());
  quortest::SettleRounds();
  EXPECT_EQ(wnd->m_Script.m_variables.GetValue("len"), "42");
  JDatabase shown;
  image->GetImages(shown);
  std::vector<JLine*> lines = Lines(shown);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]->m_StartPoint.x, 5e5);
  EXPECT_DOUBLE_EQ(lines[0]->m_EndPoint.x - lines[0]->m_StartPoint.x, 42.0);
  EXPECT_DOUBLE_EQ(lines[0]->m_EndPoint.y - lines[0]->m_StartPoint.y, 21.0);

  // A new value and the button's hot key: the preview shows the new line only.
  ASSERT_TRUE(wnd->m_Script.SetValue("len", "8") >= 0);
  input->UpdateViewFromData();
  // The hot keys from wherever the pressed button left the keyboard.
  quortest::WindowKey(grid, Qt::Key_D, Qt::ControlModifier);
  // The button runs a moment after the key: waited for in time, not in rounds of events.
  const auto drawnLength = [&] {
    JDatabase db;
    image->GetImages(db);
    const std::vector<JLine*> l = Lines(db);
    return l.size() == 1 ? l[0]->m_EndPoint.x - l[0]->m_StartPoint.x : -1.0;
  };
  QTest::qWaitFor([&] { return drawnLength() == 8.0; }, quortest::kStateWaitMs);
  JDatabase again;
  image->GetImages(again);
  lines = Lines(again);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]->m_EndPoint.x - lines[0]->m_StartPoint.x, 8.0);

  // F7 runs the last button that shows its result in a view again, keeping the view;
  // F5 does the same and fits the view.
  struct Key {
    Qt::Key key;
    const char* len;
    int zoomAll;
  } keys[] = {{Qt::Key_F7, "3", 0}, {Qt::Key_F5, "6", 1}};
  for (const Key& k : keys) {
    wnd->m_Script.SetValue("len", k.len);
    input->UpdateViewFromData();
    quortest::WindowKey(grid, k.key);
    QTest::qWaitFor([&] { return drawnLength() == std::atof(k.len); }, quortest::kStateWaitMs);
    EXPECT_EQ(wnd->m_bZoomAll, k.zoomAll);
    JDatabase db;
    image->GetImages(db);
    lines = Lines(db);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->m_EndPoint.x - lines[0]->m_StartPoint.x, std::atof(k.len));
  }
}

// A copy of the sample without the site.lua beside it: the button's run fails, and the
// window says why in a message box instead of drawing nothing without a word.
TEST_F(ScriptWindowPreview, AFailedButtonRunShowsItsError) {
  namespace fs = std::filesystem;
  const fs::path sample = quortest::StageDir() / "samples" / "site" / "site.qcf";
  ASSERT_TRUE(fs::is_regular_file(sample)) << sample;
  const std::string copy = dir + "/my-site.qcf";
  fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
  JScript s;
  ASSERT_EQ(s.ReadFile(copy, 0), 1);
  s.SetCurrentAction(0);
  CRunJScriptOut out(s);
  ASSERT_EQ(CLuaScript::ExecuteScript(s, out), 1) << out.m_sError;
  out.m_script.SetCurrentAction(-1);
  ScriptWindowOpenRequest req;
  req.pOut = &out;
  req.pSource = &s;
  STDGlobeInfo()->RunFunction(IScriptWindow::kOpenName, std::vector<std::string>{}, &req, 1);
  ASSERT_EQ(req.nResult, 1);
  wnd = dynamic_cast<CDlgScriptWindow*>(STDGlobeInfo()->WndLookUp(req.sWndName, ""));
  ASSERT_NE(wnd, nullptr);
  wnd->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd.data(), quortest::kStateWaitMs));
  quortest::SettleRounds();
  auto* strip = dynamic_cast<CScWndButton*>(wnd->GetWndPtr(4, "button"));
  if (!strip) strip = dynamic_cast<CScWndButton*>(wnd->GetWndPtr(3, "button"));
  ASSERT_NE(strip, nullptr);
  ASSERT_GE(strip->m_tabButton.count(), 1);

  // The real boxes, so that the picture shows what a person sees; the box is read,
  // photographed and closed with a click on its OK through its own window.
  plat::SetUiHost(&CQtUiHost::Instance());
  std::string boxText;
  QImage shot;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll.stop();
    (void)QTest::qWaitForWindowExposed(box, quortest::kStateWaitMs);
    quortest::SettleRounds();
    boxText = box->text().toStdString();
    shot = box->screen()->grabWindow(0).toImage();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) quortest::WindowClick(ok, Qt::LeftButton);
    if (box->isVisible()) box->done(QMessageBox::Ok);
  });
  poll.start(20);
  quortest::WindowClick(&strip->m_tabButton, Qt::LeftButton, {}, strip->m_tabButton.tabRect(0).center());
  quortest::SettleRounds();
  poll.stop();
  plat::SetUiHost(&ui);

  EXPECT_NE(boxText.find("site.lua"), std::string::npos) << boxText;
  ASSERT_FALSE(shot.isNull());
  const char* shots = std::getenv("QUOR_SHOTS_DIR");
  shot.save(QString::fromStdString((shots ? std::string(shots) : dir) + "/failed-button-run.png"));
}

}  // namespace
