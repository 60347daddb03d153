// The tree lines and plus/minus boxes of the tree cells.
#include <QPainter>
#include <QPen>

#include "../GridPaintUtil.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridTreeCell.h"

// Draws this row's part of the tree and sets m_sImage to match: 1 for a plus, 0 for a minus, 2
// otherwise. The row's own box is centred on x0, and each level further up lies one indent d to
// the left. Level 0 has no lines, and an indent below 6 leaves the cell without graphics.
void CGridTreeCellBase::TreeDrawGraphicQt(QPainter* pDC, const QRect& rect) {
  const int L = GetLevel();
  const int d = m_pTreeColumn->GetDefTreeIndent();
  const bool images = m_pTreeColumn->GetTreeUsesImages();
  if (L == 0) {
    if (images) m_sImage = 2;
    return;
  }
  if (d < 6) return;
  const int m = static_cast<int>(GetMargin());
  const QRect clip = rect.adjusted(-m, -m, m, m);
  QRect box = TreeGetBoxRelCoords().translated(rect.topLeft());
  const int x0 = box.center().x(), y0 = box.center().y();
  pDC->save();
  pDC->setPen(QPen(gridpaint::ToQColor(m_pTreeColumn->GetTreeLineColor()), 0));
  auto line = [&](int xa, int ya, int xb, int yb) {
    // A line with either end outside the clip is dropped whole, not shortened.
    if (clip.contains(xa, ya) && clip.contains(xb, yb)) gridpaint::LineTo(pDC, xa, ya, xb, yb);
  };
  bool plus = false, minus = false, lastLeaf = false;
  m_pTreeColumn->TreeCellHasPlusMinus(m_nRow, &plus, &minus, &lastLeaf);
  int image = 2;
  if (m_nRow >= m_pTreeColumn->GetRowCount() - 1 && !plus && !minus) {
    line(x0 - d, rect.top(), x0 - d, y0);
    line(x0 - d, y0, box.right(), y0);
    lastLeaf = true;
  } else if (plus || minus) {
    if (rect.contains(box.topLeft()) && rect.contains(box.bottomRight())) {
      pDC->setBrush(Qt::NoBrush);
      pDC->drawRect(box.adjusted(0, 0, -1, -1));
    }
    line(box.left() + 2, y0, box.right() - 2, y0);
    if (L > 1) line(x0 - d, y0, box.left(), y0);
    if (plus) {
      line(x0, box.top() + 2, x0, box.bottom() - 2);
      image = 1;
    } else {
      // An open node starts the line down to its children. It ends one past the row because LineTo
      // omits the end point.
      line(x0, box.bottom(), x0, rect.bottom() + 1);
      image = 0;
    }
  } else if (L > 1) {
    const CGridTreeCellBase* next = m_pTreeColumn->TreeCell(m_nRow + 1);
    if (!next) {
      pDC->restore();
      return;
    }
    // A shallower next row means this is the last of its branch, so the vertical line below stops
    // at y0 instead of running on.
    lastLeaf = lastLeaf || next->GetLevel() < L;
    line(x0 - d, y0, x0, y0);
  }
  if (L > 1) line(x0 - d, rect.top(), x0 - d, lastLeaf ? y0 : rect.bottom() + 1);
  int x = x0 - d;
  for (int k = L; k >= 3; --k) {
    x -= d;
    // Looks down for the next row at level k - 1. If one comes before any shallower row, that
    // branch goes on and its line passes through this row. At level 4, k = 4 tests level 3 at x0 -
    // 2d and k = 3 tests level 2 at x0 - 3d.
    for (int r = m_nRow + 1; r < m_pTreeColumn->GetRowCount(); ++r) {
      const CGridTreeCellBase* t = m_pTreeColumn->TreeCell(r);
      if (!t || t->GetLevel() < k - 1) break;
      if (t->GetLevel() == k - 1) {
        if (t->IsViewable()) line(x, rect.top(), x, rect.bottom() + 1);
        break;
      }
    }
  }
  pDC->restore();
  if (images) m_sImage = static_cast<short>(image);
}

