#include "QuorStd/CSTDGlobeInfo.h"

#include <gtest/gtest.h>

TEST(CSTDGlobeInfo, OneObjectForTheProcess) {
  CSTDGlobeInfo* p = STDGlobeInfo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, STDGlobeInfo());
  EXPECT_EQ(p->m_sSoftName, "QuorCAD");
}
