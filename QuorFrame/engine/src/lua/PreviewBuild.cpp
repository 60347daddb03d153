// Preview building: run one action of a script and keep its drawing as the preview.
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JScript.h"
#include "platform/UiHooks.h"

namespace {

int BuildScriptPreview(const std::string& path, const std::string& action, JScript* out) {
  JScript script;
  if (!script.ReadFile(path, 0)) return 0;
  script.SetCurrentAction(action);
  CRunJScriptOut collector(script);
  if (!CLuaScript::ExecuteScript(script, collector)) {
    plat::Ui().MessageBox("\n运行失败，请修改QuorvidQuorcode源代码！", "QuorvidQuorcode", plat::MB_OK);
    return 0;
  }
  JDatabase& db = collector.m_db;
  if (db.m_ImageArray.GetSize() > 0) {
    db.ViewForDatabase(db.m_ImageArray, 0);
    script.m_preview.Database() = db;
    script.m_preview.m_bFitAll = 1;
    script.m_preview.m_rcView = script.m_preview.GetViewRect();
    // A preview that cannot be stored is a failed build: the old file stays.
    if (script.SaveFile(path, 0) != 1) return 0;
  }
  if (out) *out = script;
  return 1;
}

struct PreviewBuilderHook {
  PreviewBuilderHook() { JScript::SetPreviewBuilder(&BuildScriptPreview); }
} g_previewBuilderHook;

}  // namespace
