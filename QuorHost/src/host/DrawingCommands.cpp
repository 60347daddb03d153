// The host's own drawing commands, enough to drive plug-ins from command scripts:
// LINE, CIRCLE, ERASE, QSAVE, SAVEAS, NEW, OPEN, UNDO and U; and the system variables
// that come from the current drawing.
#include <cmath>
#include <string>

#include "cadhost/AcDbBlockTableRecord.h"
#include "db/LockedLayers.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "editor/EditorUtil.h"
#include "host/HostInternal.h"

void cadhostCmdDrawOrder();
void cadhostCmdRedo();

namespace cadhost {

namespace {

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

AcGePoint3d World(const ads_point u) {
  ads_point w;
  UcsToWorld(u, w);
  return AcGePoint3d(w[0], w[1], w[2]);
}

AcDbObjectId Append(AcDbEntity* e) {
  AcDbDatabase* db = Db();
  if (!db) {
    delete e;
    return AcDbObjectId();
  }
  e->setDatabaseDefaults(db);
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete e;
    return AcDbObjectId();
  }
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, e) != Acad::eOk) {
    space->close();
    delete e;
    return AcDbObjectId();
  }
  space->close();
  e->close();
  return id;
}

Acad::ErrorStatus Erase(AcDbObjectId id, bool erasing) {
  AcDbEntity* e = nullptr;
  const Acad::ErrorStatus opened = acdbOpenObject(e, id, AcDb::kForWrite, !erasing);
  if (opened != Acad::eOk) return opened;
  const Acad::ErrorStatus es = e->erase(erasing);
  e->close();
  return es;
}

void CmdLine() {
  ads_point first, prev, next;
  if (acedGetPoint(nullptr, "\nSpecify first point: ", first) != RTNORM) return;
  for (int i = 0; i < 3; ++i) prev[i] = first[i];
  std::vector<AcDbObjectId> made;
  for (;;) {
    acedInitGet(0, made.size() >= 2 ? "Close Undo" : "Undo");
    const int st = acedGetPoint(prev, "\nSpecify next point or [Close/Undo]: ", next);
    if (st == RTKWORD) {
      ACHAR kw[32];
      acedGetInput(kw, sizeof kw);
      if (std::string(kw) == "Undo") {
        if (made.empty()) continue;
        AcDbObjectId last = made.back();
        made.pop_back();
        AcDbLine* l = nullptr;
        // The segment this command drew goes, whatever its layer.
        const cadhostdb::LockedLayersOpen own;
        if (acdbOpenObject(l, last, AcDb::kForWrite) == Acad::eOk) {
          const AcGePoint3d s = l->startPoint();
          l->erase();
          l->close();
          ads_point w = {s.x, s.y, s.z};
          WorldToUcs(w, prev);
        }
        continue;
      }
      // Close: back to the first point, then the command ends.
      made.push_back(Append(new AcDbLine(World(prev), World(first))));
      return;
    }
    if (st != RTNORM) return;  // Enter ends the command; Esc keeps what was drawn
    const AcGePoint3d a = World(prev), b = World(next);
    if (a.distanceTo(b) > 0) made.push_back(Append(new AcDbLine(a, b)));
    for (int i = 0; i < 3; ++i) prev[i] = next[i];
  }
}

void CmdCircle() {
  ads_point c;
  if (acedGetPoint(nullptr, "\nSpecify center point for circle: ", c) != RTNORM) return;
  double r = 0;
  acedInitGet(RSG_NOZERO | RSG_NONEG, "Diameter");
  int st = acedGetDist(c, "\nSpecify radius of circle or [Diameter]: ", &r);
  if (st == RTKWORD) {
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    st = acedGetDist(c, "\nSpecify diameter of circle: ", &r);
    r /= 2;
  }
  if (st != RTNORM) return;
  // The circle lies in the user plane.
  ads_point zu = {0, 0, 1}, zw;
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 1;
  to.resval.rint = 0;
  acedTrans(zu, &from, &to, 1, zw);
  Append(new AcDbCircle(World(c), AcGeVector3d(zw[0], zw[1], zw[2]), r));
}

