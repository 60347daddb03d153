#pragma once
// A table with its title template. It carries nothing beyond the table yet.
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CTableTitleParam : public CTableParam {
 public:
  CTableTitleParam() = default;
  CTableTitleParam(const CTableTitleParam&) = default;
  CTableTitleParam& operator=(const CTableTitleParam&) = default;
  ~CTableTitleParam() override = default;
};
