/*
 * Finds and inserts JDouble elements by m_dValue through the shared tolerant helpers, which need
 * ascending order; after reverse, that order must be restored before searching or adding.
 */
#include "QuorStd/JDoubleArray1D.h"

#include <algorithm>

#include "arrays/TolerantSortedArray.h"

namespace {
double SortValue1D(const JDouble& e) { return e.m_dValue; }
}  // namespace

JDoubleArray1D::~JDoubleArray1D() = default;

void JDoubleArray1D::Reset() {
  clear();
  m_dKey = 0.0;
}

int JDoubleArray1D::Find(int& bFound, double dValue, double dTol) const {
  return quorstd_detail::TolerantFind(*this, SortValue1D, bFound, dValue, dTol);
}

int JDoubleArray1D::Find(CIntArray& aryPos, double dValue, double dTol) const {
  return quorstd_detail::TolerantFindAll(*this, SortValue1D, aryPos, dValue, dTol);
}

// On a match nothing is inserted: bFound becomes 1 and the existing position is returned.
int JDoubleArray1D::AddValue(int& bFound, const JDouble& element, double dTol) {
  return quorstd_detail::TolerantAdd(*this, SortValue1D, bFound, element, dTol);
}

// The array keeps its own key.
void JDoubleArray1D::reverse() { std::reverse(begin(), end()); }
