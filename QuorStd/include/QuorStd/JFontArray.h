#pragma once
// A list of text styles. Find... look-ups and the merges ignore letter case; the
// GetStyleBy... look-ups compare exactly.
#include <string>
#include <vector>

#include "QuorStd/CXMLFile.h"
#include "QuorStd/JFont.h"
#include "QuorStd/QuorStdExport.h"

namespace plat {
class CArchive;
}

class QUORSTD_EXPORT JFontArray : public std::vector<JFont> {
 public:
  JFontArray() = default;
  JFontArray(const JFontArray&) = default;
  JFontArray& operator=(const JFontArray&) = default;
  virtual ~JFontArray();

  void Reset() { clear(); }
  int operator==(const JFontArray& other) const;
  int operator!=(const JFontArray& other) const { return *this == other ? 0 : 1; }

  // Index of the first record, or -1.
  int FindStyleBySymbol(const std::string& tag) const;
  int FindStyleByName(const std::string& styleName) const;
  // Copy of the first exact match, or a default record.
  JFont GetStyleBySymbol(const std::string& tag) const;
  JFont GetStyleByName(const std::string& styleName) const;
  // Removes the records that are not valid; the others keep their order.
  void ClearInvalid();

  // Replaces own records by the other's records of the same tag; adds nothing.
  void SetValue(const JFontArray& other);
  void SetValue(const JFont& style);
  // Replaces own records of the same tag, appends the others.
  void AddValue(const JFontArray& other);
  void AddValue(const JFont& style);

  // keyPrefix + "Count", then keyPrefix + "FONT_<i>". Save: 1 written, 0 refused or not
  // written (the file is then left as it was). Load without a count keeps the list.
  int SaveAllData(const std::string& section, const std::string& keyPrefix,
                  const std::string& file) const;
  void LoadAllData(const std::string& section, const std::string& keyPrefix,
                   const std::string& file);
  // keyPrefix + "/nCount", then records with the prefix keyPrefix + "Item<i>". Load
  // always empties the list first.
  int SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                       CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& section, const std::string& keyPrefix, CXMLFile xml);

  // Version 0, count, records. Load: 0 for another version (list unchanged) or at the
  // first record that fails (the records before it stay).
  int ESerialize(plat::CArchive& ar);
};
