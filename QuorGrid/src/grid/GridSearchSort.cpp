// Finding cells by state and sorting rows by one column.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "QuorGrid/grid/CGridModel.h"
#include "platform/UiHooks.h"

namespace {

// UTF-8 byte order is code-point order; UTF-16 code units differ only where a
// character of U+E000..U+FFFF meets one beyond U+FFFF (surrogates sort below it).
int CompareUtf16Order(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  if (i == n) return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
  const bool xHigh = x == 0xEE || x == 0xEF, yHigh = y == 0xEE || y == 0xEF;
  if (xHigh && y >= 0xF0) return 1;
  if (yHigh && x >= 0xF0) return -1;
  return x < y ? -1 : 1;
}

// The whole number at the start of a text, as the C library's atol reads it.
long WholeNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (v < (1LL << 40)) v = v * 10 + (s[i] - '0');
  }
  return static_cast<long>(neg ? -v : v);
}

}  // namespace

int CGridModel::pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  const auto* a = reinterpret_cast<const CGridCellBase*>(lParam1);
  const auto* b = reinterpret_cast<const CGridCellBase*>(lParam2);
  if (!a || !b) return 0;
  return CompareUtf16Order(a->GetText(), b->GetText());
}

int CGridModel::pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  const auto* a = reinterpret_cast<const CGridCellBase*>(lParam1);
  const auto* b = reinterpret_cast<const CGridCellBase*>(lParam2);
  if (!a || !b) return 0;
  const long x = WholeNumber(a->GetText()), y = WholeNumber(b->GetText());
  return x < y ? -1 : (x > y ? 1 : 0);
}

CCellID CGridModel::GetNextItem(const CCellID& cell, int nFlags) const {
  const auto matches = [&](int row, int col) {
    const uint32_t state = GetItemState(row, col);
    if (state & static_cast<uint32_t>(nFlags) & 0x1F) return true;
    return (nFlags & GVNI_MODIFIED) && (state & GVS_MODIFIED);
  };
  const int firstRow = m_nFixedRows, firstCol = m_nFixedCols;
  if ((nFlags & GVNI_ALL) == GVNI_ALL || (nFlags & GVNI_AREA) == GVNI_AREA) {
    const bool all = (nFlags & GVNI_ALL) == GVNI_ALL;
    const int startRow = cell.row < 1 ? firstRow : cell.row;
    const int startCol = cell.col + 1 < 1 ? firstCol : cell.col + 1;
    for (int row = startRow; row < m_nRows; ++row)
      for (int col = (all && row != startRow) ? firstCol : startCol; col < m_nCols; ++col)
        if (matches(row, col)) return CCellID(row, col);
    return CCellID(-1, -1);
  }
  if (nFlags & GVNI_ABOVE) {
    for (int row = cell.row - 1; row >= firstRow; --row)
      if (matches(row, cell.col)) return CCellID(row, cell.col);
  } else if (nFlags & GVNI_BELOW) {
    for (int row = cell.row + 1; row < m_nRows; ++row)
      if (matches(row, cell.col)) return CCellID(row, cell.col);
  } else if (nFlags & GVNI_TOLEFT) {
    for (int col = cell.col - 1; col >= firstCol; --col)
      if (matches(cell.row, col)) return CCellID(cell.row, col);
  } else if (nFlags & GVNI_TORIGHT) {
    for (int col = cell.col + 1; col < m_nCols; ++col)
      if (matches(cell.row, col)) return CCellID(cell.row, col);
  }
  return CCellID(-1, -1);
}

void CGridModel::SetSortColumn(int nCol) {
  if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
  m_nSortColumn = nCol;
  if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
}

bool CGridModel::SortTextItems(int nCol, bool bAscending, LPARAM data) {
  return SortItems(pfnCellTextCompare, nCol, bAscending, data);
}

bool CGridModel::SortItems(int nCol, bool bAscending, LPARAM data) {
  PFNLVCOMPARE pfn = GetCompareFunction();
  return SortItems(pfn ? pfn : pfnCellTextCompare, nCol, bAscending, data);
}

bool CGridModel::SortItems(PFNLVCOMPARE pfn, int nCol, bool bAscending, LPARAM data) {
  SetSortColumn(nCol);
  SetSortAscending(bAscending);
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  const bool sorted = SortItems(pfn, nCol, bAscending, data, m_nFixedRows, -1);
  Refresh();
  return sorted;
}

namespace {

// The quicksort of the grid's rows on positions of an order vector: a comparison
// takes two original row indexes, an exchange swaps two entries. Rows move only once
// the order is known.
template <class Compare>
void QuickSortOrder(std::vector<int>& order, int low, int high, bool bAscending, const Compare& cmp) {
  while (low < high) {
    const int pivot = order[static_cast<size_t>(low + (high - low) / 2)];
    int lo = low, hi = high;
    while (lo <= hi) {
      if (bAscending) {
        while (lo < high && cmp(order[lo], pivot) < 0) ++lo;
        while (hi > low && cmp(order[hi], pivot) > 0) --hi;
      } else {
        while (lo < high && cmp(order[lo], pivot) > 0) ++lo;
        while (hi > low && cmp(order[hi], pivot) < 0) --hi;
      }
      if (lo <= hi) {
        if (lo != hi && cmp(order[lo], order[hi]) != 0) std::swap(order[lo], order[hi]);
        ++lo;
        --hi;
      }
    }
    // The smaller part recurses, so the depth stays logarithmic.
    if (hi - low < high - lo) {
      if (low < hi) QuickSortOrder(order, low, hi, bAscending, cmp);
      low = lo;
    } else {
      if (lo < high) QuickSortOrder(order, lo, high, bAscending, cmp);
      high = hi;
    }
  }
}

}  // namespace

