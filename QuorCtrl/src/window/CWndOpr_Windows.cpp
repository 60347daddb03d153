// Showing, parking and switching windows, docking one bar beside another, class tests.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDockWidget>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <set>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorStd/CStringOpr.h"
#include "window/WindowText.h"

namespace {

using wndtext::Lower;

// Both sides are folded, so GetClass's lower-case "edit" matches a caller's "Edit".
bool SameNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// Full-screen state of the process: the one window switched, its parent and placement.
struct FullScreenState {
  // QPointer turns null when its widget is destroyed, so a window closed while full screen is seen
  // as gone in FullScreen, not as a dangling pointer.
  QPointer<QWidget> wnd;
  QPointer<QWidget> parent;
  Qt::WindowFlags flags;
  CWndPlacement placement;
  bool active = false;
};
// One state for the whole process, made on first use; hence only one window at a time can be full
// screen through FullScreen.
FullScreenState& FullScreenOf() {
  static FullScreenState s;
  return s;
}

}  // namespace

// Corrects the stored normal rectangle before showing, so the window comes up on the screen.
// Overhangs of up to 4 are left alone. With a screen right edge of 1920, a window from 1800 to
// 2100 hangs over by 180 and moves to left 1620.
void CWndOpr::ShowDialog(QWidget* wnd) {
  if (!wnd) return;
  CWndPlacement wp = GetWindowPlacement(wnd);
  // A placement read with showCmd 2 is not written back as such: it becomes 3 if bit value 2 is
  // set in flags, and 9 otherwise.
  if (wp.showCmd == 2) wp.showCmd = (wp.flags & 2) ? 3 : 9;
  const CWndRect screen = VirtualScreen();
  CWndRect& r = wp.normal;
  if (r.right - screen.right > 4) MoveToXY(r, r.left - (r.right - screen.right), r.top);
  if (r.bottom - screen.bottom > 4) MoveToXY(r, r.left, r.top - (r.bottom - screen.bottom));
  // Left and top come last so that they win for a window larger than the screen. One 2000 wide at
  // left 0 on a 1920 screen is first moved to -80, then back to 0, which keeps its top left corner
  // reachable.
  if (r.left < -4) MoveToXY(r, 0, r.top);
  if (r.top < -4) MoveToXY(r, r.left, 0);
  SetWindowPlacement(wnd, wp);
  wnd->show();
  wnd->raise();
}

// Acts only for nSizeType 1. The reference rectangle is picked by rising priority: the screen less
// 29 at the bottom, then the first other visible main window, then the parent's frame.
void CWndOpr::AcMinimizedDialog(QWidget* wnd, int nSizeType) {
  if (!wnd || nSizeType != 1) return;
  CWndRect ref = VirtualScreen();
  ref.bottom -= 29;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(w) && w != wnd && w->isVisible()) {
      ref = CWndRect::FromQRect(w->frameGeometry());
      break;
    }
  }
  if (QWidget* parent = wnd->parentWidget()) ref = CWndRect::FromQRect(parent->frameGeometry());
  // With ref.right 1920 and ref.bottom 1051 the window goes to (1630, 995).
  wnd->move(ref.right - 290, ref.bottom - 56);
  wnd->show();
  if (wnd->parentWidget()) wnd->stackUnder(wnd->parentWidget());
}

// A toggle: the first call stores the window's state and fills the screen, the next one restores
// it. The restoring call ignores its argument and works on the stored window, so null is accepted
// there; 0 comes back only when entering with null.
int CWndOpr::FullScreen(QWidget* wnd) {
  FullScreenState& fs = FullScreenOf();
  if (!fs.active) {
    if (!wnd) return 0;
    fs.wnd = wnd;
    fs.placement = GetWindowPlacement(wnd);
    fs.parent = wnd->parentWidget();
    fs.flags = wnd->windowFlags();
    fs.active = true;
    // Qt shows only top-level windows full screen, so a child is detached first. This replaces its
    // window flags, which is why parent, flags and placement were saved above.
    if (fs.parent) wnd->setParent(nullptr, Qt::Window);
    wnd->showFullScreen();
    wnd->raise();
    return 1;
  }
  fs.active = false;
  // If the window was destroyed meanwhile, only the state is reset, and the next call can enter
  // full screen again.
  if (QWidget* w = fs.wnd.data()) {
    w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
    // setParent hides the widget and resets its position, so the placement and show() must follow
    // it. If the old parent is gone, the window stays top-level.
    if (fs.parent) w->setParent(fs.parent, fs.flags);
    SetWindowPlacement(w, fs.placement);
    w->show();
  }
  fs.wnd = nullptr;
  fs.parent = nullptr;
  return 1;
}

