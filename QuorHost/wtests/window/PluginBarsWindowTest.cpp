// The menus and tool bars plug-ins add to the host (through its automation model) show in
// the host window; a button or a menu entry clicked through the window types its macro,
// and a bar hidden or deleted leaves the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "QuorGLTestApp.h"
#include "QuorShots.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace pluginbars_wtest {

template <typename F>
bool WaitUntil(F done) {
  for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(5);
  return done();
}

// The circles of model space, by their radius.
std::vector<double> CircleRadii() {
  std::vector<double> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead) !=
      Acad::eOk)
    return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* c = AcDbCircle::cast(e)) out.push_back(c->radius());
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

void ClickThrough(QWidget* top, QWidget* w, QPoint at) {
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
}

TEST(PluginBarsWindowTest, PlugInBarsAndMenusShowAndTypeTheirMacros) {
  quortest::GLApp();
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  cadhost::CadHostWindow win(host);
  win.resize(760, 560);
  win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
  IAcadMenuGroup* acad = host.Application().MenuGroups()->Find("ACAD");
  ASSERT_NE(acad, nullptr);
  // The host's own empty bars and menus show nothing.
  EXPECT_TRUE(win.findChildren<QToolBar*>().empty());
  EXPECT_TRUE(!win.menuWidget() || !win.menuWidget()->isVisible());

  IAcadToolbar* bar = acad->Toolbars()->Add("Survey");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->AddToolbarButton(0, "Ring", "A ring at the site", "^C^CCIRCLE 500000,4000000 5 "), nullptr);
  bar->Dock(acToolbarDockLeft);
  IAcadPopupMenu* tools = acad->Menus()->Find("&Tools");
  ASSERT_NE(tools, nullptr);
  IAcadPopupMenu* site = tools->AddSubMenu(0, "Site");
  ASSERT_NE(site, nullptr);
  ASSERT_NE(site->AddMenuItem(0, "Mark", "CIRCLE 500010,4000000 2 "), nullptr);

  QToolBar* shown = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (shown = win.findChild<QToolBar*>("ToolBar:ACAD/Survey")) != nullptr; }));
  ASSERT_TRUE(WaitUntil([&] { return shown->isVisible(); }));
  EXPECT_EQ(win.toolBarArea(shown), Qt::LeftToolBarArea);
  QAction* ring = shown->findChild<QAction*>("Ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->toolTip(), "A ring at the site");
  ClickThrough(&win, shown->widgetForAction(ring), shown->widgetForAction(ring)->rect().center());
  ASSERT_TRUE(WaitUntil([&] { return CircleRadii().size() == 1 && host.ActiveCommands().empty(); }))
      << host.Output();
  EXPECT_EQ(CircleRadii(), std::vector<double>{5});

  // The menu: the menu bar's "Tools", its submenu, its entry, each clicked in the popup
  // that the click before opened.
  QMenuBar* menus = win.menuBar();
  ASSERT_TRUE(WaitUntil([&] { return menus->isVisible() && !menus->actions().isEmpty(); }));
  QAction* toolsAction = menus->actions().front();
  EXPECT_EQ(toolsAction->text(), "&Tools");
  ClickThrough(&win, menus, menus->actionGeometry(toolsAction).center());
  QMenu* open = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
  quortest::SaveShot(win.screen()->grabWindow(0), "PluginMenus");
  QAction* siteAction = open->actions().front();
  EXPECT_EQ(siteAction->text(), "Site");
  QTest::mouseClick(open->windowHandle(), Qt::LeftButton, Qt::NoModifier, open->actionGeometry(siteAction).center());
  QMenu* sub = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return sub && sub != open && sub->isVisible();
  }));
  QAction* mark = sub->actions().front();
  EXPECT_EQ(mark->text(), "Mark");
  QTest::mouseClick(sub->windowHandle(), Qt::LeftButton, Qt::NoModifier, sub->actionGeometry(mark).center());
  ASSERT_TRUE(WaitUntil([&] { return CircleRadii().size() == 2 && host.ActiveCommands().empty(); }))
      << host.Output();
  EXPECT_EQ(CircleRadii(), (std::vector<double>{5, 2}));

  // Hidden, the bar leaves the window; shown again, it comes back; deleted, it goes.
  bar->SetVisible(false);
  ASSERT_TRUE(WaitUntil([&] { return win.findChild<QToolBar*>("ToolBar:ACAD/Survey") == nullptr; }));
  bar->SetVisible(true);
  ASSERT_TRUE(WaitUntil([&] { return win.findChild<QToolBar*>("ToolBar:ACAD/Survey") != nullptr; }));
  bar->Delete();
  ASSERT_TRUE(WaitUntil([&] { return win.findChild<QToolBar*>("ToolBar:ACAD/Survey") == nullptr; }));
  // The menu's last entry goes: no empty menu bar stays above the drawing.
  tools->Item(0)->Delete();
  EXPECT_TRUE(WaitUntil([&] { return !menus->isVisible(); }));
}

}  // namespace pluginbars_wtest
