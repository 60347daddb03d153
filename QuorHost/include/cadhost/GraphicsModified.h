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

}  // namespace cadhost
