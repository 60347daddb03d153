// Script data trees: reset, deep copy, comparison and look-up by name.
#include "QuorView/JsonVar.h"

#include <cmath>

JsonVar::JsonVar() = default;

// Members start from their defaults and operator= then fills them, so the list of fields to copy
// is kept in one place.
JsonVar::JsonVar(const JsonVar& other) { *this = other; }

JsonVar& JsonVar::operator=(const JsonVar& other) {
  if (this == &other) return *this;
  m_sName = other.m_sName;
  m_nType = other.m_nType;
  m_nKeyKind = other.m_nKeyKind;
  m_dValue = other.m_dValue;
  m_sValue = other.m_sValue;
  // Built before the old list goes, so assigning a variable its own descendant works.
  std::unique_ptr<JsonVarArray> children;
  if (other.m_pChildren) children = std::make_unique<JsonVarArray>(*other.m_pChildren);
  m_pChildren = std::move(children);
  return *this;
}

JsonVar::~JsonVar() = default;

// Leaves an unnamed number 0 of kind kUnset, which table2JsonValue skips when it writes a level.
void JsonVar::Reset() {
  m_pChildren.reset();
  m_sName.clear();
  m_nType = kNumber;
  m_nKeyKind = kUnset;
  m_dValue = 0.0;
  m_sValue.clear();
}

// An empty list is stored as no list at all, a difference operator== can see. m_nType stays as it
// was.
void JsonVar::SetVarArray(const JsonVarArray& list) {
  if (list.GetSize() == 0) {
    m_pChildren.reset();
    return;
  }
  if (m_pChildren.get() == &list) return;
  // Copied before the old list is released, since the argument may lie inside it.
  auto children = std::make_unique<JsonVarArray>(list);
  m_pChildren = std::move(children);
}

bool JsonVar::operator==(const JsonVar& other) const {
  if (m_sName != other.m_sName || m_nType != other.m_nType || m_nKeyKind != other.m_nKeyKind)
    return false;
  // 1.0 and 1.000001 count as equal. The negated <= makes a NaN difference unequal, which a plain
  // > would let through.
  if (!(std::fabs(m_dValue - other.m_dValue) <= 1e-5)) return false;
  if (m_sValue != other.m_sValue) return false;
  if (!m_pChildren || !other.m_pChildren) return !m_pChildren && !other.m_pChildren;
  return *m_pChildren == *other.m_pChildren;
}

bool JsonVar::operator!=(const JsonVar& other) const { return !(*this == other); }

// Searches this level only and gives the first match, or -1 if there is none.
int JsonVarArray::FindVariableByName(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i].m_sName == name) return i;
  return -1;
}
