#pragma once
// Drawings loaded for external references, each a full copy kept under its name.
#include <string>
#include <vector>

#include "QuorView/JDatabase.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JDatabaseArray : public std::vector<JDatabase> {
 public:
  void Reset() { clear(); }
  // The first drawing of that name (exact), or null.
  JDatabase* FindValue(const std::string& name);
  // Removes every drawing of that name; how many went.
  int DelValue(const std::string& name);
  // Replaces the drawings named like db by one copy of it, appended; its index.
  int AddValue(const JDatabase& db);
};
