// Character classes and the scanning helpers of the formula parser.
#include <cmath>
#include <string>
#include <string_view>

#include "QuorStd/CStringOpr.h"
#include "StringsInternal.h"

using quorstrings::IsAsciiLetter;
using quorstrings::IsDigit;

int CStringOpr::IsInteger(const char* text, int pointFlag, int* negative, int* pointPos) {
  if (negative) *negative = 0;
  if (pointPos) *pointPos = -1;
  if (!text) return 0;
  int i = 0;
  if (text[0] == '-') {
    if (negative) *negative = 1;
    i = 1;
  }
  int counted = 0;
  int point = -1;
  bool clean = true;
  for (; text[i]; ++i) {
    if (IsDigit(text[i])) {
      ++counted;
    } else if (pointFlag && text[i] == '.') {
      bool second = point >= 0;
      point = i;
      if (second) {
        clean = false;
        break;
      }
      ++counted;
    } else {
      clean = false;
      break;
    }
  }
  if (pointPos) *pointPos = point;
  return clean && counted > 0 ? 1 : 0;
}

int CStringOpr::IsAlpha(const char* text) {
  if (!text || !*text) return 0;
  for (; *text; ++text)
    if (!IsAsciiLetter(*text)) return 0;
  return 1;
}

int CStringOpr::IsIntegerOrAlpha(const char* text) {
  if (!text || !*text) return 0;
  for (; *text; ++text)
    if (!IsAsciiLetter(*text) && !IsDigit(*text)) return 0;
  return 1;
}

int CStringOpr::IsConstant(const char* text) {
  int unused = 0;
  return IsConstant(text, unused);
}

int CStringOpr::IsConstant(const char* text, int& isInteger) {
  if (!text) return 0;
  static constexpr std::string_view kSpace = "\n\r \t";
  std::string_view raw(text);
  std::size_t b = raw.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return 0;
  const std::string s(raw.substr(b, raw.find_last_not_of(kSpace) - b + 1));

  std::size_t first = 0;
  if (!IsDigit(s[0])) {
    if (s.size() < 2 || (s[0] != '-' && s[0] != '.')) return 0;
    if (s[0] == '-' && s[1] == '.') return 0;
    first = 1;
  }
  int points = 0, exponents = 0;
  for (std::size_t i = s.size(); i-- > first;) {
    char c = s[i];
    if (IsDigit(c)) continue;
    if (c == '.') {
      ++points;
    } else if (c == 'e' || c == 'E') {
      ++exponents;
      if (i + 1 >= s.size() || (s[i + 1] != '+' && s[i + 1] != '-')) return 0;
    } else if (c == '+' || c == '-') {
      if (i == 0 || (s[i - 1] != 'e' && s[i - 1] != 'E')) return 0;
    } else {
      return 0;
    }
  }
  if (points > 2 || exponents > 1) return 0;
  if (exponents == 0) {
    if (s.substr(first) == ".") return 0;
    isInteger = points == 0 ? 1 : 0;
    return 1;
  }
  isInteger = 0;
  std::size_t e = s.find('e');
  if (e == std::string::npos) e = s.find('E');
  const std::string mantissa = s.substr(0, e);
  const std::string digits = s.substr(e + 2);
  return IsConstant(mantissa.c_str()) && IsConstant(digits.c_str()) ? 1 : 0;
}

int CStringOpr::IsOperator(char32_t c) {
  return c == U'+' || c == U'-' || c == U'*' || c == U'/' || c == U'^' || c == U'%' ? 1 : 0;
}

int CStringOpr::IsForeBracket(char32_t c) { return c == U'(' || c == U'[' || c == U'{' ? 1 : 0; }

int CStringOpr::IsBackBracket(char32_t c) { return c == U')' || c == U']' || c == U'}' ? 1 : 0; }

int CStringOpr::IsDerivative(char32_t c) { return c == U'\'' || c == U'"' ? 1 : 0; }

const char* CStringOpr::SkipVoidCharacters(const char* text) {
  if (!text) return text;
  while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
  return text;
}

// No domain checks: out-of-range arguments give NaN or infinity, which the formula
// evaluator reports itself.
double CStringOpr::asinh(double x) { return std::log(x + std::sqrt(x * x + 1)); }
double CStringOpr::acosh(double x) { return std::log(x + std::sqrt(x * x - 1)); }
double CStringOpr::atanh(double x) { return 0.5 * std::log((1 + x) / (1 - x)); }
