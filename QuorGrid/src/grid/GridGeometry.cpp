// Where the cells lie: sizes and their sums, cell origins and rectangles (merged
// blocks through their head cell), the cell under a point and the visible ranges.
// Origins are summed from the fixed area or the top-left cell each time: painting asks
// for them per visible cell only, and a prefix table would need keeping on every edit.
#include <algorithm>

#include "GridAxis.h"
#include "QuorGrid/grid/CGridModel.h"

int CGridModel::GetScrollPos32(bool bVert) const { return m_Geometry.ScrollPos(bVert); }

// The size comes unscaled from GridAxis, and a negative one is passed on as -1 for a row that
// isn't there. Otherwise m_dScale is applied and the fraction cut off: 25 at a scale of 1.5 gives
// 37. The rectangles below ask with bNoScale true, so they keep the unscaled size.
int CGridModel::GetRowHeight(int nRow, bool bNoScale) const {
  const int h = GridAxis(*this, true).Size(nRow);
  if (h < 0) return -1;
  return bNoScale ? h : static_cast<int>(h * m_dScale);
}

int CGridModel::GetColumnWidth(int nCol, bool bNoScale) const {
  const int w = GridAxis(*this, false).Size(nCol);
  if (w < 0) return -1;
  return bNoScale ? w : static_cast<int>(w * m_dScale);
}

// Stores the size and nothing else: no picture is marked and the scroll bars stay as they are,
// unlike SetRowHeight. A caller that changes many rows this way has to reset the scroll bars
// itself.
bool CGridModel::SetRowHeightRaw(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= m_nRows || nHeight < 0) return false;
  // Negative heights were refused above, since the cast would turn -1 into 4294967295.
  m_Geometry.SetSize(true, nRow, static_cast<uint32_t>(nHeight));
  return true;
}

bool CGridModel::SetColumnWidthRaw(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= m_nCols || nWidth < 0) return false;
  m_Geometry.SetSize(false, nCol, static_cast<uint32_t>(nWidth));
  return true;
}

namespace {
// Marks the pictures of every cell in the range for a rebuild at their new size.
void MarkImagesChanged(const CGridModel& grid, const CCellRange& range) {
  // Both loops are clamped to the grid, so a range that reaches past its edges is harmless, and
  // positions without a cell are skipped.
  for (int r = std::max(0, range.GetMinRow()); r <= range.GetMaxRow() && r < grid.GetRowCount(); ++r)
    for (int c = std::max(0, range.GetMinCol()); c <= range.GetMaxCol() && c < grid.GetColumnCount(); ++c)
      if (CGridCellBase* cell = grid.GetCell(r, c)) cell->m_bImageChanged = true;
}
}  // namespace

bool CGridModel::SetRowHeight(int nRow, int nHeight) { return SetLineSize(true, nRow, nHeight); }

bool CGridModel::SetColumnWidth(int nCol, int nWidth) { return SetLineSize(false, nCol, nWidth); }

// Does the work of SetRowHeight and SetColumnWidth. The new size is stored first, then the
// pictures it affects are marked, and the scroll bars come last because they depend on the new
// total.
bool CGridModel::SetLineSize(bool bRows, int n, int nSize) {
  if (n < 0 || n >= (bRows ? m_nRows : m_nCols) || nSize < 0) return false;
  DoingScope scope(this);
  m_Geometry.SetSize(bRows, n, static_cast<uint32_t>(nSize));
  // The whole line, grown by the merged blocks it cuts through.
  CCellRange range = bRows ? CCellRange(n, 0, n, m_nCols - 1) : CCellRange(0, n, m_nRows - 1, n);
  // With no lines across, the range would end at -1 and there would be no cells to mark.
  if ((bRows ? m_nCols : m_nRows) > 0) {
    GetMergeCellBySelect(range);
    MarkImagesChanged(*this, range);
  }
  ResetScrollBars();
  return true;
}

