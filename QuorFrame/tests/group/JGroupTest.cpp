#include <gtest/gtest.h>

#include "QuorFrame/JGroup.h"

TEST(JGroupSmoke, TypeNames) {
  JGroup g;
  EXPECT_EQ(g.IsA(), "GROUP");
}
