// Quorvid driven as a person drives it: a script opens in a tab with its window, a click
// on its button draws into the 3-D preview, a value typed into the parameter grid changes
// the next drawing, the script is saved and the program closed, and at the next start the
// layout and the recent file are there.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QOpenGLContext>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuorShots.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorMouseTest.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/ui/CGLView.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "ui/main/CMainFrame.h"

namespace fs = std::filesystem;
using quorvid::CMainFrame;
using quorvid::CQuorvidView;

namespace {

// A plot of len by wid metres at survey coordinates with a diagonal across it.
const char* const kDrawCode =
    "local function L(x1, y1, x2, y2, c) "
    "outputimage(string.format('LINE=|=%.3f,%.3f,0=|=%.3f,%.3f,0=|=0=|=%d', x1, y1, x2, y2, c)) "
    "end "
    "local x0, y0, a, b = 500000, 4000000, tonumber(len), tonumber(wid) "
    "L(x0, y0, x0 + a, y0, 1) L(x0 + a, y0, x0 + a, y0 + b, 1) "
    "L(x0 + a, y0 + b, x0, y0 + b, 1) L(x0, y0 + b, x0, y0, 1) "
    "L(x0, y0, x0 + a, y0 + b, 3)";

// The script: a window with a 3-D preview, the parameter grid and one button that runs
// the drawing action into the preview.
JScript PlotScript() {
  JScript s;
  JVariable len(0, "60", "len", "长度(m)");
  JVariable wid(0, "40", "wid", "宽度(m)");
  s.m_variables.Add(len);
  s.m_variables.Add(wid);
  s.m_actions.Add(quortest::MakeAction(
      "窗口",
      {quortest::kQcPrelude, "qc('Dialog', [[window=||==||=场地]])", "qc('Dialog', [[view=||==||=3D,Model]])",
       "qc('Dialog', [[input=||=]])", "qc('Dialog', [[button=||==||=绘制(&D),act::1>>1]])", "returnOK(0)"},
      JAction::kWindowLayout));
  s.m_actions.Add(quortest::MakeAction("场地图", {kDrawCode}, JAction::kDrawing));
  s.SetCurrentAction(1);
  return s;
}

bool IsBackground(QRgb c) { return qRed(c) < 8 && qGreen(c) < 8 && qBlue(c) < 8; }

int DrawnPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!IsBackground(img.pixel(x, y))) ++n;
  return n;
}

// The longest horizontal line drawn: the plot's length.
double PlotLength(const CGLView& gl) {
  double best = 0;
  for (int i = 0; i < gl.m_database.m_ImageArray.GetSize(); ++i)
    if (auto* l = dynamic_cast<JLine*>(gl.m_database.m_ImageArray[i]))
      if (std::abs(l->m_EndPoint.y - l->m_StartPoint.y) < 1e-9 * std::abs(l->m_StartPoint.y))
        best = std::max(best, std::abs(l->m_EndPoint.x - l->m_StartPoint.x));
  return best;
}

// The panes of the docked window, looked up afresh each time: a pointer kept across a
// close or a restart would name a window that is gone.
struct Panes {
  QPointer<CDlgScriptWindow> wnd;
  CScWndButton* strip = nullptr;
  CScWndInput* input = nullptr;
  CViewImage* image = nullptr;
};

Panes PanesOf(CQuorvidView* view) {
  Panes p;
  p.wnd = dynamic_cast<CDlgScriptWindow*>(view->ScriptWindow());
  if (!p.wnd) return p;
  p.strip = dynamic_cast<CScWndButton*>(p.wnd->GetWndPtr(-1, "button"));
  p.input = dynamic_cast<CScWndInput*>(p.wnd->GetWndPtr(-1, "input"));
  if (auto* preview = dynamic_cast<CScWndPreview*>(p.wnd->GetWndPtr(-1, "view")))
    p.image = dynamic_cast<CViewImage*>(preview->GetView(0));
  return p;
}

class UserFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("quorvid_userflow");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
    path = dir + "/plot.qcf";
    JScript s = PlotScript();
    s.m_sFilePath = path;
    ASSERT_EQ(s.SaveFile(path, 0), 1);
  }
  void TearDown() override {
    if (frame) {
      ui.messageAnswers.assign(8, plat::IDNO);
      frame->close();
      delete frame.data();
    }
    quortest::SettleRounds();
  }
  CMainFrame* Start() {
    frame = new CMainFrame;
    frame->show();
    frame->LoadLayout();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.data(), quortest::kStateWaitMs));
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.data(), quortest::kStateWaitMs));
    quortest::SettleRounds();
    return frame.data();
  }
  // Lets events run until the condition holds: rounds with nothing to do pass before a
  // pane's timed callback.
  static bool WaitUntil(const std::function<bool()>& done) { return quortest::WaitFor(done); }
  static QImage Frame(CViewImage* view) {
    view->m_3DCtrl.update();
    quortest::SettleRounds();
    return view->m_3DCtrl.grabFramebuffer();
  }
  static void ClickButton(CScWndButton* strip) {
    quortest::WindowClick(&strip->m_tabButton, Qt::LeftButton, {}, strip->m_tabButton.tabRect(0).center());
  }
  // The grid's pane answers the end of an edit from a timer: the value reaches the script
  // (and the document counts as changed) once it has fired.
  static bool EditDone(CGridCtrl* grid) {
    return !grid->GetInPlaceEditor() && quortest::TimersFired(grid->parentWidget());
  }
  // Types a value into the value cell of a row and ends the edit with Enter.
  static void TypeValue(CGridCtrl* grid, int row, const char* text) {
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(row, 1, &cell));
    quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(grid->hasFocus());
    quortest::WindowType(grid, QString::fromUtf8(text, 1));
    QWidget* edit = nullptr;
    for (QObject* child : grid->viewport()->children())
      if (auto* e = qobject_cast<QWidget*>(child); e && e->property(kCellEditorProperty).toBool() && !e->isHidden())
        edit = e;
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->hasFocus());
    quortest::WindowType(grid, QString::fromUtf8(text + 1));
    quortest::WindowKey(grid, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return EditDone(grid); }));
    quortest::SettleRounds();
  }
  QAction* Action(const char* name) const { return frame->findChild<QAction*>(QString::fromUtf8(name)); }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir, path;
  QPointer<CMainFrame> frame;
};

