#include <gtest/gtest.h>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"

TEST(FrameGlobeInfoTest, OneObjectWithTheSettingsFileInTheLocationFolder) {
  CFrameGlobeInfo* info = FrameGlobeInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info, FrameGlobeInfo());
  EXPECT_EQ(info->IsBuildScript(), 0);
  info->m_bBuildScript = 1;
  EXPECT_EQ(FrameGlobeInfo()->IsBuildScript(), 1);
  info->m_bBuildScript = 0;
  EXPECT_EQ(info->GetSettFile(), STDGlobeInfo()->GetLocaPath() + "Frame.ini");
}
