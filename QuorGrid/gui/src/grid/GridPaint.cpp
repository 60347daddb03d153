// The paint cycle: background by the default cells' colours, grid lines of the
// scrolling area, the visible cells in four passes, merged blocks as one cell, the
// selection frame with its address label and the drag target frame.
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

#include "GridPaintUtil.h"
#include "QuorGrid/grid/CGridModel.h"
#include "platform/NumText.h"

using gridpaint::ClipBox;
using gridpaint::WRect;

// Paints one cell, or the whole block a cell belongs to.
static void DrawCellOrBlock(CGridModel& grid, QPainter* pDC, int r, int c, const QRect& cellRect, bool bErase) {
  CGridCellBase* cell = grid.GetCell(r, c);
  if (!cell) return;
  if (cell->IsMerged()) {
    QRect m;
    if (!grid.GetCellRangeRect(cell->GetMergeRange(), &m)) return;
    m.setRight(m.right() - 1);
    m.setBottom(m.bottom() - 1);
    cell->SetCoords(r, c);
    cell->Draw(pDC, r, c, m, true);
  } else if (cell->IsMergeWithOthers()) {
    const CCellID head = cell->GetMergeCellID();
    CGridCellBase* owner = grid.GetCell(head);
    QRect m;
    if (!owner || !grid.GetCellRangeRect(owner->GetMergeRange(), &m)) return;
    m.setRight(m.right() - 1);
    m.setBottom(m.bottom() - 1);
    owner->SetCoords(head.row, head.col);
    owner->Draw(pDC, head.row, head.col, m, true);
  } else {
    cell->SetCoords(r, c);
    cell->Draw(pDC, r, c, cellRect, bErase);
  }
}

