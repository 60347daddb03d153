#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSortentsTable.h"
#include "cadhost/acedads.h"

namespace {

// The sort table of the space of the first id, open for write (made in an existing
// extension dictionary when missing; the dictionary itself only when makeDictionary).
AcDbSortentsTable* DrawOrderSortTable(const AcArray<AcDbObjectId>& ids, bool makeDictionary) {
  AcDbObjectId space;
  AcDbEntity* first = nullptr;
  if (acdbOpenObject(first, ids[0], AcDb::kForRead) == Acad::eOk && first) {
    space = first->ownerId();
    first->close();
  }
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, space, makeDictionary ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk ||
      !rec)
    return nullptr;
  if (makeDictionary) rec->createExtensionDictionary();
  const AcDbObjectId dictId = rec->extensionDictionary();
  rec->close();
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, dictId, AcDb::kForWrite) != Acad::eOk || !dict) return nullptr;
  AcDbObject* obj = nullptr;
  AcDbSortentsTable* table = nullptr;
  if (dict->getAt("ACAD_SORTENTS", obj, AcDb::kForWrite) == Acad::eOk && obj) {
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

int DrawOrderReorder(AcArray<AcDbObjectId>& ids, bool top) {
  if (ids.isEmpty()) return 0;
  AcDbSortentsTable* table = DrawOrderSortTable(ids, top);
  if (!table) return 0;
  // Ids of another space (or erased ones) make the table refuse: that is no update.
  const Acad::ErrorStatus es = top ? table->moveToTop(ids) : table->moveToBottom(ids);
  table->close();
  return es == Acad::eOk ? 1 : 0;
}

void RunDrawOrderCommand(AcDbObjectId id, const char* option) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return;
  resbuf* list =
      acutBuildList(RTSTR, "._draworder", RTENAME, name, RTSTR, "", RTSTR, option, RTNONE);
  if (!list) return;
  acedCmdS(list);
  acutRelRb(list);
}

}  // namespace

int CAcEntOpr::MoveTop(AcArray<AcDbObjectId>& ids) { return DrawOrderReorder(ids, true); }

int CAcEntOpr::MoveTop(AcDbObjectId id) {
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  return MoveTop(ids);
}

int CAcEntOpr::MoveBottom(AcArray<AcDbObjectId>& ids) { return DrawOrderReorder(ids, false); }

int CAcEntOpr::MoveBottom(AcDbObjectId id) {
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  return MoveBottom(ids);
}

void CAcEntOpr::SendEntsToTop(AcDbObjectId id) { RunDrawOrderCommand(id, "_f"); }

void CAcEntOpr::SendEntsToBottom(AcDbObjectId id) { RunDrawOrderCommand(id, "_b"); }

int CAcEntOpr::SetEntDrawOrder(AcDbObjectId id, int top) {
  if (top)
    SendEntsToTop(id);
  else
    SendEntsToBottom(id);
  return 1;
}
