// Composition and rearrangement of whole tables.
#include "QuorGrid/CTableCompose.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// ReviseParam brings the table to its declared size; the name and rectangle are no
// sized lists, so they survive it here.
void Revise(CTableParam& t) {
  std::string name = t.m_sName;
  JRect rect = t.m_rcData;
  t.ReviseParam();
  t.m_sName = std::move(name);
  t.m_rcData = rect;
}

// Sizes past the end of the list repeat its last entry: with the sizes 20 and 30, index 5 gives
// 30. Only an empty list gives def.
double SizeAt(const CDoubleArray& sizes, int i, double def) {
  if (i >= 0 && i < static_cast<int>(sizes.size())) return sizes[static_cast<std::size_t>(i)];
  return sizes.empty() ? def : sizes.back();
}

// The cell, or a default cell where a ragged row has none.
const sCellText& CellAt(const CTableParam& t, int r, int c) {
  // Static, because a reference to it is returned and must outlive the call.
  static const sCellText kDefault;
  if (r < 0 || r >= t.GetSize()) return kDefault;
  const RowCell& row = t[r];
  return c >= 0 && c < row.GetSize() ? row[c] : kDefault;
}

// Grows every row to n cells with default cells.
void PadRows(CTableParam& t, int n) {
  for (RowCell& row : t)
    while (row.GetSize() < n) row.Add(sCellText());
}

// Whether a cell lies in a merged block, and the block's corners (see the grid's
// merge look-up): unions at the cell's row and column widen the corners, then the
// corners found are searched again for unions that reach further.
int FindBlock(const CTableParam& t, CCellID cell, CCellID& tl, CCellID& br, int depth = 0) {
  // tl and br are both input and output: negative corners start at the cell, others are only ever
  // widened.
  if (cell.row < 0 || cell.col < 0) return 0;
  if (tl.row < 0 || tl.col < 0) tl = cell;
  if (br.row < 0 || br.col < 0) br = cell;
  bool merged = false;
  for (const sUnion& u : t.m_aHorUnion) {
    if (u.m_nPlace != cell.row || cell.col < u.m_nStart || cell.col > u.m_nEnd) continue;
    merged = true;
    tl.col = std::min(tl.col, u.m_nStart);
    br.col = std::max(br.col, u.m_nEnd);
  }
  for (const sUnion& u : t.m_aVerUnion) {
    if (u.m_nPlace != cell.col || cell.row < u.m_nStart || cell.row > u.m_nEnd) continue;
    merged = true;
    tl.row = std::min(tl.row, u.m_nStart);
    br.row = std::max(br.row, u.m_nEnd);
  }
  if (!merged) return 0;
  // A block's corners are reached in a step or two; the bound keeps damaged merge
  // lists from recursing without end.
  if (depth < 4) {
    // Copies, because the calls below change tl and br while these cells are being searched. For a
    // block of rows 1..2 and columns 1..2 entered at (1,1), the unions there already give the
    // corner (2,2), which is then searched in turn.
    CCellID a = tl, b = br;
    if (a != cell) FindBlock(t, a, tl, br, depth + 1);
    if (b != cell) FindBlock(t, b, tl, br, depth + 1);
  }
  return 1;
}

// Copies the content of every merged block's top-left cell into the cell that becomes
// the block's top-left one after mirroring (top-right left-right, bottom-left
// top-bottom), so that the content stays visible.
void CopyBlocksForMirror(CTableParam& t, bool bLeftRight) {
  auto copy = [&t, bLeftRight](CCellID cell) {
    CCellID tl, br;
    if (!FindBlock(t, cell, tl, br)) return;
    // The cell that mirroring moves to the block's top-left place. In a table of 5 columns, a
    // block over columns 1..3 has its right column 3 moved to 5 - 1 - 3 = 1.
    const CCellID to = bLeftRight ? CCellID(tl.row, br.col) : CCellID(br.row, tl.col);
    if (to.row >= t.GetSize() || to.col >= t[to.row].GetSize()) return;
    // The two corners coincide when the block has no extent in the mirrored direction, for
    // instance one column wide and turned left-right.
    if (tl.row >= t.GetSize() || tl.col >= t[tl.row].GetSize() || to == tl) return;
    t[to.row][to.col] = t[tl.row][tl.col];
  };
  const UnionArray hor = t.m_aHorUnion, ver = t.m_aVerUnion;
  // A block made of several unions is visited more than once. That does no harm, as its top-left
  // cell is only read and the same content is written again.
  for (const sUnion& u : hor) copy(CCellID(u.m_nPlace, u.m_nStart));
  for (const sUnion& u : ver) copy(CCellID(u.m_nStart, u.m_nPlace));
}

