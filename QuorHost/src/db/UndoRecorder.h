#pragma once
// Keeps, per open transaction or undo group, the state each object had before its
// first change there, the objects created there and the handle seed, so that the
// level can be taken back whole.
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "cadhost/AcDbObject.h"

struct AcDbObjectSnapshot {
  std::vector<unsigned char> fields;
  AcDbObjectId owner;
  std::vector<AcDbObjectId> reactors;
  bool erased = false;
};

struct AcDbUndoLevel {
  bool isUndoGroup = false;
  AcDbHandle handseed;
  std::unordered_map<AcDbStub*, AcDbObjectSnapshot> before;
  std::vector<AcDbStub*> changed;  // order of first change
  std::unordered_set<AcDbStub*> createdSet;
  std::vector<AcDbStub*> created;
};

class AcDbUndoRecorder {
 public:
  explicit AcDbUndoRecorder(AcDbDatabase* db) : m_db(db) {}
  bool recording() const { return !m_levels.empty(); }
  void push(bool undoGroup);
  // Folds the top level into the one below (or drops it at the bottom).
  void commitTop();
  // Puts back everything the top level recorded and drops it.
  void rollbackTop();
  // Ends the top level as a closed undo group kept for undoGroup().
  void closeTopGroup();
  bool undoLastGroup();
  int closedGroups() const { return static_cast<int>(m_history.size()); }
  // Forgets the closed groups (their objects are gone when a file replaces the drawing).
  void clearHistory() { m_history.clear(); }
  bool topIsUndoGroup() const { return !m_levels.empty() && m_levels.back().isUndoGroup; }
  int depth() const { return static_cast<int>(m_levels.size()); }
  void beforeChange(AcDbObject* obj);
  void created(AcDbObject* obj);

 private:
  void rollback(AcDbUndoLevel& level);
  AcDbDatabase* m_db;
  std::vector<AcDbUndoLevel> m_levels;
  std::vector<AcDbUndoLevel> m_history;
};
