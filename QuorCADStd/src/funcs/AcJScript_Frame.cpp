// Registration of the drawing's script functions, the readers every function shares, and
// a run's output drawn into the drawing.
#include <cstdlib>
#include <utility>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CJSysVar.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "platform/UiHooks.h"

namespace {

using Function = CSTDGlobeInfo::Function;

struct Entry {
  const char* name;
  Function func;
};

// The names this module answers inside the host.
const Entry kEntries[] = {
    {"AcDbBulidScriptStart", &AcJScript::BulidScriptStart},
    {"AcDbBulidScriptEnd", &AcJScript::BulidScriptEnd},
    {"AcDbEntityCreate", &AcJScript::EntityCreate},
    {"AcDbEntityOperation", &AcJScript::EntityOperation},
    {"QC_AcadRotateEnt", &AcJScript::EntityRotate},
    {"QC_AcadSelectSingle", &AcJScript::EntitySelectSingle},
    {"QC_AcadSelectMultiple", &AcJScript::EntitySelectMultiple},
    {"QC_AcadSelect2Point", &AcJScript::EntitySelect2Point},
    {"QC_AcadSelectDwg", &AcJScript::EntitySelectDwg},
    {"QC_AcadSelectRect", &AcJScript::EntitySelectRect},
    {"QC_AcadCommand", &AcJScript::Command},
    {"QC_AcadHandle2Id", &AcJScript::EntityHandle2Id},
    {"QC_AcadId2Handle", &AcJScript::EntityId2Handle},
    {"QC_AcadEntitySaveAs", &AcJScript::EntitySaveAs},
    {"QC_AcadFileNew", &AcJScript::FileNew},
    {"QC_AcadFileOpen", &AcJScript::FileOpen},
    {"QC_AcadFileSave", &AcJScript::FileSave},
    {"QC_AcadFileSaveAs", &AcJScript::FileSaveAs},
    {"QC_AcadFileClose", &AcJScript::FileClose},
    {"QC_AcadAddLayer", &AcJScript::AddLayer},
    {"QC_AcViewChanged", &AcJScript::AcadViewChanged},
    {"QC_CurveDistAtPoint", &AcJScript::CurveDistAtPoint},
    {"QC_CurvePointAtDist", &AcJScript::CurvePointAtDist},
    {"QC_CurveClosestPoint", &AcJScript::CurveClosestPoint},
    {"QC_CurveEndDist", &AcJScript::CurveEndDist},
    {"QC_CurveBreak", &AcJScript::CurveBreak},
    {"QC_CurveMerge", &AcJScript::CurveMerge},
    {"QC_CurveOffset", &AcJScript::CurveOffset},
    {"QC_AcadAc2e", &AcJScript::Ac2e},
    {"QC_Cad2Dwg", &AcJScript::Cad2Dwg},
    {"QC_Dwg2Cad", &AcJScript::Dwg2Cad},
    {"QC_EntSaveDwg", &AcJScript::EntSaveDwg},
    {"QC_AcadBlockInsert", &AcJScript::BlockInsert},
    {"QC_AcadBlockExplode", &AcJScript::BlockExplode},
    {"QC_BlockMake", &AcJScript::BlockMake},
    {"QC_AcadBlockSetAtt", &AcJScript::BlockSetAtt},
    {"QC_AcadBlockGetAtt", &AcJScript::BlockGetAtt},
    {"QC_AcadFrameShow", &AcJScript::FrameShow},
    {"QC_AcadFrameHide", &AcJScript::FrameHide},
    {"QC_AcadFrameModify", &AcJScript::FrameModify},
    {"QC_AcadGetXData", &AcJScript::EntityGetXData},
    {"QC_AcadSetXData", &AcJScript::EntitySetXData},
    {"QC_ExportTilePic", &AcJScript::ExportTilePic},
    {"QC_AcadBoolOper", &AcJScript::EntityBoolOper},
    {"QC_AcadBoolSlice", &AcJScript::EntityBoolSlice},
    {"QC_AddQcGroup", &AcJScript::AddQcGroup},
    {"QC_RunQcGroup", &AcJScript::RunQcGroup},
    {"QC_DEMCutPt", &AcJScript::DEMCutPt},
    {"QC_DEMSplit", &AcJScript::DEMSplit},
    {"QC_DEMDraw", &AcJScript::DEMDraw},
    {"QC_DEMPoint", &AcJScript::DEMPoint},
    {"QC_DEMFace", &AcJScript::DEMFace},
    {"QC_Elevation", &AcJScript::Elevation},
    {"QC_Triangle", &AcJScript::Triangle},
    {"QC_Contour", &AcJScript::JContour},
    {"QC_GetTextWidth", &AcJScript::GetTextWidth},
    {"QC_AcadSelectPoint", &AcJScript::GetPoint},
    {"QC_AcadGetVar", &AcJScript::GetVar},
    {"QC_AcadSetVar", &AcJScript::SetVar},
    {"QC_AcadPrintf", &AcJScript::Printf},
    {"QC_AcadSetView", &AcJScript::SetView},
    {"QC_AcadSetViewRect", &AcJScript::SetViewRect},
    {"QC_AcadGetViewRect", &AcJScript::GetViewRect},
    {"QC_AcadRadiEnt", &AcJScript::RadiEnt},
    {"QC_AcadUpdateEnt", &AcJScript::UpdateEnt},
    {"QC_SetDoc", &AcJScript::SetDoc},
    {"QC_AcadGetLayer", &AcJScript::GetLayer},
    {"QC_AcadSetLayer", &AcJScript::SetLayer},
    {"QC_AcViewMove", &AcJScript::MoveAcadDwgView},
    {"QC_ReCurOpt", &AcJScript::RefreshCurrentOption},
    {"QC_SearchAlt", &AcJScript::SearchAlt},
};

// What each registered name ran before this module took it (null: nothing).
struct Taken {
  std::string name;
  Function mine;
  Function before;
};
// Never destroyed: the unload gives the names back, and it may come from a host's exit
// handler after this library's statics have gone.
std::vector<Taken>& TakenNames() {
  static auto* const taken = new std::vector<Taken>;
  return *taken;
}

// Items of the entity's bill replace those of the same name or are added. The bill's own
// merge copies a bill of the same length whole, which would drop the script's own items
// (its option set, layer and colour) for an entity that has as many.
void MergeBill(BillRecord& into, const BillRecord& from) {
  for (const BillItem& item : from) {
    const int pos = into.FindByName(item.m_sName, 0);
    if (pos >= 0)
      into[pos] = item;
    else
      into.push_back(item);
  }
}

// Whether drawn entities are gathered into a group: the suite's variable, on when unset.
int DrawGroupSwitch() {
  int group = 1;
  int v = 0;
  if (CJSysVar::GetVar("SYS_QC_DRAW_GROUP", v)) group = v;
  return group;
}

// A script entity that keeps an option set learns its handle, and the drawing's current
// options name it: a new entity under the script's name, an updated one renamed.
void NoteOptionHandle(AcDbJScript3D* entity, JScript& kept, bool fresh) {
  std::string handle;
  CAcOpr::ObjectIdToHandleStr(entity, handle);
  if (handle.empty()) return;
  kept.m_variables.SetValue("handle", handle, 0);
  const std::string name = kept.m_variables.GetValue("name");
  if (name.empty()) return;
  BillRecord options;
  CAcDwgSet::GetCurrentOptions(options, nullptr);
  if (fresh)
    options.SetValueByName(name, handle, 0);
  else
    options.SetNameByValue(handle, name, 0);
  CAcDwgSet::SetCurrentOptions(options, nullptr);
  CADSTDGlobeInfo()->RefreshTabPanel();
}

// Where a drawing's script restricted without a drawing of its own may read: the folder
// of the drawing being worked on.
std::string WorkingDrawingFolder() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const std::string file = db ? db->filename() : std::string();
  const size_t slash = file.find_last_of('/');
  return file.empty() || file[0] != '/' || slash == std::string::npos ? std::string()
                                                                        : file.substr(0, slash);
}

}  // namespace

