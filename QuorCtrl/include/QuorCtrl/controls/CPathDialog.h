#pragma once
// The suite's folder picker. A confirmation on anything that is not an existing folder
// keeps the dialog open and says why, so IDCANCEL always means the person cancelled.
#include <QString>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QWidget;

class QUORCTRL_EXPORT CPathDialog {
 public:
  CPathDialog(const char* lpszTitle, const char* lpszInitialPath, QWidget* owner = nullptr);
  virtual ~CPathDialog();

  // IDOK (1) with a chosen folder, IDCANCEL (2) when cancelled.
  int DoModal();
  std::string GetPathName() const { return m_sPath; }
  // Copies at most nMax characters (bytes) and a terminator; returns the full length.
  int GetPathName(char* buffer, unsigned nMax) const;

  QWidget* m_hwndOwner;
  std::string m_sTitle;
  std::string m_sPath;  // initial path before, chosen path after
};
