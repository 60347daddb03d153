#pragma once
// The script editor's Find dialog: finds the next occurrence of a text up or down from a
// point, wrapping around the text ends, highlights it in the view and closes. The
// caller fills the fields, runs it and reads the fields back (also after Cancel).
#include <QDialog>
#include <QPoint>

#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class CCrystalTextView;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;

class QUORCTRL_EXPORT CFindTextDlg : public QDialog {
 public:
  enum { IDD = 8601, IDC_EDIT_WHOLE_WORD = 8603, IDC_EDIT_MATCH_CASE = 8604, IDC_EDIT_TEXT = 8605,
         IDC_EDIT_DIRECTION_UP = 8611, IDC_EDIT_DIRECTION_DOWN = 8612 };

  explicit CFindTextDlg(CCrystalTextView* pView, QWidget* pParent = nullptr);

  // Moves the fields into the controls (bSaveAndValidate false) or back.
  bool UpdateData(bool bSaveAndValidate = true);
  // Fills the controls from the fields; run before the dialog shows.
  void OnInitDialog();
  void OnOK();      // Find Next
  void OnCancel();
  void OnSearchTextChanged();
  int DoModal();

  CCrystalTextView* m_pView;
  QPoint m_ptSearchFrom{0, 0};
  int m_nSearchDirection = 1;  // 0 up, 1 down
  bool m_bMatchCase = false;
  std::string m_sFindWhat;
  bool m_bWholeWord = false;

  QLineEdit* m_pEditText = nullptr;
  QCheckBox* m_pWholeWord = nullptr;
  QCheckBox* m_pMatchCase = nullptr;
  QRadioButton* m_pUp = nullptr;
  QRadioButton* m_pDown = nullptr;
  QPushButton* m_pFindNext = nullptr;
  QPushButton* m_pCancel = nullptr;

 protected:
  void reject() override { OnCancel(); }
};
