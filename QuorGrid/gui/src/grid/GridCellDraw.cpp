// How one cell paints itself and measures its text in fonts.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "GridPaintUtil.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridFont.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JImageArray.h"
#include "platform/PainterDC.h"

using gridpaint::WRect;

namespace {

// Paints one grid cell through a QPainter and measures cell text without painting it. OnDrawQt
// settles the colours, then lets PaintGround and PaintSortArrow cut the working rectangle r down
// before one of five content painters, chosen by the cell's type, fills what is left; the
// selection tick comes last so that it lies on top. The order matters because PaintGround also
// changes the text and back colours that the content painters use, and the arrow is sized by the
// font set just before it. The two picture painters share a cached image held in the cell itself.
constexpr COLORREF kFocusFrameCombo = 0x80FF00;  // RGB(0,255,128)

// Splits at every occurrence of sep, empty pieces kept; an empty text gives none.
std::vector<QString> SplitParts(const QString& text, const QString& sep) {
  std::vector<QString> parts;
  // QString::split would give one empty piece for an empty text, so this return is what makes the
  // result empty. With separators present, "a-||-" gives two parts, the second one empty.
  if (text.isEmpty()) return parts;
  for (const QString& s : text.split(sep, Qt::KeepEmptyParts)) parts.push_back(s);
  return parts;
}

// The two 15-pixel font-kind icons: 0 a shape font, 1 an outline (TrueType) font.
void DrawFontKindIcon(QPainter* p, int index, int x, int y) {
  // Saved and restored here, so the caller's pen and antialiasing setting survive the icon.
  p->save();
  p->setRenderHint(QPainter::Antialiasing, false);
  if (index == 0) {
    p->setPen(QPen(QColor(0, 0, 128), 0));
    // A stroked "A": shape fonts are drawn with lines.
    p->drawLine(x + 2, y + 13, x + 7, y + 1);
    p->drawLine(x + 7, y + 1, x + 12, y + 13);
    p->drawLine(x + 4, y + 9, x + 10, y + 9);
  } else {
    p->fillRect(QRect(x + 2, y + 1, 11, 3), QColor(128, 128, 128));
    p->fillRect(QRect(x + 6, y + 1, 3, 13), QColor(128, 128, 128));
    p->fillRect(QRect(x + 3, y + 2, 9, 1), QColor(0, 0, 0));
    p->fillRect(QRect(x + 7, y + 2, 1, 11), QColor(0, 0, 0));
  }
  p->restore();
}

// Draws the outline only, with whatever pen the caller has set. The offset lets the same box be
// drawn twice, one pixel apart, for a relief effect.
void DrawTriangle(QPainter* p, const QRect& box, bool up, QPoint offset) {
  QPolygon poly;
  if (up)
    poly << QPoint(box.left() + box.width() / 2, box.top()) << QPoint(box.right(), box.bottom())
         << QPoint(box.left(), box.bottom());
  else
    poly << QPoint(box.left() + box.width() / 2, box.bottom()) << QPoint(box.right(), box.top())
         << QPoint(box.left(), box.top());
  poly.translate(offset);
  p->setBrush(Qt::NoBrush);
  p->drawPolygon(poly);
}

// The ground of a cell: focus frame, selection or background, and the raised or sunken
// edge of a fixed cell; r shrinks to what is left inside them.
void PaintGround(QPainter* pDC, const CGridCellBase& cell, CGridModel* grid, int nRow, int nCol, int nType,
                 WRect& r, COLORREF& textClr, COLORREF& backClr, bool bEraseBkgnd) {
  if (cell.IsFocused() || cell.IsDropHighlighted()) {
    if (cell.IsSelected()) {
      // Both colours are references to the caller's variables, so the highlight colours also reach
      // the content painted later. The erase is forced because the highlight has to cover the old
      // ground even when the caller asked for none.
      backClr = gridpaint::SysColor(gridpaint::SysColour::Highlight);
      textClr = gridpaint::SysColor(gridpaint::SysColour::HighlightText);
      bEraseBkgnd = true;
    }
    if (bEraseBkgnd) gridpaint::FillRect(pDC, r, backClr);
    if (grid->Painting().FrameFocus()) {
      // Without grid lines the frame also takes the pixel to the right and below, where a line
      // would otherwise run.
      const WRect inner = grid->Painting().GridLines() == 0 ? WRect(r.left, r.top, r.right + 1, r.bottom + 1) : r;
      // The two picture types get a double coloured frame, one rectangle a pixel outside the cell
      // on each side; other cells get a single frame in the text colour.
      if (nType == 1 || nType == 5) {
        gridpaint::FrameRect(pDC, WRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1), kFocusFrameCombo);
        gridpaint::FrameRect(pDC, inner, kFocusFrameCombo);
      } else {
        gridpaint::FrameRect(pDC, inner, textClr);
      }
    }
    // The left side is not moved, so the content keeps its left edge when the focus comes and
    // goes. This happens even when no focus frame is drawn.
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
  } else if (cell.IsSelected()) {
    backClr = gridpaint::SysColor(gridpaint::SysColour::Highlight);
    textClr = gridpaint::SysColor(gridpaint::SysColour::HighlightText);
    gridpaint::FillRect(pDC, r, backClr);
  } else if (bEraseBkgnd) {
    // A merged block's rectangle stops a pixel short; its fill makes that up.
    if (cell.IsMerged())
      gridpaint::FillRect(pDC, WRect(r.left, r.top, r.right + 1, r.bottom + 1), backClr);
    else
      gridpaint::FillRect(pDC, r, backClr);
  }

