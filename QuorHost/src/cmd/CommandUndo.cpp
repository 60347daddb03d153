/*
 * Opens an undo group on the working database when a command starts and closes it when the step
 * object is destroyed, so early returns and exceptions close it too.
 */
#include "cmd/CommandUndo.h"

#include <strings.h>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcEdCommandStack.h"

namespace cadhost {

namespace {
bool WorksTheHistory(const AcEdCommand& cmd) {
  // The group is checked as well, so another group's command named U still gets its undo step.
  if (::strcasecmp(cmd.groupName(), "HOST_BUILTIN") != 0) return false;
  return ::strcasecmp(cmd.globalName(), "U") == 0 || ::strcasecmp(cmd.globalName(), "UNDO") == 0 ||
         ::strcasecmp(cmd.globalName(), "REDO") == 0;
}
}  // namespace

CommandUndoStep::CommandUndoStep(const AcEdCommand& cmd, bool outermost, bool transparent) {
  if (!outermost || transparent || WorksTheHistory(cmd)) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // Kept only if a group really began, so the destructor never ends one it did not open.
  if (db && db->cadhostBeginCommandGroup()) db_ = db;
}

CommandUndoStep::~CommandUndoStep() {
  // The command may have closed its drawing.
  if (db_ && AcDbDatabase::cadhostIsLive(db_)) db_->cadhostEndCommandGroup();
}

}  // namespace cadhost
