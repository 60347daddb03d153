#pragma once
// The script editor's Replace dialog: steps through the occurrences of a text in the
// whole text or in the block the editor had selected, replacing one at a time or all at
// once (at most 500 a press). It stays open until cancelled; the caller reads the
// fields back afterwards (also after Cancel).
#include <QDialog>
#include <QPoint>

#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class CCrystalEditView;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;

class QUORCTRL_EXPORT CEditReplaceDlg : public QDialog {
 public:
  enum { IDD = 8602, IDC_EDIT_WHOLE_WORD = 8603, IDC_EDIT_MATCH_CASE = 8604, IDC_EDIT_TEXT = 8605,
         IDC_EDIT_REPLACE = 8607, IDC_EDIT_REPLACE_ALL = 8608, IDC_EDIT_REPLACE_WITH = 8609, IDC_EDIT_FIND_NEXT = 8610,
         IDC_EDIT_SCOPE_SELECTION = 8613, IDC_EDIT_SCOPE_WHOLEFILE = 8614 };
  static constexpr int kMaxReplaceAll = 500;

  explicit CEditReplaceDlg(CCrystalEditView* pView);

  bool UpdateData(bool bSaveAndValidate = true);
  void OnInitDialog();
  void OnSearchTextChanged();
  void OnFindNextButton();
  void OnReplaceButton();
  void OnReplaceAllButton();
  void OnCancel();
  int DoModal();
  bool IsMatchShown() const { return m_bMatchShown; }
  QPoint GetMatch() const { return m_ptMatch; }

  CCrystalEditView* m_pView;
  bool m_bMatchShown = false;
  QPoint m_ptMatch{0, 0};
  bool m_bSelectionScopeAllowed = true;
  QPoint m_ptSearchFrom{0, 0};
  QPoint m_ptScopeStart{0, 0}, m_ptScopeEnd{0, 0};
  bool m_bMatchCase = false;
  bool m_bWholeWord = false;
  std::string m_sFindWhat;
  std::string m_sReplaceWith;
  int m_nReplaceScope = -1;  // 0 Selection, 1 Whole file

  QLineEdit* m_pEditText = nullptr;
  QLineEdit* m_pEditReplace = nullptr;
  QCheckBox* m_pWholeWord = nullptr;
  QCheckBox* m_pMatchCase = nullptr;
  QRadioButton* m_pScopeSelection = nullptr;
  QRadioButton* m_pScopeWholeFile = nullptr;
  QPushButton* m_pFindNext = nullptr;
  QPushButton* m_pReplace = nullptr;
  QPushButton* m_pReplaceAll = nullptr;
  QPushButton* m_pCancel = nullptr;

 protected:
  void reject() override { OnCancel(); }

 private:
  bool HighlightNextMatch();
  // Replaces the highlighted occurrence and finds the next one.
  void ReplaceShown(bool bMergeWithPrevious, bool bOneGroup);
};
