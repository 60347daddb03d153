/*
 * Pairs an MDI area with a tab strip below it, one tab for each view added. A tab stores its
 * view's pointer, and the subwindow is found by climbing the view's parents. Control runs both
 * ways: SetCurView() carries a tab choice to the MDI area, and OnActivateView() carries an
 * activated view back to the strip. CreateTabCtrl() has to come first; until then the view calls
 * return 0 or null.
 */
#include "QuorCtrl/frame/JTabMDIFrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

JTabMDIFrameWnd::JTabMDIFrameWnd(QWidget* parent) : QMainWindow(parent) {
  auto* central = new QWidget(this);
  auto* lay = new QVBoxLayout(central);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  m_pMdiArea = new QMdiArea(central);
  lay->addWidget(m_pMdiArea, 1);
  setCentralWidget(central);
}

JTabMDIFrameWnd::~JTabMDIFrameWnd() = default;

bool JTabMDIFrameWnd::CreateTabCtrl(uint32_t dwStyle, int nID) {
  if (m_wndTabCtrl) return true;
  auto* strip = new CCustomTabCtrl;
  if (!strip->Create(dwStyle, QRect(0, 0, 20, 20), centralWidget(), nID)) {
    delete strip;
    return false;
  }
  m_wndTabCtrl = strip;
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(strip);
  connect(strip, &CCustomTabCtrl::selChanged, this, [this](int i) { SetCurView(i); });
  connect(strip, &CCustomTabCtrl::clicked, this, [this](int i) {
    if (i != CCustomTabCtrl::CTCID_CLOSEBUTTON) return;
    // The close is queued, so the strip's click handler has returned before the subwindow starts
    // to close.
    if (QMdiSubWindow* sub = m_pMdiArea->activeSubWindow())
      QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
  });
  return true;
}

// The search starts at pView itself and gives null if no ancestor is a subwindow.
QMdiSubWindow* JTabMDIFrameWnd::ParentFrameOf(QWidget* pView) {
  for (QWidget* w = pView; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
  return nullptr;
}

int JTabMDIFrameWnd::AddView(const std::string& caption, QWidget* pView, const std::string& tooltip) {
  if (!m_wndTabCtrl || !pView) return 0;
  const int i = m_wndTabCtrl->InsertItem(m_wndTabCtrl->GetItemCount(), caption, pView);
  if (i < 0) return 0;
  m_wndTabCtrl->SetCurSel(i);
  m_wndTabCtrl->SetItemTooltipText(i, tooltip);
  // The view should already sit in its subwindow. If it does not, the tab is still added and the
  // result is still 1, but nothing is activated.
  if (QMdiSubWindow* sub = ParentFrameOf(pView)) m_pMdiArea->setActiveSubWindow(sub);
  return 1;
}

// Removes only the tab; the view and its subwindow are not touched here.
int JTabMDIFrameWnd::DeleteView(QWidget* pView) {
  if (!m_wndTabCtrl) return 0;
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i)
    if (m_wndTabCtrl->GetItemData(i) == pView) return m_wndTabCtrl->DeleteItem(i);
  return 0;
}

QWidget* JTabMDIFrameWnd::GetView(int nIndex) const {
  return m_wndTabCtrl ? m_wndTabCtrl->GetItemData(nIndex) : nullptr;
}

QWidget* JTabMDIFrameWnd::GetCurView() const {
  return m_wndTabCtrl ? m_wndTabCtrl->GetItemData(m_wndTabCtrl->GetCurSel()) : nullptr;
}

int JTabMDIFrameWnd::OnActivateView(QWidget* pView) {
  if (!m_wndTabCtrl) return 0;
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i) {
    if (m_wndTabCtrl->GetItemData(i) != pView) continue;
    // Selecting only on a difference keeps a tab click, which activates a subwindow, from being
    // answered with another selection.
    if (m_wndTabCtrl->GetCurSel() != i) m_wndTabCtrl->SetCurSel(i);
    return 1;
  }
  return 0;
}

int JTabMDIFrameWnd::SetCurView(int nIndex) {
  // An index outside the tabs is refused before the strip is touched.
  if (!m_wndTabCtrl || nIndex < 0 || nIndex >= m_wndTabCtrl->GetItemCount()) return 0;
  if (m_wndTabCtrl->GetCurSel() != nIndex) m_wndTabCtrl->SetCurSel(nIndex);
  if (QMdiSubWindow* sub = ParentFrameOf(m_wndTabCtrl->GetItemData(nIndex)))
    m_pMdiArea->setActiveSubWindow(sub);
  return 1;
}
