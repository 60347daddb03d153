#include <algorithm>
#include "UndoRecorder.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbTransactionManager.h"

Acad::ErrorStatus AcTransaction::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* s = id.stub();
  AcDbObject* o = s->object;
  // Already held by this transaction: the same pointer, upgraded when asked for write.
  if (o && std::find(m_opened.begin(), m_opened.end(), o) != m_opened.end()) {
    if (s->gone) return Acad::ePermanentlyErased;
    if (o->isErased() && !openErased) return Acad::eWasErased;
    if (mode == AcDb::kForWrite && !o->cadhostWriter()) {
      Acad::ErrorStatus es = o->upgradeOpen();
      if (es != Acad::eOk) return es;
    }
    obj = o;
    return Acad::eOk;
  }
  Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, mode, openErased);
  if (es == Acad::eOk) m_opened.push_back(obj);
  return es;
}

AcDbTransactionManager::~AcDbTransactionManager() = default;

AcTransaction* AcDbTransactionManager::startTransaction() {
  m_db->cadhostRecorder()->push(false);
  auto t = std::make_unique<AcTransaction>();
  t->m_db = m_db;
  m_stack.push_back(std::move(t));
  return m_stack.back().get();
}

Acad::ErrorStatus AcDbTransactionManager::endTransaction() {
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  std::unique_ptr<AcTransaction> t = std::move(m_stack.back());
  m_stack.pop_back();
  if (!m_stack.empty()) {
    // Objects an inner transaction opened stay open in the outer one.
    auto& outer = m_stack.back()->m_opened;
    for (AcDbObject* o : t->m_opened)
      if (std::find(outer.begin(), outer.end(), o) == outer.end()) outer.push_back(o);
  } else {
    for (auto it = t->m_opened.rbegin(); it != t->m_opened.rend(); ++it) {
      AcDbObject* o = *it;
      while (o->cadhostWriter() || o->cadhostReaders() > 0) o->close();
    }
  }
  m_db->cadhostRecorder()->commitTop();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::abortTransaction() {
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  std::unique_ptr<AcTransaction> t = std::move(m_stack.back());
  m_stack.pop_back();
  // The reactors of what was changed hear cancelled: the changes are about to go.
  for (AcDbObject* o : t->m_opened)
    while (o->cadhostWriter() || o->cadhostReaders() > 0) o->cadhostCancelClose();
  // Objects created inside are deleted by the rollback: the outer transactions forget them.
  m_db->cadhostRecorder()->rollbackTop();
  // The rollback leaves the objects it restored closed; those an outer transaction holds
  // open again as it had them.
  for (auto& [o, wasWriter] : t->m_borrowed) o->cadhostOpen(wasWriter ? AcDb::kForWrite : AcDb::kForRead);
  for (auto& outer : m_stack)
    outer->m_opened.erase(std::remove_if(outer->m_opened.begin(), outer->m_opened.end(),
                                         [&](AcDbObject* o) {
                                           return std::find(t->m_opened.begin(), t->m_opened.end(), o) !=
                                                  t->m_opened.end();
                                         }),
                          outer->m_opened.end());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) {
  obj = nullptr;
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  AcTransaction& top = *m_stack.back();
  AcDbObject* o = id.isNull() ? nullptr : id.stub()->object;
  auto holds = [o](const std::unique_ptr<AcTransaction>& t) {
    return std::find(t->m_opened.begin(), t->m_opened.end(), o) != t->m_opened.end();
  };
  // An object an outer transaction holds is the same object in the inner ones. Taken
  // for write, the inner one records it as it was, so that its abort takes back only
  // its own changes.
  if (o && m_stack.size() > 1 && !holds(m_stack.back()) && std::any_of(m_stack.begin(), m_stack.end() - 1, holds)) {
    if (id.stub()->gone) return Acad::ePermanentlyErased;
    if (o->isErased() && !openErased) return Acad::eWasErased;
    if (mode == AcDb::kForWrite) {
      const bool wasWriter = o->cadhostWriter();
      if (!wasWriter) {
        Acad::ErrorStatus es = o->upgradeOpen();
        if (es != Acad::eOk) return es;
      }
      m_db->cadhostBeforeChange(o);
      if (std::none_of(top.m_borrowed.begin(), top.m_borrowed.end(), [o](const auto& b) { return b.first == o; }))
        top.m_borrowed.emplace_back(o, wasWriter);
    }
    obj = o;
    return Acad::eOk;
  }
  return top.getObject(obj, id, mode, openErased);
}

Acad::ErrorStatus AcDbTransactionManager::addNewlyCreatedDBRObject(AcDbObject* obj, bool add) {
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  if (!obj || obj->database() != m_db) return Acad::eNotInDatabase;
  auto& opened = m_stack.back()->m_opened;
  auto it = std::find(opened.begin(), opened.end(), obj);
  if (add && it == opened.end()) opened.push_back(obj);
  if (!add && it != opened.end()) opened.erase(it);
  return Acad::eOk;
}

AcDbTransactionManager* acdbTransactionManagerPtr() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? db->transactionManager() : nullptr;
}
