#pragma once
// The search and insertion shared by the tolerant sorted arrays. Elements stand in
// ascending order of their sort value. The search finds the insertion point first and
// then tests both neighbours, so a near value is found wherever the search would have
// stepped, and a tolerance of 0 or less means an exact match.
#include <algorithm>
#include <cmath>
#include <vector>

#include "QuorStd/CIntArray.h"

namespace quorstd_detail {

inline bool WithinTolerance(double dSort, double dValue, double dTol) {
  if (!(dTol > 0)) return dSort == dValue;
  return std::fabs(dSort - dValue) < dTol;
}

template <class Vec, class Key>
int TolerantFind(const Vec& ary, Key key, int& bFound, double dValue, double dTol) {
  bFound = 0;
  const auto it = std::lower_bound(ary.begin(), ary.end(), dValue,
                                   [&](const auto& e, double v) { return key(e) < v; });
  const int k = static_cast<int>(it - ary.begin());
  const int n = static_cast<int>(ary.size());
  int nBest = -1;
  if (k < n && WithinTolerance(key(ary[k]), dValue, dTol)) nBest = k;
  if (k > 0 && WithinTolerance(key(ary[k - 1]), dValue, dTol)) {
    if (nBest < 0 || std::fabs(key(ary[k - 1]) - dValue) < std::fabs(key(ary[k]) - dValue)) {
      nBest = k - 1;
    }
  }
  if (nBest < 0) return k;
  bFound = 1;
  return nBest;
}

template <class Vec, class Key>
int TolerantFindAll(const Vec& ary, Key key, CIntArray& aryPos, double dValue, double dTol) {
  int bFound = 0;
  const int k = TolerantFind(ary, key, bFound, dValue, dTol);
  if (!bFound) return 0;
  // The elements within the tolerance form one run around the nearest one.
  const int n = static_cast<int>(ary.size());
  int nLow = k;
  while (nLow > 0 && WithinTolerance(key(ary[nLow - 1]), dValue, dTol)) --nLow;
  int nHigh = k + 1;
  while (nHigh < n && WithinTolerance(key(ary[nHigh]), dValue, dTol)) ++nHigh;
  for (int i = nLow; i < nHigh; ++i) aryPos.push_back(i);
  return nHigh - nLow;
}

template <class Vec, class Key>
int TolerantAdd(Vec& ary, Key key, int& bFound, const typename Vec::value_type& element,
                double dTol) {
  const int k = TolerantFind(ary, key, bFound, key(element), dTol);
  if (bFound) return k;
  ary.insert(ary.begin() + k, element);
  return k;
}

}  // namespace quorstd_detail
