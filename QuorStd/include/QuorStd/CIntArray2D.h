#pragma once
// A list of integer lists.
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CIntArray2D : public std::vector<CIntArray> {
 public:
  CIntArray2D() = default;
  CIntArray2D(const CIntArray2D&) = default;
  CIntArray2D(CIntArray2D&&) noexcept = default;
  CIntArray2D& operator=(const CIntArray2D&) = default;
  CIntArray2D& operator=(CIntArray2D&&) noexcept = default;
  virtual ~CIntArray2D();

  void Reset() { clear(); }
};
