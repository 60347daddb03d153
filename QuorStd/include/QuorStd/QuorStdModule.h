#pragma once
// Where the QuorStd library itself lives: the install root is the folder above it.
#include <string>

#include "QuorStd/QuorStdExport.h"

namespace QuorStdModule {
// Full path of the loaded QuorStd library file.
QUORSTD_EXPORT std::string LibraryFile();
// The install root: the folder above the library's own folder, without a trailing "/".
QUORSTD_EXPORT std::string InstallRoot();
}  // namespace QuorStdModule
