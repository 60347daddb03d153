#pragma once
// The resizing dialog with a log control that derived progress dialogs fill.
#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/window/CResizingDialog.h"

#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"

class QUORCTRL_EXPORT CDlgProgress : public CResizingDialog {
 public:
  explicit CDlgProgress(unsigned nIDTemplate, QWidget* pParent = nullptr);
  ~CDlgProgress() override;

  // Rich text of the log.
  CRichEditBaseCtrl* m_wndInfo = nullptr;
};
