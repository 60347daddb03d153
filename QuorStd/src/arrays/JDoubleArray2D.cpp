/*
 * Finds and inserts JDoubleArray1D rows by their m_dKey through the shared tolerant helpers, so a
 * row needs its key set before it is added.
 */
#include "QuorStd/JDoubleArray2D.h"

#include <algorithm>

#include "arrays/TolerantSortedArray.h"

namespace {
double SortValue2D(const JDoubleArray1D& e) { return e.m_dKey; }
}  // namespace

JDoubleArray2D::~JDoubleArray2D() = default;

void JDoubleArray2D::Reset() {
  clear();
  m_dKey = 0.0;
}

int JDoubleArray2D::Find(int& bFound, double dValue, double dTol) const {
  return quorstd_detail::TolerantFind(*this, SortValue2D, bFound, dValue, dTol);
}

int JDoubleArray2D::Find(CIntArray& aryPos, double dValue, double dTol) const {
  return quorstd_detail::TolerantFindAll(*this, SortValue2D, aryPos, dValue, dTol);
}

// A row whose key matches an existing one is neither stored nor merged; the caller gets the
// existing position and bFound 1.
int JDoubleArray2D::AddValue(int& bFound, const JDoubleArray1D& element, double dTol) {
  return quorstd_detail::TolerantAdd(*this, SortValue2D, bFound, element, dTol);
}

// The array keeps its own key.
void JDoubleArray2D::reverse() { std::reverse(begin(), end()); }
