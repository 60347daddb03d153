#include "drag/JigPreview.h"

#include <new>

#include "cadhost/AcDbEntity.h"
#include "cadhost/AcHeap.h"

namespace cadstd_drag {

void* HeapAlloc(std::size_t size) {
  void* p = acHeapAlloc(nullptr, size);
  if (!p) throw std::bad_alloc();
  return p;
}

void HeapFree(void* p) {
  if (p) acHeapFree(nullptr, p);
}

bool DrawAndDelete(AcArray<void*> entities, AcGiWorldDraw* draw) {
  for (int i = 0; i < entities.length(); ++i) {
    auto* e = static_cast<AcDbEntity*>(entities[i]);
    if (!e) continue;
    if (draw && !draw->regenAbort()) {
      AcGiSubEntityTraits& traits = draw->subEntityTraits();
      traits.setLayer(e->layerId());
      if (!e->linetypeId().isNull()) {
        traits.setLineType(e->linetypeId());
        traits.setLineWeight(e->lineWeight());
      }
      traits.setLineTypeScale(e->linetypeScale());
      traits.setColor(static_cast<uint16_t>(e->colorIndex()));
      e->worldDraw(draw);
    }
    delete e;
  }
  return true;
}

}  // namespace cadstd_drag
