#pragma once
// The open dialog for selections of very many files (every chosen name comes back,
// without a buffer limit), and the dialog in which the user picks files and folders
// at once. Filters use the Windows form "Text (*.txt)|*.txt|All (*.*)|*.*||".
#include <QFileDialog>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

enum : unsigned {
  OFN_READONLY = 0x1,
  OFN_OVERWRITEPROMPT = 0x2,
  OFN_HIDEREADONLY = 0x4,
  OFN_ALLOWMULTISELECT = 0x200,
  OFN_FILEMUSTEXIST = 0x1000,
  OFN_EXPLORER = 0x80000,
};

// "Text (*.txt)|*.txt|All|*.*||" as Qt name filters.
QUORCTRL_EXPORT QStringList QtFiltersOf(const std::string& windowsFilter);

class QUORCTRL_EXPORT CFECFileDialog : public QFileDialog {
 public:
  CFECFileDialog(bool bOpenFileDialog, const char* lpszDefExt = nullptr,
                 const char* lpszFileName = nullptr, unsigned dwFlags = 0,
                 const char* lpszFilter = nullptr, QWidget* pParentWnd = nullptr);
  ~CFECFileDialog() override;

  int DoModal();
  // Walk over the result: a position of 0 ends it.
  long GetStartPosition() const { return m_paths.empty() ? 0 : 1; }
  std::string GetNextPathName(long& pos) const;
  std::string GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }
  const std::vector<std::string>& Paths() const { return m_paths; }

 protected:
  void done(int r) override;

 private:
  std::vector<std::string> m_paths;
};

// Files and folders from one list. OK ("选 定") on a typed folder name opens that folder;
// otherwise the selected folders (list order) and files (order of the name box) become
// the result, kept by this dialog and copied to the shared settings object
// (m_sSelectFolder, m_arySelectFile). Every dialog keeps its own state.
class QUORCTRL_EXPORT CSelectDialog : public QFileDialog {
 public:
  CSelectDialog(bool bOpenFileDialog, const char* lpszDefExt = nullptr,
                const char* lpszFileName = nullptr, unsigned dwFlags = 0,
                const char* lpszFilter = nullptr, QWidget* pParentWnd = nullptr);
  ~CSelectDialog() override;

  int DoModal();
  void OnInitDone();
  void OnFolderChange(const QString& folder);
  // Splits the name box's text: one name, or quoted names.
  static std::vector<std::string> NamesOfSpec(const std::string& spec);

  std::string m_sSelectFolder;
  std::vector<std::string> m_arSelectPath;

 protected:
  void accept() override;
};
