#pragma once
// Merged ranges. One range: for a horizontal merge the place is a row and start..end are
// columns, for a vertical merge the place is a column and start..end are rows.
#include "QuorGrid/QuorGridExport.h"
#include "platform/CArray.h"

#include <string>

namespace plat {
class CArchive;
}
class CXMLFile;

class QUORGRID_EXPORT sUnion {
 public:
  sUnion() = default;
  sUnion(int nPlace, int nStart, int nEnd) : m_nPlace(nPlace), m_nStart(nStart), m_nEnd(nEnd) {}
  sUnion(const sUnion&) = default;
  sUnion& operator=(const sUnion&) = default;
  virtual ~sUnion() = default;

  bool operator==(const sUnion& o) const {
    return m_nPlace == o.m_nPlace && m_nStart == o.m_nStart && m_nEnd == o.m_nEnd;
  }
  bool operator!=(const sUnion& o) const { return !(*this == o); }

  // A range of one cell is no merge.
  bool isValid() const { return m_nStart < m_nEnd; }
  // Raises negative values to 0.
  void ReviseParam();

  // Schema 0, place, start, end. Loading refuses another schema with 0.
  int ESerialize(plat::CArchive& ar);

  // The three values under sKeyPrefix + "m_nPlace", "m_nStart", "m_nEnd" in a section
  // of a settings file; a key that is missing keeps its field.
  void SaveAllData(const std::string& sSection, const std::string& sKeyPrefix, const std::string& sFile) const;
  void LoadAllData(const std::string& sSection, const std::string& sKeyPrefix, const std::string& sFile);
  // The same in an XML settings document, under sNode + the three names.
  void SaveAllDataToXML(const std::string& sFirst, const std::string& sNode, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& sFirst, const std::string& sNode, CXMLFile xml);

  int m_nPlace = 0;
  int m_nStart = 0;
  int m_nEnd = 0;
};

// The merged ranges of one direction of a table.
class QUORGRID_EXPORT UnionArray : public plat::CArray<sUnion> {
 public:
  UnionArray() = default;
  UnionArray(const UnionArray&) = default;
  UnionArray(UnionArray&&) noexcept = default;
  UnionArray& operator=(const UnionArray&) = default;
  UnionArray& operator=(UnionArray&&) noexcept = default;
  ~UnionArray() override = default;

  void Reset() { RemoveAll(); }

  // Adds n to the place of every union.
  void AddPlace(int n);
  // Adds n to start and end of every union.
  void AddSt2Ed(int n);
  // Removes the unions at place n and moves those above it one place down.
  void DelPlace(int n);
  // Takes index n out of every range; a range left with one cell disappears.
  void DelSt2Ed(int n);
  // The list without the part s..e of the unions at places p1..p2 (what is left
  // before s and after e stays while it spans two cells).
  UnionArray UnMerge(int p1, int p2, int s, int e) const;
  // Unmerges the rectangle, then adds (p, s, e) for every place p1..p2.
  UnionArray Merge(int p1, int p2, int s, int e);
  // The unions of places p1..p2 rebased into a sub-table of indexes s0..e0.
  UnionArray Sub(int p1, int p2, int s0, int e0) const;

  // Schema 0, count, each union. Loading refuses another schema with 0.
  int ESerialize(plat::CArchive& ar);
};
