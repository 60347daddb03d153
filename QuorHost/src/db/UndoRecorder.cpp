#include "UndoRecorder.h"
#include <algorithm>
#include "cadhost/AcDbDatabase.h"

AcDbObjectSnapshot AcDbUndoRecorder::snapshot(const AcDbObject* obj) const {
  AcDbObjectSnapshot snap;
  AcDbMemoryDwgFiler f(m_db, AcDb::kUndoFiler);
  obj->dwgOutFields(&f);
  snap.fields = f.takeData();
  snap.owner = obj->ownerId();
  snap.reactors = obj->cadhostReactors();
  snap.erased = obj->isErased();
  return snap;
}

void AcDbUndoRecorder::push(bool undoGroup) {
  // Anything recorded after an undo makes what it took back unreachable for REDO.
  m_redo.clear();
  AcDbUndoLevel l;
  l.isUndoGroup = undoGroup;
  l.handseed = m_db->handseed();
  m_levels.push_back(std::move(l));
}

void AcDbUndoRecorder::beforeChange(AcDbObject* obj) {
  m_redo.clear();
  if (m_levels.empty() || !obj->objectId().stub()) return;
  AcDbUndoLevel& top = m_levels.back();
  AcDbStub* s = obj->objectId().stub();
  if (top.made(s) || top.before.count(s)) return;
  top.before.emplace(s, snapshot(obj));
  top.changed.push_back(s);
}

void AcDbUndoRecorder::created(AcDbObject* obj) {
  m_redo.clear();
  if (m_levels.empty()) return;
  AcDbStub* s = obj->objectId().stub();
  s->madeInLevel = m_levels.back().serial;
  m_levels.back().created.push_back(s);
}

namespace {
// Folds a later level into an earlier one: the earlier state of an object wins.
void foldInto(AcDbUndoLevel& below, AcDbUndoLevel& top) {
  // The objects made above were made by the level below from now on.
  for (AcDbStub* s : top.created) s->madeInLevel = below.serial;
  if (below.created.empty())
    below.created.swap(top.created);
  else
    below.created.insert(below.created.end(), top.created.begin(), top.created.end());
  for (AcDbStub* s : top.changed) {
    if (below.made(s) || below.before.count(s)) continue;
    below.before.emplace(s, std::move(top.before[s]));
    below.changed.push_back(s);
  }
}
}  // namespace

void AcDbUndoRecorder::commitTop() {
  if (m_levels.empty()) return;
  AcDbUndoLevel top = std::move(m_levels.back());
  m_levels.pop_back();
  if (m_levels.empty()) return;
  foldInto(m_levels.back(), top);
}

void AcDbUndoRecorder::rollback(AcDbUndoLevel& level, bool notify) {
  // Changed objects first (their containers forget the new objects), newest change last.
  for (auto it = level.changed.rbegin(); it != level.changed.rend(); ++it) {
    AcDbStub* s = *it;
    AcDbObject* obj = s->object;
    if (!obj) continue;
    AcDbObjectSnapshot& snap = level.before[s];
    AcDbMemoryDwgFiler f(m_db, AcDb::kUndoFiler, snap.fields);
    obj->dwgInFields(&f);
    obj->cadhostAttach(s, snap.owner);
    obj->cadhostSetReactors(snap.reactors);
    obj->cadhostSetErased(snap.erased);
    obj->cadhostSetNew(false);
    obj->cadhostResetOpen();
  }
  // Told once the whole level is back, so a reactor that looks around sees it whole;
  // an object that goes is told while it still exists.
  if (notify)
    for (auto it = level.created.rbegin(); it != level.created.rend(); ++it)
      if ((*it)->object) (*it)->object->cadhostNotifyUnappended();
  for (auto it = level.created.rbegin(); it != level.created.rend(); ++it) m_db->cadhostRemoveObject(*it);
  m_db->cadhostSetHandseed(level.handseed);
  if (notify)
    for (auto it = level.changed.rbegin(); it != level.changed.rend(); ++it)
      if ((*it)->object && !(*it)->gone) (*it)->object->cadhostNotifyModifyUndone();
}

void AcDbUndoRecorder::rollbackTop() {
  if (m_levels.empty()) return;
  AcDbUndoLevel top = std::move(m_levels.back());
  m_levels.pop_back();
  rollback(top);
}

void AcDbUndoRecorder::closeTopGroup() {
  if (m_levels.empty()) return;
  AcDbUndoLevel top = std::move(m_levels.back());
  m_levels.pop_back();
  if (inCommandOnly()) {
    // A group right inside a command stays a group of its own while the command runs,
    // so the command can undo it.
    flushCommand();
    if (!top.empty()) m_history.push_back(std::move(top));
    return;
  }
  if (!m_levels.empty()) {
    // A group inside another level: the outer level keeps the record.
    m_levels.push_back(std::move(top));
    commitTop();
    return;
  }
  m_history.push_back(std::move(top));
}

void AcDbUndoRecorder::flushCommand() {
  AcDbUndoLevel& cmd = m_levels.back();
  if (cmd.empty()) {
    cmd.handseed = m_db->handseed();
    return;
  }
  m_history.push_back(std::move(cmd));
  cmd = AcDbUndoLevel();
  cmd.isUndoGroup = cmd.isCommand = true;
  cmd.handseed = m_db->handseed();
}