AcJScript::AcJScript() = default;
AcJScript::~AcJScript() = default;

void AcJScript::Init() {
  std::vector<Taken>& taken = TakenNames();
  if (!taken.empty()) return;
  CLuaRestricted::SetDrawingFolderFinder(&WorkingDrawingFolder);
  CSTDGlobeInfo* reg = STDGlobeInfo();
  for (const Entry& e : kEntries) {
    taken.push_back({e.name, e.func, reg->FindFunction(e.name)});
    reg->AddFunction(e.name, e.func, 0);
  }
}

void AcJScript::Close() {
  CLuaRestricted::SetDrawingFolderFinder(nullptr);
  CSTDGlobeInfo* reg = STDGlobeInfo();
  std::vector<Taken>& taken = TakenNames();
  // In reverse, so a name listed twice ends with what it ran first.
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    if (reg->FindFunction(it->name) != it->mine) continue;
    if (it->before)
      reg->AddFunction(it->name, it->before, 0);
    else
      reg->DelFunction(it->name, 0);
  }
  taken.clear();
}

std::vector<std::string> AcJScript::RegisteredNames() {
  std::vector<std::string> names;
  for (const Taken& t : TakenNames()) names.push_back(t.name);
  return names;
}

std::string AcJScript::ParamText(int i) { return STDGlobeInfo()->GetParameter(i); }

