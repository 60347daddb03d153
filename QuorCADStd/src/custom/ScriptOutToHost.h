#pragma once
// The plain entities of a run's output database as host entities that belong to no
// drawing: what a script entity keeps and shows. Lines (a zero-length one too: read back,
// it asks for a new run), arcs, circles, polylines, texts and points are made here; every
// other kind by the library's conversion of one model entity, as the drawing gets it.
#include "QuorView/JDatabase.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"

namespace cadstdcustom {

// New host entities for the database's entities that are not erased, in order; the
// caller owns them. Layers are looked up by name in target (the working drawing when
// null) and left at "0" when missing; colours keep their index.
AcArray<void*> ScriptOutToHost(JDatabase& out, AcDbDatabase* target);

}  // namespace cadstdcustom
