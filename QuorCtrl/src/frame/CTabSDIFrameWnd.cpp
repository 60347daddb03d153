/*
 * Shows one view at a time in a stacked layout, with a tab strip below it to choose among the
 * views. Each tab carries its view's pointer as item data, so the strip doubles as the list of
 * views. CreateTabCtrl() has to succeed before AddView() can do anything, and the first view added
 * also creates the document. Adding, selecting and deleting tabs meet in SwapViews(), which keeps
 * the stack, the pane ids, the document and the active view in step.
 */
#include "QuorCtrl/frame/CTabSDIFrameWnd.h"

#include <QImage>
#include <QPixmap>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/SuiteIcon.h"

CTabSDIFrameWnd::CTabSDIFrameWnd(QWidget* parent) : QMainWindow(parent) {
  auto* central = new QWidget(this);
  auto* lay = new QVBoxLayout(central);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  m_pViewHost = new QWidget(central);
  m_pViewStack = new QStackedLayout(m_pViewHost);
  // The stretch of 1 gives the view host the spare height, so the strip added below it later takes
  // only what it needs.
  lay->addWidget(m_pViewHost, 1);
  setCentralWidget(central);
}

// The views are found through the tab strip, a child widget that is still alive while this body
// runs.
CTabSDIFrameWnd::~CTabSDIFrameWnd() { DeleteContents(); }

int CTabSDIFrameWnd::OnCreate() {
  setDockNestingEnabled(true);
  setWindowTitle(QString::fromStdString(m_sWindowTitle));
  setWindowIcon(SuiteIcon());
  return 0;
}

bool CTabSDIFrameWnd::CreateTabCtrl() {
  // A repeated call succeeds without making a second strip or connecting the signals twice.
  if (m_wndTabCtrl) return true;
  auto* strip = new CCustomTabCtrl;
  if (!strip->Create(kTabStyle, QRect(0, 0, 20, 20), centralWidget(), m_nTabCtrlID)) {
    // The strip is made without a parent, so a failed creation has to free it by hand.
    delete strip;
    return false;
  }
  m_wndTabCtrl = strip;
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(strip);
  const char* tips[5] = {"首", "前", "后", "末", "关闭"};
  // The strip's buttons use negative item numbers, apart from the tabs that count from 0: i = 0
  // sets the tip of item -1, i = 4 that of item -5.
  for (int i = 0; i < 5; ++i) strip->SetItemTooltipText(-1 - i, tips[i]);
  connect(strip, &CCustomTabCtrl::selChanged, this, [this](int i) {
    long r = 0;
    OnSelchangeTabctrl(i, &r);
  });
  connect(strip, &CCustomTabCtrl::clicked, this, [this](int i) {
    long r = 0;
    OnClickTabctrl(i, &r);
  });
  return true;
}

void CTabSDIFrameWnd::SetWindowTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
}

// Makes pNew, which must not be null, the visible view. It alone takes AFX_IDW_PANE_FIRST, and the
// view it replaces moves to the next id. pOld may be null or equal to pNew; then nothing is hidden
// or taken from the document.
void CTabSDIFrameWnd::SwapViews(QWidget* pNew, QWidget* pOld) {
  CResizingDialog::SetDlgCtrlID(pNew, AFX_IDW_PANE_FIRST);
  if (pOld && pOld != pNew) CResizingDialog::SetDlgCtrlID(pOld, AFX_IDW_PANE_FIRST + 1);
  if (m_pViewStack->indexOf(pNew) < 0) m_pViewStack->addWidget(pNew);
  m_pViewStack->setCurrentWidget(pNew);
  pNew->show();
  if (pOld && pOld != pNew) pOld->hide();
  if (m_pDocument) {
    m_pDocument->AddView(pNew);
    if (pOld && pOld != pNew) m_pDocument->RemoveView(pOld);
  }
  m_pActiveView = pNew;
}

int CTabSDIFrameWnd::AddView(const std::string& caption, QWidget* pView, const std::string& tooltip) {
  if (!pView || !m_wndTabCtrl) return 0;
  if (!m_pDocument) {
    // The first view makes the document; its tab gets no tooltip.
    const int i = m_wndTabCtrl->InsertItem(m_wndTabCtrl->GetItemCount(), caption, pView);
    if (i < 0) return 0;
    m_wndTabCtrl->SetCurSel(i);
    m_pDocument = new CQRDocument(this);
    m_pDocument->SetTitle(windowTitle().toStdString());
    m_pViewStack->addWidget(pView);
    // The document must exist by now, because SwapViews() attaches the view only if m_pDocument is
    // set; the initial update follows once the new document is ready.
    SwapViews(pView, nullptr);
    m_pDocument->OnNewDocument();
    CQRDocument::SendInitialUpdate(pView);
  } else {
    // The old selection is read before SetCurSel() changes it, since it leads to the view being
    // replaced.
    const int old = m_wndTabCtrl->GetCurSel();
    const int i = m_wndTabCtrl->InsertItem(m_wndTabCtrl->GetItemCount(), caption, pView);
    if (i < 0) return 0;
    m_wndTabCtrl->SetCurSel(i);
    m_wndTabCtrl->SetItemTooltipText(i, tooltip);
    m_pViewStack->addWidget(pView);
    if (old >= 0) SwapViews(pView, m_wndTabCtrl->GetItemData(old));
  }
  SetWindowTitle(m_sWindowTitle);
  return 1;
}

