// Sizing rows and columns to their contents or to the window, the scroll ranges and
// scrolling by whole rows and columns.
#include <algorithm>

#include "GridAxis.h"
#include "QuorGrid/grid/CGridModel.h"

namespace {

// The rows an auto-size style measures: bit 1 the fixed rows, bit 2 the others.
void StyleRows(uint32_t nStyle, int nFixedRows, int nRows, int& first, int& last) {
  first = (nStyle & 1) ? 0 : nFixedRows;
  last = ((nStyle & 2) ? nRows : nFixedRows) - 1;
}
}  // namespace

void CGridModel::EnableScrollBars(int nBar, bool bEnable) {
  if (nBar == SB_HORZ || nBar == SB_BOTH) m_Geometry.ShowBar(false, bEnable);
  if (nBar == SB_VERT || nBar == SB_BOTH) m_Geometry.ShowBar(true, bEnable);
}

bool CGridModel::SetScrollPos32(int nBar, int nPos, bool) {
  m_Geometry.ForgetTopLeft();
  m_Geometry.SetScrollPos(nBar == SB_VERT, nPos);
  return true;
}

void CGridModel::ResetScrollBars() {
  m_Geometry.ForgetTopLeft();
  if (!m_Painting.AllowDraw() || !IsGridWindowCreated()) return;
  QRect client = GetClientRect();
  if (client.width() <= 0 || client.height() <= 0) return;
  m_Geometry.LayScrollBars(client.left() + client.width(), client.top() + client.height(),
                           GetFixedColumnWidth(), GetFixedRowHeight(), GetVirtualWidth(),
                           GetVirtualHeight());
  ApplyScrollBars();
}

void CGridModel::OnVScroll(int nSBCode, int nPos) { OnScroll(true, nSBCode, nPos); }

void CGridModel::OnHScroll(int nSBCode, int nPos) { OnScroll(false, nSBCode, nPos); }

void CGridModel::OnScroll(bool bRows, int nSBCode, int nPos) {
  Refresh();
  const GridAxis axis(*this, bRows);
  const int bar = bRows ? SB_VERT : SB_HORZ;
  const int scrollMax = m_Geometry.ScrollMax(bRows);
  const int pos = GetScrollPos32(bRows);
  CCellID topLeft = GetTopleftNonFixedCell();
  const int first = axis.Of(topLeft), fixed = axis.Fixed();
  const QRect client = GetClientRect();
  const int page = (bRows ? client.height() : client.width()) - axis.FixedSize();
  int target = pos;
  switch (nSBCode) {
    case SB_LINEUP: {
      if (pos < 1 || first <= fixed) return;
      int n = first - 1;
      // Hidden lines are passed over.
      while (n > fixed && axis.Size(n) < 1) --n;
      target = std::max(0, pos - axis.Size(n));
      break;
    }
    case SB_LINEDOWN: {
      if (pos >= scrollMax) return;
      int n = first;
      while (n < axis.Count() - 1 && axis.Size(n) < 1) ++n;
      target = pos + std::max(0, axis.Size(n));
      break;
    }
    case SB_PAGEUP:
      if (pos < 1) return;
      target = std::max(0, pos - page);
      break;
    case SB_PAGEDOWN:
      if (pos >= scrollMax) return;
      target = std::min(scrollMax, pos + page);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SetScrollPos32(bar, nPos);
      m_Geometry.ForgetTopLeft();
      if (GetTopleftNonFixedCell() == topLeft) return;
      InvalidateGrid();
      return;
    }
    case SB_TOP:
      if (pos < 1) return;
      target = 0;
      break;
    case SB_BOTTOM:
      if (pos >= scrollMax) return;
      target = scrollMax;
      break;
    default:
      return;
  }
  SetScrollPos32(bar, target);
  if (GetScrollPos32(bRows) == pos) return;
  InvalidateGrid();
}

void CGridModel::OnMouseWheel(int zDelta) {
  const int lines = m_nRowsPerWheelNotch;
  if (lines != -1) {
    const int n = zDelta * lines / 120;
    for (int i = 0; i < n; ++i) OnVScroll(SB_LINEUP);
    for (int i = 0; i < -n; ++i) OnVScroll(SB_LINEDOWN);
  } else {
    const int n = zDelta / 120;
    for (int i = 0; i < n; ++i) OnVScroll(SB_PAGEUP);
    for (int i = 0; i < -n; ++i) OnVScroll(SB_PAGEDOWN);
  }
}

void CGridModel::EnsureVisible(int nRow, int nCol) {
  if (!m_Painting.AllowDraw() || !IsValid(nRow, nCol)) return;
  const QRect client = GetClientRect();
  bool moved = false;
  const GridAxis across(*this, false), down(*this, true);
  const int h = across.ScrollTarget(GetScrollPos32(false), nCol, client.width() - across.FixedSize());
  if (h >= 0) {
    SetScrollPos32(SB_HORZ, h);
    moved = true;
  }
  const int v = down.ScrollTarget(GetScrollPos32(true), nRow, client.height() - down.FixedSize());
  if (v >= 0) {
    SetScrollPos32(SB_VERT, v);
    moved = true;
  }
  if (moved) {
    m_Geometry.ForgetTopLeft();
    InvalidateGrid();
  }
}

