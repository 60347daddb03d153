// A plug-in as the suite's plug-ins are built: it registers a command group when the
// host starts it and removes the group when it is unloaded; one command in a second
// group it leaves for the host to take away.
#include <time.h>
#include <unistd.h>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/acedads.h"

namespace {

void Hello() {
  ads_point p;
  if (acedGetPoint(nullptr, "\nPoint: ", p) == RTNORM) acutPrintf("hello %.3f,%.3f\n", p[0], p[1]);
}

void Forgotten() { acutPrintf("forgotten ran\n"); }

IAcadMenuGroup* HostGroup() { return acedGetAcadApplication()->MenuGroups()->Find("acad"); }

IAcadPopupMenu* MenuNamed(const char* name) {
  IAcadPopupMenus* menus = HostGroup()->Menus();
  for (int i = 0; i < menus->Count(); ++i)
    if (menus->Item(i)->NameNoMnemonic() == name) return menus->Item(i);
  return nullptr;
}

// The plug-in's bar and menu entries, as a plug-in builds them when it starts.
void AddUserInterface() {
  IAcadMenuGroup* g = HostGroup();
  IAcadToolbar* bar = g->Toolbars()->Add("HostTest");
  bar->AddToolbarButton(0, "Hello", "Says hello", "HELLO ");
  bar->Dock(acToolbarDockRight);
  g->Toolbars()->Find("Standard")->AddToolbarButton(0, "Test line", "Draws a test line", "DRAWTESTLINE ");
  MenuNamed("Tools")->AddMenuItem(0, "Hello", "HELLO ");
  g->Menus()->Add("Host&Test")->AddSubMenu(0, "Draw")->AddMenuItem(0, "Line", "DRAWTESTLINE ");
  g->Save(acMenuFileSource);
}

// A button added later, from a command of the plug-in.
void AddButton() { HostGroup()->Toolbars()->Find("Draw")->AddToolbarButton(0, "Late", "", "FORGOTTEN "); }

// Asks two points and draws a line between them on layer "0" with extended data, the
// way the suite's drawing operations append entities.
void DrawTestLine() {
  ads_point a, b;
  if (acedGetPoint(nullptr, "\nFrom: ", a) != RTNORM) return;
  if (acedGetPoint(a, "\nTo: ", b) != RTNORM) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 1;
  to.resval.rint = 0;
  ads_point wa, wb;
  acedTrans(a, &from, &to, 0, wa);
  acedTrans(b, &from, &to, 0, wb);
  auto* line = new AcDbLine(AcGePoint3d(wa[0], wa[1], wa[2]), AcGePoint3d(wb[0], wb[1], wb[2]));
  line->setDatabaseDefaults(db);
  db->registerApplication("HOSTTEST");
  resbuf* xd = acutBuildList(1001, "HOSTTEST", 1000, "drawn by the test plug-in", RTNONE);
  line->setXData(xd);
  acutRelRb(xd);
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete line;
    return;
  }
  space->appendAcDbEntity(line);
  space->close();
  line->close();
  acutPrintf("line drawn\n");
}

