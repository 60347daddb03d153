// The drawing frame: one frame per title, its default tabs, what a failed window load
// leaves behind, and the placement and bar layout it remembers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QToolBar>
#include <cstdio>
#include <string>

#include "QuorGLTestApp.h"
#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorFrame/ui/CDrawTool.h"
#include "QuorFrame/ui/CFrameImage.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"

namespace {

const char* const kTitles[] = {"道路 平面", "桥梁 立面", "plan"};

int LiveFrames() {
  int n = 0;
  for (QWidget* w : QApplication::allWidgets()) n += dynamic_cast<CFrameImage*>(w) != nullptr;
  return n;
}

CFrameImage* Registered(const std::string& title) {
  return dynamic_cast<CFrameImage*>(STDGlobeInfo()->WndLookUp(CFrameImage::kClassKey, title));
}

class FrameImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    STDGlobeInfo()->m_bNoWindow = 0;
  }
  void TearDown() override {
    STDGlobeInfo()->m_bNoWindow = 0;
    for (const char* t : kTitles)
      if (CFrameImage* f = Registered(t)) f->close();
    quortest::SettleRounds();
  }
  static CFrameImage* Open(const std::string& title) {
    CFrameImage* f = nullptr;
    CFrameImage::CreateFrame(f, nullptr, title);
    quortest::SettleRounds();
    return f;
  }
};

TEST_F(FrameImageTest, OneFramePerTitleWithTheDefaultTabs) {
  CFrameImage* f = Open(kTitles[0]);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle().toStdString(), "Quorsketch - 道路 平面");
  EXPECT_EQ(f->m_sKey, "CFrameImage=|=道路 平面");
  EXPECT_EQ(Registered(kTitles[0]), f);

  CCustomTabCtrl& tabs = f->GetTabCtrl();
  EXPECT_EQ(tabs.GetDlgCtrlID(), 30033);
  ASSERT_EQ(tabs.GetItemCount(), 3);
  const char* names[] = {"模型", "布局1", "布局2"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tabs.GetItemText(i), names[i]);
    auto* view = dynamic_cast<CViewImage*>(f->GetView(i));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_3DCtrl.m_pGLView, nullptr);
    // The model on the default colours, the layouts on white.
    EXPECT_EQ(view->m_3DCtrl.m_pGLView->m_nBackMode, i == 0 ? 0 : 1) << names[i];
  }
  EXPECT_EQ(f->GetCurView(), 0);

  // Asked again, the minimised frame comes back; another title gets its own frame.
  f->showMinimized();
  quortest::SettleRounds();
  EXPECT_EQ(Open(kTitles[0]), f);
  EXPECT_FALSE(f->isMinimized());
  EXPECT_EQ(tabs.GetItemCount(), 3);
  CFrameImage* g = Open(kTitles[1]);
  ASSERT_NE(g, nullptr);
  EXPECT_NE(g, f);
  EXPECT_EQ(g->windowTitle().toStdString(), "Quorsketch - 桥梁 立面");

  // What the file opener does: the drawing goes to the model tab, fitted.
  auto* model = dynamic_cast<CViewImage*>(f->GetView(0));
  if (!model->m_3DCtrl.context() || !model->m_3DCtrl.context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this display";
  JDatabase db;
  auto* box = new JSolid();
  box->CreateBox(2, 2, 2, 0);
  box->m_ptPosition = JPoint3d(500000, 4000000, 0);
  box->TransFace2Position();
  box->m_nColor = 1;
  db.m_ImageArray.Add(box);
  model->m_3DCtrl.m_pGLView->m_bShowNavigation = model->m_3DCtrl.m_pGLView->m_bShowButtons = 0;
  model->SetImages(db, 1);
  const QImage img = model->m_3DCtrl.grabFramebuffer();
  const QRgb centre = img.pixel(img.width() / 2, img.height() / 2);
  EXPECT_FALSE(qRed(centre) < 8 && qGreen(centre) < 8 && qBlue(centre) < 8);
}

TEST_F(FrameImageTest, ClosedFrameIsMadeAnew) {
  QPointer<CFrameImage> first(Open(kTitles[0]));
  ASSERT_FALSE(first.isNull());
  first->close();
  quortest::SettleRounds();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(Registered(kTitles[0]), nullptr);

  CFrameImage* again = Open(kTitles[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isVisible());
  EXPECT_EQ(again->GetTabCtrl().GetItemCount(), 3);
}

// A frame whose window cannot be made (here: a run without windows) is neither kept nor
// registered, so the next request makes a real frame instead of "restoring" an empty one.
TEST_F(FrameImageTest, FailedLoadLeavesNothingBehind) {
  quortest::SettleRounds();
  const int before = LiveFrames();
  STDGlobeInfo()->m_bNoWindow = 1;
  CFrameImage* f = reinterpret_cast<CFrameImage*>(1);
  CFrameImage::CreateFrame(f, nullptr, kTitles[2]);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CFrameImage::kClassKey, kTitles[2]), nullptr);
  quortest::SettleRounds();
  EXPECT_EQ(LiveFrames(), before);

  STDGlobeInfo()->m_bNoWindow = 0;
  f = Open(kTitles[2]);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->HasWindow());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->GetTabCtrl().GetItemCount(), 3);
  EXPECT_EQ(f->windowTitle().toStdString(), "Quorsketch - plan");
}

