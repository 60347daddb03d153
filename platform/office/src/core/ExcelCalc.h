#pragma once
// Results of formula cells that the workbook does not hold: formulas saved without a
// result (as openpyxl and the suite's own writer leave them) and results a change since
// the book was read has made stale. The spreadsheet grammar (sheets, references, areas,
// operators and their precedence, how functions see empty cells and texts) is read here;
// the arithmetic and the functions go to the calculator a library above installs.
#include <cstdint>
#include <string>

#include "ExcelData.h"

namespace plat::office::xl {

// A cell's value as the spreadsheet shows it: the cell as it is, or, for a formula cell
// whose result is missing or stale, the result computed now. stale is set when it could
// not be computed (the value is then the one the cell holds); the first such read after
// a change says so once, naming the book's cells that cannot be computed.
struct ShownValue {
  Variant::Type kind = Variant::Empty;
  double num = 0;
  const std::string* str = nullptr;  // String and Error: the cell's own text
  bool stale = false;
};
ShownValue ShowCell(const std::shared_ptr<SheetData>& sheet, int r, int c, const CellData& cell);

}  // namespace plat::office::xl