bool CGridModel::SortItems(PFNLVCOMPARE pfn, int nCol, bool bAscending, LPARAM data, int low, int high) {
  if (!pfn || nCol < 0 || nCol >= m_nCols || m_bVirtualMode) return false;
  if (high == -1) high = m_nRows - 1;
  if (low < 0 || high >= m_nRows || low >= high) return false;
  // A block over several of the rows cannot go with any one of them: refused, as a
  // spreadsheet does, before anything moves. Blocks within one row go with it.
  for (const CCellRange& block : GetMergedRanges()) {
    if (block.GetMaxRow() < low || block.GetMinRow() > high) continue;
    if (block.GetMinRow() != block.GetMaxRow()) {
      plat::Ui().MessageBox("Rows holding cells merged over several rows cannot be sorted", "Quorvid",
                            plat::MB_OK | plat::MB_ICONERROR);
      return false;
    }
  }
  const int n = high - low + 1;
  std::vector<const CGridCellBase*> cells(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) cells[i] = m_Cells.m_rows[low + i] ? (*m_Cells.m_rows[low + i])[nCol] : nullptr;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = i;

  // The built-in orders read each row's key once; a null cell compares equal to any.
  if (pfn == pfnCellTextCompare) {
    std::vector<std::string> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      if (cells[i]) keys[i] = cells[i]->GetText();
    QuickSortOrder(order, 0, n - 1, bAscending, [&](int a, int b) {
      return cells[a] && cells[b] ? CompareUtf16Order(keys[a], keys[b]) : 0;
    });
  } else if (pfn == pfnCellNumericCompare) {
    std::vector<long> keys(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
      if (cells[i]) keys[i] = WholeNumber(cells[i]->GetText());
    QuickSortOrder(order, 0, n - 1, bAscending, [&](int a, int b) {
      if (!cells[a] || !cells[b]) return 0;
      return keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0);
    });
  } else {
    QuickSortOrder(order, 0, n - 1, bAscending, [&](int a, int b) {
      return pfn(reinterpret_cast<LPARAM>(cells[a]), reinterpret_cast<LPARAM>(cells[b]), data);
    });
  }

  // One step of its own: undo puts the rows back and the formulas' texts as they were.
  LineOp op;
  op.kind = LineOp::kSortRows;
  op.index = low;
  op.order = order;
  const bool recorded = RecordLineOp(std::move(op));
  if (recorded) m_undo.SetSuspended(true);
  auto changed = PlaceRowsInOrder(low, order);
  if (recorded) {
    if (LineOp* last = m_undo.NewestOp()) last->formulas = std::move(changed);
    m_undo.SetSuspended(false);
  }
  return true;
}

std::vector<std::pair<CCellID, std::string>> CGridModel::PlaceRowsInOrder(int low, const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  const int high = low + n - 1;
  if (n < 2 || low < 0 || high >= m_nRows || m_bVirtualMode) return {};
  // Blocks within one row go with it (SortItems refused blocks over several rows).
  std::vector<CCellRange> rowBlocks;
  for (const CCellRange& block : GetMergedRanges())
    if (block.GetMinRow() >= low && block.GetMaxRow() <= high && block.GetMinRow() == block.GetMaxRow())
      rowBlocks.push_back(block);
  for (const CCellRange& block : rowBlocks) UnMergeCells(block);
  // Numbered row headings belong to the place, not to the row.
  std::vector<CGridCellBase*> headings;
  if (m_bNumberedHeader && m_nCols > 0)
    for (int i = 0; i < n; ++i) headings.push_back(m_Cells.m_rows[low + i] ? (*m_Cells.m_rows[low + i])[0] : nullptr);

  // Whole rows (fixed columns too) and their heights take their new places.
  std::vector<std::unique_ptr<GridRow>> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) rows[i] = std::move(m_Cells.m_rows[low + order[i]]);
  m_Geometry.Reorder(true, low, order);
  for (int i = 0; i < n; ++i) {
    const int row = low + i;
    m_Cells.m_rows[row] = std::move(rows[i]);
    if (order[i] == i || !m_Cells.m_rows[row]) continue;
    for (int col = 0; col < m_nCols && col < static_cast<int>(m_Cells.m_rows[row]->size()); ++col)
      if (CGridCellBase* c = (*m_Cells.m_rows[row])[col]) c->SetCoords(row, col);
  }
  if (!headings.empty())
    for (int i = 0; i < n; ++i) {
      if (!m_Cells.m_rows[low + i] || m_Cells.m_rows[low + i]->empty()) continue;
      (*m_Cells.m_rows[low + i])[0] = headings[i];
      if (headings[i]) headings[i]->SetCoords(low + i, 0);
    }
  std::vector<int> placeOf(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) placeOf[order[i]] = low + i;
  for (CCellRange block : rowBlocks) {
    const int row = placeOf[block.GetMinRow() - low];
    block.SetMinRow(row);
    block.SetMaxRow(row);
    MergeCells(block);
  }
  return FollowSortedRows(low, order);
}

void CGridModel::OnHeaderSort(int nCol, bool bAscending) { SortItems(nCol, bAscending); }
