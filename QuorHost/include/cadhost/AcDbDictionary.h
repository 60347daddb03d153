#pragma once
// A dictionary of objects by key (compared without regard to case), kept in the
// order added. The named-object dictionary, extension dictionaries and the group
// dictionary are dictionaries.
#include <string>
#include <vector>
#include "cadhost/AcDbObject.h"

class AcDbDictionaryIterator;

class CADHOST_EXPORT AcDbDictionary : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbDictionary)
 public:
  // eKeyNotFound (eInvalidKey for a null key) leaves id as it was.
  Acad::ErrorStatus getAt(const ACHAR* key, AcDbObjectId& id) const;
  Acad::ErrorStatus getAt(const ACHAR* key, AcDbObject*& obj, AcDb::OpenMode mode) const;
  bool has(const ACHAR* key) const;
  bool has(AcDbObjectId id) const;
  // The key of an entry; eKeyNotFound when the id is not in the dictionary.
  Acad::ErrorStatus nameAt(AcDbObjectId id, std::string& key) const;
  uint32_t numEntries() const;
  // Stores the object under the key (the dictionary open for write). An object in no
  // database is added to the dictionary's database and owned by it; an existing entry
  // of that key is erased and replaced. The keys "*" and "*A" get a free anonymous key
  // "*A<n>".
  Acad::ErrorStatus setAt(const ACHAR* key, AcDbObject* obj, AcDbObjectId& id);
  // Takes the entry out (the object stays, owned by no one) without erasing it.
  Acad::ErrorStatus remove(const ACHAR* key);
  Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus setName(const ACHAR* oldKey, const ACHAR* newKey);
  AcDbDictionaryIterator* newIterator() const;
  bool isTreatElementsAsHard() const { return m_hard; }
  void setTreatElementsAsHard(bool hard) { if (assertWriteEnabled() == Acad::eOk) m_hard = hard; }
  AcDb::DuplicateRecordCloning mergeStyle() const { return m_merge; }
  void setMergeStyle(AcDb::DuplicateRecordCloning s) { if (assertWriteEnabled() == Acad::eOk) m_merge = s; }

  struct Entry {
    std::string key;
    AcDbObjectId id;
  };
  // Entries in order (erased objects included).
  const std::vector<Entry>& entries() const { return m_entries; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host internals ----
  void cadhostAddEntry(const std::string& key, AcDbObjectId id) { m_entries.push_back({key, id}); }

 private:
  int find(const std::string& key) const;
  std::vector<Entry> m_entries;
  bool m_hard = false;
  AcDb::DuplicateRecordCloning m_merge = AcDb::kDrcIgnore;
};

// Walks a dictionary's entries in order, skipping erased objects.
class CADHOST_EXPORT AcDbDictionaryIterator {
 public:
  explicit AcDbDictionaryIterator(const AcDbDictionary* dict);
  const ACHAR* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode);
  bool done() const { return m_pos >= static_cast<int>(m_entries.size()); }
  bool next();
  bool setPosition(AcDbObjectId id);

 private:
  void skipErased();
  std::vector<AcDbDictionary::Entry> m_entries;
  int m_pos = 0;
};
