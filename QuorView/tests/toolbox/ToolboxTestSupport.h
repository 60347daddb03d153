#pragma once
// The point check and point lists the geometry toolbox tests share.
#include <gtest/gtest.h>

#include <vector>

#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"

namespace toolboxtest {

inline void ExpectPoint(const JPoint3d& got, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
  EXPECT_NEAR(got.z, z, tol);
}

inline JPoint3dArray List(const std::vector<JPoint3d>& pts) {
  JPoint3dArray a;
  for (const JPoint3d& p : pts) a.Add(p);
  return a;
}

}  // namespace toolboxtest