  if (cell.IsFixed() && grid->Painting().GridLines() != 0) {
    const CCellID focus = grid->GetFocusCell();
    // A heading is drawn sunken when it shares its row or its column with the focus cell, so both
    // headings of the focus cell are marked.
    if (grid->Painting().TrackFocusCell() && focus.IsValid() && (focus.row == nRow || focus.col == nCol)) {
      // A sunken inner edge around the rectangle grown to the right and bottom.
      const COLORREF shadow = gridpaint::SysColor(gridpaint::SysColour::Shadow3D);
      const COLORREF light = gridpaint::SysColor(gridpaint::SysColour::Hilight3D);
      const WRect e(r.left, r.top, r.right + 1, r.bottom + 1);
      pDC->fillRect(QRect(e.left, e.top, e.Width(), 1), gridpaint::ToQColor(shadow));
      pDC->fillRect(QRect(e.left, e.top, 1, e.Height()), gridpaint::ToQColor(shadow));
      // Drawn after the shadow, so the light colour wins in the two corners that the sides share.
      pDC->fillRect(QRect(e.left, e.bottom - 1, e.Width(), 1), gridpaint::ToQColor(light));
      pDC->fillRect(QRect(e.right - 1, e.top, 1, e.Height()), gridpaint::ToQColor(light));
      // The inside of the grown rectangle: r of (0,0,50,20) grows to (0,0,51,21), and one pixel
      // off each side leaves (1,1,50,20).
      r = WRect(r.left + 1, r.top + 1, r.right, r.bottom);
    } else {
      gridpaint::RaisedEdge(pDC, r);
    }
  }
}

