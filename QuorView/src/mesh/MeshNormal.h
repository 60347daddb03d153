#pragma once
// The winding normal of an outline: the unit normal of its first three distinct
// points, (0,0,0,0) when there are not three.
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"

namespace quorview::mesh {

inline JVector OutlineNormal(const JPoint3dArray& pts) {
  const int n = pts.GetSize();
  int i0 = -1, i1 = -1;
  for (int i = 0; i < n; ++i) {
    if (i0 < 0) {
      i0 = i;
    } else if (i1 < 0) {
      if (pts[i] != pts[i0]) i1 = i;
    } else if (pts[i] != pts[i0] && pts[i] != pts[i1]) {
      return JVector(pts[i0], pts[i1], pts[i]);
    }
  }
  return JVector(0, 0, 0, 0);
}

}  // namespace quorview::mesh
