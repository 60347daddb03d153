/*
 * Formats and parses numbers with "." as the decimal mark, independent of the process locale. The
 * printf and scanf forms switch the calling thread to a shared "C" locale for the length of a
 * scope, the strtod forms pass that locale as an argument, and the charconv forms use no locale at
 * all. Chars tries the fast charconv route and falls back to CSnprintf, and CFixedText and
 * CNumberText build on it. KeepNumericC alone changes the process-wide setting.
 */
#include "platform/NumText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace plat {
namespace {

// Created once on first use and kept for the life of the process, as the scopes and the strtod
// family share it.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches this thread to the "C" locale for the scope; other threads are untouched.
class CLocaleScope {
 public:
  // uselocale returns the thread's previous locale, which the destructor puts back on every way
  // out, early returns included.
  CLocaleScope() : old_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(old_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t old_;
};

}  // namespace

std::string CFormatV(const char* fmt, va_list ap) {
  CLocaleScope scope;
  char small[128];
  va_list again;
  // vsnprintf uses up ap, so the second pass needs its own copy; each return path must end that
  // copy.
  va_copy(again, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  if (n < 0) {
    va_end(again);
    return std::string();
  }
  // n leaves out the terminator: 127 characters still fit in small, 128 need the second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    va_end(again);
    return std::string(small, static_cast<std::size_t>(n));
  }
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, again);
  va_end(again);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string CFormat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = CFormatV(fmt, ap);
  va_end(ap);
  return s;
}

int CSnprintf(char* buf, std::size_t size, const char* fmt, ...) {
  CLocaleScope scope;
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, size, fmt, ap);
  va_end(ap);
  return n;
}

// Takes the locale as an argument, so the thread's own locale need not be switched.
double CStrtod(const char* s, char** end) { return strtod_l(s, end, CLocale()); }

float CStrtof(const char* s, char** end) { return strtof_l(s, end, CLocale()); }

double CAtof(const char* s) { return strtod_l(s, nullptr, CLocale()); }

int CSscanf(const char* s, const char* fmt, ...) {
  CLocaleScope scope;
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsscanf(s, fmt, ap);
  va_end(ap);
  return n;
}

namespace {

// to_chars writes printf's characters for a given precision; printf stays the answer for
// what it does not cover (non-finite values, a buffer too small).
int Chars(char* buf, std::size_t size, double v, int precision, std::chars_format form,
          const char* fmt) {
  // The size test also keeps size - 1 below from wrapping around at zero.
  if (!std::isfinite(v) || precision < 0 || size == 0) return CSnprintf(buf, size, fmt, precision, v);
  // to_chars writes no terminator, so one byte is held back for it.
  const std::to_chars_result r = std::to_chars(buf, buf + size - 1, v, form, precision);
  // CSnprintf starts over from the beginning of buf and returns the full length needed, as
  // snprintf does on truncation.
  if (r.ec != std::errc()) return CSnprintf(buf, size, fmt, precision, v);
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - buf);
}

}  // namespace

int CFixed(char* buf, std::size_t size, double v, int decimals) {
  return Chars(buf, size, v, decimals, std::chars_format::fixed, "%.*f");
}

int CGeneral(char* buf, std::size_t size, double v, int precision) {
  return Chars(buf, size, v, precision, std::chars_format::general, "%.*g");
}

std::string CFixedText(double v, int decimals) {
  char buf[64];
  const int n = CFixed(buf, sizeof buf, v, decimals);
  // Long values go to CFormat: 1e300 with one decimal has 303 characters.
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
  return CFormat("%.*f", decimals, v);
}

std::string CNumberText(double v, NonFinite nonFinite, int decimals) {
  if (nonFinite == NonFinite::Zero && !std::isfinite(v)) return "0";
  std::string s = CFixedText(v, decimals);
  // Without a point the zeros are significant: 100 with no decimals must stay "100". "-0.000000"
  // shrinks to "-0." and "-0", then becomes "0".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s == "-0" ? std::string("0") : s;
}

// A number out of double's range also gives nullptr, with v left as it was; a leading "+" is not
// accepted.
const char* CReadDouble(const char* first, const char* last, double& v) {
  const std::from_chars_result r = std::from_chars(first, last, v);
  return r.ec == std::errc() ? r.ptr : nullptr;
}

void KeepNumericC() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale acts on the whole process, so it is called only when the category differs.
  if (!current || std::strcmp(current, "C") != 0) std::setlocale(LC_NUMERIC, "C");
}

int CLeadingInt(std::string_view text, bool* found) {
  std::size_t i = 0;
  // The white space isspace takes in the "C" locale.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digits = i;
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // The cap is one above the largest int so that -2147483648 still comes out exactly, and it
    // keeps v * 10 far from overflowing.
    if (v > 2147483648LL) v = 2147483648LL;  // past every int: held there
  }
  // A sign alone does not count as a number: "-" gives 0 and found = false.
  if (found) *found = i > digits;
  if (negative) v = -v;
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483648LL) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace plat
