#pragma once
// The header template manager: templates by category in a tree (then every template
// once more at the top), the selected one previewed in a read-only grid, templates and
// whole categories deleted. Each item remembers the file it was listed from, and
// deleting deletes that file.
#include <QDialog>

#include "Quorsheet/CSheetFiles.h"

class CGridCtrl;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class __attribute__((visibility("default"))) CTableHeaderMangerDlg : public QDialog {
 public:
  static constexpr const char* kDeleteType = "真的删除%1分类吗？";
  static constexpr const char* kDeleteName = "真的删除%1表头吗？";

  CTableHeaderMangerDlg(const std::string& folder, bool hideOK, const std::string& selName,
                        QWidget* parent = nullptr);

  void OnDelete();

  QTreeWidget* m_pTree = nullptr;
  CGridCtrl* m_pPreview = nullptr;
  QPushButton* m_pOK = nullptr;
  QPushButton* m_pDelete = nullptr;
  CTableParam m_PreviewTable;
  std::string m_sSelType, m_sSelName;

 private:
  void OnSelection(QTreeWidgetItem* item);
  std::string m_sFolder;
};
