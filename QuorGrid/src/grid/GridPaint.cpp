// The paint cycle's entry points (the graphics library paints), and what the grid's
// settings of painting change.
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "platform/NumText.h"

void CGridModel::OnDraw(QPainter* pDC) { GridGraphics::Get().Draw(*this, pDC); }

void CGridModel::EraseBkgnd(QPainter* pDC) { GridGraphics::Get().EraseBkgnd(*this, pDC); }

void CGridModel::OnDrawFocusRect(QPainter* pDC, const QRect& rect, bool bDrag) {
  GridGraphics::Get().DrawFocusRect(*this, pDC, rect, bDrag);
}

// Without a painter, true means only that the area was handed to the window for repainting; with
// one, the cell is drawn at once. Nothing happens while drawing is off or the cell is out of view.
bool CGridModel::RedrawCell(int nRow, int nCol, QPainter* pDC) {
  QRect rect;
  if (!m_Painting.AllowDraw() || !IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect)) return false;
  if (!pDC) {
    // Outside a paint the window repaints the area itself.
    InvalidateRect(QRect(rect.topLeft(), QSize(rect.width() + 1, rect.height() + 1)));
    return true;
  }
  return GridGraphics::Get().RedrawCell(*this, nRow, nCol, rect, pDC);
}

bool CGridModel::RedrawRow(int nRow, QPainter* pDC) {
  bool all = true;
  // The call stands left of && so that each cell gets its turn; the other way round, the first
  // failure would stop the rest. One cell out of view is enough to make the result false.
  for (int c = 0; c < m_nCols; ++c) all = RedrawCell(nRow, c, pDC) && all;
  return all;
}

bool CGridModel::RedrawColumn(int nCol, QPainter* pDC) {
  bool all = true;
  for (int r = 0; r < m_nRows; ++r) all = RedrawCell(r, nCol, pDC) && all;
  return all;
}

bool CGridModel::InvalidateCellRect(int nRow, int nCol) {
  QRect rect;
  if (!IsGridWindowCreated() || !m_Painting.AllowDraw() || !IsValid(nRow, nCol) || !IsCellVisible(nRow, nCol) ||
      !GetCellRect(nRow, nCol, &rect))
    return false;
  // The area is one pixel wider and higher than the cell: at x = 10 and 20 wide, it covers 10 to
  // 30 instead of 10 to 29.
  InvalidateRect(QRect(rect.topLeft(), QSize(rect.width() + 1, rect.height() + 1)));
  return true;
}

bool CGridModel::InvalidateCellRect(const CCellRange& range) {
  if (!IsGridWindowCreated() || !m_Painting.AllowDraw()) return false;
  const CCellRange visible = GetVisibleNonFixedCellRange();
  // Cutting the range to the visible body first keeps a large range from asking for areas that are
  // scrolled away.
  const CCellRange part = range.Intersect(visible);
  QRect rect;
  if (!GetCellRangeRect(part, &rect)) return false;
  InvalidateRect(QRect(rect.topLeft(), QSize(rect.width() + 1, rect.height() + 1)));
  return true;
}

void CGridModel::SetRedraw(bool bAllowDraw, bool bResetScrollBars) {
  if (m_Painting.SetAllowDraw(bAllowDraw)) {
    // On again: the repaint comes before the scroll bars.
    Refresh();
  }
  // Done on request even if drawing stays off.
  if (bResetScrollBars) ResetScrollBars();
}

void CGridModel::SetGridLines(int nWhichLines) {
  m_Painting.SetGridLines(nWhichLines);
  Refresh();
}

// Sets the defaults of all three kinds of fixed cells together, so headings and corner match.
// Nothing is repainted here, unlike in SetGridLines; the caller sees to that.
void CGridModel::SetFixedTextColor(COLORREF clr) {
  m_Cells.m_fixedColDef.SetTextClr(clr);
  m_Cells.m_fixedRowDef.SetTextClr(clr);
  m_Cells.m_fixedRowColDef.SetTextClr(clr);
}

void CGridModel::SetFixedBkColor(COLORREF clr) {
  m_Cells.m_fixedColDef.SetBackClr(clr);
  m_Cells.m_fixedRowDef.SetBackClr(clr);
  m_Cells.m_fixedRowColDef.SetBackClr(clr);
}

// Hands over the body's default cell along with the three fixed ones, so one call updates all
// four.
void CGridModel::OnSysColorChange(COLORREF crWindowText, COLORREF crWindow, COLORREF cr3DFace, COLORREF crShadow) {
  m_Painting.SysColorChange({&m_Cells.m_default, &m_Cells.m_fixedRowDef, &m_Cells.m_fixedColDef, &m_Cells.m_fixedRowColDef},
                            crWindowText, crWindow, cr3DFace, crShadow);
}

std::string CGridModel::GetCellNo(int nRow, int nCol) const {
  // The same names the formulas read.
  return GetFormulaCellNo(nRow, nCol);
}