// The sort arrow in the heading of the sort column; a horizontal heading's text room
// loses its width.
void PaintSortArrow(QPainter* pDC, const CGridCellBase& cell, CGridModel* grid, int nRow, int nCol, int margin,
                    WRect& r) {
  // The test for nCol >= 0 keeps a negative sort column from matching a negative cell column.
  if (nRow == 0 && nCol == grid->GetSortColumn() && nCol >= 0) {
    // The arrow follows the height of the painter's current font. A text height of 16 gives 12
    // pixels; in a row only 10 high that is too much, and it becomes 10 - 4 = 6.
    int s = gridpaint::TextExtentPoint(pDC, QStringLiteral("M")).height() - 4;
    if (s >= r.Height()) s = r.Height() - 4;
    if (s > 0 && r.left + s < r.right + 2 * margin) {
      const LOGFONTW* lf = cell.GetFont();
      // lfEscapement counts tenths of a degree, so 900 is text running upwards. Its arrow is
      // centred at the bottom and takes no width from the text.
      const bool vertical = lf && lf->lfEscapement == 900;
      const int left = vertical ? (r.left + r.right - s) / 2 : r.right - s;
      const QRect box(left, r.bottom - s - 2, s, s);
      const bool up = grid->m_bAscending;
      pDC->setPen(QPen(gridpaint::ToQColor(gridpaint::SysColor(gridpaint::SysColour::Hilight3D)), 0));
      // The light triangle goes first, one pixel down and right, so that the shadow one drawn next
      // stays whole on top of it.
      DrawTriangle(pDC, box, up, QPoint(1, 1));
      pDC->setPen(QPen(gridpaint::ToQColor(gridpaint::SysColor(gridpaint::SysColour::Shadow3D)), 0));
      DrawTriangle(pDC, box, up, QPoint(0, 0));
      if (!vertical) r.right -= s;
    }
  }
}

// A picture cell: the picture's bytes decoded, scaled to the cell and kept until the cell
// changes size or picture.
void PaintPictureBytes(QPainter* pDC, CGridCellBase& cell, const ImageSetup* setup, const WRect& r) {
  const COLORREF ground = cell.GetImageWOrB() == 1 ? 0x000000 : 0xFFFFFF;
  gridpaint::FillRect(pDC, WRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), ground);
  const bool hasBytes = setup && !setup->m_arImage.empty();
  if (!hasBytes) {
    // A cell without bytes drops its old picture, so that one loaded later cannot be mistaken for
    // the cached one. Only the plain ground is then seen.
    cell.m_pCachedPicture.reset();
    cell.m_bPictureCached = false;
    cell.m_bImageChanged = false;
  } else {
    const int w = r.Width(), h = r.Height();
    // The picture is decoded again only when the cache is absent, marked as changed or of another
    // size; otherwise a repaint just copies the cached image.
    if (!cell.m_bPictureCached || !cell.m_pCachedPicture || cell.m_bImageChanged ||
        cell.m_pCachedPicture->size() != QSize(w, h)) {
      // Decoded from memory: no file in a shared folder that someone else could swap.
      QImage decoded;
      decoded.loadFromData(setup->m_arImage.data(), static_cast<int>(setup->m_arImage.size()));
      cell.m_bImageChanged = false;
      // PaintGround may have taken the last pixel of a very small cell, and a QImage with a zero
      // side would be null and could not be painted on.
      auto cache = std::make_shared<QImage>(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
      // Black stays visible behind transparent parts of the picture. It is also what a cell with
      // undecodable bytes shows, and that result is cached too, so the failed decoding is not
      // repeated at every paint of the same size.
      cache->fill(Qt::black);
      if (!decoded.isNull()) {
        QPainter mp(cache.get());
        // The picture is stretched to the whole cell; its proportions are not kept.
        mp.drawImage(QRect(0, 0, w, h), decoded);
      }
      cell.m_pCachedPicture = cache;
      cell.m_bPictureCached = true;
    }
    pDC->drawImage(QPoint(r.left, r.top), *cell.m_pCachedPicture);
  }
}

