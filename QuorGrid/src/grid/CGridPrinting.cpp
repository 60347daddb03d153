/*
 * Splits a grid into printed pages. Compute turns paper, resolution and line sizes into a layout,
 * Begin stores it and reports the page count, and SelectPage then sets the row and column bounds
 * for one page. Bands does the splitting for both directions, so Begin must come before
 * SelectPage.
 */
#include "QuorGrid/grid/CGridPrinting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

// A negative argument keeps the current value, so one margin can be changed by passing -1 for the
// others.
void CGridPrinting::SetMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin,
                               int nTopMargin, int nBottomMargin, int nGap) {
  if (nHeaderHeight >= 0) m_nHeaderHeight = nHeaderHeight;
  if (nFooterHeight >= 0) m_nFooterHeight = nFooterHeight;
  if (nLeftMargin >= 0) m_nLeftMargin = nLeftMargin;
  if (nRightMargin >= 0) m_nRightMargin = nRightMargin;
  if (nTopMargin >= 0) m_nTopMargin = nTopMargin;
  if (nBottomMargin >= 0) m_nBottomMargin = nBottomMargin;
  if (nGap >= 0) m_nGap = nGap;
}

void CGridPrinting::GetMargins(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin,
                               int& nTopMargin, int& nBottomMargin, int& nGap) const {
  nHeaderHeight = m_nHeaderHeight;
  nFooterHeight = m_nFooterHeight;
  nLeftMargin = m_nLeftMargin;
  nRightMargin = m_nRightMargin;
  nTopMargin = m_nTopMargin;
  nBottomMargin = m_nBottomMargin;
  nGap = m_nGap;
}

std::vector<int> CGridPrinting::Bands(int first, int end, int room, const std::function<int(int)>& size) {
  std::vector<int> starts{first};
  long long sum = 0;
  for (int i = first; i < end; ++i) {
    const int s = std::max(0, size(i));
    // The test for sum > 0 lets a line larger than the room go into a band of its own instead of
    // opening an empty one before it.
    if (sum > 0 && sum + s > room) {
      starts.push_back(i);
      sum = s;
    } else {
      sum += s;
    }
  }
  return starts;
}

CGridPrinting::PrintLayout CGridPrinting::Compute(QSize paper, QSize charSize, int nPrinterDpiX, int nPrinterDpiY,
                                                  int nScreenDpiX, int nScreenDpiY, long nVirtualWidth,
                                                  const Lines& rows, const Lines& cols) const {
  PrintLayout L;
  L.charSize = charSize;
  L.paperSize = paper;
  const int marginWidth = (m_nLeftMargin + m_nRightMargin) * L.charSize.width();
  // Paper width is a divisor below. Returning here leaves the band lists empty, which SelectPage
  // checks for.
  if (paper.width() <= 0 || paper.height() <= 0) return L;
  if (m_bWysiwyg) {
    // At least 1, as both are divisors. The 64-bit product avoids overflow: 2400 dots at 300 dpi
    // on a 96 dpi screen give 768, then 576 after the 3/4 factor.
    const long long dx = std::max(1, nPrinterDpiX), dy = std::max(1, nPrinterDpiY);
    L.logicalPageSize = QSize(static_cast<int>(paper.width() * static_cast<long long>(nScreenDpiX) / dx * 3 / 4),
                              static_cast<int>(paper.height() * static_cast<long long>(nScreenDpiY) / dy * 3 / 4));
  } else {
    // Here the page is made as wide as the whole grid plus margins, and the height follows the
    // paper's proportions: width 1000 on 2000 by 3000 paper gives 1500. All columns therefore fit
    // on one column page.
    const long long width = std::min<long long>(nVirtualWidth + marginWidth, INT_MAX / 2);
    L.logicalPageSize = QSize(static_cast<int>(width),
                              static_cast<int>(std::llround(static_cast<double>(width) * paper.height() / paper.width())));
  }
  L.nPageHeight = L.logicalPageSize.height() -
                  (m_nFooterHeight + 2 * m_nGap + m_nHeaderHeight) * L.charSize.height() - rows.nFixedSize;
  L.nPageWidth = L.logicalPageSize.width() - cols.nFixedSize - marginWidth;
  L.rowBandStarts = Bands(rows.nFixed, rows.nCount, L.nPageHeight, rows.size);
  if (m_bWysiwyg)
    L.colPageStarts = Bands(cols.nFixed, cols.nCount, L.nPageWidth, cols.size);
  else
    L.colPageStarts = {cols.nFixed};
  L.nColumnPages = static_cast<int>(L.colPageStarts.size());
  return L;
}

int CGridPrinting::Begin(PrintLayout layout) {
  m_layout = std::move(layout);
  m_bPrinting = true;
  return std::max(1, m_layout.PageCount());
}

// Pages run across the column pages first, then down. With three column pages, page 5 has index 4,
// so it is band 1, part 1. End bounds are exclusive, and the last band or part ends at the grid's
// row or column count.
void CGridPrinting::SelectPage(int nCurPage, int nRows, int nCols) {
  const PrintLayout& L = m_layout;
  if (L.rowBandStarts.empty() || L.colPageStarts.empty()) return;
  const int columnPages = static_cast<int>(L.colPageStarts.size());
  const int index = std::max(0, nCurPage - 1);
  // A page number past the end stays in the last row band.
  const std::size_t band = std::min(L.rowBandStarts.size() - 1, static_cast<std::size_t>(index / columnPages));
  const std::size_t part = static_cast<std::size_t>(index % columnPages);
  m_nRow = L.rowBandStarts[band];
  m_nRowEnd = band + 1 < L.rowBandStarts.size() ? L.rowBandStarts[band + 1] : nRows;
  m_nCol = L.colPageStarts[part];
  m_nColEnd = part + 1 < L.colPageStarts.size() ? L.colPageStarts[part + 1] : nCols;
}
