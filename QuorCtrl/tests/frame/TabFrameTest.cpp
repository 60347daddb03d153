/*
 * Builds real tab hosts, fills them with plain label views, and clicks their strips to check which
 * view ends up active, visible and placed where. The single-document frame moves its one document
 * to the view being shown, the MDI frame keeps tabs and child windows in step in both directions,
 * and the pane version lays out strip and views itself. WidgetApp() comes before any widget, and
 * the strip is created before views are added. Settle() lets pending events run after a show or
 * click, so visibility, geometry and deferred deletion are read only after it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/frame/CTabSDIFrameWnd.h"
#include "QuorCtrl/frame/JTabMDIFrameWnd.h"
#include "QuorWidgetTest.h"

namespace {

// A label is enough of a widget to be shown and hidden. The counter proves that AddView runs
// OnInitialUpdate once, not again for a repeated layout or switch.
struct View : QLabel, CQRViewHooks {
  explicit View(const char* t) : QLabel(t) {}
  void OnInitialUpdate() override { ++updates; }
  int updates = 0;
};

// The frame the frame library derives: its own strip id, a title, a veto on closing.
struct DrawFrame : CTabSDIFrameWnd {
  // The strip id is set before CreateTabCtrl and the title before OnCreate; the first test reads
  // both back from the finished strip and window.
  DrawFrame() {
    m_nTabCtrlID = 30033;
    m_sWindowTitle = "Drawing";
    OnCreate();
    CreateTabCtrl();
    resize(500, 400);
  }
  // Returning false makes DeleteActiveView answer 0 and leave the view in place.
  bool OnDeleteActiveView() override { return allowClose; }
  bool allowClose = true;
};

TEST(TabSDIFrame, ViewsShareOneDocumentAndOneIsShown) {
  quortest::WidgetApp();
  DrawFrame f;
  EXPECT_EQ(f.windowTitle().toStdString(), "Drawing");
  EXPECT_EQ(f.GetCurView(), 0);  // nothing selected answers 0
  // Here -1 asks for the active view, so it gives null while the frame is empty and the shown view
  // later on. CJTabView treats -1 as a bad index instead.
  EXPECT_EQ(f.GetView(-1), nullptr);
  // AddView answers 1 on success and 0 for a null view, which must not leave a tab behind: the
  // next view still gets index 0.
  EXPECT_EQ(f.AddView("x", nullptr, "tip"), 0);
  auto* plan = new View("plan");
  auto* model = new View("model");
  ASSERT_EQ(f.AddView("Plan", plan, "first tip"), 1);
  ASSERT_NE(f.GetActiveDocument(), nullptr);
  EXPECT_EQ(plan->updates, 1);
  EXPECT_EQ(f.GetTabCtrl().GetItemTooltipText(0), "");  // the first tab has no tooltip
  ASSERT_EQ(f.AddView("Model", model, "3-D model"), 1);
  EXPECT_EQ(f.GetTabCtrl().GetItemTooltipText(1), "3-D model");
  EXPECT_EQ(f.GetTabCtrl().GetDlgCtrlID(), 30033);
  EXPECT_EQ(f.GetTabCtrl().GetItemTooltipText(CCustomTabCtrl::CTCID_CLOSEBUTTON), "关闭");
  f.show();
  quortest::Settle(20);
  // The new view is shown and attached; the old one waits hidden and detached.
  EXPECT_EQ(f.GetActiveView(), model);
  EXPECT_TRUE(model->isVisible());
  EXPECT_FALSE(plan->isVisible());
  EXPECT_EQ(CQRDocument::DocumentOf(model), f.GetActiveDocument());
  EXPECT_EQ(CQRDocument::DocumentOf(plan), nullptr);
  EXPECT_EQ(f.GetView(-1), model);

  // A click on the first tab switches back.
  QTabBar* bar = f.GetTabCtrl().TabBar();
  // The click goes through the real tab bar, so the whole path from selection change to view
  // switch is covered, not just SetCurView.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
  quortest::Settle(20);
  EXPECT_EQ(f.GetActiveView(), plan);
  EXPECT_TRUE(plan->isVisible());
  EXPECT_FALSE(model->isVisible());
  EXPECT_EQ(CQRDocument::DocumentOf(plan), f.GetActiveDocument());
  EXPECT_EQ(f.GetCurView(), 0);
  // Selecting the shown tab again keeps the document where it is.
  EXPECT_EQ(f.SetCurView(0), 1);
  EXPECT_EQ(CQRDocument::DocumentOf(plan), f.GetActiveDocument());
  // Two tabs allow the indices 0 and 1; an index past them is refused and the shown view stays.
  EXPECT_EQ(f.SetCurView(5), 0);
  EXPECT_EQ(f.windowTitle().toStdString(), "Drawing");
}

TEST(TabSDIFrame, CloseButtonClosesTheShownViewButNeverTheLast) {
  quortest::WidgetApp();
  DrawFrame f;
  auto* a = new View("a");
  auto* b = new View("b");
  f.AddView("A", a, "");
  f.AddView("B", b, "");
  f.show();
  quortest::Settle(10);
  f.allowClose = false;
  // The veto is tested first, while b is still active, so the click below finds b untouched and is
  // what removes it.
  EXPECT_EQ(f.DeleteActiveView(), 0);
  f.allowClose = true;
  // QPointer turns null when its object is destroyed, so the test can ask whether b is gone
  // without touching freed memory.
  QPointer<View> gone(b);
  f.GetTabCtrl().Button(CCustomTabCtrl::CTCID_CLOSEBUTTON)->click();
  quortest::Settle(20);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(f.GetTabCtrl().GetItemCount(), 1);
  EXPECT_EQ(f.GetActiveView(), a);
  EXPECT_TRUE(a->isVisible());
  f.GetTabCtrl().Button(CCustomTabCtrl::CTCID_CLOSEBUTTON)->click();  // the last stays
  quortest::Settle(10);
  EXPECT_EQ(f.GetTabCtrl().GetItemCount(), 1);
}

TEST(TabMDIFrame, TabsFollowAndActivateChildWindows) {
  quortest::WidgetApp();
  JTabMDIFrameWnd f;
  ASSERT_TRUE(f.CreateTabCtrl());
  EXPECT_EQ(f.GetTabCtrl().GetDlgCtrlID(), 1001);
  auto* v1 = new QLabel("one");
  auto* v2 = new QLabel("two");
  // The child windows exist before their tabs. AddView is given the inner widget, not the
  // QMdiSubWindow, so the frame has to find the window that holds it.
  QMdiSubWindow* s1 = f.MdiClient()->addSubWindow(v1);
  QMdiSubWindow* s2 = f.MdiClient()->addSubWindow(v2);
  f.resize(600, 400);
  f.show();
  quortest::Settle(20);
  ASSERT_EQ(f.AddView("one.qcf", v1, "/work/one.qcf"), 1);
  ASSERT_EQ(f.AddView("two.qcf", v2, "/work/two.qcf"), 1);
  EXPECT_EQ(f.MdiClient()->activeSubWindow(), s2);
  EXPECT_EQ(f.GetCurView(), v2);
  EXPECT_EQ(f.GetTabCtrl().GetItemTooltipText(0), "/work/one.qcf");

  QTabBar* bar = f.GetTabCtrl().TabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
  quortest::Settle(20);
  // From tab to window: the click must raise the matching child. The next call tests the other
  // direction, where an activated view selects its tab.
  EXPECT_EQ(f.MdiClient()->activeSubWindow(), s1);
  EXPECT_EQ(f.OnActivateView(v2), 1);
  EXPECT_EQ(f.GetCurView(), v2);
  EXPECT_EQ(f.OnActivateView(nullptr), 0);
  EXPECT_EQ(f.SetCurView(7), 0);
  // Removing the tab of v1 moves v2 down to index 0. A second removal finds no tab for v1 and
  // answers 0.
  EXPECT_EQ(f.DeleteView(v1), 1);
  EXPECT_EQ(f.DeleteView(v1), 0);
  EXPECT_EQ(f.GetView(0), v2);
  // The close button closes the active child window.
  f.MdiClient()->setActiveSubWindow(s2);
  QPointer<QMdiSubWindow> closing(s2);
  // With this attribute closing also destroys the window, so the null QPointer shows that it was
  // closed and not merely hidden.
  s2->setAttribute(Qt::WA_DeleteOnClose);
  f.GetTabCtrl().Button(CCustomTabCtrl::CTCID_CLOSEBUTTON)->click();
  quortest::Settle(30);
  EXPECT_TRUE(closing.isNull());
}

TEST(TabView, SwitchesHostedViewsAndPlacesItsStrip) {
  quortest::WidgetApp();
  QWidget pane;
  pane.resize(300, 200);
  auto* tv = new CJTabView(&pane);
  // False puts the strip at the top. The position is chosen before OnCreate, which answers 0 for
  // success, unlike AddView, where 0 means failure.
  tv->TopOrBottom(false);
  ASSERT_EQ(tv->OnCreate(), 0);
  tv->setGeometry(0, 0, 300, 200);
  EXPECT_EQ(tv->AddView("x", nullptr, ""), 0);
  auto* a = new QLabel("2-D");
  auto* b = new QLabel("3-D");
  auto* c = new QLabel("Table");
  tv->AddView("2-D", a, "");
  tv->AddView("3-D", b, "");
  tv->AddView("Table", c, "");
  pane.show();
  quortest::Settle(20);
  EXPECT_EQ(tv->GetActiveView(), c);
  EXPECT_EQ(tv->GetCurView(), 2);
  // Strip at the top, views below it.
  const int h = tv->m_wndTabCtrl->height();
  EXPECT_EQ(tv->m_wndTabCtrl->y(), 0);
  // The strip height depends on font and style, so it is read from the widget; the view must fill
  // exactly the remaining 200 - h pixels.
  EXPECT_EQ(c->geometry(), QRect(0, h, 300, 200 - h));
  QTabBar* bar = tv->m_wndTabCtrl->TabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
  quortest::Settle(10);
  EXPECT_EQ(tv->GetActiveView(), a);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(c->isVisible());
  tv->ShowTabCtrl(false);
  EXPECT_FALSE(tv->m_wndTabCtrl->isVisible());
  // Hiding the strip gives its space back at once: the view grows from 200 - h to the full 200
  // pixels.
  EXPECT_EQ(a->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(tv->SetCurView(3), 0);
  EXPECT_EQ(tv->GetView(-1), nullptr);
  tv->DeleteAllView();
  quortest::Settle(10);
  EXPECT_EQ(tv->m_wndTabCtrl->GetItemCount(), 0);
  // An emptied pane reports -1, where the single-document frame reports 0 with nothing selected.
  EXPECT_EQ(tv->GetCurView(), -1);
  EXPECT_EQ(tv->GetActiveView(), nullptr);
}

// Views handed over before anything is shown, as panes build their previews: once shown,
// the strip is tall enough for its tabs and shows each one whole.
TEST(TabView, TabsAddedBeforeShowingAreShownWhole) {
  quortest::WidgetApp();
  for (bool bottom : {true, false}) {
    SCOPED_TRACE(bottom ? "bottom" : "top");
    QWidget pane;
    pane.resize(320, 200);
    auto* tv = new CJTabView(&pane);
    tv->TopOrBottom(bottom);
    ASSERT_EQ(tv->OnCreate(), 0);
    tv->setGeometry(pane.rect());
    tv->AddView("平面图", new QLabel("plan"), "");
    tv->AddView("三维", new QLabel("model"), "");
    // The last view added would otherwise be the current one; view 0 is selected because its
    // height is checked below.
    tv->SetCurView(0);
    pane.show();
    quortest::Settle(10);
    QTabBar* bar = tv->m_wndTabCtrl->TabBar();
    ASSERT_EQ(bar->count(), 2);
    const int strip = tv->m_wndTabCtrl->height();
    EXPECT_GE(strip, bar->tabRect(0).height());
    EXPECT_EQ(bar->height(), bar->tabRect(0).height());
    // A tab that is clipped or scrolled partly out of the bar would have a rectangle reaching
    // beyond the bar's own.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << i;
    // The views keep the rest of the area.
    EXPECT_EQ(tv->GetView(0)->height(), 200 - strip);
  }
}

TEST(TabView, StripDefaultsToTheBottom) {
  quortest::WidgetApp();
  CJTabView tv;
  ASSERT_EQ(tv.OnCreate(), 0);
  tv.resize(200, 150);
  tv.AddView("one", new QLabel("one"), "");
  tv.show();
  quortest::Settle(10);
  EXPECT_FALSE(tv.m_wndTabCtrl->IsTop());
  // QRect::bottom() is top + height - 1, so a strip touching the lower edge of a 150-pixel widget
  // ends at 149.
  EXPECT_EQ(tv.m_wndTabCtrl->geometry().bottom(), 149);
  EXPECT_EQ(tv.GetView(0)->geometry().top(), 0);
}

}  // namespace
