#pragma once
// The new-table dialog: a blank table of so many rows and columns, or a header template
// enlarged as its kind allows.
#include <QDialog>

#include "Quorsheet/CTableInit.h"

class QComboBox;
class QLabel;
class QSpinBox;

class __attribute__((visibility("default"))) CTableInitDlg : public QDialog {
 public:
  explicit CTableInitDlg(const std::string& folder, QWidget* parent = nullptr);

  // Runs the dialog modally; on OK the table to start from and whether a template was
  // chosen. For the command "QS_TABLE".
  static bool Run(CTableParam& table, int& useHeader);

  CTableInit m_Init;
  CTableParam m_Result;
  QComboBox* m_pName = nullptr;
  QSpinBox *m_pRows = nullptr, *m_pCols = nullptr, *m_pRowHeight = nullptr, *m_pColWidth = nullptr;
  QLabel* m_pInfo = nullptr;

 private:
  void Show();
  void Read();
  bool m_bShowing = false;
};
