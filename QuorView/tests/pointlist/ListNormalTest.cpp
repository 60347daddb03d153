#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"

#include <gtest/gtest.h>

TEST(ListNormal, FirstThreeDistinctPointsGiveTheWinding) {
  JPoint3dArray ccw;
  for (const JPoint3d& p : {JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(1, 0, 0),
                            JPoint3d(1, 0, 0), JPoint3d(1, 1, 0)})
    ccw.Add(p);
  const JVector up(ccw);
  EXPECT_NEAR(up.x, 0, 1e-12);
  EXPECT_NEAR(up.y, 0, 1e-12);
  EXPECT_NEAR(up.z, 1, 1e-12);

  JPoint3dArray cw(JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), JPoint3d(1, 0, 0));
  EXPECT_NEAR(JVector(cw).z, -1, 1e-12);

  // Fewer than three distinct points: no normal.
  JPoint3dArray two(JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(0, 0, 0));
  const JVector none(two);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_EQ(none.z, 0);
  EXPECT_EQ(JVector(JPoint3dArray()).z, 0);
}
