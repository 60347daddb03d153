// The editor frame as the core opens it by name: a window session registers the openers
// when the window library loads; a run without windows has none.
#include <string>

#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/STDStartUp.h"

namespace {

void Opened(CFrameScript* frame, const std::string& file) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (!frame) {
    g->SetResult("0");
    return;
  }
  if (!file.empty() && CStringOpr::FindFile(file)) frame->SetFilePath(file);
  g->SetResult("1");
}

void OpenScript() {
  CFrameScript* frame = nullptr;
  CFrameScript::CreateFrame(frame, nullptr, 0);
  Opened(frame, STDGlobeInfo()->GetParameter(0));
}

void OpenScriptLib() {
  CFrameScript* frame = nullptr;
  CFrameScript::CreateFrame(frame, nullptr, 1, STDGlobeInfo()->GetParameter(0));
  Opened(frame, std::string());
}

void ScriptOpenFile() {
  auto* editor = static_cast<IScriptEditorFrame*>(STDGlobeInfo()->GetObject());
  Opened(dynamic_cast<CFrameScript*>(editor), STDGlobeInfo()->GetParameter(0));
}

void RegisterScriptFrame() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction(FrameOpeners::kOpenScript, &OpenScript, 0);
  g->AddFunction(FrameOpeners::kOpenScriptLib, &OpenScriptLib, 0);
  g->AddFunction(FrameOpeners::kScriptOpenFile, &ScriptOpenFile, 0);
}

struct ScriptFrameFunctionsStartUp {
  ScriptFrameFunctionsStartUp() { STDAddStartUpStep(&RegisterScriptFrame); }
} g_scriptFrameFunctionsStartUp;

}  // namespace
