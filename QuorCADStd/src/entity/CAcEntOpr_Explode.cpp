#include "EntityFilters.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"

namespace {

// One level down: a block reference through the block operations (visible attributes
// as texts), anything else through its own explode. Empty when it does not break.
AcArray<void*> ExplodeOnce(const AcDbEntity* e) {
  AcArray<void*> pieces;
  if (!e) return pieces;
  if (auto* ref = AcDbBlockReference::cast(e)) {
    if (!CAcBlockOpr::ExplodeBlkRef(const_cast<AcDbBlockReference*>(ref), pieces))
      CAcEntOpr::DeleteEntity(pieces);
    return pieces;
  }
  AcDbVoidPtrArray got;
  if (e->explode(got) == Acad::eOk)
    pieces = got;
  else
    CAcEntOpr::DeleteEntity(got);
  return pieces;
}

void ExplodeFlatten(AcArray<void*>& out, const AcDbEntity* e, bool linesOfPolyline) {
  if (!e || e->isErased()) return;
  if (linesOfPolyline && AcDbLine::cast(e)) return;
  bool polyline = false;
  if (auto* hatch = AcDbHatch::cast(e); hatch && std::string(hatch->patternName()) == "SOLID")
    out.append(e->clone());
  if (AcDbPolyline::cast(e)) {
    out.append(e->clone());
    polyline = true;
  }
  AcDbVoidPtrArray pieces;
  if (e->explode(pieces) != Acad::eOk) {
    CAcEntOpr::DeleteEntity(pieces);
    // A polyline or solid hatch is already in whole.
    if (!polyline &&
        !(AcDbHatch::cast(e) && std::string(AcDbHatch::cast(e)->patternName()) == "SOLID"))
      out.append(e->clone());
    return;
  }
  for (int i = 0; i < pieces.length(); ++i) {
    auto* piece = static_cast<AcDbEntity*>(pieces[i]);
    ExplodeFlatten(out, piece, polyline);
    delete piece;
  }
}

}  // namespace

AcArray<AcDbObjectId> CAcEntOpr::Explode(AcArray<AcDbObjectId>& ids, int erase) {
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length(); ++i) {
    if (!ids[i].isValid() || ids[i].isErased()) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForWrite) != Acad::eOk || !e) continue;
    if (cadstd_entity::OnLockedLayer(e)) {  // neither broken nor erased
      e->close();
      continue;
    }
    AcArray<void*> pieces = ExplodeOnce(e);
    for (int k = 0; k < pieces.length(); ++k) {
      const AcDbObjectId id = CAcBlockOpr::AddToBlock(static_cast<AcDbEntity*>(pieces[k]),
                                                      "*Model_Space", e->database(), 1);
      if (!id.isNull()) out.append(id);
    }
    if (erase) e->erase(true);
    e->close();
  }
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::Explode(AcDbObjectId id, int erase) {
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  return Explode(ids, erase);
}

AcArray<void*> CAcEntOpr::ExplodeIterate(AcDbEntity* entity) {
  AcArray<void*> work = ExplodeOnce(entity);
  for (int i = 0; i < work.length();) {
    auto* piece = static_cast<AcDbEntity*>(work[i]);
    AcArray<void*> more = ExplodeOnce(piece);
    if (more.isEmpty()) {
      ++i;
      continue;
    }
    work.append(more);
    delete piece;
    work.removeAt(i);
  }
  return work;
}

AcArray<AcDbObjectId> CAcEntOpr::ExplodeIterate(AcDbObjectId id) {
  AcArray<AcDbObjectId> out;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk || !e) return out;
  AcArray<void*> pieces = ExplodeIterate(e);
  if (pieces.isEmpty()) {
    out.append(id);
  } else {
    const AcDbObjectId owner = e->ownerId();
    for (int i = 0; i < pieces.length(); ++i)
      out.append(CAcBlockOpr::AddToBlock(static_cast<AcDbEntity*>(pieces[i]), owner, 1));
  }
  e->close();
  return out;
}

AcArray<AcDbObjectId> CAcEntOpr::ExplodeIterate(AcArray<AcDbObjectId> ids) {
  AcArray<AcDbObjectId> out;
  for (int i = 0; i < ids.length(); ++i) out.append(ExplodeIterate(ids[i]));
  return out;
}

int CAcEntOpr::ExplodeEntity(AcArray<void*>& pieces, AcDbEntity* entity) {
  ExplodeFlatten(pieces, entity, false);
  return 1;
}

int CAcEntOpr::ExplodeEntity(AcArray<void*>& pieces, AcDbDatabase* db) {
  if (!db) return 0;
  AcDbBlockTable* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk || !table) {
    acutPrintf("\nBlockTable wrong!");
    return 0;
  }
  AcDbBlockTableRecord* rec = nullptr;
  const Acad::ErrorStatus got = table->getAt("*Model_Space", rec, AcDb::kForRead);
  table->close();
  if (got != Acad::eOk || !rec) return 0;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (rec->newIterator(it) == Acad::eOk && it) {
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      ExplodeFlatten(pieces, e, false);
      e->close();
    }
    delete it;
  }
  rec->close();
  return 1;
}
