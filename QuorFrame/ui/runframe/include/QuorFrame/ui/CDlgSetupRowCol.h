#pragma once
// Asks for one row height (mode 0) or column width (mode 1) in millimetres.
#include <QDialog>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QLabel;
class QLineEdit;

class QUORFRAMEUI_EXPORT CDlgSetupRowCol : public QDialog {
 public:
  enum : int { IDD = 225, IDC_VALUE = 219, IDC_LABEL = 223, IDC_SPIN = 249 };

  explicit CDlgSetupRowCol(QWidget* parent = nullptr);
  ~CDlgSetupRowCol() override;

  // The spin's step, never below 1; 0.
  int OnSpin(int delta);
  bool UpdateData(bool bSaveAndValidate);

  int m_nValue = 0;
  std::string m_sLabel;
  int m_nMode = 0;

 protected:
  void showEvent(QShowEvent* e) override;
  void accept() override;

 private:
  QLineEdit* m_edit = nullptr;
  QLabel* m_label = nullptr;
  bool m_bShown = false;
};
