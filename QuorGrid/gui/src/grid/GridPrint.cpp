// Printing: the drawing of one page (header, column headings, row headings, body,
// footer) onto a painter whose device is the paper, and the print font the layout is
// measured in. The grid's pixel units are mapped onto the page.
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <functional>

#include "GridPaintUtil.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JImageArray.h"
#include "platform/NumText.h"
#include "platform/PainterDC.h"

using gridpaint::WRect;

namespace {

// "Arial" of 10 units, normal weight: the font of headers, footers and cells without
// a font of their own.
QFont PrintFont(bool bBold = false) {
  // The size is in pixels, not points, so it doesn't change with the device's resolution; the page
  // mapping in OnPrintQt scales it to the paper.
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  font.setWeight(bBold ? QFont::Bold : QFont::Normal);
  return font;
}

}  // namespace

QSize gridpaint::PrintCharSize() {
  const QFontMetrics fm(PrintFont());
  const int sample = fm.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ"));
  // Both sizes stay at least 1, because margins, header and footer are counted in these units and
  // would otherwise collapse.
  return QSize(std::max(1, sample / 52), std::max(1, fm.height()));
}

// Must run before OnPrintQt: it computes the layout from the device's size and resolution and
// hands it to m_Printing, which returns the last page number. Without a device nothing is set.
void CGridModel::OnBeginPrintingQt(QPainter* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo || !pDC->device()) return;
  QPaintDevice* device = pDC->device();
  pInfo->nMinPage = 1;
  pInfo->nMaxPage = m_Printing.Begin(ComputePrintLayout(QSize(device->width(), device->height()),
                                                        device->logicalDpiX(), device->logicalDpiY()));
  pInfo->nCurPage = 1;
}

void CGridModel::OnPrintQt(QPainter* pDC, CPrintInfo* pInfo) {
  const PrintLayout& L = m_Printing.Layout();
  // An empty layout means there is no page to map or no band to select, so the page is left blank.
  if (!pDC || !pInfo || L.logicalPageSize.isEmpty() || L.rowBandStarts.empty() || L.colPageStarts.empty()) return;
  const CGridPrinting& P = m_Printing;
  const int cw = L.charSize.width(), ch = L.charSize.height();
  pDC->save();
  pDC->setFont(PrintFont());
  pDC->setRenderHint(QPainter::Antialiasing, false);
  pDC->setViewport(0, 0, L.paperSize.width(), L.paperSize.height());
  // The window starts left of zero by the left margin, so x = 0 is where content begins. With
  // characters 5 wide and a margin of 4, the window starts at -20. Viewport and window together
  // scale logical units to the paper, and all drawing below can use the grid's own pixel sizes.
  pDC->setWindow(-(cw * P.m_nLeftMargin), 0, L.logicalPageSize.width(), L.logicalPageSize.height());
  pDC->setPen(QPen(Qt::black, 0));
  const int contentWidth = L.logicalPageSize.width() - (P.m_nLeftMargin + P.m_nRightMargin) * cw;

  pInfo->rectDraw = QRect(0, 0, contentWidth, P.m_nHeaderHeight * ch);
  PrintHeader(pDC, pInfo);

  // Which band of rows and which page of columns this page shows.
  m_Printing.SelectPage(pInfo->nCurPage, m_nRows, m_nCols);
  const int firstRow = P.m_nRow, endRow = P.m_nRowEnd, firstCol = P.m_nCol, endCol = P.m_nColEnd;

  const int fixedHeight = GetFixedRowHeight(), fixedWidth = GetFixedColumnWidth();
  // Summed in 64 bits, since the heights of many rows could overflow an int; the results are cut
  // to the page size before they go back to int. Negative sizes count as zero.
  long long bodyHeight = 0, bodyWidth = 0;
  for (int r = firstRow; r < endRow; ++r) bodyHeight += std::max(0, GetRowHeight(r));
  for (int c = firstCol; c < endCol; ++c) bodyWidth += std::max(0, GetColumnWidth(c));
  // A row or column larger than the page is cut at the page's edge.
  const int clipHeight = static_cast<int>(std::min<long long>(bodyHeight, std::max(0, L.nPageHeight)));
  const int clipWidth = static_cast<int>(std::min<long long>(bodyWidth, std::max(0, L.nPageWidth)));

  // The translations below add up: first past the header and gap, then past the column headings,
  // then past the row headings. Each setClipRect replaces the one before and is read in the
  // shifted coordinates. The restore after the body undoes it all, so the footer is placed from
  // the page's top again.
  pDC->save();
  pDC->translate(0, (P.m_nHeaderHeight + P.m_nGap) * ch);
  pDC->setClipRect(QRect(0, 0, fixedWidth + clipWidth, fixedHeight));
  PrintColumnHeadings(pDC, pInfo);
  pDC->translate(0, fixedHeight);
  pDC->setClipRect(QRect(0, 0, fixedWidth, clipHeight));
  PrintRowButtons(pDC, pInfo);
  pDC->translate(fixedWidth, 0);
  pDC->setClipRect(QRect(0, 0, clipWidth, clipHeight));
  int top = 0;
  for (int r = firstRow; r < endRow && top < clipHeight; ++r) {
    const int h = GetRowHeight(r);
    // A first row or column larger than the page prints into the part that shows, so
    // its text is on the paper.
    const int shownH = r == firstRow ? std::min(h, clipHeight) : h;
    int left = 0;
    for (int c = firstCol; c < endCol && left < clipWidth; ++c) {
      const int w = GetColumnWidth(c);
      const int shownW = c == firstCol ? std::min(w, clipWidth) : w;
      // Hidden rows and columns have no size and are passed over.
      if (shownW > 0 && shownH > 0) PrintOneCell(pDC, r, c, QRect(left, top, shownW, shownH), true);
      left += w;
    }
    top += h;
  }
  pDC->restore();

  // Measured up from the bottom of the logical page, so the footer stays in place however short
  // the body is.
  pInfo->rectDraw = QRect(0, L.logicalPageSize.height() - P.m_nFooterHeight * ch, contentWidth, P.m_nFooterHeight * ch);
  PrintFooter(pDC, pInfo);
  pDC->restore();
}

