#pragma once
// The pieces of the spreadsheet's formula grammar that both the dependency scan and the
// calculation read: sheet prefixes, quoted or not, in any script, and cell references.
#include <cstddef>
#include <string>

namespace plat::office::xl {

// A byte that may stand in an unquoted sheet, defined or function name: ASCII letters and
// digits, "_", "." and every byte of a multibyte character (letters of other scripts).
inline bool IsNameByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '_' ||
         c == '.';
}

// A sheet prefix at i: 'a ''quoted'' name'! or an unquoted name! (数据!, Sheet.v_1!).
// On success sheet holds the name as the sheet has it and after the position past "!".
bool ReadSheetPrefix(const std::string& f, size_t i, std::string& sheet, size_t& after);

// What sheet names compare by: the spreadsheet matches them without regard to case, in
// every script that has case (Данные and данные are one sheet).
std::string SheetKey(const std::string& name);

// A cell area a formula names: its sheet (empty: the formula's own) and bounds.
struct FormulaArea {
  std::string sheet;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  bool Single() const { return r1 == r2 && c1 == c2; }
};

// A reference at i without its sheet: a cell (A1, $A$1), an area (A1:B2), whole columns
// (A:B) or rows (1:2). False when the text there is none, or goes on as a longer name
// or a call (A1B, LOG10(). end is the position after it.
bool ReadReference(const std::string& f, size_t i, size_t& end, FormulaArea& a);

}  // namespace plat::office::xl