// The leading number of a cell text, as the C library reads it; 0 for none.
double NumberOf(const std::string& s) { return plat::CAtof(s.c_str()); }

}  // namespace

// Mode 0 puts src below dst, mode 1 to the right of it. Any other mode changes nothing and still
// returns 1.
int CTableCompose::AddTable(CTableParam& dst, const CTableParam& srcIn, int mode) {
  if (mode != 0 && mode != 1) return 1;
  // Adding a table to itself needs a copy, since the loops below append to dst while they read
  // src. For two different tables the copy stays empty and src refers to the argument directly.
  const CTableParam srcCopy = &srcIn == &dst ? srcIn : CTableParam();
  const CTableParam& src = &srcIn == &dst ? srcCopy : srcIn;

  if (mode == 0) {
    // An empty dst takes over the column layout; otherwise dst keeps its own columns and widths.
    if (dst.GetSize() == 0) {
      dst.m_nCol = src.m_nCol;
      dst.m_aColWidth = src.m_aColWidth;
    }
    // Taken before the rows are added, because the merges shift by it: with 3 rows in dst, a
    // horizontal union at row 0 moves to row 3. For vertical unions the rows are start and end, so
    // those two shift and the place stays.
    const int before = dst.GetSize();
    dst.m_aRowHeight.insert(dst.m_aRowHeight.end(), src.m_aRowHeight.begin(), src.m_aRowHeight.end());
    for (const RowCell& row : src) dst.Add(row);
    dst.m_nRow = dst.GetSize();
    for (sUnion u : src.m_aHorUnion) {
      u.m_nPlace += before;
      dst.m_aHorUnion.Add(u);
    }
    for (sUnion u : src.m_aVerUnion) {
      u.m_nStart += before;
      u.m_nEnd += before;
      dst.m_aVerUnion.Add(u);
    }
    return 1;
  }

  // A dst without columns first gets the rows of src, as the append loop below only fills rows
  // that dst already has.
  if (dst.m_nCol <= 0) {
    dst.m_nRow = src.m_nRow;
    dst.m_aRowHeight = src.m_aRowHeight;
    Revise(dst);
  }
  const int before = static_cast<int>(dst.m_aColWidth.size());
  // Cells appended to a short row would land in the wrong columns.
  PadRows(dst, before);
  dst.m_aColWidth.insert(dst.m_aColWidth.end(), src.m_aColWidth.begin(), src.m_aColWidth.end());
  dst.m_nCol = static_cast<int>(dst.m_aColWidth.size());
  for (int r = 0; r < dst.GetSize() && r < src.GetSize(); ++r) dst[r].Append(src[r]);
  for (sUnion u : src.m_aHorUnion) {
    u.m_nStart += before;
    u.m_nEnd += before;
    dst.m_aHorUnion.Add(u);
  }
  for (sUnion u : src.m_aVerUnion) {
    u.m_nPlace += before;
    dst.m_aVerUnion.Add(u);
  }
  return 1;
}

// Lays src over dst with its top-left cell at the given position, growing dst where needed. Cells,
// sizes and merges under it are replaced. Each refusal returns 0 before dst is changed.
int CTableCompose::AddTable(CTableParam& dst, const CTableParam& srcIn, CCellID at) {
  if (at.row < 0 || at.col < 0) return 0;
  const CTableParam src = srcIn;  // dst may be src
  const int rows = src.GetSize();
  // Rows longer than the declared column count are covered too.
  const int cols = std::max(src.m_nCol, src.GetMaxCol());
  if (rows <= 0 || cols <= 0 || src.m_nRow <= 0) return 0;
  // Compared by subtraction, because at.row + rows could overflow for a huge position.
  if (at.row > CTableParam::kMaxRows - rows || at.col > CTableParam::kMaxCols - cols) return 0;

  dst.m_nRow = std::max(dst.m_nRow, at.row + rows);
  dst.m_nCol = std::max(dst.m_nCol, at.col + cols);
  // dst must have its full size here: the loop below writes by index and does not grow anything.
  Revise(dst);
  for (int r = 0; r < rows; ++r) {
    const int dr = at.row + r;
    if (r < static_cast<int>(src.m_aRowHeight.size()))
      dst.m_aRowHeight[static_cast<std::size_t>(dr)] = src.m_aRowHeight[static_cast<std::size_t>(r)];
    const RowCell& row = src[r];
    for (int c = 0; c < row.GetSize() && c < cols; ++c) dst[dr][at.col + c] = row[c];
    if (r == 0)
      for (int c = 0; c < cols && c < static_cast<int>(src.m_aColWidth.size()); ++c)
        dst.m_aColWidth[static_cast<std::size_t>(at.col + c)] = src.m_aColWidth[static_cast<std::size_t>(c)];
  }
  // Old merges have to go from the rectangle before those of src arrive, or the two would overlap.
  // What sticks out of it stays merged while it spans two cells. The argument pairs are swapped
  // for vertical unions, whose place is a column.
  const int r2 = at.row + rows - 1, c2 = at.col + cols - 1;
  dst.m_aHorUnion = dst.m_aHorUnion.UnMerge(at.row, r2, at.col, c2);
  dst.m_aVerUnion = dst.m_aVerUnion.UnMerge(at.col, c2, at.row, r2);
  for (sUnion u : src.m_aHorUnion) {
    u.m_nPlace += at.row;
    u.m_nStart += at.col;
    u.m_nEnd += at.col;
    dst.m_aHorUnion.Add(u);
  }
  for (sUnion u : src.m_aVerUnion) {
    u.m_nPlace += at.col;
    u.m_nStart += at.row;
    u.m_nEnd += at.row;
    dst.m_aVerUnion.Add(u);
  }
  return 1;
}

