// Printing: the page layout over bands of rows and pages of columns, and the steps of
// a print job, which the graphics library draws onto the paper's painter.
#include <algorithm>
#include <climits>

#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/GridText.h"

// Without an application the title is empty, and the graphics library isn't needed for it.
std::string CGridModel::GetPrintAppTitle() const {
  return gridtext::HasApplication() ? GridGraphics::Get().ApplicationName() : std::string();
}

int CGridModel::GetScreenLogPixels(bool) const { return 96; }

// Gathers the sizes and leaves the arithmetic to m_Printing. The line sizes are read through
// callbacks and are the scaled ones, as bNoScale is not passed.
CGridModel::PrintLayout CGridModel::ComputePrintLayout(QSize paper, int nPrinterDpiX, int nPrinterDpiY) const {
  const QSize charSize = GridGraphics::Get().PrintCharSize();
  CGridPrinting::Lines rows{m_nFixedRows, m_nRows, 0, [this](int r) { return GetRowHeight(r); }};
  CGridPrinting::Lines cols{m_nFixedCols, m_nCols, 0, [this](int c) { return GetColumnWidth(c); }};
  // An empty paper goes on with zeros, before the fixed sizes are summed.
  if (paper.width() <= 0 || paper.height() <= 0)
    return m_Printing.Compute(paper, charSize, nPrinterDpiX, nPrinterDpiY, 0, 0, 0, rows, cols);
  rows.nFixedSize = GetFixedRowHeight();
  cols.nFixedSize = GetFixedColumnWidth();
  const bool wysiwyg = m_Printing.IsWysiwyg();
  // The two modes exclude each other: WYSIWYG passes the screen resolution and a width of 0, the
  // other mode no resolution but the grid's full width.
  return m_Printing.Compute(paper, charSize, nPrinterDpiX, nPrinterDpiY, wysiwyg ? GetScreenLogPixels(false) : 0,
                            wysiwyg ? GetScreenLogPixels(true) : 0, wysiwyg ? 0 : GetVirtualWidth(), rows, cols);
}

void CGridModel::OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo) { GridGraphics::Get().BeginPrinting(*this, pDC, pInfo); }

void CGridModel::OnEndPrinting(QPainter*, CPrintInfo*) { m_Printing.End(); }

void CGridModel::OnPrint(QPainter* pDC, CPrintInfo* pInfo) { GridGraphics::Get().Print(*this, pDC, pInfo); }

// With bMerge, a block is printed once, by its head cell, over the summed size of its rows and
// columns: a head 30 wide merged with a column of 40 prints 70 wide. Cells covered by a block
// print nothing.
void CGridModel::PrintOneCell(QPainter* pDC, int nRow, int nCol, const QRect& rect, bool bMerge) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  QRect target = rect;
  if (bMerge) {
    if (cell->IsMergeWithOthers()) return;
    if (cell->IsMerged()) {
      const CCellRange range = cell->GetMergeRange();
      long long w = 0, h = 0;
      // GetRowHeight gives -1 for a row that isn't there; max keeps that from shrinking the sum.
      for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) h += std::max(0, GetRowHeight(r));
      for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) w += std::max(0, GetColumnWidth(c));
      // The sums are 64 bits wide and capped at half of INT_MAX, which leaves room to add the left
      // or top edge without overflow.
      target = QRect(rect.left(), rect.top(), static_cast<int>(std::min<long long>(w, INT_MAX / 2)),
                     static_cast<int>(std::min<long long>(h, INT_MAX / 2)));
    }
  }
  cell->PrintCell(pDC, nRow, nCol, target);
}

// On entry, rect is the cell to the left of the first column; each step moves it on and keeps its
// top and bottom. bFirst belongs to the caller and stays cleared after the call.
void CGridModel::PrintFixedRowCells(int nStartColumn, int nStopColumn, int& row, QRect& rect, QPainter* pDC,
                                    bool& bFirst) {
  for (int c = nStartColumn; c < nStopColumn; ++c) {
    const int w = GetColumnWidth(c);
    // The left edge must move first, since it is taken from the old right edge: after a cell
    // ending at 49, a column 30 wide runs from 50 to 79.
    rect.setLeft(rect.right() + 1);
    rect.setRight(rect.left() + w - 1);
    // The first body column of a page always prints, cut if it is wider.
    if (!bFirst && rect.right() > m_Printing.Layout().nPageWidth + GetFixedColumnWidth()) break;
    bFirst = false;
    // A column of width 0 isn't printed and takes no room: its right edge falls one short of its
    // left, so the next column starts at the same place.
    if (w > 0 && rect.height() > 0) PrintOneCell(pDC, row, c, rect, true);
  }
}

void CGridModel::PrintColumnHeadings(QPainter* pDC, CPrintInfo* pInfo) {
  GridGraphics::Get().PrintColumnHeadings(*this, pDC, pInfo);
}

void CGridModel::PrintRowButtons(QPainter* pDC, CPrintInfo* pInfo) { GridGraphics::Get().PrintRowButtons(*this, pDC, pInfo); }

void CGridModel::PrintHeader(QPainter* pDC, CPrintInfo* pInfo) { GridGraphics::Get().PrintHeader(*this, pDC, pInfo); }

void CGridModel::PrintFooter(QPainter* pDC, CPrintInfo* pInfo) { GridGraphics::Get().PrintFooter(*this, pDC, pInfo); }

bool CGridCellBase::PrintCell(QPainter* pDC, int nRow, int nCol, QRect rect) {
  return GridGraphics::Get().PrintCell(*this, pDC, nRow, nCol, rect);
}