void CmdErase() {
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
  int32_t n = 0;
  acedSSLength(ss, &n);
  int erased = 0, locked = 0;
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) continue;
    const Acad::ErrorStatus es = Erase(id, true);
    if (es == Acad::eOk) ++erased;
    else if (es == Acad::eOnLockedLayer) ++locked;
  }
  acedSSFree(ss);
  if (locked) Host::Current().Print("\n" + std::to_string(locked) + (locked == 1 ? " was" : " were") + " on a locked layer.");
  Host::Current().Print("\n" + std::to_string(erased) + " erased.\n");
}

bool SaveTo(AcApDocument* doc, const std::string& path) {
  Host& h = Host::Current();
  const Acad::ErrorStatus es = doc->database()->dxfOut(path.c_str());
  if (es != Acad::eOk) {
    h.Fail("Cannot save " + path + (doc->database()->lastFileError().empty() ? std::string(".")
                                                                             : ": " + doc->database()->lastFileError()));
    return false;
  }
  doc->cadhostSetFileName(path);
  h.Print("\nSaved " + path + "\n");
  return true;
}

std::string WithDxf(std::string p) {
  const std::size_t dot = p.find_last_of('.');
  const std::size_t slash = p.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) p += ".dxf";
  return p;
}

void CmdSaveAs() {
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc) return;
  ACHAR path[4096];
  if (acedGetString(0, "\nSave drawing as: ", path, sizeof path) != RTNORM || !*path) return;
  SaveTo(doc, WithDxf(path));
}

void CmdQSave() {
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc) return;
  if (!*doc->fileName()) {
    CmdSaveAs();
    return;
  }
  SaveTo(doc, doc->fileName());
}

void CmdNew() {
  if (acDocManager->appContextNewDocument() != Acad::eOk) Host::Current().Fail("Cannot make a new drawing.");
}

void CmdOpen() {
  ACHAR path[4096];
  if (acedGetString(0, "\nEnter name of drawing to open: ", path, sizeof path) != RTNORM || !*path) return;
  if (acDocManager->appContextOpenDocument(path) != Acad::eOk) Host::Current().Fail(std::string("Cannot open ") + path + ".");
}

void CmdUndo() {
  AcDbDatabase* db = Db();
  if (!db) return;
  ACHAR opt[32];
  acedInitGet(0, "BEgin End Back");
  const int st = acedGetKword("\nEnter an option [BEgin/End/Back] <1>: ", opt, sizeof opt);
  if (st == RTNORM && std::string(opt) == "BEgin") {
    db->beginUndoGroup();
  } else if (st == RTNORM && std::string(opt) == "End") {
    db->endUndoGroup();
  } else if (st == RTNORM && std::string(opt) == "Back") {
    while (db->undoGroup()) {
    }
  } else if (st == RTNONE) {
    db->undoGroup();
  }
}

void CmdU() {
  if (AcDbDatabase* db = Db())
    if (!db->undoGroup()) Host::Current().Print("\nNothing to undo.\n");
}

void CmdRegen() {}

std::string RecordName(AcDbObjectId id) {
  AcDbSymbolTableRecord* r = nullptr;
  if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return "0";
  std::string n;
  r->getName(n);
  r->close();
  return n;
}

}  // namespace

void RegisterDrawingCommands(AcEdCommandStack& s) {
  const char* g = "HOST_BUILTIN";
  s.addCommand(g, "LINE", "LINE", ACRX_CMD_MODAL, CmdLine);
  s.addCommand(g, "CIRCLE", "CIRCLE", ACRX_CMD_MODAL, CmdCircle);
  s.addCommand(g, "ERASE", "ERASE", ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET, CmdErase);
  s.addCommand(g, "QSAVE", "QSAVE", ACRX_CMD_MODAL, CmdQSave);
  s.addCommand(g, "SAVE", "SAVE", ACRX_CMD_MODAL, CmdSaveAs);
  s.addCommand(g, "SAVEAS", "SAVEAS", ACRX_CMD_MODAL, CmdSaveAs);
  s.addCommand(g, "NEW", "NEW", ACRX_CMD_MODAL, CmdNew);
  s.addCommand(g, "OPEN", "OPEN", ACRX_CMD_MODAL, CmdOpen);
  s.addCommand(g, "UNDO", "UNDO", ACRX_CMD_MODAL, CmdUndo);
  s.addCommand(g, "U", "U", ACRX_CMD_MODAL, CmdU);
  s.addCommand(g, "REDO", "REDO", ACRX_CMD_MODAL, cadhostCmdRedo);
  s.addCommand(g, "REGEN", "REGEN", ACRX_CMD_MODAL, CmdRegen);
  s.addCommand(g, "DRAWORDER", "DRAWORDER", ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET, cadhostCmdDrawOrder);
}

