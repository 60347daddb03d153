#pragma once
// The script editor frame as the core knows it: a script window of the editor-frame
// type. The editor's window class derives from it, so a look-up in the window registry
// can tell an editor frame from any other window registered under the same key.
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT IScriptEditorFrame : public IScriptVarWnd {
 public:
  ~IScriptEditorFrame() override;
  int ScriptWndType() const final { return kEditorFrame; }
};
