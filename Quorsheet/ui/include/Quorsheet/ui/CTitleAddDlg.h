#pragma once
// Names, classifies and files a table as a header template: a plain name (no path), a
// category ("未分类" none, or a new one typed) and its kind.
#include <QDialog>

#include "QuorGrid/CTableTitleParam.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

class __attribute__((visibility("default"))) CTitleAddDlg : public QDialog {
 public:
  static constexpr const char* kNone = "未分类";
  static constexpr const char* kEmptyName = "Header name can't empty!";
  static constexpr const char* kExists = "表头已存在, 覆盖吗？";

  CTitleAddDlg(const CTableParam& table, const std::string& folder, QWidget* parent = nullptr);

  // On OK: the table with name, category and kind.
  CTableTitleParam m_TitleParam;
  QLineEdit* m_pName = nullptr;
  QComboBox* m_pType = nullptr;
  QRadioButton* m_pKind[3] = {nullptr, nullptr, nullptr};

 private:
  void OnOK();
  std::string m_sFolder;
};
