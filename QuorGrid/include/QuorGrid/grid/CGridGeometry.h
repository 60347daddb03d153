#pragma once
// The sizes of a grid's rows and columns and where its lines lie: heights and widths
// in unscaled pixels (0 hides a line), their sums, the line at a position and where a
// line starts with the grid scrolled, the client area and the scroll bars over it. Both
// directions are the same code: bRows picks the rows (down) or the columns (across),
// bVert the vertical bar (which scrolls the rows). The counts of lines and of fixed
// lines are the grid's and come in as arguments.
#include <cstdint>
#include <vector>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CGridGeometry {
 public:
  // Lines whose size is stored.
  int Stored(bool bRows) const { return static_cast<int>(Line(bRows).size()); }
  // -1 for a line whose size is not stored.
  int Size(bool bRows, int n) const {
    const auto& sizes = Line(bRows);
    return n < 0 || n >= static_cast<int>(sizes.size()) ? -1 : static_cast<int>(sizes[n]);
  }
  void SetSize(bool bRows, int n, uint32_t nSize) { Line(bRows)[n] = nSize; }
  // Grows (new lines get nFill) or shrinks to nCount lines.
  void Resize(bool bRows, int nCount, uint32_t nFill = 0) { Line(bRows).resize(nCount, nFill); }
  void Insert(bool bRows, int at, uint32_t nSize) { Line(bRows).insert(Line(bRows).begin() + at, nSize); }
  void Erase(bool bRows, int at) { Line(bRows).erase(Line(bRows).begin() + at); }
  void Clear() {
    m_rows.clear();
    m_cols.clear();
  }
  // Lines from `low` take new places: line low + i gets the size of low + order[i].
  void Reorder(bool bRows, int low, const std::vector<int>& order);
  // Sum of the sizes of the first nCount lines.
  long Total(bool bRows, int nCount) const;
  // Spreads d pixels over the shown lines from first on: d / n each, the rest one pixel
  // each to the first ones. A shown line stops at 1: never hidden, never wrapped round.
  void Spread(bool bRows, int first, long d);

  // One direction seen with the grid's counts. Sizes outside the counts are -1.
  class Axis {
   public:
    Axis(const CGridGeometry& geo, bool bRows, int nCount, int nFixed)
        : m_geo(geo), m_bRows(bRows), m_nCount(nCount), m_nFixed(nFixed) {}
    int Count() const { return m_nCount; }
    int Fixed() const { return m_nFixed; }
    int Size(int n) const { return n >= m_nCount ? -1 : m_geo.Size(m_bRows, n); }
    // Sum of the sizes of lines [from, to).
    int Span(int from, int to) const;
    int FixedSize() const { return Span(0, m_nFixed); }
    // Where line n starts, with first the first scrolled line shown; a line scrolled
    // out before it lies before the scrolling area.
    int Origin(int n, int first) const;
    // The first scrolled line shown at a scroll position.
    int FirstAt(int scrollPos) const;
    // The line under position pos (first as in Origin); -1 past either end. Inside the
    // fixed lines without bAllowFixed it answers the line before first.
    int LineAt(int pos, int first, bool bAllowFixed) const;
    // The last line from first that reaches into a client extent of clientEnd, the end
    // of the lines up to it (which may pass clientEnd), and whether they reach clientEnd.
    int LastReaching(int first, int clientEnd, int& end, bool& reached) const;
    // The scroll position that brings line target into a page of `page` pixels, moving
    // as little as possible, or -1 when it is in view already (or fixed). Positions are
    // measured from the first scrolled line and land on line starts, as scrolling by
    // whole lines does.
    int ScrollTarget(int pos, int target, int page) const;

   private:
    const CGridGeometry& m_geo;
    bool m_bRows;
    int m_nCount;
    int m_nFixed;
  };
  Axis Along(bool bRows, int nCount, int nFixed) const { return Axis(*this, bRows, nCount, nFixed); }

  // The first scrolled row and column shown at the scroll positions vPos (down) and
  // hPos (across), kept until forgotten: scrolling and every change of sizes or counts
  // forget it.
  CCellID TopLeft(int nRows, int nFixedRows, int nCols, int nFixedCols, int vPos, int hPos,
                  bool bForce) const;
  void ForgetTopLeft() const { m_topLeft = CCellID(-1, -1); }

  // ---- the client area and the scroll bars; positions are pixels ----
  int ScrollPos(bool bVert) const { return Bar(bVert).pos; }
  // Page size of a bar (0 when it cannot scroll) and the largest position of its range.
  int ScrollPage(bool bVert) const { return Bar(bVert).page; }
  int ScrollMax(bool bVert) const { return Bar(bVert).max; }
  // Largest position a bar reaches (its range less its page).
  int ScrollLimit(bool bVert) const;
  // Clamped to [0, ScrollLimit].
  void SetScrollPos(bool bVert, int nPos);
  // Where the window's own bar stands, taken as it is.
  void TakeScrollPos(bool bVert, int nPos) { Bar(bVert).pos = nPos; }
  bool IsBarShown(bool bVert) const { return (m_nBarState & (bVert ? 2 : 1)) != 0; }
  void ShowBar(bool bVert, bool bShow);
  // The room a shown bar takes (the window puts its style's sizes here).
  int BarWidth() const { return m_nVScrollBarWidth; }
  int BarHeight() const { return m_nHScrollBarHeight; }
  void SetBarSizes(int nVertWidth, int nHorzHeight) {
    m_nVScrollBarWidth = nVertWidth;
    m_nHScrollBarHeight = nHorzHeight;
  }
  // The size given to the model headless, and that size less the bars shown.
  void SetClientSize(int nWidth, int nHeight);
  int ClientWidth() const;
  int ClientHeight() const;
  // Works out which bars show, their ranges and pages, and clamps their positions, for a
  // client area whose far edges are right and bottom with the bars shown now, fixed
  // lines of fixedW × fixedH and all lines together of virtualW × virtualH.
  void LayScrollBars(int right, int bottom, int fixedW, int fixedH, long virtualW, long virtualH);

 private:
  struct ScrollBar {
    int pos = 0;
    int page = 0;
    int max = 0;
  };
  ScrollBar& Bar(bool bVert) { return bVert ? m_vBar : m_hBar; }
  const ScrollBar& Bar(bool bVert) const { return bVert ? m_vBar : m_hBar; }

  std::vector<uint32_t>& Line(bool bRows) { return bRows ? m_rows : m_cols; }
  const std::vector<uint32_t>& Line(bool bRows) const { return bRows ? m_rows : m_cols; }
  std::vector<uint32_t> m_rows;  // heights
  std::vector<uint32_t> m_cols;  // widths
  ScrollBar m_vBar;
  ScrollBar m_hBar;
  int m_nBarState = 0;  // bars shown: bit 1 horizontal, bit 2 vertical
  int m_nClientWidth = 0;
  int m_nClientHeight = 0;
  int m_nVScrollBarWidth = 17;
  int m_nHScrollBarHeight = 17;
  mutable CCellID m_topLeft{-1, -1};  // checked before use
};
