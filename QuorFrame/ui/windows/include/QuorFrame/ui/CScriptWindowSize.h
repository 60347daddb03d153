#pragma once
// How large the script window that a window-layout run described turns out: the window
// is built hidden from the run's collector and measured by the union of its child
// windows. The editor's run reports it so that the author can size the window.
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QWidget;
class JScript;
class CRunJScriptOut;

class QUORFRAMEUI_EXPORT CScriptWindowSize {
 public:
  // right and bottom of the union of every child window, each in the coordinates of
  // its own parent; false when the window could not be built.
  static bool Measure(JScript& script, CRunJScriptOut& out, QWidget* parent, int& right,
                      int& bottom);
};
