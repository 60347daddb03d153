#pragma once
// Finding a font file by name in the font folders, shared by the shape-font and
// TrueType caches so both confine a drawing's font name to those folders alike.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Encoding.h"

namespace textdraw {

// The last part of a '/'-separated name without a drive letter; empty when nothing
// usable is left, so a name never leads out of the font folders.
inline std::string BareFileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::size_t from = slash == std::string::npos ? 0 : slash + 1;
  if (path.size() >= from + 2 && path[from + 1] == ':') from += 2;
  std::string name = path.substr(from);
  if (name == "." || name == "..") name.clear();
  return name;
}

// A file of that name (letter case aside) directly inside folder; empty when none.
inline std::string FileInFolder(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exact = fs::path(folder) / name;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (plat::EqualsNoCase(it->path().filename().string(), name) && it->is_regular_file(ec))
      return it->path().string();
  }
  return std::string();
}

}  // namespace textdraw
