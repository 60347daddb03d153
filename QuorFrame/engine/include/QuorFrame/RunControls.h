#pragma once
// The progress bar and status bar a caller hands into a script run. Windows implement
// them over their widgets; a run without a window passes null, tests pass recorders.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CProgressCtrl {
 public:
  virtual ~CProgressCtrl();
  virtual void SetRange(int lo, int hi) = 0;
  virtual void SetPos(int pos) = 0;
  virtual int GetPos() const = 0;
  virtual void SetStep(int step) = 0;
  // False once the control's window is gone.
  virtual bool HasWindow() const = 0;
};

class QUORFRAME_EXPORT CStatusBar {
 public:
  virtual ~CStatusBar();
  virtual void SetPaneText(int pane, const std::string& text) = 0;
  virtual std::string GetPaneText(int pane) const = 0;
  virtual bool HasWindow() const = 0;
};

// The 3-D control a run draws into; only its pointer travels through the run state.
class CQuor3DCtrl;
