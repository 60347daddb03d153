#pragma once
// Base of every database object. An object in a database is reached through its id
// and opened for read, write or notify; it is changed only while open for write and
// closed on every path out. Erasing only flags it, so it can be unerased. Objects not
// yet in a database belong to their creator and are deleted by it.
#include <string>
#include <vector>
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbEnums.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcRxClass.h"

class AcDbDatabase;
class AcDbIdMapping;
class AcDbObjectReactor;
class AcGeMatrix3d;

// The database's record of one object: what its id points at. Owned by the database
// and kept for its whole life, so ids never dangle while the database lives.
struct CADHOST_EXPORT AcDbStub {
  AcDbDatabase* db = nullptr;
  AcDbHandle handle;
  AcDbObject* object = nullptr;
  // The object was rolled back out of the database (its handle is free again).
  bool gone = false;
  // Place in the database's stub list, which never shrinks (entity names carry it).
  uint64_t index = 0;
  // The undo level that made the object (its serial number; 0 for none), so that the
  // level tells its own objects without looking them up.
  uint64_t madeInLevel = 0;
};

class CADHOST_EXPORT AcDbObject : public AcRxObject {
  ACRX_DECLARE_MEMBERS(AcDbObject)
 public:
  AcDbObject();
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;

  AcDbObjectId objectId() const { return m_id; }
  AcDbObjectId id() const { return m_id; }
  AcDbObjectId ownerId() const { return m_ownerId; }
  virtual Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
  // The database of a resident object; null for one in no database.
  AcDbDatabase* database() const;
  void getAcDbHandle(AcDbHandle& h) const { h = handle(); }
  AcDbHandle handle() const;

  // Ends this opening: a writer releases the object, a reader drops one read count.
  // An object in no database is left as it is (its creator deletes it).
  Acad::ErrorStatus close();
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const { return m_notifiers > 0; }
  bool isNewObject() const { return m_newObject; }
  bool isModified() const { return m_modified; }
  bool isErased() const { return m_erased; }
  // eOk when the object may be read (open in any mode, or in no database).
  Acad::ErrorStatus assertReadEnabled() const;
  // eOk when it may be changed (open for write, or in no database); marks it modified.
  Acad::ErrorStatus assertWriteEnabled();
  void assertNotifyEnabled() const {}

  // Flags (or unflags) the object as erased; it must be open for write.
  Acad::ErrorStatus erase(bool erasing = true);

  // Extended data: a chain of 1001 application groups with their items. With a name,
  // only that application's part; null when none. The caller frees the chain.
  resbuf* xData(const ACHAR* regappName = nullptr) const;
  // Replaces the data of each application named in the chain (an application given
  // with no items loses its data). Every application must be registered.
  Acad::ErrorStatus setXData(const resbuf* xdata);
  // Moves the world points, displacements, distances and scale factors of the data.
  Acad::ErrorStatus xDataTransformBy(const AcGeMatrix3d& m);
  // Registered applications that have data on the object, in order.
  std::vector<std::string> xDataApplications() const;

