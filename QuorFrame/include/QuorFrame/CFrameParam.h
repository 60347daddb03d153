#pragma once
// The run frame of a script. Only what a run without a window needs is here so far: the
// output actions that follow a run.
#include "QuorFrame/QuorFrameExport.h"

class CRunJScriptOut;

class QUORFRAME_EXPORT CFrameParam {
 public:
  // After a run whose current action draws (kind 0) or runs in the background (kind 6):
  // hands the script to the CAD host ("QC_RUN"). A script without a file on disk goes
  // through a temporary copy in the private temporary folder, removed afterwards.
  // Returns what the host answered (0 when it could not be reached or nothing was sent).
  static int RunScriptOutExeMethods(CRunJScriptOut& out);
};
