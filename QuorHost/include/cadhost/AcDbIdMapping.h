#pragma once
// Which object became which in a deep clone, wblock or insert. Pairs are kept in the
// order they were made: the given ids in their order, then the objects they own or
// need, as met.
#include <unordered_map>
#include <vector>
#include "cadhost/AcDbEnums.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool cloned, bool primary = false, bool ownerXlated = true)
      : m_key(key), m_value(value), m_cloned(cloned), m_primary(primary), m_ownerXlated(ownerXlated) {}
  AcDbObjectId key() const { return m_key; }
  AcDbObjectId value() const { return m_value; }
  bool isCloned() const { return m_cloned; }
  bool isPrimary() const { return m_primary; }
  bool isOwnerXlated() const { return m_ownerXlated; }
  void setKey(AcDbObjectId k) { m_key = k; }
  void setValue(AcDbObjectId v) { m_value = v; }
  void setIsCloned(bool c) { m_cloned = c; }
  void setIsPrimary(bool p) { m_primary = p; }
  void setIsOwnerXlated(bool o) { m_ownerXlated = o; }

 private:
  AcDbObjectId m_key, m_value;
  bool m_cloned = false, m_primary = false, m_ownerXlated = true;
};

class CADHOST_EXPORT AcDbIdMapping {
 public:
  AcDbIdMapping() = default;
  // Adds or replaces the pair of its key.
  Acad::ErrorStatus assign(const AcDbIdPair& pair);
  // Fills the value of the pair whose key is given; false when there is none.
  bool compute(AcDbIdPair& pair) const;
  bool change(const AcDbIdPair& pair);
  bool del(AcDbObjectId key);
  AcDb::DeepCloneType deepCloneContext() const { return m_context; }
  AcDb::DuplicateRecordCloning duplicateRecordCloning() const { return m_drc; }
  void setDeepCloneContext(AcDb::DeepCloneType c) { m_context = c; }
  void setDuplicateRecordCloning(AcDb::DuplicateRecordCloning d) { m_drc = d; }
  Acad::ErrorStatus destDb(AcDbDatabase*& db) const { db = m_dest; return Acad::eOk; }
  Acad::ErrorStatus setDestDb(AcDbDatabase* db) { m_dest = db; return Acad::eOk; }
  Acad::ErrorStatus origDb(AcDbDatabase*& db) const { db = m_orig; return Acad::eOk; }
  void setOrigDb(AcDbDatabase* db) { m_orig = db; }
  const std::vector<AcDbIdPair>& pairs() const { return m_pairs; }

 private:
  std::vector<AcDbIdPair> m_pairs;
  std::unordered_map<const AcDbStub*, size_t> m_index;  // key -> place in m_pairs
  AcDb::DeepCloneType m_context = AcDb::kDcCopy;
  AcDb::DuplicateRecordCloning m_drc = AcDb::kDrcIgnore;
  AcDbDatabase* m_dest = nullptr;
  AcDbDatabase* m_orig = nullptr;
};

class CADHOST_EXPORT AcDbIdMappingIter {
 public:
  explicit AcDbIdMappingIter(const AcDbIdMapping& map) : m_map(map) {}
  Acad::ErrorStatus iterateOn(const AcDbIdMapping&) { m_pos = 0; return Acad::eOk; }
  void start() { m_pos = 0; }
  bool getMap(AcDbIdPair& pair) const;
  bool next() { ++m_pos; return !done(); }
  bool done() const { return m_pos >= m_map.pairs().size(); }

 private:
  const AcDbIdMapping& m_map;
  size_t m_pos = 0;
};
