/*
 * Puts a copy of a file into a folder without overwriting what is there, and reuses a file that
 * already holds the same content.
 */
#include "FileBeside.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Files of different length cannot match, so their contents are not read.
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  // Giving both end iterators makes equal() report a difference when one stream ends early,
  // instead of reading past it.
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

}  // namespace

namespace cadstd {

std::string CopyBeside(const std::string& file, const std::string& folder) {
  std::error_code ec;
  const fs::path src(file);
  if (!fs::is_regular_file(src, ec)) return std::string();
  const fs::path dir(folder.empty() ? "." : folder);
  const std::string stem = src.stem().string(), ext = src.extension().string();
  // n = 0 tries the plain name, later rounds append n to the stem. As an equal file ends the
  // search, repeated calls for an unchanged source do not pile up copies. After 10000 taken names
  // the result is empty.
  for (int n = 0; n < 10000; ++n) {
    const fs::path target =
        dir / (n == 0 ? src.filename().string() : stem + std::to_string(n) + ext);
    if (!fs::exists(target, ec)) {
      if (!fs::copy_file(src, target, ec) || ec) return std::string();
      return target.string();
    }
    // Copying a file onto itself would empty it; an equal file serves as it is.
    if (fs::equivalent(src, target, ec) || SameContent(src, target)) return target.string();
  }
  return std::string();
}

}  // namespace cadstd
