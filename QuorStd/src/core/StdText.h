#pragma once
// Path and file helpers that sources of several topics share (not exported).
#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace quorstd_detail {

// Every "\" turned into "/".
inline std::string Slashes(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// A regular file, or a link to one.
inline bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace quorstd_detail
