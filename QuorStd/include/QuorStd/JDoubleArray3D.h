#pragma once
// A list of 2-D arrays kept in ascending order of their keys.
// Values closer than the caller's tolerance count as the same; a tolerance of 0 or
// less asks for an exact match.
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorStd/JDoubleArray2D.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JDoubleArray3D : public std::vector<JDoubleArray2D> {
 public:
  JDoubleArray3D() = default;
  JDoubleArray3D(const JDoubleArray3D&) = default;
  JDoubleArray3D(JDoubleArray3D&&) noexcept = default;
  JDoubleArray3D& operator=(const JDoubleArray3D&) = default;
  JDoubleArray3D& operator=(JDoubleArray3D&&) noexcept = default;
  virtual ~JDoubleArray3D();

  void Reset();
  // The position of the element nearest the value when one lies within the tolerance
  // (bFound 1), else the insertion position (bFound 0).
  int Find(int& bFound, double dValue, double dTol) const;
  // Appends every position within the tolerance of the value, ascending; returns how
  // many.
  int Find(CIntArray& aryPos, double dValue, double dTol) const;
  // Inserts a copy in sorted place unless an element lies within the tolerance (then
  // bFound is 1, the array is unchanged and that element's position is returned).
  int AddValue(int& bFound, const JDoubleArray2D& element, double dTol);
  void reverse();
};
