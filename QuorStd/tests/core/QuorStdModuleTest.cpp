#include "QuorStd/QuorStdModule.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(QuorStdModule, InstallRootIsFolderAboveTheLibrary) {
  std::filesystem::path lib(QuorStdModule::LibraryFile());
  EXPECT_EQ(lib.filename(), "libQuorStd.so");
  EXPECT_EQ(lib.parent_path().filename(), "bin");
  EXPECT_EQ(QuorStdModule::InstallRoot(), lib.parent_path().parent_path().string());
}