TEST_F(FrameImageTest, PlacementAndBarLayoutComeBack) {
  CFrameImage* f = Open(kTitles[1]);
  ASSERT_NE(f, nullptr);
  f->resize(730, 470);
  f->removeToolBar(f->m_wndToolBar);
  f->addToolBar(Qt::BottomToolBarArea, f->m_wndToolBar);
  f->m_wndToolBar->show();
  quortest::SettleRounds();
  f->close();
  quortest::SettleRounds();

  f = Open(kTitles[1]);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->size(), QSize(730, 470));
  EXPECT_EQ(f->toolBarArea(f->m_wndToolBar), Qt::BottomToolBarArea);
  EXPECT_EQ(f->toolBarArea(f->m_wndMenuBar), Qt::TopToolBarArea);
}

// The file opener of the core reaches the frame by name, with the drawing it read.
TEST_F(FrameImageTest, OpenedByNameWithTheDrawing) {
  JDatabase db;
  auto* box = new JSolid();
  box->CreateBox(2, 2, 2, 0);
  box->m_ptPosition = JPoint3d(500000, 4000000, 0);
  box->TransFace2Position();
  db.m_ImageArray.Add(box);
  CSTDGlobeInfo* g = STDGlobeInfo();
  ASSERT_TRUE(g->HasFunction("QR_OPEN_IMAGE_FRAME"));

  g->SetResult(std::string());
  g->RunFunction("QR_OPEN_IMAGE_FRAME", {"/data/plan.jif", kTitles[2]}, &db);
  EXPECT_EQ(g->GetResult(0), "1");
  CFrameImage* f = Registered(kTitles[2]);
  ASSERT_NE(f, nullptr);
  auto* model = dynamic_cast<CViewImage*>(f->GetView(0));
  ASSERT_NE(model, nullptr);
  JDatabase shown;
  model->GetImages(shown);
  ASSERT_EQ(shown.m_ImageArray.GetSize(), 1);
  EXPECT_NEAR(shown.m_ImageArray.GetBox().XMin(), 499999, 1e-6);
  f->close();
  quortest::SettleRounds();

  g->m_bNoWindow = 1;
  g->SetResult(std::string());
  g->RunFunction("QR_OPEN_IMAGE_FRAME", {"/data/plan.jif", kTitles[2]}, &db);
  EXPECT_EQ(g->GetResult(0), "0");
  EXPECT_EQ(Registered(kTitles[2]), nullptr);
}

// What the CAD plug-in does: a 2-D view as a new tab, filled entity by entity. The
// frame's menu carries the drawing commands out on that view, and only there.
TEST_F(FrameImageTest, TwoDimensionalTabAndItsMenuCommands) {
  CFrameImage* f = Open(kTitles[1]);
  ASSERT_NE(f, nullptr);
  CViewDraw* plan = f->AddNewView2D("平面", "CAD 实体");
  ASSERT_NE(plan, nullptr);
  CCustomTabCtrl& tabs = f->GetTabCtrl();
  ASSERT_EQ(tabs.GetItemCount(), 4);
  EXPECT_EQ(tabs.GetItemText(3), "平面");
  EXPECT_EQ(tabs.GetItemTooltipText(3), "CAD 实体");
  EXPECT_EQ(f->GetActiveView(), plan);
  plan->Add(new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500010, 4000005, 0), "0"));
  plan->Add(new JLine(JPoint3d(500000, 4000005, 0), JPoint3d(500010, 4000000, 0), "0"));
  plan->Init();

  QAction* erase = f->MenuCommand(CViewDraw::ID_EDIT_CLEAR);
  QAction* line = f->MenuCommand(CFrameImage::ID_INSERT_LINE);
  ASSERT_NE(erase, nullptr);
  ASSERT_NE(line, nullptr);
  f->UpdateMenuCommands();
  EXPECT_FALSE(erase->isEnabled());  // nothing selected
  plan->OnEditSelectAll();
  f->UpdateMenuCommands();
  EXPECT_TRUE(erase->isEnabled());
  erase->trigger();
  EXPECT_TRUE(plan->GetObjects()->empty());
  line->trigger();
  EXPECT_EQ(CDrawTool::c_drawShape, shapeLine);
  CDrawTool::c_drawShape = shapeSelection;

  // On the 3-D model tab the drawing commands are off; closing always works.
  f->SetCurView(0);
  f->UpdateMenuCommands();
  EXPECT_FALSE(f->MenuCommand(CViewDraw::ID_MENUITEM_OPEN)->isEnabled());
  EXPECT_FALSE(line->isEnabled());
  QPointer<CFrameImage> watch(f);
  f->MenuCommand(CFrameImage::ID_FILE_CLOSE)->trigger();
  quortest::SettleRounds();
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(Registered(kTitles[1]), nullptr);
}

}  // namespace
