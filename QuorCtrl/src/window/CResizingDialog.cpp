/*
 * Keeps a dialog's controls in place while it is resized and, where asked, stores its window place
 * in a settings file. The first show the program causes fixes the starting and smallest sizes and
 * then runs OnInitDialog; resize events go to OnSize, which moves or stretches the registered
 * controls. Closing or destroying the dialog leads to OnDestroy, which saves the place and resets
 * the sizes so that the same object can be opened again. m_bInitialised pairs the two ends and
 * keeps the teardown from running twice.
 */
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"

#include <QCloseEvent>
#include <algorithm>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTextEdit>

#include "QuorCtrl/window/CDlgProgress.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorCtrl/window/SuiteIcon.h"

namespace {
constexpr const char* kCtrlIdProperty = "ctrlId";

}  // namespace

CResizingDialog::CResizingDialog(unsigned nIDTemplate, QWidget* pParent)
    : QDialog(pParent), m_nTemplateID(nIDTemplate) {}

CResizingDialog::~CResizingDialog() {
  if (m_bInitialised) CResizingDialog::OnDestroy();
}

void CResizingDialog::SetDlgCtrlID(QWidget* ctrl, int id) {
  if (ctrl) ctrl->setProperty(kCtrlIdProperty, id);
}

int CResizingDialog::GetDlgCtrlID(const QWidget* ctrl) {
  if (!ctrl) return 0;
  bool ok = false;
  const int id = ctrl->property(kCtrlIdProperty).toInt(&ok);
  return ok ? id : 0;
}

QWidget* CResizingDialog::GetDlgItem(int id) const {
  for (QWidget* w : findChildren<QWidget*>())
    if (GetDlgCtrlID(w) == id) return w;
  return nullptr;
}

void CResizingDialog::SetControlInfo(uint16_t nID, uint16_t nFlags) {
  if (nFlags == 0) return;
  // Without its anchor the control is measured afresh at the next layout. A second entry for the
  // same id is added, not replaced: OnSize works both out from the same base, so the later one
  // decides the result.
  m_anchors.erase(nID);
  m_arrCtrlInfo.push_back(static_cast<uint32_t>(nID) | (static_cast<uint32_t>(nFlags) << 16));
}

static std::string PlaceName(const CResizingDialog* dlg) {
  return dlg->m_sDlgName.empty() ? dlg->windowTitle().toStdString() : dlg->m_sDlgName;
}

void CResizingDialog::LoadWindowPlace() {
  const std::string name = PlaceName(this);
  if (!name.empty() && !m_sSettFile.empty()) CWndOpr::LoadWindowPlace(this, name, m_sSettFile, 1);
}

void CResizingDialog::SaveWindowPlace() {
  const std::string name = PlaceName(this);
  if (!name.empty() && !m_sSettFile.empty()) CWndOpr::SaveWindowPlace(this, name, m_sSettFile);
}

void CResizingDialog::ClearSaveWindowPlace() {
  const std::string name = PlaceName(this);
  if (!name.empty() && !m_sSettFile.empty()) CWndOpr::ClearSaveWindowPlace(this, name, m_sSettFile);
}

int CResizingDialog::OnInitDialog() {
  const QIcon icon = SuiteIcon();
  if (!icon.isNull()) setWindowIcon(icon);
  if (m_bRememberSize) LoadWindowPlace();
  if (m_bShowSizeGrip && !m_wndSizeGrip) {
    m_rcClient = m_rcInitClient = QRect(mapToGlobal(QPoint(0, 0)), size());
    m_wndSizeGrip = new QSizeGrip(this);
    SetDlgCtrlID(m_wndSizeGrip, kSizeGripId);
    const QSize s = m_wndSizeGrip->sizeHint();
    m_wndSizeGrip->setGeometry(width() - s.width(), height() - s.height(), s.width(), s.height());
    m_wndSizeGrip->show();
    SetControlInfo(kSizeGripId, kMoveX | kMoveY);
  }
  return 0;
}

