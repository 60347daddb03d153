#pragma once
// The painting side of a grid: the desktop colours it follows, its own colours (the
// background past the cells, the lines, the title tips), which lines show, whether it
// draws at all and the switches of the focus frame. The grid paints the cells; this
// part holds how and knows which default colours follow the desktop's.
#include <initializer_list>

#include <QRect>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/GridDefs.h"

class CGridDefaultCell;
class CGridModel;
class QPainter;

class QUORGRID_EXPORT CGridPainting {
 public:
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  void SetGridLines(int n) { m_nGridLines = n; }
  int GridLines() const { return m_nGridLines; }
  bool HorzLines() const { return m_nGridLines == 1 || m_nGridLines == 3; }
  bool VertLines() const { return m_nGridLines == 2 || m_nGridLines == 3; }

  COLORREF GridBkColor() const { return m_crGridBkColour; }
  void SetGridBkColor(COLORREF c) { m_crGridBkColour = c; }
  COLORREF GridLineColor() const { return m_crGridLineColour; }
  void SetGridLineColor(COLORREF c) { m_crGridLineColour = c; }
  COLORREF TipBackColor() const { return m_crTTipBackClr; }
  void SetTipBackColor(COLORREF c) { m_crTTipBackClr = c; }
  COLORREF TipTextColor() const { return m_crTTipTextClr; }
  void SetTipTextColor(COLORREF c) { m_crTTipTextClr = c; }
  // The desktop's colours as the grid knows them.
  COLORREF WindowText() const { return m_crWindowText; }
  COLORREF Window() const { return m_crWindowColour; }
  COLORREF Face3D() const { return m_cr3DFace; }
  COLORREF Shadow() const { return m_crShadow; }
  // The desktop's colours as the window finds them first (nothing follows them).
  void SetDesktopColors(COLORREF crWindowText, COLORREF crWindow, COLORREF cr3DFace, COLORREF crShadow) {
    m_crWindowText = crWindowText;
    m_crWindowColour = crWindow;
    m_cr3DFace = cr3DFace;
    m_crShadow = crShadow;
  }
  // The desktop colours changed: the default cells' colours and the background that
  // followed the old ones follow the new ones.
  void SysColorChange(std::initializer_list<CGridDefaultCell*> defaults, COLORREF crWindowText, COLORREF crWindow,
                      COLORREF cr3DFace, COLORREF crShadow);

  // Drawing on or off; true when it was off and comes on (the grid then repaints).
  bool SetAllowDraw(bool b) {
    const bool comesOn = b && !m_bAllowDraw;
    m_bAllowDraw = b;
    return comesOn;
  }
  bool AllowDraw() const { return m_bAllowDraw; }
  void SetDoubleBuffer(bool b) { m_bDoubleBuffer = b; }
  bool DoubleBuffer() const { return m_bDoubleBuffer; }
  void SetTrackFocusCell(bool b) { m_bTrackFocusCell = b; }
  bool TrackFocusCell() const { return m_bTrackFocusCell; }
  void SetFrameFocus(bool b) { m_bFrameFocus = b; }
  bool FrameFocus() const { return m_bFrameFocus; }

  // The painter's clip box, or its whole device when it clips nothing; false for a
  // painter that cannot paint.
  static bool ClipBox(QPainter* p, QRect* box);

 private:
  // The grid keeps its old member names as references to these.
  friend class CGridModel;
  bool m_bAllowDraw = true;
  bool m_bDoubleBuffer = true;
  bool m_bTrackFocusCell = true;
  bool m_bFrameFocus = true;
  int m_nGridLines = 3;
  COLORREF m_crWindowText = 0x000000;
  COLORREF m_crWindowColour = 0xFFFFFF;
  COLORREF m_cr3DFace = 0xF0F0F0;
  COLORREF m_crShadow = 0xA0A0A0;
  COLORREF m_crGridBkColour = 0xA0A0A0;
  COLORREF m_crGridLineColour = 0xC0C0C0;
  COLORREF m_crTTipBackClr = CLR_DEFAULT;
  COLORREF m_crTTipTextClr = CLR_DEFAULT;
};
