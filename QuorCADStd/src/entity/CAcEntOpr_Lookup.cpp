#include <memory>

#include "EntityFilters.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbSymbolTable.h"

using cadstd_entity::ClassByName;
using cadstd_entity::Derives;

namespace {

AcDbDatabase* LookupDb(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// The ids of the record's entities that are not erased, without opening them.
AcArray<AcDbObjectId> LookupRecordIds(AcDbObjectId record) {
  AcArray<AcDbObjectId> out;
  AcDbBlockTableRecord* rec = nullptr;
  if (record.isNull() || acdbOpenObject(rec, record, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (rec->newIterator(it) == Acad::eOk && it) {
    std::unique_ptr<AcDbBlockTableRecordIterator> own(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) out.append(id);
    }
  }
  rec->close();
  return out;
}

}  // namespace

AcArray<AcDbObjectId> CAcEntOpr::GetAllEntId(AcDbDatabase* db) {
  AcArray<AcDbObjectId> out;
  db = LookupDb(db);
  if (!db) return out;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, CAcBlockOpr::getBlockId("*Model_Space", db), AcDb::kForRead) != Acad::eOk)
    return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (rec->newIterator(it) == Acad::eOk && it) {
    std::unique_ptr<AcDbBlockTableRecordIterator> own(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      out.append(e->id());
      e->close();
    }
  }
  rec->close();
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntByClass(AcArray<AcDbObjectId>& ids, std::string className) {
  return GetEntByClass(ids, ClassByName(className));
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntByClass(AcArray<AcDbObjectId> ids, AcRxClass* cls) {
  AcArray<AcDbObjectId> out;
  if (!cls) return out;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    if (Derives(e, cls)) out.append(ids[i]);
    e->close();
  }
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntByClass(std::string className, AcDbDatabase* db) {
  AcArray<AcDbObjectId> out;
  db = LookupDb(db);
  const AcRxClass* cls = ClassByName(className);
  if (!db || !cls) return out;
  AcDbBlockTable* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk || !table) return out;
  AcDbBlockTableIterator* tit = nullptr;
  if (table->newIterator(tit) != Acad::eOk || !tit) {
    table->close();
    return out;
  }
  table->close();
  std::unique_ptr<AcDbBlockTableIterator> own(tit);
  // The class comes from each id (the drawing's own index of its objects): a search
  // over a large drawing opens nothing but the records. Drawings hold few classes, so
  // the derivation answer is kept per class.
  std::vector<std::pair<const AcRxClass*, bool>> known;
  auto derives = [&](const AcRxClass* own) {
    for (const auto& k : known)
      if (k.first == own) return k.second;
    known.emplace_back(own, own->isDerivedFrom(cls));
    return known.back().second;
  };
  for (; !tit->done(); tit->step()) {
    AcDbObjectId recordId;
    if (tit->getRecordId(recordId) != Acad::eOk) continue;
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, recordId, AcDb::kForRead) != Acad::eOk || !rec) continue;
    for (const AcDbObjectId& id : rec->entityIds()) {
      const AcRxClass* own = id.objectClass();
      if (own && derives(own) && !id.isErased()) out.append(id);
    }
    rec->close();
  }
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntByDxfName(AcArray<AcDbObjectId>& ids, std::string names) {
  AcArray<AcDbObjectId> out;
  std::vector<std::string> list;
  if (!names.empty()) CStringOpr::SpliteStrToAry(names, ",", list);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    const AcRxClass* cls = e->isA();
    bool take = list.empty();
    if (!take && cls) {
      for (const char* name : {cls->dxfName(), cls->name()}) {
        if (*name && CStringOpr::FindArs(list, name, 0) >= 0) {
          take = true;
          break;
        }
      }
    }
    if (take) out.append(ids[i]);
    e->close();
  }
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntByXData(AcArray<AcDbObjectId>& ids, std::string app,
                                               std::string value, int remove) {
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length();) {
    bool match = false;
    AcDbObject* o = nullptr;
    if (!ids[i].isNull() && acdbOpenObject(o, ids[i], AcDb::kForRead) == Acad::eOk && o) {
      const std::string text = cadstd_entity::FirstXdataText(o, app);
      o->close();
      match = value == "*" ? !text.empty() : text == value;
    }
    if (match) {
      out.append(ids[i]);
      if (remove) {
        ids.removeAt(i);
        continue;
      }
    }
    ++i;
  }
  return out;
}

