#pragma once
// Numbers as text in the "C" locale, whatever the process locale is: a number written
// on a machine whose decimal mark is "," must still read back. Every printf-style
// number formatting and every strtod/sscanf-style parse of the suite goes through here.
#include <cstdarg>
#include <cstddef>
#include <string>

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

// Puts the process's numeric category back to "C" when something changed it (a Qt
// application object takes the whole locale from the environment). Code that reads
// numbers through the C library itself, as the Lua interpreter does, relies on it.
PLATFORM_EXPORT void KeepNumericC();

}  // namespace plat
