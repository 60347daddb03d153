#pragma once
// Transactions on one database: objects taken through getObject stay open until the
// transaction ends; ending commits, aborting puts every object changed, created or
// erased inside it (through a transaction or not) back as it was, handles included.
// Transactions nest; aborting an inner one takes back only its own changes.
#include <memory>
#include <utility>
#include <vector>
#include "cadhost/AcDbObject.h"

class AcDbDatabase;
class AcDbUndoRecorder;

class CADHOST_EXPORT AcTransaction {
 public:
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
  int numOpenedObjects() const { return static_cast<int>(m_opened.size()); }
  // ---- host internals ----
  std::vector<AcDbObject*> m_opened;
  // Objects an outer transaction holds that this one took for write, and whether they
  // were open for write before: its abort puts them back as the outer one had them.
  std::vector<std::pair<AcDbObject*, bool>> m_borrowed;
  AcDbDatabase* m_db = nullptr;
};

class CADHOST_EXPORT AcDbTransactionManager {
 public:
  explicit AcDbTransactionManager(AcDbDatabase* db) : m_db(db) {}
  ~AcDbTransactionManager();
  AcTransaction* startTransaction();
  // Commits the top transaction (closing what it opened); eNoActiveTransactions when none.
  Acad::ErrorStatus endTransaction();
  Acad::ErrorStatus abortTransaction();
  int numActiveTransactions() const { return static_cast<int>(m_stack.size()); }
  AcTransaction* topTransaction() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
  // Opens through the top transaction (eNoActiveTransactions without one).
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
  template <class T>
  Acad::ErrorStatus getObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    AcDbObject* p = nullptr;
    obj = nullptr;
    Acad::ErrorStatus es = getObject(p, id, mode, openErased);
    if (es != Acad::eOk) return es;
    obj = T::cast(p);
    return obj ? Acad::eOk : Acad::eNotThatKindOfClass;
  }
  // Hands a newly added object to the top transaction, which closes it at its end
  // (add false takes it back).
  Acad::ErrorStatus addNewlyCreatedDBRObject(AcDbObject* obj, bool add = true);
  AcDbDatabase* database() const { return m_db; }
  // The database keeps no display of its own: the host's view redraws from the
  // database when the command returns, so these only keep the plug-ins' calls valid.
  void queueForGraphicsFlush() {}
  void flushGraphics() {}

 private:
  AcDbDatabase* m_db;
  std::vector<std::unique_ptr<AcTransaction>> m_stack;
};

// The transaction manager of the working database.
CADHOST_EXPORT AcDbTransactionManager* acdbTransactionManagerPtr();
#define acdbTransactionManager (acdbTransactionManagerPtr())
