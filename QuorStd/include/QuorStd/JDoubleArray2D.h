#pragma once
// A list of 1-D arrays kept in ascending order of their keys; carries its own key, by
// which a 3-D array orders its 2-D arrays.
// Values closer than the caller's tolerance count as the same; a tolerance of 0 or
// less asks for an exact match.
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorStd/JDoubleArray1D.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JDoubleArray2D : public std::vector<JDoubleArray1D> {
 public:
  explicit JDoubleArray2D(double dKey = 0.0) : m_dKey(dKey) {}
  JDoubleArray2D(const JDoubleArray2D&) = default;
  JDoubleArray2D(JDoubleArray2D&&) noexcept = default;
  JDoubleArray2D& operator=(const JDoubleArray2D&) = default;
  JDoubleArray2D& operator=(JDoubleArray2D&&) noexcept = default;
  virtual ~JDoubleArray2D();

  void Reset();
  // The position of the element nearest the value when one lies within the tolerance
  // (bFound 1), else the insertion position (bFound 0).
  int Find(int& bFound, double dValue, double dTol) const;
  // Appends every position within the tolerance of the value, ascending; returns how
  // many.
  int Find(CIntArray& aryPos, double dValue, double dTol) const;
  // Inserts a copy in sorted place unless an element lies within the tolerance (then
  // bFound is 1, the array is unchanged and that element's position is returned).
  int AddValue(int& bFound, const JDoubleArray1D& element, double dTol);
  void reverse();

  double m_dKey = 0.0;
};