// A drawing cell: the drawing's preview drawn to the cell and kept the same way; the
// area it covers.
QRect PaintDrawingPreview(QPainter* pDC, CGridCellBase& cell, ImageSetup* preImage, const WRect& r,
                          COLORREF backClr) {
  gridpaint::FillRect(pDC, WRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), backClr);
  const WRect area(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
  const QRect tickArea = area.ToCell();
  const int w = area.Width(), h = area.Height();
  // Same cache rule as for picture bytes, but an area without width or height builds no new image.
  if ((!cell.m_bPictureCached || !cell.m_pCachedPicture || cell.m_bImageChanged ||
       cell.m_pCachedPicture->size() != QSize(w, h)) &&
      w > 0 && h > 0) {
    int hAlign = 1, vAlign = 1;
    gridpaint::TurnDlgAlignToCad(cell.GetFormat(), hAlign, vAlign);
    auto cache = std::make_shared<QImage>(w, h, QImage::Format_RGB32);
    cache->fill(gridpaint::ToQColor(backClr));
    if (preImage) {
      ImageSetup& setup = *preImage;
      // A scale that is zero, negative or below 0.0001 counts as 1.
      const double scale = setup.m_dScale < 0.0001 ? 1.0 : setup.m_dScale;
      const JRect extents = setup.GetViewRect();
      const bool black = cell.GetImageWOrB() == 1;
      const bool colour = cell.GetImageColor() != 0;
      // Value 1 of GetImageWOrB gives mode 0 with colour and 2 without; other values give 1 with
      // colour and 3 without.
      const int mode = black ? (colour ? 0 : 2) : (colour ? 1 : 3);
      const JRect target(0, 0, w, h);
      const double z = JImageArray::ZoomScale(target, extents);
      // Guards the division below: a zero, negative, infinite or NaN zoom draws nothing, and the
      // cache keeps the plain background. A usable zoom of 4 passes 1000 / 4 = 250 to Draw.
      if (z > 0 && std::isfinite(z)) {
        QPainter mp(cache.get());
        plat::CPainterDC dc(&mp);
        setup.Database().m_ImageArray.Draw(&dc, target, extents, hAlign, vAlign, scale, 1000.0 / z,
                                           mode, nullptr);
      }
    }
    cell.m_bImageChanged = false;
    cell.m_pCachedPicture = cache;
    cell.m_bPictureCached = true;
  }
  if (cell.m_pCachedPicture && cell.m_bPictureCached) pDC->drawImage(QPoint(area.left, area.top), *cell.m_pCachedPicture);
  return tickArea;
}

// A colour-index cell: a swatch and the colour's name.
void PaintColourIndex(QPainter* pDC, CGridCellBase& cell, CGridModel* grid, WRect r, const QColor& textColour) {
  // r is a copy here, so narrowing it to the text area does not affect the caller.
  QRect tr = r.ToCell();
  cell.GetTextRect(&tr);
  r = WRect::FromCell(tr);
  // atoi gives 0 for an empty or non-numeric text, so such a cell is shown like index 0.
  const int n = std::atoi(cell.GetText().c_str());
  const COLORREF colour = static_cast<COLORREF>(GetRGBByIndex(n, 0));
  QString label;
  // Tested first, because with LampColor on, 0 and 256 share one name instead of their two usual
  // ones. Indexes 1 to 255 fall through to the cell's own text, and values above 257 are shown as
  // an RGB string.
  if ((n == 0 || n == 256) && grid->Editing().LampColor())
    label = QStringLiteral("全亮");
  else if (n == 0)
    label = QStringLiteral("随块");
  else if (n == 256)
    label = QStringLiteral("随层");
  else if (n == 257)
    label = QStringLiteral("关灯");
  else if (n > 257)
    label = gridpaint::ToQString(CStringOpr::GetRGBString(colour));
  else
    label = gridpaint::ToQString(cell.GetText());
  const WRect swatch(r.left + 2, r.top + 3, r.left + 19, r.bottom - 3);
  gridpaint::FillRect(pDC, swatch, colour);
  gridpaint::FrameRect(pDC, swatch, cell.IsSelected() ? 0xFFFFFF : 0x000000);
  pDC->setPen(textColour);
  const QFontMetrics fm = pDC->fontMetrics();
  // This drawText overload takes the baseline, hence the added ascent. The name begins 4 pixels
  // after the swatch, which ends at r.left + 19.
  pDC->drawText(r.left + 23, r.top + 2 + fm.ascent(), label);
}