AcArray<void*> CAcEntOpr::GetEntByXData(AcArray<void*>& entities, std::string app,
                                        std::string value, int remove) {
  AcArray<void*> out;
  for (int i = 0; i < entities.length();) {
    const auto* e = static_cast<const AcDbEntity*>(entities[i]);
    bool match = false;
    if (e) {
      const std::string text = cadstd_entity::FirstXdataText(e, app);
      match = value == "*" ? !text.empty() : text == value;
    }
    if (match) {
      out.append(entities[i]);
      if (remove) {
        entities.removeAt(i);
        continue;
      }
    }
    ++i;
  }
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntIds(AcArray<AcDbObjectId>& ids,
                                           const std::vector<std::string>& apps,
                                           const std::vector<std::string>& values,
                                           const std::vector<std::string>& classNames) {
  AcArray<AcDbObjectId> out;
  if (apps.size() != values.size()) return out;
  // Names that resolve to no class match nothing (an empty name included).
  std::vector<const AcRxClass*> classes;
  for (const std::string& n : classNames) classes.push_back(ClassByName(n));
  std::vector<std::string> texts;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    bool pass = true;
    for (std::size_t k = 0; pass && k < apps.size(); ++k) {
      if (apps[k].empty()) continue;
      if (!cadstd_entity::XdataTexts(e, apps[k], texts))
        pass = false;
      else if (!values[k].empty() && CStringOpr::FindArs(texts, values[k], 1) < 0)
        pass = false;
    }
    if (pass && !classes.empty()) {
      bool any = false;
      for (const AcRxClass* c : classes) any = any || Derives(e, c);
      pass = any;
    }
    if (pass) out.append(ids[i]);
    e->close();
  }
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntIds(AcArray<AcDbObjectId>& ids, std::string app,
                                           std::string value, std::string className) {
  return GetEntIds(ids, std::vector<std::string>{app}, std::vector<std::string>{value},
                   std::vector<std::string>{className});
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntIds(const std::vector<std::string>& apps,
                                           const std::vector<std::string>& values,
                                           const std::vector<std::string>& classNames,
                                           AcDbDatabase* db) {
  // These forms take no working-drawing default: the drawing is named.
  if (apps.size() != values.size() || !db) return {};
  AcArray<AcDbObjectId> ids = LookupRecordIds(CAcBlockOpr::getBlockId("*Model_Space", db));
  return GetEntIds(ids, apps, values, classNames);
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntIds(const std::vector<std::string>& apps,
                                           const std::vector<std::string>& values,
                                           std::string className, AcDbDatabase* db) {
  std::vector<std::string> classes;
  if (!className.empty()) classes.push_back(className);
  return GetEntIds(apps, values, classes, db);
}

AcArray<AcDbObjectId> CAcEntOpr::GetEntIds(std::string app, std::string value,
                                           std::string className, AcDbDatabase* db) {
  return GetEntIds(std::vector<std::string>{app}, std::vector<std::string>{value}, className, db);
}

int CAcEntOpr::LoadAllEntity(AcArray<AcDbObjectId>* ids, std::string className, AcDbDatabase* db) {
  if (!ids) return 0;
  ids->setLogicalLength(0);
  db = LookupDb(db);
  if (!db) return 0;
  AcDbBlockTable* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  AcDbBlockTableRecord* rec = nullptr;
  const Acad::ErrorStatus got = table->getAt(CAcOpr::GetCurSpace(db).c_str(), rec, AcDb::kForRead);
  table->close();
  if (got != Acad::eOk || !rec) return 0;
  AcDbBlockTableRecordIterator* it = nullptr;
  const Acad::ErrorStatus made = rec->newIterator(it);
  rec->close();
  if (made != Acad::eOk || !it) return 0;
  std::unique_ptr<AcDbBlockTableRecordIterator> own(it);
  for (; !it->done(); it->step()) {
    // For write: an entity busy elsewhere is left out, as the callers expect.
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForWrite) != Acad::eOk || !e) continue;
    if (className.empty() || (e->isA() && className == e->isA()->name()))
      ids->append(e->objectId());
    e->close();
  }
  return ids->length();
}

int CAcEntOpr::IsType(AcDbObjectId id, AcRxClass* cls) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return 0;
  const int is = Derives(e, cls) ? 1 : 0;
  e->close();
  return is;
}
