// How the button cells draw their controls.
#include <QFont>
#include <QPainter>

#include "../GridPaintUtil.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

// Draws the controls in order inside *pRect, then hands back through *pRect the area left over for
// the caller's text. If no control rectangles can be worked out, it returns true with *pRect
// unchanged.
bool CGridBtnCellBase::DrawBtnCellQt(QPainter* pDC, QRect* pRect) {
  if (!GetGrid() || !pDC || !pRect || pRect->width() <= 0 || pRect->height() <= 0) return false;
  // The entry after the last control holds the leftover area, so five entries serve at most four
  // controls.
  QRect rects[5];
  if (!CalcDrawCtlRects(rects, 5, *pRect)) return true;
  pDC->save();
  if (IsSelected() || IsDropHighlighted()) {
    pDC->setPen(Qt::black);
    pDC->setBrush(Qt::NoBrush);
    pDC->drawRect(pRect->adjusted(0, 0, -1, -1));
  }
  if (QFont* f = GetFontObject()) pDC->setFont(*f);
  for (int i = 0; i < GetDrawCtlNbr(); ++i) {
    const uint32_t state = GetDrawCtlState(i);
    DrawFrameControl(pDC, rects[i], GetDrawCtlType(i), state);
    const std::string t = GetDrawCtlBtnText(i);
    if (t.empty()) continue;
    QString label = QString::fromStdString(t);
    // Doubled ampersands are parked as \x01 while the single ones go: "A && &B" becomes "A & B".
    label.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    const uint32_t fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    const gridpaint::WRect wr(rects[i].left(), rects[i].top(), rects[i].right() + 1, rects[i].bottom() + 1);
    if (state & DFCS_INACTIVE) {
      pDC->setPen(Qt::white);
      // The white copy, one pixel down and right, must come first so that the grey label lies on
      // top and looks engraved.
      gridpaint::DrawText(pDC, label, gridpaint::WRect(wr.left + 1, wr.top + 1, wr.right + 1, wr.bottom + 1), fmt);
      pDC->setPen(gridpaint::ToQColor(0x808080));
    } else {
      pDC->setPen(Qt::black);
    }
    gridpaint::DrawText(pDC, label, wr, fmt);
  }
  pDC->restore();
  *pRect = rects[GetDrawCtlNbr()];
  return true;
}

