/*
 * Transforms a list's points in place, one by one.
 */
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3dArray.h"

int JMatrix::Transform(JPoint3dArray& pts) const {
  for (JPoint3d& p : pts) Transform(p);
  return 1;
}
