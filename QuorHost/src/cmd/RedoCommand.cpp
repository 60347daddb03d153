// REDO: puts back what the last U or UNDO took, as long as nothing changed since.
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"

void cadhostCmdRedo() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db && !db->redoGroup()) cadhost::Host::Current().Print("\nNothing to redo.\n");
}
