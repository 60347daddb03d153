// Table editing: sizes, inserting and deleting rows and columns with their merges,
// merging and unmerging rectangles and finding a cell's merged block.
#include <algorithm>

#include "QuorGrid/CTableParam.h"

namespace {
// Size of an inserted row or column when the one at the insertion point has none.
constexpr double kInsertedSize = 3.0;
constexpr double kTiny = 1e-5;

double Sum(const CDoubleArray& sizes) {
  double total = 0.0;
  for (double v : sizes) total += v;
  return total;
}

void Scale(CDoubleArray& sizes, double target) {
  const double total = Sum(sizes);
  if (total <= kTiny) return;
  const double factor = target / total;
  for (double& v : sizes) v *= factor;
}
}  // namespace

double CTableParam::GetTotalWidth() const { return Sum(m_aColWidth); }
double CTableParam::GetTotalHeight() const { return Sum(m_aRowHeight); }

void CTableParam::AutoSize(const JRect& rect) {
  Scale(m_aColWidth, rect.Width());
  Scale(m_aRowHeight, rect.Height());
}

int CTableParam::InsertRow(int nRow, int nCount) {
  if (nCount <= 0) return 1;
  nCount = std::min(nCount, kMaxRows - std::clamp(m_nRow, 0, kMaxRows));
  if (nRow < 0 || nRow >= m_nRow) {
    m_nRow += nCount;
    ReviseParam();
    return 1;
  }
  m_nRow += nCount;
  const double h = nRow < static_cast<int>(m_aRowHeight.size()) ? m_aRowHeight[static_cast<std::size_t>(nRow)]
                                                                 : kInsertedSize;
  // A table built by hand may have fewer rows or heights than it declares.
  InsertAt(std::min(nRow, GetSize()), RowCell(), nCount);
  const auto at = m_aRowHeight.begin() + std::min<std::ptrdiff_t>(nRow, static_cast<std::ptrdiff_t>(m_aRowHeight.size()));
  m_aRowHeight.insert(at, static_cast<std::size_t>(nCount), h);
  for (sUnion& u : m_aHorUnion)
    if (u.m_nPlace >= nRow) u.m_nPlace += nCount;
  for (sUnion& u : m_aVerUnion) {
    if (u.m_nStart >= nRow) u.m_nStart += nCount;
    if (u.m_nEnd >= nRow) u.m_nEnd += nCount;
  }
  ReviseParam();
  return 1;
}

int CTableParam::InsertCol(int nCol, int nCount) {
  if (nCount <= 0) return 1;
  nCount = std::min(nCount, kMaxCols - std::clamp(m_nCol, 0, kMaxCols));
  if (nCol < 0 || nCol >= m_nCol) {
    m_nCol += nCount;
    ReviseParam();
    return 1;
  }
  m_nCol += nCount;
  const double w = nCol < static_cast<int>(m_aColWidth.size()) ? m_aColWidth[static_cast<std::size_t>(nCol)]
                                                                : kInsertedSize;
  for (RowCell& row : *this) {
    if (row.GetSize() < nCol) row.SetSize(nCol);
    row.InsertAt(nCol, sCellText(), nCount);
  }
  const auto at = m_aColWidth.begin() + std::min<std::ptrdiff_t>(nCol, static_cast<std::ptrdiff_t>(m_aColWidth.size()));
  m_aColWidth.insert(at, static_cast<std::size_t>(nCount), w);
  for (sUnion& u : m_aVerUnion)
    if (u.m_nPlace >= nCol) u.m_nPlace += nCount;
  for (sUnion& u : m_aHorUnion) {
    if (u.m_nStart >= nCol) u.m_nStart += nCount;
    if (u.m_nEnd >= nCol) u.m_nEnd += nCount;
  }
  ReviseParam();
  return 1;
}

int CTableParam::DelRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRow) return 0;
  --m_nRow;
  if (nRow < static_cast<int>(m_aRowHeight.size())) m_aRowHeight.erase(m_aRowHeight.begin() + nRow);
  if (nRow < GetSize()) RemoveAt(nRow);
  m_aHorUnion.DelPlace(nRow);
  m_aVerUnion.DelSt2Ed(nRow);
  return 1;
}