// Copies the cells from..to, both corners included, into dst. Corners that are negative, reversed
// or outside the declared size give 0 and leave dst as it was. Short rows are filled with default
// cells, so the result is a full rectangle.
int CTableCompose::GeSubTable(CTableParam& dst, const CTableParam& srcIn, CCellID from, CCellID to) {
  if (from.row < 0 || from.col < 0 || to.row < 0 || to.col < 0) return 0;
  if (from.row > to.row || from.col > to.col) return 0;
  if (to.row >= srcIn.m_nRow || to.col >= srcIn.m_nCol) return 0;
  const CTableParam srcCopy = &srcIn == &dst ? srcIn : CTableParam();
  const CTableParam& src = &srcIn == &dst ? srcCopy : srcIn;

  dst.ResetParam(1);
  dst.Reserve(to.row - from.row + 1);
  for (int r = from.row; r <= to.row; ++r) {
    dst.m_aRowHeight.push_back(SizeAt(src.m_aRowHeight, r, CTableParam::kDefaultRowHeight));
    RowCell row;
    row.Reserve(to.col - from.col + 1);
    for (int c = from.col; c <= to.col; ++c) row.Add(CellAt(src, r, c));
    dst.Add(row);
    if (r == from.row)
      for (int c = from.col; c <= to.col; ++c)
        dst.m_aColWidth.push_back(SizeAt(src.m_aColWidth, c, CTableParam::kDefaultColWidth));
  }
  // Sub rebases the unions, so that the first copied row and column become 0.
  dst.m_aHorUnion = src.m_aHorUnion.Sub(from.row, to.row, from.col, to.col);
  dst.m_aVerUnion = src.m_aVerUnion.Sub(from.col, to.col, from.row, to.row);
  dst.m_nRow = to.row - from.row + 1;
  dst.m_nCol = to.col - from.col + 1;
  return 1;
}

// Cuts one page out of src: the title lines, then as many lines from start on as fit into size.
// bHorizontal cuts by columns, otherwise by rows. The result is the start for the next call, or 0
// when nothing is left; 0 cannot be a real next start, as that is at least 1.
int CTableCompose::SpliteTable(CTableParam& dst, const CTableParam& srcIn, double size,
                               int bHorizontal, int start) {
  const CTableParam srcCopy = &srcIn == &dst ? srcIn : CTableParam();
  const CTableParam& src = &srcIn == &dst ? srcCopy : srcIn;
  dst.ResetParam(1);
  const int count = bHorizontal ? src.m_nCol : src.m_nRow;
  const CDoubleArray& sizes = bHorizontal ? src.m_aColWidth : src.m_aRowHeight;
  const double def = bHorizontal ? CTableParam::kDefaultColWidth : CTableParam::kDefaultRowHeight;
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  int titles = std::clamp(src.GetTitleCount(), 0, std::max(count, 0));
  // The titles are repeated on each page and use up part of its space.
  double remain = size;
  if (titles > 0) {
    CCellID last = bHorizontal ? CCellID(src.m_nRow - 1, titles - 1) : CCellID(titles - 1, src.m_nCol - 1);
    if (GeSubTable(dst, src, CCellID(0, 0), last)) {
      const CDoubleArray& taken = bHorizontal ? dst.m_aColWidth : dst.m_aRowHeight;
      for (double d : taken) remain -= d;
    }
  }
  // A start inside the titles is raised past them, so that they do not appear twice.
  const int s = std::max(start, titles);
  if (s >= count) return 0;
  int i = s;
  while (remain > 0) {
    if (i >= count) {
      // Everything fitted: the extra step makes i - 2 below the last line, as if one more line had
      // been too much.
      ++i;
      break;
    }
    remain -= SizeAt(sizes, i, def);
    ++i;
  }
  const int e = std::min(std::max(i - 2, s), count - 1);
  CTableParam part;
  const bool cut = bHorizontal
                       ? GeSubTable(part, src, CCellID(0, s), CCellID(src.m_nRow - 1, e))
                       : GeSubTable(part, src, CCellID(s, 0), CCellID(e, src.m_nCol - 1));
  if (!cut) return 0;
  AddTable(dst, part, bHorizontal ? 1 : 0);
  return e + 1 < count ? e + 1 : 0;
}

