#pragma once
// Text helpers shared by the variable sources: number reading like atof, the Lua
// number form of the assignment lines, case folding and code-point offsets.
#include <string>
#include <vector>

class CTableParam;

namespace quorframe_variable {

// The leading decimal number of a text (strtod in the "C" locale); 0 when none.
double ReadNumber(const std::string& text);
// The leading integer of a text (strtol); 0 when none, clamped to the int range.
int ReadInt(const std::string& text);
// An optional "-" followed by at least one digit and nothing else.
bool IsIntegerText(const std::string& text);
// Pieces of a text split at a separator; empty pieces kept, an empty text gives none.
std::vector<std::string> Split(const std::string& text, const std::string& sep);

// A number as Lua source that reads back to the same double: the shortest round-trip
// form, "0/0" for NaN and "1/0" / "-1/0" for the infinities.
std::string LuaNumberText(double value);
// ASCII upper and lower case of a text (other bytes unchanged).
std::string Upper(const std::string& text);
std::string Lower(const std::string& text);
// The text of a table cell; "" outside the table.
std::string CellAt(const CTableParam& table, int row, int col);
// Byte offset of the code point after the first one (0 for an empty text).
std::size_t AfterFirstCodePoint(const std::string& text);

}  // namespace quorframe_variable
