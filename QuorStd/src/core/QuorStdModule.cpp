#include "QuorStd/QuorStdModule.h"

#include <filesystem>

#include "platform/Folders.h"

namespace QuorStdModule {

std::string LibraryFile() { return plat::ModuleFileOf(reinterpret_cast<const void*>(&LibraryFile)); }

std::string InstallRoot() {
  std::filesystem::path lib(LibraryFile());
  return lib.parent_path().parent_path().string();
}

}  // namespace QuorStdModule
