// Commands a test loads beside QuorCADStd.arx to work with script entities as the script
// plug-in would: place one from a script file, change a variable of every script entity
// and let it redraw, write what the entities show into a drawing of its own, count
// them, make a UCS current and drag a grip picked in it, and bring another drawing's
// entities in as a paste or a block insert would. Built as
// its own module; not part of the library.
#include <string>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariableArray.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

std::vector<AcDbObjectId> ModelIds() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
  return ids;
}

// Every entity of every block record: model space first, then the blocks.
std::vector<AcDbObjectId> EveryEntityId() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  std::vector<AcDbObjectId> ids = ModelIds();
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId rec;
    it->getRecordId(rec);
    if (rec == db->modelSpaceId()) continue;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, rec, AcDb::kForRead) != Acad::eOk) continue;
    for (const AcDbObjectId& id : btr->entityIds()) ids.push_back(id);
    btr->close();
  }
  delete it;
  table->close();
  return ids;
}

// A path typed in double quotes (it may hold spaces).
std::string Unquoted(const char* text) {
  std::string s = text;
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

void Place() {
  ACHAR path[1024];
  ads_point at;
  if (acedGetString(1, "\nScript file: ", path, sizeof path) != RTNORM) return;
  if (acedGetPoint(nullptr, "\nCentre: ", at) != RTNORM) return;
  JScript script;
  if (!script.ReadFile(Unquoted(path), 0)) {
    acutPrintf("cannot read the script %s\n", path);
    return;
  }
  auto* e = new AcDbJScript3D;
  e->setDatabaseDefaults(acdbHostApplicationServices()->workingDatabase());
  e->SetScript(script);
  e->SetCenter(AcGePoint3d(at[0], at[1], at[2]));
  CAcEntAdd::AddEntity(e, nullptr, 0);
  e->ReDraw(1);  // its first draw
  acutPrintf("placed: %d kept\n", e->PlanEntities().length());
  e->close();
}

void SetVariable() {
  ACHAR name[256], value[1024];
  if (acedGetString(0, "\nVariable: ", name, sizeof name) != RTNORM) return;
  if (acedGetString(1, "\nValue: ", value, sizeof value) != RTNORM) return;
  for (const AcDbObjectId& id : EveryEntityId()) {
    AcDbJScript3D* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->GetScriptPtr()->m_variables.SetValue(name, value, 0);
    e->SetReDraw(1);
    const int ran = e->ReDraw(1);
    acutPrintf("%s: %d kept\n", ran ? "re-run" : "not run", e->PlanEntities().length());
    e->close();
  }
}

// The entities the script entities show, as plain entities in a drawing of their own.
void Show() {
  ACHAR path[1024];
  if (acedGetString(1, "\nDrawing: ", path, sizeof path) != RTNORM) return;
  AcDbDatabase out(true, true);
  for (const AcDbObjectId& id : ModelIds()) {
    AcDbJScript3D* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcArray<void*> shown = e->ExplodeEntity(0, nullptr, nullptr, nullptr);
    e->close();
    CAcEntAdd::AddEntity(shown, &out, 1);
  }
  if (out.saveAs(Unquoted(path).c_str()) != Acad::eOk)
    acutPrintf("cannot write %s: %s\n", path, out.lastFileError().c_str());
}

// A user coordinate system from its origin and the ends of its x and y axes (world
// points), made current as a user makes one before editing in an elevation.
void SetUcs() {
  ads_point o, x, y;
  if (acedGetPoint(nullptr, "\nOrigin: ", o) != RTNORM) return;
  if (acedGetPoint(nullptr, "\nPoint on the x axis: ", x) != RTNORM) return;
  if (acedGetPoint(nullptr, "\nPoint on the y axis: ", y) != RTNORM) return;
  const AcGePoint3d origin(o[0], o[1], o[2]);
  AcGeMatrix3d m;
  m.setCoordSystem(origin, (AcGePoint3d(x[0], x[1], x[2]) - origin).normal(),
                   (AcGePoint3d(y[0], y[1], y[2]) - origin).normal(),
                   (AcGePoint3d(x[0], x[1], x[2]) - origin)
                       .crossProduct(AcGePoint3d(y[0], y[1], y[2]) - origin)
                       .normal());
  acedSetCurrentUCS(m);
}

// A grip of every script entity dragged from one point to another, both picked in the
// current UCS: the host hands the entity the drag as a world offset.
void DragGrip() {
  int grip = 0;
  ads_point from, to, wFrom, wTo;
  if (acedGetInt("\nGrip: ", &grip) != RTNORM) return;
  if (acedGetPoint(nullptr, "\nFrom: ", from) != RTNORM) return;
  if (acedGetPoint(from, "\nTo: ", to) != RTNORM) return;
  resbuf ucs{}, wcs{};
  ucs.restype = wcs.restype = RTSHORT;
  ucs.resval.rint = 1;
  wcs.resval.rint = 0;
  acedTrans(from, &ucs, &wcs, 0, wFrom);
  acedTrans(to, &ucs, &wcs, 0, wTo);
  const AcGeVector3d offset(wTo[0] - wFrom[0], wTo[1] - wFrom[1], wTo[2] - wFrom[2]);
  AcDbIntArray indices;
  indices.append(grip);
  for (const AcDbObjectId& id : ModelIds()) {
    AcDbJScript3D* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->moveGripPointsAt(indices, offset);
    acutPrintf("dragged: p=%s\n", e->GetScriptPtr()->m_variables.GetValue("p").c_str());
    e->close();
  }
}

// The model space of another drawing copied into this one's, as a paste copies.
void Paste() {
  ACHAR path[1024];
  if (acedGetString(1, "\nDrawing: ", path, sizeof path) != RTNORM) return;
  AcDbDatabase from(false, true);
  if (from.readDwgFile(Unquoted(path).c_str()) != Acad::eOk) {
    acutPrintf("cannot read %s\n", path);
    return;
  }
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, from.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectIdArray ids;
  for (const AcDbObjectId& id : ms->entityIds()) ids.append(id);
  ms->close();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbIdMapping map;
  const Acad::ErrorStatus es = from.wblockCloneObjects(ids, db->modelSpaceId(), map, AcDb::kDrcIgnore);
  acutPrintf("pasted %d: %s\n", ids.length(), es == Acad::eOk ? "ok" : "failed");
}

// Another drawing as a block of this one, referenced at the origin.
void InsertDrawing() {
  ACHAR path[1024];
  if (acedGetString(1, "\nDrawing: ", path, sizeof path) != RTNORM) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcDbObjectId block = CAcBlockOpr::InsertBlockByDwgFile(Unquoted(path), "", db, 1);
  if (block.isNull()) {
    acutPrintf("cannot insert %s\n", path);
    return;
  }
  auto* ref = new AcDbBlockReference(AcGePoint3d::kOrigin, block);
  ref->setDatabaseDefaults(db);
  CAcEntAdd::AddEntity(ref, db, 0);
  ref->close();
  acutPrintf("inserted\n");
}

void Count() {
  int entities = 0, proxies = 0;
  std::string values;
  for (const AcDbObjectId& id : ModelIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* s = AcDbJScript3D::cast(e)) {
      ++entities;
      values += " n=" + s->GetScriptPtr()->m_variables.GetValue("n") + "/" +
                std::to_string(s->PlanEntities().length());
    } else if (AcDbProxyEntity::cast(e)) {
      ++proxies;
    }
    e->close();
  }
  acutPrintf("script entities %d proxies %d%s\n", entities, proxies, values.c_str());
}

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSPLACE", "JSPLACE", ACRX_CMD_MODAL, Place);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSSET", "JSSET", ACRX_CMD_MODAL, SetVariable);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSSHOW", "JSSHOW", ACRX_CMD_MODAL, Show);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSCOUNT", "JSCOUNT", ACRX_CMD_MODAL, Count);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSUCS", "JSUCS", ACRX_CMD_MODAL, SetUcs);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSGRIP", "JSGRIP", ACRX_CMD_MODAL, DragGrip);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSPASTE", "JSPASTE", ACRX_CMD_MODAL, Paste);
      acedRegCmds->addCommand("JSCRIPTTEST", "JSINSERT", "JSINSERT", ACRX_CMD_MODAL, InsertDrawing);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("JSCRIPTTEST");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
