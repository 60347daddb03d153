// The frame controls of the typed cells (buttons, check boxes, radio buttons, scroll
// arrows) as the desktop's classic controls look.
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "../GridPaintUtil.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

namespace {
// Paints push buttons, check boxes, radio buttons and scroll arrows from a control type and state
// bits. DrawFrameControl picks the shape; Raised lays the bevelled face, and Arrow goes on top of
// it. Both helpers leave pen and brush changed, so they rely on the caller's save and restore.
const QColor kFace(0xF0, 0xF0, 0xF0), kShadow(0xA0, 0xA0, 0xA0), kDark(0x69, 0x69, 0x69), kLight(255, 255, 255);

// Pushed swaps the light and dark edges; the bottom and right lines come last and so own the
// shared corners.
void Raised(QPainter* p, const QRect& r, bool pushed) {
  p->fillRect(r, kFace);
  p->setPen(pushed ? kDark : kLight);
  p->drawLine(r.topLeft(), r.topRight());
  p->drawLine(r.topLeft(), r.bottomLeft());
  p->setPen(pushed ? kLight : kDark);
  p->drawLine(r.bottomLeft(), r.bottomRight());
  p->drawLine(r.topRight(), r.bottomRight());
}

void Arrow(QPainter* p, const QRect& r, bool up, const QColor& c) {
  // Half the triangle's base: a 17 by 20 rectangle gives 5, so the base spans 10 and the height 4.
  const int w = std::max(3, std::min(r.width(), r.height()) / 3);
  const QPoint m = r.center();
  QPolygon poly;
  if (up)
    poly << QPoint(m.x() - w, m.y() + w / 2) << QPoint(m.x() + w, m.y() + w / 2) << QPoint(m.x(), m.y() - w / 2);
  else
    poly << QPoint(m.x() - w, m.y() - w / 2) << QPoint(m.x() + w, m.y() - w / 2) << QPoint(m.x(), m.y() + w / 2);
  p->setPen(Qt::NoPen);
  p->setBrush(c);
  p->drawPolygon(poly);
}
}  // namespace

void gridpaint::DrawFrameControl(QPainter* p, const QRect& r, uint32_t nType, uint32_t nState) {
  if (!p || r.isEmpty()) return;
  p->save();
  const bool inactive = (nState & DFCS_INACTIVE) != 0;
  const QColor ink = inactive ? kShadow : QColor(0, 0, 0);
  if (nType == DFC_SCROLL) {
    Raised(p, r, (nState & DFCS_PUSHED) != 0);
    // The direction is a number in the low four bits, so it is compared whole, not tested as a
    // flag.
    Arrow(p, r, (nState & 0xF) == DFCS_SCROLLUP, ink);
  } else if (nType == DFC_BUTTON) {
    const uint32_t kind = nState & 0x1F;
    if (kind & DFCS_BUTTONPUSH) {
      Raised(p, r, (nState & DFCS_PUSHED) != 0);
    } else {
      const int side = std::min(r.width(), r.height());
      const QRect box(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
      p->setPen(kDark);
      p->setBrush((nState & DFCS_PUSHED) ? kFace : kLight);
      if (kind & DFCS_BUTTONRADIO) {
        p->setRenderHint(QPainter::Antialiasing, true);
        // Qt's outline falls one pixel past the right and bottom of a rectangle; shrinking keeps
        // it inside the box.
        p->drawEllipse(box.adjusted(0, 0, -1, -1));
        if (nState & DFCS_CHECKED) {
          p->setBrush(ink);
          p->drawEllipse(box.adjusted(side / 3, side / 3, -side / 3, -side / 3));
        }
      } else {
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (nState & DFCS_CHECKED) {
          QPen pen(ink, std::max(2, side / 6));
          p->setPen(pen);
          const int x = box.left(), y = box.top();
          // With side 20 the tick runs from (4, 10) through (8, 15) to (16, 5).
          p->drawLine(QPoint(x + side / 5, y + side / 2), QPoint(x + side * 2 / 5, y + side * 3 / 4));
          p->drawLine(QPoint(x + side * 2 / 5, y + side * 3 / 4), QPoint(x + side * 4 / 5, y + side / 4));
        }
      }
    }
  }
  p->restore();
}