int AcJScript::ParamInt(int i) {
  const long long v = std::strtoll(ParamText(i).c_str(), nullptr, 10);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

double AcJScript::ParamNumber(int i) { return std::strtod(ParamText(i).c_str(), nullptr); }

std::string AcJScript::NumberText(double value) { return CStringOpr::TrimZero(value, -1, 1); }

JDatabase* AcJScript::RunDatabase() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  return out ? &out->m_db : nullptr;
}

JImage* AcJScript::RunEntity(int id) {
  JDatabase* db = RunDatabase();
  if (!db || id < 0) return nullptr;
  JImage* e = db->OpenId(id);
  return e && !e->m_bErase ? e : nullptr;
}

std::string AcJScript::RunPath(const std::string& path) {
  if (path.empty()) return path;
  const bool absolute = path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
  if (absolute) return path;
  // Only against the running script's own folder: a script without a file, or one
  // whose path is relative itself, has none, and the current folder is never taken.
  const std::string& script = RunningScript()->m_sCurPath;
  if (script.empty() || script[0] != '/') return std::string();
  const std::string resolved = RunningScript()->GetAbsolutePath(path);
  return !resolved.empty() && resolved[0] == '/' ? resolved : std::string();
}

void AcJScript::AddOnlyACADScript(std::vector<std::string>& lines) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "dPlotScale = %f", CAcDwgSet::GetPlotScale(nullptr));
  lines.push_back(buf);
  std::snprintf(buf, sizeof buf, "dDrawScale = %f", CAcDwgSet::GetDrawScale(nullptr));
  lines.push_back(buf);
  std::snprintf(buf, sizeof buf, "dUnitScale = %f", CAcDwgSet::GetUnitScale(nullptr, nullptr, nullptr, nullptr));
  lines.push_back(buf);
  std::snprintf(buf, sizeof buf, "nDecPlaces = %d", CJDwgSet::GetDecPlaces());
  lines.push_back(buf);
  std::snprintf(buf, sizeof buf, "dLineWidth = %f", CJDwgSet::GetLineWidth());
  lines.push_back(buf);
}

