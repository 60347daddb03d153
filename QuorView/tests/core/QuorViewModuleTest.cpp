/*
 * Checks that the module's reported library path exists on disk and ends in libQuorView.so.
 */
#include "QuorView/QuorViewModule.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(QuorViewModule, LibraryFileIsTheLoadedLibrary) {
  const std::string file = QuorViewModule::LibraryFile();
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(std::filesystem::path(file).filename().string(), "libQuorView.so");
}
