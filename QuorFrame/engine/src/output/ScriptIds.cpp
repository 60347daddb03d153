#include "QuorFrame/ScriptIds.h"

#include <cctype>
#include <cstdint>

namespace quor {

namespace {

// A whole non-negative decimal number, or -1 when the text is anything else.
int64_t Whole(const std::string& s, std::size_t b, std::size_t e) {
  if (b >= e) return -1;
  int64_t v = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    v = v * 10 + (s[i] - '0');
    if (v > INT32_MAX) return -1;
  }
  return v;
}

}  // namespace

std::vector<int> ReadIdList(const std::string& text, bool keepMinusOne) {
  std::vector<int> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    std::size_t b = start, e = end;
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    const std::string piece = text.substr(b, e - b);
    if (piece == "-1") {
      if (keepMinusOne) ids.push_back(-1);
    } else if (const std::size_t dash = piece.find('-'); dash == std::string::npos) {
      const int64_t v = Whole(piece, 0, piece.size());
      if (v >= 0) ids.push_back(static_cast<int>(v));
    } else {
      const int64_t a = Whole(piece, 0, dash), z = Whole(piece, dash + 1, piece.size());
      // The whole list is bounded too, so many long runs cannot add up to billions.
      if (a >= 0 && z >= a && z - a < kMaxIdRun &&
          static_cast<int64_t>(ids.size()) + (z - a + 1) <= kMaxIdRun)
        for (int64_t v = a; v <= z; ++v) ids.push_back(static_cast<int>(v));
    }
    start = end + 1;
  }
  return ids;
}

}  // namespace quor
