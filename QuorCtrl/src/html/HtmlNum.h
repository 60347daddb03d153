#pragma once
// Integer reading and scaling for the HTML drawer: the "C" forms, whatever the locale.
#include <QString>

namespace htmlnum {
// An unsigned number in C notation (decimal, 0x hexadecimal, leading 0 octal).
unsigned ParseCUnsigned(const QString& s);
// a * b / c rounded, -1 for a zero divisor or an overflow.
int MulDiv(int a, int b, int c);
}  // namespace htmlnum
