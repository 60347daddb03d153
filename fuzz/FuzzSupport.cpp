/*
 * Gives a fuzz target its folder, its input files and its one-time setup. The first ScratchDir
 * call makes the folder, and later calls return the same path. In the seed mode Initialize sets
 * seedDir, which turns Seed on, runs makeSeeds and exits before an input is read.
 */
#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace quorfuzz {

namespace {

std::string seedDir;
int seedCount = 0;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string base = "/tmp";
    struct stat st {};
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) base = "/dev/shm";
    std::string templ = base + "/quorfuzz-XXXXXX";
    // mkdtemp writes the unique ending over the X's in place, so it needs the string's own
    // writable buffer.
    if (!::mkdtemp(templ.data())) std::abort();
    return templ;
  }();
  return dir;
}

std::string InputFile(const uint8_t* data, std::size_t size, const std::string& name) {
  std::string path = ScratchDir() + "/" + name;
  WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  return path;
}

void Seed(const std::string& name, const std::string& bytes) {
  if (seedDir.empty()) return;
  // The running number keeps equal names apart: a first seed called "empty" becomes "001-empty".
  WriteBytes(seedDir + "/" + plat::CFormat("%03d-", ++seedCount) + name, bytes);
}

void Initialize(void (*makeSeeds)()) {
  // Making the path before the atexit call below matters: statics built earlier are destroyed
  // later, so the handler can still use the string.
  const std::string& scratch = ScratchDir();
  std::filesystem::create_directories(scratch + "/config");
  std::filesystem::create_directories(scratch + "/data");
  ::setenv("QUORVID_CONFIG_DIR", (scratch + "/config").c_str(), 1);
  ::setenv("QUORVID_DATA_DIR", (scratch + "/data").c_str(), 1);
  static plat::HeadlessUiHost silent;
  silent.echo = false;
  plat::SetUiHost(&silent);
  // The scratch folder goes with the process, however it ends.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir(), ec);
  });

  if (const char* dir = std::getenv("QUOR_FUZZ_SEEDS"); dir && *dir) {
    seedDir = dir;
    std::filesystem::create_directories(seedDir);
    makeSeeds();
    std::fprintf(stderr, "%d seeds written to %s\n", seedCount, seedDir.c_str());
    std::exit(0);
  }
}

}  // namespace quorfuzz
