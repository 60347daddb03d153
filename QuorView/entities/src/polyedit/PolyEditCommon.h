#pragma once
// Helpers shared by the polyline editing sources.
#include "QuorView/JPolyLine.h"

namespace quorpolyedit {

// The geometry changed: cached extents and the compiled drawing are stale.
inline void GeometryChanged(JPolyLine& pl) {
  pl.ReleaseDisplayList();
  pl.m_Box.clear();
  pl.m_Rect.clear();
}

}  // namespace quorpolyedit
