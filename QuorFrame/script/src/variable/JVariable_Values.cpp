// Values of a variable as text, choice lists and the internal file.

#include <filesystem>
#include <system_error>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "variable/VariableGraphics.h"
#include "variable/VariableText.h"

namespace fs = std::filesystem;
using namespace quorframe_variable;

namespace {

// Largest file taken into a script as an internal file; the bytes travel with the
// script wherever it is saved or shared.
constexpr std::uintmax_t kMaxDataFileBytes = 256u * 1024u * 1024u;

std::string SlashPath(const std::string& path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// The last component of a name given with any separators; "" for "." and "..".
std::string BaseName(const std::string& name) {
  std::string s = SlashPath(name);
  std::size_t slash = s.find_last_of('/');
  if (slash != std::string::npos) s = s.substr(slash + 1);
  if (s == "." || s == "..") return std::string();
  return s;
}

void TellUser(const std::string& text) {
  plat::Ui().MessageBox(text, "Quorcode", plat::MB_OK | plat::MB_ICONWARNING);
}

}  // namespace

std::string JVariable::GetValue() const {
  switch (m_nType) {
    case 0:
    case 5:
      return CStringOpr::TrimZero(m_dValue, 8, 1);
    case 1:
    case 4:
      return m_sValue;
    case 2: {
      if (m_nStat != 2 || !m_pVarArray) return m_sValue;
      std::vector<std::string> values;
      for (const JVariable& member : *m_pVarArray) values.push_back(member.GetValue());
      return CStringOpr::MergeAryToStr(values, ",", 0);
    }
    default:
      return std::string();
  }
}

void JVariable::SetValue(const std::string& text) {
  std::string value = text;
  std::vector<std::string> parts = Split(text, "=||=");
  if (parts.size() == 6) {
    value = parts[0];
    m_sInfo = parts[1];
    m_sUnit = parts[2];
    m_nType = ReadInt(parts[3]);
    m_nStat = ReadInt(parts[4]);
    m_nCust = ReadInt(parts[5]);
  }
  switch (m_nType) {
    case 0:
    case 5:
      m_dValue = ReadNumber(value);
      break;
    case 1:
      m_sValue = value;
      break;
    case 2: {
      JVariableArray* list = GetVarArrayPtr();
      std::vector<std::string> pieces = Split(value, ",");
      if (m_nStat == 2) {
        const int n = std::min(static_cast<int>(pieces.size()), list->GetSize());
        for (int i = 0; i < n; ++i) list->ElementAt(i).SetValue(pieces[static_cast<std::size_t>(i)]);
      } else if (pieces.size() == 3) {
        const int row = ReadInt(pieces[0]);
        const int col = ReadInt(pieces[1]);
        if (row >= 0 && col >= 0) list->m_sets.InsertItem(row, col, sCellText(pieces[2]));
      }
      break;
    }
    case 4:
      m_sValue = value;
      if (m_nStat == 0) SaveDataFile(value);
      break;
    default:
      break;
  }
}

std::string JVariable::GetViewInfo() const {
  std::string label = m_sInfo;
  if (!m_sUnit.empty()) label += "(" + m_sUnit + ")";
  return label.empty() ? m_sName : label;
}

void JVariable::GetDefaultValue(std::vector<std::string>& list) const {
  list.clear();
  if (m_pVarArray) m_pVarArray->GetDefaultValue(list, m_nType, m_nStat);
}

void JVariable::SetDefaultValue(std::vector<std::string>& list) {
  if (list.empty()) return;
  GetVarArrayPtr()->SetDefaultValue(list, m_nType, m_nStat);
}

void JVariable::SaveDataFile(const std::string& path) {
  if (path.empty() || !CStringOpr::FindFile(path)) return;
  const std::string file = SlashPath(path);
  std::error_code ec;
  // Only regular files: a device or a folder would never end or fail later.
  if (!fs::is_regular_file(file, ec)) return;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return;
  if (size > kMaxDataFileBytes) {
    plat::Ui().Diagnostic("文件过大，未读入脚本: " + file);
    return;
  }
  std::string bytes;
  if (!plat::ReadWholeFile(file, bytes)) return;
  m_aData.assign(bytes.begin(), bytes.end());
  // The bytes now travel with the script: say where they came from.
  plat::Ui().Diagnostic("已读入脚本的内部文件 " + m_sName + ": " + file);
}

std::string JVariable::ReadDataFile(const std::string& name, const std::string& path) {
  if (m_nType != 4 || m_nCust != 0) return std::string();
  const fs::path temp = plat::ProcessTempDir();
  std::string target;
  if (path.empty()) {
    std::string base = BaseName(name);
    if (base.empty()) base = "~QcTmp.jif";
    target = (temp / base).string();
  } else {
    target = SlashPath(path);
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (exists && !plat::IsInsideFolder(temp, target)) {
      plat::Ui().Diagnostic("拒绝覆盖已有文件: " + target);
      return std::string();
    }
  }
  std::string bytes(m_aData.begin(), m_aData.end());
  if (!plat::WriteFileAtomic(target, bytes)) return std::string();
  return CStringOpr::FindFile(target) ? target : std::string();
}

JVariable::Bitmap JVariable::ReadBitmapFile() const {
  if (m_nType != 4 || m_nCust != 0 || m_aData.empty()) return Bitmap();
  return VariableGraphics::Get().DecodeBitmap(m_aData);
}

int JVariable::ReadExcelFile(const std::string& path) {
  (void)path;
  TellUser("此版本不支持读取Excel文件。");
  return 0;
}

int JVariable::ReadWordFile(const std::string& path) {
  (void)path;
  TellUser("此版本不支持读取Word文件。");
  return 0;
}

int JVariable::SaveExcelFile(const std::string& path) {
  (void)path;
  TellUser("此版本不支持保存Excel文件。");
  return 0;
}

int JVariable::SaveWordFile(const std::string& path) {
  (void)path;
  TellUser("此版本不支持保存Word文件。");
  return 0;
}
