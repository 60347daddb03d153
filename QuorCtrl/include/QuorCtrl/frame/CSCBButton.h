#pragma once
// The small close button drawn in the grip strip of a docked bar.
#include <QPoint>
#include <QRect>

#include "QuorCtrl/QuorCtrlExport.h"

class QPainter;
class QPalette;

class QUORCTRL_EXPORT CSCBButton {
 public:
  QRect GetRect() const { return QRect(m_ptOrg, QPoint(m_ptOrg.x() + 10, m_ptOrg.y() + 10)); }
  void Move(QPoint ptTo) { m_ptOrg = ptTo; }
  void Paint(QPainter& dc, const QPalette& pal) const;

  int m_bPushed = 0;
  int m_bRaised = 0;
  QPoint m_ptOrg{0, 0};
};
