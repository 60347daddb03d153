#pragma once
// Small helpers shared by tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quortest {

// A fresh empty folder below the test program's private root.
inline std::string FreshDir(const std::string& name) {
  static int counter = 0;
  const char* root = std::getenv("QUORVID_TEST_ROOT");
  std::filesystem::path p = std::filesystem::path(root ? root : "/tmp") / "work" /
                            (name + "-" + std::to_string(++counter));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Drops the once-a-process notice that a missing shape font is drawn in another face:
// which test meets it first depends on the order tests run in.
inline void DropFontNotices(std::vector<std::string>& diagnostics) {
  std::erase_if(diagnostics, [](const std::string& d) { return d.rfind("The shape font ", 0) == 0; });
}

}  // namespace quortest
