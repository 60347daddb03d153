// Object reactors: the notices an object sends to the transient reactors attached to it
// and to the objects that are its persistent reactors (a group hears of its members).
#include <algorithm>
#include <vector>

#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbEntity.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObjectReactor, AcRxObject)

void AcDbObject::addReactor(AcDbObjectReactor* r) const {
  if (r && std::find(m_transientReactors.begin(), m_transientReactors.end(), r) == m_transientReactors.end())
    m_transientReactors.push_back(r);
}

void AcDbObject::removeReactor(AcDbObjectReactor* r) const {
  auto it = std::find(m_transientReactors.begin(), m_transientReactors.end(), r);
  if (it != m_transientReactors.end()) m_transientReactors.erase(it);
}

void AcDbObject::cancelled(const AcDbObject*) {}
void AcDbObject::copied(const AcDbObject*, const AcDbObject*) {}
void AcDbObject::erased(const AcDbObject*, bool) {}
void AcDbObject::goodbye(const AcDbObject*) {}
void AcDbObject::openedForModify(const AcDbObject*) {}
void AcDbObject::modified(const AcDbObject*) {}
void AcDbObject::modifiedXData(const AcDbObject*) {}
void AcDbObject::subObjModified(const AcDbObject*, const AcDbObject*) {}
void AcDbObject::modifyUndone(const AcDbObject*) {}
void AcDbObject::unappended(const AcDbObject*) {}
void AcDbObject::reappended(const AcDbObject*) {}
void AcDbObject::objectClosed(AcDbObjectId) {}

namespace {

template <class R, class Notice>
void Deliver(R* r, Notice what, const AcDbObject* self, const AcDbObject* other, AcDbObjectId selfId) {
  switch (what) {
    case Notice::kCancelled: r->cancelled(self); break;
    case Notice::kCopied: r->copied(self, other); break;
    case Notice::kErased: r->erased(self, true); break;
    case Notice::kUnerased: r->erased(self, false); break;
    case Notice::kGoodbye: r->goodbye(self); break;
    case Notice::kOpenedForModify: r->openedForModify(self); break;
    case Notice::kModified: r->modified(self); break;
    case Notice::kModifiedXData: r->modifiedXData(self); break;
    case Notice::kClosed: r->objectClosed(selfId); break;
    case Notice::kSubObjModified: r->subObjModified(self, other); break;
    case Notice::kModifyUndone: r->modifyUndone(self); break;
    case Notice::kUnappended: r->unappended(self); break;
    case Notice::kReappended: r->reappended(self); break;
  }
}

}  // namespace

void AcDbObject::notifyReactors(Notice what, const AcDbObject* other) const {
  if (m_transientReactors.empty() && m_reactors.empty()) return;
  const AcDbObjectId selfId = m_id;
  // A reactor may attach or detach reactors while it is told: each is told once, and one
  // detached meanwhile is not told at all (its owner may have deleted it).
  if (!m_transientReactors.empty()) {
    const std::vector<AcDbObjectReactor*> transient = m_transientReactors;
    for (AcDbObjectReactor* r : transient)
      if (std::find(m_transientReactors.begin(), m_transientReactors.end(), r) != m_transientReactors.end())
        Deliver(r, what, this, other, selfId);
  }
  // The object is going away: its persistent reactors are told of nothing (they may be
  // gone with the same database).
  if (what == Notice::kGoodbye) return;
  const std::vector<AcDbObjectId> persistent = m_reactors;
  for (AcDbObjectId id : persistent) {
    if (id == selfId || id.isNull()) continue;
    AcDbStub* s = id.stub();
    if (!s || s->gone || !s->object || s->object->isErased()) continue;
    AcDbObject* r = s->object;
    // Opened for notify; a reactor open for write is told as it is.
    if (r->cadhostOpen(AcDb::kForNotify) == Acad::eOk) {
      Deliver(r, what, this, other, selfId);
      r->close();
    } else if (r->cadhostWriter()) {
      Deliver(r, what, this, other, selfId);
    }
  }
}

Acad::ErrorStatus AcDbObject::finishWriteOpening(bool cancel) {
  const bool changed = m_openChanged, xdata = m_openXDataChanged;
  m_openNotified = m_openChanged = m_openXDataChanged = false;
  // Told while the object is still open, so a reactor may read what changed.
  if (cancel) {
    notifyReactors(Notice::kCancelled);
  } else if (changed) {
    if (xdata) notifyReactors(Notice::kModifiedXData);
    notifyReactors(Notice::kModified);
    // An entity owned by an entity (an attribute, a vertex) is a part of its owner,
    // whose reactors hear of the change too.
    if (AcDbEntity::cast(this) && !m_ownerId.isNull()) {
      AcDbStub* o = m_ownerId.stub();
      if (o && !o->gone && o->object && AcDbEntity::cast(o->object)) o->object->notifyReactors(Notice::kSubObjModified, this);
    }
  }
  m_writer = false;
  m_newObject = false;
  cadhostNoteChange();
  const Acad::ErrorStatus es = subClose();
  notifyReactors(Notice::kClosed);
  return es;
}

Acad::ErrorStatus AcDbObject::cadhostCancelClose() {
  if (database() && m_writer) return finishWriteOpening(true);
  return close();
}
