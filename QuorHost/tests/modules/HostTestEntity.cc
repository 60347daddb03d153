// A plug-in with a custom entity class, as the suite's plug-ins define theirs: a survey
// peg filed in both filers, whose code (destructor included) lives only in this module.
// Its commands draw and count pegs, and wait for a break the way a long computation
// of a plug-in does.
#include <time.h>

#include <string>

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

namespace {

class HostTestPeg : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(HostTestPeg)
 public:
  ~HostTestPeg() override { label.assign(""); }

  AcGePoint3d position;
  std::string label;
  // Reads from a stream in this process (a drawing opened, a copy, an undo).
  static inline int reads = 0;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    AcDbEntity::dwgOutFields(f);
    f->writeInt32(1);
    f->writePoint3d(position);
    f->writeString(label);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    ++reads;
    AcDbEntity::dwgInFields(f);
    int32_t version = 0;
    f->readInt32(&version);
    if (version != 1) return Acad::eMakeMeProxy;
    f->readPoint3d(&position);
    f->readString(label);
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
    AcDbEntity::dxfOutFields(f);
    f->writeString(100, "HostTestPeg");
    f->writePoint3d(10, position);
    f->writeString(1, label);
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
    if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData("HostTestPeg")) return f->filerStatus();
    AcDbDxfGroup g;
    while (f->readItem(g) == Acad::eOk) {
      if (g.code == 10) position = g.point;
      else if (g.code == 1) label = g.text;
    }
    return Acad::eOk;
  }

 protected:
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override {
    e = AcDbExtents();
    e.addPoint(position);
    return Acad::eOk;
  }
};

// Built a second time as a module that forgets to remove its class when it unloads
// (its class then named HostTestLeftPeg).
#ifdef HOSTTEST_LEAVES_CLASS
ACRX_DXF_DEFINE_MEMBERS(HostTestPeg, AcDbEntity, 0, 0, 0, HOSTTESTLEFTPEG, "HostTestEntity")
#else
ACRX_DXF_DEFINE_MEMBERS(HostTestPeg, AcDbEntity, 0, 0, 0, HOSTTESTPEG, "HostTestEntity")
#endif

void DrawPeg() {
  ads_point p;
  if (acedGetPoint(nullptr, "\nPeg position: ", p) != RTNORM) return;
  ACHAR label[256];
  if (acedGetString(0, "\nPeg label: ", label, sizeof label) != RTNORM) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* peg = new HostTestPeg;
  peg->setDatabaseDefaults(db);
  peg->position = AcGePoint3d(p[0], p[1], p[2]);
  peg->label = label;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete peg;
    return;
  }
  space->appendAcDbEntity(peg);
  space->close();
  peg->close();
  acutPrintf("peg drawn\n");
}

// What model space holds: the pegs as this class and as proxies, with the pegs' labels.
void CountPegs() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  const std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
  int pegs = 0, proxies = 0;
  std::string labels;
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (HostTestPeg* peg = HostTestPeg::cast(e)) {
      ++pegs;
      labels += " " + peg->label;
    } else if (AcDbProxyEntity::cast(e)) {
      ++proxies;
    }
    e->close();
  }
  acutPrintf("pegs %d proxies %d%s\n", pegs, proxies, labels.c_str());
}

// An entity of a class this module never registers, as a plug-in that forgot to.
class HostTestStray : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(HostTestStray)
};
ACRX_DXF_DEFINE_MEMBERS(HostTestStray, AcDbEntity, 0, 0, 0, HOSTTESTSTRAY, "HostTestEntity")

void DrawStray() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* stray = new HostTestStray;
  stray->setDatabaseDefaults(db);
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete stray;
    return;
  }
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, stray) == Acad::eOk) {
    stray->close();
    acutPrintf("stray drawn %s\n", id.handle().asString().c_str());
  } else {
    delete stray;
  }
  space->close();
}

// A side database holding a peg, as a plug-in keeps a drawing it read for its own use;
// freed by FREEPEGSIDE.
AcDbDatabase* gSide = nullptr;

void PegSide() {
  if (gSide) return;
  gSide = new AcDbDatabase;
  auto* peg = new HostTestPeg;
  peg->setDatabaseDefaults(gSide);
  peg->label = "kept";
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, gSide->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete peg;
    return;
  }
  ms->appendAcDbEntity(peg);
  ms->close();
  peg->close();
  acutPrintf("peg kept aside\n");
}

void FreePegSide() {
  delete gSide;
  gSide = nullptr;
  acutPrintf("side freed\n");
}

void PegReads() { acutPrintf("peg reads %d\n", HostTestPeg::reads); }

void Nap() {
  timespec ts{0, 10 * 1000 * 1000};
  nanosleep(&ts, nullptr);
}

// A long computation that looks for a break between its steps (at most a minute).
void WaitBreak() {
  acutPrintf("waiting for a break\n");
  for (int i = 0; i < 6000; ++i) {
    if (acedUsrBrk()) {
      acutPrintf("break seen\n");
      return;
    }
    Nap();
  }
}

// One that never looks (at most a minute).
void Stuck() {
  acutPrintf("stuck\n");
  for (int i = 0; i < 6000; ++i) Nap();
}

}  // namespace

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      HostTestPeg::rxInit();
      acedRegCmds->addCommand("HOSTTESTPEG", "DRAWPEG", "DRAWPEG", ACRX_CMD_MODAL, DrawPeg);
      acedRegCmds->addCommand("HOSTTESTPEG", "COUNTPEGS", "COUNTPEGS", ACRX_CMD_MODAL, CountPegs);
      acedRegCmds->addCommand("HOSTTESTPEG", "PEGREADS", "PEGREADS", ACRX_CMD_MODAL, PegReads);
      acedRegCmds->addCommand("HOSTTESTPEG", "DRAWSTRAY", "DRAWSTRAY", ACRX_CMD_MODAL, DrawStray);
      acedRegCmds->addCommand("HOSTTESTPEG", "PEGSIDE", "PEGSIDE", ACRX_CMD_MODAL, PegSide);
      acedRegCmds->addCommand("HOSTTESTPEG", "FREEPEGSIDE", "FREEPEGSIDE", ACRX_CMD_MODAL, FreePegSide);
      acedRegCmds->addCommand("HOSTTESTPEG", "WAITBREAK", "WAITBREAK", ACRX_CMD_MODAL, WaitBreak);
      acedRegCmds->addCommand("HOSTTESTPEG", "STUCK", "STUCK", ACRX_CMD_MODAL, Stuck);
      acutPrintf("peg module started\n");
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("HOSTTESTPEG");
#ifndef HOSTTEST_LEAVES_CLASS
      deleteAcRxClass(HostTestPeg::desc());
#endif
      acutPrintf("peg module unloaded\n");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
