#pragma once
// What a command shows while the pointer moves, for the views to draw over the drawing:
// the entity a jig places (as its last update left it), a selection set being dragged
// (with the matrix the drag callback gave for the last sample), and a rubber band from
// a base point to the pointer (a line, or the rectangle of a window's opposite corner).
// The editor sets them for the length of the input call that shows them; a view that
// draws them is told whenever they change.
#include <functional>
#include <vector>

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/CadHostExport.h"

class AcDbEntity;

namespace cadhost {

struct DragGraphics {
  enum class Band { None, Line, Rectangle };
  const AcDbEntity* entity = nullptr;  // a jig's entity (not in any drawing)
  std::vector<AcDbObjectId> ids;       // a dragged selection set
  AcGeMatrix3d xform;                  // where the set is shown (applied to each)
  bool moved = false;                  // the set was sampled at least once
  Band band = Band::None;
  AcGePoint3d base;  // world coordinates
  bool Empty() const { return !entity && ids.empty() && band == Band::None; }
};

CADHOST_EXPORT const DragGraphics& CurrentDragGraphics();

// A key for RemoveDragListener.
CADHOST_EXPORT int AddDragListener(std::function<void()> listener);
CADHOST_EXPORT void RemoveDragListener(int key);

// Shows what the scope is given while it lives and what was shown before once it ends
// (input calls nest: a transparent ZOOM inside a jig).
class CADHOST_EXPORT DragScope {
 public:
  DragScope();
  ~DragScope();
  DragScope(const DragScope&) = delete;
  DragScope& operator=(const DragScope&) = delete;
  void ShowEntity(const AcDbEntity* entity);
  void ShowSet(std::vector<AcDbObjectId> ids);
  void MoveSet(const AcGeMatrix3d& xform);
  void ShowBand(DragGraphics::Band band, const AcGePoint3d& base);

 private:
  DragGraphics before_;
};

}  // namespace cadhost
