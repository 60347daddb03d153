// Where the cells lie: sizes and their sums, cell origins and rectangles (merged
// blocks through their head cell), the cell under a point and the visible ranges.
// Origins are summed from the fixed area or the top-left cell each time: painting asks
// for them per visible cell only, and a prefix table would need keeping on every edit.
#include <algorithm>

#include "QuorGrid/grid/CGridModel.h"

int CGridModel::GetScrollPos32(bool bVert) const { return bVert ? m_nVScrollPos : m_nHScrollPos; }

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

namespace {
// Marks the pictures of every cell in the range for a rebuild at their new size.
void MarkImagesChanged(const CGridModel& grid, const CCellRange& range) {
  for (int r = std::max(0, range.GetMinRow()); r <= range.GetMaxRow() && r < grid.GetRowCount(); ++r)
    for (int c = std::max(0, range.GetMinCol()); c <= range.GetMaxCol() && c < grid.GetColumnCount(); ++c)
      if (CGridCellBase* cell = grid.GetCell(r, c)) cell->m_bImageChanged = true;
}
}  // namespace

bool CGridModel::SetRowHeight(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= m_nRows || nHeight < 0) return false;
  DoingScope scope(this);
  m_arRowHeights[nRow] = static_cast<uint32_t>(nHeight);
  CCellRange range(nRow, 0, nRow, m_nCols - 1);
  if (m_nCols > 0) {
    GetMergeCellBySelect(range);
    MarkImagesChanged(*this, range);
  }
  ResetScrollBars();
  return true;
}

bool CGridModel::SetColumnWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= m_nCols || nWidth < 0) return false;
  DoingScope scope(this);
  m_arColWidths[nCol] = static_cast<uint32_t>(nWidth);
  CCellRange range(0, nCol, m_nRows - 1, nCol);
  if (m_nRows > 0) {
    GetMergeCellBySelect(range);
    MarkImagesChanged(*this, range);
  }
  ResetScrollBars();
  return true;
}

int CGridModel::GetFixedRowHeight() const {
  int h = 0;
  for (int r = 0; r < m_nFixedRows; ++r) h += GetRowHeight(r, true);
  return h;
}

int CGridModel::GetFixedColumnWidth() const {
  int w = 0;
  for (int c = 0; c < m_nFixedCols; ++c) w += GetColumnWidth(c, true);
  return w;
}

long CGridModel::GetVirtualHeight() const {
  long h = 0;
  for (int r = 0; r < m_nRows; ++r) h += static_cast<long>(m_arRowHeights[r]);
  return h;
}

long CGridModel::GetVirtualWidth() const {
  long w = 0;
  for (int c = 0; c < m_nCols; ++c) w += static_cast<long>(m_arColWidths[c]);
  return w;
}

QSize CGridModel::GetTextExtent(int nRow, int nCol, const std::string& str) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextExtent(str) : QSize(0, 0);
}

QSize CGridModel::GetCellTextExtent(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextExtent(cell->GetText()) : QSize(0, 0);
}

CCellID CGridModel::GetTopleftNonFixedCell(bool bForceRecalculation) const {
  auto* self = const_cast<CGridModel*>(this);
  if (m_idTopLeftCell.IsValid() && !bForceRecalculation) return m_idTopLeftCell;
  const int h = GetScrollPos32(false), v = GetScrollPos32(true);
  int col = m_nFixedCols, x = 0;
  while (x < h && col < m_nCols - 1) x += GetColumnWidth(col++, true);
  int row = m_nFixedRows, y = 0;
  while (y < v && row < m_nRows - 1) y += GetRowHeight(row++, true);
  self->m_idTopLeftCell = CCellID(row, col);
  return m_idTopLeftCell;
}

