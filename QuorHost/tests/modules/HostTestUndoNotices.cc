// A plug-in that watches what undo, redo and cancelling do to its work, as the plug-in
// shell keeps its drawn objects in step: a watcher object of its own class is the
// persistent reactor of the line and of the reference it draws, and an editor reactor
// hears how each command ended.
#include <cstdio>

#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

namespace {

const char* Kind(const AcDbObject* obj) {
  if (AcDbLine::cast(obj)) return "line";
  if (AcDbBlockReference::cast(obj)) return "reference";
  return "object";
}

// Has no fields and files nothing of its own: each override just prints, so the order of the
// printed lines is the order in which the notices arrived.
class HostTestWatcher : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(HostTestWatcher)
  void modifyUndone(const AcDbObject* obj) override {
    // The coordinates are read from obj during the notice, so they show the state the host has at
    // that moment: 500010.000,4000000.000 for the line as drawn, 500015.000,4000002.000 after one
    // stretch.
    if (const AcDbLine* l = AcDbLine::cast(obj))
      acutPrintf("modify undone: line ends at %.3f,%.3f\n", l->endPoint().x, l->endPoint().y);
    else
      acutPrintf("modify undone: %s\n", Kind(obj));
  }
  void unappended(const AcDbObject* obj) override { acutPrintf("unappended: %s\n", Kind(obj)); }
  void reappended(const AcDbObject* obj) override {
    if (const AcDbLine* l = AcDbLine::cast(obj))
      acutPrintf("reappended: line ends at %.3f,%.3f\n", l->endPoint().x, l->endPoint().y);
    else
      acutPrintf("reappended: %s\n", Kind(obj));
  }
  // Here obj is the watched owner and sub the part that changed; a part that is not an attribute
  // prints as "?".
  void subObjModified(const AcDbObject* obj, const AcDbObject* sub) override {
    const AcDbAttribute* a = AcDbAttribute::cast(sub);
    acutPrintf("part of %s modified: %s\n", Kind(obj), a ? a->textStringConst() : "?");
  }
};

ACRX_DXF_DEFINE_MEMBERS(HostTestWatcher, AcDbObject, 0, 0, 0, HOSTTESTWATCHER, "HostTestUndoNotices")

class CommandEnds : public AcEditorReactor {
 public:
  void commandEnded(const ACHAR* cmd) override { acutPrintf("ended %s\n", cmd); }
  void commandCancelled(const ACHAR* cmd) override { acutPrintf("cancelled %s\n", cmd); }
};

CommandEnds* gEnds = nullptr;
// Ids are kept instead of pointers because each command closes what it opened and a later one
// opens it again by id.
AcDbObjectId gWatcher, gLine, gRef;

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// Takes over e: both failure paths delete it, while on success it stays open and the caller must
// close it.
AcDbObjectId AppendToModelSpace(AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete e;
    return id;
  }
  e->setDatabaseDefaults(Db());
  if (ms->appendAcDbEntity(id, e) != Acad::eOk) delete e;
  ms->close();
  return id;
}

// Attaches gWatcher, which only DrawWatched sets, so DRAWWATCHED has to run before DRAWMANHOLE for
// the reference to get that watcher. The object must not still be open for write when this is
// called.
void Watch(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return;
  obj->addPersistentReactor(gWatcher);
  obj->close();
}

// The watcher in the named objects, then a watched line at the site.
void DrawWatched() {
  AcDbDictionary* nod = nullptr;
  if (Db()->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return;
  HostTestWatcher* w = new HostTestWatcher;
  // Storing the watcher gives it the id that Watch needs. Until setAt succeeds w belongs to this
  // function, hence the delete; afterwards the database owns it and it is only closed.
  if (nod->setAt("HOSTTEST_WATCHER", w, gWatcher) != Acad::eOk) {
    nod->close();
    delete w;
    return;
  }
  w->close();
  nod->close();
  AcDbLine* line = new AcDbLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500010, 4000000, 0));
  gLine = AppendToModelSpace(line);
  // A null id means the line was already deleted, so the pointer may not be used.
  if (!gLine.isNull()) line->close();
  Watch(gLine);
}

