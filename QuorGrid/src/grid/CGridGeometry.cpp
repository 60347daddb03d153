/*
 * Turns stored line sizes into pixel positions and back, and lays out the two scroll bars. Rows
 * and columns share the code: a bool picks the size array, and an Axis treats either direction
 * alike, with fixed lines in front and the scrolled lines after them. Scroll positions are pixel
 * offsets into the scrolled part, so FirstAt turns one into a line and ScrollTarget turns a line
 * into one. The top-left cell is cached, so callers that change counts or sizes drop it first.
 * LayScrollBars sets bar range and page, which ScrollLimit and the client size then depend on.
 */
#include "QuorGrid/grid/CGridGeometry.h"

#include <algorithm>

// order[i] is the old offset from low of the line that moves to low + i. With sizes 10, 20, 30 and
// order {2, 0, 1} the result is 30, 10, 20. The sizes are gathered in a copy first, because
// writing in place would overwrite ones still to be read.
void CGridGeometry::Reorder(bool bRows, int low, const std::vector<int>& order) {
  auto& sizes = Line(bRows);
  std::vector<uint32_t> moved(order.size());
  for (size_t i = 0; i < order.size(); ++i) moved[i] = sizes[low + order[i]];
  std::copy(moved.begin(), moved.end(), sizes.begin() + low);
}

long CGridGeometry::Total(bool bRows, int nCount) const {
  const auto& sizes = Line(bRows);
  long total = 0;
  for (int n = 0; n < nCount; ++n) total += static_cast<long>(sizes[n]);
  return total;
}

// Shares d pixels among the lines from first on that have a size; lines of size 0 are hidden and
// stay so. For d = 7 over three visible lines the share is 2 and the remainder 1.
void CGridGeometry::Spread(bool bRows, int first, long d) {
  auto& sizes = Line(bRows);
  const int count = static_cast<int>(sizes.size());
  int n = 0;
  for (int i = first; i < count; ++i)
    if (sizes[i] > 0) ++n;
  if (n == 0) return;
  // The floor of 1 keeps a shrinking line from turning into a hidden one.
  auto add = [](uint32_t& v, long delta) { v = static_cast<uint32_t>(std::max<long>(1, static_cast<long>(v) + delta)); };
  const long share = d / n;
  for (int i = first; i < count; ++i)
    if (sizes[i] > 0) add(sizes[i], share);
  // Division truncates toward zero, so for d = -7 over three lines the share is -2 and one more
  // pixel is still to be taken off.
  if (d < 1) {
    const long rest = (-d) % n;
    for (int i = first; i < first + rest && i < count; ++i)
      if (sizes[i] > 0) add(sizes[i], -1);
  } else {
    const long rest = d % n;
    for (int i = first; i < first + rest && i < count; ++i)
      if (sizes[i] > 0) add(sizes[i], 1);
  }
}

int CGridGeometry::Axis::Span(int from, int to) const {
  int s = 0;
  for (int n = from; n < to; ++n) s += Size(n);
  return s;
}

// Fixed lines are measured from 0, scrolled ones from the end of the fixed area. A line before
// first gets a position short of that end, since it is scrolled out.
int CGridGeometry::Axis::Origin(int n, int first) const {
  if (n < m_nFixed) return Span(0, n);
  return n > first ? FixedSize() + Span(first, n) : FixedSize() - Span(n, first);
}

// Finds the first scrolled line that starts at or after scrollPos, stopping at the last line. With
// lines of 20 and scrollPos 30, the third scrolled line, starting at 40, is returned.
int CGridGeometry::Axis::FirstAt(int scrollPos) const {
  int n = m_nFixed, s = 0;
  while (s < scrollPos && n < m_nCount - 1) s += Size(n++);
  return n;
}

int CGridGeometry::Axis::LineAt(int pos, int first, bool bAllowFixed) const {
  const int fixedSize = FixedSize();
  if (pos < 0) return -1;
  if (pos < fixedSize) {
    // A position over the fixed area counts as the line just before the first visible one when
    // fixed lines are not wanted.
    if (!bAllowFixed) return first - 1;
    int end = 0, n = 0;
    while (n < m_nFixed) {
      end += Size(n);
      if (end > pos) break;
      ++n;
    }
    return n;
  }
  int end = fixedSize, n = first;
  while (n < m_nCount) {
    end += Size(n);
    // The far edge belongs to the next line: with a line covering 0 to 19, position 20 is already
    // past it.
    if (end > pos) break;
    ++n;
  }
  return n >= m_nCount ? -1 : n;
}

int CGridGeometry::Axis::LastReaching(int first, int clientEnd, int& end, bool& reached) const {
  end = FixedSize();
  reached = false;
  int n = first;
  for (; n < m_nCount; ++n) {
    end += Size(n);
    if (end >= clientEnd) {
      reached = true;
      break;
    }
  }
  // When the lines run out before clientEnd, n equals the count; the last line is returned and
  // reached stays false.
  return std::min(n, m_nCount - 1);
}

