#pragma once
// Where the QuorView library itself lives.
#include <string>

#include "QuorView/QuorViewExport.h"

namespace QuorViewModule {
// Full path of the loaded QuorView library file.
QUORVIEW_EXPORT std::string LibraryFile();
}  // namespace QuorViewModule