TEST_F(UserFlow, DrawEditRedrawSaveAndStartAgain) {
  Start();
  CQuorvidView* view = frame->OpenDocumentFile(path);
  ASSERT_NE(view, nullptr);
  quortest::SettleRounds();
  Panes p = PanesOf(view);
  ASSERT_TRUE(p.wnd && p.strip && p.input && p.image);
  if (!p.image->m_3DCtrl.context() || !p.image->m_3DCtrl.context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this display";
  CGLView& gl = *p.image->m_3DCtrl.m_pGLView;
  gl.m_bShowNavigation = gl.m_bShowButtons = 0;
  EXPECT_EQ(DrawnPixels(Frame(p.image)), 0) << "nothing drawn before the button is pressed";

  // The button: the plot is drawn into the preview.
  ClickButton(p.strip);
  ASSERT_TRUE(WaitUntil([&] { return gl.m_database.m_ImageArray.GetSize() == 5; }))
      << gl.m_database.m_ImageArray.GetSize();
  EXPECT_DOUBLE_EQ(PlotLength(gl), 60.0);
  const QImage first = Frame(p.image);
  EXPECT_GT(DrawnPixels(first), 100);
  quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-userflow-1"));

  // A new length typed into the grid, the button again: a different plot.
  ASSERT_GE(p.input->m_grid->GetRowCount(), 2);
  EXPECT_EQ(p.input->m_grid->GetItemText(0, 1), "60");
  TypeValue(p.input->m_grid, 0, "150");
  EXPECT_EQ(p.input->m_grid->GetItemText(0, 1), "150");
  EXPECT_TRUE(frame->IsModified(view));
  ClickButton(p.strip);
  ASSERT_TRUE(WaitUntil([&] { return PlotLength(gl) == 150.0; })) << PlotLength(gl);
  EXPECT_EQ(gl.m_database.m_ImageArray.GetSize(), 5) << "the old plot is replaced";
  const QImage second = Frame(p.image);
  EXPECT_GT(DrawnPixels(second), 100);
  EXPECT_NE(second, first);
  quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-userflow-2"));

  // Save from the menu, then close the program: nothing is asked, the file has the value.
  Action("ID_FILE_SAVE")->trigger();
  EXPECT_FALSE(frame->IsModified(view)) << "a saved document counts as unchanged";
  JScript saved;
  ASSERT_EQ(saved.ReadFile(path, 0), 1);
  EXPECT_EQ(saved.m_variables.GetValue("len"), "150");
  frame->setGeometry(60, 70, 980, 690);
  quortest::SettleRounds();
  const QSize size = frame->size();
  const size_t asked = ui.messages.size();
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(ui.messages.size(), asked);
  delete frame.data();
  quortest::SettleRounds();

  // Start again: same size, the script first among the recent files, and its menu entry
  // opens it with the saved value in the grid.
  Start();
  EXPECT_EQ(frame->size(), size);
  ASSERT_FALSE(frame->RecentFiles().empty());
  EXPECT_EQ(frame->RecentFiles().front(), path);
  auto* recent = frame->findChild<QMenu*>(QStringLiteral("RecentFiles"));
  ASSERT_NE(recent, nullptr);
  ASSERT_FALSE(recent->actions().isEmpty());
  EXPECT_TRUE(recent->actions().front()->text().contains(QString::fromStdString(path)));
  recent->actions().front()->trigger();
  quortest::SettleRounds();
  ASSERT_NE(frame->CurrentView(), nullptr);
  EXPECT_EQ(frame->CurrentView()->Doc()->path, path);
  p = PanesOf(frame->CurrentView());
  ASSERT_TRUE(p.input);
  EXPECT_EQ(p.input->m_grid->GetItemText(0, 1), "150");
}

// The shipped sample as a person meets it: copied into a folder of their own, opened,
// its button designs the site into the plan and the 3-D model, a steeper fill slope typed
// into the grid gives another design, the script is saved and the program closed, and
// the next start offers it again among the recent files with the saved slope.
TEST_F(UserFlow, TheSampleSiteDesignsDrawsAndComesBack) {
  const fs::path sample = quortest::StageDir() / "samples" / "site";
  const fs::path mine = fs::path(dir) / "site";
  fs::create_directories(mine);
  for (const char* f : {"site.qcf", "site.lua", "hill.xyz"}) fs::copy_file(sample / f, mine / f);
  const std::string site = (mine / "site.qcf").string();
  Start();
  CQuorvidView* view = frame->OpenDocumentFile(site);
  ASSERT_NE(view, nullptr);
  quortest::SettleRounds();
  Panes p = PanesOf(view);
  ASSERT_TRUE(p.wnd && p.strip && p.input);
  auto* preview = dynamic_cast<CScWndPreview*>(p.wnd->GetWndPtr(-1, "view"));
  ASSERT_NE(preview, nullptr);
  auto* plan = dynamic_cast<CViewDraw*>(preview->GetView(0));
  auto* model = dynamic_cast<CViewImage*>(preview->GetView(1));
  ASSERT_TRUE(plan && model) << "a plan tab and a 3-D tab";
  ASSERT_EQ(p.strip->m_tabButton.count(), 2);
  ASSERT_EQ(p.input->m_grid->GetItemText(1, 0), "填方坡率");
  EXPECT_EQ(p.input->m_grid->GetItemText(1, 1), "1.5");
  EXPECT_TRUE(plan->GetObjects()->empty()) << "nothing is designed before a button is pressed";
  CGLView& gl = *model->m_3DCtrl.m_pGLView;
  gl.m_bShowNavigation = gl.m_bShowButtons = 0;

  // Each button designs the site into its view and brings that view to the front.
  const auto design = [&](int button) {
    quortest::WindowClick(&p.strip->m_tabButton, Qt::LeftButton, {}, p.strip->m_tabButton.tabRect(button).center());
    quortest::SettleRounds();
    ASSERT_TRUE(WaitUntil([&] { return quortest::TimersFired(p.wnd); }));
  };
  const auto planShot = [&](const char* name) {
    preview->m_pTabView->SetCurView(preview->GetViewTab(0));
    quortest::SettleRounds();
    const QImage img = plan->grab().toImage();
    quortest::SaveShot(img, QStringLiteral("quorvid-sample-") + name);
    return img;
  };
  const auto modelShot = [&](const char* name) {
    preview->m_pTabView->SetCurView(preview->GetViewTab(1));
    const QImage img = Frame(model);
    quortest::SaveShot(img, QStringLiteral("quorvid-sample-") + name);
    return img;
  };
  design(1);
  ASSERT_TRUE(WaitUntil([&] { return gl.m_database.m_ImageArray.GetSize() > 0; })) << "the design reached the model";
  EXPECT_EQ(preview->m_pTabView->GetCurView(), preview->GetViewTab(1)) << "the 3-D tab came forward";
  design(0);
  ASSERT_TRUE(WaitUntil([&] { return !plan->GetObjects()->empty(); })) << "the design reached the plan";
  EXPECT_EQ(preview->m_pTabView->GetCurView(), preview->GetViewTab(0)) << "the plan tab came forward";
  EXPECT_GT(plan->GetObjects()->size(), 50u) << "slopes, daylight line, platform, contours, road, texts";
  quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-sample-window"));
  const QImage plan1 = planShot("plan-1");
  EXPECT_GT(DrawnPixels(plan1), 2000) << "the plan shows the design";
  {
    // The platform (110..150 by 55..85) lies where the terrain gives way to the design
    // surface: the plan paints that surface there, not the view's black background.
    const QPointF a = plan->DrawingToClient(JPoint3d(110, 55, 0));
    const QPointF b = plan->DrawingToClient(JPoint3d(150, 85, 0));
    const QRect platform = QRectF(a, b).normalized().toRect().adjusted(2, 2, -2, -2);
    ASSERT_GT(platform.width() * platform.height(), 100);
    int background = 0, all = 0;
    for (int y = platform.top(); y <= platform.bottom(); ++y)
      for (int x = platform.left(); x <= platform.right(); ++x, ++all)
        if (plan1.rect().contains(x, y) && IsBackground(plan1.pixel(x, y))) ++background;
    EXPECT_LT(background, all / 10) << "the view's background shows through the platform";
  }
  const bool hasGL = model->m_3DCtrl.context() && model->m_3DCtrl.context()->isValid();
  QImage model1;
  if (hasGL) {
    model1 = modelShot("model-1");
    EXPECT_GT(DrawnPixels(model1), 2000) << "the 3-D model shows the design";
    quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-sample-window-3d"));
  }

  // A gentler fill slope reaches further out: another design in both views.
  TypeValue(p.input->m_grid, 1, "3");
  EXPECT_EQ(p.input->m_grid->GetItemText(1, 1), "3");
  EXPECT_TRUE(frame->IsModified(view));
  design(0);
  design(1);
  const QImage plan2 = planShot("plan-2");
  EXPECT_GT(DrawnPixels(plan2), 2000);
  EXPECT_NE(plan2, plan1) << "the new slope changed the plan";
  if (hasGL) {
    EXPECT_NE(modelShot("model-2"), model1) << "the new slope changed the model";
  }
  std::vector<std::string> listing;
  for (const auto& e : fs::directory_iterator(mine)) listing.push_back(e.path().filename().string());
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, (std::vector<std::string>{"hill.xyz", "site.lua", "site.qcf"}))
      << "a run from the window writes no files";

  // Saved from the menu and closed: no question; the file keeps the slope and actions.
  Action("ID_FILE_SAVE")->trigger();
  EXPECT_FALSE(frame->IsModified(view));
  JScript saved;
  ASSERT_EQ(saved.ReadFile(site, 0), 1);
  EXPECT_EQ(saved.m_variables.GetValue("fillSlope"), "3");
  EXPECT_EQ(saved.m_actions.GetSize(), 3);
  frame->setGeometry(50, 60, 1040, 720);
  quortest::SettleRounds();
  const QSize size = frame->size();
  const size_t asked = ui.messages.size();
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(ui.messages.size(), asked);
  delete frame.data();
  quortest::SettleRounds();

  // The next start: the same size, the sample first among the recent files; opened from
  // there it shows the saved slope.
  Start();
  EXPECT_EQ(frame->size(), size);
  ASSERT_FALSE(frame->RecentFiles().empty());
  EXPECT_EQ(frame->RecentFiles().front(), site);
  auto* recent = frame->findChild<QMenu*>(QStringLiteral("RecentFiles"));
  ASSERT_NE(recent, nullptr);
  ASSERT_FALSE(recent->actions().isEmpty());
  recent->actions().front()->trigger();
  quortest::SettleRounds();
  ASSERT_NE(frame->CurrentView(), nullptr);
  EXPECT_EQ(frame->CurrentView()->Doc()->path, site);
  p = PanesOf(frame->CurrentView());
  ASSERT_TRUE(p.input);
  EXPECT_EQ(p.input->m_grid->GetItemText(1, 1), "3");
}

