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

  // Shown or hidden for a script that works in the drawing behind it; the platform
  // window follows through OnShown.
  void ShowScriptWnd(bool show) {
    m_bShown = show;
    OnShown(show);
  }
  bool IsScriptWndShown() const { return m_bShown; }
  // Whether the script marked its values as changed.
  void SetModifyFlag(int modified) { m_nModify = modified; }
  int GetModifyFlag() const { return m_nModify; }

 protected:
  virtual void OnShown(bool) {}

 private:
  bool m_bShown = true;
  int m_nModify = 0;
};