AcArray<AcDbObjectId> AcJScript::DrawScriptImage(JScript& script) {
  // The run works on the collector's copy: the caller's script, which may be filed,
  // gains no host lines however often it is drawn.
  CRunJScriptOut out(script);
  JScript& run = out.m_script;
  const JAction act = run.GetAction(-1);
  if (!act.m_bGrips) {
    AddOnlyACADScript(run.m_asRunLines1);
    run.m_nRun2 = 0;
    if (!CLuaScript::ExecuteScript(run, out)) {
      plat::Ui().MessageBox("\n运行失败，请修改QuorvidQuorcode源代码文件！\n" + script.m_sFilePath, "", 0);
      return {};
    }
  }
  if (act.m_nKind != JAction::kDrawing) return {};
  return DrawScriptImage(out);
}

AcArray<AcDbObjectId> AcJScript::DrawScriptImage(CRunJScriptOut& out) {
  AcArray<AcDbObjectId> none;
  return DrawScriptImage(out, none, 0, nullptr);
}

AcArray<AcDbObjectId> AcJScript::DrawScriptImage(CRunJScriptOut& out, AcArray<AcDbObjectId>& ids, int reuse,
                                                 AcGePoint3d* insertion) {
  AcArray<AcDbObjectId> result;
  JScript& script = out.m_script;
  const JAction act = script.GetAction(-1);
  if (act.m_nKind != JAction::kDrawing) return result;
  if (!act.m_bGrips) {
    CAcJImage::DrawScriptOut(result, out.m_db, nullptr, reuse);
    // Marked, so that the drawing can be picked as this script's later on.
    SetXDataInfo(out, result, DrawGroupSwitch());
    return result;
  }

  AcDbJScript3D* entity = nullptr;
  AcDbObjectId found;
  if (reuse && GetScriptXData(ids, found) == 3) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, found, AcDb::kForWrite) == Acad::eOk && e) {
      entity = AcDbJScript3D::cast(e);
      if (!entity) e->close();
    }
  }
  const bool fresh = entity == nullptr;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (fresh) {
    CAcJImage::DrawScriptOut(out.m_db, db);
    entity = new AcDbJScript3D;
    entity->setDatabaseDefaults(db);
    if (insertion) entity->SetCenter(*insertion);
  }
  entity->SetScript(script);
  JScript* kept = entity->GetScriptPtr();
  JImageArray& outs = out.m_db.m_ImageArray;
  if (fresh) {
    for (int i = 0; i < outs.GetSize(); ++i)
      if (outs[i]) MergeBill(kept->m_bill, outs[i]->m_Bill);
    if (outs.GetSize() > 0 && outs[0]) {
      entity->setLayer(outs[0]->m_sLayer.c_str(), true, false);
      CAcEntOpr::SetColorIndex(entity, outs[0]->m_nColor);
    }
  }
  std::vector<std::string> lines;
  AddOnlyACADScript(lines);
  if (!entity->ExecuteScript(lines, 1)) {
    if (fresh)
      delete entity;
    else
      entity->close();
    return result;
  }
  kept = entity->GetScriptPtr();
  const std::string layer = kept->m_bill.GetValueByName("layername", 1, "");
  const std::string colour = kept->m_bill.GetValueByName("color", 1, "");
  const std::string action = kept->m_bill.GetValueByName("act", 1, "");
  if (!layer.empty()) entity->setLayer(layer.c_str(), true, false);
  if (!colour.empty()) CAcEntOpr::SetColorIndex(entity, std::atoi(colour.c_str()));
  if (!action.empty()) kept->SetCurrentAction(std::atoi(action.c_str()));
  if (fresh) {
    const AcDbObjectId id = CAcEntAdd::AddEntity(entity, db, 0);
    if (id.isNull()) {
      delete entity;
      return result;
    }
    result.append(id);
  }
  if (kept->m_bill.FindByName("CURRENT_OPTION") >= 0) NoteOptionHandle(entity, *kept, fresh);
  entity->close();
  return result;
}

void AcJScript::BulidScriptStart() {}
void AcJScript::BulidScriptEnd() {}