void CGridModel::OnDrawQt(QPainter* pDC) {
  QRect clip;
  if (!m_Painting.AllowDraw() || !ClipBox(pDC, &clip)) return;
  const int clipRight = clip.left() + clip.width(), clipBottom = clip.top() + clip.height();
  EraseBkgnd(pDC);

  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  const CCellID topLeft = GetTopleftNonFixedCell(false);
  QRect visRect;
  const CCellRange visible = GetVisibleNonFixedCellRange(&visRect, false);
  if (m_bVirtualMode) SendCacheHintToParent(visible);
  const int maxRow = visible.GetMaxRow(), maxCol = visible.GetMaxCol();

  pDC->save();
  gridpaint::SetSolidPen(pDC, m_Painting.GridLineColor());
  if (m_Painting.VertLines()) {
    int x = fixedW;
    for (int c = topLeft.col; c <= maxCol; ++c) {
      const int w = GetColumnWidth(c, false);
      if (w <= 0) continue;
      x += w;
      gridpaint::LineTo(pDC, x - 1, fixedH, x - 1, visRect.bottom());
    }
  }
  if (m_Painting.HorzLines()) {
    int y = fixedH;
    for (int r = topLeft.row; r <= maxRow; ++r) {
      const int h = GetRowHeight(r, false);
      if (h <= 0) continue;
      y += h;
      gridpaint::LineTo(pDC, fixedW, y - 1, visRect.right(), y - 1);
    }
  }
  pDC->setPen(Qt::NoPen);
  pDC->restore();

  // One pass over a block of rows and columns; clip tests skip what lies outside.
  auto pass = [&](int r0, int r1, int c0, int c1, int top0, int left0, bool clipTest, bool bErase) {
    QRect rect;
    rect.setBottom(top0 - 1);
    for (int r = r0; r <= r1; ++r) {
      const int h = GetRowHeight(r, true);
      if (h <= 0) continue;
      rect.setTop(rect.bottom() + 1);
      rect.setBottom(rect.top() + h - 1);
      if (clipTest && rect.top() > clipBottom) break;
      if (clipTest && rect.bottom() < clip.top()) continue;
      rect.setRight(left0 - 1);
      for (int c = c0; c <= c1; ++c) {
        const int w = GetColumnWidth(c, true);
        if (w <= 0) continue;
        rect.setLeft(rect.right() + 1);
        rect.setRight(rect.left() + w - 1);
        if (clipTest && rect.left() > clipRight) break;
        if (clipTest && rect.right() < clip.left()) continue;
        if (r < m_nRows && c < m_nCols) DrawCellOrBlock(*this, pDC, r, c, rect, bErase);
      }
    }
  };

  pass(topLeft.row, maxRow, topLeft.col, maxCol, fixedH, fixedW, true, false);

  if (!m_bDragOver) {
    const CCellRange sel = GetSelectedCellRange();
    if (sel.GetMinRow() >= 0 && sel.GetMinCol() >= 0 && sel.GetMaxRow() >= sel.GetMinRow() &&
        sel.GetMaxCol() >= sel.GetMinCol()) {
      bool all = true;
      for (int r = sel.GetMinRow(); all && r <= sel.GetMaxRow(); ++r)
        for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
          const CGridCellBase* cell = GetCell(r, c);
          if (cell && !cell->IsSelected()) {
            all = false;
            break;
          }
        }
      QRect a, b;
      if (GetCellRect(sel.GetMinRow(), sel.GetMinCol(), &a) && GetCellRect(sel.GetMaxRow(), sel.GetMaxCol(), &b)) {
        const QRect frame(QPoint(a.left(), a.top()), QPoint(b.right(), b.bottom()));
        if (all) OnDrawFocusRect(pDC, frame, false);
        if (m_bNumberedHeader) {
          std::string label = GetCellNo(sel.GetMinRow(), sel.GetMinCol());
          if (sel.GetMinRow() != sel.GetMaxRow() || sel.GetMinCol() != sel.GetMaxCol())
            label += ":" + GetCellNo(sel.GetMaxRow(), sel.GetMaxCol());
          pDC->save();
          pDC->setPen(gridpaint::ToQColor(gridpaint::SysColor(gridpaint::SysColour::BtnHighlight)));
          const QFontMetrics fm = pDC->fontMetrics();
          pDC->drawText(frame.right() + 3, frame.top() + fm.ascent(), gridpaint::ToQString(label));
          pDC->restore();
        }
      }
    }
  } else {
    CCellRange target = GetSelectedCellRange();
    if (m_nDragSubMode == 0 && m_idDropHover.IsValid() && target.IsValid()) {
      target = CCellRange(m_idDropHover.row, m_idDropHover.col, m_idDropHover.row + target.GetRowSpan() - 1,
                          m_idDropHover.col + target.GetColSpan() - 1);
    } else if (m_nDragSubMode == 1 && m_idDropHover.IsValid() && m_idFillSource.IsValid()) {
      const int dr = std::abs(m_idDropHover.row - m_idFillSource.row);
      const int dc = std::abs(m_idDropHover.col - m_idFillSource.col);
      if (dr < dc) {
        target.SetMinCol(std::min(m_idDropHover.col, m_idFillSource.col));
        target.SetMaxCol(std::max(m_idDropHover.col, m_idFillSource.col));
      } else {
        target.SetMinRow(std::min(m_idDropHover.row, m_idFillSource.row));
        target.SetMaxRow(std::max(m_idDropHover.row, m_idFillSource.row));
      }
    }
    target = CCellRange(std::max(0, target.GetMinRow()), std::max(0, target.GetMinCol()),
                        std::min(m_nRows - 1, target.GetMaxRow()), std::min(m_nCols - 1, target.GetMaxCol()));
    QRect a, b;
    if (target.IsValid() && GetCellRect(target.GetMinRow(), target.GetMinCol(), &a) &&
        GetCellRect(target.GetMaxRow(), target.GetMaxCol(), &b))
      OnDrawFocusRect(pDC, QRect(QPoint(a.left(), a.top()), QPoint(b.right(), b.bottom())), true);
  }
  m_bDragOver = false;

  pass(topLeft.row, maxRow, 0, m_nFixedCols - 1, fixedH, 0, true, true);
  pass(0, m_nFixedRows - 1, topLeft.col, maxCol, 0, fixedW, true, true);
  pass(0, m_nFixedRows - 1, 0, m_nFixedCols - 1, 0, 0, false, true);

  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
}

void CGridModel::EraseBkgndQt(QPainter* pDC) {
  QRect clipQ;
  if (!ClipBox(pDC, &clipQ)) return;
  const WRect clip(clipQ.left(), clipQ.top(), clipQ.left() + clipQ.width(), clipQ.top() + clipQ.height());
  QRect vq;
  GetVisibleNonFixedCellRange(&vq, false);
  const WRect v(0, 0, vq.right(), vq.bottom());
  const int W = GetFixedColumnWidth(), H = GetFixedRowHeight();
  auto colour = [&](const CGridCellBase& cell) {
    const COLORREF c = cell.GetBackClr();
    return c == CLR_DEFAULT ? m_Painting.Window() : c;
  };
  if (clip.left < W && clip.top < H) gridpaint::FillRect(pDC, WRect(clip.left, clip.top, W, H), colour(m_Cells.m_fixedRowColDef));
  if (clip.left < W && clip.top < v.bottom)
    gridpaint::FillRect(pDC, WRect(clip.left, clip.top, W, v.bottom), colour(m_Cells.m_fixedColDef));
  if (clip.top < H && clip.right > W && clip.left < v.right)
    gridpaint::FillRect(pDC, WRect(W - 1, clip.top, v.right, H), colour(m_Cells.m_fixedRowDef));
  const WRect i(std::max(v.left, clip.left), std::max(v.top, clip.top), std::min(v.right, clip.right),
                std::min(v.bottom, clip.bottom));
  if (!i.IsEmpty())
    gridpaint::FillRect(pDC, WRect(std::max(i.left, W), std::max(i.top, H), i.right, i.bottom), colour(m_Cells.m_default));
  if (v.right < clip.right) gridpaint::FillRect(pDC, WRect(v.right, clip.top, clip.right, clip.bottom), m_Painting.GridBkColor());
  if (v.bottom < clip.bottom && clip.left < v.right)
    gridpaint::FillRect(pDC, WRect(clip.left, v.bottom, v.right, clip.bottom), m_Painting.GridBkColor());
}

