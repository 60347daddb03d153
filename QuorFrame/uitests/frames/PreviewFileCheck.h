#pragma once
// Checks of saved pictures by their bytes: the magic of each format, and an enhanced
// metafile walked record by record as a reader does.
#include <cstdint>
#include <map>
#include <string>

namespace frametest {

inline std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

inline bool IsPng(const std::string& b) { return b.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }
inline bool IsBmp(const std::string& b) {
  return b.size() > 54 && b[0] == 'B' && b[1] == 'M' && U32(b, 2) == b.size();
}

// An EMF: header record (type 1) with the " EMF" signature, its byte count equal to the
// file's, records that tile the file exactly and end with EOF (type 14). The number
// of records of each type is returned through counts.
inline bool IsEmf(const std::string& b, std::map<std::uint32_t, int>* counts = nullptr) {
  if (b.size() < 88 || U32(b, 0) != 1 || b.compare(40, 4, " EMF") != 0 || U32(b, 48) != b.size())
    return false;
  std::size_t at = 0;
  std::uint32_t last = 0;
  std::map<std::uint32_t, int> n;
  while (at + 8 <= b.size()) {
    const std::uint32_t type = U32(b, at), size = U32(b, at + 4);
    if (size < 8 || size % 4 != 0 || at + size > b.size()) return false;
    ++n[type];
    last = type;
    at += size;
  }
  if (counts) *counts = n;
  return at == b.size() && last == 14;
}

}  // namespace frametest
