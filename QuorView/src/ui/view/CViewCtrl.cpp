// The 2-D preview control.
#include "QuorView/ui/CViewCtrl.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/NumText.h"
#include "platform/PainterDC.h"

// Packs two flags into one state: both set is 0, colour only 1, black only 2, neither 3.
// GetColorByViewState is the inverse and treats any other number as 3, so the two must change
// together.
int CViewCtrl::GetViewStateByColor(int bColor, int bBlack) {
  if (bColor && bBlack) return 0;
  if (bColor) return 1;
  if (bBlack) return 2;
  return 3;
}

void CViewCtrl::GetColorByViewState(int& bColor, int& bBlack, int state) {
  switch (state) {
    case 0: bColor = 1, bBlack = 1; break;
    case 1: bColor = 1, bBlack = 0; break;
    case 2: bColor = 0, bBlack = 1; break;
    default: bColor = 0, bBlack = 0; break;
  }
}

CViewCtrl::CViewCtrl(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

CViewCtrl::~CViewCtrl() { m_image.Reset(); }

// World units per pixel, so a larger value shows more. The larger ratio wins so that both sides
// fit: a world of 200 by 100 in 100 by 100 pixels gives 2. Without a size the result is 0, which
// SetZoomLevel refuses.
double CViewCtrl::GetZoomLevel() const {
  const double cw = width(), ch = height();
  if (cw < 0.00001 || ch < 0.00001) return 0;
  return std::max(m_rcWorld.Width() / cw, m_rcWorld.Height() / ch);
}

JPoint3d CViewCtrl::GetMouseCurrentPoint() const {
  const double cw = width(), ch = height();
  if (cw < 0.00001 || ch < 0.00001) return JPoint3d(0, 0, 0);
  // The rectangle may have top and bottom in either order, so the smaller one is taken as the
  // origin. Pixel y grows downwards and world y upwards, hence ch minus the mouse position below.
  const double left = std::min(m_rcWorld.left, m_rcWorld.right);
  const double bottom = std::min(m_rcWorld.top, m_rcWorld.bottom);
  return JPoint3d(left + m_rcWorld.Width() * (m_ptMouse.x() - 0) / cw,
                  bottom + m_rcWorld.Height() * (ch - m_ptMouse.y()) / ch, 0);
}

int CViewCtrl::SetZoomLevel(double zoom) {
  const double cw = width(), ch = height();
  if (cw < 0.00001 || ch < 0.00001) return 0;
  if (m_ptMouse.x() < 0 || m_ptMouse.x() > cw || m_ptMouse.y() < 0 || m_ptMouse.y() > ch) return 0;
  if (!std::isfinite(zoom) || zoom <= 0) return 0;
  // Read before the rectangle changes, because this point must stay under the mouse. With p.x =
  // 50, the mouse at 25 of 100 pixels and zoom 2, left becomes 0 and right 200, and pixel 25 is
  // still world 50.
  const JPoint3d p = GetMouseCurrentPoint();
  m_rcWorld.left = p.x - m_ptMouse.x() * zoom;
  m_rcWorld.right = p.x + (cw - m_ptMouse.x()) * zoom;
  m_rcWorld.top = p.y + m_ptMouse.y() * zoom;
  m_rcWorld.bottom = p.y - (ch - m_ptMouse.y()) * zoom;
  return 1;
}

// The first pass shows the item's own rectangle or the whole drawing. The second runs only if an
// earlier paint asked for a refit, and uses the drawing's extent.
void CViewCtrl::Init() {
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && !m_bRefit) break;
    m_rcWorld = (m_image.m_bFitAll || pass == 1) ? m_image.Database().m_ImageArray.GetRect()
                                                 : m_image.m_rcView;
    double zoom = GetZoomLevel();
    if (zoom < 0.00001) zoom = 1.0;
    // Leaves a margin of three percent. The mouse is then put in the middle so that SetZoomLevel
    // keeps the centre in place.
    zoom *= 1.03;
    m_ptMouse = QPoint(width() / 2, height() / 2);
    SetZoomLevel(zoom);
    if (pass == 1) m_bRefit = 0;
  }
}