// Draws the fixed rows in two stretches, first the fixed columns and then the columns of this
// page, so the headings repeat on each page. The origin is already at the top left of the heading
// area.
void CGridModel::PrintColumnHeadingsQt(QPainter* pDC, CPrintInfo*) {
  pDC->setFont(PrintFont());
  int top = 0;
  for (int row = 0; row < m_nFixedRows; ++row) {
    const int h = GetRowHeight(row);
    // The corners are inclusive: the height is h, and a right edge of -1 gives a width of zero
    // just left of the first column. Both calls below work from this one rectangle.
    QRect rect(QPoint(0, top), QPoint(-1, top + h - 1));
    bool first = true;
    PrintFixedRowCells(0, m_nFixedCols, row, rect, pDC, first);
    first = true;
    PrintFixedRowCells(m_Printing.m_nCol, m_Printing.m_nColEnd, row, rect, pDC, first);
    top += h;
  }
}

// Prints the fixed columns beside the rows SelectPage chose, one column at a time from top to
// bottom. Position 0, 0 is the corner below the column headings, where OnPrintQt has moved the
// origin.
void CGridModel::PrintRowButtonsQt(QPainter* pDC, CPrintInfo*) {
  pDC->setFont(PrintFont());
  int left = 0;
  for (int col = 0; col < m_nFixedCols; ++col) {
    const int w = GetColumnWidth(col);
    int top = 0;
    for (int row = m_Printing.m_nRow; row < m_Printing.m_nRowEnd; ++row) {
      const int h = GetRowHeight(row);
      if (w > 0 && h > 0) {
        const QRect rect(left, top, w, h);
        if (CGridCellBase* cell = GetCell(row, col)) cell->PrintCell(pDC, row, col, rect);
        pDC->setPen(QPen(Qt::black, 0));
        if (m_Painting.HorzLines()) {
          // From the second column on, the line starts one pixel to the left so that it joins the
          // right-hand line of the column before.
          pDC->drawLine(rect.left() - (col > 0 ? 1 : 0), rect.bottom(), rect.right(), rect.bottom());
          if (row == m_Printing.m_nRow) pDC->drawLine(rect.left(), rect.top() - 1, rect.right(), rect.top() - 1);
        }
        if (m_Painting.VertLines()) {
          // Reaches one pixel up into the row above to close the joint between the two; each cell
          // draws its right side, and only column 0 adds a left one.
          pDC->drawLine(rect.right(), rect.top() - (row > 0 ? 1 : 0), rect.right(), rect.bottom());
          if (col == 0) pDC->drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
        }
      }
      // Advances for rows without a cell too, so the headings stay level with the body rows.
      top += h;
    }
    left += w;
  }
}

