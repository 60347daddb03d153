#pragma once
// Keeps, per open transaction or undo group, the state each object had before its
// first change there, the objects created there and the handle seed, so that the
// level can be taken back whole.
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "cadhost/AcDbObject.h"

struct AcDbObjectSnapshot {
  std::vector<unsigned char> fields;
  AcDbObjectId owner;
  std::vector<AcDbObjectId> reactors;
  bool erased = false;
};

// Every level made gets a number of its own (a moved level keeps it).
inline uint64_t NextUndoLevelSerial() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

struct AcDbUndoLevel {
  bool isUndoGroup = false;
  bool isCommand = false;  // the group of a running command
  bool empty() const { return changed.empty() && created.empty(); }
  AcDbHandle handseed;
  std::unordered_map<AcDbStub*, AcDbObjectSnapshot> before;
  std::vector<AcDbStub*> changed;  // order of first change
  // The objects made here carry the level's serial in their stubs.
  uint64_t serial = NextUndoLevelSerial();
  std::vector<AcDbStub*> created;
  bool made(const AcDbStub* s) const { return s->madeInLevel == serial; }
};

// What undoing a group took back, kept so that REDO can put it again: the states the
// changed objects had, and the objects the group had created, by class name (a module
// may have gone meanwhile).
struct AcDbRedoStep {
  AcDbUndoLevel level;
  std::unordered_map<AcDbStub*, AcDbObjectSnapshot> after;
  struct Created {
    AcDbStub* stub = nullptr;
    std::string className;
    AcDbObjectSnapshot state;
  };
  std::vector<Created> created;
  AcDbHandle handseed;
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
  // Takes back the last closed group; inside a running command, what the command did
  // since its last closed group, else that group (or an earlier command).
  bool undoLastGroup();
  int closedGroups() const { return static_cast<int>(m_history.size()); }
  // Puts back the group the last undo took, when nothing was recorded since; false when
  // there is none or a class of its objects is not loaded any more.
  bool redoLastGroup();
  int redoSteps() const { return static_cast<int>(m_redo.size()); }
  // A running command is one undo group: begun only at the bottom (not inside an undo
  // group or a transaction); groups closed inside it can be undone while it runs, and
  // at its end all it did becomes one group. A command that changed nothing leaves none.
  bool beginCommand();
  void endCommand();
  // Forgets the closed groups and what the open levels recorded (their objects are gone
  // when a file replaces the drawing); the open levels stay open, empty.
  void clearHistory();
  bool topIsUndoGroup() const {
    return !m_levels.empty() && m_levels.back().isUndoGroup && !m_levels.back().isCommand;
  }
  int depth() const { return static_cast<int>(m_levels.size()); }
  void beforeChange(AcDbObject* obj);
  void created(AcDbObject* obj);

 private:
  // With notify, the objects' reactors hear it as undo (modifyUndone, unappended).
  void rollback(AcDbUndoLevel& level, bool notify = false);
  AcDbObjectSnapshot snapshot(const AcDbObject* obj) const;
  // Moves what the command's level holds into the history and starts it afresh.
  void flushCommand();
  bool inCommandOnly() const { return m_levels.size() == 1 && m_levels.back().isCommand; }
  AcDbDatabase* m_db;
  // While a command runs, its groups in the history start here; -1 otherwise.
  int m_commandMark = -1;
  std::vector<AcDbUndoLevel> m_levels;
  std::vector<AcDbUndoLevel> m_history;
  std::vector<AcDbRedoStep> m_redo;
};