void CResizingDialog::showEvent(QShowEvent* e) {
  if (!m_bInitialised && !e->spontaneous()) {
    m_bInitialised = true;
    // The size at creation is the smallest the dialog may be dragged to.
    if (m_szMinTrack.width() == 0) {
      m_szMinTrack = size();
      setMinimumSize(m_szMinTrack);
    }
    // An object opened again starts from a fresh first size.
    if (m_szLastClient.width() == 0) m_szLastClient = size();
    // Both sizes are set by now, so a resize caused by loading the stored place has a client size
    // to measure from.
    OnInitDialog();
  }
  QDialog::showEvent(e);
}

void CResizingDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  OnSize((windowState() & Qt::WindowMinimized) ? 1 : 0, e->size().width(), e->size().height());
}

void CResizingDialog::OnSize(int nType, int cx, int cy) {
  cx = std::max(cx, m_szMinClient.width());
  cy = std::max(cy, m_szMinClient.height());
  if (nType == 1) return;
  if (m_szLastClient.width() != 0) {
    m_bLaidOut = 1;
    for (uint32_t info : m_arrCtrlInfo) {
      const int id = static_cast<int>(info & 0xFFFF);
      const unsigned flags = info >> 16;
      QWidget* ctrl = flags ? GetDlgItem(id) : nullptr;
      if (!ctrl) continue;
      Anchor& anchor = m_anchors[id];
      // A control that is not where the last layout left it was moved by other code: its present
      // geometry becomes the base, tied to the client size before this resize. Otherwise the old
      // base stays, so the rounding of halves does not add up over many resizes.
      if (anchor.baseClient.isEmpty() || ctrl->geometry() != anchor.left) {
        anchor.base = ctrl->geometry();
        anchor.baseClient = m_szLastClient;
      }
      const int dx = cx - anchor.baseClient.width();
      const int dy = cy - anchor.baseClient.height();
      const QRect g = anchor.base;
      int l = g.x(), t = g.y(), r = g.x() + g.width(), b = g.y() + g.height();
      if (flags & kSizeX) {
        r += dx;
      } else if (flags & kMoveX) {
        l += dx;
        r += dx;
      }
      // With kMoveX this is half a move and half a stretch: for dx = 50, l ends 25 further right
      // and r 50, so the control grows by 25.
      if (flags & kHalfSizeX) {
        const int half = dx / 2;
        r += half;
        if ((flags & kMoveX) && !(flags & kSizeX)) {
          l -= half;
          r -= half;
        }
      }
      if (flags & kSizeY) {
        b += dy;
      } else if (flags & kMoveY) {
        t += dy;
        b += dy;
      }
      // Mirrors the horizontal pair: with kMoveY the control moves back by the half,
      // so its bottom edge follows the dialog's.
      if (flags & kHalfSizeY) {
        const int half = dy / 2;
        b += half;
        if ((flags & kMoveY) && !(flags & kSizeY)) {
          t -= half;
          b -= half;
        }
      }
      ctrl->setGeometry(l, t, std::max(0, r - l), std::max(0, b - t));
      // Read back, because Qt may hold the widget to its minimum or maximum size, and the
      // requested geometry would then pass for a move from outside.
      anchor.left = ctrl->geometry();
    }
  }
  m_szLastClient = QSize(cx, cy);
  update();
}

void CResizingDialog::OnDestroy() {
  if (m_bRememberSize) SaveWindowPlace();
  // A zero width marks a size as not set, so the next show takes it afresh. The list of registered
  // controls is kept; only their anchors go.
  m_szMinTrack = QSize(0, 0);
  m_szLastClient = QSize(0, 0);
  m_anchors.clear();
  m_bLaidOut = 0;
  m_bInitialised = false;
}

void CResizingDialog::done(int r) {
  if (m_bInitialised) OnDestroy();
  QDialog::done(r);
}

void CResizingDialog::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  // For a visible dialog QDialog's handler itself goes through reject and done, which has then
  // cleared the flag already.
  if (e->isAccepted() && m_bInitialised) OnDestroy();
}

CDlgProgress::CDlgProgress(unsigned nIDTemplate, QWidget* pParent)
    : CResizingDialog(nIDTemplate, pParent), m_wndInfo(new CRichEditBaseCtrl(this)) {
  m_wndInfo->setReadOnly(true);
}

CDlgProgress::~CDlgProgress() = default;
