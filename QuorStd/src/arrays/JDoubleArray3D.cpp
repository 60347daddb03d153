/*
 * Finds and inserts JDoubleArray2D elements by their m_dKey, one level above the rows, using the
 * same tolerant helpers.
 */
#include "QuorStd/JDoubleArray3D.h"

#include <algorithm>

#include "arrays/TolerantSortedArray.h"

namespace {
double SortValue3D(const JDoubleArray2D& e) { return e.m_dKey; }
}  // namespace

JDoubleArray3D::~JDoubleArray3D() = default;

void JDoubleArray3D::Reset() { clear(); }

int JDoubleArray3D::Find(int& bFound, double dValue, double dTol) const {
  return quorstd_detail::TolerantFind(*this, SortValue3D, bFound, dValue, dTol);
}

int JDoubleArray3D::Find(CIntArray& aryPos, double dValue, double dTol) const {
  return quorstd_detail::TolerantFindAll(*this, SortValue3D, aryPos, dValue, dTol);
}

// The position returned is the new element's, or the existing one's when bFound is 1; later
// insertions before it shift it.
int JDoubleArray3D::AddValue(int& bFound, const JDoubleArray2D& element, double dTol) {
  return quorstd_detail::TolerantAdd(*this, SortValue3D, bFound, element, dTol);
}

// The array keeps its own key.
void JDoubleArray3D::reverse() { std::reverse(begin(), end()); }
