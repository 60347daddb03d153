/*
 * Scans the list for the point nearest to p; on a tie the lowest index wins, and an empty list
 * gives -1.
 */
#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"

int CGeometry3D::FindDisMinPos(const JPoint3dArray& list, const JPoint3d& p) {
  int best = -1;
  double bestDist = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    const double d = GetLength(p, list[i], 1);
    if (best < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}