  AcDbObjectId extensionDictionary() const { return m_extDict; }
  // Creates the extension dictionary (the object must be open for write and in a
  // database); eAlreadyInDb when it has one.
  Acad::ErrorStatus createExtensionDictionary();
  // Erases an empty extension dictionary; eContainerNotEmpty otherwise.
  Acad::ErrorStatus releaseExtensionDictionary();

  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // A copy in no database, made through the binary form (custom data included).
  AcRxObject* clone() const override;
  // Takes the filed contents of another object of the same class (eWrongObjectType
  // otherwise); the id, owner and extension dictionary stay this object's. An object
  // that owns others (vertices, attributes, entries) is not copied: eNotApplicable.
  Acad::ErrorStatus copyFrom(const AcRxObject* other) override;
  // An object kept for a class that is not loaded (proxy entity or object).
  bool isAProxy() const;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map, bool primary = true) const;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map, bool primary = true) const;

  // Persistent reactors: objects told of this one's changes and filed with it (a group
  // on each of its members). reactors() is null while there are none; its items are
  // told apart with acdbIsPersistentReactor and named by acdbPersistentReactorObjectId.
  const AcArray<void*>* reactors() const;
  // The object must be open for write; adding one already there does nothing.
  Acad::ErrorStatus addPersistentReactor(AcDbObjectId reactor);
  Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactor);
  bool hasPersistentReactor(AcDbObjectId reactor) const;
  // Transient reactors: live objects told of this one's changes while they are attached
  // (not filed). The caller keeps the reactor and removes it before deleting it; an object
  // going away says goodbye to its transient reactors first.
  void addReactor(AcDbObjectReactor* reactor) const;
  void removeReactor(AcDbObjectReactor* reactor) const;

  // What an object hears as a persistent reactor of another (opened for notify, or as it
  // is when open for write): the same notifications a transient reactor gets. They do
  // nothing unless a class overrides them.
  virtual void cancelled(const AcDbObject* dbObj);
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj);
  virtual void erased(const AcDbObject* dbObj, bool erasing = true);
  virtual void goodbye(const AcDbObject* dbObj);
  virtual void openedForModify(const AcDbObject* dbObj);
  virtual void modified(const AcDbObject* dbObj);
  virtual void modifiedXData(const AcDbObject* dbObj);
  virtual void subObjModified(const AcDbObject* dbObj, const AcDbObject* subObj);
  virtual void modifyUndone(const AcDbObject* dbObj);
  virtual void unappended(const AcDbObject* dbObj);
  virtual void reappended(const AcDbObject* dbObj);
  virtual void objectClosed(AcDbObjectId objId);

  // ---- host internals (used by the database, tables and filers) ----
  const std::vector<AcDbObjectId>& cadhostReactors() const { return m_reactors; }
  // The transient reactors attached (addReactor).
  const std::vector<AcDbObjectReactor*>& cadhostTransientReactors() const { return m_transientReactors; }
  // Sets the list without an opening (files, undo, a group keeping its members).
  void cadhostSetReactors(std::vector<AcDbObjectId> ids);
  void cadhostAttach(AcDbStub* stub, AcDbObjectId owner);
  void cadhostSetId(AcDbObjectId id) { m_id = id; }
  void cadhostSetErased(bool e);
  void cadhostSetNew(bool n) { m_newObject = n; }
  // Open bookkeeping for acdbOpenObject and the transactions.
  Acad::ErrorStatus cadhostOpen(AcDb::OpenMode mode);
  // Forgets every opening (a rollback puts the object back closed).
  void cadhostResetOpen() { m_readers = 0; m_notifiers = 0; m_writer = false; }
  int cadhostReaders() const { return m_readers; }
  bool cadhostWriter() const { return m_writer; }
  // The xdata as groups (1001 app, then items).
  const std::vector<AcDbDxfGroup>& cadhostXData() const { return m_xdata; }
  void cadhostSetXDataGroups(std::vector<AcDbDxfGroup> groups) { m_xdata = std::move(groups); }
  void cadhostSetExtDict(AcDbObjectId id) { m_extDict = id; }
  // Called once the object has been added to a database (open for write): objects it
  // kept while in none (a polyline's vertices) follow it in.
  virtual void cadhostAddedToDatabase() {}
  // Closes an opening whose changes are being thrown away (an aborted transaction): the
  // reactors hear cancelled instead of modified.
  Acad::ErrorStatus cadhostCancelClose();
  // Tells the reactors that a copy of the object was made (the database's cloning).
  void cadhostNotifyCopied(const AcDbObject* copy) const { notifyReactors(Notice::kCopied, copy); }
  // Undo and redo put the object's state back (modifyUndone), take an appended object
  // out of the database again (unappended, just before it goes) or bring it back
  // (reappended).
  void cadhostNotifyModifyUndone() const { notifyReactors(Notice::kModifyUndone); }
  void cadhostNotifyUnappended() const { notifyReactors(Notice::kUnappended); }
  void cadhostNotifyReappended() const { notifyReactors(Notice::kReappended); }

 protected:
  virtual Acad::ErrorStatus subErase(bool erasing);
  virtual Acad::ErrorStatus subClose();
  virtual Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                         bool primary) const;
  virtual Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                           bool primary) const;

 private:
  AcDbObjectId m_id;
  AcDbObjectId m_ownerId;
  AcDbObjectId m_extDict;
  std::vector<AcDbDxfGroup> m_xdata;
  std::vector<AcDbObjectId> m_reactors;
  mutable AcArray<void*> m_reactorItems;
  mutable std::vector<AcDbObjectReactor*> m_transientReactors;
  // This opening for write: openedForModify was sent; the object, its xdata changed.
  bool m_openNotified = false, m_openChanged = false, m_openXDataChanged = false;

  enum class Notice { kCancelled, kCopied, kErased, kUnerased, kGoodbye, kOpenedForModify, kModified,
                      kModifiedXData, kClosed, kSubObjModified, kModifyUndone, kUnappended, kReappended };
  // Tells the transient reactors, then the persistent ones.
  void notifyReactors(Notice what, const AcDbObject* other = nullptr) const;
  // Ends a write opening: modified (or cancelled), the object released, then closed.
  Acad::ErrorStatus finishWriteOpening(bool cancelled);
  int m_readers = 0;
  int m_notifiers = 0;
  bool m_writer = false;
  bool m_erased = false;
  bool m_newObject = true;
  bool m_modified = false;
};

