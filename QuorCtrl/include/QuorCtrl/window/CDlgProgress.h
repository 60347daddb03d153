#pragma once
// The resizing dialog with a log control that derived progress dialogs fill.
#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/window/CResizingDialog.h"

class QTextEdit;

class QUORCTRL_EXPORT CDlgProgress : public CResizingDialog {
 public:
  explicit CDlgProgress(unsigned nIDTemplate, QWidget* pParent = nullptr);
  ~CDlgProgress() override;

  // Rich text of the log; a QTextEdit stands in until the suite's rich-edit control
  // is in the library.
  QTextEdit* m_wndInfo = nullptr;
};