// Handles two dock widgets or two tool bars; a mixed pair is left as it is.
void CWndOpr::DockControlBarLeftOf(QMainWindow* frame, QWidget* bar, QWidget* leftOf) {
  if (!frame || !bar || !leftOf) return;
  // Runs any pending layout now, because the tool bar branch compares the geometry of the bars.
  if (frame->layout()) frame->layout()->activate();
  auto* dockBar = qobject_cast<QDockWidget*>(bar);
  auto* dockLeft = qobject_cast<QDockWidget*>(leftOf);
  if (dockBar && dockLeft) {
    const Qt::DockWidgetArea area = frame->dockWidgetArea(dockLeft);
    if (frame->dockWidgetArea(dockBar) == Qt::NoDockWidgetArea) frame->addDockWidget(area, dockBar);
    const bool row = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    // The existing dock keeps the first part and the new bar gets the second: to its right in a
    // top or bottom area, below it in a side area.
    frame->splitDockWidget(dockLeft, dockBar, row ? Qt::Horizontal : Qt::Vertical);
    return;
  }
  auto* tbBar = qobject_cast<QToolBar*>(bar);
  auto* tbLeft = qobject_cast<QToolBar*>(leftOf);
  if (!tbBar || !tbLeft) return;
  const Qt::ToolBarArea area = frame->toolBarArea(tbLeft);
  const bool horz = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
  // The bar that follows leftOf on its row; the new bar goes in front of it.
  QToolBar* next = nullptr;
  const QRect lg = tbLeft->geometry();
  for (QToolBar* t : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    // Only docked bars of the same area count; the bar being placed is skipped, since it may
    // already be there.
    if (t == tbLeft || t == tbBar || frame->toolBarArea(t) != area || t->isFloating()) continue;
    const QRect g = t->geometry();
    const bool sameRow = horz ? g.y() == lg.y() : g.x() == lg.x();
    const bool after = horz ? g.x() > lg.x() : g.y() > lg.y();
    if (!sameRow || !after) continue;
    // Keeps the nearest follower: with leftOf at x 0 and others at 300 and 120, next ends as the
    // one at 120.
    if (!next || (horz ? g.x() < next->geometry().x() : g.y() < next->geometry().y())) next = t;
  }
  if (next) frame->insertToolBar(next, tbBar);
  else frame->addToolBar(area, tbBar);
}

// Returns at once instead of running an event loop; the parent stays disabled until
// HideModalDialog is called with the same pair. The dialog is enabled after the parent is
// disabled, because disabling a widget also disables its children.
int CWndOpr::ShowModalDialog(QWidget* dlg, QWidget* parent) {
  if (!dlg || !parent) return 0;
  parent->setEnabled(false);
  dlg->setEnabled(true);
  dlg->showNormal();
  dlg->activateWindow();
  dlg->setFocus();
  return 1;
}

int CWndOpr::HideModalDialog(QWidget* dlg, QWidget* parent) {
  if (!dlg || !parent) return 0;
  // Must come before setFocus below, which has no effect on a disabled widget.
  parent->setEnabled(true);
  dlg->hide();
  parent->setFocus();
  return 1;
}

void CWndOpr::EnableWindow(QWidget* wnd) {
  if (!wnd) return;
  wnd->setFocus();
  wnd->setEnabled(true);
  wnd->activateWindow();
  // The first setFocus does nothing if the widget came in disabled; this one, after setEnabled,
  // takes effect.
  wnd->setFocus();
}

void CWndOpr::ShowDialogAlpha(QWidget* wnd, int alpha) {
  if (!wnd) return;
  // Values outside 0 to 255 are clamped: 300 gives opacity 1.0, 128 about 0.5.
  wnd->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

// --- class names ---

std::string CWndOpr::GetClass(const QWidget* w) {
  if (!w) return std::string();
  // The Windows class a caller expects for the nearest Qt control, tested most
  // derived first.
  if (qobject_cast<const QDialog*>(w)) return "#32770";
  if (qobject_cast<const QTextEdit*>(w)) return "richedit20w";
  if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QLineEdit*>(w)) return "edit";
  if (qobject_cast<const QAbstractButton*>(w)) return "button";
  if (qobject_cast<const QLabel*>(w)) return "static";
  if (qobject_cast<const QComboBox*>(w)) return "combobox";
  if (qobject_cast<const QListWidget*>(w) || qobject_cast<const QListView*>(w)) return "listbox";
  if (qobject_cast<const QTreeView*>(w)) return "systreeview32";
  if (qobject_cast<const QTableView*>(w)) return "syslistview32";
  if (qobject_cast<const QScrollBar*>(w)) return "scrollbar";
  if (qobject_cast<const QToolBar*>(w)) return "toolbarwindow32";
  // QDateTimeEdit derives from QAbstractSpinBox, so it has to be tested before it or it would be
  // reported as an up-down control.
  if (qobject_cast<const QDateTimeEdit*>(w)) return "sysdatetimepick32";
  if (qobject_cast<const QAbstractSpinBox*>(w)) return "msctls_updown32";
  if (qobject_cast<const QProgressBar*>(w)) return "msctls_progress32";
  if (qobject_cast<const QSlider*>(w)) return "msctls_trackbar32";
  if (qobject_cast<const QKeySequenceEdit*>(w)) return "msctls_hotkey32";
  if (qobject_cast<const QStatusBar*>(w)) return "msctls_statusbar32";
  if (qobject_cast<const QCalendarWidget*>(w)) return "sysmonthcal32";
  if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w)) return "systabcontrol32";
  // Windows of the suite's own frame classes carry the class library's prefix.
  if (qobject_cast<const QMainWindow*>(w) || qobject_cast<const QMdiSubWindow*>(w) ||
      qobject_cast<const QDockWidget*>(w) || qobject_cast<const QSplitter*>(w))
    return "afx:" + Lower(w->metaObject()->className());
  // Unmapped widgets answer with their own class name, so a QGroupBox gives "qgroupbox".
  return Lower(w->metaObject()->className());
}

