#include "QuorCtrl/window/CMagDialog.h"

#include <QMoveEvent>
#include <QShowEvent>

#include "QuorCtrl/window/CWndOpr.h"

namespace {

// A point is in a band when left <= x < right and top <= y < bottom.
bool InBand(const CWndRect& band, int x, int y) {
  return band.left <= x && x < band.right && band.top <= y && y < band.bottom;
}

CWndRect WindowRect(const QWidget* w) { return CWndRect::FromQRect(w->frameGeometry()); }

}  // namespace

CMagDialog::CMagDialog(unsigned nIDTemplate, QWidget* pParent) : CResizingDialog(nIDTemplate, pParent) {}

CMagDialog::~CMagDialog() = default;

void CMagDialog::EnableMagnetic(uint32_t dwSides, CMagDialog* pPartner) {
  m_dwAllowed = dwSides;
  m_pPartner = pPartner;
}

void CMagDialog::AddMagneticDialog(CMagDialog* pDlg, int bDocked, uint32_t dwSide) {
  if (!pDlg) return;
  dk_window e;
  e.pDlg = pDlg;
  e.bDocked = bDocked;
  e.dwSide = dwSide;
  e.dwAllowed = 1;
  e.nOffset = 0;
  m_register.push_back(e);
  pDlg->UpdateDockData(e);
}

void CMagDialog::MoveMagDialog(int x, int y, int cx, int cy, int bRepaint) {
  hide();
  move(x, y);
  resize(cx, cy);
  show();
  if (bRepaint) update();
}

void CMagDialog::MoveMagDialog(const QRect& rect, int bRepaint, int bByMagnet) {
  // The flag marks the move this call makes; a call that moves nothing leaves no
  // stale mark for the next move of the user.
  if (frameGeometry().topLeft() == rect.topLeft()) return;
  m_bMovedByMagnet = bByMagnet;
  move(rect.topLeft());
  if (bRepaint) update();
}

void CMagDialog::DockMagneticDialog(CMagDialog* pDlg, uint32_t dwSide) {
  for (dk_window& e : m_register) {
    if (e.pDlg != pDlg) continue;
    e.dwSide = dwSide;
    e.bDocked = 1;
  }
}

void CMagDialog::UnDockMagneticDialog(CMagDialog* pDlg) {
  for (dk_window& e : m_register) {
    if (e.pDlg != pDlg) continue;
    e.dwSide = 0;
    e.bDocked = 0;
    e.nOffset = 0;
  }
}

void CMagDialog::UpdateMagPosition(CMagDialog* pDlg) {
  for (dk_window& e : m_register)
    if (e.pDlg == pDlg) e.nOffset = 0;
}

void CMagDialog::UpdateDockData(const dk_window& entry) {
  m_bDocked = entry.bDocked;
  m_dwSide = entry.dwSide;
  m_dwAllowed = entry.dwAllowed;
}

void CMagDialog::OnMoving(unsigned /*fwSide*/, QRect& proposed) {
  const CWndRect R = CWndRect::FromQRect(proposed);
  // Docked dialogs come along.
  for (dk_window& e : m_register) {
    CMagDialog* d = e.pDlg.data();
    if (!e.bDocked || !d || !d->isVisible()) continue;
    CWndRect r = WindowRect(d);
    switch (e.dwSide) {
      case kLeft: CWndOpr::MoveToXY(r, R.left - r.Width(), R.top); break;
      case kRight: CWndOpr::MoveToXY(r, R.right, R.top); break;
      case kTop: CWndOpr::MoveToXY(r, R.left, R.top - r.Height()); break;
      case kBottom: CWndOpr::MoveToXY(r, R.left, R.bottom); break;
      default: break;
    }
    e.nOffset = 0;
    d->MoveMagDialog(r.ToQRect(), 1, 1);
  }
  CMagDialog* partner = m_pPartner.data();
  if (!partner) return;

  const CWndRect P = WindowRect(partner);
  const CWndRect right(P.right - kBand, P.top - kBand, P.right + kBand, P.bottom + kBand);
  const CWndRect left(P.left - kBand, P.top - kBand, P.left + kBand, P.bottom + kBand);
  const CWndRect top(P.left - kBand, P.top - kBand, P.right + kBand, P.top + kBand);
  const CWndRect bottom(P.left - kBand, P.bottom - kBand, P.right + kBand, P.bottom + kBand);
  const int cx = R.left + (R.right - R.left) / 2;
  const int cy = R.top + (R.bottom - R.top) / 2;

  if (!m_bDocked) {
    auto allowed = [this](uint32_t side) { return m_dwAllowed == side || m_dwAllowed == kAny; };
    auto dock = [this, partner](uint32_t side) {
      partner->DockMagneticDialog(this, side);
      m_dwSide = side;
      m_bDocked = 1;
    };
    // Later tests win: below before above before left before right.
    if (allowed(kRight) && InBand(right, R.left, cy)) dock(kRight);
    if (allowed(kLeft) && InBand(left, R.right, cy)) dock(kLeft);
    if (allowed(kTop) && InBand(top, cx, R.bottom)) dock(kTop);
    if (allowed(kBottom) && InBand(bottom, cx, R.top)) dock(kBottom);
    return;
  }
  bool away = false;
  switch (m_dwSide) {
    case kRight: away = !InBand(right, R.left, cy); break;
    case kLeft: away = !InBand(left, R.right, cy); break;
    case kTop: away = !InBand(top, cx, R.bottom); break;
    case kBottom: away = !InBand(bottom, cx, R.top); break;
    default: break;
  }
  if (away) {
    partner->UnDockMagneticDialog(this);
    m_dwSide = 0;
    m_bDocked = 0;
    m_nOffset = 0;
  }
}

