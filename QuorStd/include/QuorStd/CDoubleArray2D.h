#pragma once
// A list of double lists.
#include <vector>

#include "QuorStd/CDoubleArray.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CDoubleArray2D : public std::vector<CDoubleArray> {
 public:
  CDoubleArray2D() = default;
  CDoubleArray2D(const CDoubleArray2D&) = default;
  CDoubleArray2D(CDoubleArray2D&&) noexcept = default;
  CDoubleArray2D& operator=(const CDoubleArray2D&) = default;
  CDoubleArray2D& operator=(CDoubleArray2D&&) noexcept = default;
  virtual ~CDoubleArray2D();

  void Reset() { clear(); }
};