// Only the content changes; the visible window stays until Init is called.
void CViewCtrl::UpdatePreview(const ImageSetup& item) {
  m_image = item;
  RedrawNow();
}

// repaint() paints before it returns, unlike update(), so m_bRefit is current afterwards if the
// widget is visible.
void CViewCtrl::RedrawNow() { repaint(); }

void CViewCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  plat::CPainterDC dc(&painter);
  const double cw = width(), ch = height();
  if (cw <= 0 || ch <= 0) return;
  double zoom = std::max(m_rcWorld.Width() / cw, m_rcWorld.Height() / ch);
  // Written as a negation so that NaN is caught as well as zero.
  if (!(zoom > 0) || !std::isfinite(zoom)) zoom = 1;
  const JRect device(0, 0, cw, ch);
  int refit = 0;
  m_image.Database().m_ImageArray.Draw(&dc, device, m_rcWorld, 1, 1, 1.0, (1 / zoom) * 1000,
                                       m_nViewState, &refit);
  if (m_pRectLine) m_pRectLine->Draw(&dc, m_rcWorld.cenPoint(), (1 / zoom) * 1000, m_nViewState);
  // Kept for the next Init, which does the refit; changing the window here would alter it in the
  // middle of a paint.
  m_bRefit = refit ? 1 : 0;
}

// The mouse position is stored first because SetZoomLevel zooms around it. Wheel down multiplies
// the units per pixel and so zooms out.
void CViewCtrl::OnWheel(int delta, QPoint point, bool ctrl) {
  m_ptMouse = point;
  const double factor = ctrl ? 1.05 : 1.5;
  if (delta < 0)
    SetZoomLevel(GetZoomLevel() * factor);
  else
    SetZoomLevel(GetZoomLevel() / factor);
  RedrawNow();
}

JPolyLine* CViewCtrl::NewRectLine() {
  auto* line = new JPolyLine();
  line->m_nColor = 1;
  line->m_dWidth = 1.0;
  return line;
}

void CViewCtrl::OnLButtonDown(QPoint point) {
  m_ptMouse = point;
  // Mode 1 waits for the first corner and mode 2 follows the mouse to the opposite one. In any
  // other mode the press starts a pan.
  if (m_nRectMode == 1) {
    const JPoint3d p = GetMouseCurrentPoint();
    if (!m_pRectLine) m_pRectLine.reset(NewRectLine());
    m_pRectLine->m_Points.SetSize(0);
    m_pRectLine->m_Points.Add(p);
    m_nRectMode = 2;
  } else {
    grabMouse();
    setFocus();
    m_nMouseState = 1;
  }
}

void CViewCtrl::OnMouseMove(QPoint point) {
  if (window() && window()->isActiveWindow()) setFocus();
  const double cw = width(), ch = height();
  if (m_nMouseState && rect().contains(point)) {
    if (cw < 0.00001 || ch < 0.00001) return;
    // The window moves against the mouse so the drawing follows it: 10 pixels to the right, of
    // 100, in a world 200 wide shift the window by -20. Each move is a step from the last point,
    // so m_ptMouse is updated below.
    const double dx = -(point.x() - m_ptMouse.x()) / cw * m_rcWorld.Width();
    const double dy = (point.y() - m_ptMouse.y()) / ch * m_rcWorld.Height();
    m_rcWorld.left += dx, m_rcWorld.right += dx;
    m_rcWorld.top += dy, m_rcWorld.bottom += dy;
    m_ptMouse = point;
    RedrawNow();
  }
  if (m_nRectMode == 2) {
    m_ptMouse = point;
    const JPoint3d q = GetMouseCurrentPoint();
    if (m_pRectLine && m_pRectLine->m_Points.GetSize() > 0) {
      // Copied before SetSize(0) empties the list. The first corner is repeated at the end to
      // close the outline.
      const JPoint3d a = m_pRectLine->m_Points[0];
      m_pRectLine->m_Points.SetSize(0);
      for (const JPoint3d& p : {a, JPoint3d(a.x, q.y, 0), q, JPoint3d(q.x, a.y, 0), a})
        m_pRectLine->m_Points.Add(p);
    }
    RedrawNow();
  }
  if (m_pInfoWnd) {
    // GetMouseCurrentPoint reads m_ptMouse, so the cursor is put there briefly and the old value
    // restored; otherwise the readout would move the point that zooming and panning start from.
    const QPoint keep = m_ptMouse;
    m_ptMouse = point;
    const JPoint3d p = GetMouseCurrentPoint();
    m_ptMouse = keep;
    char text[96];
    plat::CSnprintf(text, sizeof text, "%.2f, %.2f", p.x, p.y);
    m_sInfo = text;
    if (auto* label = dynamic_cast<QLabel*>(m_pInfoWnd))
      label->setText(QString::fromStdString(m_sInfo));
    else
      m_pInfoWnd->setWindowTitle(QString::fromStdString(m_sInfo));
  }
}