// A transient reactor: attached to objects with addReactor, told of their changes.
class CADHOST_EXPORT AcDbObjectReactor : public AcRxObject {
  ACRX_DECLARE_MEMBERS(AcDbObjectReactor)
 public:
  ~AcDbObjectReactor() override = default;
  virtual void cancelled(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj) { (void)dbObj, (void)newObj; }
  virtual void erased(const AcDbObject* dbObj, bool erasing = true) { (void)dbObj, (void)erasing; }
  virtual void goodbye(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void openedForModify(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void modified(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void modifiedXData(const AcDbObject* dbObj) { (void)dbObj; }
  // A part the object owns changed and was closed: an attribute of a block reference, a
  // vertex of a polyline (dbObj is the owner).
  virtual void subObjModified(const AcDbObject* dbObj, const AcDbObject* subObj) { (void)dbObj, (void)subObj; }
  // Undo (or redo) put the object's earlier state back.
  virtual void modifyUndone(const AcDbObject* dbObj) { (void)dbObj; }
  // Undo took the object's append back; redo appended it again.
  virtual void unappended(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void reappended(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void objectClosed(AcDbObjectId objId) { (void)objId; }
};

// Opens the object of the id in the mode. Fails with eNullObjectId, eWasErased (unless
// openErased), eWasOpenForWrite (any opening while a writer holds it),
// eWasOpenForRead (write while readers hold it), eAtMaxReaders (256 readers), or
// eNotThatKindOfClass when the object is not of the pointer's class.
CADHOST_EXPORT Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased = false);
template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  AcDbObject* p = nullptr;
  obj = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(p, id, mode, openErased);
  if (es != Acad::eOk) return es;
  T* t = T::cast(p);
  if (!t) {
    p->close();
    return Acad::eNotThatKindOfClass;
  }
  obj = t;
  return Acad::eOk;
}
// The same, failing with eNotThatKindOfClass unless the object is of the class given.
template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                                        const AcRxClass* cls) {
  obj = nullptr;
  AcDbObject* p = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(p, id, mode, openErased);
  if (es != Acad::eOk) return es;
  if (cls && !p->isKindOf(cls)) {
    p->close();
    return Acad::eNotThatKindOfClass;
  }
  T* t = T::cast(p);
  if (!t) {
    p->close();
    return Acad::eNotThatKindOfClass;
  }
  obj = t;
  return Acad::eOk;
}
// acdbOpenObject for a plain AcDbObject*.
template <>
inline Acad::ErrorStatus acdbOpenObject<AcDbObject>(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) {
  return acdbOpenAcDbObject(obj, id, mode, openErased);
}
// Host internal: a count that grows with every change to an object in a database (an
// opening for write and its close, an erase, an undo, an object removed). Results drawn
// from many objects (a block definition's extents) are kept while it stays the same.
CADHOST_EXPORT uint64_t cadhostChangeCount();
CADHOST_EXPORT void cadhostNoteChange();

// Items of reactors(): a persistent reactor names an object; a transient one is a pointer
// to its live reactor object.
CADHOST_EXPORT bool acdbIsPersistentReactor(const void* item);
CADHOST_EXPORT AcDbObjectId acdbPersistentReactorObjectId(const void* item);
CADHOST_EXPORT Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
CADHOST_EXPORT Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);
