#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QTest>
#include <QTextEdit>

#include <filesystem>
#include <memory>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/frame/CSizingControlBarCF.h"
#include "QuorCtrl/frame/CViewBar.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorStd/CDataFile.h"
#include "QuorWidgetTest.h"

namespace {

std::string TestFile(const char* name) {
  const std::string dir = std::string(std::getenv("QUORVID_TEST_ROOT")) + "/frame";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + name;
  std::filesystem::remove(path);
  return path;
}

struct Frame {
  Frame() {
    quortest::WidgetApp();
    w = std::make_unique<QMainWindow>();
    w->setCentralWidget(new QTextEdit);
    w->resize(1000, 760);
    a = new CSizingControlBarCF;
    b = new CSizingControlBarCF;
    c = new CSizingControlBarCF;
    a->Create("Library", w.get(), 101, CSizingControlBar::kDefaultStyle);
    b->Create("Output", w.get(), 102,
              CSizingControlBar::WS_CHILD | CSizingControlBar::WS_VISIBLE |
                  CSizingControlBar::CBRS_ALIGN_BOTTOM);
    c->Create("Tree", w.get(), 103,
              CSizingControlBar::WS_CHILD | CSizingControlBar::WS_VISIBLE |
                  CSizingControlBar::CBRS_ALIGN_RIGHT);
    for (auto* bar : {a, b, c}) bar->setWidget(new QTextEdit(bar));
  }
  void Show() {
    w->show();
    quortest::Settle(50);
  }
  std::unique_ptr<QMainWindow> w;
  CSizingControlBarCF *a, *b, *c;
};

TEST(DockingBar, FrameRestoresBarSizesSidesAndVisibility) {
  const std::string file = TestFile("Frame.ini");
  {
    Frame f;
    f.Show();
    // The user moves the library bar to the right, widens it, heightens the output bar
    // and closes the tree bar.
    f.w->addDockWidget(Qt::RightDockWidgetArea, f.a);
    quortest::Settle(30);
    f.w->resizeDocks({f.a}, {260}, Qt::Horizontal);
    f.w->resizeDocks({f.b}, {170}, Qt::Vertical);
    f.c->hide();
    quortest::Settle(50);
    ASSERT_EQ(f.a->GetDockBarID(), CSizingControlBar::AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_EQ(f.a->m_sizeVert.width(), 260);
    ASSERT_EQ(f.b->m_sizeHorz.height(), 170);
    CSizingControlBar::GlobalSaveState(f.w.get(), "FrameTest", file);
    ASSERT_EQ(CWndOpr::SaveBarState(f.w.get(), "FrameTest.BarState", file), 1);
  }
  CDataFile ini(file);
  EXPECT_EQ(ini.GetData("FrameTest-SCBar-101", "Ver", std::string()), "5.6.60105");
  EXPECT_EQ(ini.GetData("FrameTest-SCBar-101", "sizeVertCX", 0), 260);
  EXPECT_EQ(ini.GetData("FrameTest-SCBar-102", "sizeHorzCY", 0), 170);

  Frame g;  // made with the default layout, then restored as the frames do
  CSizingControlBar::GlobalLoadState(g.w.get(), "FrameTest", file);
  ASSERT_EQ(CWndOpr::LoadBarState(g.w.get(), "FrameTest.BarState", file), 1);
  g.Show();
  EXPECT_EQ(g.w->dockWidgetArea(g.a), Qt::RightDockWidgetArea);
  EXPECT_EQ(g.w->dockWidgetArea(g.b), Qt::BottomDockWidgetArea);
  EXPECT_EQ(g.a->width(), 260);
  EXPECT_EQ(g.b->height(), 170);
  EXPECT_TRUE(g.a->isVisible());
  EXPECT_FALSE(g.c->isVisible());
  EXPECT_EQ(g.a->m_sizeVert.width(), 260);
}

TEST(DockingBar, LoadStateKeepsMinimumsAndIgnoresOtherVersions) {
  const std::string file = TestFile("Sizes.ini");
  Frame f;
  CDataFile ini(file);
  const std::string sec = CSizingControlBar::StateSection("Dict", 101);
  ASSERT_EQ(sec, "Dict-SCBar-101");
  // Another version's record changes nothing.
  ini.SetData(sec, "Ver", "5.6.60104");
  ini.SetData(sec, "sizeVertCX", 400);
  f.a->LoadState("Dict", file);
  EXPECT_EQ(f.a->m_sizeVert, QSize(300, 200));

  ini.SetData(sec, "Ver", "5.6.60105");
  ini.SetData(sec, "sizeVertCX", 10);   // below the side minimum of 33
  ini.SetData(sec, "sizeFloatCX", 5);   // below the floating minimum of 37
  ini.SetData(sec, "sizeHorzCY", 222);  // missing keys keep the current value
  f.a->LoadState("Dict", file);
  EXPECT_EQ(f.a->m_sizeVert, QSize(33, 200));
  EXPECT_EQ(f.a->m_sizeFloat, QSize(37, 200));
  EXPECT_EQ(f.a->m_sizeHorz, QSize(300, 222));

  // Two bars with one id under one prefix share the section.
  f.a->m_sizeHorz = QSize(111, 99);
  f.a->SaveState("Dict", file);
  CSizingControlBarCF twin;
  twin.Create("Twin", f.w.get(), 101);
  twin.LoadState("Dict", file);
  EXPECT_EQ(twin.m_sizeHorz, QSize(111, 99));
  EXPECT_EQ(twin.m_sizeVert, QSize(33, 200));
}

TEST(DockingBar, CreateNeedsAFrame) {
  quortest::WidgetApp();
  QMainWindow w;
  CSizingControlBar bar;
  EXPECT_FALSE(bar.Create("Lost", nullptr, 7));
  EXPECT_TRUE(bar.Create("Found", &w, QSize(120, 90), true, 7));
  EXPECT_EQ(bar.m_sizeFloat, QSize(120, 90));
  EXPECT_EQ(bar.GetDlgCtrlID(), 7);
  EXPECT_EQ(CWndOpr::BarIdOf(&w, &bar), 7);
}

TEST(DockingBar, DraggingAnEdgeResizesWithinLimits) {
  Frame f;
  f.a->SetSCBStyle(CSizingControlBar::SCBS_SHOW_EDGES | CSizingControlBar::SCBS_EDGE_LEFT);
  EXPECT_EQ(f.a->GetSCBStyle(), CSizingControlBar::SCBS_SHOW_EDGES);  // edge bits are computed
  f.Show();
  f.w->resizeDocks({f.a}, {200}, Qt::Horizontal);
  quortest::Settle(30);
  f.a->RecalcNcArea();
  // Docked left: its edge faces the frame's interior on the right.
  const QRect edge = f.a->GetEdgeRect(2);
  ASSERT_FALSE(edge.isEmpty());
  EXPECT_EQ(edge.width(), 5);
  EXPECT_EQ(f.a->OnNcHitTest(edge.center()), CSizingControlBar::HTRIGHT);
  EXPECT_TRUE(f.a->GetEdgeRect(0).isEmpty());

  const QPoint start = f.a->mapToGlobal(edge.center());
  QTest::mousePress(f.a, Qt::LeftButton, Qt::NoModifier, edge.center());
  ASSERT_TRUE(f.a->m_bTracking);
  EXPECT_FALSE(f.a->IsSideTracking());
  f.a->OnTrackUpdateSize(start + QPoint(60, 0));
  EXPECT_EQ(f.a->m_sizeVert.width(), 260);
  f.a->OnTrackUpdateSize(start - QPoint(1000, 0));  // not below the minimum
  EXPECT_EQ(f.a->m_sizeVert.width(), 33);
  f.a->OnTrackUpdateSize(start + QPoint(5000, 0));  // not past the free client area
  EXPECT_LE(f.a->m_sizeVert.width(), f.a->TrackMax().width());
  EXPECT_LT(f.a->m_sizeVert.width(), 1000);
  f.a->OnTrackUpdateSize(start + QPoint(90, 0));
  f.a->StopTracking();
  quortest::Settle(50);
  EXPECT_FALSE(f.a->m_bTracking);
  EXPECT_EQ(f.a->width(), 290);
}

TEST(DockingBar, FloatingBarHasNoGripAndNoEdges) {
  Frame f;
  f.Show();
  ASSERT_NE(f.a->GripperWidget(), nullptr);
  f.a->setFloating(true);
  quortest::Settle(30);
  EXPECT_TRUE(f.a->IsFloating());
  EXPECT_FALSE(f.a->HasGripper());
  EXPECT_EQ(f.a->GripperWidget(), nullptr);
  EXPECT_EQ(f.a->OnNcHitTest(QPoint(1, 1)), CSizingControlBar::HTCLIENT);
  EXPECT_EQ(f.a->OnNcHitTest(QPoint(f.a->width() - 2, 10)), CSizingControlBar::HTCLIENT);
  f.a->setFloating(false);
  quortest::Settle(30);
  EXPECT_NE(f.a->GripperWidget(), nullptr);
}

TEST(DockingBar, CloseButtonHidesOnlyWhenReleasedOverIt) {
  Frame f;
  f.Show();
  QWidget* grip = f.a->GripperWidget();
  ASSERT_NE(grip, nullptr);
  const QRect btn = f.a->m_biHide.GetRect();
  ASSERT_TRUE(grip->rect().contains(btn)) << "the button lies inside the strip";
  EXPECT_EQ(btn.size(), QSize(11, 11));
  EXPECT_EQ(f.a->OnNcHitTest(btn.center() + grip->pos()), CSizingControlBar::HTCLOSE);
  // Pressed over the button, released elsewhere: the bar stays.
  QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, btn.center());
  QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  quortest::Settle(10);
  EXPECT_TRUE(f.a->isVisible());
  QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, btn.center());
  QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, btn.center());
  quortest::Settle(10);
  EXPECT_FALSE(f.a->isVisible());
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  int n = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++n;
    return false;
  }
};