bool CGridModel::AutoSizeColumn(int nCol, uint32_t nAutoSizeStyle, bool bResetScroll) {
  if (nCol < 0 || nCol >= m_nCols) return false;
  const uint32_t style = nAutoSizeStyle ? nAutoSizeStyle : static_cast<uint32_t>(m_nAutoSizeColumnStyle);
  int first = 0, last = -1;
  StyleRows(style, m_nFixedRows, m_nRows, first, last);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(first, nCol, last, nCol));
  int width = 0;
  for (int r = first; r <= last; ++r)
    if (const CGridCellBase* cell = GetCell(r, nCol)) width = std::max(width, cell->GetCellExtent().width());
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  m_Geometry.SetSize(false, nCol, static_cast<uint32_t>(width));
  if (bResetScroll) ResetScrollBars();
  return true;
}

bool CGridModel::AutoSizeRow(int nRow, bool bResetScroll) {
  if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow, true) < 1) return false;
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(nRow, 0, nRow, m_nCols - 1));
  int height = 0;
  for (int c = 0; c < m_nCols; ++c)
    if (const CGridCellBase* cell = GetCell(nRow, c)) height = std::max(height, cell->GetCellExtent().height());
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  m_Geometry.SetSize(true, nRow, static_cast<uint32_t>(height));
  if (bResetScroll) ResetScrollBars();
  return true;
}

void CGridModel::AutoSizeColumns(uint32_t nAutoSizeStyle) {
  for (int c = 0; c < m_nCols; ++c)
    if (GetColumnWidth(c, true) > 0) AutoSizeColumn(c, nAutoSizeStyle, false);
  ResetScrollBars();
}

void CGridModel::AutoSizeRows() {
  for (int r = 0; r < m_nRows; ++r)
    if (GetRowHeight(r, true) > 0) AutoSizeRow(r, false);
  ResetScrollBars();
}

void CGridModel::AutoSize(uint32_t nAutoSizeStyle) {
  const uint32_t style = nAutoSizeStyle ? nAutoSizeStyle : static_cast<uint32_t>(m_nAutoSizeColumnStyle);
  int first = 0, last = -1;
  StyleRows(style, m_nFixedRows, m_nRows, first, last);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(first, 0, last, m_nCols));
  CGridGeometry& geo = m_Geometry;
  for (int r = first; r <= last; ++r)
    if (geo.Size(true, r) > 0) geo.SetSize(true, r, 1);
  for (int c = 0; c < m_nCols; ++c) {
    if (geo.Size(false, c) == 0) continue;
    geo.SetSize(false, c, 0);
    for (int r = first; r <= last; ++r) {
      if (geo.Size(true, r) == 0) continue;
      const CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      const QSize size = cell->GetCellExtent();
      geo.SetSize(false, c, std::max(geo.Size(false, c), std::max(0, size.width())));
      geo.SetSize(true, r, std::max(geo.Size(true, r), std::max(0, size.height())));
    }
  }
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  ResetScrollBars();
  Refresh();
}

void CGridModel::ExpandColumnsToFit(bool bExpandFixed) {
  if (bExpandFixed ? m_nCols <= 0 : m_nCols <= m_nFixedCols) return;
  EnableScrollBars(SB_HORZ, false);
  const QRect client = GetClientRect();
  const int first = bExpandFixed ? 0 : m_nFixedCols;
  m_Geometry.Spread(false, first, client.width() - GetVirtualWidth());
  Refresh();
  ResetScrollBars();
}

void CGridModel::ExpandRowsToFit(bool bExpandFixed) {
  if (bExpandFixed ? m_nRows <= 0 : m_nRows <= m_nFixedRows) return;
  EnableScrollBars(SB_VERT, false);
  const QRect client = GetClientRect();
  const int first = bExpandFixed ? 0 : m_nFixedRows;
  m_Geometry.Spread(true, first, client.height() - GetVirtualHeight());
  Refresh();
  ResetScrollBars();
}

void CGridModel::ExpandLastColumn() {
  if (m_nCols <= 0) return;
  int last = m_nCols - 1;
  while (last >= 0 && m_Geometry.Size(false, last) == 0) --last;
  if (last <= 0) return;
  EnableScrollBars(SB_HORZ, false);
  const long d = GetClientRect().width() - GetVirtualWidth();
  if (d < 1) {
    ResetScrollBars();
    return;
  }
  m_Geometry.SetSize(false, last, static_cast<uint32_t>(m_Geometry.Size(false, last)) + static_cast<uint32_t>(d));
  Refresh();
  ResetScrollBars();
}

void CGridModel::ExpandToFit(bool bExpandFixed) {
  ExpandColumnsToFit(bExpandFixed);
  ExpandRowsToFit(bExpandFixed);
  ExpandColumnsToFit(bExpandFixed);
  Refresh();
}
