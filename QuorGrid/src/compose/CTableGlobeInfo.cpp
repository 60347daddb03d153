// The table library's settings object and its TurnText conversions.
#include "QuorGrid/CTableGlobeInfo.h"

#include <filesystem>
#include <system_error>

#include "QuorStd/CSTDGlobeInfo.h"

namespace {

const char kSection[] = "AcDlgVar";
const char kKey[] = "TurnText";

// Every occurrence of find replaced, left to right; inserted text is not scanned again.
std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& with) {
  if (find.empty()) return text;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
    out.append(text, from, at - from);
    out += with;
    from = at + find.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

template <typename Convert>
int ConvertCells(CTableParam& table, Convert convert) {
  for (RowCell& row : table)
    for (sCellText& cell : row) cell.m_sText = convert(cell.m_sText);
  return 1;
}

}  // namespace

CTableGlobeInfo::CTableGlobeInfo() = default;
CTableGlobeInfo::~CTableGlobeInfo() = default;

void CTableGlobeInfo::Init() {
  std::string folder = STDGlobeInfo()->GetLangPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  m_Language.m_sPath = folder + "QuorGrid/";
  std::error_code ec;
  std::filesystem::create_directories(m_Language.m_sPath, ec);
  LoadTurnText();
}

std::string CTableGlobeInfo::GetSettFile() const {
  std::string folder = STDGlobeInfo()->GetLocaPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "Table.ini";
}

void CTableGlobeInfo::LoadTurnText() {
  m_TurnText.Reset();
  m_TurnText.LoadDataToINI(kSection, kKey, GetSettFile());
  if (m_TurnText.IsEmpty()) {
    m_TurnText.Add(BillItem("度数符号", "%%d", "(d)"));
    m_TurnText.Add(BillItem("正负符号", "%%p", "(p)"));
    m_TurnText.Add(BillItem("直径符号", "%%c", "(c)"));
  }
}

int CTableGlobeInfo::SaveTurnText() const {
  return m_TurnText.SaveDataToINI(kSection, kKey, GetSettFile());
}

std::string CTableGlobeInfo::TurnTextDlg2Dwg(const std::string& sText) const {
  std::string out = sText;
  for (const BillItem& pair : m_TurnText) out = ReplaceAll(out, pair.m_sName, pair.m_sValue);
  return out;
}

std::string CTableGlobeInfo::TurnTextDwg2Dlg(const std::string& sText) const {
  std::string out = sText;
  for (const BillItem& pair : m_TurnText) out = ReplaceAll(out, pair.m_sValue, pair.m_sName);
  return out;
}

int CTableGlobeInfo::TurnTextDlg2Dwg(CTableParam& table) const {
  return ConvertCells(table, [this](const std::string& s) { return TurnTextDlg2Dwg(s); });
}

int CTableGlobeInfo::TurnTextDwg2Dlg(CTableParam& table) const {
  return ConvertCells(table, [this](const std::string& s) { return TurnTextDwg2Dlg(s); });
}

CTableGlobeInfo* TableGlobeInfo() {
  static CTableGlobeInfo* info = [] {
    static CTableGlobeInfo instance;
    instance.Init();
    return &instance;
  }();
  return info;
}