// Sorts the rows below the titles by number first and by text among equal numbers. Text without a
// leading number counts as 0: "10", "9", "abc" sort ascending as "abc", "9", "10". A column
// outside the table gives equal keys throughout and so keeps the order.
void CTableCompose::SortByCol(CTableParam& table, int col, int bAscending) {
  const int first = std::clamp(table.GetTitleCount(), 0, table.GetSize());
  if (table.GetSize() - first < 2) return;
  struct Key {
    double value;
    std::string text;
    int index;
  };
  std::vector<Key> keys;
  keys.reserve(static_cast<std::size_t>(table.GetSize() - first));
  for (int r = first; r < table.GetSize(); ++r) {
    const std::string& text = CellAt(table, r, col).m_sText;
    keys.push_back({NumberOf(text), text, r});
  }
  // Stable, so rows with the same text keep their order in both directions.
  std::stable_sort(keys.begin(), keys.end(), [bAscending](const Key& a, const Key& b) {
    if (a.value != b.value) return bAscending ? a.value < b.value : a.value > b.value;
    return bAscending ? a.text < b.text : a.text > b.text;
  });
  std::vector<RowCell> rows;
  rows.reserve(keys.size());
  // k.index refers to the old positions, so all rows are moved out before any is put back; writing
  // directly would overwrite rows not yet read.
  for (const Key& k : keys) rows.push_back(std::move(table[k.index]));
  for (std::size_t i = 0; i < rows.size(); ++i) table[first + static_cast<int>(i)] = std::move(rows[i]);
}

// Mirrors the table left to right. Short rows are padded first, or their cells would land in the
// wrong columns, and block contents are copied while the unions still have their old positions.
void CTableCompose::TurnHorData(CTableParam& t) {
  const int C = t.m_nCol;
  std::reverse(t.m_aColWidth.begin(), t.m_aColWidth.end());
  PadRows(t, C);
  CopyBlocksForMirror(t, true);
  const int maxCol = t.GetMaxCol();
  for (sUnion& u : t.m_aHorUnion) {
    if (u.m_nEnd > maxCol - 1) u.m_nEnd = maxCol - 1;
    if (u.m_nPlace < 0 || u.m_nPlace >= t.GetSize() || u.m_nStart < 0 || u.m_nEnd >= C ||
        u.m_nStart > u.m_nEnd)
      continue;
    // The old end becomes the new start: with 5 columns, 0..1 turns into 3..4.
    const int s = C - 1 - u.m_nEnd, e = C - 1 - u.m_nStart;
    u.m_nStart = s;
    u.m_nEnd = e;
  }
  for (sUnion& u : t.m_aVerUnion) {
    if (u.m_nPlace < 0 || u.m_nPlace >= C || u.m_nPlace >= maxCol) continue;
    u.m_nPlace = C - 1 - u.m_nPlace;
  }
  for (RowCell& row : t) std::reverse(row.begin(), row.end());
}

