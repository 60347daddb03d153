#include "QuorGrid/grid/CGridGeometry.h"

#include <algorithm>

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

void CGridGeometry::Spread(bool bRows, int first, long d) {
  auto& sizes = Line(bRows);
  const int count = static_cast<int>(sizes.size());
  int n = 0;
  for (int i = first; i < count; ++i)
    if (sizes[i] > 0) ++n;
  if (n == 0) return;
  auto add = [](uint32_t& v, long delta) { v = static_cast<uint32_t>(std::max<long>(1, static_cast<long>(v) + delta)); };
  const long share = d / n;
  for (int i = first; i < count; ++i)
    if (sizes[i] > 0) add(sizes[i], share);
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

int CGridGeometry::Axis::Origin(int n, int first) const {
  if (n < m_nFixed) return Span(0, n);
  return n > first ? FixedSize() + Span(first, n) : FixedSize() - Span(n, first);
}

int CGridGeometry::Axis::FirstAt(int scrollPos) const {
  int n = m_nFixed, s = 0;
  while (s < scrollPos && n < m_nCount - 1) s += Size(n++);
  return n;
}

int CGridGeometry::Axis::LineAt(int pos, int first, bool bAllowFixed) const {
  const int fixedSize = FixedSize();
  if (pos < 0) return -1;
  if (pos < fixedSize) {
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
  return std::min(n, m_nCount - 1);
}
