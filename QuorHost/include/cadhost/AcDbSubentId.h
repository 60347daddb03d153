#pragma once
// A part of an entity (a face, edge or vertex of a body) and the path that names it
// from the outermost block reference down to the entity.
#include "cadhost/AcArray.h"
#include "cadhost/AcDbEnums.h"
#include "cadhost/AcDbObjectId.h"

class CADHOST_EXPORT AcDbSubentId {
 public:
  AcDbSubentId() = default;
  AcDbSubentId(AcDb::SubentType type, intptr_t index) : m_type(type), m_index(index) {}
  AcDb::SubentType type() const { return m_type; }
  void setType(AcDb::SubentType t) { m_type = t; }
  intptr_t index() const { return m_index; }
  void setIndex(intptr_t i) { m_index = i; }
  bool operator==(const AcDbSubentId& o) const { return m_type == o.m_type && m_index == o.m_index; }
  bool operator!=(const AcDbSubentId& o) const { return !(*this == o); }

 private:
  AcDb::SubentType m_type = AcDb::kNullSubentType;
  intptr_t m_index = 0;
};

class CADHOST_EXPORT AcDbFullSubentPath {
 public:
  AcDbFullSubentPath() = default;
  AcDbFullSubentPath(AcDb::SubentType type, intptr_t index) : m_subent(type, index) {}
  AcDbFullSubentPath(const AcDbObjectId& entity, const AcDbSubentId& subent) : m_subent(subent) { m_ids.append(entity); }
  AcDbFullSubentPath(const AcDbObjectIdArray& ids, const AcDbSubentId& subent) : m_ids(ids), m_subent(subent) {}
  AcDbObjectIdArray& objectIds() { return m_ids; }
  const AcDbObjectIdArray& objectIds() const { return m_ids; }
  void objectIds(AcDbObjectIdArray& ids) const { ids = m_ids; }
  AcDbSubentId& subentId() { return m_subent; }
  const AcDbSubentId& subentId() const { return m_subent; }
  bool operator==(const AcDbFullSubentPath& o) const;
  bool operator!=(const AcDbFullSubentPath& o) const { return !(*this == o); }

 private:
  AcDbObjectIdArray m_ids;
  AcDbSubentId m_subent;
};