bool CGridModel::GetCellOrigin(int nRow, int nCol, QPoint* p) const {
  if (!IsValid(nRow, nCol) || !p) return false;
  CCellID topLeft;
  if (nCol >= m_nFixedCols || nRow >= m_nFixedRows) topLeft = GetTopleftNonFixedCell();
  int x = 0;
  if (nCol < m_nFixedCols) {
    for (int c = 0; c < nCol; ++c) x += GetColumnWidth(c, true);
  } else {
    x = GetFixedColumnWidth();
    // A column scrolled out to the left lies left of the scrolling area.
    if (nCol > topLeft.col)
      for (int c = topLeft.col; c < nCol; ++c) x += GetColumnWidth(c, true);
    else
      for (int c = nCol; c < topLeft.col; ++c) x -= GetColumnWidth(c, true);
  }
  int y = 0;
  if (nRow < m_nFixedRows) {
    for (int r = 0; r < nRow; ++r) y += GetRowHeight(r, true);
  } else {
    y = GetFixedRowHeight();
    if (nRow > topLeft.row)
      for (int r = topLeft.row; r < nRow; ++r) y += GetRowHeight(r, true);
    else
      for (int r = nRow; r < topLeft.row; ++r) y -= GetRowHeight(r, true);
  }
  *p = QPoint(x, y);
  return true;
}

bool CGridModel::GetCellRect(int nRow, int nCol, QRect* pRect) const {
  QPoint origin;
  if (!pRect || !GetCellOrigin(nRow, nCol, &origin)) return false;
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell && cell->IsMerged()) return GetCellRangeRect(cell->GetMergeRange(), pRect);
  *pRect = QRect(origin, QPoint(origin.x() + GetColumnWidth(nCol, true) - 1,
                                origin.y() + GetRowHeight(nRow, true) - 1));
  return true;
}

bool CGridModel::GetCellRangeRect(const CCellRange& range, QRect* pRect) const {
  QPoint minOrigin, maxOrigin;
  if (!pRect || !GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &minOrigin) ||
      !GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &maxOrigin))
    return false;
  *pRect = QRect(minOrigin, QPoint(maxOrigin.x() + GetColumnWidth(range.GetMaxCol(), true) - 1,
                                   maxOrigin.y() + GetRowHeight(range.GetMaxRow(), true) - 1));
  return true;
}

bool CGridModel::GetTextRect(int nRow, int nCol, QRect* pRect) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || !pRect || !GetCellRect(nRow, nCol, pRect)) return false;
  return cell->GetTextRect(pRect);
}

CCellID CGridModel::GetCellFromPt(QPoint point, bool bAllowFixedCellCheck) const {
  CCellID cell;
  const CCellID topLeft = GetTopleftNonFixedCell();
  if (!bAllowFixedCellCheck && !topLeft.IsValid()) return cell;

  const int fixedWidth = GetFixedColumnWidth();
  if (point.x() < 0) {
    cell.col = -1;
  } else if (point.x() < fixedWidth) {
    if (bAllowFixedCellCheck) {
      int x = 0, col = 0;
      while (col < m_nFixedCols) {
        x += GetColumnWidth(col, true);
        if (x > point.x()) break;
        ++col;
      }
      cell.col = col;
    } else {
      cell.col = topLeft.col - 1;
    }
  } else {
    int x = fixedWidth, col = topLeft.col;
    while (col < m_nCols) {
      x += GetColumnWidth(col, true);
      if (x > point.x()) break;
      ++col;
    }
    cell.col = col >= m_nCols ? -1 : col;
  }

  const int fixedHeight = GetFixedRowHeight();
  if (point.y() < 0) {
    cell.row = -1;
  } else if (point.y() < fixedHeight) {
    if (bAllowFixedCellCheck) {
      int y = 0, row = 0;
      while (row < m_nFixedRows) {
        y += GetRowHeight(row, true);
        if (y > point.y()) break;
        ++row;
      }
      cell.row = row;
    } else {
      cell.row = topLeft.row - 1;
    }
  } else {
    int y = fixedHeight, row = topLeft.row;
    while (row < m_nRows) {
      y += GetRowHeight(row, true);
      if (y > point.y()) break;
      ++row;
    }
    cell.row = row >= m_nRows ? -1 : row;
  }
  if (IsValid(cell)) return GetMergeCellID(cell);
  return cell;
}

