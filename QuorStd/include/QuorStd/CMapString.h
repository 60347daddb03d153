#pragma once
// A map from text keys to text values (exact, case-sensitive keys), in which the frame
// library keeps name/value pairs. Iterates in key order.
#include <map>
#include <string>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CMapString {
 public:
  using Map = std::map<std::string, std::string>;

  CMapString() = default;
  CMapString(const CMapString& other);
  // Replaces every entry by the entries of other.
  CMapString& operator=(const CMapString& other);
  virtual ~CMapString();

  // true and the value when key is present.
  bool Lookup(const std::string& key, std::string& value) const;
  void SetAt(const std::string& key, const std::string& value);
  // The value of key, added empty when missing.
  std::string& operator[](const std::string& key);
  // true when key was present.
  bool RemoveKey(const std::string& key);
  void RemoveAll();
  int GetCount() const;
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const;

  Map::const_iterator begin() const { return m_map.begin(); }
  Map::const_iterator end() const { return m_map.end(); }

 private:
  Map m_map;
};
