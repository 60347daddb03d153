#include "QuorStd/QuorStdModule.h"

#include <filesystem>

#include "platform/Folders.h"

namespace QuorStdModule {

// The loaded library does not move while the process runs; font and folder look-ups
// ask for it once per text drawn.
std::string LibraryFile() {
  static const std::string file =
      plat::ModuleFileOf(reinterpret_cast<const void*>(&LibraryFile));
  return file;
}

std::string InstallRoot() {
  std::filesystem::path lib(LibraryFile());
  return lib.parent_path().parent_path().string();
}

}  // namespace QuorStdModule
