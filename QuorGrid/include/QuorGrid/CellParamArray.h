#pragma once
// A list of cell parameters.
#include "QuorGrid/CellParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "platform/CArray.h"

class QUORGRID_EXPORT CellParamArray : public plat::CArray<CellParam> {
 public:
  CellParamArray() = default;
  CellParamArray(const CellParamArray&) = default;
  CellParamArray& operator=(const CellParamArray&) = default;
  ~CellParamArray() override = default;

  void Reset() { RemoveAll(); }
  // Schema 0, count, each record. Loading refuses another schema with 0.
  int ESerialize(plat::CArchive& ar);
};