int CTableParam::DelCol(int nCol) {
  if (nCol < 0 || nCol >= m_nCol) return 0;
  --m_nCol;
  if (nCol < static_cast<int>(m_aColWidth.size())) m_aColWidth.erase(m_aColWidth.begin() + nCol);
  for (RowCell& row : *this)
    if (nCol < row.GetSize()) row.RemoveAt(nCol);
  m_aVerUnion.DelPlace(nCol);
  m_aHorUnion.DelSt2Ed(nCol);
  return 1;
}

namespace {
// Corners put in order; false for a negative index or one past the table limits.
bool OrderedCorners(const CCellID& from, const CCellID& to, CCellID& tl, CCellID& br) {
  if (from.row < 0 || from.col < 0 || to.row < 0 || to.col < 0) return false;
  tl = CCellID(std::min(from.row, to.row), std::min(from.col, to.col));
  br = CCellID(std::max(from.row, to.row), std::max(from.col, to.col));
  return br.row < CTableParam::kMaxRows && br.col < CTableParam::kMaxCols;
}
}  // namespace

void CTableParam::Merge(const CCellID& from, const CCellID& to) {
  CCellID tl, br;
  if (!OrderedCorners(from, to, tl, br)) return;
  if (tl.col != br.col) m_aHorUnion.Merge(tl.row, br.row, tl.col, br.col);
  if (tl.row != br.row) m_aVerUnion.Merge(tl.col, br.col, tl.row, br.row);
}

void CTableParam::UnMerge(const CCellID& from, const CCellID& to) {
  CCellID tl, br;
  if (!OrderedCorners(from, to, tl, br)) return;
  m_aHorUnion = m_aHorUnion.UnMerge(tl.row, br.row, tl.col, br.col);
  m_aVerUnion = m_aVerUnion.UnMerge(tl.col, br.col, tl.row, br.row);
}

int CTableParam::IsMerge(const CCellID& cell, CCellID* pTopLeft, CCellID* pBottomRight) const {
  if (cell.row < 0 || cell.col < 0) return 0;
  CCellID tl = cell, br = cell;
  bool merged = false;
  // Widens the block by the unions through one cell; true when it grew.
  auto widen = [&](const CCellID& at) {
    bool grew = false;
    for (const sUnion& u : m_aHorUnion) {
      if (u.m_nPlace != at.row || at.col < u.m_nStart || at.col > u.m_nEnd || !u.isValid()) continue;
      merged = true;
      if (u.m_nStart < tl.col) tl.col = u.m_nStart, grew = true;
      if (u.m_nEnd > br.col) br.col = u.m_nEnd, grew = true;
    }
    for (const sUnion& u : m_aVerUnion) {
      if (u.m_nPlace != at.col || at.row < u.m_nStart || at.row > u.m_nEnd || !u.isValid()) continue;
      merged = true;
      if (u.m_nStart < tl.row) tl.row = u.m_nStart, grew = true;
      if (u.m_nEnd > br.row) br.row = u.m_nEnd, grew = true;
    }
    return grew;
  };
  widen(cell);
  // Corners reached through other unions of the block are taken in until it stops
  // growing; each round grows the block, so the rounds are bounded by its size.
  while (merged) {
    const bool grewTop = widen(tl);
    const bool grewBottom = widen(br);
    if (!grewTop && !grewBottom) break;
  }
  if (!merged) {
    // A corner asked for and not yet set names the cell itself.
    if (pTopLeft && (pTopLeft->row < 0 || pTopLeft->col < 0)) *pTopLeft = cell;
    if (pBottomRight && (pBottomRight->row < 0 || pBottomRight->col < 0)) *pBottomRight = cell;
    return 0;
  }
  if (pTopLeft) *pTopLeft = tl;
  if (pBottomRight) *pBottomRight = br;
  return merged ? 1 : 0;
}
