// The window side of a fill-handle drop: the fill dialog at the far corner of the fill.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "QuorGrid/grid/CGridFill.h"
#include "QuorGrid/ui/CDlgNumOpr.h"
#include "QuorGrid/ui/CGridCtrl.h"

bool CGridCtrl::OnFillDrop() {
  // The model sets up the fill and writes the plain copy; the dialog then offers counting.
  if (!CGridModel::OnFillDrop()) return false;
  GetDlgNumOper();
  return true;
}

CDlgNumOpr* CGridCtrl::GetDlgNumOper() {
  CGridFill* fill = GetFill();
  if (!fill) return nullptr;
  if (!m_pDlgNumOpr) m_pDlgNumOpr = new CDlgNumOpr(this);
  CDlgNumOpr* dlg = m_pDlgNumOpr;
  dlg->SetGrid(this);
  dlg->FillGrid();

  const CCellID corner = fill->GetSelectRange().GetBotRight();
  QPoint origin;
  if (!GetCellOrigin(corner, &origin)) return nullptr;
  origin += QPoint(GetMergeCellWidth(corner), GetMergeCellHeight(corner));
  QPoint at = viewport()->mapToGlobal(origin);
  // Kept on the screen.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - dlg->width())));
    at.setY(std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() - dlg->height())));
  }
  dlg->move(at);
  dlg->show();
  dlg->UpdatePreviews();

  m_AutoScroll.stop();
  if (m_nMouseMode == MOUSE_DRAGGING) m_nMouseMode = MOUSE_NOTHING;
  activateWindow();
  return dlg;
}

void CGridCtrl::CloseDlgNumOper() {
  if (!m_pDlgNumOpr) return;
  CDlgNumOpr* dlg = m_pDlgNumOpr;
  m_pDlgNumOpr = nullptr;
  dlg->hide();
  dlg->SetGrid(nullptr);
  dlg->deleteLater();
}

CDlgNumOpr* CGridCtrl::GetFillDialog() const { return m_pDlgNumOpr.data(); }
