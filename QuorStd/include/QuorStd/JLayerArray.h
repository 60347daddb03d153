#pragma once
// A list of layer records with a default record carried along (m_DefLayer, copied but
// never compared or stored). Find... look-ups and the merges ignore letter case; the
// GetStyleBy... look-ups compare exactly.
#include <string>
#include <vector>

#include "QuorStd/CXMLFile.h"
#include "QuorStd/JLayer.h"
#include "QuorStd/QuorStdExport.h"

namespace plat {
class CArchive;
}

class QUORSTD_EXPORT JLayerArray : public std::vector<JLayer> {
 public:
  JLayerArray() = default;
  JLayerArray(const JLayerArray&) = default;
  JLayerArray& operator=(const JLayerArray&) = default;
  virtual ~JLayerArray();

  void Reset();
  int operator==(const JLayerArray& other) const;
  int operator!=(const JLayerArray& other) const { return *this == other ? 0 : 1; }

  // Index of the first record, or -1; with bAdd a missing record is appended as a
  // default record (tag not set) and its index returned.
  int FindStyleBySymbol(const std::string& tag, int bAdd = 0);
  int FindStyleByName(const std::string& name, int bAdd = 0);
  int FindLineType(const std::string& lineType) const;
  JLayer GetStyleBySymbol(const std::string& tag) const;
  JLayer GetStyleByName(const std::string& name) const;

  void SetValue(const JLayerArray& other);
  void SetValue(const JLayer& layer);
  void AddValue(const JLayerArray& other);
  void AddValue(const JLayer& layer);

  // The first record of each line type (letter case ignored), in order of appearance.
  JLayerArray GetLineType() const;

  // keyPrefix + "Count", then keyPrefix + "LAYER_<i>". Save: 1 written, 0 refused or
  // not written (the file is then left as it was). Load without a count keeps the list.
  int SaveAllData(const std::string& section, const std::string& keyPrefix,
                  const std::string& file) const;
  void LoadAllData(const std::string& section, const std::string& keyPrefix,
                   const std::string& file);
  int SaveAllDataToXML(const std::string& section, const std::string& keyPrefix,
                       CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& section, const std::string& keyPrefix, CXMLFile xml);

  int ESerialize(plat::CArchive& ar);

  JLayer m_DefLayer;
};
