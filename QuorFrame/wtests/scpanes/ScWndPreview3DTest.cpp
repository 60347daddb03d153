// The preview pane's 3-D view on a real OpenGL context: the script's preview item shown
// from the start, a button's run shown in the view, and entities of the run added,
// fitted and cleared by style items, at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLContext>
#include <QTest>
#include <cstdio>
#include <memory>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorTestUtil.h"
#include "QuorView/JSolid.h"
#include "QuorView/ui/CGLView.h"
#include "UiRecorder.h"
#include "../frames/SceneSolids.h"

namespace {

using framestest::Box;
using framestest::IsBackground;

// Counts the pixels that `IsBackground` rejects, so 0 means an empty picture; a null image also
// gives 0.
int DrawnPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!IsBackground(img.pixel(x, y))) ++n;
  return n;
}

// Runs each test once per site listed at the end. `wnd` owns the window that `Open` builds, and
// the other helpers work on that window, so `Open` comes first.
class ScPreview3DTest : public ::testing::TestWithParam<JPoint3d> {
 protected:
  static void SetUpTestSuite() { quortest::GLApp(); }
  void SetUp() override { plat::SetUiHost(&rec); }
  // The window goes first, while `rec` is still the UI host for whatever its closing reports.
  // `m_pOut` is cleared because a test may have aimed it at a local of its own body.
  void TearDown() override {
    wnd.reset();
    quortest::SettleRounds();
    RunningScript()->m_pOut = nullptr;
    plat::SetUiHost(nullptr);
  }

  // Builds the window from layout text and returns its first preview pane, or null if there is
  // none. Entries in `views` are separated by semicolons; an empty `views` leaves the pane to show
  // the script's own preview item and actions.
  CScWndPreview* Open(JScript script, const std::string& views,
                      const std::string& buttons = std::string()) {
    CRunJScriptOut out(script);
    out.m_saDialog = {"window=||=0,0,420,360,0,0,1", "view=||=0,0,400,300,0,0,3=||=" + views};
    if (!buttons.empty()) out.m_saDialog.push_back("button=||=0,310,400,30=||=" + buttons);
    wnd = std::make_unique<CDlgScriptWindow>();
    CDlgScriptWindow::InitDlg(wnd.get(), script, out, nullptr, 0, 1);
    wnd->m_sWndName.clear();
    quortest::SettleRounds();
    for (CDlgScriptWnd* p : wnd->m_arWnd)
      if (auto* pane = dynamic_cast<CScWndPreview*>(p)) return pane;
    return nullptr;
  }
  // Gives null when the view is no `CViewImage` or has no valid OpenGL context; the tests then
  // skip instead of failing.
  CViewImage* View(CScWndPreview* pane, int desc) {
    auto* view = dynamic_cast<CViewImage*>(pane->GetView(desc));
    if (view && (!view->m_3DCtrl.context() || !view->m_3DCtrl.context()->isValid())) return nullptr;
    return view;
  }
  // The 1 matches the place of the view entry in the layout made by `Open`, where the window entry
  // is 0.
  void Style(const std::string& name, const std::string& key, const std::string& arg) {
    BillItem item(name, key, arg);
    wnd->SetPaneStyle(1, item);
    quortest::SettleRounds();
  }
  // The repaint is requested and its events are processed before the grab, so the picture reflects
  // the latest change to the view.
  QImage Frame(CViewImage* view) {
    view->m_3DCtrl.update();
    quortest::SettleRounds();
    return view->m_3DCtrl.grabFramebuffer();
  }

  plat::UiRecorder rec;
  std::unique_ptr<CDlgScriptWindow> wnd;
};

TEST_P(ScPreview3DTest, PreviewItemShowsFromTheStart) {
  JScript s;
  s.m_actions.RemoveAll();
  // One default action beside the preview item makes the two views counted below.
  s.m_actions.Add(JAction());
  s.m_preview.Database().AddImgToDb(Box(GetParam(), 5));
  CScWndPreview* pane = Open(s, "");
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->m_recView.GetSize(), 2);  // the preview item, then the drawing action
  CViewImage* view = View(pane, 0);
  if (!view) GTEST_SKIP() << "no OpenGL context on this display";
  // These overlays would be counted as drawn pixels, so they are off before a frame is measured.
  view->m_3DCtrl.m_pGLView->m_bShowNavigation = view->m_3DCtrl.m_pGLView->m_bShowButtons = 0;
  EXPECT_EQ(view->m_3DCtrl.m_pGLView->m_database.m_ImageArray.GetSize(), 1);
  EXPECT_GT(DrawnPixels(Frame(view)), 100);
  // The action's view exists but holds nothing, as no run has happened yet.
  CViewImage* plain = dynamic_cast<CViewImage*>(pane->GetView(1));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_3DCtrl.m_pGLView->m_database.m_ImageArray.GetSize(), 0);
}

