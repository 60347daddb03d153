// Host switches of the drawing settings.
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

int CAcOpr::setOsMode(const char*) {
  resbuf value;
  value.rbnext = nullptr;
  value.restype = RTSHORT;
  // Midpoint (2), centre (4) and node (8) snaps.
  value.resval.rint = 14;
  return acedSetVar("OSMODE", &value) == RTNORM ? 1 : 0;
}

void CAcOpr::switchToModelSpace() { acedMspace(); }

void CAcOpr::switchToPaperSpace() { acedPspace(); }
