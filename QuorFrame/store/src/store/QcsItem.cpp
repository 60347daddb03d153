#include "QuorFrame/QcsItem.h"

#include <cstdlib>

#include "QuorFrame/QcsArray.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Archive.h"

namespace {

std::vector<std::string> SplitAll(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

bool IsHex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

QcsItem::QcsItem() = default;

QcsItem::QcsItem(const std::string& id, const std::string& name, const std::string& ver)
    : m_sID(id), m_sName(name), m_sVer(ver), m_sGuid(id), m_dVer(QcsArray::VersionDouble(ver)) {}

QcsItem::~QcsItem() = default;

bool QcsItem::operator==(const QcsItem& o) const {
  return m_sName == o.m_sName && m_sID == o.m_sID && m_sVer == o.m_sVer && m_sGuid == o.m_sGuid;
}

void QcsItem::Reset() { *this = QcsItem(); }

void QcsItem::SetString(const std::string& lineIn) {
  std::string line = lineIn;
  // A catalogue written with CR LF must not carry the CR into a key or a file name.
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  const std::vector<std::string> f = SplitAll(line, '|');
  Reset();
  if (f.size() > 0) m_sID = f[0];
  if (f.size() > 1) m_sName = f[1];
  if (f.size() > 2) m_sVer = f[2];
  if (f.size() > 3 && !f[3].empty()) m_aFile = SplitAll(f[3], '?');
  m_sGuid = f.size() > 4 ? f[4] : m_sID;
  if (f.size() > 5 && !f[5].empty()) {
    char* end = nullptr;
    const long long n = std::strtoll(f[5].c_str(), &end, 10);
    // A size that does not read whole is no published size.
    if (end && *end == '\0' && n >= 0) m_nSize = n;
  }
  if (f.size() > 6 && IsHex64(f[6])) m_sSha256 = f[6];
  m_dVer = QcsArray::VersionDouble(m_sVer);
}

std::string QcsItem::GetString() const {
  std::string files;
  for (const std::string& f : m_aFile)
    if (!f.empty()) files += f + "?";
  std::string line = m_sID + "|" + m_sName + "|" + m_sVer + "|" + files + "|" + m_sGuid;
  // The five-field form is kept whenever nothing was published, as list files have it.
  if (m_nSize >= 0 || !m_sSha256.empty())
    line += "|" + (m_nSize >= 0 ? std::to_string(m_nSize) : std::string()) + "|" + m_sSha256;
  return line;
}

std::string QcsItem::GetValidPathVer() const {
  std::string s = m_sVer;
  // The stamp comes from the catalogue and becomes part of one folder or file name: no
  // separator may let it climb out of the history folders.
  for (char& c : s)
    if (c == ' ' || c == ':' || c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
      c = '-';
  return s;
}

int QcsItem::ESerialize(plat::CArchive& ar) {
  try {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(2) << m_sName << m_sID << m_sVer << m_sGuid;
      return CStringOpr::ESerialize(ar, m_aFile);
    }
    int32_t v = 0;
    ar >> v;
    if (v < 0 || v > 2) return 0;
    ar >> m_sName >> m_sID;
    if (v >= 1) ar >> m_sVer;
    if (v < 2) return 1;
    ar >> m_sGuid;
    return CStringOpr::ESerialize(ar, m_aFile);
  } catch (...) {
    // A truncated or damaged archive is a failed read, not a crash.
    return 0;
  }
}