int CGridModel::GetFixedRowHeight() const { return GridAxis(*this, true).FixedSize(); }

int CGridModel::GetFixedColumnWidth() const { return GridAxis(*this, false).FixedSize(); }

long CGridModel::GetVirtualHeight() const { return m_Geometry.Total(true, m_nRows); }

long CGridModel::GetVirtualWidth() const { return m_Geometry.Total(false, m_nCols); }

// Measures any text the way the given cell would show it; a position without a cell gives an empty
// size.
QSize CGridModel::GetTextExtent(int nRow, int nCol, const std::string& str) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextExtent(str) : QSize(0, 0);
}

QSize CGridModel::GetCellTextExtent(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextExtent(cell->GetText()) : QSize(0, 0);
}

CCellID CGridModel::GetTopleftNonFixedCell(bool bForceRecalculation) const {
  return m_Geometry.TopLeft(m_nRows, m_nFixedRows, m_nCols, m_nFixedCols, GetScrollPos32(true),
                            GetScrollPos32(false), bForceRecalculation);
}

// Gives the unscaled top left corner of a cell at the present scroll position. Returns false, with
// *p untouched, for a cell outside the grid or a null pointer.
bool CGridModel::GetCellOrigin(int nRow, int nCol, QPoint* p) const {
  if (!IsValid(nRow, nCol) || !p) return false;
  CCellID topLeft;
  // Only a cell fixed in both directions can do without the top-left cell. With one fixed row and
  // one fixed column, (0, 0) stays put, but heading (0, 5) still moves sideways with the body.
  if (nCol >= m_nFixedCols || nRow >= m_nFixedRows) topLeft = GetTopleftNonFixedCell();
  *p = QPoint(GridAxis(*this, false).Origin(nCol, topLeft.col), GridAxis(*this, true).Origin(nRow, topLeft.row));
  return true;
}

bool CGridModel::GetCellRect(int nRow, int nCol, QRect* pRect) const {
  QPoint origin;
  if (!pRect || !GetCellOrigin(nRow, nCol, &origin)) return false;
  const CGridCellBase* cell = GetCell(nRow, nCol);
  // Any cell of a merged block answers with the rectangle of its merge range, not with its own.
  if (cell && cell->IsMerged()) return GetCellRangeRect(cell->GetMergeRange(), pRect);
  *pRect = QRect(origin, QPoint(origin.x() + GetColumnWidth(nCol, true) - 1,
                                origin.y() + GetRowHeight(nRow, true) - 1));
  return true;
}

// Spans from the origin of the first cell to the far edge of the last. QRect corners are
// inclusive, hence the -1: a column at x = 10 that is 20 wide ends at 29. Both corner cells must
// be valid, and *pRect is written only on success.
bool CGridModel::GetCellRangeRect(const CCellRange& range, QRect* pRect) const {
  QPoint minOrigin, maxOrigin;
  if (!pRect || !GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &minOrigin) ||
      !GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &maxOrigin))
    return false;
  *pRect = QRect(minOrigin, QPoint(maxOrigin.x() + GetColumnWidth(range.GetMaxCol(), true) - 1,
                                   maxOrigin.y() + GetRowHeight(range.GetMaxRow(), true) - 1));
  return true;
}

// *pRect is filled with the cell's rectangle first, the whole block for a merged cell, and the
// cell then works on that same rectangle to get its text area.
bool CGridModel::GetTextRect(int nRow, int nCol, QRect* pRect) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || !pRect || !GetCellRect(nRow, nCol, pRect)) return false;
  return cell->GetTextRect(pRect);
}

