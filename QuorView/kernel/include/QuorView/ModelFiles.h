#pragma once
// Names of files that a model file refers to (texture images, material libraries,
// referenced drawings) come from outside. These keep them inside the model's folder.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

namespace quor {

// Largest referenced file read into memory (texture images, material libraries).
inline constexpr std::uint64_t kMaxReferencedFileBytes = 256ull << 20;

// The last component of name ("\" counts as a separator too), without control
// characters and drive prefixes. "" for an empty name, "." or "..".
QUORVIEW_EXPORT std::string SafeFileName(const std::string& name);

// SafeFileName(name), made unique against used (case-insensitively, as paths compare)
// by "_1", "_2" ... before the extension, and added to used. "" when name is unsafe.
QUORVIEW_EXPORT std::string UniqueFileName(const std::string& name, std::set<std::string>& used);

// The file that reference names relative to folder, or "" when the reference is empty,
// absolute (also in a Windows form) or leads outside folder, also through symbolic
// links. "\" is read as "/". The file need not exist.
QUORVIEW_EXPORT std::string ResolveInside(const std::string& folder, const std::string& reference);

// Reads a whole file of at most maxBytes; false (out empty) when it cannot be opened,
// is not a regular file or is larger.
QUORVIEW_EXPORT bool ReadFileCapped(const std::string& path, std::vector<unsigned char>& out,
                                    std::uint64_t maxBytes = kMaxReferencedFileBytes);

}  // namespace quor
