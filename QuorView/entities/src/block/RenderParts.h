#pragma once
// Rendering of an entity that draws as the parts it explodes into.
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"

namespace quorblock {

// The parts go into the owner's list: each is marked as rendered inside it (−100) so
// that it opens no list of its own.
inline void RenderParts(JImageArray& parts, JBoundingBox& box, unsigned long flags,
                        int colourOption) {
  for (int i = 0; i < parts.GetSize(); ++i) {
    JImage* e = parts.GetAt(i);
    if (!e) continue;
    e->m_nDisplayList = -100;
    e->Render(JPoint3d(), box, flags, colourOption);
  }
}

}  // namespace quorblock