int CTabSDIFrameWnd::SetCurView(int nIndex) {
  if (!m_wndTabCtrl || nIndex < 0 || nIndex >= m_wndTabCtrl->GetItemCount()) return 0;
  // This is also reached from the strip's own selection signal; the comparison avoids selecting
  // the same tab again.
  if (m_wndTabCtrl->GetCurSel() != nIndex) m_wndTabCtrl->SetCurSel(nIndex);
  QWidget* view = m_wndTabCtrl->GetItemData(nIndex);
  if (!view) return 0;
  // Choosing the view already shown only hides and shows it again; the document and pane ids are
  // left alone.
  if (view == m_pActiveView) {
    view->hide();
    view->show();
    return 1;
  }
  SwapViews(view, m_pActiveView);
  SetWindowTitle(m_sWindowTitle);
  return 1;
}

int CTabSDIFrameWnd::DeleteActiveView() {
  // The last remaining tab cannot be deleted, and OnDeleteActiveView() can refuse.
  if (!m_wndTabCtrl || m_wndTabCtrl->GetItemCount() < 2 || !OnDeleteActiveView()) return 0;
  int idx = 0;
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i)
    if (m_wndTabCtrl->GetItemData(i) == m_pActiveView) idx = i;
  // The pointer is fetched before DeleteItem() drops the tab that holds it.
  QWidget* old = m_wndTabCtrl->GetItemData(idx);
  m_wndTabCtrl->DeleteItem(idx);
  if (m_wndTabCtrl->GetCurSel() < 0) m_wndTabCtrl->SetCurSel(0);
  QWidget* next = m_wndTabCtrl->GetItemData(m_wndTabCtrl->GetCurSel());
  if (!next) return 0;
  SwapViews(next, old);
  if (old) {
    if (m_pDocument) m_pDocument->RemoveView(old);
    m_pViewStack->removeWidget(old);
    // Deletion waits for the event loop, as this may run inside the strip's click signal.
    old->deleteLater();
  }
  SetWindowTitle(m_sWindowTitle);
  return 1;
}

void CTabSDIFrameWnd::DeleteContents() {
  if (!m_wndTabCtrl) return;
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i) {
    QWidget* v = m_wndTabCtrl->GetItemData(i);
    // The active view is skipped: it sits in the stacked layout, so it is a child of the view host
    // and is destroyed with it.
    if (v && v != m_pActiveView) {
      m_pViewStack->removeWidget(v);
      delete v;
    }
  }
  m_wndTabCtrl->DeleteAllItems();
}

int CTabSDIFrameWnd::GetCurView() const {
  const int sel = m_wndTabCtrl ? m_wndTabCtrl->GetCurSel() : -1;
  // No strip or no selection also gives 0, so a result of 0 does not prove that a tab exists.
  return sel < 0 ? 0 : sel;
}

QWidget* CTabSDIFrameWnd::GetView(int nIndex) const {
  if (!m_wndTabCtrl) return nullptr;
  // An index of -1 stands for the selected tab.
  if (nIndex == -1) nIndex = m_wndTabCtrl->GetCurSel();
  return m_wndTabCtrl->GetItemData(nIndex);
}

void CTabSDIFrameWnd::OnSelchangeTabctrl(int nItem, long* pResult) {
  // Called from a Qt signal, through which no exception should pass; *pResult becomes 0 either
  // way.
  try {
    if (nItem >= 0) SetCurView(nItem);
  } catch (...) {
    // A view that fails to switch leaves the frame as it was.
  }
  if (pResult) *pResult = 0;
}

void CTabSDIFrameWnd::OnClickTabctrl(int nItem, long* pResult) {
  // Clicks on other items need nothing here, because a change of tab arrives through selChanged.
  if (nItem == CCustomTabCtrl::CTCID_CLOSEBUTTON) DeleteActiveView();
  if (pResult) *pResult = 0;
}
