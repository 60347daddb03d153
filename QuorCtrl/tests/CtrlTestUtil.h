#pragma once
// Helpers of the control tests: fresh folders.
#include <filesystem>
#include <string>

#include "QuorMouseTest.h"
#include "platform/Folders.h"

namespace ctrltest {

// An empty folder of the given name below the process's temporary folder.

inline std::string FreshDir(const std::string& name) {
  const std::string dir = plat::ProcessTempDir() + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace ctrltest