void BindDrawingVariables(SysVars& v) {
  v.SetComputed("DWGNAME", [] {
    AcApDocument* d = acDocManager->curDocument();
    return SysVarValue::Text(d ? d->docTitle() : "Drawing1.dxf");
  });
  v.SetComputed("DWGPREFIX", [] {
    AcApDocument* d = acDocManager->curDocument();
    std::string f = d ? d->fileName() : "";
    const std::size_t s = f.find_last_of('/');
    return SysVarValue::Text(s == std::string::npos ? std::string() : f.substr(0, s + 1));
  });
  v.SetComputed("DWGTITLED", [] {
    AcApDocument* d = acDocManager->curDocument();
    return SysVarValue::Short(d && *d->fileName() ? 1 : 0);
  });
  v.SetBound(
      "CLAYER",
      [] { return SysVarValue::Text(Db() ? RecordName(Db()->clayer()) : "0"); },
      [](const SysVarValue& val) {
        AcDbDatabase* db = Db();
        if (!db) return RTREJ;
        AcDbLayerTable* t = nullptr;
        if (db->getLayerTable(t, AcDb::kForRead) != Acad::eOk) return RTREJ;
        AcDbObjectId id;
        const Acad::ErrorStatus es = t->getAt(val.text.c_str(), id);
        t->close();
        if (es != Acad::eOk) return RTREJ;
        return db->setClayer(id) == Acad::eOk ? RTNORM : RTREJ;
      });
  v.SetBound(
      "TILEMODE", [] { return SysVarValue::Short(Db() && !Db()->tilemode() ? 0 : 1); },
      [](const SysVarValue& val) {
        if (!Db()) return RTREJ;
        return Db()->setTilemode(val.integer != 0) == Acad::eOk ? RTNORM : RTREJ;
      });
  v.SetBound(
      "CVPORT",
      [] { return SysVarValue::Short(Db() && !Db()->tilemode() && Db()->cadhostPaperSpaceActive() ? 1 : 2); },
      [](const SysVarValue& val) {
        AcDbDatabase* db = Db();
        if (!db) return RTREJ;
        if (db->tilemode()) return val.integer == 1 ? RTREJ : RTNORM;
        db->cadhostSetPaperSpaceActive(val.integer == 1);
        return RTNORM;
      });
  v.SetBound(
      "LTSCALE", [] { return SysVarValue::Real(Db() ? Db()->ltscale() : 1.0); },
      [](const SysVarValue& val) {
        if (!Db() || !(val.real > 0)) return RTREJ;
        return Db()->setLtscale(val.real) == Acad::eOk ? RTNORM : RTREJ;
      });
  v.SetBound(
      "PDMODE", [] { return SysVarValue::Short(Db() ? Db()->pdmode() : 0); },
      [](const SysVarValue& val) {
        if (!Db()) return RTREJ;
        return Db()->setPdmode(static_cast<int16_t>(val.integer)) == Acad::eOk ? RTNORM : RTREJ;
      });
  v.SetBound(
      "PDSIZE", [] { return SysVarValue::Real(Db() ? Db()->pdsize() : 0.0); },
      [](const SysVarValue& val) {
        if (!Db()) return RTREJ;
        return Db()->setPdsize(val.real) == Acad::eOk ? RTNORM : RTREJ;
      });
  v.SetBound(
      "INSUNITS", [] { return SysVarValue::Short(Db() ? Db()->insunits() : 4); },
      [](const SysVarValue& val) {
        if (!Db()) return RTREJ;
        Db()->setInsunits(static_cast<int16_t>(val.integer));
        return RTNORM;
      });
}

}  // namespace cadhost
