// DRAWORDER: the selected entities to the front or back of their space, or above or
// under other entities, through the space's sort table (made when missing).
#include <map>
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSortentsTable.h"
#include "cadhost/acedads.h"

namespace {
std::vector<AcDbObjectId> Selected(const ads_name ss) {
  std::vector<AcDbObjectId> ids;
  int32_t n = 0;
  acedSSLength(ss, &n);
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.push_back(id);
  }
  return ids;
}

// The sort table of the space, open for write.
AcDbSortentsTable* TableOf(AcDbObjectId space) {
  AcDbBlockTableRecord* btr = nullptr;
  if (acdbOpenObject(btr, space, AcDb::kForWrite) != Acad::eOk) return nullptr;
  btr->createExtensionDictionary();
  AcDbObjectId dictId = btr->extensionDictionary();
  btr->close();
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, dictId, AcDb::kForWrite) != Acad::eOk) return nullptr;
  AcDbObject* obj = nullptr;
  AcDbSortentsTable* table = nullptr;
  if (dict->getAt("ACAD_SORTENTS", obj, AcDb::kForWrite) == Acad::eOk) {
    table = AcDbSortentsTable::cast(obj);
    if (!table) obj->close();
  } else {
    table = new AcDbSortentsTable;
    AcDbObjectId id;
    if (dict->setAt("ACAD_SORTENTS", table, id) != Acad::eOk) {
      delete table;
      table = nullptr;
    } else {
      table->setBlockId(space);
    }
  }
  dict->close();
  return table;
}
}  // namespace

void cadhostCmdDrawOrder() {
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
  std::vector<AcDbObjectId> ids = Selected(ss);
  acedSSFree(ss);
  ACHAR opt[32] = "Back";
  acedInitGet(0, "Above Under Front Back");
  int st = acedGetKword("\nEnter object ordering option [Above objects/Under objects/Front/Back] <Back>: ", opt,
                        sizeof opt);
  if (st != RTNORM && st != RTNONE) return;
  std::string o = st == RTNONE ? std::string("Back") : std::string(opt);
  std::vector<AcDbObjectId> refs;
  if (o == "Above" || o == "Under") {
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
    refs = Selected(ss);
    acedSSFree(ss);
    if (refs.empty()) return;
  }
  // Each space has its own table.
  std::map<AcDbObjectId, AcDbObjectIdArray> bySpace;
  for (AcDbObjectId id : ids)
    if (AcDbStub* s = id.stub(); s && s->object) bySpace[s->object->ownerId()].append(id);
  int moved = 0;
  for (auto& [space, list] : bySpace) {
    AcDbSortentsTable* t = TableOf(space);
    if (!t) continue;
    Acad::ErrorStatus es = Acad::eInvalidInput;
    if (o == "Front") es = t->moveToTop(list);
    else if (o == "Back") es = t->moveToBottom(list);
    else {
      // Above (under) the topmost (lowest) of the reference objects in this space.
      AcDbObjectIdArray order;
      t->getFullDrawOrder(order);
      AcDbObjectId target;
      for (AcDbObjectId id : order)
        if (std::find(refs.begin(), refs.end(), id) != refs.end() && !list.contains(id)) {
          target = id;
          if (o == "Under") break;
        }
      if (!target.isNull()) es = o == "Above" ? t->moveAbove(list, target) : t->moveBelow(list, target);
    }
    if (es == Acad::eOk) moved += list.length();
    t->close();
  }
  acutPrintf("\n%d object(s) reordered.\n", moved);
}
