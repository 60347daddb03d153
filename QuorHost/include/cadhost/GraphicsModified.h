#pragma once
// Entities whose graphics changed (recordGraphicsModified) are told to the views: each
// view that shows the entity's database draws it again.
#include <functional>

#include "cadhost/AcDbObjectId.h"
#include "cadhost/CadHostExport.h"

class AcDbDatabase;

namespace cadhost {

using GraphicsListener = std::function<void(AcDbDatabase* db, AcDbObjectId id)>;

// A key for RemoveGraphicsListener; listeners are told in the order they were added.
CADHOST_EXPORT int AddGraphicsListener(GraphicsListener listener);
CADHOST_EXPORT void RemoveGraphicsListener(int key);

// The views of the database draw all of it again (listeners are told with a null id).
CADHOST_EXPORT void RedrawDrawing(AcDbDatabase* db);

// Entities undrawn for a while (acedRedraw's hide mode, as a drag does with what it
// moves): the views leave them out until they are shown again, by acedRedraw, at the
// end of the drag that moves them, or once the outermost command ends.
CADHOST_EXPORT void HideEntity(AcDbObjectId id, bool hidden);
CADHOST_EXPORT bool EntityHidden(AcDbObjectId id);
// Shows every hidden entity again; false when none was hidden.
CADHOST_EXPORT bool ShowHiddenEntities();

}  // namespace cadhost
