#pragma once
// Identity of a database object for the life of its database: it stays valid while
// the object is erased or rolled back, and maps to the object's handle.
#include <cstddef>
#include <functional>
#include "cadhost/AcDbHandle.h"

class AcDbDatabase;
class AcDbObject;
class AcRxClass;
struct AcDbStub;

class CADHOST_EXPORT AcDbObjectId {
 public:
  AcDbObjectId() = default;
  explicit AcDbObjectId(AcDbStub* stub) : m_stub(stub) {}
  static const AcDbObjectId kNull;
  bool isNull() const { return m_stub == nullptr; }
  void setNull() { m_stub = nullptr; }
  // Not null and still naming an object of a live database (not rolled back away).
  bool isValid() const;
  bool isErased() const;
  // A valid id whose object is neither erased nor gone.
  bool isResident() const;
  AcDbHandle handle() const;
  AcDbDatabase* database() const;
  // The run-time class of the object, read without opening it; null when the id names
  // no object.
  AcRxClass* objectClass() const;
  // The database the id was made in; the same as database() here (no external references).
  AcDbDatabase* originalDatabase() const { return database(); }
  AcDbStub* stub() const { return m_stub; }
  bool operator==(const AcDbObjectId& o) const { return m_stub == o.m_stub; }
  bool operator!=(const AcDbObjectId& o) const { return m_stub != o.m_stub; }
  bool operator<(const AcDbObjectId& o) const;
  bool operator!() const { return isNull(); }
  explicit operator bool() const { return !isNull(); }

 private:
  AcDbStub* m_stub = nullptr;
};

// Kinds of id for filing: ownership decides what deep clone copies along.
typedef AcDbObjectId AcDbHardOwnershipId;
typedef AcDbObjectId AcDbSoftOwnershipId;
typedef AcDbObjectId AcDbHardPointerId;
typedef AcDbObjectId AcDbSoftPointerId;

template <>
struct std::hash<AcDbObjectId> {
  size_t operator()(const AcDbObjectId& id) const { return std::hash<const void*>()(id.stub()); }
};
