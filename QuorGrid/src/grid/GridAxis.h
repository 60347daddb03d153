#pragma once
// One direction of a grid: its rows (down) or its columns (across). Geometry that is
// the same along both directions is written once against it.
#include <algorithm>

#include "QuorGrid/grid/CCellRange.h"
#include "QuorGrid/grid/CGridModel.h"

class GridAxis {
 public:
  GridAxis(const CGridModel& grid, bool bRows) : m_grid(grid), m_bRows(bRows) {}

  int Count() const { return m_bRows ? m_grid.GetRowCount() : m_grid.GetColumnCount(); }
  int Fixed() const { return m_bRows ? m_grid.GetFixedRowCount() : m_grid.GetFixedColumnCount(); }
  // Unscaled size of a line: a row's height or a column's width.
  int Size(int n) const { return m_bRows ? m_grid.GetRowHeight(n, true) : m_grid.GetColumnWidth(n, true); }
  // Sum of the sizes of lines [from, to).
  int Span(int from, int to) const {
    int s = 0;
    for (int n = from; n < to; ++n) s += Size(n);
    return s;
  }
  int FixedSize() const { return Span(0, Fixed()); }
  // The position along this direction of a cell id.
  static int& Of(CCellID& id, bool bRows) { return bRows ? id.row : id.col; }
  int Of(const CCellID& id) const { return m_bRows ? id.row : id.col; }

  // Where line n starts, with first the first scrolled line shown; a line scrolled out
  // before it lies before the scrolling area.
  int Origin(int n, int first) const {
    if (n < Fixed()) return Span(0, n);
    return n > first ? FixedSize() + Span(first, n) : FixedSize() - Span(n, first);
  }

  // The first scrolled line shown at a scroll position.
  int FirstAt(int scrollPos) const {
    int n = Fixed(), s = 0;
    while (s < scrollPos && n < Count() - 1) s += Size(n++);
    return n;
  }

  // The line under position pos (first as in Origin); -1 past either end. Inside the
  // fixed lines without bAllowFixed it answers the line before first.
  int LineAt(int pos, int first, bool bAllowFixed) const {
    const int fixedSize = FixedSize();
    if (pos < 0) return -1;
    if (pos < fixedSize) {
      if (!bAllowFixed) return first - 1;
      int end = 0, n = 0;
      while (n < Fixed()) {
        end += Size(n);
        if (end > pos) break;
        ++n;
      }
      return n;
    }
    int end = fixedSize, n = first;
    while (n < Count()) {
      end += Size(n);
      if (end > pos) break;
      ++n;
    }
    return n >= Count() ? -1 : n;
  }

  // The last line from first that reaches into a client extent of clientEnd, the end of
  // the lines up to it (which may pass clientEnd), and whether they reach clientEnd.
  int LastReaching(int first, int clientEnd, int& end, bool& reached) const {
    end = FixedSize();
    reached = false;
    int n = first;
    for (; n < Count(); ++n) {
      end += Size(n);
      if (end >= clientEnd) {
        reached = true;
        break;
      }
    }
    return std::min(n, Count() - 1);
  }

 private:
  const CGridModel& m_grid;
  bool m_bRows;
};
