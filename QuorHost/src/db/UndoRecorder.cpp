#include "UndoRecorder.h"
#include "cadhost/AcDbDatabase.h"

void AcDbUndoRecorder::push(bool undoGroup) {
  AcDbUndoLevel l;
  l.isUndoGroup = undoGroup;
  l.handseed = m_db->handseed();
  m_levels.push_back(std::move(l));
}

void AcDbUndoRecorder::beforeChange(AcDbObject* obj) {
  if (m_levels.empty() || !obj->objectId().stub()) return;
  AcDbUndoLevel& top = m_levels.back();
  AcDbStub* s = obj->objectId().stub();
  if (top.createdSet.count(s) || top.before.count(s)) return;
  AcDbObjectSnapshot snap;
  AcDbMemoryDwgFiler f(m_db, AcDb::kUndoFiler);
  obj->dwgOutFields(&f);
  snap.fields = f.takeData();
  snap.owner = obj->ownerId();
  snap.reactors = obj->cadhostReactors();
  snap.erased = obj->isErased();
  top.before.emplace(s, std::move(snap));
  top.changed.push_back(s);
}

void AcDbUndoRecorder::created(AcDbObject* obj) {
  if (m_levels.empty()) return;
  AcDbStub* s = obj->objectId().stub();
  m_levels.back().createdSet.insert(s);
  m_levels.back().created.push_back(s);
}

void AcDbUndoRecorder::commitTop() {
  if (m_levels.empty()) return;
  AcDbUndoLevel top = std::move(m_levels.back());
  m_levels.pop_back();
  if (m_levels.empty()) return;
  AcDbUndoLevel& below = m_levels.back();
  for (AcDbStub* s : top.created) {
    below.createdSet.insert(s);
    below.created.push_back(s);
  }
  for (AcDbStub* s : top.changed) {
    if (below.createdSet.count(s) || below.before.count(s)) continue;
    below.before.emplace(s, std::move(top.before[s]));
    below.changed.push_back(s);
  }
}

void AcDbUndoRecorder::rollback(AcDbUndoLevel& level) {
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
  for (auto it = level.created.rbegin(); it != level.created.rend(); ++it) m_db->cadhostRemoveObject(*it);
  m_db->cadhostSetHandseed(level.handseed);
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
  if (!m_levels.empty()) {
    // A group inside another level: the outer level keeps the record.
    m_levels.push_back(std::move(top));
    commitTop();
    return;
  }
  m_history.push_back(std::move(top));
}

bool AcDbUndoRecorder::undoLastGroup() {
  if (m_history.empty() || !m_levels.empty()) return false;
  AcDbUndoLevel l = std::move(m_history.back());
  m_history.pop_back();
  rollback(l);
  return true;
}
