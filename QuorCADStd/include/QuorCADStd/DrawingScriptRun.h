#pragma once
// A script run inside the host's draws and commands (a script kept in a drawing, a
// view-change script, the person's own QC_RUN) may run as long as it likes. While one
// runs, the host window keeps answering (it paints, serves other programs, and what is
// typed waits), and Esc in it, or a stop asked of the host (a signal, without a
// window), cancels the run.
#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorFrame/CRunningScript.h"
#include "cadhost/HostBusy.h"

namespace cadstdcustom {

class QUORCADSTD_EXPORT DrawingScriptRun {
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