// Column and row are looked up separately, so a point beyond the last line in one direction can
// return a cell that is only half valid; callers check it with IsValid.
CCellID CGridModel::GetCellFromPt(QPoint point, bool bAllowFixedCellCheck) const {
  CCellID cell;
  const CCellID topLeft = GetTopleftNonFixedCell();
  // Without a valid top-left cell there is no body to hit, but the fixed cells can still be
  // searched if the caller allows them.
  if (!bAllowFixedCellCheck && !topLeft.IsValid()) return cell;

  cell.col = GridAxis(*this, false).LineAt(point.x(), topLeft.col, bAllowFixedCellCheck);
  cell.row = GridAxis(*this, true).LineAt(point.y(), topLeft.row, bAllowFixedCellCheck);
  // A hit inside a merged block is reported as the cell that stands for the block.
  if (IsValid(cell)) return GetMergeCellID(cell);
  return cell;
}

// Covers the body cells from the top-left one to the last that reaches the client's edge, so a
// line cut off there still counts. The optional rectangle starts at (0, 0) and thus takes in the
// fixed area too.
CCellRange CGridModel::GetVisibleNonFixedCellRange(QRect* pRect, bool bForceRecalculation) const {
  const QRect client = GetClientRect();
  // One past the last pixel: a client 300 wide gives 300, while QRect::right() would give 299.
  const int clientRight = client.left() + client.width(), clientBottom = client.top() + client.height();
  const CCellID topLeft = GetTopleftNonFixedCell(bForceRecalculation);

  int bottom = 0, right = 0;
  bool downToEdge = false, acrossToEdge = false;
  const int maxRow = GridAxis(*this, true).LastReaching(topLeft.row, clientBottom, bottom, downToEdge);
  const int maxCol = GridAxis(*this, false).LastReaching(topLeft.col, clientRight, right, acrossToEdge);
  if (downToEdge) bottom = clientBottom;
  if (acrossToEdge) right = clientRight;
  if (pRect) *pRect = QRect(QPoint(0, 0), QPoint(right, bottom));
  return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

CCellRange CGridModel::GetUnobstructedNonFixedCellRange(bool bForceRecalculation) const {
  const QRect client = GetClientRect();
  const int clientRight = client.left() + client.width(), clientBottom = client.top() + client.height();
  const CCellID topLeft = GetTopleftNonFixedCell(bForceRecalculation);

  int bottom = 0, right = 0;
  bool reached = false;
  int maxRow = GridAxis(*this, true).LastReaching(topLeft.row, clientBottom, bottom, reached);
  int maxCol = GridAxis(*this, false).LastReaching(topLeft.col, clientRight, right, reached);
  // A line cut off at the edge is obstructed.
  if (maxRow > 0 && bottom > clientBottom) --maxRow;
  // With the client's edge at 300, a last column ending at 310 is dropped, while one ending
  // exactly at 300 stays.
  if (maxCol > 0 && right > clientRight) --maxCol;
  return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

// One visible pixel row and column are enough. Sizes are not looked at, so a hidden line of size 0
// can still count as visible.
bool CGridModel::IsCellVisible(int nRow, int nCol) const {
  if (!IsGridWindowCreated()) return false;
  const CCellID topLeft = GetTopleftNonFixedCell();
  // Lines scrolled off before the top-left cell are out of sight; fixed lines never scroll, so
  // they skip this test.
  if ((nCol >= m_nFixedCols && nCol < topLeft.col) || (nRow >= m_nFixedRows && nRow < topLeft.row))
    return false;
  const QRect client = GetClientRect();
  const int clientRight = client.left() + client.width(), clientBottom = client.top() + client.height();
  if (GridAxis(*this, false).Origin(nCol, topLeft.col) >= clientRight) return false;
  const int y = GridAxis(*this, true).Origin(nRow, topLeft.row);
  return y < clientBottom;
}

QRect CGridModel::GetClientRect() const {
  return QRect(0, 0, m_Geometry.ClientWidth(), m_Geometry.ClientHeight());
}

// The scroll range depends on how much fits into the client area, so the bars are reset after the
// new size is stored.
void CGridModel::SetClientSize(int nWidth, int nHeight) {
  m_Geometry.SetClientSize(nWidth, nHeight);
  ResetScrollBars();
}