QRgb CaptionPixel(CSizingControlBarCF* bar) {
  QWidget* grip = bar->GripperWidget();
  const QImage img = grip->grab().toImage();
  const QRect cap = bar->CaptionRect(bar->GripClientRect());
  return img.pixel(cap.left() + 1, cap.center().y());
}

TEST(DockingBar, EveryCaptionWhoseFocusStateChangedRepaints) {
  Frame f;
  f.Show();
  f.w->activateWindow();
  QWidget* editA = f.a->widget();
  QWidget* editC = f.c->widget();
  editA->setFocus();
  quortest::Settle(30);
  ASSERT_EQ(f.a->m_bActive, 1);
  EXPECT_EQ(CaptionPixel(f.a), f.a->palette().color(QPalette::Highlight).rgb());

  PaintCounter pa, pc;
  f.a->GripperWidget()->installEventFilter(&pa);
  f.c->GripperWidget()->installEventFilter(&pc);
  editC->setFocus();  // one focus move changes both bars
  quortest::Settle(50);
  EXPECT_EQ(f.a->m_bActive, 0);
  EXPECT_EQ(f.c->m_bActive, 1);
  EXPECT_GT(pa.n, 0) << "the bar that lost the focus repaints";
  EXPECT_GT(pc.n, 0) << "the bar that got the focus repaints";
  EXPECT_EQ(CaptionPixel(f.a), f.a->palette().color(QPalette::Mid).rgb());
  EXPECT_EQ(CaptionPixel(f.c), f.c->palette().color(QPalette::Highlight).rgb());
}

