// Booleans between mesh solids of the run's output, and the platform hooks that only
// the CAD host gives a meaning.
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/BoolOperator.h"
#include "QuorView/JSolid.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcsolid/SolidOpUtil.h"

JSolid* qcsolid::OutputSolid(int id) {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  JImage* e = out ? out->m_db.OpenId(id) : nullptr;
  return e && e->IsA() == "SOLID" ? static_cast<JSolid*>(e) : nullptr;
}

// Answers "1" when every operation was done, else "0" followed by one text per
// refusal ("<tool id>: <why>"), so that a script can tell a refused boolean from a
// done one and see why.
void CRunJImage::EntityBoolOper() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const int method = qcfunc::ReadInt(qcfunc::Param(0));
  if (method < 0 || method > 2) {
    globe->SetResult("0");
    globe->AddResult("the method is not 0, 1 or 2");
    return;
  }
  JSolid* target = qcsolid::OutputSolid(qcfunc::ReadInt(qcfunc::Param(1)));
  if (!target) {
    globe->SetResult("0");
    globe->AddResult("the target is not a solid");
    return;
  }
  std::vector<std::string> refused;
  for (int id : quor::ReadIdList(qcfunc::Param(2))) {
    JSolid* tool = qcsolid::OutputSolid(id);
    // The operator refuses a solid with itself; skipping it keeps the target whole.
    if (!tool || tool == target) continue;
    std::string why;
    if (!BoolOperator::booleanOper(static_cast<BspTree::Method>(method), target, tool, &why))
      refused.push_back(std::to_string(id) + ": " + why);
  }
  target->GetBox();
  globe->SetResult(refused.empty() ? "1" : "0");
  for (const std::string& r : refused) globe->AddResult(r);
}

// Slicing, platform operations and rotation act on drawing entities of the CAD host,
// whose plug-in registers its own functions under these names. The output database's
// own entities transform themselves, so nothing here has to change them.
void CRunJImage::EntityBoolSlice() {}
void CRunJImage::EntityOperation() {}
void CRunJImage::EntityRotate() {}