// A font-name cell: the kind of font and its name in its own face.
void PaintFontName(QPainter* pDC, CGridCellBase& cell, WRect r, const QColor& textColour) {
  QRect tr = r.ToCell();
  cell.GetTextRect(&tr);
  r = WRect::FromCell(tr);
  const std::string text = cell.GetText();
  const QString upper = gridpaint::ToQString(text).toUpper();
  // Compared in upper case, so "txt.shx" counts as a shape font. Such names are not font families
  // Qt could load, so they are written in the current font.
  const bool shape = upper.contains(QStringLiteral(".SHX")) || upper == QStringLiteral("<未使用>");
  if (!shape) {
    QFont face(gridpaint::ToQString(text));
    const QFont current = pDC->font();
    // pixelSize is -1 for a font whose size was set in points, so the size is copied in whichever
    // unit the current font uses.
    if (current.pixelSize() > 0)
      face.setPixelSize(current.pixelSize());
    else
      face.setPointSizeF(current.pointSizeF());
    face.setWeight(QFont::Normal);
    face.setStyleStrategy(QFont::PreferAntialias);
    pDC->setFont(face);
  }
  DrawFontKindIcon(pDC, shape ? 0 : 1, r.left, r.top + 3);
  pDC->setPen(textColour);
  gridpaint::DrawText(pDC, gridpaint::ToQString(text), WRect(r.left + 18, r.top - 1, r.right, r.bottom),
                      cell.GetFormat());
}

// A text cell; "-||-" splits a heading into the parts of a diagonally divided cell.
void PaintTextParts(QPainter* pDC, CGridCellBase& cell, CGridModel* grid, const QRect& rect, WRect r,
                    const QColor& textColour) {
  QRect tr = r.ToCell();
  cell.GetTextRect(&tr);
  r = WRect::FromCell(tr);
  // Only exactly two or three parts divide the cell. One part, or four and more, go to the last
  // branch, which draws the whole text with any separators still in it.
  const std::vector<QString> parts = SplitParts(gridpaint::ToQString(cell.GetViewText()), QStringLiteral("-||-"));
  // Taken from the full cell rectangle, not from r, so the dividing lines start in the cell's
  // corner whatever the frame or sort arrow took away. Doubles keep the fractions until at() cuts
  // them off.
  const double L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
  auto at = [](double v) { return static_cast<int>(v); };
  if (parts.size() == 2) {
    gridpaint::SetSolidPen(pDC, grid->Painting().GridLineColor());
    gridpaint::LineTo(pDC, at(L), at(T), at(R), at(B));
    pDC->setPen(textColour);
    // With L = T = 0, R = 90 and B = 30, the first part gets (30,0,87,20), right of and above the
    // diagonal, and the second gets (4,10,60,30), below it.
    cell.DrawPartText(pDC, parts[0].toStdString(), DT_RIGHT | DT_VCENTER,
                 WRect(at((2 * L + R) / 3), at(T), at(R - 3), at((2 * B + T) / 3)).ToCell());
    cell.DrawPartText(pDC, parts[1].toStdString(), DT_LEFT | DT_VCENTER,
                 WRect(at(L + 4), at((2 * T + B) / 3), at((2 * R + L) / 3), at(B)).ToCell());
  } else if (parts.size() == 3) {
    gridpaint::SetSolidPen(pDC, grid->Painting().GridLineColor());
    // For the same 90 by 30 cell the lines run from the top left corner to (90,18) and to (60,30),
    // leaving three wedges. The parts go into (30,2,87,15), (36,10,90,30) and (4,12,45,26), from
    // the upper right round to the lower left.
    gridpaint::LineTo(pDC, at(L), at(T), at(R), at((2 * T + 3 * B) / 5));
    gridpaint::LineTo(pDC, at(L), at(T), at((2 * R + L) / 3), at(B));
    pDC->setPen(textColour);
    cell.DrawPartText(pDC, parts[0].toStdString(), DT_RIGHT,
                 WRect(at((2 * L + R) / 3), at(T + 2), at(R - 3), at((T + B) / 2)).ToCell());
    cell.DrawPartText(pDC, parts[1].toStdString(), DT_CENTER | DT_VCENTER,
                 WRect(at((3 * L + 2 * R) / 5), at((2 * T + B) / 3), at(R), at(B)).ToCell());
    cell.DrawPartText(pDC, parts[2].toStdString(), DT_BOTTOM,
                 WRect(at(L + 4), at((3 * T + 2 * B) / 5), at((L + R) / 2), at(B - 4)).ToCell());
  } else {
    pDC->setPen(textColour);
    cell.DrawPartText(pDC, cell.GetViewText(), cell.GetFormat(), r.ToCell());
  }
}

