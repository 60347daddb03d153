#pragma once
// Which option pages are bound to an institute standard configuration file: one record
// per bindable page (name = page name, value "TRUE"/"FALSE", information = name of the
// registry function that builds the page, empty for a page another page's function
// builds), the binding switch and the bound, CAD configuration and default
// configuration file names. The frame settings object keeps one; the options frame
// works on a copy.
#include <string>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/BillRecord.h"

class QUORFRAME_EXPORT COptionBinding {
 public:
  COptionBinding();
  COptionBinding(const COptionBinding& other);
  COptionBinding& operator=(const COptionBinding& other);
  ~COptionBinding();

  // The page list under prefix + "OPTIONSLOAD", then prefix + each member name.
  // 1 written, 0 when the file could not be written.
  int SaveDataToINI(const std::string& section, const std::string& prefix,
                    const std::string& file) const;
  // Takes the stored value of each own page that the file lists under the same name;
  // pages the file does not list keep their values, pages only the file lists are
  // ignored. The four members keep their values when their keys are absent.
  void LoadDataToINI(const std::string& section, const std::string& prefix,
                     const std::string& file);
  // 1 when the switch is on and the first page of that name holding "TRUE" (letter
  // case ignored) exists. Values compared are kept upper-cased.
  int IsOpsBinding(const std::string& page);

  BillRecord m_arPage;
  int m_bBindingFile = 0;
  std::string m_sBindingFile;
  std::string m_sSystemFile;
  std::string m_sDefaultFile;
};
