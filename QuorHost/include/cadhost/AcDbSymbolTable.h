#pragma once
// Named tables of the database (blocks, layers, text styles, line types, dimension
// styles, views, coordinate systems, registered applications): records in the order
// added, found by name without regard to case.
#include <map>
#include <string>
#include <vector>
#include "cadhost/AcDbObject.h"

class AcDbSymbolTableRecord;
class AcDbSymbolTableIterator;

class CADHOST_EXPORT AcDbSymbolTable : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable)
 public:
  // The record's id; eKeyNotFound when none (erased records count only with getErased).
  // eKeyNotFound leaves id as it was.
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErased = false) const;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                          bool openErased = false) const;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  // Adds a record (the table open for write, the record in no database). A name
  // already in the table gives eDuplicateRecordName.
  Acad::ErrorStatus add(AcDbSymbolTableRecord* rec);
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* rec);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& it, bool atBeginning = true,
                                bool skipDeleted = true) const;
  // Records in order (erased ones included).
  const std::vector<AcDbObjectId>& recordIds() const { return m_records; }
  // The class of the records this table holds.
  virtual AcRxClass* recordClass() const = 0;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

  // ---- host internals ----
  // Keeps the name index in step when a record is renamed.
  void cadhostRename(AcDbObjectId id, const std::string& oldName, const std::string& newName);
  void cadhostRemove(AcDbObjectId id);
  // Appends a record already in the database (files keep their handles).
  void cadhostAppendRecord(AcDbObjectId id, const std::string& name) {
    m_records.push_back(id);
    m_byName.emplace(foldName(name), id);
  }
  static std::string foldName(const std::string& name);

 protected:
  // Unique name for an anonymous record ("*U" gets "*U1", "*U2", ...); others unchanged.
  virtual std::string uniqueName(const std::string& name) const { return name; }

 private:
  std::vector<AcDbObjectId> m_records;
  std::multimap<std::string, AcDbObjectId> m_byName;
};

class CADHOST_EXPORT AcDbSymbolTableRecord : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord)
 public:
  // The name, valid while the record is open.
  Acad::ErrorStatus getName(const ACHAR*& name) const;
  // A heap copy (free with acutDelString).
  Acad::ErrorStatus getName(ACHAR*& name) const;
  Acad::ErrorStatus getName(std::string& name) const;
  const std::string& name() const { return m_name; }
  // eInvalidSymbolTableName for an empty name or one with <>/\":;?*|,=`
  // (anonymous block names "*U..." and the layout blocks excepted); a name another
  // record of the table has gives eDuplicateRecordName.
  Acad::ErrorStatus setName(const ACHAR* name);
  bool isDependent() const { return false; }
  bool isResolved() const { return true; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

  void cadhostSetName(const std::string& n) { m_name = n; }

 private:
  std::string m_name;
};

class CADHOST_EXPORT AcDbSymbolTableIterator {
 public:
  AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
  virtual ~AcDbSymbolTableIterator() = default;
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode, bool openErased = false) const;
  Acad::ErrorStatus seek(AcDbObjectId id);

 protected:
  void skip(bool forward, bool skipDeleted);
  std::vector<AcDbObjectId> m_ids;
  int m_pos = 0;
};

// Typed tables: their getAt and iterators answer their own record class.
#define CADHOST_DECLARE_TABLE(TABLE, RECORD, ITER)                                             \
  class RECORD;                                                                                \
  class ITER;                                                                                  \
  class CADHOST_EXPORT TABLE : public AcDbSymbolTable {                                        \
    ACRX_DECLARE_MEMBERS(TABLE)                                                                \
   public:                                                                                     \
    using AcDbSymbolTable::getAt;                                                              \
    using AcDbSymbolTable::add;                                                                \
    Acad::ErrorStatus getAt(const ACHAR* name, RECORD*& rec, AcDb::OpenMode mode,              \
                            bool openErased = false) const;                                    \
    Acad::ErrorStatus add(RECORD* rec);                                                        \
    Acad::ErrorStatus add(AcDbObjectId& id, RECORD* rec);                                      \
    Acad::ErrorStatus newIterator(ITER*& it, bool atBeginning = true, bool skipDeleted = true) const; \
    AcRxClass* recordClass() const override;                                                   \
    CADHOST_TABLE_EXTRA_##TABLE                                                                \
  };                                                                                           \
  class CADHOST_EXPORT ITER : public AcDbSymbolTableIterator {                                 \
   public:                                                                                     \
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;                                    \
    using AcDbSymbolTableIterator::getRecord;                                                  \
    Acad::ErrorStatus getRecord(RECORD*& rec, AcDb::OpenMode mode, bool openErased = false) const; \
  };

#define CADHOST_TABLE_EXTRA_AcDbBlockTable \
 protected:                                \
  std::string uniqueName(const std::string& name) const override;
#define CADHOST_TABLE_EXTRA_AcDbLayerTable
#define CADHOST_TABLE_EXTRA_AcDbTextStyleTable
#define CADHOST_TABLE_EXTRA_AcDbLinetypeTable
#define CADHOST_TABLE_EXTRA_AcDbDimStyleTable
#define CADHOST_TABLE_EXTRA_AcDbViewTable
#define CADHOST_TABLE_EXTRA_AcDbUCSTable
#define CADHOST_TABLE_EXTRA_AcDbRegAppTable
#define CADHOST_TABLE_EXTRA_AcDbViewportTable

CADHOST_DECLARE_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
CADHOST_DECLARE_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
CADHOST_DECLARE_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
CADHOST_DECLARE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
CADHOST_DECLARE_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)
CADHOST_DECLARE_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator)
CADHOST_DECLARE_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator)
CADHOST_DECLARE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator)
CADHOST_DECLARE_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator)

#define ACDB_MODEL_SPACE "*Model_Space"
#define ACDB_PAPER_SPACE "*Paper_Space"