CCellRange CGridModel::GetVisibleNonFixedCellRange(QRect* pRect, bool bForceRecalculation) const {
  const QRect client = GetClientRect();
  const int clientRight = client.left() + client.width(), clientBottom = client.top() + client.height();
  const CCellID topLeft = GetTopleftNonFixedCell(bForceRecalculation);

  int bottom = GetFixedRowHeight();
  int row = topLeft.row;
  for (; row < m_nRows; ++row) {
    bottom += GetRowHeight(row, true);
    if (bottom >= clientBottom) {
      bottom = clientBottom;
      break;
    }
  }
  const int maxRow = std::min(row, m_nRows - 1);

  int right = GetFixedColumnWidth();
  int col = topLeft.col;
  for (; col < m_nCols; ++col) {
    right += GetColumnWidth(col, true);
    if (right >= clientRight) {
      right = clientRight;
      break;
    }
  }
  const int maxCol = std::min(col, m_nCols - 1);
  if (pRect) *pRect = QRect(QPoint(0, 0), QPoint(right, bottom));
  return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

CCellRange CGridModel::GetUnobstructedNonFixedCellRange(bool bForceRecalculation) const {
  const QRect client = GetClientRect();
  const int clientRight = client.left() + client.width(), clientBottom = client.top() + client.height();
  const CCellID topLeft = GetTopleftNonFixedCell(bForceRecalculation);

  int bottom = GetFixedRowHeight();
  int row = topLeft.row;
  for (; row < m_nRows; ++row) {
    bottom += GetRowHeight(row, true);
    if (bottom >= clientBottom) break;
  }
  int maxRow = std::min(row, m_nRows - 1);
  if (maxRow > 0 && bottom > clientBottom) --maxRow;

  int right = GetFixedColumnWidth();
  int col = topLeft.col;
  for (; col < m_nCols; ++col) {
    right += GetColumnWidth(col, true);
    if (right >= clientRight) break;
  }
  int maxCol = std::min(col, m_nCols - 1);
  if (maxCol > 0 && right > clientRight) --maxCol;
  return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

bool CGridModel::IsCellVisible(int nRow, int nCol) const {
  if (!IsGridWindowCreated()) return false;
  const CCellID topLeft = GetTopleftNonFixedCell();
  if ((nCol >= m_nFixedCols && nCol < topLeft.col) || (nRow >= m_nFixedRows && nRow < topLeft.row))
    return false;
  const QRect client = GetClientRect();
  const int clientRight = client.left() + client.width(), clientBottom = client.top() + client.height();
  int x = 0;
  if (nCol >= m_nFixedCols) {
    x = GetFixedColumnWidth();
    for (int c = topLeft.col; c < nCol; ++c) x += GetColumnWidth(c, true);
  } else {
    for (int c = 0; c < nCol; ++c) x += GetColumnWidth(c, true);
  }
  if (x >= clientRight) return false;
  int y = 0;
  if (nRow >= m_nFixedRows) {
    y = GetFixedRowHeight();
    for (int r = topLeft.row; r < nRow; ++r) y += GetRowHeight(r, true);
  } else {
    for (int r = 0; r < nRow; ++r) y += GetRowHeight(r, true);
  }
  return y < clientBottom;
}

QRect CGridModel::GetClientRect() const {
  int w = m_nClientWidth, h = m_nClientHeight;
  if (IsVisibleVScroll()) w -= m_nVScrollBarWidth;
  if (IsVisibleHScroll()) h -= m_nHScrollBarHeight;
  return QRect(0, 0, std::max(0, w), std::max(0, h));
}

void CGridModel::SetClientSize(int nWidth, int nHeight) {
  m_nClientWidth = std::max(0, nWidth);
  m_nClientHeight = std::max(0, nHeight);
  ResetScrollBars();
}
