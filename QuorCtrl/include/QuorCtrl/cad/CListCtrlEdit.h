#pragma once
// The in-place edit box of the CAD editor lists. It reports Up, Down and Enter to its
// owner list before handling them, and the loss of the focus (512) to anything but
// the owner list itself.
#include <QLineEdit>
#include <functional>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CListCtrlEdit : public QLineEdit {
 public:
  static constexpr int kFocusLost = 512;
  explicit CListCtrlEdit(QWidget* parent = nullptr);

  // Qt::Key_Down, Qt::Key_Up, Qt::Key_Return or kFocusLost.
  std::function<void(int)> onNotify;
  // The list whose own clicks commit the edit (focus moving there is no loss).
  QWidget* m_pOwnerList = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};