// Holds the run (at most a minute) until the named file exists, after saying so: a test
// keeps one run here while another saves the same drawing.
void WaitForFile() {
  ACHAR path[4096];
  if (acedGetString(1, "\nFile to wait for: ", path, sizeof path) != RTNORM) return;
  acutPrintf("waiting for %s\n", path);
  for (int i = 0; i < 6000 && ::access(path, F_OK) != 0; ++i) {
    timespec ts{0, 10 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
}

// Scales every entity of model space about a base point by the x and y factors given (a
// profile's exaggerated heights, say), as a plug-in moves entities with transformBy.
void StretchAll() {
  ads_point base;
  double sx = 1, sy = 1;
  if (acedGetPoint(nullptr, "\nBase point: ", base) != RTNORM) return;
  if (acedGetReal("\nX scale: ", &sx) != RTNORM || acedGetReal("\nY scale: ", &sy) != RTNORM) return;
  AcGeMatrix3d m;
  m.entry[0][0] = sx, m.entry[1][1] = sy;
  m.entry[0][3] = base[0] * (1 - sx), m.entry[1][3] = base[1] * (1 - sy);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  const std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
  int moved = 0;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (e->transformBy(m) == Acad::eOk) ++moved;
    e->close();
  }
  acutPrintf("stretched %d\n", moved);
}

// Counts the entities whose layer the pattern matches, through a selection filter.
void SelectLayer() {
  ACHAR pattern[512];
  if (acedGetString(1, "\nLayer pattern: ", pattern, sizeof pattern) != RTNORM) return;
  resbuf* filter = acutBuildList(8, pattern, RTNONE);
  ads_name ss;
  int32_t n = 0;
  if (acedSSGet("X", nullptr, nullptr, filter, ss) == RTNORM) {
    acedSSLength(ss, &n);
    acedSSFree(ss);
  }
  acutRelRb(filter);
  acutPrintf("layer %s: %d\n", pattern, static_cast<int>(n));
}

// Appends a reference to model space inside model space, and says what the host answered.
void InsertModelSpace() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* ref = new AcDbBlockReference(AcGePoint3d(500000, 4000000, 0), db->modelSpaceId());
  ref->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete ref;
    return;
  }
  const Acad::ErrorStatus es = ms->appendAcDbEntity(ref);
  ms->close();
  if (es == Acad::eOk)
    ref->close();
  else
    delete ref;
  acutPrintf("model space inserted into itself: %d\n", static_cast<int>(es));
}

// Saves the current drawing under the given name keeping the file it replaces as its
// backup, as the suite's plug-ins save drawings.
void SaveWithBackup() {
  ACHAR path[4096];
  if (acedGetString(1, "\nSave as: ", path, sizeof path) != RTNORM) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const Acad::ErrorStatus es = db->saveAs(path, true, AcDb::kDHL_CURRENT);
  if (es == Acad::eOk)
    acutPrintf("saved with backup\n");
  else
    acutPrintf("not saved: %s\n", db->lastFileError().c_str());
}

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      acedRegCmds->addCommand("HOSTTEST", "HELLO", "HELLO", ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, Hello);
      acedRegCmds->addCommand("HOSTTEST", "DRAWTESTLINE", "DRAWTESTLINE", ACRX_CMD_MODAL, DrawTestLine);
      acedRegCmds->addCommand("HOSTTEST", "SELECTLAYER", "SELECTLAYER", ACRX_CMD_MODAL, SelectLayer);
      acedRegCmds->addCommand("HOSTTEST", "STRETCHALL", "STRETCHALL", ACRX_CMD_MODAL, StretchAll);
      acedRegCmds->addCommand("HOSTTEST", "INSERTMODELSPACE", "INSERTMODELSPACE", ACRX_CMD_MODAL, InsertModelSpace);
      acedRegCmds->addCommand("HOSTTEST", "WAITFORFILE", "WAITFORFILE", ACRX_CMD_MODAL, WaitForFile);
      acedRegCmds->addCommand("HOSTTEST", "SAVEWITHBACKUP", "SAVEWITHBACKUP", ACRX_CMD_MODAL, SaveWithBackup);
      acedRegCmds->addCommand("HOSTTEST_EXTRA", "FORGOTTEN", "FORGOTTEN", ACRX_CMD_MODAL, Forgotten);
      acedRegCmds->addCommand("HOSTTEST_EXTRA", "ADDBUTTON", "ADDBUTTON", ACRX_CMD_MODAL, AddButton);
      AddUserInterface();
      acutPrintf("init %s\n", acedGetAppName());
      break;
    case AcRx::kLoadDwgMsg:
      acutPrintf("load dwg %s\n", acDocManager->curDocument()->docTitle());
      break;
    case AcRx::kUnloadDwgMsg:
      acutPrintf("unload dwg %s\n", acDocManager->curDocument()->docTitle());
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("HOSTTEST");
      acutPrintf("unload\n");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
