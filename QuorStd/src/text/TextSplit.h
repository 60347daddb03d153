#pragma once
// The list split the text members share: every occurrence of sep ends a piece, empty
// pieces stay, an empty text gives no piece. Byte search is safe on UTF-8 because a
// whole separator can only match at a character boundary.
#include <string>
#include <string_view>
#include <vector>

namespace quortext {

inline std::vector<std::string> SplitKeepEmpty(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  if (sep.empty()) {
    out.emplace_back(text);
    return out;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t hit = text.find(sep, start);
    if (hit == std::string_view::npos) break;
    out.emplace_back(text.substr(start, hit - start));
    start = hit + sep.size();
  }
  out.emplace_back(text.substr(start));
  return out;
}

// Replaces every occurrence of from by to, left to right, without rescanning the
// replacement.
inline void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t hit = s.find(from, start);
    if (hit == std::string::npos) break;
    out.append(s, start, hit - start);
    out.append(to);
    start = hit + from.size();
  }
  out.append(s, start, std::string::npos);
  s.swap(out);
}

}  // namespace quortext
