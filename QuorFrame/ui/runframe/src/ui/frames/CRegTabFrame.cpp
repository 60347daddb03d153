/*
 * Gives tabbed frames their place in the global window registry, their first size, and the saving
 * of placement and bars on closing. LoadFrame sets m_bHasWindow once the window is built, and
 * closeEvent saves only while that flag is set. Register sets m_bRegistered separately, so
 * OnCloseFrame can be reached from a close or from the destructor and still remove the entry only
 * once.
 */
#include <QScreen>
#include "QuorFrame/ui/CRegTabFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"

CRegTabFrame::CRegTabFrame(const char* classKey, const char* placeKey, const char* barStateKey,
                           int tabCtrlId, QWidget* parent)
    : CTabSDIFrameWnd(parent),
      m_classKey(classKey),
      m_placeKey(placeKey),
      m_barStateKey(barStateKey) {
  m_nTabCtrlID = tabCtrlId;
  // The window is gone with its close; the object with it.
  setAttribute(Qt::WA_DeleteOnClose);
}

CRegTabFrame::~CRegTabFrame() {
  // Deleted without a close (its parent went): the registry must not keep it.
  if (m_bRegistered) OnCloseFrame();
}

// False without an application object and also for a plain QCoreApplication, which cannot show
// widgets.
bool CRegTabFrame::WidgetApplication() {
  return qobject_cast<QApplication*>(QCoreApplication::instance());
}

bool CRegTabFrame::WindowSession() {
  return STDGlobeInfo()->m_bNoWindow == 0 && WidgetApplication();
}

CRegWnd* CRegTabFrame::Registered(const char* classKey, const std::string& sName) {
  CRegWnd* w = STDGlobeInfo()->WndLookUp(classKey, sName);
  return w && w->HasWindow() ? w : nullptr;
}

void CRegTabFrame::Restore() {
  showNormal();
  raise();
  activateWindow();
}

void CRegTabFrame::Register(const std::string& sName) {
  STDGlobeInfo()->WndSetAt(m_classKey, sName, this);
  // Kept because removal must use the name the frame was registered under.
  m_sRegName = sName;
  m_bRegistered = true;
}

bool CRegTabFrame::LoadFrame(QWidget* pParent) {
  if (!WindowSession()) return false;
  // Qt::Window keeps the frame a window of its own; a plain setParent would embed it in the
  // parent.
  if (pParent) setParent(pParent, Qt::Window);
  if (OnCreate() < 0) return false;
  // A first opening has no saved place: without a size of its own the window would
  // take its bars' height and show no sheet or drawing at all.
  QSize size(960, 680);
  // At most nine tenths of the free screen: with 1000 by 700 available the size becomes 900 by
  // 630, while 1920 by 1080 leaves 960 by 680 unchanged.
  if (const QScreen* screen = this->screen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  resize(size);
  m_bHasWindow = true;
  return true;
}

// Wraps the menu bar in a tool bar so that it can be moved and docked like one. Sets m_wndMenuBar,
// which the menu searches depend on, and returns the inner bar to be filled.
QMenuBar* CRegTabFrame::MakeMenuBar(int barId) {
  m_wndMenuBar = new QToolBar(QStringLiteral("菜单"), this);
  m_wndMenuBar->setObjectName(QStringLiteral("menubar%1").arg(barId));
  m_wndMenuBar->setProperty("BarID", barId);
  auto* menus = new QMenuBar(m_wndMenuBar);
  m_wndMenuBar->addWidget(menus);
  return menus;
}

// Returns the first action in the top-level menus with this id, or null; submenus are not
// searched. An action without data reads as id 0.
QAction* CRegTabFrame::MenuCommand(int id) const {
  if (!m_wndMenuBar) return nullptr;
  for (QMenuBar* bar : m_wndMenuBar->findChildren<QMenuBar*>())
    for (QAction* top : bar->actions())
      if (QMenu* menu = top->menu())
        for (QAction* a : menu->actions())
          if (a->data().toInt() == id) return a;
  return nullptr;
}

void CRegTabFrame::SavePlaceAndBars() {
  const std::string file = FrameGlobeInfo()->GetSettFile();
  CWndOpr::SaveWindowPlace(this, m_placeKey, file);
  CWndOpr::SaveBarState(this, m_barStateKey, file);
}

void CRegTabFrame::LeaveRegistry() {
  m_bHasWindow = false;
  OnCloseFrame();
}

void CRegTabFrame::OnDestroy() {
  SavePlaceAndBars();
  LeaveRegistry();
}

void CRegTabFrame::OnCloseFrame() {
  if (!m_bRegistered) return;
  m_bRegistered = false;
  // Another frame may have taken the same name since; its entry must stay.
  if (STDGlobeInfo()->WndLookUp(m_classKey, m_sRegName) == this)
    STDGlobeInfo()->WndRemoveKey(m_classKey, m_sRegName, 0);
}

void CRegTabFrame::closeEvent(QCloseEvent* e) {
  CTabSDIFrameWnd::closeEvent(e);
  // A refused close leaves the frame open and registered. The flag keeps a further close event
  // from saving again.
  if (e->isAccepted() && m_bHasWindow) OnDestroy();
}
