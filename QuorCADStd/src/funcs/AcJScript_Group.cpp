// Script instances gathered from run entities, and script entities of a drawing replaced
// by their exploded geometry for publishing.
#include <cstdlib>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"

void AcJScript::AddQcGroup() {
  QcGroup(ParamText(0), ParamText(1), ParamText(2), ParamText(3), ParamInt(4), ParamText(5) == "1" ? 1 : 0);
}

JQcGroup* AcJScript::QcGroup(const std::string& ids, const std::string& scriptPath, const std::string& action,
                             const std::string& values, int source, int /*unused*/) {
  CRunningScript* rs = RunningScript();
  JDatabase* db = RunDatabase();
  if (!db) return nullptr;
  JScript* running = rs->m_pCurScript;
  const bool takeRunning = scriptPath.empty() && source == -1;
  std::string path;
  if (!scriptPath.empty()) path = CStringOpr::GetAbsolutePath(scriptPath, running ? running->m_sFilePath : std::string());

  auto* group = new JQcGroup;
  const int id = db->AddImgToDb(group);
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(ids, ":", pieces);
  for (const std::string& piece : pieces) {
    const int member = std::atoi(piece.c_str());
    JImage* e = RunEntity(member);
    if (!e || e == group) continue;
    JImage* copy = e->clone();
    if (!copy) continue;
    copy->SetDatabase(db);
    group->m_aChildren.AddImgToDb(copy, nullptr, nullptr);
    for (int i = 0; i < e->m_Bill.GetSize(); ++i) {
      const BillItem item = e->m_Bill.GetItem(i);
      group->m_Bill.SetValueByName(item.m_sName, item.m_sValue, 0);
      group->m_billRecord.SetValueByName(item.m_sName, item.m_sValue, 0);
    }
    // Only the instance's copy stays once the results are shown.
    if (rs->m_pOut) rs->m_pOut->m_aErasedIds.push_back(member);
  }
  if (!path.empty()) {
    group->ReadFile(path);
  } else if (takeRunning && running) {
    group->SetScript(*running);
  }
  const int act = action.empty() ? -1 : std::atoi(action.c_str());
  group->m_nAction = act != -1 ? act : group->m_script.m_nCurAction;
  CLuaScript::InitVar(group->m_script.m_variables, values);
  group->ReadVarInfo();
  // The run's box takes in the instance where it stands now: a member moved after it was
  // drawn is not in the box the output list kept.
  const JBoundingBox box = group->GetBox();
  if (box.isValid(0.0)) db->m_ImageArray.m_Box.AddBox(box);
  STDGlobeInfo()->SetResult(NumberText(id));
  return group;
}

void AcJScript::RunQcGroup() {
  auto* group = dynamic_cast<JQcGroup*>(RunEntity(ParamInt(0)));
  if (!group) {
    STDGlobeInfo()->SetResult("0");
    return;
  }
  std::string why;
  int ok = 0;
  {
    // The instance's run is nested in the one that asked for it.
    CLuaScript::NestedRunScope nested;
    ok = group->RunScript(&why);
  }
  if (!ok) {
    RunningScript()->AppendOutput("QC_RunQcGroup: " + why, CRunningScript::kErrorLine);
  } else if (JDatabase* db = RunDatabase()) {
    const JBoundingBox box = group->GetBox();
    if (box.isValid(0.0)) db->m_ImageArray.m_Box.AddBox(box);
  }
  STDGlobeInfo()->SetResult(ok ? "1" : "0");
}

AcArray<AcDbObjectId> AcJScript::ExplodeAcDbJScript3D(AcDbDatabase* db) {
  AcArray<AcDbObjectId> replaced;
  if (!db) return replaced;
  AcArray<AcDbObjectId> all = CAcEntOpr::GetAllEntId(db);
  const AcArray<AcDbObjectId> ids = CAcEntOpr::GetEntByClass(all, AcDbJScript3D::desc());
  for (int i = 0; i < ids.length(); ++i) {
    AcDbJScript3D* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForWrite) != Acad::eOk || !e) continue;
    if (e->isErased()) {
      e->close();
      continue;
    }
    // The entity's own explosion: it runs its script only where the drawing's trust rule
    // allows, and otherwise gives what it keeps.
    AcDbVoidPtrArray pieces;
    e->explode(pieces);
    AcArray<void*> list;
    for (int k = 0; k < pieces.length(); ++k) list.append(pieces[k]);
    CAcEntAdd::AddEntity(list, db, 1);
    replaced.append(ids[i]);
    e->erase();
    e->close();
  }
  return replaced;
}
