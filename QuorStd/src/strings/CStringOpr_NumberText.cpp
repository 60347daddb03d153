// Number text: the suite's standard number formatter and its relatives.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "QuorStd/CStringOpr.h"
#include "StringsInternal.h"
#include "platform/NumText.h"

using quorstrings::Format;
using quorstrings::IsDigit;

namespace {

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Start of a trailing exponent ("e+10", "E-3", or "p+4" after a "0x" mantissa), or
// npos. It counts only when the whole text is a number in exponent form, so ordinary
// words that happen to end in "e" and digits are left be.
std::size_t ExponentStart(std::string_view s) {
  std::size_t i = s.size();
  while (i > 0 && IsDigit(s[i - 1])) --i;
  if (i == s.size()) return std::string_view::npos;  // no exponent digits
  if (i > 0 && (s[i - 1] == '+' || s[i - 1] == '-')) --i;
  if (i == 0) return std::string_view::npos;
  const std::size_t marker = i - 1;

  std::size_t p = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  const bool hex = marker > p + 1 && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X');
  if (hex) p += 2;
  const char m = s[marker];
  if (hex ? (m != 'p' && m != 'P') : (m != 'e' && m != 'E')) return std::string_view::npos;
  bool digit = false, point = false;
  for (; p < marker; ++p) {
    if (hex ? IsHexDigit(s[p]) : IsDigit(s[p])) {
      digit = true;
    } else if (s[p] == '.' && !point) {
      point = true;
    } else {
      return std::string_view::npos;
    }
  }
  return digit ? marker : std::string_view::npos;
}

// Removes trailing zeros and then trailing points; only the mantissa of an exponent
// form is trimmed, as trimming the exponent's digits would change the value.
std::string TrimNumberText(const std::string& text) {
  if (text.empty() || text.find('.') == std::string::npos) return text;
  std::size_t exp = ExponentStart(text);
  std::string mantissa = exp == std::string::npos ? text : text.substr(0, exp);
  if (exp != std::string::npos && mantissa.find('.') == std::string::npos) return text;
  // '0' and '.' never occur inside a multibyte UTF-8 sequence, so trimming bytes never
  // splits a character.
  while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  while (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  if (exp == std::string::npos) return mantissa;
  if (mantissa.empty() || mantissa.back() == '-' || mantissa.back() == '+' ||
      mantissa.back() == 'x' || mantissa.back() == 'X')
    mantissa.push_back('0');
  return mantissa + text.substr(exp);
}

// A caller's format text is handed to the C conversion with a double, so it may hold
// at most one conversion and that one must take a double; anything else would read
// arguments that were never passed.
bool IsDoubleFormat(std::string_view fmt) {
  int conversions = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    ++i;
    if (i < fmt.size() && fmt[i] == '%') continue;
    while (i < fmt.size() && std::string_view("-+ #0").find(fmt[i]) != std::string_view::npos) ++i;
    while (i < fmt.size() && IsDigit(fmt[i])) ++i;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      while (i < fmt.size() && IsDigit(fmt[i])) ++i;
    }
    if (i < fmt.size() && fmt[i] == 'l') ++i;
    if (i >= fmt.size() || std::string_view("fFeEgGaA").find(fmt[i]) == std::string_view::npos)
      return false;
    ++conversions;
  }
  return conversions <= 1;
}

}  // namespace

std::string CStringOpr::TrimZero(double value, int decimals, int mode) {
  const int places = decimals >= 0 ? decimals : 6;
  // Stored value lists keep the C library's words for NaN and infinity.
  if (mode == 1 || (mode == 2 && decimals == -1)) return plat::CNumberText(value, plat::NonFinite::Words, places);
  std::string text = plat::CFixedText(value, places);
  return text == "-0" ? std::string("0") : text;
}

std::string CStringOpr::TrimZero(double value, const std::string& format) {
  const std::string& fmt = format.empty() ? std::string("%f") : format;
  if (!IsDoubleFormat(fmt)) return std::string();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  return TrimNumberText(Format(fmt.c_str(), value));
#pragma GCC diagnostic pop
}

std::string CStringOpr::TrimZero(const std::string& text) { return TrimNumberText(text); }

std::string CStringOpr::FormatString(double value, int width, int decimals, int zeroFlag) {
  if (width < 0) return TrimZero(value, decimals, zeroFlag == 0 ? 1 : 0);
  if (decimals < 0) return zeroFlag ? Format("%0*g", width, value) : Format("%*g", width, value);
  return zeroFlag ? Format("%0*.*f", width, decimals, value)
                  : Format("%*.*f", width, decimals, value);
}

double CStringOpr::FormatDouble(double& value, int decimals, int mode) {
  value = plat::CStrtod(TrimZero(value, decimals, mode).c_str(), nullptr);
  return value;
}

double CStringOpr::ValidZero(double value, double tolerance) {
  return std::fabs(value) < tolerance ? 0.0 : value;
}

int CStringOpr::IsNumber(const std::string& text) {
  static constexpr std::string_view kSpace = " \t\n\v\f\r";
  std::size_t b = text.find_first_not_of(kSpace);
  if (b == std::string::npos) return 0;
  std::size_t e = text.find_last_not_of(kSpace);
  std::string s = text.substr(b, e - b + 1);
  if (s[0] == '.') s.insert(s.begin(), '0');
  if (s.size() == 1) return IsDigit(s[0]) ? 1 : 0;
  if (s[0] != '-' && !IsDigit(s[0])) return 0;
  bool point = false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (IsDigit(s[i])) continue;
    if (s[i] == '.' && !point) {
      point = true;
      continue;
    }
    return 0;
  }
  return 1;
}

std::string CStringOpr::to_string(int value) { return Format("%d", value); }