// Mirrors the table top to bottom, with the same order of steps as TurnHorData: fill up, copy
// block contents, turn the unions, then the rows.
void CTableCompose::TurnVerData(CTableParam& t) {
  const int R = t.m_nRow;
  std::reverse(t.m_aRowHeight.begin(), t.m_aRowHeight.end());
  // Missing rows become rows of default cells so that reversing keeps rows in place.
  while (t.GetSize() < R) t.Add(RowCell());
  PadRows(t, t.m_nCol);
  CopyBlocksForMirror(t, false);
  const int rows = t.GetSize();
  for (sUnion& u : t.m_aVerUnion) {
    if (u.m_nEnd > rows - 1) u.m_nEnd = rows - 1;
    if (u.m_nPlace < 0 || u.m_nStart < 0 || u.m_nEnd >= R || u.m_nStart > u.m_nEnd) continue;
    const int s = R - 1 - u.m_nEnd, e = R - 1 - u.m_nStart;
    u.m_nStart = s;
    u.m_nEnd = e;
  }
  for (sUnion& u : t.m_aHorUnion) {
    if (u.m_nPlace < 0 || u.m_nPlace >= R || u.m_nPlace >= rows) continue;
    u.m_nPlace = R - 1 - u.m_nPlace;
  }
  // With 3 declared rows and 5 present, the order becomes 2, 1, 0, 3, 4.
  if (rows > R) {
    // Rows beyond the declared count stay below it.
    std::reverse(t.begin(), t.begin() + R);
  } else {
    std::reverse(t.begin(), t.end());
  }
}

// Swaps rows and columns. The whole table is copied first, because every part of the new layout is
// read from the old one.
void CTableCompose::TurnXxxData(CTableParam& t) {
  const CTableParam old = t;
  // The name, byte data and rectangle are no part of the layout: they stay.
  t.ResetParam(0);
  t.m_rcData = old.m_rcData;
  t.m_nRow = old.m_nCol;
  t.m_nCol = old.m_nRow;
  t.m_aRowHeight = old.m_aColWidth;
  t.m_aColWidth = old.m_aRowHeight;
  // The lists change places with their numbers unchanged: row 2, columns 0..3 becomes column 2,
  // rows 0..3.
  t.m_aHorUnion = old.m_aVerUnion;
  t.m_aVerUnion = old.m_aHorUnion;
  t.Reserve(t.m_nRow);
  for (int r = 0; r < t.m_nRow; ++r) {
    RowCell row;
    row.Reserve(t.m_nCol);
    for (int c = 0; c < t.m_nCol; ++c) {
      sCellText cell = CellAt(old, c, r);
      // The alignments follow the axes: what was set across the cell now applies down it.
      std::swap(cell.HAlign(), cell.VAlign());
      row.Add(cell);
    }
    t.Add(row);
  }
}

// Searches row by row, left to right, for a cell whose whole text equals sText. Without a match
// row and col keep their values.
int CTableCompose::FindItemPos(const CTableParam& table, int& row, int& col, const std::string& sText,
                               int bIgnoreBlanks) {
  for (int r = 0; r < table.GetSize(); ++r) {
    const RowCell& cells = table[r];
    for (int c = 0; c < cells.GetSize(); ++c) {
      const std::string& text = cells[c].m_sText;
      bool match;
      // Blanks and tabs are taken out of the cell text only, inner ones included: "Net sum"
      // matches "Netsum". sText must therefore come without them.
      if (bIgnoreBlanks) {
        std::string bare;
        bare.reserve(text.size());
        for (char ch : text)
          if (ch != ' ' && ch != '\t') bare += ch;
        match = bare == sText;
      } else {
        match = text == sText;
      }
      if (match) {
        row = r;
        col = c;
        return 1;
      }
    }
  }
  return 0;
}

int CTableCompose::Paste(CTableParam& table, int row, int col) {
  std::string text;
  if (!plat::Ui().GetClipboard(plat::kClipText, text)) return 0;
  return PasteText(table, row, col, text);
}

// Lines become rows and tabs separate columns, starting at (row, col); only the texts of the cells
// are replaced, their other settings stay.
int CTableCompose::PasteText(CTableParam& table, int row, int col, const std::string& sText) {
  if (row < 0 || col < 0) return 0;
  std::size_t from = 0;
  // For the last line end is the text's size, so from becomes size + 1 and the loop ends.
  for (int r = row; from <= sText.size(); ++r) {
    std::size_t end = sText.find('\n', from);
    if (end == std::string::npos) end = sText.size();
    std::string line = sText.substr(from, end - from);
    // Text from other programs ends its lines with CR LF: the CR is no cell content.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> pieces;
    CStringOpr::SpliteStrToAry(line, "\t", pieces);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      sCellText* cell = table.GetItemPtr(r, col + static_cast<int>(k));
      if (!cell) break;  // beyond the largest table
      cell->m_sText = pieces[k];
    }
    from = end + 1;
  }
  // Through Revise and not ReviseParam directly, so that the table keeps its name and rectangle.
  Revise(table);
  return 1;
}
