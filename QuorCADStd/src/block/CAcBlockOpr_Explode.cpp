/*
 * Turns block references and block records into loose entities, handed over as untyped pointers
 * that the caller must place or delete. The ExplodeBlkRef forms replace visible attributes with
 * plain texts and drop attribute definitions, while the ExplodeBlock forms pass on what the host's
 * explode yields. ExplodeBlockRecorder clones a record's members, so they stay in block
 * coordinates. The form returning ids also appends the pieces to the reference's owner and leaves
 * the reference in the drawing.
 */
#include <cmath>
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcGeScale3d.h"

namespace {

// A visible attribute as a plain text that keeps its look and extended data.
AcDbText* TextOf(const AcDbAttribute* att, AcDbDatabase* db) {
  auto* text = new AcDbText;
  text->setPropertiesFrom(att, true);
  CAcEntOpr::SetAcDbTextProp(text, att);
  CAcOpr::CopyXData(const_cast<AcDbAttribute*>(att), text);
  if (db) text->setDatabaseDefaults(db);
  return text;
}

}  // namespace

int CAcBlockOpr::ExplodeBlkRef(AcDbBlockReference* ref, AcArray<void*>& pieces) {
  if (!ref) return 0;
  AcDbDatabase* db = ref->objectId().isNull() ? nullptr : ref->database();

  std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
  if (it) it->start();
  for (; it && !it->done(); it->step(false, true)) {
    // A reference in a database gives its attributes by id, to be opened and closed. One outside a
    // database holds them as objects, reached through entity() without either.
    if (db) {
      AcDbAttribute* att = nullptr;
      if (acdbOpenObject(att, it->objectId(), AcDb::kForRead) != Acad::eOk || !att) continue;
      if (!att->isInvisible()) pieces.append(TextOf(att, db));
      att->close();
    } else if (auto* att = AcDbAttribute::cast(it->entity())) {
      if (!att->isInvisible()) pieces.append(TextOf(att, nullptr));
    }
  }

  // The pieces take the reference's own transform, non-uniform scales too (arcs become
  // elliptical arcs); the reference itself is never changed.
  AcDbVoidPtrArray exploded;
  // The texts made above are already in pieces when this returns 0, and they remain the caller's.
  if (ref->explode(exploded) != Acad::eOk) return 0;
  for (int i = 0; i < exploded.length(); ++i) {
    auto* e = static_cast<AcDbEntity*>(exploded[i]);
    // A definition would show its tag beside the text already made from the attribute, so it is
    // deleted and not passed on.
    if (e && AcDbAttributeDefinition::cast(e)) delete e;
    else pieces.append(e);
  }
  return 1;
}

int CAcBlockOpr::ExplodeBlkRef(AcDbObjectId id, AcArray<void*>& pieces) {
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk || !ref) return 0;
  const int done = ExplodeBlkRef(ref, pieces);
  ref->close();
  return done;
}

AcArray<AcDbObjectId> CAcBlockOpr::ExplodeBlkRef(AcDbObjectId id) {
  AcArray<AcDbObjectId> ids;
  AcArray<void*> pieces;
  ExplodeBlkRef(id, pieces);
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk || !ref) {
    CAcEntOpr::DeleteEntity(pieces);  // made, but nowhere to go
    return ids;
  }
  const AcDbObjectId owner = ref->ownerId();
  ref->close();  // the owner opens for write below: the reference must not keep it busy
  for (int i = 0; i < pieces.length(); ++i) {
    const AcDbObjectId piece = AddToBlock(static_cast<AcDbEntity*>(pieces[i]), owner, 1);
    // Pieces that could not be appended are left out, so ids can be shorter than pieces.
    if (!piece.isNull()) ids.append(piece);
  }
  return ids;
}

int CAcBlockOpr::ExplodeBlock(AcArray<void*>& pieces, AcDbBlockReference* ref) {
  if (ref) ref->explode(pieces);
  return 1;
}

int CAcBlockOpr::ExplodeBlock(AcArray<void*>& pieces, AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk || !e) return 0;
  auto* ref = AcDbBlockReference::cast(e);
  if (!ref) {
    e->close();
    return 0;
  }
  ExplodeBlock(pieces, ref);
  e->close();
  return 1;
}

int CAcBlockOpr::ExplodeBlockRecorder(AcArray<void*>& pieces, AcDbObjectId record, int erase) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, record, AcDb::kForWrite) != Acad::eOk || !rec) return 0;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (rec->newIterator(raw, true, true) == Acad::eOk && raw) {
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
      // The clone belongs to no database, which is why it outlives the erasing of the record
      // below.
      pieces.append(e->clone());
      e->close();
    }
  }
  if (erase) rec->erase(true);
  rec->close();
  return 1;
}
