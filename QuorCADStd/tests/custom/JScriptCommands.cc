// Commands a test loads beside QuorCADStd.arx to work with script entities as the script
// plug-in would: place one from a script file, change a variable of every script entity
// and let it redraw, write what the entities show into a drawing of its own, and count
// them. Built as its own module; not part of the library.
#include <string>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariableArray.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

namespace {

std::vector<AcDbObjectId> ModelIds() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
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
  for (const AcDbObjectId& id : ModelIds()) {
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
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("JSCRIPTTEST");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
