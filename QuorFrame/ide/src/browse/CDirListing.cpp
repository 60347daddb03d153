/*
 * Reads one folder into a list with the subfolders first and the files after them, each group
 * sorted by name. Links to folders are resolved through RealPath and compared with the folder
 * itself and the caller's ancestors, so a tree can tell where it would descend in circles. The
 * ancestors must therefore be in the form RealPath returns.
 */
#include "QuorFrame/CDirListing.h"

#include <algorithm>
#include <filesystem>

#include "QuorFrame/CBrowseNames.h"
#include "platform/Encoding.h"

namespace fs = std::filesystem;

// A path that cannot be resolved comes back as given, so callers get a usable string in either
// case.
std::string CDirListing::RealPath(const std::string& path) {
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  return ec ? path : real.string();
}

bool CDirListing::List(const std::string& folder, const std::vector<std::string>& exts, int flags,
                       const std::vector<std::string>& ancestors, std::vector<Entry>& out,
                       std::string& error) {
  out.clear();
  error.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    error = "无法读取文件夹“" + folder + "”：" + ec.message();
    return false;
  }
  const std::string self = RealPath(folder);
  std::vector<Entry> dirs, files;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      error = "读取文件夹“" + folder + "”时出错：" + ec.message();
      break;
    }
    Entry e;
    e.path = it->path().string();
    e.name = it->path().filename().string();
    if (!(flags & kHidden) && !e.name.empty() && e.name[0] == '.') continue;
    // A separate code, so an entry that cannot be queried does not look like a failure of the
    // iteration.
    std::error_code ec2;
    e.isLink = it->is_symlink(ec2);
    e.isDir = it->is_directory(ec2);  // follows a link
    if (e.isDir) {
      if (e.isLink) {
        const std::string real = RealPath(e.path);
        // In /a/b, a link to /a is a loop when ancestors holds "/a"; a link to /a/b itself is one
        // without any ancestors.
        e.isLoop = real == self ||
                   std::find(ancestors.begin(), ancestors.end(), real) != ancestors.end();
      }
      dirs.push_back(std::move(e));
    } else if ((flags & kFiles) && it->is_regular_file(ec2) &&
               (exts.empty() || CBrowseNames::IsFile(e.name, exts))) {
      files.push_back(std::move(e));
    }
  }
  // Names without regard to case, each lowered once.
  const auto sortByName = [](std::vector<Entry>& list) {
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(plat::AsciiLower(list[i].name), i);
    // The entries stay in place while their keys are sorted, because the tie-break still reads
    // their names. "B" and "b" share a key, and the plain comparison puts "B" first.
    std::sort(keys.begin(), keys.end(), [&list](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : list[a.second].name < list[b.second].name;
    });
    std::vector<Entry> sorted;
    sorted.reserve(list.size());
    for (const auto& k : keys) sorted.push_back(std::move(list[k.second]));
    list = std::move(sorted);
  };
  sortByName(dirs);
  sortByName(files);
  out = std::move(dirs);
  out.insert(out.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return error.empty();
}
