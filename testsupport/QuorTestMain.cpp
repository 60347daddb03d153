// Every test program runs with its own empty per-user folders and temporary folder,
// in the "C" numeric locale, so no test sees a user's settings or another test's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string base = (std::filesystem::temp_directory_path() / "quortest-XXXXXX").string();
  if (!mkdtemp(base.data())) return 2;
  for (const char* sub : {"config", "data", "runtime", "tmp", "home", "cache"})
    std::filesystem::create_directories(base + "/" + sub);
  setenv("QUORVID_CONFIG_DIR", (base + "/config").c_str(), 1);
  setenv("QUORVID_DATA_DIR", (base + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
  setenv("TMPDIR", (base + "/tmp").c_str(), 1);
  setenv("HOME", (base + "/home").c_str(), 1);
  setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
  unsetenv("QUORVID_CACHE_DIR");
  setenv("QUORVID_TEST_ROOT", base.c_str(), 1);
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return rc;
}
