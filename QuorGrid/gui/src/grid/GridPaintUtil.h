#pragma once
// Small drawing helpers that keep the device-context conventions the grid's drawing
// code was written for: rectangles given as (left, top, right, bottom) where a fill
// stops before right and bottom, lines that leave out their end point, colours as
// 0x00BBGGRR, and text placed by the DT_* format bits.
#include <string>

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include "QuorGrid/grid/GridDefs.h"
#include "QuorGrid/grid/GridGraphics.h"

class CGridCellBase;

namespace gridpaint {

inline QColor ToQColor(COLORREF c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

inline COLORREF FromQColor(const QColor& c) {
  return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
         (static_cast<COLORREF>(c.blue()) << 16);
}

inline QString ToQString(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A rectangle by its four edges; FillRect covers left..right-1 and top..bottom-1.
struct WRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  WRect() = default;
  WRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  // The edges of an inclusive cell rectangle.
  static WRect FromCell(const QRect& q) { return WRect(q.left(), q.top(), q.right(), q.bottom()); }
  QRect ToCell() const { return QRect(QPoint(left, top), QPoint(right, bottom)); }
  // The pixels a fill of this rectangle covers.
  QRect FillArea() const { return QRect(left, top, right - left, bottom - top); }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

// The painter's clip box, or its whole device when it clips nothing; false for a
// painter that cannot paint.
bool ClipBox(QPainter* p, QRect* box);

void FillRect(QPainter* p, const WRect& r, COLORREF colour);
// A one-pixel frame just inside the fill area of r.
void FrameRect(QPainter* p, const WRect& r, COLORREF colour);
// A line from (x1, y1) to (x2, y2) in the painter's pen, without its end point.
void LineTo(QPainter* p, int x1, int y1, int x2, int y2);
// Solid cosmetic pen of one pixel.
void SetSolidPen(QPainter* p, COLORREF colour, int width = 0);
// A fixed cell's raised edge on r's sides (light top and left, dark right and bottom);
// r shrinks to what lies inside it.
void RaisedEdge(QPainter* p, WRect& r);

// The application palette's colour for a desktop colour (SysColor, in the core, asks
// for it while there is an application).
COLORREF PaletteColor(SysColour which);

// Size of a text in one line, as GetTextExtentPoint32 measures it (line breaks are
// not honoured).
QSize TextExtentPoint(QPainter* p, const QString& text);
// A frame control (DFC_* kind, DFCS_* state) as the desktop's classic controls look.
void DrawFrameControl(QPainter* p, const QRect& r, uint32_t nType, uint32_t nState);
// Average character width and line height of the print font.
QSize PrintCharSize();
// A cell's text in its font (the painter's, or the application's, when it has none).
QSize CellTextSize(const CGridCellBase& cell, const std::string& text, QPainter* pDC);
// DrawText: lines break at "\n" unless DT_SINGLELINE; DT_VCENTER and DT_BOTTOM place
// single-line text only; DT_WORDBREAK wraps; the text is clipped to the rectangle.
void DrawText(QPainter* p, const QString& text, const WRect& r, uint32_t nFormat);
// The rectangle DrawText with DT_CALCRECT gives from r (its width kept unless the text
// is wider).
WRect CalcTextRect(QPainter* p, const QString& text, const WRect& r, uint32_t nFormat);

}  // namespace gridpaint