// A red tick on selected picture cells.
void PaintSelectTick(QPainter* pDC, const CGridCellBase& cell, CGridModel* grid, int nType,
                     const QRect& tickArea) {
  const int tickMode = grid->m_nSelectTickMode;
  // Mode 2 ticks every selected picture cell; any other positive mode ticks a selected one only
  // while it has the focus or is a drop target.
  if (tickMode > 0 && cell.IsSelected() && (tickMode == 2 || cell.IsFocused() || cell.IsDropHighlighted()) &&
      (nType == 1 || nType == 5)) {
    const WRect t = WRect::FromCell(tickArea);
    const double cx = (t.left + t.right) / 2.0, cy = (t.top + t.bottom) / 2.0;
    // The tick scales with the shorter side. An area of 100 by 70 from the origin gives s = 70 and
    // the points (29,28), (45,50) and (75.2,9.8).
    const double s = std::min(t.Width(), t.Height());
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(5);
    pDC->setPen(pen);
    const QPointF pts[3] = {QPointF(cx - 0.3 * s, cy - 0.1 * s), QPointF(cx - 0.5 * s / 7, cy + 1.5 * s / 7),
                            QPointF(cx + 0.36 * s, cy - 0.36 * s)};
    pDC->drawPolyline(pts, 3);
  }
}

}  // namespace

bool CGridCellBase::OnDrawQt(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  // Noted before any early return, so the last position is recorded even for a cell that paints
  // nothing.
  m_nLastRow = nRow;
  m_nLastCol = nCol;
  m_rcLastDrawn = rect;
  // A hidden cell outside a merged block counts as painted, hence true; false is kept for a
  // missing grid, painter, default cell or room.
  if (!IsShow() && !IsMerged()) return true;

  CGridModel* grid = GetGrid();
  WRect r = WRect::FromCell(rect);
  if (!grid || !pDC || r.Width() <= 0 || r.Height() <= 0) return false;

  // Every return from here on has to restore the painter, as the one for a missing default cell
  // does. The content painters rely on this and leave their fonts and pens set.
  pDC->save();
  pDC->setBackgroundMode(Qt::TransparentMode);
  const CGridCellBase* def = GetDefaultCell();
  if (!def) {
    pDC->restore();
    return false;
  }

  // A colour left at CLR_DEFAULT is looked up first in the default cell, then in the grid's
  // painting settings.
  COLORREF textClr = GetTextClr();
  if (textClr == CLR_DEFAULT) textClr = def->GetTextClr();
  if (textClr == CLR_DEFAULT) textClr = grid->Painting().WindowText();
  COLORREF backClr = GetBackClr();
  if (backClr == CLR_DEFAULT) {
    backClr = def->GetBackClr();
    if (backClr == CLR_DEFAULT) backClr = grid->Painting().Window();
  } else {
    // A cell with a background of its own fills it even when the caller asked for no erasing.
    bEraseBkgnd = true;
  }

  const int nType = GetType();
  PaintGround(pDC, *this, grid, nRow, nCol, nType, r, textClr, backClr, bEraseBkgnd);

  // On a printer the font already set in the painter is kept, instead of the cell's own font
  // object.
  if (!pDC->device() || pDC->device()->devType() != QInternal::Printer) {
    if (const QFont* font = GetFontObject()) pDC->setFont(*font);
  }
  // A margin of 0xFFFFFFFF means none was set and counts as 0; cast to int it would be -1.
  const int margin = static_cast<int>(GetMargin() == 0xFFFFFFFFu ? 0 : GetMargin());

  PaintSortArrow(pDC, *this, grid, nRow, nCol, margin, r);

  QRect tickArea = r.ToCell();
  const QColor textColour = gridpaint::ToQColor(textClr);
  if (nType == 5)
    PaintPictureBytes(pDC, *this, m_pPreImage.get(), r);
  else if (nType == 1)
    tickArea = PaintDrawingPreview(pDC, *this, m_pPreImage.get(), r, backClr);
  else if (nType == 3)
    PaintColourIndex(pDC, *this, grid, r, textColour);
  else if (nType == 4)
    PaintFontName(pDC, *this, r, textColour);
  else
    PaintTextParts(pDC, *this, grid, rect, r, textColour);

  PaintSelectTick(pDC, *this, grid, nType, tickArea);

  pDC->restore();
  return true;
}

