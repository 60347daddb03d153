#pragma once
// A script kept in a drawing runs inside the host's draws and commands, as long as it
// likes. While one runs, the host window keeps answering (it paints, serves other
// programs, and what is typed waits), and Esc in it, or a stop asked of the host (a
// signal, without a window), cancels the run, as it cancels the user's own runs.
#include "QuorFrame/CRunningScript.h"
#include "cadhost/HostBusy.h"

namespace cadstdcustom {

class DrawingScriptRun {
 public:
  DrawingScriptRun();
  ~DrawingScriptRun();
  DrawingScriptRun(const DrawingScriptRun&) = delete;
  DrawingScriptRun& operator=(const DrawingScriptRun&) = delete;

 private:
  cadhost::BusyScope busy_;
  CRunningScript::RunPoll before_;
};

}  // namespace cadstdcustom
