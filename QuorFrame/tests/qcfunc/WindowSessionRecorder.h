#pragma once
// Stands in for a window session: registers recorders under the names the script
// functions open windows by, and the CAD host's command runner, and keeps what each
// call received. Puts the session back as it was when it goes.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "../ReplacedFunction.h"

namespace qctest {

class WindowSessionRecorder {
 public:
  struct Call {
    std::string name;
    std::vector<std::string> params;
    void* object = nullptr;
    bool hasScript = false;
    JScript script;                        // the run frame's or the script window's script
    std::vector<std::string> description;  // a script window's description lines
    void* parent = nullptr;
    int embed = 0;
  };

  WindowSessionRecorder() {
    s_self = this;
    for (const char* name : Names())
      replaced.push_back(std::make_unique<frametest::ReplacedFunction>(name, &Record));
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(CFrameParam::RunFileDir(), ec))
      runFilesBefore.insert(e.path());
  }
  // Puts back what it replaced, and removes the run files handed over, as the host that
  // reads them would: the tests after it find the session as it was.
  ~WindowSessionRecorder() {
    replaced.clear();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(CFrameParam::RunFileDir(), ec))
      if (!runFilesBefore.count(e.path())) std::filesystem::remove(e.path(), ec);
    s_self = nullptr;
  }
  WindowSessionRecorder(const WindowSessionRecorder&) = delete;
  WindowSessionRecorder& operator=(const WindowSessionRecorder&) = delete;

  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const Call& c : calls) names.push_back(c.name);
    return names;
  }
  // The commands handed to the CAD host.
  std::vector<std::string> HostLines() const {
    std::vector<std::string> lines;
    for (const Call& c : calls)
      if (c.name == CHostCommand::kRunnerName) lines.push_back(c.params.empty() ? "" : c.params[0]);
    return lines;
  }

  std::vector<Call> calls;
  // Called while a host command is handed over (the file it names still exists then).
  void (*onHostLine)(const std::string& line) = nullptr;

 private:
  static std::vector<const char*> Names() {
    return {FrameOpeners::kOpenParam,      FrameOpeners::kOpenScript,  FrameOpeners::kOpenScriptLib,
            FrameOpeners::kScriptOpenFile, FrameOpeners::kOpenMniMenu, FrameOpeners::kOpenQcStore,
            IScriptWindow::kOpenName,      CHostCommand::kRunnerName};
  }

  static void Record() {
    CSTDGlobeInfo* globe = STDGlobeInfo();
    Call call;
    call.name = globe->GetRunFunction();
    globe->GetParameter(call.params);
    call.object = globe->GetObject();
    if (call.name == FrameOpeners::kOpenParam) {
      auto* req = static_cast<FrameParamOpenRequest*>(call.object);
      if (req->pScript) {
        call.hasScript = true;
        call.script = *req->pScript;
      }
      req->bOpened = 1;
    } else if (call.name == IScriptWindow::kOpenName) {
      auto* req = static_cast<ScriptWindowOpenRequest*>(call.object);
      call.hasScript = true;
      call.script = req->pOut->m_script;
      call.description = req->pOut->m_saDialog;
      call.parent = req->pParent;
      call.embed = req->bEmbed;
      req->nResult = req->bEmbed ? 0 : 1;
    } else if (call.name == CHostCommand::kRunnerName) {
      if (s_self->onHostLine && !call.params.empty()) s_self->onHostLine(call.params[0]);
      globe->SetResult("1");
    }
    s_self->calls.push_back(call);
  }

  std::vector<std::unique_ptr<frametest::ReplacedFunction>> replaced;
  std::set<std::filesystem::path> runFilesBefore;
  static inline WindowSessionRecorder* s_self = nullptr;
};

}  // namespace qctest
