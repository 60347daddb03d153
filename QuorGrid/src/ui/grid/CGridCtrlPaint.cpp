// The window side of painting and scrolling: the model paints into the viewport, keeps
// the scroll positions and decides the ranges; the scroll bars show and report them.
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

#include "QuorGrid/ui/CGridCtrl.h"

QRect CGridCtrl::GetClientRect() const { return viewport()->rect(); }

void CGridCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setClipRect(event->rect());
  // The window is its own off-screen buffer: what was not painted shows the background.
  painter.fillRect(event->rect(), palette().color(QPalette::Base));
  m_Painting.SetDoubleBuffer(true);
  OnDraw(&painter);
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ConnectScrollBars();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  SetScrollBarSizes(bar, bar);
  // Showing or hiding a bar resizes the viewport again; the ranges set then hold.
  if (!m_bApplyingBars) ResetScrollBars();
}

void CGridCtrl::ConnectScrollBars() {
  if (m_bBarsConnected) return;
  m_bBarsConnected = true;
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnScrollAction(true, action); });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnScrollAction(false, action); });
}

void CGridCtrl::ApplyScrollBars() {
  ConnectScrollBars();
  m_bApplyingBars = true;
  setVerticalScrollBarPolicy(IsVisibleVScroll() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(IsVisibleHScroll() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  v->setRange(0, GetScrollLimit32(SB_VERT));
  v->setPageStep(std::max(1, GetScrollPage32(SB_VERT)));
  v->setValue(GetScrollPos32(true));
  h->setRange(0, GetScrollLimit32(SB_HORZ));
  h->setPageStep(std::max(1, GetScrollPage32(SB_HORZ)));
  h->setValue(GetScrollPos32(false));
  m_bApplyingBars = false;
}

bool CGridCtrl::SetScrollPos32(int nBar, int nPos, bool bRedraw) {
  CGridModel::SetScrollPos32(nBar, nPos, bRedraw);
  QScrollBar* bar = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  const bool wasApplying = m_bApplyingBars;
  m_bApplyingBars = true;
  bar->setValue(GetScrollPos32(nBar == SB_VERT));
  m_bApplyingBars = wasApplying;
  return true;
}

void CGridCtrl::scrollContentsBy(int, int) {
  // A bar moved by something other than the grid (a program, a keyboard focus on the
  // bar): the model follows it.
  if (!m_bApplyingBars) {
    m_Geometry.TakeScrollPos(true, verticalScrollBar()->value());
    m_Geometry.TakeScrollPos(false, horizontalScrollBar()->value());
    m_Geometry.ForgetTopLeft();
  }
  viewport()->update();
}

void CGridCtrl::OnScrollAction(bool bVert, int nAction) {
  QScrollBar* bar = bVert ? verticalScrollBar() : horizontalScrollBar();
  int code = -1;
  switch (nAction) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
  }
  const int track = bar->sliderPosition();
  if (bVert)
    OnVScroll(code, track);
  else
    OnHScroll(code, track);
  // The bar then takes the grid's position (whole rows), not its own step.
  if (code != SB_THUMBTRACK) {
    m_bApplyingBars = true;
    bar->setSliderPosition(GetScrollPos32(bVert));
    m_bApplyingBars = false;
  }
}

void CGridCtrl::wheelEvent(QWheelEvent* event) {
  m_nWheelRest += event->angleDelta().y();
  const int steps = m_nWheelRest / 120;
  if (steps != 0) {
    m_nWheelRest -= steps * 120;
    OnMouseWheel(steps * 120);
  }
  event->accept();
}

void CGridCtrl::InvalidateRect(const QRect& rect) { viewport()->update(rect); }
