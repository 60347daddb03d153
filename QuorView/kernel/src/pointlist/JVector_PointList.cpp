#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"

// The normal of a point list: of its first three distinct points, so a list that
// repeats its start is measured where it turns.
JVector::JVector(const JPoint3dArray& pts) : x(0), y(0), z(0), w(0) {
  const int n = pts.GetSize();
  int i = 0;
  if (n == 0) return;
  const JPoint3d& p0 = pts[0];
  for (i = 1; i < n && pts[i] == p0; ++i) {
  }
  if (i >= n) return;
  const JPoint3d& p1 = pts[i];
  for (++i; i < n && (pts[i] == p0 || pts[i] == p1); ++i) {
  }
  if (i >= n) return;
  *this = JVector(p0, p1, pts[i]);
}