void CViewCtrl::OnLButtonUp(QPoint) {
  releaseMouse();
  m_nMouseState = 0;
  if (m_nRectMode > 0) {
    // The mode is cleared before the parent is told, so its handler may start a new rectangle. It
    // can fetch this one with GetRect.
    m_nRectMode = 0;
    Notify(kRectDone, 0, this);
  }
}

void CViewCtrl::OnMButtonDown(QPoint point) {
  grabMouse();
  m_ptMouse = point;
  m_nMouseState = 1;
}

void CViewCtrl::OnMButtonUp(QPoint point) {
  releaseMouse();
  m_ptMouse = point;
  m_nMouseState = 0;
}

void CViewCtrl::OnRButtonDown(QPoint) { Notify(kRightButtonDown, 0, nullptr); }

void CViewCtrl::OnLButtonDblClk(QPoint) { Notify(kLeftDoubleClick, 0, nullptr); }

void CViewCtrl::Notify(unsigned message, std::uintptr_t first, void* second) {
  if (m_notifyParent) m_notifyParent(message, first, second);
}

// Returns 0 and leaves rc alone when there is no rectangle. Adding the points one by one makes the
// direction of the drag irrelevant.
int CViewCtrl::GetRect(JRect& rc) const {
  if (!m_pRectLine) return 0;
  rc.clear();
  for (int i = 0; i < m_pRectLine->m_Points.GetSize(); ++i) rc.add(m_pRectLine->m_Points[i]);
  return 1;
}

// Replaces any earlier rectangle with a closed outline of five points built from the smallest and
// largest corners.
int CViewCtrl::SetRect(JRect rc) {
  m_pRectLine.reset(NewRectLine());
  const JPoint3d lo = rc.minPoint(), hi = rc.maxPoint();
  for (const JPoint3d& p : {JPoint3d(lo.x, lo.y, lo.z), JPoint3d(hi.x, lo.y, 0), JPoint3d(hi.x, hi.y, hi.z),
                            JPoint3d(lo.x, hi.y, 0), JPoint3d(lo.x, lo.y, lo.z)})
    m_pRectLine->m_Points.Add(p);
  RedrawNow();
  return 1;
}

void CViewCtrl::wheelEvent(QWheelEvent* e) {
  OnWheel(e->angleDelta().y(), e->position().toPoint(), e->modifiers() & Qt::ControlModifier);
}

void CViewCtrl::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonDown(p);
  else if (e->button() == Qt::MiddleButton) OnMButtonDown(p);
  else if (e->button() == Qt::RightButton) OnRButtonDown(p);
}

void CViewCtrl::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonUp(p);
  else if (e->button() == Qt::MiddleButton) OnMButtonUp(p);
}

void CViewCtrl::mouseMoveEvent(QMouseEvent* e) { OnMouseMove(e->position().toPoint()); }

void CViewCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDblClk(e->position().toPoint());
}
