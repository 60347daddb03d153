#pragma once
// Vector helpers shared by the BSP trees and the mesh booleans.
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"

namespace quorbsp {

// The point as a direction (w = 0).
inline JVector V(const JPoint3d& p) { return JVector(p.x, p.y, p.z, 0); }

// Newell normal (twice the vector area) of a polygon.
inline JVector Newell(const JPoint3dArray& pts) {
  double x = 0, y = 0, z = 0;
  const int n = pts.GetSize();
  for (int i = 0; i < n; ++i) {
    const JPoint3d& p = pts[i];
    const JPoint3d& q = pts[(i + 1) % n];
    x += (p.y - q.y) * (p.z + q.z);
    y += (p.z - q.z) * (p.x + q.x);
    z += (p.x - q.x) * (p.y + q.y);
  }
  return JVector(x, y, z, 0);
}

}  // namespace quorbsp
