#pragma once
// A window that shows a script's variables (parameter dialog, run frame, editor frame,
// run-time script window). The run state finds such windows in the window registry
// and pushes variable lists into them; any other registered window is of type -1.
#include <string>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/CWndRegistry.h"

class JVariableArray;

class QUORFRAME_EXPORT IScriptVarWnd : public CRegWnd {
 public:
  enum WndType {
    kParamDialog = 0,   // parameter dialog
    kRunFrame = 1,      // run frame
    kEditorFrame = 2,   // script editor frame
    kScriptWindow = 3,  // run-time script window
  };
  ~IScriptVarWnd() override;

  // One of WndType.
  virtual int ScriptWndType() const = 0;
  // Replaces the variable list the window shows (the window keeps its own copy).
  virtual void SetVarArray(const JVariableArray& vars) = 0;
  // Redraws the variables; row -1 redraws them all.
  virtual void RefreshVariables(int row) = 0;
  // Name given by the script's `autoname`.
  virtual void SetAutoName(const std::string& name) = 0;
};
