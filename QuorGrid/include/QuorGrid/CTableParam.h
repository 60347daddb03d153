#pragma once
#include <algorithm>
#include <cstddef>
// A table: rows of cells with declared row and column counts, row heights and column
// widths in drawing units, horizontal and vertical merges, and data carried with it.
// Tables are values: every owner keeps its own copy.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/CTableTitle.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/RowCell.h"
#include "QuorGrid/sUnion.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "platform/CArray.h"

class QUORGRID_EXPORT CTableParam : public plat::CArray<RowCell> {
 public:
  // Largest table an index from outside may reach (a spreadsheet's limits).
  static constexpr int kMaxRows = 1048576;
  static constexpr int kMaxCols = 16384;
  // Most memory the cells of one table may take, and so the most cells one archived or
  // text table may bring: a stored cell takes a few bytes, a loaded one a few kilobytes.
  static constexpr std::size_t kCellMemoryBudget = std::size_t{512} << 20;
  static constexpr int kMaxRecordCells =
      static_cast<int>(std::min<std::size_t>(std::size_t{1} << 20, kCellMemoryBudget / sizeof(sCellText)));
  static constexpr double kDefaultRowHeight = 10.0;
  static constexpr double kDefaultColWidth = 30.0;

  CTableParam();
  CTableParam(const CTableParam& other);
  CTableParam(CTableParam&& other) noexcept;
  CTableParam& operator=(const CTableParam& other);
  CTableParam& operator=(CTableParam&& other) noexcept;
  ~CTableParam() override;

  // Counts, row lengths and cells (by cell equality) only; sizes, merges, names and
  // the other fields are not compared.
  bool operator==(const CTableParam& other) const;
  bool operator!=(const CTableParam& other) const { return !(*this == other); }

  // Empties the table; bAll also drops the name and byte data. The integer, point,
  // string lists and title stay.
  void ResetParam(int bAll);
  // Leading rows or columns repeated on every part of a split table (kept in the last
  // integer of the seventh border line of cell (0, 0)).
  int GetTitleCount() const;
  void SetTitleCount(int n);

  // ---- cell access ----
  // Grows the table so that the row exists; null for a row outside 0..kMaxRows-1.
  RowCell* GetItemPtr(int nRow);
  // Grows counts, sizes, rows and cells so that the cell exists; null for an index
  // outside the limits.
  sCellText* GetItemPtr(int nRow, int nCol);
  // 1 and a copy when the cell exists, else 0 with out unchanged.
  int GetItem(int nRow, int nCol, sCellText& out) const;
  // A copy, or a default cell when there is none.
  sCellText GetItem(int nRow, int nCol) const;
  // Replaces an existing cell, or only its text; 0 when the cell does not exist.
  int SetItem(int nRow, int nCol, const sCellText& cell);
  int SetItem(int nRow, int nCol, const std::string& sText);
  // Grows rows and the row's cells to reach (row, col) and overwrites that cell;
  // 0 for an index outside the limits.
  int InsertItem(int nRow, int nCol, const sCellText& cell);
  // Cell count of the widest row.
  int GetMaxCol() const;
  // Row count = rows in the array, column count = GetMaxCol().
  void ReviseItemRC();
  // Rebuilds the table at its declared counts: sizes extended with their last value,
  // missing cells added as fillers (text height 2.5), merges clipped. Every other
  // field (name, byte data, integer, point, rectangle, lists, title) is kept.
  void ReviseParam();
  double GetTotalWidth() const;
  double GetTotalHeight() const;
  // Scales widths and heights so that the table fills the rectangle.
  void AutoSize(const JRect& rect);

  // ---- rows, columns and merges ----
  // Inserts count rows (columns) before nRow (nCol), sized like the row (column) at
  // that place; an index outside the table appends. Merges follow their cells.
  int InsertRow(int nRow, int nCount);
  int InsertCol(int nCol, int nCount);
  // 0 when the index is outside the table. Merges over the deleted row (column) shrink
  // and stay on the cells they covered.
  int DelRow(int nRow);
  int DelCol(int nCol);
  // from is the top-left and to the bottom-right corner; nothing for a negative index.
  void Merge(const CCellID& from, const CCellID& to);
  void UnMerge(const CCellID& from, const CCellID& to);
  // 1 when the cell lies in a merged block; the corners given receive the block's
  // top-left and bottom-right cells.
  int IsMerge(const CCellID& cell, CCellID* pTopLeft = nullptr, CCellID* pBottomRight = nullptr) const;

  // ---- text forms ----
  // Cells joined by sCellSep, rows by sRowSep; empty cells and rows kept. Nothing
  // escapes a separator inside a text.
  int SaveString(std::string& sOut, const std::string& sRowSep, const std::string& sCellSep) const;
  // The inverse: a table of the pieces' texts (no sizes or merges). An empty text
  // gives no rows; an empty row piece gives one empty cell. A text of more rows, columns
  // or cells than a table may hold gives an empty table and 0.
  int LoadString(const std::string& sText, const std::string& sRowSep, const std::string& sCellSep);
  int LoadStringW(const std::string& sText, const std::string& sRowSep, const std::string& sCellSep) {
    return LoadString(sText, sRowSep, sCellSep);
  }
  // Text file: one line per row, cells joined by sSep, UTF-8. A cell holding the
  // separator, a quote or a line break is written in double quotes (quotes doubled),
  // so every text reads back whole.
  int SaveTxtFile(const std::string& sPath, const std::string& sSep) const;
  // The inverse (UTF-8, UTF-16 with a byte-order mark or code page 936; lines of any
  // length). A file that cannot be read gives an empty table and 1; one of more rows,
  // columns or cells than a table may hold an empty table and 0.
  int LoadTxtFile(const std::string& sPath, const std::string& sSep);

  // ---- archive form and table file ----
  // Schema 1. mode 0 is the full form; any other value the compact form (cell texts,
  // counts, sizes, merges and byte data). Loading gives 0 for a refused record and
  // keeps the rows read before it.
  int ESerialize(plat::CArchive& ar, int mode = 0);
  // Table file: the 40-byte header of kind 'P', version 10, the full record. Written
  // to a temporary file beside the target and renamed over it; 1 on success.
  int SaveFile(const std::string& sPath);
  // 1 when the whole table was read. 0, with the table unchanged, when the file is
  // missing, unreadable, not a table file (all six header bytes are checked), of an
  // older version, or its record is refused or damaged (reported through the message
  // hook).
  int LoadFile(const std::string& sPath);

  int m_nRow = 0;  // declared row count
  int m_nCol = 0;  // declared column count
  CDoubleArray m_aRowHeight;
  CDoubleArray m_aColWidth;
  UnionArray m_aHorUnion;  // place = row, start..end = columns
  UnionArray m_aVerUnion;  // place = column, start..end = rows
  std::string m_sName;
  std::vector<uint8_t> m_aData;
  int m_nData = 0;
  JPoint3d m_ptData;
  JRect m_rcData;
  std::vector<std::string> m_aStr1, m_aStr2, m_aStr3;  // copied, never archived
  CTableTitle m_Title;

 protected:
  // Readers load into a temporary and take it over only when the whole record read.
  void CopyUnarchivedTo(CTableParam& other) const;
  void SwapTable(CTableParam& other);
};
