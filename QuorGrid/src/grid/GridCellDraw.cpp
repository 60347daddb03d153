// How one cell paints itself and measures its text: the graphics library paints, and
// measures in fonts while there is an application.
#include <algorithm>

#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/GridText.h"

bool CGridCellBase::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  OnDraw(pDC, nRow, nCol, rect, bEraseBkgnd);
  return true;
}

bool CGridCellBase::OnDraw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  return GridGraphics::Get().DrawCell(*this, pDC, nRow, nCol, rect, bEraseBkgnd);
}

bool CGridCellBase::DrawPartText(QPainter* pDC, const std::string& strText, uint32_t nFormat, QRect rect) {
  return GridGraphics::Get().DrawPartText(*this, pDC, strText, nFormat, rect);
}

bool CGridCellBase::GetTextRect(QRect* pRect) {
  if (!pRect) return false;
  // Without an image the text keeps a pixel off each side.
  if (GetImage() < 0) {
    pRect->setLeft(pRect->left() + 1);
    pRect->setRight(pRect->right() - 1);
  }
  return true;
}

QSize CGridCellBase::GetTextExtent(const std::string& text, QPainter* pDC) const {
  const int margin = static_cast<int>(GetMargin() == 0xFFFFFFFFu ? 0 : GetMargin());
  const uint32_t nFormat = GetFormat();
  const LOGFONTW* lf = GetFont();
  const bool vertical = lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900);
  QSize size;
  if (!gridtext::HasApplication()) {
    // No fonts without an application: a fixed 8 x 16 cell per character keeps
    // headless layouts stable.
    const std::u16string qs = gridtext::Utf16(text);
    int longest = 0, lines = 1, run = 0;
    for (char16_t ch : qs) {
      if (ch == u'\n') {
        ++lines;
        run = 0;
      } else if ((ch & 0xFC00) != 0xDC00 && ch != u'\r') {
        longest = std::max(longest, ++run);
      }
    }
    const bool multi = (nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE);
    size = QSize((multi ? longest : static_cast<int>(qs.size())) * 8, (multi ? lines : 1) * 16);
  } else {
    size = GridGraphics::Get().TextExtent(*this, text, pDC);
  }
  if (vertical) return QSize(size.height() + 2 * margin, size.width() + 8 * margin);
  return QSize(size.width() + 4 * margin, size.height() + 2 * margin);
}

QSize CGridCellBase::GetCellExtent(QPainter* pDC) const { return GetTextExtent(GetText(), pDC); }
