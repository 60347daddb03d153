#pragma once
// Text helpers the program's sources share.
#include <string>

namespace quorscript::apptext {

// ASCII letters lowered; other bytes (UTF-8 included) kept.
inline std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace quorscript::apptext
