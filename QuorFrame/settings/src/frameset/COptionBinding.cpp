/*
 * Keeps which option pages are bound to a binding file, and stores that state in an INI section
 * under a caller-chosen prefix. The page list must be filled before loading, because LoadDataToINI
 * only updates pages already present. IsOpsBinding then answers from the overall switch and the
 * page's own value.
 */
#include "QuorFrame/COptionBinding.h"

#include "QuorStd/CDataFile.h"
#include "platform/Encoding.h"

COptionBinding::COptionBinding() = default;
COptionBinding::COptionBinding(const COptionBinding& other) = default;
COptionBinding& COptionBinding::operator=(const COptionBinding& other) = default;
COptionBinding::~COptionBinding() = default;

int COptionBinding::SaveDataToINI(const std::string& section, const std::string& prefix,
                                  const std::string& file) const {
  int ok = m_arPage.SaveDataToINI(section, prefix + "OPTIONSLOAD", file);
  CDataFile data(file);
  // The write stands before "&& ok" so that it still happens after an earlier failure.
  ok = data.SetData(section, prefix + "m_bBindingFile", m_bBindingFile) && ok;
  ok = data.SetData(section, prefix + "m_sBindingFile", m_sBindingFile) && ok;
  ok = data.SetData(section, prefix + "m_sSystemFile", m_sSystemFile) && ok;
  ok = data.SetData(section, prefix + "m_sDefaultFile", m_sDefaultFile) && ok;
  return ok ? 1 : 0;
}

void COptionBinding::LoadDataToINI(const std::string& section, const std::string& prefix,
                                   const std::string& file) {
  BillRecord stored;
  stored.LoadDataToINI(section, prefix + "OPTIONSLOAD", file);
  // Only values are taken over: a stored page unknown here is dropped, and a page without a stored
  // record keeps its value.
  for (BillItem& page : m_arPage) {
    const int i = stored.FindByName(page.m_sName, 1);
    if (i >= 0) page.m_sValue = stored.GetAt(i).m_sValue;
  }
  CDataFile data(file);
  m_bBindingFile = data.GetData(section, prefix + "m_bBindingFile", m_bBindingFile);
  m_sBindingFile = data.GetData(section, prefix + "m_sBindingFile", m_sBindingFile);
  m_sSystemFile = data.GetData(section, prefix + "m_sSystemFile", m_sSystemFile);
  m_sDefaultFile = data.GetData(section, prefix + "m_sDefaultFile", m_sDefaultFile);
}

int COptionBinding::IsOpsBinding(const std::string& page) {
  if (!m_bBindingFile) return 0;
  for (BillItem& item : m_arPage) {
    if (item.m_sName != page) continue;
    // The upper-case form is kept in the list, so "true" becomes "TRUE" and counts as bound.
    item.m_sValue = plat::AsciiUpper(item.m_sValue);
    if (item.m_sValue == "TRUE") return 1;
  }
  return 0;
}