bool AcDbUndoRecorder::beginCommand() {
  // A command that ended inside a transaction left its level open; that transaction is over now.
  if (m_commandMark >= 0 && inCommandOnly()) endCommand();
  if (!m_levels.empty() || m_commandMark >= 0) return false;
  m_commandMark = static_cast<int>(m_history.size());
  push(true);
  m_levels.back().isCommand = true;
  return true;
}

void AcDbUndoRecorder::endCommand() {
  if (m_commandMark < 0) return;
  // Groups the command left open end with it.
  while (m_levels.size() > 1 && topIsUndoGroup()) closeTopGroup();
  if (!inCommandOnly()) return;  // a transaction is still open: the command's level stays under it
  flushCommand();
  m_levels.pop_back();
  const size_t first = static_cast<size_t>(std::min<int>(m_commandMark, static_cast<int>(m_history.size())));
  m_commandMark = -1;
  if (first + 1 >= m_history.size()) {
    if (first < m_history.size()) m_history.back().isCommand = false;
    return;
  }
  AcDbUndoLevel whole = std::move(m_history[first]);
  for (size_t i = first + 1; i < m_history.size(); ++i) foldInto(whole, m_history[i]);
  whole.isCommand = false;
  whole.isUndoGroup = true;
  m_history.resize(first);
  m_history.push_back(std::move(whole));
}

void AcDbUndoRecorder::clearHistory() {
  m_history.clear();
  m_redo.clear();
  if (m_commandMark >= 0) m_commandMark = 0;
  for (AcDbUndoLevel& l : m_levels) {
    AcDbUndoLevel fresh;
    fresh.isUndoGroup = l.isUndoGroup;
    fresh.isCommand = l.isCommand;
    fresh.handseed = m_db->handseed();
    l = std::move(fresh);
  }
}

bool AcDbUndoRecorder::undoLastGroup() {
  if (inCommandOnly()) {
    // The command's own changes since its last group are the newest step.
    flushCommand();
  } else if (!m_levels.empty()) {
    return false;
  }
  if (m_history.empty()) return false;
  AcDbUndoLevel l = std::move(m_history.back());
  m_history.pop_back();
  AcDbRedoStep redo;
  redo.handseed = m_db->handseed();
  for (AcDbStub* s : l.changed)
    if (s->object && !s->gone) redo.after.emplace(s, snapshot(s->object));
  for (AcDbStub* s : l.created)
    // An object of a class nobody registered cannot be made again: its redo is left out.
    if (s->object && !s->gone && s->object->isA())
      redo.created.push_back({s, s->object->isA()->name(), snapshot(s->object)});
  rollback(l, true);
  redo.level = std::move(l);
  m_redo.push_back(std::move(redo));
  if (m_commandMark > static_cast<int>(m_history.size())) m_commandMark = static_cast<int>(m_history.size());
  if (inCommandOnly()) m_levels.back().handseed = m_db->handseed();
  return true;
}

bool AcDbUndoRecorder::redoLastGroup() {
  if (!m_levels.empty() || m_redo.empty()) return false;
  std::vector<AcDbObject*> back;
  for (const AcDbRedoStep::Created& c : m_redo.back().created) {
    AcRxClass* cls = AcRxClass::cast(acrxClassDictionary->at(c.className.c_str()));
    AcRxObject* made = cls ? cls->create() : nullptr;
    AcDbObject* obj = made ? AcDbObject::cast(made) : nullptr;
    if (!obj) {
      delete made;
      for (AcDbObject* o : back) delete o;
      return false;
    }
    back.push_back(obj);
  }
  AcDbRedoStep step = std::move(m_redo.back());
  m_redo.pop_back();
  for (std::size_t i = 0; i < back.size(); ++i) {
    AcDbRedoStep::Created& c = step.created[i];
    back[i]->cadhostAttach(c.stub, c.state.owner);
    m_db->cadhostRestoreObject(c.stub, back[i]);
  }
  auto apply = [&](AcDbStub* s, AcDbObjectSnapshot& snap) {
    AcDbObject* obj = s->object;
    AcDbMemoryDwgFiler f(m_db, AcDb::kUndoFiler, snap.fields);
    obj->dwgInFields(&f);
    obj->cadhostAttach(s, snap.owner);
    obj->cadhostSetReactors(snap.reactors);
    obj->cadhostSetErased(snap.erased);
    obj->cadhostSetNew(false);
    obj->cadhostResetOpen();
  };
  for (AcDbRedoStep::Created& c : step.created) apply(c.stub, c.state);
  for (AcDbStub* s : step.level.changed)
    if (s->object && step.after.count(s)) apply(s, step.after[s]);
  m_db->cadhostSetHandseed(step.handseed);
  for (AcDbObject* obj : back) obj->cadhostNotifyReappended();
  for (AcDbStub* s : step.level.changed)
    if (s->object && step.after.count(s)) s->object->cadhostNotifyModifyUndone();
  m_history.push_back(std::move(step.level));
  return true;
}
