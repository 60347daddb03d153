#pragma once
// Driving the plug-in's windows as a person does: menu entries and tool-bar buttons
// clicked with the pointer through the top-level window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include "QuorTestUtil.h"
#include "QuorMouseTest.h"

namespace sheettest {

// Chooses the entry of the window's menu bar whose texts begin with menu and entry.
inline void ChooseMenu(QWidget* w, const QString& menu, const QString& entry) {
  QMenuBar* bar = w->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* top = nullptr;
  for (QAction* a : bar->actions())
    if (a->text().startsWith(menu)) top = a;
  ASSERT_NE(top, nullptr) << menu.toStdString();
  w->raise();
  w->activateWindow();
  quortest::SettleRounds();
  quortest::ActivateForInput(w->window());
  QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                    bar->mapTo(w, bar->actionGeometry(top).center()));
  quortest::SettleRounds();
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "the menu " << menu.toStdString() << " opens";
  QAction* item = nullptr;
  for (QAction* a : popup->actions())
    if (a->text().startsWith(entry)) item = a;
  ASSERT_NE(item, nullptr) << entry.toStdString();
  quortest::ActivateForInput(popup->window());
  QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                    popup->actionGeometry(item).center());
  quortest::SettleRounds(2);
}

// Whether the entry of the window's menu is enabled.
inline bool MenuEnabled(QWidget* w, const QString& menu, const QString& entry) {
  QMenuBar* bar = w->findChild<QMenuBar*>();
  if (!bar) return false;
  for (QAction* a : bar->actions())
    if (a->text().startsWith(menu) && a->menu())
      for (QAction* i : a->menu()->actions())
        if (i->text().startsWith(entry)) return i->isEnabled();
  return false;
}

// Clicks the tool-bar button of the action through the top-level window.
inline void ClickTool(QWidget* w, QToolBar* bar, QAction* a) {
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(a, nullptr);
  QWidget* button = bar->widgetForAction(a);
  ASSERT_NE(button, nullptr);
  quortest::ActivateForInput(w->window());
  QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                    button->mapTo(w, button->rect().center()));
  quortest::SettleRounds(2);
}

}  // namespace sheettest
