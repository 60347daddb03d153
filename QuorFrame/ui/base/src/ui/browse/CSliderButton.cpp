/*
 * Draws one pane caption from two cached images, a normal and a pressed one. SetButtonTitle and
 * Size only mark the images stale through m_bDirty; Draw rebuilds them with UpdateBitmaps when
 * needed, copies the one that fits the state and adds the 3-D frame on top. Hovering therefore
 * costs no new gradient or text. The orientation comes in with the flags of each call and is not
 * stored, so Size and Draw need the same kVertical bit.
 */
#include "QuorFrame/ui/CSliderButton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorCtrl/window/CWndRect.h"

namespace {

// Packs the colour with red in the low byte: 255, 128, 0 becomes 0x0080FF.
uint32_t Ref(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

// A 3-D frame: top and left in one colour, bottom and right in the other.
void Frame3d(QPainter* dc, int x, int y, int cx, int cy, const QColor& tl, const QColor& br) {
  // The first two strips stop one pixel short, which leaves the top-right and bottom-left corners
  // to br.
  dc->fillRect(x, y, cx - 1, 1, tl);
  dc->fillRect(x, y, 1, cy - 1, tl);
  dc->fillRect(x + cx - 1, y, 1, cy, br);
  dc->fillRect(x, y + cy - 1, cx, 1, br);
}

}  // namespace

CSliderButton::CSliderButton() = default;
CSliderButton::~CSliderButton() = default;

void CSliderButton::ModifyButtonStyle(uint32_t dwRemove, uint32_t dwAdd) {
  m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
}

void CSliderButton::SetButtonTitle(const std::string& title) {
  m_sTitle = title;
  m_bDirty = 1;
}

// Only the width and height of the stored rectangle are read later; the position comes with Draw.
// If neither test returns early, even an unchanged rectangle marks the images dirty.
void CSliderButton::Size(const QRect& rc, uint32_t dwFlags) {
  // Stacked buttons keep their images while only their height changes, and the other
  // way round for side-by-side ones.
  if ((dwFlags & kVertical) && rc.width() == m_rcButton.width()) return;
  if ((dwFlags & kKeepHeight) && rc.height() == m_rcButton.height()) return;
  m_rcButton = rc;
  m_bDirty = 1;
}

void CSliderButton::UpdateBitmaps(QPainter* dc, uint32_t dwFlags) {
  const int w = m_rcButton.width(), h = m_rcButton.height();
  // Returning here leaves m_bDirty set, so the next Draw tries again.
  if (w > 100000 || h > 100000) return;
  const QPalette pal = QApplication::palette();
  const QColor face = pal.color(QPalette::Button), shadow = pal.color(QPalette::Dark);
  // A pixmap without area is null and cannot be painted on, hence at least 1 by 1.
  m_bmpNormal = QPixmap(std::max(w, 1), std::max(h, 1));
  m_bmpPressed = QPixmap(m_bmpNormal.size());
  const CWndRect rect(0, 0, w, h);
  const int depth = dc && dc->device() ? dc->device()->depth() : 32;
  const bool vertical = (dwFlags & kVertical) != 0;
  {
    QPainter pn(&m_bmpNormal), pp(&m_bmpPressed);
    if ((m_dwStyle & kGradient) && depth >= 16) {
      // A third of the way from the shadow towards the face colour.
      const QColor mix(shadow.red() + (face.red() - shadow.red()) / 3,
                       shadow.green() + (face.green() - shadow.green()) / 3,
                       shadow.blue() + (face.blue() - shadow.blue()) / 3);
      // With shadow red 100 and face red 220 the mix has 100 + 120 / 3 = 140. The pressed image
      // runs the same gradient backwards.
      CWndOpr::GradientFill(&pn, rect, Ref(face), Ref(mix), vertical ? 1 : 0);
      CWndOpr::GradientFill(&pp, rect, Ref(mix), Ref(face), vertical ? 1 : 0);
    } else {
      pn.fillRect(0, 0, w, h, face);
      pp.fillRect(0, 0, w, h, face);
    }
    if (!m_sTitle.empty()) {
      const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
      const QString title = QString::fromStdString(m_sTitle);
      for (QPainter* p : {&pn, &pp}) {
        p->setFont(font);
        p->setPen(pal.color(QPalette::ButtonText));
        // The pressed caption sits one pixel further right and down.
        const int off = p == &pp ? 1 : 0;
        if (vertical) {
          const QRect r(off, off, w, h);
          p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine,
                      p->fontMetrics().elidedText(title, Qt::ElideRight, w));
        } else {
          CWndOpr::DrawVerticalText(p, CWndRect(off, off, w + off, h + off), m_sTitle, 1);
        }
      }
    }
  }
  m_bDirty = 0;
}

void CSliderButton::Draw(QPainter* dc, const QRect& rc, uint32_t dwFlags) {
  if (!dc || !dc->isActive()) return;
  dc->save();
  if (m_bDirty) UpdateBitmaps(dc, dwFlags);
  const QPalette pal = QApplication::palette();
  const QColor shadow = pal.color(QPalette::Dark), light = pal.color(QPalette::Light),
               dark = pal.color(QPalette::Shadow);
  const int w = rc.width(), h = rc.height();
  if (dwFlags & kPressed) {
    dc->drawPixmap(rc.topLeft(), m_bmpPressed, QRect(0, 0, w, h));
    Frame3d(dc, rc.left(), rc.top(), w, h, dark, shadow);
    Frame3d(dc, rc.left() + 1, rc.top() + 1, w, h - 1, shadow, light);
  } else {
    dc->drawPixmap(rc.topLeft(), m_bmpNormal, QRect(0, 0, w, h));
    if (dwFlags & kHot) {
      // The full-size frame follows and leaves this one visible inside its right and bottom edges:
      // at width 100, shadow is at x 98 and dark at x 99.
      Frame3d(dc, rc.left(), rc.top(), w - 1, h - 1, light, shadow);
      Frame3d(dc, rc.left(), rc.top(), w, h, light, dark);
    } else {
      Frame3d(dc, rc.left(), rc.top(), w, h, light, shadow);
    }
  }
  dc->restore();
}
