// The suite's own plug-in entities in the CAD host: the script entity (its script and
// its kept entities, which may be script entities in turn), the plan entity and the plot
// range, each from its binary stream. The first byte picks the class, the rest is the
// stream. What an entity read, it writes again the same way, and a drawing holding it
// is written and read back with the plug-in's classes loaded.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "HostSamples.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorCADStd/AcDbPlotRange.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcRxClass.h"

namespace {

AcRxClass* ClassAt(uint8_t k) {
  static const bool registered = [] {
    AcDbPlan3D::rxInit();
    AcDbJScript3D::rxInit();
    AcDbPlotRange::rxInit();
    return true;
  }();
  (void)registered;
  switch (k % 3) {
    case 0: return AcDbJScript3D::desc();
    case 1: return AcDbPlan3D::desc();
    default: return AcDbPlotRange::desc();
  }
}

std::vector<unsigned char> Stream(const AcDbObject* obj, AcDbDatabase* db) {
  AcDbMemoryDwgFiler f(db, AcDb::kFileFiler);
  obj->dwgOutFields(&f);
  return f.takeData();
}

void SeedOf(const std::string& name, uint8_t k, const AcDbObject* obj, AcDbDatabase* db) {
  const std::vector<unsigned char> bytes = Stream(obj, db);
  quorfuzz::Seed(name, std::string(1, static_cast<char>(k)) + std::string(bytes.begin(), bytes.end()));
}

JScript RowScript() {
  JScript s;
  JAction act;
  act.m_sName = "A0";
  act.m_nKind = JAction::kDrawing;
  act.m_asCode = {"for i = 0, n - 1 do",
                  "  outputimage('LINE=|=' .. (i * 2) .. ',0,0=|=' .. (i * 2) .. ',5,0=|=0=|=3')", "end"};
  s.m_actions.Add(act);
  s.SetCurrentAction(0);
  s.m_sFilePath = "/scripts/row.qcf";
  JVariable n(0, "3", "n", "");
  s.m_variables.Add(n);
  JVariable p(0, "500010,4000020,0", "p", "");
  s.m_variables.Add(p);
  return s;
}

// A script entity keeping lines and a circle, and below it `depth` script entities
// each keeping the next (those with an empty script, so that the deepest chains stay
// within the inputs' length).
AcDbJScript3D* Kept(int depth, const AcGePoint3d& o, bool outer = true) {
  auto* e = new AcDbJScript3D;
  e->SetScript(outer ? RowScript() : JScript());
  e->SetCenter(o);
  e->SetAlign(AcGePoint3d(1, 2, 0));
  AcArray<void*> plan, threeD;
  for (int i = 0; i < (outer ? 3 : 1); ++i) plan.append(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0)));
  if (outer) threeD.append(new AcDbCircle(AcGePoint3d(0, 0, 3), AcGeVector3d::kZAxis, 2.5));
  if (depth > 0) plan.append(Kept(depth - 1, o, false));
  e->SetKeptEntities(plan, threeD);
  e->SetReDraw(0);
  return e;
}

