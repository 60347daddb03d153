#pragma once
// The modal dialog about the external files a script's source calls and the folders
// in which they are looked up. Its caller reacts only to how it ends.
#include <QDialog>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QPushButton;

class QUORFRAMEUI_EXPORT CDlgScriptPath : public QDialog {
 public:
  enum : int {
    IDD = 248,
    IDC_RUNDIR = 2056,
    IDC_RUNDIR_BTN = 2057,
    IDC_SYSDIR = 2058,
    IDC_SYSDIR_TEXT = 2059,
    IDC_LIST_TITLE = 2060,
    IDC_LIST_FRAME = 2062,
    IDC_TRYRUN = 2064,
    IDC_NOTFOUND = 2061,
    IDC_OK = 1,
    IDC_CANCEL = 2,
  };

  explicit CDlgScriptPath(QWidget* parent = nullptr);
  ~CDlgScriptPath() override;

  // plat::IDOK or plat::IDCANCEL.
  int DoModal();
  QWidget* Control(int id) const;

  QPushButton* m_btnRunDir = nullptr;  // 2057
  QPushButton* m_btnTryRun = nullptr;  // 2064

 protected:
  void OnBnClickedTryRun();
};