bool CGridCellBase::DrawPartTextQt(QPainter* pDC, const std::string& strText, uint32_t nFormat, QRect rect) {
  const QString text = gridpaint::ToQString(strText);
  const WRect r = WRect::FromCell(rect);
  // These are DT_VCENTER (4) and DT_BOTTOM (8), each with left, centre or right. The match is
  // exact, so a format with any further flag, such as DT_SINGLELINE, goes straight to DrawText.
  if (nFormat == 4 || nFormat == 5 || nFormat == 6 || nFormat == 8 || nFormat == 9 || nFormat == 10) {
    // DrawText places only single lines vertically, so a block of lines is placed here.
    const int h = gridpaint::TextExtentPoint(pDC, text).height();
    // Only "\r\n" counts as a line end here; a lone "\n" adds no line to the height.
    const int n = static_cast<int>(text.count(QStringLiteral("\r\n"))) + 1;
    WRect d;
    if (nFormat <= 6) {
      // Two lines of 16 in a cell from 0 to 60 are placed from 14 to 46. Five lines would reach
      // from -10 to 70 and are cut back to 0 and 60 below.
      d = WRect(r.left, (r.bottom - h * n + r.top) / 2, r.right, (r.bottom + h * n + r.top) / 2);
      d.top = std::max(d.top, r.top);
      d.bottom = std::min(d.bottom, r.bottom);
      // In a column under 10 pixels wide the text may run 8 pixels over each side, rather than
      // being squeezed into almost nothing.
      if (r.Width() < 10 && !text.isEmpty()) {
        d.left -= 8;
        d.right += 8;
      }
    } else {
      // Two lines of 16 in a cell from 0 to 60 start at 28; a block taller than the cell starts at
      // its top.
      d = WRect(r.left, std::max(r.bottom - h * n, r.top), r.right, r.bottom);
    }
    gridpaint::DrawText(pDC, text, d, nFormat);
  } else {
    gridpaint::DrawText(pDC, text, r, nFormat);
  }
  return true;
}

// The cell's own font comes first, then the painter's, then the application's, so a size can be
// had without a painter. The result is the bare text, with no margin added.
QSize gridpaint::CellTextSize(const CGridCellBase& cell, const std::string& text, QPainter* pDC) {
  const QString qs = gridpaint::ToQString(text);
  const uint32_t nFormat = cell.GetFormat();
  QSize size;
  QFont font = pDC ? pDC->font() : QGuiApplication::font();
  if (const QFont* own = cell.GetFontObject()) font = *own;
  const QFontMetrics fm(font);
  if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE)) {
    int w = 0;
    for (const QString& line : qs.split(QChar('\n'))) {
      QString l = line;
      l.remove(QChar('\r'));
      w = std::max(w, fm.horizontalAdvance(l));
    }
    QString s = qs;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The width is that of the widest line plus one pixel, so word wrap does not break a line that
    // the text itself leaves whole; the huge height leaves the block unlimited.
    const QRect bound = fm.boundingRect(QRect(0, 0, w + 1, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
    size = QSize(bound.width(), bound.height());
  } else {
    // Measured as a single line: "ab\r\ncd" counts as "ab cd".
    QString one = qs;
    one.remove(QChar('\r'));
    one.replace(QChar('\n'), QChar(' '));
    size = QSize(fm.horizontalAdvance(one), fm.height());
  }
  return size;
}
