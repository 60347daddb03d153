/*
 * Checks that JMath::sqrt gives zero for negative input while letting NaN through as NaN.
 */
#include "QuorView/JMath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(JMath, SqrtOfNegativeIsZero) {
  EXPECT_EQ(JMath::sqrt(-4), 0.0);
  EXPECT_EQ(JMath::sqrt(-1e-300), 0.0);
  EXPECT_EQ(JMath::sqrt(0), 0.0);
  EXPECT_DOUBLE_EQ(JMath::sqrt(9), 3.0);
  EXPECT_TRUE(std::isnan(JMath::sqrt(NAN)));
}