void StretchWatched() {
  AcDbLine* l = nullptr;
  if (acdbOpenObject(l, gLine, AcDb::kForWrite) != Acad::eOk) return;
  // Each run adds to the present end: 500010,4000000 becomes 500015,4000002, then 500020,4000004.
  l->setEndPoint(l->endPoint() + AcGeVector3d(5, 2, 0));
  l->close();
}

// A numbered manhole, watched; renumbering changes its attribute only.
void DrawManhole() {
  AcDbBlockTable* table = nullptr;
  if (Db()->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) return;
  AcDbBlockTableRecord* rec = new AcDbBlockTableRecord;
  rec->setName("MANHOLE");
  AcDbObjectId recId;
  if (table->add(recId, rec) != Acad::eOk) {
    table->close();
    delete rec;
    return;
  }
  table->close();
  AcDbAttributeDefinition* def = new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), "MH-1", "ID", "Number");
  rec->appendAcDbEntity(def);
  def->close();
  rec->close();
  AcDbBlockReference* ref = new AcDbBlockReference(AcGePoint3d(500100, 4000100, 0), recId);
  gRef = AppendToModelSpace(ref);
  if (gRef.isNull()) return;
  AcDbAttribute* att = new AcDbAttribute;
  att->setAttributeFromBlock(def, ref->blockTransform());
  att->setTag("ID");
  att->setTextString("MH-1");
  ref->appendAttribute(att);
  att->close();
  ref->close();
  // Watching starts once the attribute is in place and ref is closed, so the watcher is not yet
  // attached while the reference is being built.
  Watch(gRef);
}

// The reference is opened for read and only its attributes for write, so the change reaches the
// watcher as one to a part of the reference.
void Renumber() {
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, gRef, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectIterator* it = ref->attributeIterator();
  for (it->start(); !it->done(); it->step(false, true)) {
    AcDbAttribute* a = nullptr;
    if (ref->openAttribute(a, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    a->setTextString("MH-17");
    a->close();
  }
  // The iterator belongs to the caller and is freed before the reference is closed.
  delete it;
  ref->close();
}

// Asks for a point and prints it: cancelling the prompt cancels the command.
void AskPoint() {
  ads_point p;
  if (acedGetPoint(nullptr, "\nPoint: ", p) == RTNORM) acutPrintf("point %.3f,%.3f\n", p[0], p[1]);
}

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      // The class is registered before DRAWWATCHED exists as a command, since that command creates
      // an object of it.
      HostTestWatcher::rxInit();
      gEnds = new CommandEnds;
      acedEditor->addReactor(gEnds);
      acedRegCmds->addCommand("HOSTTEST_UNDO", "DRAWWATCHED", "DRAWWATCHED", ACRX_CMD_MODAL, DrawWatched);
      acedRegCmds->addCommand("HOSTTEST_UNDO", "STRETCHWATCHED", "STRETCHWATCHED", ACRX_CMD_MODAL, StretchWatched);
      acedRegCmds->addCommand("HOSTTEST_UNDO", "DRAWMANHOLE", "DRAWMANHOLE", ACRX_CMD_MODAL, DrawManhole);
      acedRegCmds->addCommand("HOSTTEST_UNDO", "RENUMBER", "RENUMBER", ACRX_CMD_MODAL, Renumber);
      acedRegCmds->addCommand("HOSTTEST_UNDO", "ASKPOINT", "ASKPOINT", ACRX_CMD_MODAL, AskPoint);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("HOSTTEST_UNDO");
      deleteAcRxClass(HostTestWatcher::desc());
      // The editor holds a plain pointer to gEnds, so it must let go of it before the delete.
      acedEditor->removeReactor(gEnds);
      delete gEnds;
      gEnds = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
