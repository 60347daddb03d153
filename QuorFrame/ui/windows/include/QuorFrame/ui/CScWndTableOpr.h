#pragma once
// The table pane of a run-time script window: delete, a label, a count with a spin,
// insert and add, working on the rows (or columns) of the table variable that an
// input pane of the same window shows as its grid. It holds no table of its own.
#include <string>

#include "QuorFrame/CScTableOprCore.h"
#include "QuorFrame/ui/CDlgScriptWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CGridCtrl;
class CScWndInput;
class QLabel;
class QLineEdit;
class QPushButton;
class CTableParam;

class QUORFRAMEUI_EXPORT CScWndTableOpr : public CDlgScriptWnd, public CScTableOprCore {
 public:
  enum : int {
    IDC_DELETE = 236,
    IDC_LABEL = 2093,
    IDC_COUNT = 503,
    IDC_SPIN = 505,
    IDC_INSERT = 233,
    IDC_ADD = 238,
  };

  explicit CScWndTableOpr(QWidget* pParent = nullptr);
  ~CScWndTableOpr() override;

  unsigned GetIDD() override { return kTemplateTable; }
  void SetOption() override;
  void SetVariable() override;

  // The grid of the input pane that shows the table variable, or null.
  CGridCtrl* GetGridCtrl();
  void OnBnClickedBtnDelrow();
  void OnBnClickedBtnVarcount();
  void OnBnClickedBtnVarcountadd();
  // The spin's step (-1 upper arrow); 0.
  int OnDeltaposSpinVarcount(int delta);
  // The count box and m_nCount; false (and the user told) for a count that is no number.
  bool UpdateData(bool bSaveAndValidate);

  CScWndInput* m_pInputWnd = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QPushButton* m_btnInsert = nullptr;
  QPushButton* m_btnAdd = nullptr;
  QLabel* m_label = nullptr;
  QLineEdit* m_editCount = nullptr;

 protected:
  int OnInitDialog() override;

 private:
  CTableParam* Table();
  void Insert(bool add);
  void AfterChange();
};
