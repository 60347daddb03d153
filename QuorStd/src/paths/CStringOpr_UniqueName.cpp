#include "QuorStd/CStringOpr.h"
#include "paths/PathText.h"

using quorpaths::StripTrailingSeps;

std::string CStringOpr::GetFilePath(const std::string& folder, const std::string& name,
                                    const std::string& ext, int bUnique,
                                    const std::string& addition) {
  if (name.empty()) return folder;
  std::string dir = quorpaths::ToSlash(folder);
  StripTrailingSeps(dir);
  std::string base = name;
  for (int i = 0; i < 10000; ++i) {
    std::string candidate;
    if (i == 0) {
      candidate = name;
    } else if (i == 1 && !addition.empty()) {
      candidate = name + addition;
      base = candidate;
    } else {
      candidate = IncreaseStr(base, i, 0);
    }
    std::string path =
        GetFilePath(folder.empty() ? std::string() : dir + "/", candidate, ext, std::string());
    StripTrailingSeps(path);
    if (!bUnique) return path;
    // A dangling link counts as taken: writing through it would create its target.
    if (!quorpaths::ExistsExact(path)) return path;
  }
  // Every candidate is taken; handing one back would make the caller overwrite it.
  return std::string();
}

std::string CStringOpr::GetFilePath(const std::string& fileName, int bUnique,
                                    const std::string& addition) {
  return GetFilePath(getPath(fileName), getNameWithoutPath(fileName), getExt(fileName), bUnique,
                     addition);
}