// Title and application name share one box, centred and right-aligned, and an empty one is
// skipped. OnPrintQt sets rectDraw just before the call. Its corners are inclusive, hence the + 1
// on right and bottom when it becomes a WRect.
void CGridModel::PrintHeaderQt(QPainter* pDC, CPrintInfo* pInfo) {
  const QRect r = pInfo->rectDraw;
  pDC->save();
  pDC->setFont(PrintFont(true));
  pDC->setPen(QPen(Qt::black, 0));
  const std::string title = GetPrintWindowTitle(), app = GetPrintAppTitle();
  if (!title.empty())
    gridpaint::DrawText(pDC, gridpaint::ToQString(title), WRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (!app.empty())
    gridpaint::DrawText(pDC, gridpaint::ToQString(app), WRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                        DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  pDC->restore();
}

// Mirrors the header, with its rule on the top edge and the page count on the left. It relies on
// nMaxPage from OnBeginPrintingQt and on the rectDraw that OnPrintQt resets after the body.
void CGridModel::PrintFooterQt(QPainter* pDC, CPrintInfo* pInfo) {
  const QRect r = pInfo->rectDraw;
  pDC->save();
  pDC->setPen(QPen(Qt::black, 0));
  pDC->drawLine(r.left(), r.top(), r.right(), r.top());
  pDC->setFont(PrintFont(true));
  const std::string left = plat::CFormat("Page %d of %d", pInfo->nCurPage, pInfo->nMaxPage);
  std::string right = m_Printing.DateText();
  // A date text held by m_Printing takes precedence; without one, the current time is written in
  // the system locale's short format.
  if (right.empty())
    right = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
  const WRect box(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  gridpaint::DrawText(pDC, gridpaint::ToQString(left), box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  gridpaint::DrawText(pDC, gridpaint::ToQString(right), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->restore();
}

// ---- the cell side ----

bool CGridCellBase::PrintCellQt(QPainter* pDC, int, int, QRect rect) {
  CGridModel* grid = GetGrid();
  if (!grid || !pDC || rect.width() <= 0 || rect.height() <= 0) return false;
  if (!IsShow() && !IsMerged()) return true;
  const CGridCellBase* def = GetDefaultCell();
  if (grid->GetShadedPrintOut() && !def) return false;

  pDC->save();
  pDC->setBackgroundMode(Qt::TransparentMode);

  // Without shaded print these values stand: black text, no fill.
  COLORREF text = 0x000000;
  bool hasBack = false;
  COLORREF back = 0xFFFFFF;
  if (grid->GetShadedPrintOut()) {
    const COLORREF own = GetBackClr();
    // A fixed cell takes its own background or else the default cell's. Any other cell is filled
    // only when its own colour differs from the default, so ordinary cells leave the paper bare.
    if (IsFixed()) {
      back = own != CLR_DEFAULT ? own : def->GetBackClr();
      hasBack = back != CLR_DEFAULT;
    } else if (own != CLR_DEFAULT && own != def->GetBackClr()) {
      back = own;
      hasBack = true;
    }
    text = GetTextClr() != CLR_DEFAULT ? GetTextClr() : def->GetTextClr();
    // CLR_DEFAULT is a marker, not a colour, and mustn't reach ToQColor; when neither cell names a
    // text colour, black is used.
    if (text == CLR_DEFAULT) text = 0x000000;
  }
  if (hasBack) pDC->fillRect(rect, gridpaint::ToQColor(back));
  // The frame shares its lines with the neighbours: left and top one pixel outside.
  pDC->setPen(QPen(Qt::black, 0));
  pDC->setBrush(Qt::NoBrush);
  // An outline of width w spans w + 1 pixels. For a cell at left 10 and 20 wide it runs from 9 to
  // 29, which is the cell's own last column and the last column of its left neighbour.
  pDC->drawRect(QRect(rect.left() - 1, rect.top() - 1, rect.width(), rect.height()));

  if (!IsDefaultFont()) {
    if (const QFont* font = GetFontObject()) pDC->setFont(*font);
  }
  WRect r = WRect::FromCell(rect);
  if (IsFixed() && grid->Painting().GridLines() != 0) {
    // RaisedEdge shrinks r, so the margin and the content below start inside the edge.
    gridpaint::RaisedEdge(pDC, r);
  }
  // All bits set means no margin has been given.
  const int margin = static_cast<int>(GetMargin() == 0xFFFFFFFFu ? 0 : GetMargin());
  r.left += margin;
  r.right -= margin;
  const QColor textColour = gridpaint::ToQColor(text);

  const int nType = GetType();
  if (nType == 5) {
    const WRect inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    // Laid down before the picture, so it shows wherever the picture is transparent or can't be
    // decoded.
    if (GetImageWOrB() == 1) gridpaint::FillRect(pDC, inner, 0x000000);
    if (m_pPreImage && !m_pPreImage->m_arImage.empty() && !inner.IsEmpty()) {
      // Decoded from memory and drawn at the paper's resolution.
      QImage decoded;
      decoded.loadFromData(m_pPreImage->m_arImage.data(), static_cast<int>(m_pPreImage->m_arImage.size()));
      // Bytes that don't decode leave a null image, and the cell keeps just its background.
      if (!decoded.isNull()) pDC->drawImage(inner.FillArea(), decoded);
    }
  } else if (nType == 1) {
    const WRect area(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    if (m_pPreImage && !area.IsEmpty() && m_pPreImage->Database().m_ImageArray.GetSize() > 0) {
      // Rendered at twice the cell's size so that the paper shows more than screen pixels.
      const int w = area.Width() * 2, h = area.Height() * 2;
      QImage picture(w, h, QImage::Format_RGB32);
      // A new QImage holds undefined pixels, and this white is also what prints if the zoom test
      // below fails.
      picture.fill(Qt::white);
      int hAlign = 1, vAlign = 1;
      gridpaint::TurnDlgAlignToCad(GetFormat(), hAlign, vAlign);
      ImageSetup& setup = *m_pPreImage;
      const double scale = setup.m_dScale < 0.0001 ? 1.0 : setup.m_dScale;
      const JRect extents = setup.GetViewRect();
      const bool black = GetImageWOrB() == 1;
      const bool colour = GetImageColor() != 0;
      // Four cases: black background gives 0 with colour and 2 without, any other background 1
      // with colour and 3 without.
      const int mode = black ? (colour ? 0 : 2) : (colour ? 1 : 3);
      const JRect target(0, 0, w, h);
      const double z = JImageArray::ZoomScale(target, extents);
      // Degenerate extents can give a zero or non-finite zoom, which would spoil the division in
      // 1000.0 / z; a zoom of 2 passes on 500.
      if (z > 0 && std::isfinite(z)) {
        // The painter lives in this block only, so it has finished with the picture before
        // drawImage reads it.
        QPainter mp(&picture);
        plat::CPainterDC dc(&mp);
        setup.Database().m_ImageArray.Draw(&dc, target, extents, hAlign, vAlign, scale, 1000.0 / z, mode, nullptr);
      }
      pDC->drawImage(area.FillArea(), picture);
    }
  } else if (nType == 3) {
    QRect tr = r.ToCell();
    GetTextRect(&tr);
    r = WRect::FromCell(tr);
    // The swatch covers 17 pixels, left + 2 to left + 18, and the text begins at left + 23, four
    // pixels clear of it. The cell's text is itself the colour index; text that isn't a number
    // reads as index 0.
    const WRect swatch(r.left + 2, r.top + 3, r.left + 19, r.bottom - 3);
    gridpaint::FillRect(pDC, swatch, static_cast<COLORREF>(GetRGBByIndex(std::atoi(GetText().c_str()), 0)));
    gridpaint::FrameRect(pDC, swatch, 0x000000);
    pDC->setPen(textColour);
    // This drawText overload takes the baseline, so the ascent is added to put the top of the
    // letters 2 below the cell's top.
    pDC->drawText(r.left + 23, r.top + 2 + pDC->fontMetrics().ascent(), gridpaint::ToQString(GetText()));
  } else if (nType == 4) {
    QRect tr = r.ToCell();
    GetTextRect(&tr);
    r = WRect::FromCell(tr);
    pDC->setPen(textColour);
    // Keeps the first 18 pixels of the text area free and draws the cell's text to the right of
    // them.
    gridpaint::DrawText(pDC, gridpaint::ToQString(GetText()), WRect(r.left + 18, r.top - 1, r.right, r.bottom),
                        GetFormat());
  } else {
    QRect tr = r.ToCell();
    GetTextRect(&tr);
    pDC->setPen(textColour);
    // Diagonal headings print whole, separators included.
    DrawPartText(pDC, GetViewText(), GetFormat(), tr);
  }
  pDC->restore();
  return true;
}