TEST_P(ScPreview3DTest, ButtonRunShowsItsDrawing) {
  const JPoint3d at = GetParam();
  char line[2][200];
  for (int i = 0; i < 2; ++i)
    std::snprintf(line[i], sizeof line[i],
                  "outputimage('LINE=|=%.3f,%.3f,0=|=%.3f,%.3f,0=|=0=|=1')", at.x, at.y + 20 * i,
                  at.x + 60, at.y + 20 * i);
  JScript s;
  s.m_actions.RemoveAll();
  JAction draw;
  draw.m_sName = "draw";
  draw.m_nKind = JAction::kDrawing;
  draw.m_asCode = {line[0], line[1]};
  s.m_actions.Add(draw);
  s.SetCurrentAction(0);
  CScWndPreview* pane = Open(s, "3D,Model", "Draw,act::0>>1");
  ASSERT_NE(pane, nullptr);
  CViewImage* view = View(pane, 0);
  if (!view) GTEST_SKIP() << "no OpenGL context on this display";
  CGLView& gl = *view->m_3DCtrl.m_pGLView;
  gl.m_bShowNavigation = gl.m_bShowButtons = 0;
  // The blank baseline shows that opening the window does not run the action, so later ink comes
  // from the click.
  EXPECT_EQ(DrawnPixels(Frame(view)), 0);

  CScWndButton* buttons = nullptr;
  for (CDlgScriptWnd* p : wnd->m_arWnd)
    if (auto* b = dynamic_cast<CScWndButton*>(p)) buttons = b;
  ASSERT_NE(buttons, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd.get(), quortest::kStateWaitMs));
  quortest::WindowClick(&buttons->m_tabButton, Qt::LeftButton, Qt::NoModifier,
                        buttons->m_tabButton.tabRect(0).center());
  quortest::SettleRounds();
  EXPECT_EQ(gl.m_database.m_ImageArray.GetSize(), 2);
  const QImage img = Frame(view);
  // Two horizontal lines fitted to the view: ink in two separate rows of the picture.
  int inkedRows = 0;
  // A line may be several pixels thick, so adjoining inked rows count once: with ink in rows 50,
  // 51 and 120 the count rises at 50 and 120 and ends at 2.
  bool inRun = false;
  for (int y = 0; y < img.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < img.width() && !ink; ++x) ink = !IsBackground(img.pixel(x, y));
    if (ink && !inRun) ++inkedRows;
    inRun = ink;
  }
  EXPECT_EQ(inkedRows, 2);
}

TEST_P(ScPreview3DTest, RunEntitiesAddFitAndClear) {
  JScript s;
  s.m_actions.RemoveAll();
  CScWndPreview* pane = Open(s, "word,Doc;3D,Model");
  ASSERT_NE(pane, nullptr);
  // The 3-D view is second in the list. A Qt OpenGL widget gets its context when first shown, so
  // the view is brought to the front before `View` checks for one.
  pane->m_pTabView->SetCurView(1);
  quortest::SettleRounds();
  CViewImage* view = View(pane, 1);
  if (!view) GTEST_SKIP() << "no OpenGL context on this display";
  CGLView& gl = *view->m_3DCtrl.m_pGLView;
  gl.m_bShowNavigation = gl.m_bShowButtons = 0;

  const JPoint3d at = GetParam();
  // `RunningScript()` gets a plain pointer to this local, so `out` has to stay alive through the
  // style calls below.
  CRunJScriptOut out;
  out.m_db.AddImgToDb(Box(at, 2));
  out.m_db.AddImgToDb(Box(JPoint3d(at.x + 30, at.y + 10, 0), 2));
  RunningScript()->m_pOut = &out;

  // Both ways of addressing the view are used, "1" and "1:1", with entity indexes 0 and 1. The
  // total of 2 requires that the second call keeps what the first one added.
  Style("1", "img", "0");
  Style("1:1", "IMAGE", "1");
  EXPECT_EQ(gl.m_database.m_ImageArray.GetSize(), 2);
  Style("1", "img", "ZoomAll");
  const QImage fitted = Frame(view);
  EXPECT_GT(DrawnPixels(fitted), 20);
  // The visible box is read from the view itself and then through the pane's "zoom" style; both
  // have to give the same text.
  JBoundingBox box;
  gl.GetViewBox(box);
  EXPECT_TRUE(box.isValid(0.0));
  BillItem zoom("1", "zoom", "");
  wnd->GetPaneStyle(1, zoom);
  EXPECT_EQ(zoom.m_sInfo, box.GetDataToString());

  Style("1", "EnableRotate", "0");
  EXPECT_EQ(view->m_3DCtrl.m_bRotate, 0);
  // Clearing has to empty the view's database and also the picture, hence the two checks.
  Style("1", "img", "clear");
  EXPECT_EQ(gl.m_database.m_ImageArray.GetSize(), 0);
  EXPECT_EQ(DrawnPixels(Frame(view)), 0);

  // A drawing file named by the script replaces what the view shows.
  const std::string file = quortest::FreshDir("scpreview3d") + "/model.jif";
  // `out` still holds its two boxes, so a count of 1 after loading means only the file's box is in
  // the view.
  JDatabase model;
  model.AddImgToDb(Box(JPoint3d(at.x + 5, at.y - 5, 0), 3));
  ASSERT_EQ(model.SaveFile(file, 0), 1);
  Style("1", "jif", file);
  Style("1", "img", "FitAll");
  EXPECT_EQ(gl.m_database.m_ImageArray.GetSize(), 1);
  EXPECT_GT(DrawnPixels(Frame(view)), 20);
}

// The far sites test precision. Near 3.9e7, neighbouring 32-bit floats are 4 apart, so shapes a
// few units wide would be distorted if drawn from raw coordinates in that format.
INSTANTIATE_TEST_SUITE_P(
    Sites, ScPreview3DTest,
    ::testing::Values(JPoint3d(0, 0, 0), JPoint3d(5e5, 4e6, 0), JPoint3d(3.9e7, 4e6, 0)),
    [](const auto& info) {
      // Names follow the order of the values above. Any index past 1 becomes "Zone", and
      // GoogleTest needs unique names, so a fourth site needs its own case here.
      return std::string(info.index == 0 ? "Origin" : info.index == 1 ? "Survey" : "Zone");
    });

}  // namespace
