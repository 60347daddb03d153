#include "QuorStd/CMapString.h"

CMapString::CMapString(const CMapString& other) : m_map(other.m_map) {}

CMapString& CMapString::operator=(const CMapString& other) {
  if (this != &other) {  // emptying first would otherwise lose every entry
    RemoveAll();
    for (const auto& [key, value] : other.m_map) m_map[key] = value;
  }
  return *this;
}

CMapString::~CMapString() = default;

bool CMapString::Lookup(const std::string& key, std::string& value) const {
  const auto it = m_map.find(key);
  if (it == m_map.end()) return false;
  value = it->second;
  return true;
}

void CMapString::SetAt(const std::string& key, const std::string& value) { m_map[key] = value; }

std::string& CMapString::operator[](const std::string& key) { return m_map[key]; }

bool CMapString::RemoveKey(const std::string& key) { return m_map.erase(key) > 0; }

void CMapString::RemoveAll() { m_map.clear(); }

int CMapString::GetCount() const { return static_cast<int>(m_map.size()); }

bool CMapString::IsEmpty() const { return m_map.empty(); }
