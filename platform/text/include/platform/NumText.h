#pragma once
// Numbers as text in the "C" locale, whatever the process locale is: a number written
// on a machine whose decimal mark is "," must still read back. Every printf-style
// number formatting and every strtod/sscanf-style parse of the suite goes through here.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/PlatformExport.h"

namespace plat {

// printf into a std::string, numbers in the "C" locale.
PLATFORM_EXPORT std::string CFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
PLATFORM_EXPORT std::string CFormatV(const char* fmt, va_list ap);
// snprintf with numbers in the "C" locale; returns what snprintf returns.
PLATFORM_EXPORT int CSnprintf(char* buf, std::size_t size, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// strtod/strtol family and sscanf in the "C" locale.
PLATFORM_EXPORT double CStrtod(const char* s, char** end = nullptr);
PLATFORM_EXPORT float CStrtof(const char* s, char** end = nullptr);
PLATFORM_EXPORT double CAtof(const char* s);
PLATFORM_EXPORT int CSscanf(const char* s, const char* fmt, ...) __attribute__((format(scanf, 2, 3)));

// The leading decimal integer of text as atoi reads it (white space, an optional sign,
// digits), held at the limits of int instead of overflowing; 0 when there is none, and
// found (when given) says whether there was one.
PLATFORM_EXPORT int CLeadingInt(std::string_view text, bool* found = nullptr);

// The characters of snprintf "%.*f" and "%.*g" for one double, without printf's cost,
// for writers of large files. Same return as CSnprintf; buf is always terminated when
// size > 0.
PLATFORM_EXPORT int CFixed(char* buf, std::size_t size, double v, int decimals);
PLATFORM_EXPORT int CGeneral(char* buf, std::size_t size, double v, int precision);
// CFormat("%.*f", decimals, v), the same way.
PLATFORM_EXPORT std::string CFixedText(double v, int decimals);

// What the standard number text holds for NaN and infinity: the C library's words
// ("nan", "inf", "-inf"), as the value lists have always stored them, or "0", as the
// entities' texts store them so that every reader takes them.
enum class NonFinite { Words, Zero };
// The suite's standard number text: "%.<decimals>f" in the C locale, trailing zeros and
// a bare decimal point dropped, "-0" written as "0".
PLATFORM_EXPORT std::string CNumberText(double v, NonFinite nonFinite, int decimals = 6);
// The double that the characters [first, last) spell exactly (no leading blanks, no
// hexadecimal); nullptr when they do not start with a number, else the end of it.
PLATFORM_EXPORT const char* CReadDouble(const char* first, const char* last, double& v);

// Puts the process's numeric category back to "C" when something changed it (a Qt
// application object takes the whole locale from the environment). Code that reads
// numbers through the C library itself, as the Lua interpreter does, relies on it.
PLATFORM_EXPORT void KeepNumericC();

}  // namespace plat
