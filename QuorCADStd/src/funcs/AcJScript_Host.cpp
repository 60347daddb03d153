// Script functions that act on the host itself: the script kept for view changes, layers
// and the suite's own commands.
#include <memory>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorCADStd/DrawingScriptRun.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "cadhost/AcDbDatabase.h"
#include "platform/UiHooks.h"

namespace {

const char* const kViewKey = "ACVIEWCHANGED";

// The kept view script belongs to the plug-in; the registry's table of named objects
// only points at it, so replacing or switching it off frees it exactly once, and the
// handler never runs a script the table no longer names.
std::unique_ptr<JScript>& ViewScript() {
  static std::unique_ptr<JScript> script;
  return script;
}

void ViewScriptOff() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  reg->DelFunction(CCADSTDGlobeInfo::kViewChanged, 0);
  reg->DelCalc(kViewKey, 0);
  ViewScript().reset();
}

}  // namespace

void AcJScript::AcadViewChanged() {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  const int on = ParamInt(0);
  const std::string given = ParamText(1), action = ParamText(2);
  reg->SetResult("0");
  if (on <= 0) {
    ViewScriptOff();
    reg->SetResult("1");
    return;
  }
  // The script runs again on every view change: it comes from the running script's
  // folder or an absolute path, never from wherever the process happens to stand.
  const std::string path = RunPath(given);
  if (path.empty()) return;
  // Registered by a script kept in a drawing, the script is the drawing's: read only
  // where that script may read, and marked, so every later run of it is restricted.
  if (CLuaRestricted::RefuseRead("QC_AcViewChanged", path)) return;
  auto script = std::make_unique<JScript>();
  if (!script->ReadFile(path, 0)) return;
  int act = script->m_actions.FindByName(action, -1);
  if (act < 0) act = std::atoi(action.c_str());
  script->SetCurrentAction(act);
  reg->DelCalc(kViewKey, 0);
  ViewScript() = std::move(script);
  reg->AddCalc(kViewKey, static_cast<void*>(ViewScript().get()), nullptr, 0);
  reg->AddFunction(CCADSTDGlobeInfo::kViewChanged, &AcJScript::OnACADViewChanged, 1);
  reg->SetResult("1");
}

void AcJScript::OnACADViewChanged() {
  JScript* kept = ViewScript().get();
  if (!kept || STDGlobeInfo()->GetCalc(kViewKey) != kept) return;
  JScript run = *kept;
  AcGePoint3d lowerLeft, upperRight;
  if (CAcOpr::GetScreenView(lowerLeft, upperRight)) {
    const AcGePoint3d centre = lowerLeft + (upperRight - lowerLeft) * 0.5;
    run.m_variables.SetValue("ptCur", CAcGeo3D::SetAcGePoint3D(centre), 0);
  }
  AddOnlyACADScript(run.m_asRunLines1);
  run.m_nRun2 = 0;
  CRunJScriptOut out(run);
  bool ran = false;
  {
    // Run on every view change, a script that does not end must not hold the window:
    // it paints and answers meanwhile, and Esc stops the run (which switches it off).
    const cadstdcustom::DrawingScriptRun responsive;
    ran = CLuaScript::ExecuteScript(out.m_script, out);
  }
  if (ran) return;
  const std::string file = kept->m_sFilePath;
  ViewScriptOff();
  plat::Ui().MessageBox("\n视口联动脚本运行失败，请修改相关QuorvidQuorcode文件！\n" + file, "", 0);
}

void AcJScript::AddLayer() {
  const std::string name = ParamText(0), lineType = ParamText(2);
  const int colour = ParamInt(1);
  const int update = ParamInt(3) != 0 ? 1 : 0;
  const CAcDocLock lock;
  int created = 1;
  const AcDbObjectId id = CAcLayerOpr::AddLayer(name.c_str(), colour, lineType.c_str(),
                                                acdbHostApplicationServices()->workingDatabase(), update, &created);
  CSTDGlobeInfo* reg = STDGlobeInfo();
  reg->SetResult(NumberText(id.isNull() ? 0 : 1));
  reg->AddResult(NumberText(created));
}

void AcJScript::Command() {
  std::vector<std::string> params;
  STDGlobeInfo()->GetParameter(params);
  // The user's own script starts suite and host commands; nothing with a key in it.
  CADSTDGlobeInfo()->RunScriptCmd(ParamText(0), params);
}
