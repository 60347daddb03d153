// A plug-in that keeps reactors as the plug-in shell and the script plug-in do: an
// editor reactor for view changes, an object reactor on a line it watches, and a walk
// of a reference's attributes through openAttribute. It takes its reactors away when
// it is unloaded, before its code goes.
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

class ViewReactor : public AcEditorReactor {
 public:
  int busy = 0, count = 0;
  void viewChanged() override {
    if (busy) return;
    busy = 1;
    acutPrintf("view changed %d\n", ++count);
    busy = 0;
  }
};

class LineReactor : public AcDbObjectReactor {
 public:
  void modified(const AcDbObject* obj) override {
    const AcDbLine* l = AcDbLine::cast(obj);
    if (l) acutPrintf("line modified to %.3f,%.3f\n", l->endPoint().x, l->endPoint().y);
  }
  void erased(const AcDbObject*, bool erasing) override { acutPrintf(erasing ? "line erased\n" : "line unerased\n"); }
};

ViewReactor* gView = nullptr;
LineReactor* gLine = nullptr;

#ifdef HOSTTEST_LEAVES_REACTORS
// The forgetful module never frees its reactors, so they live in its own storage: the
// host's taking them away is what is tested, not a leak the module makes on purpose.
template <class R>
R* NewReactor() {
  static R r;
  return &r;
}
#else
template <class R>
R* NewReactor() {
  return new R;
}
#endif
AcDbObjectId gWatched;

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// The first line of model space.
AcDbObjectId FirstLine() {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId found;
  for (AcDbObjectId id : ms->entityIds())
    if (!id.isErased() && id.stub() && id.stub()->object && AcDbLine::cast(id.stub()->object)) {
      found = id;
      break;
    }
  ms->close();
  return found;
}

void WatchView() {
  if (!gView) {
    gView = NewReactor<ViewReactor>();
    acedEditor->addReactor(gView);
  }
}

void WatchLine() {
  gWatched = FirstLine();
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, gWatched, AcDb::kForRead) != Acad::eOk) return;
  if (!gLine) gLine = NewReactor<LineReactor>();
  obj->addReactor(gLine);
  obj->close();
  acutPrintf("watching %s\n", gWatched.handle().asString().c_str());
}

void MoveLine() {
  AcDbLine* l = nullptr;
  if (acdbOpenObject(l, gWatched, AcDb::kForWrite) != Acad::eOk) return;
  l->setEndPoint(l->endPoint() + AcGeVector3d(5, 0, 0));
  l->close();
}

void SetSiteView() {
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(500020, 4000030));
  view.setHeight(80);
  view.setWidth(120);
  acedSetCurrentView(&view, nullptr);
}

// A manhole with its number, inserted and renumbered through the attribute walk.
void Renumber() {
  AcDbDatabase* db = Db();
  AcDbBlockTable* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) return;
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
  ref->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete ref;
    return;
  }
  AcDbObjectId refId;
  ms->appendAcDbEntity(refId, ref);
  ms->close();
  AcDbAttribute* att = new AcDbAttribute;
  att->setAttributeFromBlock(def, ref->blockTransform());
  att->setTag("ID");
  att->setTextString("MH-1");
  ref->appendAttribute(att);
  att->close();
  ref->close();

  if (acdbOpenObject(ref, refId, AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectIterator* it = ref->attributeIterator();
  for (it->start(); !it->done(); it->step(false, true)) {
    AcDbAttribute* a = nullptr;
    if (ref->openAttribute(a, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (!a->isConstant() && a->upgradeOpen() == Acad::eOk) a->setTextString("MH-17");
    acutPrintf("attribute %s = %s\n", a->tagConst(), a->textStringConst());
    a->close();
  }
  delete it;
  ref->close();
}

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      acedRegCmds->addCommand("HOSTTEST_REACTORS", "WATCHVIEW", "WATCHVIEW", ACRX_CMD_MODAL, WatchView);
      acedRegCmds->addCommand("HOSTTEST_REACTORS", "WATCHLINE", "WATCHLINE", ACRX_CMD_MODAL, WatchLine);
      acedRegCmds->addCommand("HOSTTEST_REACTORS", "MOVELINE", "MOVELINE", ACRX_CMD_MODAL, MoveLine);
      acedRegCmds->addCommand("HOSTTEST_REACTORS", "SITEVIEW", "SITEVIEW", ACRX_CMD_MODAL, SetSiteView);
      acedRegCmds->addCommand("HOSTTEST_REACTORS", "RENUMBER", "RENUMBER", ACRX_CMD_MODAL, Renumber);
      break;
    case AcRx::kUnloadAppMsg: {
      acedRegCmds->removeGroup("HOSTTEST_REACTORS");
#ifdef HOSTTEST_LEAVES_REACTORS
      // Built a second time as a module that forgets its reactors when it unloads.
      acutPrintf("reactors forgotten\n");
      break;
#endif
      if (gView) acedEditor->removeReactor(gView);
      delete gView;
      gView = nullptr;
      AcDbObject* obj = nullptr;
      if (gLine && acdbOpenObject(obj, gWatched, AcDb::kForRead, true) == Acad::eOk) {
        obj->removeReactor(gLine);
        obj->close();
      }
      delete gLine;
      gLine = nullptr;
      acutPrintf("reactors removed\n");
      break;
    }
    default:
      break;
  }
  return AcRx::kRetOK;
}
