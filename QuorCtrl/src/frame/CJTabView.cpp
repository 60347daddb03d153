/*
 * Shows one page widget at a time beside a tab strip. The strip holds each page's pointer as item
 * data, so a tab index doubles as the page index and no second list needs to be kept in step.
 * OnCreate must succeed before pages can be added; a tab change then runs through SetCurView, and
 * RepositionWindows lays out strip and pages.
 */
#include "QuorCtrl/frame/CJTabView.h"

#include "QuorCtrl/frame/CQRDocument.h"

CJTabView::CJTabView(QWidget* parent) : QWidget(parent) {}

CJTabView::~CJTabView() = default;

int CJTabView::OnCreate() {
  if (m_wndTabCtrl) return 0;
  auto* strip = new CCustomTabCtrl;
  if (!strip->Create(m_bTabBottom ? 0x4C : 0x14C, QRect(0, 0, 20, 20), this, m_nTabCtrlID)) {
    delete strip;
    return -1;
  }
  // Stored only after Create succeeded, so a non-null member means a usable strip to the other
  // methods.
  m_wndTabCtrl = strip;
  const char* tips[5] = {"首", "前", "后", "末", "关闭"};
  for (int i = 0; i < 5; ++i) strip->SetItemTooltipText(-1 - i, tips[i]);
  connect(strip, &CCustomTabCtrl::selChanged, this, [this](int) {
    SetCurView(m_wndTabCtrl->GetCurSel());
    RepositionWindows();
  });
  RepositionWindows();
  return 0;
}

int CJTabView::AddView(const std::string& caption, QWidget* pView, const std::string& /*tooltip*/) {
  if (!pView || !m_wndTabCtrl) return 0;
  if (pView->parentWidget() != this) pView->setParent(this);
  const int i = m_wndTabCtrl->InsertItem(m_wndTabCtrl->GetItemCount(), caption, pView);
  if (i < 0) return 0;
  SetCurView(i);
  return 1;
}

// The document lets go of the page first. deleteLater keeps the widget alive until control returns
// to the event loop, so the pointer held by the strip stays valid until its tab is removed.
void CJTabView::DeleteView(int nIndex) {
  QWidget* v = GetView(nIndex);
  if (!v) return;
  if (CQRDocument* doc = CQRDocument::DocumentOf(v)) doc->RemoveView(v);
  v->hide();
  v->deleteLater();
  m_wndTabCtrl->DeleteItem(nIndex);
}

void CJTabView::DeleteAllView() {
  if (!m_wndTabCtrl) return;
  // Counting down keeps the indexes still to come valid, since a removal shifts only later tabs.
  for (int i = m_wndTabCtrl->GetItemCount() - 1; i >= 0; --i) DeleteView(i);
}

QWidget* CJTabView::GetActiveView() const { return GetView(GetCurView()); }

int CJTabView::GetCurView() const { return m_wndTabCtrl ? m_wndTabCtrl->GetCurSel() : -1; }

QWidget* CJTabView::GetView(int nIndex) const {
  return m_wndTabCtrl ? m_wndTabCtrl->GetItemData(nIndex) : nullptr;
}

int CJTabView::SetCurView(int nIndex) {
  QWidget* view = GetView(nIndex);
  if (!view) return 0;
  if (m_wndTabCtrl->GetCurSel() != nIndex) m_wndTabCtrl->SetCurSel(nIndex);
  view->show();
  view->raise();
  view->setFocus();
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i)
    if (QWidget* other = GetView(i); other && other != view) other->hide();
  RepositionWindows();
  return 1;
}

void CJTabView::ShowTabCtrl(bool bShow) {
  m_bShowTab = bShow ? 1 : 0;
  RepositionWindows();
}

void CJTabView::RepositionWindows() {
  if (!m_wndTabCtrl) return;
  const QRect client = rect();
  const int h = m_bShowTab ? m_wndTabCtrl->sizeHint().height() : 0;
  m_wndTabCtrl->setVisible(m_bShowTab != 0);
  const bool top = m_wndTabCtrl->IsTop();
  if (m_bShowTab)
    m_wndTabCtrl->setGeometry(0, top ? 0 : client.height() - h, client.width(), h);
  // In a 400 by 300 client with a 20 high strip on top, pages get (0, 20, 400, 280); with the
  // strip hidden, h is 0 and they fill the client.
  const QRect area(0, top ? h : 0, client.width(), std::max(0, client.height() - h));
  for (int i = 0; i < m_wndTabCtrl->GetItemCount(); ++i)
    if (QWidget* v = GetView(i)) v->setGeometry(area);
}

void CJTabView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RepositionWindows();
}
