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

void CRunJImage::EntityBoolOper() {
  const int method = qcfunc::ReadInt(qcfunc::Param(0));
  if (method < 0 || method > 2) return;
  JSolid* target = qcsolid::OutputSolid(qcfunc::ReadInt(qcfunc::Param(1)));
  if (!target) return;
  for (int id : quor::ReadIdList(qcfunc::Param(2))) {
    JSolid* tool = qcsolid::OutputSolid(id);
    // The operator refuses a solid with itself; skipping it keeps the target whole.
    if (!tool || tool == target) continue;
    BoolOperator::booleanOper(static_cast<BspTree::Method>(method), target, tool);
  }
  target->GetBox();
}

// Slicing, platform operations and rotation act on drawing entities of the CAD host,
// whose plug-in registers its own functions under these names. The output database's
// own entities transform themselves, so nothing here has to change them.
void CRunJImage::EntityBoolSlice() {}
void CRunJImage::EntityOperation() {}
void CRunJImage::EntityRotate() {}
