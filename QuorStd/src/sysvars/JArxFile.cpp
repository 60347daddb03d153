#include "QuorStd/JArxFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int JArxFile::ParseLine(const std::string& line, JArxFile& entry) {
  // Only blanks in front and tabs behind go: the list's own writers never produce
  // other padding, and a key may legitimately end in a blank.
  std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  std::size_t last = line.find_last_not_of('\t');
  if (last == std::string::npos || last < first) return 0;
  std::string text = line.substr(first, last - first + 1);

  std::string key = text;
  std::string info = text;
  std::int32_t flag = 1;
  std::size_t eq = text.find('=');
  if (eq != std::string::npos) {
    key = text.substr(0, eq);
    std::string rest = text.substr(eq + 1);
    std::size_t comma = rest.find(',');
    if (comma != std::string::npos) {
      info = rest.substr(comma + 1);
      rest.resize(comma);
    }
    // The flag after "=" counts whether or not a label follows: "X=0" is switched off.
    flag = ParseFlag(rest);
  }
  if (key.empty()) return 0;
  entry.m_sName = key;
  entry.m_sInfo = info;
  entry.m_nFlag = flag;
  return 1;
}

std::int32_t JArxFile::ParseFlag(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(p, &end, 10);
  if (end == p) return 0;
  if (errno == ERANGE || v > INT32_MAX) return v < 0 ? INT32_MIN : INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}
