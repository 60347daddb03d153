#pragma once
// A sorted list of tolerant values that carries its own key, by which a 2-D array orders
// its 1-D arrays.
// Values closer than the caller's tolerance count as the same; a tolerance of 0 or
// less asks for an exact match.
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorStd/JDouble.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JDoubleArray1D : public std::vector<JDouble> {
 public:
  explicit JDoubleArray1D(double dKey = 0.0) : m_dKey(dKey) {}
  JDoubleArray1D(const JDoubleArray1D&) = default;
  JDoubleArray1D(JDoubleArray1D&&) noexcept = default;
  JDoubleArray1D& operator=(const JDoubleArray1D&) = default;
  JDoubleArray1D& operator=(JDoubleArray1D&&) noexcept = default;
  virtual ~JDoubleArray1D();

  void Reset();
  // The position of the element nearest the value when one lies within the tolerance
  // (bFound 1), else the insertion position (bFound 0).
  int Find(int& bFound, double dValue, double dTol) const;
  // Appends every position within the tolerance of the value, ascending; returns how
  // many.
  int Find(CIntArray& aryPos, double dValue, double dTol) const;
  // Inserts a copy in sorted place unless an element lies within the tolerance (then
  // bFound is 1, the array is unchanged and that element's position is returned).
  int AddValue(int& bFound, const JDouble& element, double dTol);
  void reverse();

  double m_dKey = 0.0;
};
