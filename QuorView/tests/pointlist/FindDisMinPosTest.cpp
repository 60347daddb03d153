/*
 * Checks that the nearest-point search returns -1 for an empty list, measures in space and keeps
 * the lowest index on ties.
 */
#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"

#include <gtest/gtest.h>

TEST(FindDisMinPos, NearestInSpaceFirstOfTiesWins) {
  JPoint3dArray list;
  EXPECT_EQ(CGeometry3D::FindDisMinPos(list, JPoint3d()), -1);
  list.Add(JPoint3d(5, 0, 0));
  list.Add(JPoint3d(1, 0, 0));
  list.Add(JPoint3d(-1, 0, 0));
  EXPECT_EQ(CGeometry3D::FindDisMinPos(list, JPoint3d(0, 0, 0)), 1);
  // Height counts: the plan-nearest point lies far above.
  list.Add(JPoint3d(0.1, 0, 50));
  EXPECT_EQ(CGeometry3D::FindDisMinPos(list, JPoint3d(0, 0, 0)), 1);
  // From height 49 the last point is 1 away, the others 49 or more.
  EXPECT_EQ(CGeometry3D::FindDisMinPos(list, JPoint3d(0.1, 0, 49)), 3);
}
