#pragma once
// Text helpers the window operations share: names and key words compare in lower
// case, byte by byte through std::tolower.
#include <cctype>
#include <string>

namespace wndtext {

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace wndtext