// A button whose run closes its own document (the tab goes while the run is under way):
// the window goes, the program and the other document stay.
CMainFrame* g_frame = nullptr;
void CloseFrontDocument() {
  if (g_frame && g_frame->CurrentView()) g_frame->CloseDocument(g_frame->CurrentView());
}

// By a click on the button and by its hot key in the parameter grid.
class ClosingRun : public UserFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(ClosingRun, LeavesTheProgramStanding) {
  const bool byKey = GetParam();
  JScript s = PlotScript();
  s.m_actions[1].m_asCode.push_back("JCallFunction('TestCloseFront', '', '')");
  s.m_sFilePath = dir + "/closing.qcf";
  ASSERT_EQ(s.SaveFile(s.m_sFilePath, 0), 1);
  STDGlobeInfo()->AddFunction("QC_TestCloseFront", &CloseFrontDocument, 0);
  Start();
  g_frame = frame.data();
  ASSERT_NE(frame->OpenDocumentFile(path), nullptr);
  CQuorvidView* view = frame->OpenDocumentFile(s.m_sFilePath);
  ASSERT_NE(view, nullptr);
  quortest::SettleRounds();
  Panes p = PanesOf(view);
  ASSERT_TRUE(p.wnd && p.strip);
  ASSERT_TRUE(p.input);
  if (byKey) {
    // Focus in the grid as a click on a name gives it, then the key to the window.
    QRect name;
    ASSERT_TRUE(p.input->m_grid->GetCellRect(1, 0, &name));
    quortest::WindowClick(p.input->m_grid->viewport(), Qt::LeftButton, {}, name.center());
    ASSERT_TRUE(p.input->m_grid->hasFocus());
    quortest::WindowKey(p.input->m_grid, Qt::Key_D, Qt::ControlModifier);
  } else
    ClickButton(p.strip);
  quortest::SettleRounds();
  EXPECT_TRUE(WaitUntil([&] { return p.wnd.isNull(); })) << "the closed tab's window is gone";
  ASSERT_EQ(frame->Views().size(), 1u);
  EXPECT_EQ(frame->Views().front()->Doc()->path, path);
  EXPECT_TRUE(frame->isVisible());
  g_frame = nullptr;
}

INSTANTIATE_TEST_SUITE_P(ClickOrKey, ClosingRun, ::testing::Bool());

}  // namespace