// Refines GetClass: names starting with "afx" are split into frame kinds by a second look at the
// Qt type. Other names pass through, apart from the check list case; null gives the empty string.
std::string CWndOpr::GetClassEx(const QWidget* w) {
  const std::string cls = GetClass(w);
  if (!w) return cls;
  if (cls.rfind("afx", 0) == 0) {
    if (auto* mw = qobject_cast<const QMainWindow*>(w))
      return qobject_cast<QMdiArea*>(mw->centralWidget()) ? "MfcFrameMDI" : "MfcFrame";
    if (qobject_cast<const QMdiSubWindow*>(w)) return "MfcFrameMDIChild";
    if (auto* d = qobject_cast<const QDockWidget*>(w))
      return d->isFloating() ? "MfcFrameMiniDock" : "AfxControlBar";
    if (qobject_cast<const QSplitter*>(w)) return "MfcSplitter";
    // Reached by a widget whose own class name begins with "Afx", which passes the prefix test
    // through GetClass's last line.
    return "MfcWnd";
  }
  if (auto* lw = qobject_cast<const QListWidget*>(w)) {
    if (lw->count() > 0 && (lw->item(0)->flags() & Qt::ItemIsUserCheckable)) return "CheckListBox";
  }
  return cls;
}

int CWndOpr::IsClass(const QWidget* wnd, const std::string& name) {
  if (!wnd) return 0;
  return SameNoCase(GetClass(wnd), name) ? 1 : 0;
}

// The family test goes one way: kind "MfcFrameMDI" satisfies a request for "MfcFrame", but not the
// reverse. Unlike the equality test, it is case-sensitive.
int CWndOpr::IsClassEx(const std::string& kind, const std::string& requested) {
  if (SameNoCase(kind, requested)) return 1;
  if (requested == "MfcFrame" &&
      (kind == "MfcFrameMDI" || kind == "MfcFrameMDIChild" || kind == "MfcFrameMiniDock" ||
       kind == "MfcFrameMini"))
    return 1;
  return 0;
}

int CWndOpr::IsClassEx(const QWidget* wnd, const std::string& requested) {
  if (!wnd) return 0;
  const std::string kind = GetClassEx(wnd);
  if (SameNoCase(kind, requested)) return 1;
  if (GetClass(wnd).rfind("afx", 0) != 0) return 0;
  // "MfcWnd" acts as the base of the "afx" windows: a main window of kind "MfcFrameMDI" answers 1
  // to that name, to "MfcFrame" and to "MfcWnd", but 0 to "MfcSplitter".
  if (requested == "MfcWnd") return 1;
  return IsClassEx(kind, requested);
}

int CWndOpr::IsControlClass(const std::string& className) {
  // Built once, on the first call, with folded names; the lookup folds its argument too, so both
  // sides must keep using Lower.
  static const std::set<std::string> kControls = [] {
    std::set<std::string> s;
    for (const char* n :
         {"Button", "Static", "Edit", "ComboBox", "ComboLBox", "ListBox", "ScrollBar",
          "toolbarwindow32", "msctls_updown32", "msctls_progress32", "msctls_trackbar32",
          "msctls_hotkey32", "SHELLDLL_DefView", "msctls_statusbar32", "SysAnimate32", "Richedit",
          "RichEdit20W", "SysDateTimePick32", "SysMonthCal32", "ReBarWindow32",
          "tooltips_class32", "ThumbnailVwExtWnd32", "Internet Explorer_Server",
          "Shell DocObject View", "Shell Embedding"})
      s.insert(Lower(n));
    return s;
  }();
  return kControls.count(Lower(className)) ? 1 : 0;
}

int CWndOpr::IsControlClass(const QWidget* wnd) { return wnd ? IsControlClass(GetClass(wnd)) : 0; }

int CWndOpr::IsDialog(const QWidget* wnd) { return IsClass(wnd, "#32770"); }

// GetClass yields only "richedit20w" of these three; the other two can match only when a caller
// passes a name as text.
int CWndOpr::IsRichEditControl(const std::string& className) {
  const std::string c = Lower(className);
  return (c == "richedit" || c == "richedit20w" || c == "richedit50w") ? 1 : 0;
}

int CWndOpr::IsRichEditControl(const QWidget* wnd) {
  return wnd ? IsRichEditControl(GetClass(wnd)) : 0;
}

int CWndOpr::IsEditControl(const QWidget* wnd) {
  if (!wnd) return 0;
  return (IsClass(wnd, "edit") || IsRichEditControl(wnd)) ? 1 : 0;
}
