/*
 * Turns drawing requests given in device-context terms (edge rectangles, COLORREF colours, DT_*
 * bits) into QPainter calls. Text takes one path for both drawing and measuring: line breaks are
 * normalised, the format bits become Qt flags, and the painter or its font metrics do the rest, so
 * a measured size matches what is drawn. Edges and frames are built from single lines or one-pixel
 * fills. SetSolidPen changes the painter's pen for good, so a caller that needs its old pen must
 * save the painter first.
 */
#include "GridPaintUtil.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPalette>
#include <QPen>

namespace gridpaint {

namespace {

// With this bit set, DrawText neither clips to the rectangle nor skips an empty one.
constexpr uint32_t kNoClip = 0x100;

// The pair "\r\n" must be replaced before the lone "\r"; the other way round, each Windows line
// end would become two breaks. Single-line text then gets a space for each break, so "a\r\nb"
// comes out as "a b".
QString Prepared(const QString& text, uint32_t nFormat) {
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  if (nFormat & DT_SINGLELINE) s.replace(QChar('\n'), QChar(' '));
  return s;
}

// Right wins over centre and bottom over vertical centre when both bits are set. Vertical
// placement and word wrap exclude each other: the first counts for single-line text only, the
// second for the rest.
int QtFlags(uint32_t nFormat) {
  int flags = 0;
  if (nFormat & DT_RIGHT)
    flags |= Qt::AlignRight;
  else if (nFormat & DT_CENTER)
    flags |= Qt::AlignHCenter;
  else
    flags |= Qt::AlignLeft;
  if (nFormat & DT_SINGLELINE) {
    flags |= Qt::TextSingleLine;
    if (nFormat & DT_BOTTOM)
      flags |= Qt::AlignBottom;
    else if (nFormat & DT_VCENTER)
      flags |= Qt::AlignVCenter;
    else
      flags |= Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
    if (nFormat & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  return flags;
}

}  // namespace

COLORREF PaletteColor(SysColour which) {
  const QPalette pal = QGuiApplication::palette();
  switch (which) {
    case SysColour::Highlight: return FromQColor(pal.color(QPalette::Highlight));
    case SysColour::HighlightText: return FromQColor(pal.color(QPalette::HighlightedText));
    case SysColour::Hilight3D: return FromQColor(pal.color(QPalette::Light));
    case SysColour::DkShadow3D: return FromQColor(pal.color(QPalette::Shadow));
    case SysColour::Shadow3D: return FromQColor(pal.color(QPalette::Dark));
    case SysColour::AppWorkspace: return FromQColor(pal.color(QPalette::Mid));
    case SysColour::BtnHighlight: return FromQColor(pal.color(QPalette::Light));
    case SysColour::WindowText: return FromQColor(pal.color(QPalette::WindowText));
    case SysColour::Window: return FromQColor(pal.color(QPalette::Base));
  }
  // Colours without a palette role above fall back to the classic desktop table.
  return ClassicSysColor(which);
}

bool ClipBox(QPainter* p, QRect* box) {
  if (!p || !p->isActive() || !p->device()) return false;
  if (p->hasClipping()) {
    *box = p->clipBoundingRect().toAlignedRect();
  } else {
    *box = QRect(0, 0, p->device()->width(), p->device()->height());
  }
  return true;
}

void FillRect(QPainter* p, const WRect& r, COLORREF colour) {
  if (!p || r.IsEmpty()) return;
  p->fillRect(r.FillArea(), ToQColor(colour));
}

// Here r.right and r.bottom are painted pixels, as WRect::FromCell gives them, not edges just past
// the area. The dark lines come second and so own the top right corner. An r of (0, 0, 9, 9)
// shrinks to (1, 1, 8, 8).
void RaisedEdge(QPainter* p, WRect& r) {
  SetSolidPen(p, SysColor(SysColour::Hilight3D));
  LineTo(p, r.right, r.top, r.left, r.top);
  LineTo(p, r.left, r.top, r.left, r.bottom);
  SetSolidPen(p, SysColor(SysColour::DkShadow3D));
  LineTo(p, r.right, r.top, r.right, r.bottom);
  LineTo(p, r.right, r.bottom, r.left, r.bottom);
  r = WRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
}

void FrameRect(QPainter* p, const WRect& r, COLORREF colour) {
  if (!p || r.IsEmpty()) return;
  const QColor c = ToQColor(colour);
  p->fillRect(QRect(r.left, r.top, r.Width(), 1), c);
  p->fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), c);
  p->fillRect(QRect(r.left, r.top, 1, r.Height()), c);
  p->fillRect(QRect(r.right - 1, r.top, 1, r.Height()), c);
}

void LineTo(QPainter* p, int x1, int y1, int x2, int y2) {
  if (!p || (x1 == x2 && y1 == y2)) return;
  // The end point is left out, as a device context's LineTo does.
  int ex = x2, ey = y2;
  // QPainter paints both ends of a line, so the end moves one pixel back towards the start: x from
  // 0 to 5 paints 0 to 4, and from 5 to 0 paints 5 to 1.
  if (y1 == y2)
    ex += x2 > x1 ? -1 : 1;
  else if (x1 == x2)
    ey += y2 > y1 ? -1 : 1;
  p->drawLine(x1, y1, ex, ey);
}

void SetSolidPen(QPainter* p, COLORREF colour, int width) {
  QPen pen(ToQColor(colour));
  // Width 0 makes a cosmetic pen, which stays one device pixel wide under any scaling; a width of
  // 1 would grow with the page mapping in print.
  pen.setWidth(width > 1 ? width : 0);
  pen.setCapStyle(Qt::FlatCap);
  p->setPen(pen);
}

QSize TextExtentPoint(QPainter* p, const QString& text) {
  const QFontMetrics fm = p ? p->fontMetrics() : QFontMetrics(QFont());
  QString one = text;
  one.remove(QChar('\r'));
  one.replace(QChar('\n'), QChar(' '));
  return QSize(fm.horizontalAdvance(one), fm.height());
}

void DrawText(QPainter* p, const QString& text, const WRect& r, uint32_t nFormat) {
  if (!p || text.isEmpty()) return;
  const QString s = Prepared(text, nFormat);
  const QRect area(r.left, r.top, r.Width(), r.Height());
  if (nFormat & kNoClip) {
    p->drawText(area, QtFlags(nFormat), s);
    return;
  }
  if (area.width() <= 0 || area.height() <= 0) return;
  p->save();
  // An existing clip is narrowed, not replaced, so text can't leave the region the caller allowed;
  // the save and restore around it bring that clip back.
  p->setClipRect(area, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  p->drawText(area, QtFlags(nFormat), s);
  p->restore();
}

WRect CalcTextRect(QPainter* p, const QString& text, const WRect& r, uint32_t nFormat) {
  const QFontMetrics fm = p ? p->fontMetrics() : QFontMetrics(QFont());
  const QString s = Prepared(text, nFormat);
  // Wrapping needs a positive width, so an empty rectangle measures as one pixel wide. Without
  // DT_WORDBREAK the width is 1 << 20 instead, which leaves lines unbroken except at "\n".
  const int width = std::max(r.Width(), 1);
  const QRect bound =
      fm.boundingRect(QRect(0, 0, (nFormat & DT_WORDBREAK) ? width : 1 << 20, 1 << 20),
                      QtFlags(nFormat) & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter |
                                           Qt::AlignBottom),
                      s);
  return WRect(r.left, r.top, r.left + bound.width(), r.top + bound.height());
}

}  // namespace gridpaint
