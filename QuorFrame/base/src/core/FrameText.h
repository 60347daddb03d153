#pragma once
// Small text helpers that many sources of the frame libraries use alike.
#include <cctype>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"

namespace frametext {

// Lower case through std::tolower, byte by byte.
inline std::string CLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Pieces of text at a whole separator; an empty text is one empty piece.
inline std::vector<std::string> SplitKeepEmpty(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  if (!CStringOpr::SpliteStrToAry(text, sep, out)) out.emplace_back();
  return out;
}

// Backslashes read as slashes and trailing slashes dropped (a lone "/" kept).
inline std::string SlashPath(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// Whole-text comparison, case folded through std::tolower.
inline bool EqualNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

// Whole-text comparison without regard to case, as the platform compares.
inline bool NoCase(const std::string& a, const char* b) { return plat::CompareNoCase(a, b) == 0; }

}  // namespace frametext
