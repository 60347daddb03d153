#pragma once
// Operations that build a table from others or rearrange a whole table: appending
// below or beside, placing a table at a cell, cutting a rectangle, splitting a long
// table into parts that repeat its title rows or columns, sorting rows by a column,
// mirroring, transposing, finding a cell by its text and pasting clipboard text.
//
// Cells a ragged table lacks (a row shorter than the column count, as text loads
// leave them) count as default cells; nothing here reaches outside the rows present.
#include <string>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CTableCompose {
 public:
  // Appends src below dst (mode 0) or to its right (mode 1), merges moved along; any
  // other mode does nothing. 1.
  static int AddTable(CTableParam& dst, const CTableParam& src, int mode);
  // Writes src into dst with its first cell at `at`, dst grown to hold it and its
  // merges replacing those of dst in the covered rectangle. 0 for a negative `at` or
  // an empty src.
  static int AddTable(CTableParam& dst, const CTableParam& src, CCellID at);
  // dst becomes the rectangle from..to of src with the merges inside it. 0 when an
  // index is negative, the corners are out of order or lie outside src's counts.
  static int GeSubTable(CTableParam& dst, const CTableParam& src, CCellID from, CCellID to);
  // dst becomes the title rows (columns with bHorizontal) of src followed by the rows
  // from `start` on whose sizes fit in `size`, at least one. Returns where the next
  // part starts, or 0 when this part reaches the end.
  static int SpliteTable(CTableParam& dst, const CTableParam& src, double size, int bHorizontal,
                         int start);
  // Orders the rows below the title rows by the number in column col (a text that is
  // no number reads 0); equal numbers order by their texts, then keep their order.
  // Heights and merges stay in place.
  static void SortByCol(CTableParam& table, int col, int bAscending);
  // Mirrors left-right, top-bottom, and transposes (alignment codes exchanged). The
  // name, byte data and rectangle stay.
  static void TurnHorData(CTableParam& table);
  static void TurnVerData(CTableParam& table);
  static void TurnXxxData(CTableParam& table);
  // The first cell, row by row, whose text equals sText exactly (with bIgnoreBlanks,
  // after taking blanks and tabs out of the cell's text). 1 found, else 0.
  static int FindItemPos(const CTableParam& table, int& row, int& col, const std::string& sText,
                         int bIgnoreBlanks);
  // Pastes the clipboard's Unicode text at (row, col): lines are rows, tabs separate
  // cells, the table grows. 0 when the clipboard holds no text.
  static int Paste(CTableParam& table, int row, int col);
  // The same for a given text. 0 for a negative row or column.
  static int PasteText(CTableParam& table, int row, int col, const std::string& sText);
};
