#pragma once
// Tree-shaped script data kept under a name in a run's result collector: a variable is
// a number, a text or a table whose entries are variables again. JsonVarArray is the
// ordered list of a table's entries.
#include <memory>
#include <string>

#include "QuorView/JArray.h"
#include "QuorView/QuorViewExport.h"

class JsonVarArray;

class QUORVIEW_EXPORT JsonVar {
 public:
  enum Type { kNumber = 0, kText = 1, kTable = 2 };
  enum KeyKind { kUnset = -1, kArrayElement = 0, kObjectMember = 1 };

  JsonVar();
  JsonVar(const JsonVar& other);
  JsonVar& operator=(const JsonVar& other);
  ~JsonVar();

  // Drops the child list and sets the reset values.
  void Reset();
  // An empty list drops the child list; otherwise the child list becomes a copy of it.
  void SetVarArray(const JsonVarArray& list);

  // Names, types and key kinds equal, numbers within 1e-5, texts equal, and both
  // without children or both with equal child lists.
  bool operator==(const JsonVar& other) const;
  bool operator!=(const JsonVar& other) const;

  std::string m_sName;        // name or key; an array element's Lua key as text, or empty
  int m_nType = kNumber;      // 0 number, 1 text, 2 table
  int m_nKeyKind = kUnset;    // 0 array element, 1 object member, -1 unset
  double m_dValue = 0.0;
  std::string m_sValue;
  std::unique_ptr<JsonVarArray> m_pChildren;  // entries of a table; null when none
};

class QUORVIEW_EXPORT JsonVarArray : public JArray<JsonVar, JsonVar&> {
 public:
  JsonVarArray() = default;
  JsonVarArray(const JsonVarArray& other) = default;
  JsonVarArray& operator=(const JsonVarArray& other) = default;
  ~JsonVarArray() override = default;

  // Index of the first entry with exactly that name, -1 when none.
  int FindVariableByName(const std::string& name) const;
};
