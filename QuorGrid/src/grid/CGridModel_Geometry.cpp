// Stored sizes and the first visible non-fixed cell.
#include "QuorGrid/grid/CGridModel.h"

int CGridModel::GetScrollPos32(bool) const { return 0; }

// Returns -1 for a row without a stored height. The scaled result is cut to whole pixels: 25 at
// scale 1.5 gives 37.
int CGridModel::GetRowHeight(int nRow, bool bNoScale) const {
  if (nRow < 0 || nRow >= m_nRows || nRow >= static_cast<int>(m_arRowHeights.size())) return -1;
  const uint32_t h = m_arRowHeights[nRow];
  return bNoScale ? static_cast<int>(h) : static_cast<int>(h * m_dScale);
}

int CGridModel::GetColumnWidth(int nCol, bool bNoScale) const {
  if (nCol < 0 || nCol >= m_nCols || nCol >= static_cast<int>(m_arColWidths.size())) return -1;
  const uint32_t w = m_arColWidths[nCol];
  return bNoScale ? static_cast<int>(w) : static_cast<int>(w * m_dScale);
}

// Stores the unscaled height, the value GetRowHeight gives with bNoScale. A height of 0 is
// accepted, a negative one is refused.
bool CGridModel::SetRowHeightRaw(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= m_nRows || nHeight < 0) return false;
  m_arRowHeights[nRow] = static_cast<uint32_t>(nHeight);
  return true;
}

bool CGridModel::SetColumnWidthRaw(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= m_nCols || nWidth < 0) return false;
  m_arColWidths[nCol] = static_cast<uint32_t>(nWidth);
  return true;
}

CCellID CGridModel::GetTopleftNonFixedCell(bool bForceRecalculation) const {
  auto* self = const_cast<CGridModel*>(this);
  // A valid cached cell is returned without looking at the scroll position; after scrolling, the
  // caller must force a recalculation.
  if (m_idTopLeftCell.IsValid() && !bForceRecalculation) return m_idTopLeftCell;
  const int h = GetScrollPos32(false), v = GetScrollPos32(true);
  // Steps over columns that start before the scroll offset, using unscaled widths, and stops at
  // the last column at the latest. Rows are treated the same way below.
  int col = m_nFixedCols, x = 0;
  while (x < h && col < m_nCols - 1) x += GetColumnWidth(col++, true);
  int row = m_nFixedRows, y = 0;
  while (y < v && row < m_nRows - 1) y += GetRowHeight(row++, true);
  self->m_idTopLeftCell = CCellID(row, col);
  return m_idTopLeftCell;
}

QSize CGridModel::GetTextExtent(int nRow, int nCol, const std::string& str) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  // An empty slot measures 0 by 0.
  return cell ? cell->GetTextExtent(str) : QSize(0, 0);
}
