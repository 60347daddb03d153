/*
 * Looks up the library's own file through the platform layer.
 */
#include "QuorView/QuorViewModule.h"

#include "platform/Folders.h"

namespace QuorViewModule {

// The function's own address serves as the lookup key.
std::string LibraryFile() { return plat::ModuleFileOf(reinterpret_cast<const void*>(&LibraryFile)); }

}  // namespace QuorViewModule
