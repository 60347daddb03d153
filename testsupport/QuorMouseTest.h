#pragma once
// Double clicks as the window system delivers them. QTest's widget double click sends the
// double-click event alone and leaves the button down as far as Qt knows; every later key
// press and click in the process then reads as part of a drag.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "QuorWait.h"

namespace quortest {

// A click or a key reaches the active window, as the window manager gives the keyboard
// to the window a person clicks: a window that is not yet active (the window system's
// answer to an earlier show or close comes late under load) is asked to be and waited
// for. Pop-ups, windows that take no focus and windows a modal one blocks are left as
// they are.
inline void ActivateForInput(QWidget* top) {
  if (!top || !top->isVisible() || !top->windowHandle()) return;
  const Qt::WindowType type = top->windowType();
  if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
      top->testAttribute(Qt::WA_ShowWithoutActivating) ||
      (top->windowFlags() & Qt::WindowDoesNotAcceptFocus))
    return;
  if (QApplication::activePopupWidget()) return;  // the pop-up has the input
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != top) {
    // Blocked, unless it is a window of the modal one's own.
    bool ownedByModal = false;
    for (QWidget* p = top->parentWidget(); p; p = p->parentWidget())
      if (p == modal) ownedByModal = true;
    if (!ownedByModal) return;
  }
  if (QApplication::activeWindow() == top) return;
  (void)QTest::qWaitForWindowExposed(top, kStateWaitMs);
  top->activateWindow();
  (void)QTest::qWaitForWindowActive(top, kStateWaitMs);
}
// The same for the window system's window of a top-level widget.
inline void ActivateForInput(QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return ActivateForInput(w);
}

// Lets go of every button Qt still takes as held (a widget that closed on a double click
// never got its release).
inline void ReleaseHeldButtons() {
  const Qt::MouseButtons held = QGuiApplication::mouseButtons();
  if (held == Qt::NoButton) return;
  QWidget spot;
  spot.resize(10, 10);
  spot.show();
  (void)QTest::qWaitForWindowExposed(&spot, quortest::kStateWaitMs);
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (held & b) QTest::mouseRelease(&spot, b);
  }
}

// QTest::mouseDClick followed by the release that ends a double click.
inline void DoubleClick(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers mods = {},
                        QPoint pos = {}, int delay = -1) {
  QPointer<QWidget> alive(w);
  QTest::mouseDClick(w, button, mods, pos, delay);
  if (alive)
    QTest::mouseRelease(alive, button, mods, pos);
  else
    ReleaseHeldButtons();
}

// Clicks as a pointer delivers them: through the top-level window that holds `w`, at the
// point `pos` of `w`, so that grabs, widgets lying on top and focus all take part (an
// event sent straight to an inner widget skips them).
inline QWindow* TopWindowAt(QWidget* w, QPoint& pos) {
  QWidget* top = w->window();
  pos = w->mapTo(top, pos);
  return top->windowHandle();
}
inline void WindowClick(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}, QPoint pos = {}) {
  if (pos.isNull()) pos = w->rect().center();
  ActivateForInput(w->window());
  QWindow* win = TopWindowAt(w, pos);
  QTest::mouseClick(win, button, mods, pos);
}
inline void WindowPress(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pos) {
  ActivateForInput(w->window());
  QWindow* win = TopWindowAt(w, pos);
  QTest::mousePress(win, button, mods, pos);
}
inline void WindowRelease(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pos) {
  QWindow* win = TopWindowAt(w, pos);
  QTest::mouseRelease(win, button, mods, pos);
}
inline void WindowMove(QWidget* w, QPoint pos) {
  QWindow* win = TopWindowAt(w, pos);
  QTest::mouseMove(win, pos);
}
// Two clicks close enough in time for the window system to make the second a double click.
inline void WindowDoubleClick(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}, QPoint pos = {}) {
  if (pos.isNull()) pos = w->rect().center();
  ActivateForInput(w->window());
  QWindow* win = TopWindowAt(w, pos);
  QTest::mouseDClick(win, button, mods, pos);
}

// Keys as the keyboard delivers them: to the top-level window that holds `w`, which hands
// them to its focus widget. Focus has to be given first the way a person gives it (a click
// through the window, Tab); a key sent straight to an inner widget skips focus.
inline void WindowKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
  ActivateForInput(w->window());
  QTest::keyClick(w->window()->windowHandle(), key, mods);
}
inline void WindowType(QWidget* w, const QString& text) {
  ActivateForInput(w->window());
  QWindow* win = w->window()->windowHandle();
  for (QChar c : text) {
    if (c.unicode() > 0x20 && c.unicode() < 0x7f)
      QTest::keyClick(win, static_cast<char>(c.unicode()));
    else if (c == QLatin1Char(' '))
      QTest::keyClick(win, Qt::Key_Space);
    else if (c == QLatin1Char('\n'))
      QTest::keyClick(win, Qt::Key_Return);
    else if (c == QLatin1Char('\t'))
      QTest::keyClick(win, Qt::Key_Tab);
    else
      QTest::sendKeyEvent(QTest::Click, win, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace quortest