void CMagDialog::OnWindowPosChanging(WindowPos* pos) {
  CMagDialog* partner = m_pPartner.data();
  if (!partner || !pos) return;
  const unsigned f = pos->flags;
  if (!m_bDocked || m_bMovedByMagnet || !isVisible() || f == 0x0013 || f == 0x0003 || f == 0x0214) {
    m_bMovedByMagnet = 0;
    return;
  }
  const CWndRect C = WindowRect(this);
  const CWndRect P = WindowRect(partner);
  switch (m_dwSide) {
    case kRight:
      m_nOffset = P.top - C.top;
      pos->x = P.right;
      break;
    case kLeft:
      m_nOffset = P.top - C.top;
      pos->x = P.left - C.Width();
      break;
    case kTop:
      m_nOffset = P.left - C.left;
      pos->y = P.top - C.Height();
      break;
    case kBottom:
      m_nOffset = P.left - C.left;
      pos->y = P.bottom;
      break;
    default:
      break;
  }
  // A docked dialog is not resized by a move.
  pos->cx = C.Width();
  pos->cy = C.Height();
  partner->UpdateMagPosition(this);
  m_bMovedByMagnet = 0;
}

void CMagDialog::OnShowWindow(bool bShow, unsigned /*nStatus*/) {
  CMagDialog* partner = m_pPartner.data();
  if (!bShow || !m_bDocked || !partner) return;
  const CWndRect P = WindowRect(partner);
  CWndRect r = WindowRect(this);
  switch (m_dwSide) {
    case kLeft: CWndOpr::MoveToXY(r, P.left - r.Width(), P.top - m_nOffset); break;
    case kRight: CWndOpr::MoveToXY(r, P.right, P.top - m_nOffset); break;
    case kTop: CWndOpr::MoveToXY(r, P.left - m_nOffset, P.top - r.Height()); break;
    case kBottom: CWndOpr::MoveToXY(r, P.left - m_nOffset, P.bottom); break;
    default: return;
  }
  MoveMagDialog(r.ToQRect(), 1, 1);
}

void CMagDialog::OnSize(int nType, int cx, int cy) {
  const int saved = m_bMovedByMagnet;
  m_bMovedByMagnet = 0;
  CResizingDialog::OnSize(nType, cx, cy);
  m_bMovedByMagnet = saved;
}

void CMagDialog::moveEvent(QMoveEvent* e) {
  CResizingDialog::moveEvent(e);
  if (m_bInMove) return;
  m_bInMove = true;
  // Qt reports a move after it happened: a move not made by the magnet counts as a
  // drag step, and the position check then puts a docked dialog back on its edge.
  QRect r = frameGeometry();
  if (!m_bMovedByMagnet) OnMoving(0, r);
  WindowPos wp;
  wp.x = r.x();
  wp.y = r.y();
  wp.cx = r.width();
  wp.cy = r.height();
  wp.flags = 0x0001;  // no size
  OnWindowPosChanging(&wp);
  if (QPoint(wp.x, wp.y) != frameGeometry().topLeft()) move(wp.x, wp.y);
  m_bInMove = false;
}

void CMagDialog::showEvent(QShowEvent* e) {
  CResizingDialog::showEvent(e);
  OnShowWindow(true, 0);
}
