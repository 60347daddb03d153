#pragma once
// Checks the arc and circle construction tests share.
#include <gtest/gtest.h>

#include <string>

#include "QuorView/JPoint3d.h"

namespace arcstest {

inline void ExpectAt(const JPoint3d& p, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-9) << what;
}

}  // namespace arcstest
