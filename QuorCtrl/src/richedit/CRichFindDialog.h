#pragma once
// The non-modal find or replace dialog of the rich-text control. It deletes itself
// when closed; its buttons call the owning control's find and replace handlers.
#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class CRichEditBaseCtrl;

class CRichFindDialog : public QDialog {
 public:
  CRichFindDialog(CRichEditBaseCtrl* owner, bool findOnly, const std::string& find,
                  const std::string& replace, bool matchCase, bool wholeWord);

  bool IsFindOnly() const { return m_findOnly; }
  std::string FindString() const;
  std::string ReplaceString() const;
  bool MatchCase() const;
  bool MatchWholeWord() const;

  QLineEdit* m_editFind = nullptr;
  QLineEdit* m_editReplace = nullptr;
  QCheckBox* m_checkCase = nullptr;
  QCheckBox* m_checkWord = nullptr;
  QPushButton* m_btnFindNext = nullptr;
  QPushButton* m_btnReplace = nullptr;
  QPushButton* m_btnReplaceAll = nullptr;

 private:
  CRichEditBaseCtrl* m_owner;
  bool m_findOnly;
};