// What a script entity is, beside its script: placement, identifier and the classes of
// its kept entities, nested ones included. A script counts its stores (its save stamp and
// those of the scripts it calls change with each write), so two writes of one script
// entity differ in those numbers only: they are compared by this and by their length.
std::string Shape(const AcDbEntity* e) {
  std::string out = e->isA() ? e->isA()->name() : "?";
  auto* s = AcDbJScript3D::cast(e);
  if (!s) return out;
  const AcGePoint3d c = s->GetCenter(), a = s->GetAlign();
  char place[160];
  std::snprintf(place, sizeof place, "(%.17g,%.17g,%.17g|%.17g,%.17g,%.17g|", c.x, c.y, c.z, a.x, a.y, a.z);
  out += place + s->GetUniqueID() + "|";
  for (auto lists : {&AcDbJScript3D::PlanEntities, &AcDbJScript3D::Entities3D}) {
    for (int i = 0; i < (s->*lists)().length(); ++i) out += Shape(static_cast<const AcDbEntity*>((s->*lists)()[i])) + ",";
    out += ";";
  }
  return out + ")";
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  ClassAt(0);  // the plug-in's classes, registered
  AcDbDatabase db;
  int k = 0;
  for (const AcGePoint3d& o : hostfuzz::kOrigins) {
    // The deepest kept list that reads, and one level more, which is refused.
    for (int depth : {0, 2, AcDbBlockTableRecord::kCadhostMaxNesting - 1, AcDbBlockTableRecord::kCadhostMaxNesting}) {
      std::unique_ptr<AcDbJScript3D> e(Kept(depth, o));
      SeedOf("jscript-" + std::to_string(depth) + "-" + std::to_string(k), 0, e.get(), &db);
    }
    AcDbPlan3D plan;
    SeedOf("plan-" + std::to_string(k), 1, &plan, &db);
    AcDbPlotRange range;
    range.m_dScale = 500;
    range.m_nOption = 2;
    range.m_range.m_rect.SetDataByString(std::to_string(o.x) + "," + std::to_string(o.y) + "," +
                                         std::to_string(o.x + 420) + "," + std::to_string(o.y + 297));
    range.m_range.m_sName1 = "总平面图";
    range.m_range.m_sName2 = "A3";
    range.m_range.m_dNumber1 = 1.25;
    SeedOf("plotrange-" + std::to_string(k), 2, &range, &db);
    ++k;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  AcRxClass* cls = ClassAt(data[0]);
  AcDbDatabase db;
  std::unique_ptr<AcRxObject> made(cls->create());
  AcDbObject* obj = AcDbObject::cast(made.get());
  AcDbMemoryDwgFiler in(&db, AcDb::kFileFiler, std::vector<unsigned char>(data + 1, data + size));
  if (obj->dwgInFields(&in) != Acad::eOk || in.filerStatus() != Acad::eOk) return 0;

  // Written and read again, the entity writes the same stream.
  const std::vector<unsigned char> first = Stream(obj, &db);
  std::unique_ptr<AcRxObject> again(cls->create());
  AcDbObject* copy = AcDbObject::cast(again.get());
  AcDbMemoryDwgFiler in2(&db, AcDb::kFileFiler, first);
  if (copy->dwgInFields(&in2) != Acad::eOk)
    hostfuzz::Fault(std::string(cls->name()) + ": the stream it wrote does not read: " + in2.errorMessage());
  const std::vector<unsigned char> second = Stream(copy, &db);
  bool same = second == first;
  if (AcDbJScript3D::cast(obj)) {
    // The copy has the identifier the first write gave (an empty one gets a fresh one).
    std::unique_ptr<AcRxObject> third(cls->create());
    AcDbMemoryDwgFiler in3(&db, AcDb::kFileFiler, second);
    same = second.size() == first.size() && AcDbObject::cast(third.get())->dwgInFields(&in3) == Acad::eOk &&
           Shape(AcDbEntity::cast(copy)) == Shape(AcDbEntity::cast(third.get()));
  }
  if (!same) hostfuzz::Fault(std::string(cls->name()) + ": written twice, the streams differ");

  auto* e = AcDbEntity::cast(obj);
  if (!e) return 0;
  AcDbExtents ext;
  e->getGeomExtents(ext);
  // In a drawing: the drawing file keeps it.
  made.release();
  const AcDbObjectId id = hostfuzz::Append(db, e);
  if (id.isNull()) return 0;
  const std::string path = quorfuzz::ScratchDir() + "/custom.dxf";
  if (db.dxfOut(path.c_str()) != Acad::eOk) return 0;
  AcDbDatabase back(false, true);
  if (back.readDxfFile(path.c_str()) != Acad::eOk)
    hostfuzz::Fault(std::string(cls->name()) + ": the host cannot read the drawing it wrote: " + back.lastFileError());
  return 0;
}