void CGridModel::OnDrawFocusRectQt(QPainter* pDC, const QRect& rect, bool bDrag) {
  if (!pDC) return;
  pDC->save();
  const int L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
  auto poly = [&](std::initializer_list<QPoint> pts) {
    const QPoint* prev = nullptr;
    for (const QPoint& p : pts) {
      if (prev) gridpaint::LineTo(pDC, prev->x(), prev->y(), p.x(), p.y());
      prev = &p;
    }
  };
  // Outer and inner frames; at the window edge they move one pixel in.
  {
    const int l = L == 0 ? 1 : L, t = T == 0 ? 1 : T;
    if (bDrag) {
      QPen pen(QColor(0, 0, 255));
      pen.setStyle(Qt::DotLine);
      pen.setWidth(0);
      pDC->setPen(pen);
    } else {
      gridpaint::SetSolidPen(pDC, 0x000000);
    }
    poly({QPoint(l, t), QPoint(R - 1, t), QPoint(R - 1, B - 1), QPoint(l, B - 1), QPoint(l, t - 1)});
    gridpaint::SetSolidPen(pDC, 0xFFFFFF);
    poly({QPoint(l + 1, t + 1), QPoint(R - 2, t + 1), QPoint(R - 2, B - 2), QPoint(l + 1, B - 2), QPoint(l + 1, t)});
  }
  if (!bDrag && m_bNumberedHeader) {
    {
      const int l = L == 0 ? 2 : L, t = T == 0 ? 2 : T;
      gridpaint::SetSolidPen(pDC, 0x000000);
      poly({QPoint(l - 2, t - 2), QPoint(R + 1, t - 2), QPoint(R + 1, B + 1), QPoint(l - 2, B + 1), QPoint(l - 2, t - 3)});
    }
    // The fill handle at the bottom-right corner.
    gridpaint::SetSolidPen(pDC, 0x000000);
    poly({QPoint(R - 2, B - 2), QPoint(R, B - 2)});
    poly({QPoint(R + 2, B - 2), QPoint(R + 2, B + 1)});
    poly({QPoint(R + 2, B + 1), QPoint(R + 2, B + 2), QPoint(R, B + 2)});
    poly({QPoint(R - 2, B + 2), QPoint(R, B + 2)});
    gridpaint::SetSolidPen(pDC, 0xFFFFFF);
    poly({QPoint(R + 3, B - 3), QPoint(R - 3, B - 3), QPoint(R - 3, B + 3)});
    gridpaint::SetSolidPen(pDC, 0x787878);
    int l = L, t = T;
    if (t >= 1)
      poly({QPoint(l - 2, t - 1), QPoint(R + 2, t - 1)});
    else
      t += 2;
    poly({QPoint(R, t - 1), QPoint(R, B + 3)});
    if (l >= 1)
      poly({QPoint(l - 1, B + 1), QPoint(l - 1, t - 2)});
    else
      l += 3;
    poly({QPoint(R + 2, B), QPoint(l - 3, B)});
  }
  pDC->restore();
}

bool CGridModel::RedrawCellQt(int nRow, int nCol, const QRect& rect, QPainter* pDC) {
  bool result = true;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (nRow >= m_nFixedRows && nCol >= m_nFixedCols) {
    if (cell) result = cell->Draw(pDC, nRow, nCol, rect, true);
    pDC->save();
    gridpaint::SetSolidPen(pDC, m_Painting.GridLineColor());
    if (m_Painting.HorzLines())
      gridpaint::LineTo(pDC, rect.left(), rect.bottom(), rect.right() + 1, rect.bottom());
    if (m_Painting.VertLines())
      gridpaint::LineTo(pDC, rect.right(), rect.top(), rect.right(), rect.bottom() + 1);
    pDC->restore();
  } else if (cell) {
    result = cell->Draw(pDC, nRow, nCol, rect, true);
  }
  return result;
}