TEST(DockingBar, CaptionFontIsTahomaOrArial) {
  quortest::WidgetApp();
  CSizingControlBarCF bar;
  EXPECT_TRUE(bar.m_sFontFace == "Tahoma" || bar.m_sFontFace == "Arial");
}

struct HookedView : QTextEdit, CQRViewHooks {
  using QTextEdit::QTextEdit;
  void OnInitialUpdate() override { ++updates; }
  int updates = 0;
};

TEST(ViewBar, HostsAViewWithOrWithoutADocument) {
  Frame f;
  CViewBar bare;
  ASSERT_TRUE(bare.Create(f.w.get(), nullptr, nullptr, "Preview", CSizingControlBar::kDefaultStyle, 201));
  ASSERT_NE(bare.GetInnerFrame(), nullptr);
  EXPECT_EQ(bare.GetView(), nullptr);  // no document to join: no view yet
  EXPECT_EQ(bare.AddView(nullptr), 0);
  auto* v = new HookedView;
  EXPECT_EQ(bare.AddView(v), 1);
  EXPECT_EQ(v->updates, 1);
  EXPECT_EQ(CQRDocument::DocumentOf(v), nullptr);
  EXPECT_EQ(bare.GetInnerFrame()->centralWidget(), v);

  CQRDocument doc;
  CCreateContext ctx;
  ctx.m_pCurrentDoc = &doc;
  CViewBar withDoc;
  ASSERT_TRUE(withDoc.Create(
      f.w.get(), [](QWidget* p) { return new HookedView(p); }, &ctx, "Tree",
      CSizingControlBar::kDefaultStyle, 202));
  ASSERT_NE(withDoc.GetView(), nullptr);
  EXPECT_EQ(CQRDocument::DocumentOf(withDoc.GetView()), &doc);
  auto* second = new HookedView;
  EXPECT_EQ(withDoc.AddView(second), 1);
  EXPECT_EQ(CQRDocument::DocumentOf(second), &doc);
  f.Show();
  // The inner frame fills the bar.
  EXPECT_EQ(withDoc.GetInnerFrame()->geometry().width(), withDoc.widget()->width());
  EXPECT_TRUE(second->isVisible());
}

}  // namespace
