// The view bar: an inner frame in a caption bar, holding one view.
#include "QuorCtrl/frame/CViewBar.h"

#include <QApplication>

#include "QuorCtrl/frame/CQRDocument.h"

CViewBar::CViewBar(QWidget* parent) : CSizingControlBarCF(parent) {}

CViewBar::~CViewBar() = default;

bool CViewBar::Create(QMainWindow* pParentWnd, CViewFactory viewClass, CCreateContext* pContext,
                      const std::string& title, uint32_t dwStyle, int nID) {
  if (pContext) m_Context = *pContext;
  else if (QWidget* main = QApplication::activeWindow()) m_Context.m_pCurrentFrame = main;
  else m_Context.m_pCurrentFrame = pParentWnd;
  m_Context.m_pNewViewClass = std::move(viewClass);
  if (!CSizingControlBar::Create(title, pParentWnd, nID, dwStyle)) return false;
  return OnCreate() == 0;
}

int CViewBar::OnCreate() {
  m_pFrameWnd = new QMainWindow(this, Qt::Widget);
  m_pFrameWnd->setObjectName(QStringLiteral("ViewBarFrame"));
  setWidget(m_pFrameWnd);
  // Without a document or template to join, the frame starts without a view.
  if (!m_Context.m_pCurrentDoc && !m_Context.m_pNewDocTemplate) return 0;
  if (!m_Context.m_pNewViewClass) return 0;
  QWidget* view = m_Context.m_pNewViewClass(m_pFrameWnd);
  if (!view) return -1;
  m_pFrameWnd->setCentralWidget(view);
  if (m_Context.m_pCurrentDoc) m_Context.m_pCurrentDoc->AddView(view);
  m_pView = view;
  return 0;
}

int CViewBar::AddView(QWidget* pView) {
  if (!pView) return 0;
  if (!m_pFrameWnd) return 0;
  m_pView = pView;
  // The view shown before stays in the frame, hidden.
  if (QWidget* old = m_pFrameWnd->centralWidget(); old && old != pView) {
    m_pFrameWnd->takeCentralWidget();
    old->setParent(m_pFrameWnd);
    old->hide();
  }
  CQRDocument* active = nullptr;
  for (QWidget* w : m_pFrameWnd->findChildren<QWidget*>())
    if ((active = CQRDocument::DocumentOf(w))) break;
  m_pFrameWnd->setCentralWidget(pView);
  pView->show();
  if (active) {
    active->AddView(pView);
  } else {
    // A stand-in document gives the view its first update; the view then stays without one.
    CQRDocument temp;
    temp.AddView(pView);
    temp.SendInitialUpdate();
    temp.RemoveView(pView);
  }
  return 1;
}
