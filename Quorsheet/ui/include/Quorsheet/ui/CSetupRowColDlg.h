#pragma once
// Asks one size in millimetres: the height of the selected rows (mode 0) or the width of
// the selected columns (mode 1). The arrows keep it at least 1; a typed value is taken
// as it is.
#include <QDialog>
#include <string>

class QLabel;
class QSpinBox;

class __attribute__((visibility("default"))) CSetupRowColDlg : public QDialog {
 public:
  CSetupRowColDlg(int mode, int value, QWidget* parent = nullptr);
  int Value() const;

  QLabel* m_pLabel = nullptr;
  QSpinBox* m_pValue = nullptr;
  int m_nMode = 0;
};