CCellID CGridGeometry::TopLeft(int nRows, int nFixedRows, int nCols, int nFixedCols, int vPos,
                               int hPos, bool bForce) const {
  // The cached cell is returned whatever the other arguments are, so a changed count or scroll
  // position needs bForce or a forgotten cache.
  if (m_topLeft.IsValid() && !bForce) return m_topLeft;
  m_topLeft = CCellID(Along(true, nRows, nFixedRows).FirstAt(vPos),
                      Along(false, nCols, nFixedCols).FirstAt(hPos));
  return m_topLeft;
}

// One pass over the lines up to the target: going to a far cell costs the same as going
// to a near one.
int CGridGeometry::Axis::ScrollTarget(int pos, int target, int page) const {
  const int first = m_nFixed;
  if (target < first) return -1;
  // Starts of the lines up to the target: the top line is the first starting at or
  // after `pos`; the lowest top that still shows the target's far edge is found on the
  // way too.
  long start = 0;
  for (int i = first; i < target; ++i) start += std::max(0, Size(i));
  const long size = std::max(0, Size(target));
  if (start < pos) return static_cast<int>(start);
  long topStart = -1, need = start + size - page, fitStart = -1;
  long s = 0;
  for (int i = first; i <= target; ++i) {
    if (topStart < 0 && s >= pos) topStart = s;
    if (fitStart < 0 && s >= need) fitStart = s;
    if (topStart >= 0 && fitStart >= 0) break;
    s += std::max(0, Size(i));
  }
  if (topStart < 0) topStart = start;
  // A target larger than the page has no top that shows its far edge, so its own start is used.
  if (fitStart < 0 || fitStart > start) fitStart = start;
  if (start - topStart + size <= page || start == topStart) return -1;
  return static_cast<int>(fitStart);
}

// ---------------------------------------------------------------- scroll bars

namespace {
constexpr int kBorder = 1;  // the frame the client area loses beside a scroll bar
}  // namespace

int CGridGeometry::ScrollLimit(bool bVert) const {
  const ScrollBar& bar = Bar(bVert);
  // With max 99 and page 40 the limit is 60, which shows 60 to 99.
  return std::max(0, bar.page > 0 ? bar.max - bar.page + 1 : bar.max);
}

void CGridGeometry::SetScrollPos(bool bVert, int nPos) {
  Bar(bVert).pos = std::clamp(nPos, 0, ScrollLimit(bVert));
}

void CGridGeometry::ShowBar(bool bVert, bool bShow) {
  // Bit 2 is the vertical bar and bit 1 the horizontal one; toggling one on a difference leaves
  // the other as it was.
  if (IsBarShown(bVert) != bShow) m_nBarState ^= bVert ? 2 : 1;
}

void CGridGeometry::SetClientSize(int nWidth, int nHeight) {
  m_nClientWidth = std::max(0, nWidth);
  m_nClientHeight = std::max(0, nHeight);
}

int CGridGeometry::ClientWidth() const {
  return std::max(0, m_nClientWidth - (IsBarShown(true) ? m_nVScrollBarWidth : 0));
}

int CGridGeometry::ClientHeight() const {
  return std::max(0, m_nClientHeight - (IsBarShown(false) ? m_nHScrollBarHeight : 0));
}

void CGridGeometry::LayScrollBars(int right, int bottom, int fixedW, int fixedH, long virtualW,
                                  long virtualH) {
  // The area the window would have with no scroll bar.
  if (IsBarShown(true)) right += m_nVScrollBarWidth + kBorder;
  if (IsBarShown(false)) bottom += m_nHScrollBarHeight + kBorder;
  // The fixed lines fill the window, so nothing is left to scroll.
  if (fixedW >= right || fixedH >= bottom) {
    ShowBar(true, false);
    ShowBar(false, false);
    m_vBar = ScrollBar();
    m_hBar = ScrollBar();
    return;
  }
  const long extentH = virtualH - fixedH, extentW = virtualW - fixedW;
  int visibleRight = right, visibleBottom = bottom;
  // Each bar takes room from the other direction. In a 100 by 100 window with bars of 16 and an
  // extent of 110 wide by 90 high, the height fits at first; the horizontal bar then leaves 84, so
  // the test below turns the vertical bar on too.
  if (visibleBottom - fixedH < extentH) visibleRight -= m_nVScrollBarWidth;
  if (visibleRight - fixedW < extentW) visibleBottom -= m_nHScrollBarHeight;

  const bool vert = visibleBottom - fixedH < extentH;
  ShowBar(true, vert);
  m_vBar.max = vert ? static_cast<int>(std::min<long>(extentH - 1, 0x7FFFFFFE)) : 0;
  const bool horz = visibleRight - fixedW < extentW;
  ShowBar(false, horz);
  m_hBar.max = horz ? static_cast<int>(std::min<long>(extentW - 1, 0x7FFFFFFE)) : 0;
  m_hBar.page = m_hBar.max > 0 ? visibleRight - fixedW : 0;
  m_vBar.page = m_vBar.max > 0 ? visibleBottom - fixedH : 0;
  // The limits come from the max and page set just above, so the positions are clamped last.
  m_hBar.pos = std::clamp(m_hBar.pos, 0, ScrollLimit(false));
  m_vBar.pos = std::clamp(m_vBar.pos, 0, ScrollLimit(true));
}
