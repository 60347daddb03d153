#include "QuorCADStd/DrawingScriptRun.h"

namespace cadstdcustom {

DrawingScriptRun::DrawingScriptRun() : before_(CRunningScript::GetRunPoll()) {
  // The Lua host's hook calls the poll now and then while the script's code runs; the
  // cancel it asks for stops the run there.
  CRunningScript::SetRunPoll([this] {
    if (busy_.Poll()) RunningScript()->RequestAbort();
  });
}

DrawingScriptRun::~DrawingScriptRun() { CRunningScript::SetRunPoll(before_); }

}  // namespace cadstdcustom
